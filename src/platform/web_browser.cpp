// The browser control's dispatch members and the opening of addresses in the user's browser.
#include "platform/web_browser.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

#include <mutex>

namespace platform {

namespace {

// Guards both slots below. It is held only while a slot is swapped or copied, not while a factory
// or hook runs.
std::mutex registryMutex;
// The static inside the function is built on first use, so a call during another file's static
// initialization still finds a constructed slot. Callers hold registryMutex.
WebBrowserFactory& factorySlot()
{
    static WebBrowserFactory factory;
    return factory;
}
WebAddressHook& addressHookSlot()
{
    static WebAddressHook hook;
    return hook;
}

Q_LOGGING_CATEGORY(lcWeb, "tessel.web")

} // namespace

// The lambdas reach virtuals that are still pure while this constructor runs, so no member may be
// invoked before the derived engine is fully built.
WebBrowser::WebBrowser()
{
    // Navigate(URL, Flags, TargetFrameName, PostData, Headers): the four optional arguments
    // are always passed empty by the windows and ignored.
    addMethod(DISPID_WB_NAVIGATE, u"Navigate", 5, [this](Args args) {
        bool ok = false;
        const Bstr url = args[0].toBstr(&ok);
        // An argument that does not convert to text starts no navigation, and the caller still
        // gets an empty Variant.
        if (ok)
            navigate(QString::fromStdU16String(url));
        return Variant();
    });
    addMethod(DISPID_WB_EXECWB, u"ExecWB", 4, [this](Args args) { return execWB(args); });
    addProperty(DISPID_WB_LOCATIONURL, u"LocationURL",
                [this] { return Variant(locationUrl().toStdU16String()); }, nullptr);
    addMethod(DISPID_WB_GOBACK, u"GoBack", 0, [this](Args) { goBack(); return Variant(); });
    addMethod(DISPID_WB_GOFORWARD, u"GoForward", 0, [this](Args) { goForward(); return Variant(); });
    addMethod(DISPID_WB_STOP, u"Stop", 0, [this](Args) { stop(); return Variant(); });
    addMethod(DISPID_WB_REFRESH, u"Refresh", 0, [this](Args) { refresh(); return Variant(); });
    addEvent(DISPID_WB_NAVIGATECOMPLETE2, u"NavigateComplete2");
    addEvent(DISPID_WB_TITLECHANGE, u"TitleChange");
    addEvent(DISPID_WB_COMMANDSTATECHANGE, u"CommandStateChange");
    addEvent(DISPID_WB_BEFORENAVIGATE2, u"BeforeNavigate2");
    addEvent(DISPID_WB_STATUSTEXTCHANGE, u"StatusTextChange");
    addEvent(DISPID_WB_PROGRESSCHANGE, u"ProgressChange");
    addEvent(DISPID_WB_DOCUMENTCOMPLETE, u"DocumentComplete");
}

bool WebBrowser::beforeNavigate(const QString& url, bool topFrame)
{
    // The handler writes its answer into this local through the reference, and it is read once
    // fireEvent returns. If no handler sets it, it stays false and the navigation goes ahead.
    Variant cancel(false);
    fireEvent(DISPID_WB_BEFORENAVIGATE2, {Variant(url.toStdU16String()), Variant(topFrame), Variant::byRef(&cancel)});
    return cancel.toBool();
}

void WebBrowser::statusTextChange(const QString& text)
{
    fireEvent(DISPID_WB_STATUSTEXTCHANGE, {Variant(text.toStdU16String())});
}

void WebBrowser::progressChange(int progress, int maximum)
{
    fireEvent(DISPID_WB_PROGRESSCHANGE, {Variant(std::int32_t(progress)), Variant(std::int32_t(maximum))});
}

bool WebBrowser::scriptError(const QString& message, int line, const QString& source)
{
    if (hostTarget_) {
        const Variant in(message.toStdU16String());
        Variant out;
        // Only S_OK together with a boolean true counts as taken over; a failure code, an
        // untouched result or another type falls through to the log.
        if (hostTarget_->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &in, &out) == S_OK &&
            out.type() == VT_BOOL && out.toBool())
            return true;
    }
    qCWarning(lcWeb, "script error on %s line %d: %s", qPrintable(source.left(200)), line, qPrintable(message.left(500)));
    return false;
}

void WebBrowser::titleChange(const QString& title)
{
    fireEvent(DISPID_WB_TITLECHANGE, {Variant(title.toStdU16String())});
}

void WebBrowser::historyChange(bool canGoBack, bool canGoForward)
{
    // Both states are sent on every call, changed or not, back first.
    fireEvent(DISPID_WB_COMMANDSTATECHANGE, {Variant(std::int32_t(CSC_NAVIGATEBACK)), Variant(canGoBack)});
    fireEvent(DISPID_WB_COMMANDSTATECHANGE, {Variant(std::int32_t(CSC_NAVIGATEFORWARD)), Variant(canGoForward)});
}

void WebBrowser::navigateComplete(const QString& url)
{
    fireEvent(DISPID_WB_NAVIGATECOMPLETE2, {Variant(url.toStdU16String())});
    fireEvent(DISPID_WB_DOCUMENTCOMPLETE, {Variant(url.toStdU16String())});
}

void WebBrowser::navigateError(const QString& url)
{
    fireEvent(DISPID_WB_NAVIGATEERROR, {Variant(url.toStdU16String())});
}

// ExecWB(command, option, in, out): printing and the optical zoom. An empty `in` reads the
// zoom into the Variant that `out` points at; an integer `in` sets it.
Variant WebBrowser::execWB(Args args)
{
    bool ok = false;
    const std::int64_t command = args[0].toInt64(&ok);
    if (!ok)
        return Variant();
    switch (command) {
    case OLECMDID_PRINT:
        print();
        return Variant();
    case OLECMDID_PRINTPREVIEW:
        printPreview();
        return Variant();
    case OLECMDID_PAGESETUP:
        pageSetup();
        return Variant();
    // The one command that leaves the switch; the code below serves the zoom alone.
    case OLECMDID_OPTICAL_ZOOM:
        break;
    default:
        return Variant();
    }
    // A non-empty `in` means set, and `out` is then left untouched: 150 calls setOpticalZoom(150),
    // while a value that is no number changes nothing.
    if (!args[2].isNullOrEmpty()) {
        const std::int64_t percent = args[2].toInt64(&ok);
        if (ok)
            setOpticalZoom(int(percent));
        return Variant();
    }
    // toPointer runs in the initializer, so `ok` already speaks of this conversion when the
    // condition tests it. A null pointer is skipped.
    if (auto* out = static_cast<Variant*>(args[3].toPointer(&ok)); ok && out)
        *out = Variant(std::int32_t(opticalZoom()));
    return Variant();
}

WebBrowserFactory setWebBrowserFactory(WebBrowserFactory factory)
{
    std::lock_guard lock(registryMutex);
    // After the swap the parameter holds the previous factory, which the caller can keep and
    // install again later.
    std::swap(factorySlot(), factory);
    return factory;
}

std::unique_ptr<WebBrowser> createWebBrowser(QWidget* parent)
{
    WebBrowserFactory factory;
    {
        // Copied under the lock and called outside it: the mutex is not recursive, so a factory
        // that called setWebBrowserFactory would otherwise deadlock.
        std::lock_guard lock(registryMutex);
        factory = factorySlot();
    }
    return factory ? factory(parent) : nullptr;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool openWebAddress(const QString& address)
{
    // Strict parsing makes a malformed address invalid instead of repairing it, hence the trimming
    // of outer blanks first. A host name typed without a scheme is refused too, as its scheme is
    // empty.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(url)) {
        qCWarning(lcWeb, "not a web address, not opened: %s", qPrintable(address.left(200)));
        return false;
    }
    WebAddressHook hook;
    {
        std::lock_guard lock(registryMutex);
        hook = addressHookSlot();
    }
    // The hook sees only addresses that passed the check above, and its answer replaces the
    // desktop's.
    if (hook)
        return hook(url);
    return QDesktopServices::openUrl(url);
}

WebAddressHook setWebAddressHook(WebAddressHook hook)
{
    std::lock_guard lock(registryMutex);
    std::swap(addressHookSlot(), hook);
    return hook;
}

} // namespace platform
