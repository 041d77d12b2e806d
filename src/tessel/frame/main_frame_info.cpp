// The information pages: every company-page command opens the one information web window of
// the run (made at the first use) on the page of the commodity in view; the market, news and
// ranking commands navigate it, or the second web window, to their own pages. After a skin
// change a shown window's market page is opened again in the new colours.
#include "tessel/frame/main_frame.h"

#include "tessel/frame/frame_texts.h"
#include "tessel/frame/market_pages.h"
#include "tessel/shell/tessel_app.h"


#include <QLoggingCategory>

namespace tessel {

namespace {

Q_LOGGING_CATEGORY(lcInfoPages, "tessel.web")

} // namespace

CWebDlg& CMainFrame::webDialog(int window)
{
    std::unique_ptr<CWebDlg>& dialog = window == 2 ? webDlg2_ : webDlg_;
    if (!dialog) {
        WebDlgHost host;
        host.app = &app_;
        host.currentCommodity = [this] { return currentCommodity(); };
        host.setCurrentCommodity = [this](std::int64_t hInfo) { app_.currentCommodity = hInfo; };
        host.skin = [this] { return skinType(); };
        host.symbolAux = [this] { return auxObject(u"SymbolAux"); };
        host.printMenu = menuAt(MenuPlace::Print);
        dialog = std::make_unique<CWebDlg>(std::move(host));
    }
    return *dialog;
}

bool CMainFrame::infoCommand(int id)
{
    const MarketPage* page = FindMarketPage(id);
    if (!page && !IsInfoPageKind(id))
        return false;
    if (page && page->window == 2 && !requireQuoteLogin())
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
    const QString address = MarketPageAddress(*page, ReadInfoHosts(), skinType_, QString::fromStdU16String(langSuffix_));
    if (address.isEmpty())
        qCWarning(lcInfoPages, "no http(s) information host is set: page %d not opened", id);
    window.Navigate(address, menuCaption(MenuRow{MenuPlace::Keys, id, page->from, page->text}));
    return true;
}

// A shown window whose page a market command opened takes that page again in the new skin; the
// company pages follow the skin by themselves.
void CMainFrame::reloadWebWindows()
{
    for (CWebDlg* window : {webDlg_.get(), webDlg2_.get()})
        if (window && window->isVisible() && FindMarketPage(window->filledBy()))
            infoCommand(window->filledBy());
}

} // namespace tessel
