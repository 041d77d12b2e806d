/*
 * Runs a two-pane news window in which a command link on the left page loads an article on the
 * right. Browser events arrive through handlers set up during construction: the left browser's
 * navigation requests pass a check that may cancel them, the right browser's titles become the
 * caption, and both browsers feed one status label and one progress bar. The window's size is
 * restored on construction and saved on destruction, since closing merely hides it.
 */
#include "tessel/frame/news_web_dlg.h"

#include "tessel/frame/service_address.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/shell/app_command.h"
#include "tessel/shell/tessel_app.h"

#include "basic/controls/site_control_site.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QUrl>

#include <algorithm>
#include <string_view>

namespace tessel {

namespace {

Q_LOGGING_CATEGORY(lcNewsWindow, "tessel.news")

constexpr char16_t kPlacement[] = u"NewWeb";

// The news window's keys, in this order.
enum Key : std::size_t { K_TIME, K_RUN, K_LINK };
// The Key values index this array, so the two must keep the same order: K_RUN is 1 and kKeys[1] is
// u"run".
constexpr std::u16string_view kKeys[] = {u"time", u"run", u"link"};
constexpr char16_t kOpenArticle[] = u"WebNews";

// For the log: an address from a page, shortened.
QByteArray shown(const QString& text)
{
    // The limit counts UTF-16 units and applies before the conversion, so the UTF-8 result can be
    // longer than 200 bytes.
    return text.left(200).toUtf8();
}

} // namespace

Dlg_NewWeb::Dlg_NewWeb(TesselApp* app, std::function<QString()> newsHost, QWidget* owner)
    : QWidget(owner, Qt::Window), app_(app), newsHost_(std::move(newsHost))
{
    setObjectName(QStringLiteral("Dlg_NewWeb"));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    left_ = makeBrowser(IDC_LEFT);
    right_ = makeBrowser(IDC_RIGHT);
    left_->events().on(platform::DISPID_WB_BEFORENAVIGATE2, [this](platform::Args a) {
        if (a.size() < 3)
            return;
        if (OnBeforeNavigate2(QString::fromStdU16String(a[0].toBstr()), a[1].toBool()))
            if (auto* cancel = static_cast<platform::Variant*>(a[2].toPointer()))
                *cancel = platform::Variant(true);
    });
    right_->events().on(platform::DISPID_WB_TITLECHANGE, [this](platform::Args a) {
        if (!a.empty())
            OnTitleChange(QString::fromStdU16String(a[0].toBstr()));
    });

    status_ = new QLabel(this);
    status_->setObjectName(QString::number(IDC_STATUS));
    // The status texts come from the pages; plain text keeps the label from rendering markup in
    // them.
    status_->setTextFormat(Qt::PlainText);
    status_->setIndent(4);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QString::number(IDC_PROGRESS));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->hide();

    if (app_)
        app_->state().loadDlgSize(this, kPlacement);
    // Qt holds back the resize event of a window that is not shown yet, so the children get their
    // first places here.
    layOut();
}

Dlg_NewWeb::~Dlg_NewWeb()
{
    if (app_)
        app_->state().saveDlgSize(kPlacement, this, false);
}

// Both browsers report status and progress; each gets the command target that keeps script
// errors of the pages quiet.
basic::CExplorer1* Dlg_NewWeb::makeBrowser(int id)
{
    auto* browser = new basic::CExplorer1(this);
    browser->setObjectName(QString::number(id));
    browser->setPageMode(platform::PageMode::Service);
    basic::CSiteControlSite::Host(*browser);
    browser->events().on(platform::DISPID_WB_STATUSTEXTCHANGE, [this](platform::Args a) {
        if (!a.empty())
            OnStatusTextChange(QString::fromStdU16String(a[0].toBstr()));
    });
    browser->events().on(platform::DISPID_WB_PROGRESSCHANGE, [this](platform::Args a) {
        if (a.size() >= 2)
            OnProgressChange(int(a[0].toInt64()), int(a[1].toInt64()));
    });
    return browser;
}

bool Dlg_NewWeb::Navigate(const QString& address, const QString& caption)
{
    if (!left_->browser())
        return false;
    left_->Navigate(address);
    // This caption lasts until the right browser reports a title, which OnTitleChange puts in its
    // place.
    setWindowTitle(caption);
    return true;
}

bool Dlg_NewWeb::OnBeforeNavigate2(const QString& url, bool topFrame)
{
    const AppCommand command = parseAppCommand(url, kKeys);
    if (!command.isCommand)
        return false;
    // The host is asked for at each command, so a changed setting counts without rebuilding the
    // window.
    const QString service = InfoBase(newsHost_ ? newsHost_() : QString());
    // The navigation has not happened yet, so this is still the address of the page that holds the
    // link.
    const QString page = left_->get_LocationURL();
    if (!IsServicePage(page, topFrame, service)) {
        qCWarning(lcNewsWindow, "news command ignored: it did not come from the top frame of a news page (%s)",
                  shown(page).constData());
        return true;
    }
    if (command.value(K_RUN) != QStringView(kOpenArticle) || !command.has(K_LINK))
        return true;
    // Decoding comes before the check so that the address checked is the very one the right
    // browser is sent to.
    const QString link = DecodePercent(command.value(K_LINK));
    if (!IsServicePage(link, true, service)) {
        qCWarning(lcNewsWindow, "news article refused: %s is no page of the news service", shown(link).constData());
        return true;
    }
    right_->Navigate(link);
    return true;
}

void Dlg_NewWeb::OnStatusTextChange(const QString& text)
{
    status_->setText(text);
}

void Dlg_NewWeb::OnTitleChange(const QString& title)
{
    setWindowTitle(title);
}

void Dlg_NewWeb::OnProgressChange(int progress, int maximum)
{
    // A maximum of zero means there is nothing to measure; returning here also keeps the division
    // below from dividing by zero.
    if (maximum == 0) {
        progress_->hide();
        progress_->setValue(0);
        return;
    }
    if (progress_->isHidden())
        progress_->show();
    // The product is formed in 64 bits: 30,000,000 of 40,000,000 gives 3,000,000,000, too large
    // for a 32-bit int, and then 75. A progress of -1 is clamped to 0.
    progress_->setValue(int(std::clamp<qint64>(qint64(progress) * 100 / maximum, 0, 100)));
}

void Dlg_NewWeb::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window alive, so both browsers keep their pages for the
    // next time it is shown.
    event->ignore();
    hide();
}

void Dlg_NewWeb::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void Dlg_NewWeb::layOut()
{
    const int w = width(), h = height();
    // At 1024 by 600 the strip starts at y 576, the status line is 924 wide with the progress bar
    // after it, and the right browser starts at x 351 with width 673, leaving a one-pixel gap
    // beside the left one.
    const int strip = h - kStripHeight;
    status_->setGeometry(0, strip, w - kProgressWidth, kStripHeight);
    progress_->setGeometry(w - kProgressWidth, strip, kProgressWidth, kStripHeight);
    left_->setGeometry(0, 0, kLeftWidth, strip);
    right_->setGeometry(kLeftWidth + 1, 0, w - kLeftWidth - 1, strip);
}

} // namespace tessel
