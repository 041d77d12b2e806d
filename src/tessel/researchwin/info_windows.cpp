/*
 * Turns a command id into a window with the right content. run sorts the ids, and those it does
 * not name go to openPage, which looks them up in the market page table or among the company page
 * kinds. News and market addresses are put together from the configured hosts and the language
 * suffix read in the constructor. A skin message takes shown web windows through openPage again by
 * the id each was last filled by, so openPage records that id whenever it opens a page.
 */
#include "tessel/researchwin/info_windows.h"

#include "basic/qtext.h"
#include "platform/messagebox.h"
#include "quonda/drivers/symbol_row.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/market_pages.h"
#include "tessel/frame/news_web_dlg.h"
#include "tessel/frame/rsc_tool_dlg.h"
#include "tessel/frame/service_address.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/researchwin/dlg_rsc_from.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QLoggingCategory>
#include <QUrl>

namespace tessel {

using basic::q;

namespace {

Q_LOGGING_CATEGORY(lcInfoWindows, "tessel.web")

constexpr std::int32_t kBusTypes[] = {platform::BUS_SKIN};
constexpr int MSG_STOCK_NEWS = 40;   // "個股新聞[%s]<%s>": code and name
// Goes into the stock news address when no commodity is in view or there is no symbol source.
const QString kNoCommodity = QStringLiteral("999999");

// Encoding after the trim keeps a character such as & from ending the query parameter: "A&B "
// becomes "A%26B".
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
        // Moving past the inserted value keeps a "%s" inside it from being filled. With
        // "[%s]<%s>", "1101" and an empty name, the search resumes at 5 and the result is
        // "[1101]<>".
        at += value.size();
    }
    return format;
}

void showInFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

// The page ids come from the page lists themselves, so a page added there is offered without a
// change here.
std::vector<int> ownCommands()
{
    std::vector<int> ids{ID_RESEARCH, ID_RSC_TOOL, ID_ANNOUNCEMENTS, ID_STOCK_NEWS};
    for (const MarketPage& page : MarketPages())
        ids.push_back(page.command);
    for (int kind : InfoPageKinds())
        ids.push_back(kind);
    return ids;
}

} // namespace

InfoWindows::InfoWindows(FeatureHost& host) : host_(host), commands_(ownCommands())
{
    loadFrameMsgTexts(msgText_);
    loadFrameMenuTexts(menuText_);
    KtLangText urlLang;
    loadFrameUrlLangTexts(urlLang);
    language_ = q(urlLang.GetText(0));
}

// The explicit close fixes the order of destruction, since the members alone would go in reverse
// order of declaration. After an earlier close the pointers are null and it does nothing.
InfoWindows::~InfoWindows() { close(); }

std::span<const std::int32_t> InfoWindows::busTypes() const { return kBusTypes; }

void InfoWindows::run(int id)
{
    if (id == ID_RESEARCH)
        showResearchWindow();
    else if (id == ID_RSC_TOOL)
        showToolWindow();
    else if (id == ID_ANNOUNCEMENTS || id == ID_STOCK_NEWS)
        openNews(id);
    else
        openPage(id);
}

void InfoWindows::onBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    if (event.Type == platform::BUS_SKIN)
        reloadWebWindows();
}

// The news and tool windows go first, as they always did; the web windows and the research
// window after them.
void InfoWindows::close()
{
    // The news window also has a Qt parent, so it must be dropped while that parent lives, or it
    // would be deleted twice. The reset pointers let a later command make new windows.
    news_.reset();
    tool_.reset();
    web_.reset();
    web2_.reset();
    research_.reset();
}

CWebDlg& InfoWindows::webDialog(int window)
{
    // A reference to the member, so the assignment below stores the new window. A number other
    // than 2 means the first window.
    std::unique_ptr<CWebDlg>& dialog = window == 2 ? web2_ : web_;
    if (!dialog) {
        TesselApp& app = host_.app();
        WebDlgHost web;
        web.app = &app;
        // The callbacks ask for the commodity, skin and symbol source at the time of the call.
        // They refer to the application and to this object, so both must outlive the dialog.
        web.currentCommodity = [&app] { return app.currentCommodity; };
        web.setCurrentCommodity = [&app](std::int64_t hInfo) { app.currentCommodity = hInfo; };
        web.skin = [this] { return host_.skin(); };
        web.symbolAux = [this] { return host_.viewContext().symbolAux; };
        web.printMenu = host_.menu(MenuPlace::Print);
        dialog = std::make_unique<CWebDlg>(std::move(web));
    }
    return *dialog;
}

// A company page opens the information window on the commodity in view; a market page opens
// its window on its address under the caption of its entry.
bool InfoWindows::openPage(int id)
{
    const MarketPage* page = FindMarketPage(id);
    if (!page && !IsInfoPageKind(id))
        return false;
    // A refused login counts as handled, hence true. The test comes before webDialog so that a
    // refused command makes no window.
    if (page && page->window == 2 && !requireQuoteLogin(host_))
        return true;
    CWebDlg& window = webDialog(page ? page->window : 1);
    window.show();
    window.raise();
    window.setFilledBy(id);
    if (!page) {
        window.setPageKind(id);
        window.OpenInfoPage(id, 0);
        return true;
    }
    window.setPageKind(page->kind);
    const QString address = MarketPageAddress(*page, ReadInfoHosts(), host_.skin(), language_);
    if (address.isEmpty())
        qCWarning(lcInfoWindows, "no http(s) information host is set: page %d not opened", id);
    window.Navigate(address, host_.text(page->from, page->text));
    return true;
}

// A shown window whose page a market command opened takes that page again in the new skin.
void InfoWindows::reloadWebWindows()
{
    // filledBy tells market pages from company pages here, and the page's own window number leads
    // openPage back to the same window.
    for (CWebDlg* window : {web_.get(), web2_.get()})
        if (window && window->isVisible() && FindMarketPage(window->filledBy()))
            openPage(window->filledBy());
}

void InfoWindows::openNews(int id)
{
    TesselApp& app = host_.app();
    // The host is read at each command, so a changed setting takes effect at once. Without a
    // usable host the method leaves before a window is made.
    const QString base = InfoBase(ConfiguredNewsHost(&app));
    if (base.isEmpty()) {
        qCWarning(lcInfoWindows, "no news page: the news host is no http(s) address");
        return;
    }
    if (!news_)
        news_ = std::make_unique<Dlg_NewWeb>(&app, [&app] { return ConfiguredNewsHost(&app); }, host_.parentWidget());
    QString address, caption;
    if (id == ID_ANNOUNCEMENTS) {
        // The values are encoded one by one, but language_ is appended as it is because it brings
        // its own "&".
        address = base + QStringLiteral("/news/announce.phtml?compid=") + encoded(app.settings().link.comp) +
                  QStringLiteral("&softn=") + encoded(app.settings().link.soft) + language_;
        caption = q(menuText_.GetText(MENU_ANNOUNCEMENTS));
    } else {
        QString code = kNoCommodity, name;
        const std::int64_t hInfo = app.currentCommodity;
        if (platform::Dispatch* symbol = host_.viewContext().symbolAux; symbol && hInfo != 0) {
            const quonda::SymbolRow row = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(symbol), hInfo);
            code = q(row.symbol).trimmed();
            name = q(row.name).trimmed();
        }
        address = base + QStringLiteral("/news/stock_news.phtml?sno=") + encoded(code.toStdU16String()) + language_;
        caption = filled(q(msgText_.GetText(MSG_STOCK_NEWS)), {code, name});
    }
    news_->show();
    news_->raise();
    news_->Navigate(address, caption);
}

// The tool window is made once; a window whose browser cannot be made is no window.
void InfoWindows::showToolWindow()
{
    if (!requireQuoteLogin(host_))
        return;
    if (!tool_) {
        // Held locally until OnInitDialog succeeds. On failure the dialog is destroyed, tool_
        // stays null and the next command tries again.
        auto tool = std::make_unique<Dlg_RscTool>(&host_.app(), host_.parentWidget());
        if (!tool->OnInitDialog()) {
            host_.messageBox(u"Show RSCTool Error!", platform::MB_OK | platform::MB_ICONWARNING, u"Error");
            return;
        }
        tool_ = std::move(tool);
    }
    tool_->show();
    tool_->raise();
}

void InfoWindows::showResearchWindow()
{
    if (!requireQuoteLogin(host_))
        return;
    if (!research_)
        research_ = std::make_unique<Dlg_RscFrom>(host_.viewContext(), host_.parentWidget());
    showInFront(*research_);
}

} // namespace tessel
