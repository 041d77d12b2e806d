#pragma once
// The web browser control: a page engine behind a dispatch interface, so that every window that
// shows a web page calls it by dispatch number whatever engine runs underneath. The program
// installs the real engine (platform/webengine); tests install a recording one. Without an
// installed engine no browser is created and the windows show their frame only.
//
// Also here: opening an address in the user's own browser, which refuses everything but http
// and https addresses, so that no text from a server or a setting can start a program.

#include "platform/dispatch.h"
#include "platform/ole_command_target.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>


class QWidget;

namespace platform {

// Dispatch numbers of the browser control.
constexpr DISPID DISPID_WB_GOBACK = 100;
constexpr DISPID DISPID_WB_GOFORWARD = 101;
constexpr DISPID DISPID_WB_NAVIGATE = 104;
constexpr DISPID DISPID_WB_STOP = 106;
constexpr DISPID DISPID_WB_LOCATIONURL = 211;
constexpr DISPID DISPID_WB_EXECWB = 502;
constexpr DISPID DISPID_WB_REFRESH = -550;
// Event: a navigation completed (argument: the address of the page now shown).
constexpr DISPID DISPID_WB_NAVIGATECOMPLETE2 = 252;
// Event: the page's title changed (argument: the title).
constexpr DISPID DISPID_WB_TITLECHANGE = 113;
// Event: going back or forward became possible or impossible (arguments: the command, whether
// it is enabled).
constexpr DISPID DISPID_WB_COMMANDSTATECHANGE = 105;
constexpr int CSC_NAVIGATEFORWARD = 1;
constexpr int CSC_NAVIGATEBACK = 2;
// Event: the page is about to go to another address (arguments: the address with its percent
// escapes as the page wrote them, whether it is the top frame, a by-reference Variant that the
// handler sets to true to cancel). Fired for navigations the page starts itself (links, forms,
// scripts, frames), not for Navigate, back, forward or reload.
constexpr DISPID DISPID_WB_BEFORENAVIGATE2 = 250;
// Event: the text for the status line changed (argument: the hovered link's address or "").
constexpr DISPID DISPID_WB_STATUSTEXTCHANGE = 102;
// Event: loading progressed (arguments: progress, maximum; maximum 0 when the load has ended).
constexpr DISPID DISPID_WB_PROGRESSCHANGE = 108;
// Event: the page has loaded completely (argument: its address); follows NavigateComplete2.
constexpr DISPID DISPID_WB_DOCUMENTCOMPLETE = 259;
// Event: a page the browser was asked for could not be loaded (no server, refused, blocked;
// argument: its address). No NavigateComplete2 follows.
constexpr DISPID DISPID_WB_NAVIGATEERROR = 271;

// ExecWB commands and options that the windows use.
constexpr int OLECMDID_PRINT = 6;
constexpr int OLECMDID_PRINTPREVIEW = 7;
constexpr int OLECMDID_PAGESETUP = 8;
constexpr int OLECMDID_OPTICAL_ZOOM = 63;
constexpr int OLECMDEXECOPT_DODEFAULT = 0;
constexpr int OLECMDEXECOPT_DONTPROMPTUSER = 2;

// What pages shown in a browser may do.
enum class PageMode {
    // Scripts and every navigation (pages the program made itself or chose to trust).
    Unrestricted,
    // Pages from outside the program (server notices): no scripts, no plug-ins, no reading of
    // other local files, no pop-up windows, and a link is never followed inside the window: an
    // http(s) link opens in the user's browser, any other is dropped.
    Restricted,
    // Pages of the program's own information services, which run scripts and steer their
    // window through command addresses: scripts on, no plug-ins, no reading of local files, no
    // pop-up windows, no downloads; the top frame goes on only to http(s) addresses. Every other
    // address a page goes to (file:, javascript:, data:, command addresses) is offered to
    // BeforeNavigate2 and then neither loaded nor handed to the desktop.
    Service,
};

class WebBrowser : public Dispatch {
public:
    WebBrowser();

    // The window that shows the page; owned by the parent given at creation.
    virtual QWidget* widget() const = 0;

    virtual void setPageMode(PageMode mode) = 0;
    // Restricted or unrestricted pages (see PageMode).
    void setRestricted(bool restricted) { setPageMode(restricted ? PageMode::Restricted : PageMode::Unrestricted); }
    // Pages that carry personal data: the browser keeps no history, cache or cookies on disk
    // (an off-the-record profile of its own). Set before the first navigation.
    virtual void setOffTheRecord(bool offTheRecord) = 0;

    // The host's command target, asked by the engine whether to report a page's script error;
    // not owned, null for none.
    void setHostCommandTarget(OleCommandTarget* target) { hostTarget_ = target; }
    OleCommandTarget* hostCommandTarget() const { return hostTarget_; }

protected:
    // The engine calls this when a page it was asked for has loaded; fires NavigateComplete2
    // and DocumentComplete.
    void navigateComplete(const QString& url);
    // The engine calls this when a page it was asked for could not be loaded; fires
    // NavigateError.
    void navigateError(const QString& url);
    // The engine calls this before a navigation the page started; fires BeforeNavigate2 and
    // returns true when a handler cancelled it.
    bool beforeNavigate(const QString& url, bool topFrame);
    // Fire StatusTextChange and ProgressChange.
    void statusTextChange(const QString& text);
    void progressChange(int progress, int maximum);
    // A script of the page failed. Asks the host's command target whether to report it; an
    // error the host does not take over is logged. The page's scripts go on either way. True
    // when the host took it over.
    bool scriptError(const QString& message, int line, const QString& source);
    // The engine calls these when the title changes and after each move in its history; they
    // fire TitleChange and CommandStateChange (back and forward).
    void titleChange(const QString& title);
    void historyChange(bool canGoBack, bool canGoForward);

    // What the engine does for each dispatch member.
    virtual void navigate(const QString& url) = 0;
    virtual QString locationUrl() const = 0;
    // The optical zoom in percent (100 = the page's own size).
    virtual int opticalZoom() const = 0;
    virtual void setOpticalZoom(int percent) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void stop() = 0;
    virtual void refresh() = 0;
    // Printing, only ever on the user's command: to the default printer without a dialog, the
    // print preview window, the page-setup dialog.
    virtual void print() = 0;
    virtual void printPreview() = 0;
    virtual void pageSetup() = 0;

private:
    Variant execWB(Args args);

    OleCommandTarget* hostTarget_ = nullptr;
};

using WebBrowserFactory = std::function<std::unique_ptr<WebBrowser>(QWidget* parent)>;

// Installs the engine every later browser is made with (null removes it); returns the previous.
WebBrowserFactory setWebBrowserFactory(WebBrowserFactory factory);
// A browser placed in `parent`, or null when no engine is installed.
std::unique_ptr<WebBrowser> createWebBrowser(QWidget* parent);

// True for an absolute http or https address with a host.
bool isWebAddress(const QUrl& url);
// Opens an http(s) address in the user's browser. Any other text opens nothing, is logged and
// gives false; so does an address when no browser is found. Tests install a hook that records the
// addresses instead and answers whether a browser took it.
bool openWebAddress(const QString& address);
using WebAddressHook = std::function<bool(const QUrl&)>;
WebAddressHook setWebAddressHook(WebAddressHook hook);

} // namespace platform
