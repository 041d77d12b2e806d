// The news commands and the information tool window: 33160 (the announcements of the broker's
// installation) and 40011 (the news of the commodity in view) open the one two-pane news
// window of the run on their menu page; 50010 shows the one information tool window.
#include "tessel/frame/main_frame.h"

#include "quonda/drivers/aux_drivers.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/service_address.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/shell/tessel_app.h"

#include "basic/qtext.h"
#include "platform/messagebox.h"

#include <QLoggingCategory>
#include <QUrl>

namespace tessel {

using basic::q;

namespace {

Q_LOGGING_CATEGORY(lcNewsCommands, "tessel.news")

constexpr int MSG_STOCK_NEWS = 40;   // "個股新聞[%s]<%s>": code and name
const QString kNoCommodity = QStringLiteral("999999");

QString encoded(const std::u16string& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(q(text).trimmed()));
}

// Each "%s" of `format` in turn takes the next value.
QString filled(QString format, std::initializer_list<QString> values)
{
    qsizetype at = 0;
    for (const QString& value : values) {
        at = format.indexOf(QLatin1String("%s"), at);
        if (at < 0)
            break;
        format.replace(at, 2, value);
        at += value.size();
    }
    return format;
}

} // namespace

bool CMainFrame::newsCommand(int id)
{
    if (id == ID_RSC_TOOL) {
        showResearchTool();
        return true;
    }
    if (id != ID_ANNOUNCEMENTS && id != ID_STOCK_NEWS)
        return false;
    const QString base = InfoBase(ConfiguredNewsHost(&app_));
    if (base.isEmpty()) {
        qCWarning(lcNewsCommands, "no news page: the news host is no http(s) address");
        return true;
    }
    if (!newsWeb_)
        newsWeb_ = std::make_unique<Dlg_NewWeb>(&app_, [this] { return ConfiguredNewsHost(&app_); }, this);
    const QString lang = q(urlLangText_.GetText(0));
    QString address, caption;
    if (id == ID_ANNOUNCEMENTS) {
        address = base + QStringLiteral("/news/announce.phtml?compid=") + encoded(app_.settings().link.comp) +
                  QStringLiteral("&softn=") + encoded(app_.settings().link.soft) + lang;
        caption = q(menuText_.GetText(MENU_ANNOUNCEMENTS));
    } else {
        QString code = kNoCommodity, name;
        const std::int64_t hInfo = currentCommodity();
        if (platform::Dispatch* symbol = auxObject(u"SymbolAux"); symbol && hInfo != 0) {
            const quonda::SymbolAuxDriver aux(symbol);
            aux.put_Handle(hInfo);
            code = q(aux.get_Symbol()).trimmed();
            name = q(aux.get_Name()).trimmed();
        }
        address = base + QStringLiteral("/news/stock_news.phtml?sno=") + encoded(code.toStdU16String()) + lang;
        caption = filled(q(msgText_.GetText(MSG_STOCK_NEWS)), {code, name});
    }
    newsWeb_->show();
    newsWeb_->raise();
    newsWeb_->Navigate(address, caption);
    return true;
}

// The tool window needs the quote login; it is made once, and a window whose browser cannot
// be made is no window.
void CMainFrame::showResearchTool()
{
    if (!requireQuoteLogin())
        return;
    if (!rscTool_) {
        auto tool = std::make_unique<Dlg_RscTool>(&app_, this);
        if (!tool->OnInitDialog()) {
            platform::messageBox(this, u"Show RSCTool Error!", u"Error", platform::MB_OK | platform::MB_ICONWARNING);
            return;
        }
        rscTool_ = std::move(tool);
    }
    rscTool_->show();
    rscTool_->raise();
}

void CMainFrame::closeNewsWindows()
{
    newsWeb_.reset();
    rscTool_.reset();
}

} // namespace tessel
