#pragma once
// A browser control for window tests: it keeps what it is told (addresses, zoom, history and
// print calls, page mode)
// and its window records the input events that reach it, so a test sees what the input filter
// let through. Installed as the engine for as long as a RecordingBrowserEngine lives.

#include "platform/web_browser.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace platform::testing {

class RecordingPage : public QWidget {
public:
    // Tracking on, so that Qt delivers mouse moves without a pressed button.
    explicit RecordingPage(QWidget* parent = nullptr) : QWidget(parent) { setMouseTracking(true); }
    std::vector<QEvent::Type> received;

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            received.push_back(e->type());
            return true;
        default:
            return QWidget::event(e);
        }
    }
};

class RecordingBrowser : public WebBrowser {
public:
    explicit RecordingBrowser(QWidget* parent) : page(new RecordingPage(parent))
    {
        page->setObjectName(QStringLiteral("recordingPage"));
    }
    QWidget* widget() const override { return page; }
    void setPageMode(PageMode m) override
    {
        mode = m;
        restricted = m == PageMode::Restricted;
    }
    void setOffTheRecord(bool o) override { offTheRecord = o; }
    // The page last asked for has loaded: fires the navigate-complete event as an engine does.
    void finishLoading() { navigateComplete(locationUrl()); }
    // The page last asked for could not be loaded: fires the navigate-error event.
    void failLoading() { navigateError(locationUrl()); }
    // The page's title and history changed, as an engine reports them.
    void setTitle(const QString& title) { titleChange(title); }
    void setHistory(bool canGoBack, bool canGoForward) { historyChange(canGoBack, canGoForward); }
    // The page itself goes to an address (a link, a script): fires BeforeNavigate2 as an engine
    // does. Unless a handler cancels, the address is recorded as visited. True when cancelled.
    bool followFromPage(const QString& url, bool topFrame = true)
    {
        if (beforeNavigate(url, topFrame))
            return true;
        visited << url;
        return false;
    }
    void setStatusText(const QString& text) { statusTextChange(text); }
    void setProgress(int progress, int maximum) { progressChange(progress, maximum); }
    // A script of the page failed; true when the host took the error over.
    bool playScriptError(const QString& message) { return scriptError(message, 1, locationUrl()); }

    RecordingPage* page;
    QStringList visited;   // every address navigated to
    QStringList calls;     // GoBack, GoForward, Stop, Refresh in order
    int zoom = 100;
    PageMode mode = PageMode::Unrestricted;
    bool restricted = false;
    bool offTheRecord = false;

protected:
    void navigate(const QString& url) override { visited << url; }
    QString locationUrl() const override { return visited.isEmpty() ? QString() : visited.back(); }
    int opticalZoom() const override { return zoom; }
    void setOpticalZoom(int percent) override { zoom = percent; }
    void goBack() override { calls << QStringLiteral("GoBack"); }
    void goForward() override { calls << QStringLiteral("GoForward"); }
    void stop() override { calls << QStringLiteral("Stop"); }
    void refresh() override { calls << QStringLiteral("Refresh"); }
    void print() override { calls << QStringLiteral("Print"); }
    void printPreview() override { calls << QStringLiteral("PrintPreview"); }
    void pageSetup() override { calls << QStringLiteral("PageSetup"); }
};

// Every browser made while it lives is a RecordingBrowser; `last` is the newest.
class RecordingBrowserEngine {
public:
    RecordingBrowserEngine()
    {
        previous_ = setWebBrowserFactory([this](QWidget* parent) {
            auto browser = std::make_unique<RecordingBrowser>(parent);
            last = browser.get();
            ++made;
            return browser;
        });
    }
    ~RecordingBrowserEngine() { setWebBrowserFactory(std::move(previous_)); }
    RecordingBrowserEngine(const RecordingBrowserEngine&) = delete;
    RecordingBrowserEngine& operator=(const RecordingBrowserEngine&) = delete;

    RecordingBrowser* last = nullptr;
    int made = 0;

private:
    WebBrowserFactory previous_;
};

} // namespace platform::testing
