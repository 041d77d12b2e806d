// The browser window's calls by dispatch number, its input filter and its Ctrl+wheel zoom.
#include "basic/controls/explorer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace basic {

namespace {

// Shared by all browser windows, as one keyboard is.
bool gCtrlUp = true;

constexpr int kWheelNotch = 120;
constexpr int kZoomStep = 5;

} // namespace

CExplorer1::CExplorer1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CExplorer1"));
    // Every message bound for the browser or one of its child windows passes here first, as
    // in the program's message loop; the engine makes its child windows as pages load.
    qApp->installEventFilter(this);
}

CExplorer1::~CExplorer1()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

platform::WebBrowser* CExplorer1::browser()
{
    if (!browser_) {
        browser_ = platform::createWebBrowser(this);
        if (!browser_)
            return nullptr;
        browser_->setOffTheRecord(offTheRecord_);
        browser_->setPageMode(mode_);
        browser_->setHostCommandTarget(hostTarget_);
        browser_->advise(&events_);
        if (QWidget* page = browser_->widget()) {
            page->setGeometry(rect());
            page->show();
        }
    }
    return browser_.get();
}

void CExplorer1::Navigate(const QString& url)
{
    if (platform::WebBrowser* b = browser())
        b->call(platform::DISPID_WB_NAVIGATE, {platform::Variant(url.toStdU16String()), platform::Variant(),
                                                      platform::Variant(), platform::Variant(), platform::Variant()});
}

void CExplorer1::ExecWB(int command, int option, const platform::Variant* in, platform::Variant* out)
{
    if (platform::WebBrowser* b = browser())
        b->call(platform::DISPID_WB_EXECWB,
                       {platform::Variant(std::int32_t(command)), platform::Variant(std::int32_t(option)),
                        in ? *in : platform::Variant(), out ? platform::Variant::byRef(out) : platform::Variant()});
}

QString CExplorer1::get_LocationURL()
{
    platform::WebBrowser* b = browser();
    if (!b)
        return QString();
    bool ok = false;
    const platform::Bstr url = b->get(platform::DISPID_WB_LOCATIONURL).toBstr(&ok);
    return ok ? QString::fromStdU16String(url) : QString();
}

void CExplorer1::GoBack()
{
    if (platform::WebBrowser* b = browser())
        b->call(platform::DISPID_WB_GOBACK);
}

void CExplorer1::GoForward()
{
    if (platform::WebBrowser* b = browser())
        b->call(platform::DISPID_WB_GOFORWARD);
}

void CExplorer1::Stop()
{
    if (platform::WebBrowser* b = browser())
        b->call(platform::DISPID_WB_STOP);
}

void CExplorer1::Refresh()
{
    if (platform::WebBrowser* b = browser())
        b->call(platform::DISPID_WB_REFRESH);
}

void CExplorer1::setOffTheRecord(bool offTheRecord)
{
    offTheRecord_ = offTheRecord;
    if (browser_)
        browser_->setOffTheRecord(offTheRecord);
}

void CExplorer1::setPageMode(platform::PageMode mode)
{
    mode_ = mode;
    if (browser_)
        browser_->setPageMode(mode);
}

void CExplorer1::setRestricted(bool restricted)
{
    setPageMode(restricted ? platform::PageMode::Restricted : platform::PageMode::Unrestricted);
}

void CExplorer1::setHostCommandTarget(platform::OleCommandTarget* target)
{
    hostTarget_ = target;
    if (browser_)
        browser_->setHostCommandTarget(target);
}

bool CExplorer1::ctrlUp()
{
    return gCtrlUp;
}

void CExplorer1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (browser_ && browser_->widget())
        browser_->widget()->setGeometry(rect());
}

// The application-wide filter sees every object, among them the page engine's own items, which
// that library builds without type information: the sanitizer's type check of a member call
// cannot verify those and would stop the program on a sound call, so it is off here.
__attribute__((no_sanitize("vptr"))) bool CExplorer1::isBrowserPart(QObject* watched) const
{
    QWidget* page = browser_ ? browser_->widget() : nullptr;
    if (!page || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget == page || page->isAncestorOf(widget);
}

bool CExplorer1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        if (isBrowserPart(watched))
            return filterInput(event);
        return false;
    default:
        return false;
    }
}

bool CExplorer1::filterInput(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::KeyPress: {
        if (!gCtrlUp)
            return true;
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
            gCtrlUp = false;
            return true;
        }
        return keysBlocked_;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
            gCtrlUp = true;
            return true;
        }
        return keysBlocked_;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() != Qt::ControlModifier)
            return false;
        wheelZoom(wheel->angleDelta().y());
        // The engine's own Ctrl+wheel zoom would fight ours.
        return true;
    }
    default:
        return false;
    }
}

// A turn of less than one notch changes nothing.
void CExplorer1::wheelZoom(int delta)
{
    if (delta > -kWheelNotch && delta < kWheelNotch)
        return;
    platform::Variant zoom;
    ExecWB(platform::OLECMDID_OPTICAL_ZOOM, platform::OLECMDEXECOPT_DODEFAULT, nullptr, &zoom);
    bool ok = false;
    const std::int64_t current = zoom.toInt64(&ok);
    if (!ok)
        return;
    const platform::Variant next(std::int32_t(current + (delta > 0 ? kZoomStep : -kZoomStep)));
    ExecWB(platform::OLECMDID_OPTICAL_ZOOM, platform::OLECMDEXECOPT_DODEFAULT, &next, nullptr);
}

} // namespace basic
