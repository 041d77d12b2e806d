/*
 * Takes the user's quote account and password, starts the connection and follows the login through
 * notices from the message bus. onLogin puts both into the shared QuoteLogin state before it calls
 * that state's connectServer; cancelling calls its disconnect. After that onMessage moves the
 * progress bar and either hides the dialog or unlocks the fields for another try. The window is
 * hidden, not destroyed, between attempts, so showEvent clears what the last one left.
 */
#include "tessel/frame/login_dialog.h"

#include "basic/ktregistry.h"
#include "platform/bus_record.h"
#include "platform/quote_notice_record.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "tessel/frame/config_dialog.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace tessel {

namespace {

constexpr int kChPwdUrlChars = 260;     // at most 520 bytes stored
constexpr int kMaxAddressChars = 259;

} // namespace

// Reads the leading digits and stops at the first other character, so "8080x" gives 8080. A text
// without a leading digit gives 0, which onLogin treats as a missing port.
std::uint32_t portOf(const std::u16string& port)
{
    std::uint64_t value = 0;
    for (char16_t c : port) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + static_cast<std::uint64_t>(c - u'0');
        // Checked after each digit, so the 64-bit value cannot wrap however long the text is;
        // "4294967296" gives 0.
        if (value > 0xFFFFFFFFu)
            return 0;
    }
    return static_cast<std::uint32_t>(value);
}

Dlg_Login::Dlg_Login(TesselApp& app, QuoteLogin& login, QWidget* parent)
    : QDialog(parent), app_(app), login_state_(login),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
    // Comes first because the captions below are read from this table.
    loadLoginTexts(texts_);
    setObjectName(QStringLiteral("Dlg_Login"));
    setWindowTitle(text(LOGIN_TITLE));
    setMouseTracking(true);

    account_ = new QLineEdit(this);
    account_->setObjectName(QStringLiteral("account"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    remember_ = new QCheckBox(text(LOGIN_REMEMBER), this);
    login_ = new QPushButton(text(LOGIN_TITLE), this);
    login_->setDefault(true);
    cancel_ = new QPushButton(text(LOGIN_CANCEL), this);
    chgPw_ = new QPushButton(text(LOGIN_CHANGE_PASSWORD), this);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    auto* disclaimer = new QLabel(text(LOGIN_DISCLAIMER), this);
    disclaimer->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(116, 12, 12, 12);   // the logo is painted in the left margin
    grid->addWidget(new QLabel(text(LOGIN_ACCOUNT), this), 0, 0);
    grid->addWidget(account_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(text(LOGIN_PASSWORD), this), 1, 0);
    grid->addWidget(password_, 1, 1, 1, 2);
    grid->addWidget(remember_, 2, 1, 1, 2);
    grid->addWidget(login_, 3, 0);
    grid->addWidget(cancel_, 3, 1);
    grid->addWidget(chgPw_, 3, 2);
    grid->addWidget(progress_, 4, 0, 1, 3);
    grid->addWidget(disclaimer, 5, 0, 1, 3);
    setMinimumSize(420, 200);

    connect(login_, &QPushButton::clicked, this, [this] { onLogin(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(chgPw_, &QPushButton::clicked, this, [this] { onChangePassword(); });
    connect(account_, &QLineEdit::textChanged, this, [this](const QString& text) { chgPw_->setEnabled(!text.isEmpty()); });
    // Runs after the controls are made, since only children that exist by now get the filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    installEventFilter(this);

    // Creation: on the bus, progress hidden, the remembered account.
    app_.addHWnd(wnd_.handle());
    progress_->setRange(0, 300);
    progress_->setValue(0);
    progress_->hide();
    std::int32_t saveSn = 0;
    KtRegistry user(u"Tessel\\UserData");
    if (!user.ReadInt(u"SaveSn", saveSn))
        saveSn = 0;
    remember_->setChecked(saveSn != 0);
    if (saveSn)
        account_->setText(QString::fromStdU16String(app_.settings().link.userSn));
    // textChanged does not fire when no account was filled in, so the button's first state is set
    // here.
    chgPw_->setEnabled(!account_->text().isEmpty());

    // The name is joined on directly, so programFolder has to end with a separator.
    const QString custom = QString::fromStdString(app_.paths().programFolder) + QStringLiteral("LogoIn.ico");
    logo_ = QFile::exists(custom) ? QIcon(custom) : QApplication::windowIcon();
}

Dlg_Login::~Dlg_Login()
{
    // The members still exist in the destructor's body, so the handle leaves the bus before wnd_
    // is destroyed.
    app_.delHWnd(wnd_.handle());
}

QString Dlg_Login::text(int n)
{
    return QString::fromUtf16(texts_.GetText(n));
}

// Cancel is left out on purpose of the lock: a login under way can still be broken off.
void Dlg_Login::setInputEnabled(bool enabled)
{
    account_->setEnabled(enabled);
    password_->setEnabled(enabled);
    login_->setEnabled(enabled);
    remember_->setEnabled(enabled);
}

// Both fields are checked before anything is stored, so an empty one leaves the shared state and
// the registry as they were. The fields are locked before connectServer is called; notice 4097/4
// or the next showing unlocks them.
void Dlg_Login::onLogin()
{
    const LinkSettings& link = app_.settings().link;
    const std::uint32_t port = portOf(link.port);
    const std::u16string account = account_->text().toStdU16String();
    const std::u16string password = password_->text().toStdU16String();
    if (account.empty()) {
        platform::messageBox(this, texts_.GetText(LOGIN_NO_ACCOUNT));
        account_->setFocus();
        return;
    }
    if (password.empty()) {
        platform::messageBox(this, texts_.GetText(LOGIN_NO_PASSWORD));
        password_->setFocus();
        return;
    }
    login_state_.username = account;
    login_state_.password = password;

    KtRegistry user(u"Tessel\\UserData");
    // The account and the tick are stored, the password is not. Without the tick an account kept
    // earlier is removed.
    if (user.IsOpen()) {
        if (remember_->isChecked())
            user.WriteString(u"UserSn", account);
        else
            platform::registry::deleteValue(user.KeyPath(), u"UserSn");
        user.WriteInt(u"SaveSn", remember_->isChecked() ? 1 : 0);
    }
    setInputEnabled(false);
    if (!link.host.empty() && port != 0) {
        if (login_state_.connectServer)
            login_state_.connectServer(link.host, port);
    } else {
        platform::messageBox(this, u"Critical data is lost, please re install!", {}, platform::MB_ICONERROR);
    }
}

// The flag is set before the link is cut, so it already stands when the loss is noticed.
void Dlg_Login::onCancel()
{
    login_state_.userQuoteLogout = 1;
    if (login_state_.disconnect)
        login_state_.disconnect();
    hide();
}

// QDialog calls this for the Escape key; without the override the dialog would close and leave the
// link up.
void Dlg_Login::reject()
{
    onCancel();
}

void Dlg_Login::closeEvent(QCloseEvent* event)
{
    // Closing is a cancel: the link is cut and a loss is not reconnected.
    onCancel();
    event->accept();
}

// Gives an empty string unless the configured address is valid http or https with a host. The
// account is percent-encoded, "a b" as a%20b, so its characters cannot change the address's
// structure.
QString Dlg_Login::changePasswordUrl(const QString& configured, const QString& account)
{
    const QUrl base(configured, QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    if (configured.isEmpty() || !base.isValid() || (scheme != u"http" && scheme != u"https") || base.host().isEmpty())
        return {};
    QString address = configured + QString::fromLatin1(QUrl::toPercentEncoding(account));
    if (address.size() > kMaxAddressChars) {
        address.truncate(kMaxAddressChars);
        // Never leave half of a percent escape at the end.
        const qsizetype percent = address.lastIndexOf(u'%');
        // A whole escape takes three characters. In 259, a percent sign at 256 is complete and
        // stays; at 257 or 258 it is cut off. The configured part is not searched for one.
        if (percent >= configured.size() && percent > address.size() - 3)
            address.truncate(percent);
    }
    return address;
}

void Dlg_Login::onChangePassword()
{
    char16_t buffer[kChPwdUrlChars] = {};
    KtRegistry config(u"Tessel\\Config");
    QString configured;
    if (config.ReadString(u"ChPwdUrl", buffer, kChPwdUrlChars))
        configured = QString::fromUtf16(buffer);
    const QString address = changePasswordUrl(configured, account_->text());
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void Dlg_Login::openConfig()
{
    // exec runs its own event loop, where a further F8 or mouse move could arrive; the flag
    // prevents a second dialog.
    if (configOpen_)
        return;
    configOpen_ = true;
    Dlg_Config config(app_, this);
    config.exec();
    configOpen_ = false;
}

platform::LRESULT Dlg_Login::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg != platform::WM_BUSEVENT)
        return 0;
    const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
    const auto* notice =
        event && event->Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(*event) : nullptr;
    if (!notice)
        return 1;
    const std::int32_t mainType = notice->MainType;
    const std::int32_t subType = notice->SubType;
    const auto showProgress = [this](int position) {
        progress_->setValue(position);
        progress_->setVisible(position != 0);
    };
    // Link notices 1 and 2 put the bar at 100 and 200 of 300. 3 hides bar and dialog; 4 hides the
    // bar but keeps the dialog open with its fields unlocked. The login answer 14/25 fills the bar
    // and hides the dialog.
    if (mainType == 4097) {
        switch (subType) {
        case 1: showProgress(100); break;
        case 2: showProgress(200); break;
        case 3:
            showProgress(0);
            hide();
            break;
        case 4:
            showProgress(0);
            setInputEnabled(true);
            break;
        default: break;
        }
    } else if (mainType == 14 && subType == 25) {
        showProgress(300);
        hide();
    }
    return 1;
}

void Dlg_Login::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QWidget* over = parentWidget() && parentWidget()->isVisible() ? parentWidget() : nullptr;
    const QRect area = over ? over->geometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    // Undoes the last attempt's lock and progress; the password has to be typed anew at each
    // showing.
    setInputEnabled(true);
    progress_->setValue(0);
    progress_->hide();
    password_->clear();
    focusFirstEmpty();
}

void Dlg_Login::focusFirstEmpty()
{
    // With an account present the password is selected, so typing replaces it.
    if (!account_->text().isEmpty()) {
        password_->setFocus();
        password_->selectAll();
    } else {
        account_->setFocus();
    }
}

void Dlg_Login::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes on losing activation too, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        focusFirstEmpty();
}

void Dlg_Login::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // Ends at x = 106, inside the layout's left margin of 116.
    logo_.paint(&painter, QRect(10, 15, 96, 96));
}

void Dlg_Login::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking delivers moves without a button held, so hovering is enough to activate the
    // window.
    activateWindow();
    if (event->buttons() == (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        openConfig();
    QDialog::mouseMoveEvent(event);
}

bool Dlg_Login::eventFilter(QObject* watched, QEvent* event)
{
    // Every key-up stops here; the key-up of F8 opens the link settings.
    if (event->type() == QEvent::KeyRelease) {
        // The filter sits on the dialog and its controls, so F8 works whichever field has the
        // focus.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F8)
            openConfig();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tessel
