#pragma once
// CExplorer1: the window that hosts the web browser control for every window showing a web page.
// Its calls reach the control by dispatch number. It keeps the page inert to mouse moves,
// double clicks, the right button and to keys while Ctrl is held (no context menu, no Ctrl
// shortcuts), and turns Ctrl+wheel into the control's optical zoom in steps of 5 percent.
// The browser is made at the first call, so that a window that never shows a page never starts
// the engine. Without an installed engine the window stays empty and every call does nothing.

#include "platform/web_browser.h"

#include <QWidget>

#include <memory>

namespace basic {

class CExplorer1 : public QWidget {
public:
    explicit CExplorer1(QWidget* parent = nullptr);
    ~CExplorer1() override;

    void Navigate(const QString& url);
    // ExecWB(command, option, in, out): `in` or `out` may be null.
    void ExecWB(int command, int option, const platform::Variant* in, platform::Variant* out);
    QString get_LocationURL();
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh();

    // See PageMode; setRestricted(true) is PageMode::Restricted, false Unrestricted.
    void setPageMode(platform::PageMode mode);
    void setRestricted(bool restricted);
    // See WebBrowser::setHostCommandTarget; not owned.
    void setHostCommandTarget(platform::OleCommandTarget* target);
    // See WebBrowser::setOffTheRecord: for pages that carry personal data.
    void setOffTheRecord(bool offTheRecord);
    // While set, no key press or release reaches the page at all (not only while Ctrl is held).
    void setKeysBlocked(bool blocked) { keysBlocked_ = blocked; }
    // The browser control's events (NavigateComplete2, ...), handled here by DISPID; advised on
    // the control when it is made.
    platform::EventSinkMap& events() { return events_; }
    // The browser control, made now when it does not exist yet; null without an engine.
    platform::WebBrowser* browser();
    // True once the browser control was made (by a call or browser()).
    bool hasBrowser() const { return browser_ != nullptr; }

    // The process-wide Ctrl-up flag: false from a Ctrl key-down in any browser window until
    // the Ctrl key-up there.
    static bool ctrlUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isBrowserPart(QObject* watched) const;
    // True when the event is swallowed.
    bool filterInput(QEvent* event);
    void wheelZoom(int delta);

    // Declared before the control, so that it outlives the control's advise.
    platform::EventSinkMap events_;
    std::unique_ptr<platform::WebBrowser> browser_;
    platform::PageMode mode_ = platform::PageMode::Unrestricted;
    platform::OleCommandTarget* hostTarget_ = nullptr;
    bool offTheRecord_ = false;
    bool keysBlocked_ = false;
};

} // namespace basic
