/*
 * Gives windows numeric handles and brings sent messages, posted messages and timer ticks together
 * in the virtual windowProc(). A process-wide registry under one mutex maps each handle to its
 * window from constructor to destructor. A send is a direct call; a post wraps the message in a Qt
 * event that event() unwraps on the window's thread. Timers are kept in timers_ as id and interval
 * while a TimerClock does the timing, so the whole set can be armed again on another clock.
 */
#include "platform/wnd.h"

#include "platform/timerclock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// Live windows by handle. Handles come from a counter, so the handle of a destroyed window
// never names a later one.
struct Registry {
    std::mutex mutex;
    std::unordered_map<HWND, Wnd*> windows;
    // Steps by 0x10: the first window gets 0x10000, the second 0x10010. Starting above zero keeps
    // 0 free to mean no window.
    uintptr_t next = 0x10000;
};
Registry& registry()
{
    static Registry r;
    return r;
}

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries one message through Qt's queue. Qt deletes the event whether or not it was delivered, so
// the destructor is where an undelivered message gives up what it carries.
class PostedMessage : public QEvent {
public:
    PostedMessage(UINT m, WPARAM w, LPARAM l, Wnd::DiscardMessage d)
        : QEvent(kPostedMessage), msg(m), wParam(w), lParam(l), discard(d)
    {
    }
    ~PostedMessage() override
    {
        if (discard != nullptr)
            discard(msg, wParam, lParam);
    }
    PostedMessage(const PostedMessage&) = delete;
    PostedMessage& operator=(const PostedMessage&) = delete;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    Wnd::DiscardMessage discard; // cleared once delivered
};

} // namespace

Wnd::Wnd(QObject* parent) : QObject(parent)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    hwnd_ = reinterpret_cast<HWND>(r.next);
    r.next += 0x10;
    r.windows[hwnd_] = this;
}

Wnd::~Wnd()
{
    {
        // Once unregistered, no other thread can post to this window; Qt drops the events
        // already queued for it when the QObject goes.
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        r.windows.erase(hwnd_);
    }
    // The clock is still used here, so one chosen with setClock() must outlive the window or be
    // replaced first.
    clock().disarmAll(*this);
    timers_.clear();
}

HWND MessageWindowOf(const QObject* object)
{
    if (!object)
        return nullptr;
    for (QObject* child : object->children())
        if (auto* wnd = dynamic_cast<Wnd*>(child))
            return wnd->handle();
    return nullptr;
}

Wnd* Wnd::fromHandle(HWND hwnd)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(hwnd);
    return it == r.windows.end() ? nullptr : it->second;
}

LRESULT Wnd::sendMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return windowProc(msg, wParam, lParam);
}

bool Wnd::postMessage(UINT msg, WPARAM wParam, LPARAM lParam, DiscardMessage discard)
{
    // On false no event is made and discard is not called, so the caller still owns what the
    // message carries.
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    QCoreApplication::postEvent(this, new PostedMessage(msg, wParam, lParam, discard));
    return true;
}

bool Wnd::setTimer(UINT_PTR id, unsigned ms)
{
    if (ms == 0) {
        ms = 1;
    }
    timers_[id] = ms;
    clock().arm(*this, id, ms);
    return true;
}

bool Wnd::killTimer(UINT_PTR id)
{
    if (timers_.erase(id) == 0) {
        return false;
    }
    clock().disarm(*this, id);
    return true;
}

unsigned Wnd::timerInterval(UINT_PTR id) const
{
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second;
}

void Wnd::setClock(TimerClock* clock)
{
    TimerClock& old = this->clock();
    TimerClock& now = clock != nullptr ? *clock : TimerClock::processDefault();
    // Compares the clocks in effect, not the pointers: going from null to the process default
    // itself changes nothing, and running timers keep their phase.
    if (&old == &now) {
        clock_ = clock;
        return;
    }
    // Disarmed while the old clock is still known. Only id and interval move over, so each timer
    // is armed with its full interval.
    old.disarmAll(*this);
    clock_ = clock;
    for (const auto& [id, ms] : timers_) {
        now.arm(*this, id, ms);
    }
}

TimerClock& Wnd::clock() const
{
    return clock_ != nullptr ? *clock_ : TimerClock::processDefault();
}

LRESULT Wnd::windowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

bool Wnd::event(QEvent* e)
{
    if (e->type() == kPostedMessage) {
        auto* m = static_cast<PostedMessage*>(e);
        m->discard = nullptr; // delivered: the window procedure owns what it carries
        windowProc(m->msg, m->wParam, m->lParam);
        return true;
    }
    return QObject::event(e);
}

void Wnd::timerEvent(QTimerEvent* e)
{
    auto it = qtTimers_.find(e->timerId());
    if (it != qtTimers_.end()) {
        // The iterator is not used after the call, so the handler may kill or restart this timer.
        windowProc(WM_TIMER, it->second, 0);
    }
}

LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // fromHandle() has released the registry lock by now, so the window procedure may itself
    // create, look up or destroy windows.
    Wnd* w = Wnd::fromHandle(hwnd);
    return w != nullptr ? w->sendMessage(msg, wParam, lParam) : 0;
}

bool postMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The registry lock is held while posting, so the window cannot be destroyed in between.
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.windows.find(hwnd);
    return it != r.windows.end() && it->second->postMessage(msg, wParam, lParam);
}

bool isWindow(HWND hwnd)
{
    return Wnd::fromHandle(hwnd) != nullptr;
}

} // namespace platform
