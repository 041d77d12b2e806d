#pragma once
// CWebDlg: the modeless browser window of the information pages (company profile, dividends,
// holders, margin, financial reports, chips, institutional trading, monthly revenue, broker
// trading). A toolbar with back, forward, refresh and stop sits above the browser. The window
// follows the current commodity and the skin over the message bus; closing it only hides it.
// The main frame keeps one for the whole run.

#include "basic/controls/explorer.h"
#include "basic/langtext.h"

#include "platform/dispatch.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace tessel {

class TesselApp;

// What the window needs of the program around it.
struct WebDlgHost {
    TesselApp* app = nullptr;
    std::function<std::int64_t()> currentCommodity;
    std::function<void(std::int64_t)> setCurrentCommodity;
    std::function<int()> skin;
    // The SymbolAux object bound to the data centre (null without one).
    std::function<platform::Dispatch*()> symbolAux;
    // The application's shared print menu, whose entries the window's own menu repeats (may be
    // null).
    QMenu* printMenu = nullptr;
};

// The two base addresses of the information web service: the registry values "InfoHost" and
// "AppInfoHost" under Tessel\Link (scheme, host and port). Each falls back to "NewsHost".
struct InfoHosts {
    QString info;
    QString app;
};
InfoHosts ReadInfoHosts();
// Scheme, host and port of a configured base; empty unless it is an http(s) address.
QString InfoBase(const QString& configured);
// The pages' word for a skin: "white", "deep" or "black".
QString SkinWord(int skin);

// The address of an information page: empty for a kind that has no page or an unusable base.
// `code` is the commodity code ("999999" for none), `exchange` its main exchange, `language` the
// UI language's suffix ("", "&lang=cn" or "&lang=tw").
QString InfoPageAddress(int kind, const InfoHosts& hosts, const QString& code, int exchange, int skin,
                        const QString& language);
// The nine page kinds that follow the commodity and the skin (each is also the command that
// opens it), and whether a kind is one of them.
std::vector<int> InfoPageKinds();
bool IsInfoPageKind(int kind);

class CWebDlg : public QWidget {
public:
    enum : int { IDD = 112, IDC_BROWSER = 1062, ID_BACK = 32994, ID_FORWARD = 32995, ID_REFRESH = 32993, ID_STOP = 32996 };
    // The print entries of the window's own menu.
    enum : int { ID_PRINT = 35000, ID_PRINT_PREVIEW = 35001, ID_PAGE_SETUP = 57606 };
    static constexpr int kMinWidth = 1080, kMinHeight = 580;
    // The kind the frame sets for its market, news and ranking pages.
    static constexpr int kMarketKind = 140;
    static constexpr qsizetype kTitleChars = 1023;

    explicit CWebDlg(WebDlgHost host, QWidget* parent = nullptr);
    ~CWebDlg() override;

    // Opens the page of a kind for a commodity; kind 0 is the stored kind, handle 0 the current
    // commodity. Nothing happens without a browser.
    void OpenInfoPage(int kind, std::int64_t hInfo);
    // Navigates to an address and sets the caption; nothing happens without a browser.
    void Navigate(const QString& address, const QString& caption);
    void setPageKind(int kind) { pageKind_ = kind; }
    int pageKind() const { return pageKind_; }
    // The frame's command that last filled the window (0 before the first).
    void setFilledBy(int command) { filledBy_ = command; }
    int filledBy() const { return filledBy_; }
    // The toolbar's commands (back, forward, refresh, stop); back and forward only while the
    // browser says there is a page that way.
    void OnCommand(int id);
    // The window's own menu: print, print preview and page setup run in the browser, without
    // asking; other commands do nothing.
    void OnSysCommand(int id);
    QMenu* systemMenu() const { return systemMenu_; }
    // The page's title becomes the caption (at most 1023 characters).
    void OnTitleChange(const QString& title);
    QAction* commandAction(int id) const;

    basic::CExplorer1* explorer() const { return browser_; }
    QToolBar* toolBar() const { return toolBar_; }
    platform::HWND busWindow() const { return wnd_.handle(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window's own menu opens over the toolbar (the page keeps the right button to itself).
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& event);
    void layOut();
    void setToolImages();

    WebDlgHost host_;
    platform::MsgWnd wnd_;
    KtLangText texts_;
    QString language_;
    QToolBar* toolBar_ = nullptr;
    QMenu* systemMenu_ = nullptr;
    basic::CExplorer1* browser_ = nullptr;
    int pageKind_ = 0;
    int filledBy_ = 0;
};

} // namespace tessel
