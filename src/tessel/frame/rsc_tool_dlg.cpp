/*
 * Builds a top-level window filled by one browser and points it at the popular-video menu page.
 * The constructor only makes and sets up the widgets; OnInitDialog has to follow, as it loads the
 * saved placement and starts the navigation. Its success also decides whether the destructor saves
 * the placement.
 */
#include "tessel/frame/rsc_tool_dlg.h"

#include "tessel/frame/service_address.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/shell/tessel_app.h"

#include "basic/controls/site_control_site.h"
#include "basic/langtext_rows.h"
#include "basic/qtext.h"

#include <QCloseEvent>
#include <QLoggingCategory>

namespace tessel {

namespace {

Q_LOGGING_CATEGORY(lcTool, "tessel.news")

constexpr char16_t kPlacement[] = u"Dlg_RscTool";
constexpr char kMenuPath[] = "/video/popular/menu.phtml";

} // namespace

QString VideoMenuAddress()
{
    QString base = InfoBase(LinkSetting(u"VideoHost"));
    // Also reached when VideoHost has a value but InfoBase gives no base for it.
    if (base.isEmpty())
        base = InfoBase(LinkSetting(u"NewsHost"));
    return base.isEmpty() ? QString() : base + QLatin1String(kMenuPath);
}

Dlg_RscTool::Dlg_RscTool(TesselApp* app, QWidget* parent) : QWidget(parent, Qt::Window), app_(app)
{
    setObjectName(QStringLiteral("Dlg_RscTool"));
    KtFillTexts(texts_, {{u"Pemtro-Web Celebrity", u"Pemtro-网红", u"Pemtro-網紅"}});
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);
    browser_ = new basic::CExplorer1(this);
    browser_->setObjectName(QString::number(IDC_BROWSER));
    browser_->setPageMode(platform::PageMode::Service);
    basic::CSiteControlSite::Host(*browser_);
}

Dlg_RscTool::~Dlg_RscTool()
{
    if (app_ && initialised_)
        app_->state().saveDlgSize(kPlacement, this, true);
}

bool Dlg_RscTool::OnInitDialog()
{
    setWindowTitle(basic::q(texts_.GetText(0)));
    if (app_)
        app_->state().loadDlgSize(this, kPlacement);
    // Set by hand, since Qt holds back the resize event of a window not yet shown.
    browser_->setGeometry(rect());
    if (!browser_->browser())
        return false;
    // Set before the address is looked at, so a window without a page still keeps its placement;
    // the early return above leaves the stored one untouched.
    initialised_ = true;
    const QString address = VideoMenuAddress();
    if (address.isEmpty())
        qCWarning(lcTool, "no popular-video page: neither VideoHost nor NewsHost is an http(s) address");
    else
        browser_->Navigate(address);
    return true;
}

void Dlg_RscTool::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void Dlg_RscTool::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    browser_->setGeometry(rect());
}

} // namespace tessel
