// The order login dialog.
#include "ordaxis/core/login_dlg.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/config_dlg.h"
#include "ordaxis/core/link_scrambler.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/web_link.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "platform/registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ordaxis {

namespace {

// A row's place is the number given to GetText, so the order is fixed. Rows 0 to 15 are account
// kinds, prompts and messages. Rows 8 and 14 are both "Out of range" in English, but the Chinese
// tells them apart: 8 says the text is too long, 14 that it has reached the limit.
constexpr KtTextRow kLoginTexts[] = {
    {u"ID Number", u"身份证号", u"身份證號"},
    {u"Securities Account", u"证劵账号", u"證劵帳號"},
    {u"Futures Account", u"期货账号", u"期貨帳號"},
    {u"Enter your Account", u"请输入账号", u"請輸入帳號"},
    {u"Enter Password", u"请输入密码", u"請輸入密碼"},
    {u"Individuals enter their ID number, companies their VAT number", u"个人用户请输入身份证字号，法人用户请输入统一编号",
     u"個人用戶請輸入身份證字號，法人用戶請輸入統一編號"},
    {u"Please enter your ECN password", u"请输入电子交易密码", u"請輸入電子交易密碼"},
    {u"Please Enter your account No", u"请输入券商交易账号", u"請輸入券商交易帳號"},
    {u"Out of range", u"您输入的字节过多，不得超过12位", u"您輸入的字節過多，不得超過12位"},
    {u"Status: Log in", u"已登录，请不要重复登陆", u"已登錄，請不要重復登錄"},
    {u"Login......", u"登陆中......", u"登錄中......"},
    {u"Not allow Chinese", u"不允许输入中文", u"不允許輸入中文"},
    {u"Login Success", u"登陆成功", u"登錄成功"},
    {u"Login Failed", u"登陆失败", u"登錄失敗"},
    {u"Out of range", u"以达输入长度（12）上限", u"以達輸入長度（12）上限"},
    {u"Order status log out", u"下单已登出", u"下單已登出"},
    // The window's own labels.
    {u"Login", u"下单登录", u"下單登錄"},
    {u"AccountType", u"账号类别", u"帳號類別"},
    {u"Branch", u"分公司别", u"分公司別"},
    {u"Account", u"身份证号", u"身份證號"},
    {u"Password", u"密　　码", u"密　　碼"},
    {u"Remember your account", u"记忆账号或身份证号", u"記憶帳號或身份證號"},
    {u"Login", u"登录", u"登入"},
    {u"Cancel", u"取消", u"取消"},
    {u"Chg Pw", u"密码变更", u"密碼變更"},
};
// Starts at 16 because sixteen rows stand before the labels. The names must follow the row order:
// kTitle is the first "Login" row, kLoginButton, 22, the second.
enum : int { kTitle = 16, kTypeLabel, kBranchLabel, kAccountLabel, kPasswordLabel, kRememberLabel, kLoginButton,
             kCancelButton, kChangeButton };

// The Type of the active event on which onMessage opens the first-login page.
constexpr int kActiveFirstLogin = 516;
// The login hands the account and the password on in fields of 20 bytes.
constexpr std::size_t kLoginFieldBytes = 19;

// Tests UTF-16 units, so characters stored as surrogate pairs are refused too. An empty text
// passes, which lets the user delete everything without a warning.
bool allAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 127)
            return false;
    return true;
}

} // namespace

// Builds the controls and their connections only; Create fills them with the account and shows the
// window.
DlgLogIn::DlgLogIn(QWidget* parent) : QDialog(parent), module_(COrdaxisApp::instance())
{
    // The title, the labels and the measuring of the status line read texts_, so it is filled
    // before any of them.
    KtFillTexts(texts_, kLoginTexts);
    // Gives the dialog a handle whose messages end in onMessage; Create passes this handle to the
    // owner.
    window_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    setWindowTitle(QString::fromStdU16String(texts_.GetText(kTitle)));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto label = [this](int n) { return new QLabel(QString::fromStdU16String(texts_.GetText(n)), this); };

    typeBox_ = new QComboBox(this);
    branchBox_ = new QComboBox(this);
    accountEdit_ = new QLineEdit(this);
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    // The account edit takes any length: a longer account is refused when it is sent.
    passwordEdit_->setMaxLength(kMaxChars);
    rememberBox_ = new QCheckBox(QString::fromStdU16String(texts_.GetText(kRememberLabel)), this);
    auto* login = new QPushButton(QString::fromStdU16String(texts_.GetText(kLoginButton)), this);
    auto* cancel = new QPushButton(QString::fromStdU16String(texts_.GetText(kCancelButton)), this);
    auto* change = new QPushButton(QString::fromStdU16String(texts_.GetText(kChangeButton)), this);
    status_ = new QLabel(this);
    status_->setFrameShape(QFrame::StyledPanel);
    // The status line is as wide as its longest text in the interface's language: a prompt is
    // never cut.
    int widest = 0;
    // These are the texts that go through setStatus. Each is put into the real label so that its
    // font and frame count in the width; a new status text has to join the list.
    for (int text : {kAccountPrompt, kPasswordPrompt, kBrokerAccountPrompt, kOutOfRange, kLoggingIn, kNoChinese, kSuccess,
                     kFailed, kAtLimit}) {
        setStatus(text);
        widest = std::max(widest, status_->sizeHint().width());
    }
    status_->clear();
    status_->setMinimumWidth(widest);
    // Enter and Esc reach the dialog as the keyboard hook's commands, once each.
    for (QPushButton* b : {login, cancel, change})
        b->setAutoDefault(false);

    auto* form = new QGridLayout;
    form->addWidget(label(kTypeLabel), 0, 0);
    form->addWidget(typeBox_, 0, 1);
    form->addWidget(label(kBranchLabel), 1, 0);
    form->addWidget(branchBox_, 1, 1);
    form->addWidget(label(kAccountLabel), 2, 0);
    form->addWidget(accountEdit_, 2, 1);
    form->addWidget(label(kPasswordLabel), 3, 0);
    form->addWidget(passwordEdit_, 3, 1);
    form->addWidget(rememberBox_, 4, 1);
    form->setColumnMinimumWidth(1, 170);
    auto* top = new QHBoxLayout;
    top->addSpacing(106);   // the login picture: 96 x 96 at (10, 15)
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(login);
    buttons->addWidget(cancel);
    buttons->addWidget(change);
    auto* layout = new QVBoxLayout(this);
    // The left margin of 10 and the spacing of 106 start the form at x = 116 or further right,
    // clear of the picture, which ends at 10 + 96 = 106.
    layout->setContentsMargins(10, 15, 10, 8);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    setMinimumHeight(190);

    platform::setDlgCtrlId(typeBox_, IDC_TYPE);
    platform::setDlgCtrlId(branchBox_, IDC_BRANCH);
    platform::setDlgCtrlId(accountEdit_, IDC_ACCOUNT);
    platform::setDlgCtrlId(passwordEdit_, IDC_PASSWORD);
    platform::setDlgCtrlId(rememberBox_, IDC_REMEMBER);
    platform::setDlgCtrlId(login, IDC_LOGIN);
    platform::setDlgCtrlId(cancel, IDC_CANCEL);
    platform::setDlgCtrlId(change, IDC_CHGPW);
    platform::setDlgCtrlId(status_, IDC_STATUS);
    connect(login, &QPushButton::clicked, this, [this] { OnLogin(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(change, &QPushButton::clicked, this, [this] { OnChangePassword(); });
    // textEdited fires for the user's edits, not for setText. With textChanged, the setText in
    // OnAccountChanged could set off the same handler again, and so could the filling in Create.
    connect(accountEdit_, &QLineEdit::textEdited, this, [this] { OnAccountChanged(); });
    // The signal covers the whole application, so showPrompt is given whichever widget has the
    // focus, or null, and reacts to the two edits only.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showPrompt(now); });
}

// The prompt of the edit that takes the focus.
void DlgLogIn::showPrompt(const QWidget* edit)
{
    if (edit == accountEdit_) {
        // Create adds a single type at index 0, which selects kAccountPrompt; an index above 0
        // selects the broker prompt.
        setStatus(typeBox_->currentIndex() > 0 ? kBrokerAccountPrompt : kAccountPrompt);
        // Replaces the prompt just set once the edit is full. The test is >= because this edit has
        // no limit of its own and may hold more.
        if (accountEdit_->text().size() >= kMaxChars)
            setStatus(kAtLimit);
    } else if (edit == passwordEdit_) {
        setStatus(kPasswordPrompt);
    }
}

DlgLogIn::~DlgLogIn()
{
    // The focus moves while the edits go: the prompts must not follow it any more.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // registered_ pairs this with the AddHWnd in Create: a dialog destroyed before Create has
    // nothing to remove. window_ is still alive here, as members are destroyed after the body.
    if (owner_ && registered_)
        owner_->DelHWnd(platform::handleToInt(window_->handle()));
}

// Reads account_, password_ and autoLogin_, so values meant for them have to be set before the
// call. An account_ that is already set wins over the stored one.
void DlgLogIn::Create()
{
    if (owner_) {
        owner_->AddHWnd(platform::handleToInt(window_->handle()));
        registered_ = true;
    }
    QPixmap logo;
    // The path is relative to the current directory, not to the program's own. LogoIn.ico is tried
    // only when Logo.ico loads; if either fails, the application's icon serves as the picture.
    if (logo.load(QDir::current().filePath(QStringLiteral("Logo.ico"))) && !logo.isNull()) {
        setWindowIcon(QIcon(logo));
        picture_.load(QDir::current().filePath(QStringLiteral("LogoIn.ico")));
    }
    if (picture_.isNull())
        picture_ = QApplication::windowIcon().pixmap(96, 96);

    KtRegistry stored(u"Order\\Login");
    if (account_.empty()) {
        char16_t id[20] = {};
        if (stored.ReadBinary(u"ID", id, sizeof id)) {
            // Twenty stored units may come without a terminator. Forcing one caps the account at
            // 19 units and stops the assignment inside the array.
            id[19] = 0;
            account_ = id;
        }
    }
    std::int32_t save = 0;
    remember_ = stored.ReadInt(u"IsSaveID", save) && save != 0;

    accountEdit_->setText(QString::fromStdU16String(account_));
    // The edit cuts a password longer than its kMaxChars, and readControls later takes the cut
    // text back into password_.
    passwordEdit_->setText(QString::fromStdU16String(password_));
    rememberBox_->setChecked(remember_);
    typeBox_->clear();
    typeBox_->addItem(QString::fromStdU16String(texts_.GetText(kIdNumber)));
    typeBox_->setCurrentIndex(0);
    branchBox_->setEnabled(false);

    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    if (autoLogin_) {
        remember_ = true;
        // OnLogin calls readControls, which takes remember_ from the box; without the tick it
        // would fall back to the stored choice.
        rememberBox_->setChecked(true);
        OnLogin();
    }
    readControls();
    // The edit's prompt comes with the focus the dialog gives: the focus itself reaches the edit
    // only once the desktop activates the dialog, and one that does not leaves the line empty.
    QLineEdit* first = account_.empty() ? accountEdit_ : password_.empty() ? passwordEdit_ : nullptr;
    // The first empty edit gets the focus. With both filled, as after a complete automatic login,
    // nothing is touched and the status line keeps what OnLogin wrote.
    if (first) {
        first->setFocus();
        showPrompt(first);
    }
}

// The controls hold the current values and the members are copies, so OnLogin and OnChangePassword
// call this before they use the account.
void DlgLogIn::readControls()
{
    account_ = accountEdit_->text().toStdU16String();
    password_ = passwordEdit_->text().toStdU16String();
    remember_ = rememberBox_->isChecked();
}

platform::HWND DlgLogIn::window() const
{
    return window_->handle();
}

QString DlgLogIn::statusText() const
{
    return status_->text();
}

void DlgLogIn::setStatus(int text)
{
    status_->setText(QString::fromStdU16String(texts_.GetText(text)));
}

void DlgLogIn::message(int text)
{
    platform::messageBox(this, texts_.GetText(text), module_.Text(COrdaxisApp::kMessageCaption), platform::MB_OK);
}

void DlgLogIn::postClose()
{
    // The zero timer closes the dialog from the event loop, after the running handler has
    // returned; OnLogin still writes the status line after asking for the close. If the dialog is
    // deleted first, the timer's call is dropped with its receiver.
    QTimer::singleShot(0, this, [this] { close(); });
}

// "IsSaveID" (4 bytes) and "ID" (the account as 20 UTF-16 units, or an empty string when it is
// not remembered), written as one change: one synced replacement of the settings file instead
// of two, and none when both are stored already.
void DlgLogIn::storeRememberedId(const KtRegistry& stored) const
{
    if (!stored.IsOpen())
        return;
    const auto bytes = [](const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(p, p + size);
    };
    const std::int32_t save = remember_ ? 1 : 0;
    char16_t id[20] = {};   // remembered: the account; else the empty string's terminator
    // At most 19 units are copied, so the last one stays 0. "AB12" gives 4 units and 16 zeros, 40
    // bytes in all; when nothing is to be remembered, a single zero unit of 2 bytes replaces the
    // older account.
    if (remember_)
        std::copy_n(account_.data(), std::min<std::size_t>(account_.size(), 19), id);
    const platform::RegFileKey key{platform::kHkeyCurrentUser, stored.KeyPath(),
                                   {{u"IsSaveID", platform::REG_BINARY, bytes(&save, sizeof save)},
                                    {u"ID", remember_ ? platform::REG_BINARY : platform::REG_SZ,
                                     bytes(id, remember_ ? sizeof id : sizeof id[0])}}};
    platform::registry::applyKeys({key});
}

// Checks the fields, keeps the attempt in attempt_ and hands it to the owner. The outcome is not
// known here: it comes as a code through onMessage to onConnect.
void DlgLogIn::OnLogin()
{
    KtRegistry stored(u"Order\\Login");
    if (owner_)
        owner_->CheckCertificatePath();
    readControls();
    if (account_.empty()) {
        message(kEnterAccount);
        accountEdit_->setFocus();
        return;
    }
    if (password_.empty()) {
        message(kEnterPassword);
        passwordEdit_->setFocus();
        return;
    }
    // attempt_ keeps what is sent, in narrow form, so that onConnect can repeat the same login on
    // the second port even when the edits have changed since.
    attempt_.type = QString::fromStdU16String(module_.Type).toInt();
    attempt_.host = platform::toNarrow(module_.Host);
    attempt_.branch = platform::toNarrow(module_.Bran);
    attempt_.account = platform::toNarrow(account_);
    attempt_.password = platform::toNarrow(password_);
    module_.lastPassword = password_;
    module_.lastLoginId = account_;

    // Stored before the answer is known, so the user's choice is kept when the login fails too.
    storeRememberedId(stored);

    // Counts bytes after the conversion, not characters: in some system code pages one character
    // takes two bytes. The password's limit of 19 leaves the last of its 20 bytes for the
    // terminator.
    if (attempt_.account.size() > kMaxChars || attempt_.password.size() > kLoginFieldBytes) {
        setStatus(kOutOfRange);   // too long for the order server's fields: nothing is sent
        return;
    }
    if (module_.loggedIn) {
        message(kAlreadyIn);
        postClose();
    } else if (owner_) {
        owner_->requestRelogin();
        // The port text becomes a number cut to 16 bits, so "65537" would give 1; a text that is
        // not a number gives 0.
        owner_->PraLogIn(attempt_.type, attempt_.branch.c_str(), attempt_.account.c_str(), attempt_.password.c_str(),
                         attempt_.host.c_str(), QString::fromStdU16String(module_.Port).toInt() & 0xFFFF);
    }
    setStatus(kLoggingIn);
    // onConnect replaces this password with an empty one when the login fails.
    if (owner_)
        owner_->setLoginPassword(password_);
}

void DlgLogIn::OnAccountChanged()
{
    const QString typed = accountEdit_->text();
    // One character outside ASCII empties the whole edit, not just its own place; readControls at
    // the end then empties account_ as well.
    if (!allAscii(typed)) {
        accountEdit_->clear();
        setStatus(kNoChinese);
    } else {
        // setText puts the cursor at the end, which would disturb typing in the middle of the
        // account. Upper-casing ASCII keeps the length, so the old position still fits.
        const int cursor = accountEdit_->cursorPosition();
        accountEdit_->setText(typed.toUpper());
        accountEdit_->setCursorPosition(cursor);
        // Only a notice while typing: the text stays, and OnLogin is what refuses it.
        if (typed.size() > kMaxChars)
            setStatus(kOutOfRange);
    }
    readControls();
}

void DlgLogIn::OnToggleFocus()
{
    // Nothing moves when neither edit has the focus, for instance when it is on a button.
    QLineEdit* next = accountEdit_->hasFocus() ? passwordEdit_ : passwordEdit_->hasFocus() ? accountEdit_ : nullptr;
    if (next) {
        next->setFocus();
        next->selectAll();
    }
}

void DlgLogIn::OnConfig()
{
    Dlg_Config config;
    config.exec();
}

namespace {

// The broker's page for an account, in the plain form or (edition "PWB") with scrambled values
// and their checksum.
QUrl brokerPage(const char16_t* urlName, const char16_t* fromName, const std::vector<std::string>& values,
                const std::vector<QString>& names, bool scrambled, bool withKey)
{
    KtRegistry link(u"Order\\Link");
    const QString url = QString::fromStdU16String(ReadKeyText(link, urlName, 200));
    const QString from = QString::fromStdU16String(ReadKeyText(link, fromName, 200));
    std::vector<std::pair<QString, QString>> query{{QStringLiteral("from"), from}};
    // The plain form sends the first value only, under the name "idno"; names and withKey play no
    // part in it.
    if (!scrambled) {
        query.emplace_back(QStringLiteral("idno"), QString::fromStdU16String(platform::toWide(values[0])));
        return webPageAddress(url, query);
    }
    const std::u16string key = ReadKeyText(link, u"YBFWKey", 200);
    // At most 10 bytes of the key go into the scrambling, while the query below carries the stored
    // key whole.
    const std::string narrowKey = platform::toNarrow(key).substr(0, 10);
    // A text that is not a number starts the sum at 0.
    int checksum = QString::fromStdU16String(ReadKeyText(link, u"YBFChksum", 200)).toInt();
    std::vector<QString> shown;
    for (std::string value : values) {
        // The plain bytes are summed, before the scrambling changes them: "F" and "12" add 70 + 49
        // + 50 = 169 to the stored start. A byte from 0x80 up counts as negative, so 0xB0 adds
        // -80. Without withKey the stored number goes out unchanged.
        if (withKey)
            for (char c : value)
                checksum += static_cast<signed char>(c);
        // value is the loop's own copy, so the caller's strings stay plain. The key starts again
        // at its first byte for each value.
        ScrambleLinkValue(narrowKey.c_str(), value.data());
        shown.push_back(QString::fromStdU16String(platform::toWide(value)));
    }
    if (withKey) {
        query.emplace_back(QStringLiteral("key"), QString::fromStdU16String(key));
        // names is read in step with the values, so it needs at least as many entries, in the same
        // order.
        for (std::size_t i = 0; i < shown.size(); ++i)
            query.emplace_back(names[i], shown[i]);
    } else {
        query.emplace_back(QStringLiteral("idno"), shown[0]);
        query.emplace_back(QStringLiteral("key"), QString::fromStdU16String(key));
    }
    query.emplace_back(QStringLiteral("chksum"), QString::number(checksum));
    return webPageAddress(url, query);
}

} // namespace

void DlgLogIn::OnChangePassword()
{
    readControls();
    const bool pwb = module_.edition == u"PWB";
    const std::string account = platform::toNarrow(account_);
    // Both forms read the first value, so a list of one entry is passed even when the account is
    // empty. names can be empty because withKey is false.
    const QUrl page = pwb ? brokerPage(u"YBChangePasswordUrl", u"YBChangePasswordFrom", {account}, {}, true, false)
                          : brokerPage(u"ChangePasswordUrl", u"ChangePasswordFrom", {account}, {}, false, false);
    if (!page.isEmpty())
        openWebPage(page);
}

void DlgLogIn::openFirstLoginPage()
{
    QUrl page;
    if (module_.edition == u"PWB" && owner_) {
        const AccountEventList& accounts = owner_->kernel().AccountList;
        // The first account of branch "F" is taken; without one, index 0 stays and the first
        // account in the list is used.
        int index = 0;
        for (int i = 0; i < accounts.GetCount(); ++i)
            if (accounts.GetAt(i)->BranchNo.view() == "F") {
                index = i;
                break;
            }
        // With an empty list this is 0 < 0: page stays empty and nothing is opened.
        if (index < accounts.GetCount()) {
            const tagSETACCOUNTEVENT* a = accounts.GetAt(index);
            page = brokerPage(u"YBFirstLoginUrl", u"YBFirstLoginFrom",
                              {std::string(a->BranchNo.view()), std::string(a->Account.view()), std::string(a->Id.view())},
                              {QStringLiteral("branch_id"), QStringLiteral("customer_id"), QStringLiteral("idno")}, true,
                              true);
        }
    } else {
        // Also the way taken when there is no owner, whose account list the other branch needs.
        page = brokerPage(u"FirstLoginUrl", u"FirstLoginFrom", {platform::toNarrow(account_)}, {}, false, false);
    }
    if (!page.isEmpty())
        openWebPage(page);
}

// Acts on the login's result code: 0 is success, -1 is a logout or a failed login depending on
// loggedIn, and -4 before a login leads to the second port. Other codes change nothing.
void DlgLogIn::onConnect(std::int32_t code)
{
    if (code == 0) {
        setStatus(kSuccess);
        module_.loggedIn = true;
        postClose();
    } else if (code == -1) {
        if (module_.loggedIn) {
            message(kLoggedOut);
            module_.loggedIn = false;
            postClose();
        } else {
            setStatus(kFailed);
            if (owner_)
                owner_->setLoginPassword({});
        }
    } else if (code == -4 && !module_.loggedIn && owner_) {
        // The first port refused: the same login on the second one.
        KtRegistry link(u"Order\\Link");
        std::u16string port2 = ReadKeyText(link, u"Port2", 200);
        if (port2.empty())
            port2 = u"2991";
        owner_->PraLogIn(attempt_.type, attempt_.branch.c_str(), attempt_.account.c_str(), attempt_.password.c_str(),
                         attempt_.host.c_str(), QString::fromStdU16String(port2).toInt() & 0xFFFF);
    }
}

platform::LRESULT DlgLogIn::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::WM_BUSEVENT) {
        const auto* record = reinterpret_cast<const platform::BusEvent*>(lParam);
        // The record is read as a given type only when its Type matches, so at most one of the two
        // pointers is set; a null lParam leaves both null.
        const auto* connect = record && record->Type == BUS_ORD_CONNECT ? platform::busRecord<ConnectRecord>(*record) : nullptr;
        const auto* active = record && record->Type == BUS_ORD_ACTIVE ? platform::busRecord<ActiveEventRecord>(*record) : nullptr;
        if (connect)
            onConnect(connect->code);
        else if (active && active->Type == kActiveFirstLogin)
            openFirstLoginPage();
    } else if (msg == WM_COMMAND) {
        switch (static_cast<std::uint32_t>(wParam)) {
        case COrdaxisApp::kCmdEnter:
            OnLogin();
            break;
        case COrdaxisApp::kCmdEscape:
            reject();
            break;
        case kCmdToggleFocus:
            OnToggleFocus();
            break;
        case kCmdConfig:
            OnConfig();
            break;
        default:
            break;
        }
    }
    return 0;
}

void DlgLogIn::keyPressEvent(QKeyEvent* event)
{
    // QDialog::keyPressEvent would act on Enter and Esc by itself, Esc by closing the dialog, so
    // these keys must not reach it or the action could run twice.
    switch (event->key()) {
    case Qt::Key_F8:
        OnConfig();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return;   // the keyboard hook's commands act on these
    default:
        QDialog::keyPressEvent(event);
    }
}

void DlgLogIn::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so that the picture ends up on top.
    QDialog::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // Scales the picture to 96 x 96 whatever its own size; the rectangle is the room that the
    // constructor's layout keeps free.
    painter.drawPixmap(QRect(10, 15, 96, 96), picture_);
}

} // namespace ordaxis
