#pragma once
// The web browser control: a page engine behind a dispatch interface, so that every window that
// shows a web page calls it by dispatch number whatever engine runs underneath. The program
// installs the real engine (platform/webengine); tests install a recording one. Without an
// installed engine no browser is created and the windows show their frame only.
//
// Also here: opening an address in the user's own browser, which refuses everything but http
// and https addresses, so that no text from a server or a setting can start a program.

#include "platform/dispatch.h"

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

// ExecWB commands and options that the windows use.
constexpr int OLECMDID_OPTICAL_ZOOM = 63;
constexpr int OLECMDEXECOPT_DODEFAULT = 0;

class WebBrowser : public Dispatch {
public:
    WebBrowser();

    // The window that shows the page; owned by the parent given at creation.
    virtual QWidget* widget() const = 0;

    // Pages from outside the program (server notices): no scripts, no plug-ins, no reading of
    // other local files, no pop-up windows, and a link is never followed inside the window: an
    // http(s) link opens in the user's browser, any other is dropped.
    virtual void setRestricted(bool restricted) = 0;
    // Pages that carry personal data: the browser keeps no history, cache or cookies on disk
    // (an off-the-record profile of its own). Set before the first navigation.
    virtual void setOffTheRecord(bool offTheRecord) = 0;

protected:
    // The engine calls this when a page it was asked for has loaded; fires NavigateComplete2.
    void navigateComplete(const QString& url);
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

private:
    Variant execWB(Args args);
};

using WebBrowserFactory = std::function<std::unique_ptr<WebBrowser>(QWidget* parent)>;

// Installs the engine every later browser is made with (null removes it); returns the previous.
WebBrowserFactory setWebBrowserFactory(WebBrowserFactory factory);
// A browser placed in `parent`, or null when no engine is installed.
std::unique_ptr<WebBrowser> createWebBrowser(QWidget* parent);

// True for an absolute http or https address with a host.
bool isWebAddress(const QUrl& url);
// Opens an http(s) address in the user's browser. Any other text opens nothing, is logged and
// gives false. Tests install a hook that records the addresses instead.
bool openWebAddress(const QString& address);
using WebAddressHook = std::function<void(const QUrl&)>;
WebAddressHook setWebAddressHook(WebAddressHook hook);

} // namespace platform
