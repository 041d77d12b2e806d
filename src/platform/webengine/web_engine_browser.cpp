// WebEngine browser: a QWebEngineView with a page that enforces the restricted mode.
#include "platform/webengine/web_engine_browser.h"

#include "platform/language.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEnginePage>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include <unistd.h>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcEngine, "tessel.web")

// The zoom range the engine accepts, in percent.
constexpr int kMinZoom = 25, kMaxZoom = 500;

// Every request of every page (pages, frames, images, scripts) passes here before it is sent:
// only those isLocalPage allows go out. One log line per refused host.
class LocalPagesOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        if (isLocalPage(url))
            return;
        info.block(true);
        if (refusedHosts_.insert(url.scheme() + u':' + url.host()).second)
            qCWarning(lcEngine, "not loaded without the engine's sandbox (not on this machine): %s",
                      qPrintable(url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).left(200)));
    }

private:
    std::set<QString> refusedHosts_;
};

class GuardedPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

    PageMode mode = PageMode::Unrestricted;
    QUrl requested;   // the address the program itself asked for
    // Asked before every navigation the page starts itself; true cancels it.
    std::function<bool(const QUrl&, bool topFrame)> beforeNavigate;
    std::function<void(const QString& message, int line, const QString& source)> scriptError;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        const bool programs = type == NavigationTypeTyped || type == NavigationTypeReload ||
                              type == NavigationTypeBackForward;
        if (!programs && type != NavigationTypeRedirect && beforeNavigate &&
            beforeNavigate(url, isMainFrame))
            return false;
        switch (mode) {
        case PageMode::Unrestricted:
            return true;
        case PageMode::Service:
            // Only web pages (and empty frames) load; every other scheme was the host's to
            // handle above and goes nowhere else, the desktop included.
            return programs || isWebAddress(url) || (!isMainFrame && url.scheme() == u"about");
        case PageMode::Restricted:
            break;
        }
        switch (type) {
        case NavigationTypeTyped:
        case NavigationTypeReload:
        case NavigationTypeBackForward:
            return true;
        case NavigationTypeLinkClicked:
        case NavigationTypeFormSubmitted:
            // Outside pages never move the window: a web link goes to the user's browser.
            if (isMainFrame && isWebAddress(url))
                openWebAddress(url.toString());
            return false;
        default:
            // Frames of the page may show web content; nothing else is loaded.
            return url == requested || (!isMainFrame && isWebAddress(url));
        }
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        // A script that failed reports its uncaught exception; the engine's own complaints
        // (a refused resource, say) come at the same level and are no script error.
        if (level == ErrorMessageLevel && scriptError && message.startsWith(u"Uncaught"))
            scriptError(message, line, source);
        else
            QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

// Pages hear the interface's language, as a desktop browser tells them its user's: a site that
// comes in several languages answers in the one the windows around its page speak.
void speakInterfaceLanguage(QWebEngineProfile& profile)
{
    const std::uint16_t language = userUiLanguage();
    const char* accepted = language == kLangSimplifiedChinese ? "zh-CN,zh;q=0.9"
                           : language == kLangHongKong        ? "zh-HK,zh-TW;q=0.9,zh;q=0.8"
                           : language == kLangMacau           ? "zh-MO,zh-TW;q=0.9,zh;q=0.8"
                           : isTraditionalChinese(language)   ? "zh-TW,zh;q=0.9"
                                                              : "en-US,en;q=0.9";
    if (profile.httpAcceptLanguage() != QLatin1String(accepted))
        profile.setHttpAcceptLanguage(QString::fromLatin1(accepted));
}

// The interceptor of the default profile when the engine runs without its sandbox unasked;
// private profiles get it too.
QWebEngineUrlRequestInterceptor* g_localOnly = nullptr;

class WebEngineBrowser : public WebBrowser {
public:
    explicit WebEngineBrowser(QWidget* parent) : view_(new QWebEngineView(parent))
    {
        view_->setObjectName(QStringLiteral("webBrowser"));
        page_ = new GuardedPage(view_);
        speakInterfaceLanguage(*page_->profile());
        wirePage();
        view_->setPage(page_);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(view_, &QWebEngineView::loadStarted, view_, [this] { progressChange(0, kProgressRange); });
        QObject::connect(view_, &QWebEngineView::loadProgress, view_, [this](int p) { progressChange(p, kProgressRange); });
        // A page that failed to load (no server, refused, blocked) is no completed navigation:
        // its window hears of the failure instead.
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
            if (ok)
                navigateComplete(view_->url().toString());
            else
                navigateError(page_->requested.toString());
            progressChange(0, 0);
        });
        QObject::connect(view_, &QWebEngineView::titleChanged, view_, [this](const QString& title) { titleChange(title); });
        QObject::connect(view_, &QWebEngineView::urlChanged, view_, [this] {
            historyChange(view_->history()->canGoBack(), view_->history()->canGoForward());
        });
        QObject::connect(view_, &QWebEngineView::printFinished, view_, [](bool ok) {
            if (!ok)
                qCWarning(lcEngine, "the page was not printed");
        });
    }
    ~WebEngineBrowser() override
    {
        // The pages go before their profile.
        delete view_.data();
        delete privateProfile_;
    }

    QWidget* widget() const override { return view_; }

    void setOffTheRecord(bool offTheRecord) override
    {
        if (offTheRecord == (privateProfile_ != nullptr))
            return;
        const PageMode mode = page_->mode;
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        if (offTheRecord) {
            // A profile without a storage name keeps everything in memory only.
            privateProfile_ = new QWebEngineProfile();
            privateProfile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
            privateProfile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
            if (g_localOnly)
                privateProfile_->setUrlRequestInterceptor(g_localOnly);
            speakInterfaceLanguage(*privateProfile_);
            profile = privateProfile_;
        }
        auto* page = new GuardedPage(profile, view_);
        std::swap(page_, page);
        wirePage();
        view_->setPage(page_);
        delete page;
        setPageMode(mode);
        if (!offTheRecord) {
            delete privateProfile_;
            privateProfile_ = nullptr;
        }
    }

    void setPageMode(PageMode mode) override
    {
        page_->mode = mode;
        const bool scripts = mode != PageMode::Restricted;
        const bool localFiles = mode == PageMode::Unrestricted;
        QWebEngineSettings* s = page_->settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, mode == PageMode::Unrestricted);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, localFiles);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, localFiles);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        // A service page's command addresses reach the host whether a click or a script went
        // there; the page above refuses them all afterwards, so none reaches the desktop.
        if (mode == PageMode::Service)
            s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        else
            s->resetUnknownUrlSchemePolicy();
    }

protected:
    void navigate(const QString& url) override
    {
        QUrl target = QUrl::fromUserInput(url);
        page_->requested = target;
        view_->load(target);
    }
    QString locationUrl() const override { return view_ ? view_->url().toString() : QString(); }
    int opticalZoom() const override { return view_ ? int(view_->zoomFactor() * 100.0 + 0.5) : 100; }
    void setOpticalZoom(int percent) override
    {
        if (view_)
            view_->setZoomFactor(std::clamp(percent, kMinZoom, kMaxZoom) / 100.0);
    }
    void goBack() override { view_->back(); }
    void goForward() override { view_->forward(); }
    void stop() override { view_->stop(); }
    void refresh() override { view_->reload(); }

    void print() override
    {
        if (printing_)
            return;
        printing_ = true;
        QObject::connect(view_, &QWebEngineView::printFinished, view_, [this] { printing_ = false; },
                         Qt::SingleShotConnection);
        view_->print(&printer());
    }
    void printPreview() override
    {
        if (printing_)
            return;
        QPrintPreviewDialog preview(&printer(), view_);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter* target) {
            // The preview draws while this call lasts; the engine prints in the background.
            QEventLoop wait;
            QObject::connect(view_, &QWebEngineView::printFinished, &wait, &QEventLoop::quit);
            printing_ = true;
            view_->print(target);
            wait.exec();
            printing_ = false;
        });
        preview.exec();
    }
    void pageSetup() override
    {
        QPageSetupDialog setup(&printer(), view_);
        setup.exec();
    }

private:
    static constexpr int kProgressRange = 100;

    void wirePage()
    {
        page_->beforeNavigate = [this](const QUrl& url, bool topFrame) {
            return beforeNavigate(url.toString(QUrl::FullyEncoded), topFrame);
        };
        page_->scriptError = [this](const QString& message, int line, const QString& source) {
            WebBrowser::scriptError(message, line, source);
        };
        QObject::connect(page_, &QWebEnginePage::linkHovered, view_, [this](const QString& url) { statusTextChange(url); });
    }
    // The printer and its page setup, kept for the browser's life.
    QPrinter& printer()
    {
        if (!printer_)
            printer_ = std::make_unique<QPrinter>();
        return *printer_;
    }

    QPointer<QWebEngineView> view_;
    GuardedPage* page_ = nullptr;
    QWebEngineProfile* privateProfile_ = nullptr;   // outlives the view's pages
    std::unique_ptr<QPrinter> printer_;
    bool printing_ = false;
};

} // namespace

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A page view is composed through Qt Quick. With its OpenGL backend, every repaint of any
    // widget in a window that holds a page composes the whole window through OpenGL, which on a
    // machine without a graphics card is a software rasterizer: a quote window with a news pane
    // spent a third of its time there while its quotes ticked. The pages shown are documents,
    // which the engine's software compositor draws once; a backend the user chose stands.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Nothing else of the program draws through OpenGL. Loaded anyway for the shared
        // context above, the X11 OpenGL support brings in the software rasterizer and its
        // compiler: about 50 MB of resident memory that nothing uses.
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
}

void useWebEngine()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        // Read when the engine starts, which is below (the default profile starts it).
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        g_localOnly = new LocalPagesOnly(QCoreApplication::instance());
        QWebEngineProfile::defaultProfile()->setUrlRequestInterceptor(g_localOnly);
        qWarning("Running as root: the page engine runs without its sandbox and shows only pages of this machine "
                 "(set QTWEBENGINE_DISABLE_SANDBOX=1 to show other pages too).");
    }
    setWebBrowserFactory(createWebEngineBrowser);
}

bool isLocalPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"data" || scheme == u"blob" || scheme == u"about")
        return true;
    const QString host = url.host();
    const bool loopbackHost = host.compare(u"localhost", Qt::CaseInsensitive) == 0 ||
                              (!host.isEmpty() && QHostAddress(host).isLoopback());
    if (scheme == u"file")
        return host.isEmpty() || loopbackHost;
    const bool web = scheme == u"http" || scheme == u"https" || scheme == u"ws" || scheme == u"wss";
    return url.isValid() && web && loopbackHost;
}

std::unique_ptr<WebBrowser> createWebEngineBrowser(QWidget* parent)
{
    return std::make_unique<WebEngineBrowser>(parent);
}

} // namespace platform
