/*
 * Counts the trader's button presses seen by an application-wide event filter, and takes each one
 * off the count again when an event posted at the press is delivered. watch() has to run first,
 * once the application object exists; until then underway() answers false.
 */
#include "ordaxis/order-entry/trader_gesture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ordaxis {

namespace {

// Qt hands out this id once, so event() cannot take another event for the end of a gesture.
const QEvent::Type kGestureEnd = static_cast<QEvent::Type>(QEvent::registerEventType());

bool isPressOfAButton(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
               qobject_cast<QAbstractButton*>(watched) != nullptr;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key reaches its window first, then the widget with the focus: count it once.
        const auto* key = static_cast<QKeyEvent*>(event);
        return watched->isWindowType() && !key->isAutoRepeat() &&
               (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
    }
    default:
        return false;
    }
}

} // namespace

TraderGesture* TraderGesture::instance_ = nullptr;

void TraderGesture::watch()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (instance_ || !app)
        return;
    instance_ = new TraderGesture;
    instance_->setParent(app);
    app->installEventFilter(instance_);
    // An application made again (as tests do) is watched again.
    QObject::connect(instance_, &QObject::destroyed, [] { instance_ = nullptr; });
}

bool TraderGesture::underway()
{
    return instance_ && instance_->open_ > 0;
}

bool TraderGesture::eventFilter(QObject* watched, QEvent* event)
{
    if (isPressOfAButton(watched, event)) {
        ++open_;
        // The filter runs before the button handles the press, so the count is already up inside
        // the click's handler. Each press posts its own end, so overlapping presses each take back
        // just their own count.
        QCoreApplication::postEvent(this, new QEvent(kGestureEnd), Qt::LowEventPriority);
    }
    return false;
}

bool TraderGesture::event(QEvent* event)
{
    if (event->type() != kGestureEnd)
        return QObject::event(event);
    --open_;
    return true;
}

} // namespace ordaxis
