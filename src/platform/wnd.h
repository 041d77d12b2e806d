#pragma once
// Windows by message number: a `Wnd` is a QObject with an opaque handle, a window procedure,
// synchronous send (a direct call), posted messages through the Qt event loop, and timers by id
// (SetTimer/KillTimer semantics) whose time comes from a TimerClock, so tests can drive them.
//
// A Wnd has no screen presence of its own: it is the hidden control window of a component. A
// widget that needs messages owns a Wnd (as a child) or derives from both.

#include <QObject>

#include <cstdint>
#include <map>

namespace platform {

using UINT = uint32_t;
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;
using UINT_PTR = uintptr_t;

// Opaque, pointer-sized window handle; never dereferenced. 0 is no window.
struct HWND__;
using HWND = HWND__*;

inline int64_t handleToInt(HWND h) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(h)); }
inline HWND intToHandle(int64_t v) { return reinterpret_cast<HWND>(static_cast<intptr_t>(v)); }

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

class TimerClock;

class Wnd : public QObject {
public:
    explicit Wnd(QObject* parent = nullptr);
    ~Wnd() override;

    HWND handle() const { return hwnd_; }
    // The live window behind a handle, or null. Use on the window's own thread.
    static Wnd* fromHandle(HWND hwnd);

    // Calls the window procedure at once, on the caller's thread.
    LRESULT sendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Frees what a posted message carries when the window goes before the message was delivered.
    using DiscardMessage = void (*)(UINT msg, WPARAM wParam, LPARAM lParam);
    // Queues the message for the window's thread; safe from any thread. False when the window
    // is gone (only through the free function) or no event loop exists. A message still queued
    // when the window is destroyed is given to `discard` (when set) instead.
    bool postMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0, DiscardMessage discard = nullptr);

    // Starts, or restarts with the new interval, the timer `id`; each period delivers WM_TIMER
    // with wParam = id to the window procedure. ms 0 is taken as 1.
    bool setTimer(UINT_PTR id, unsigned ms);
    bool killTimer(UINT_PTR id);
    bool hasTimer(UINT_PTR id) const { return timers_.count(id) != 0; }
    // The interval of timer `id`, 0 when it is not running.
    unsigned timerInterval(UINT_PTR id) const;

    // The clock that runs this window's timers; null selects the process default. Running
    // timers move to the new clock.
    void setClock(TimerClock* clock);
    TimerClock& clock() const;

protected:
    // Handles one message; the default does nothing and returns 0.
    virtual LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam);

    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    friend class SystemTimerClock;

    HWND hwnd_ = nullptr;
    TimerClock* clock_ = nullptr;
    std::map<UINT_PTR, unsigned> timers_;   // id -> interval
    std::map<int, UINT_PTR> qtTimers_;      // Qt timer id -> our id (system clock only)
};

// Free forms over handles: 0 / false when the handle names no live window.
LRESULT sendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool postMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
bool isWindow(HWND hwnd);

// The handle of the first message window among the object's direct children; null for none.
// (Wnd has no meta-object of its own, so findChild<Wnd*> would take any child for one.)
HWND MessageWindowOf(const QObject* object);

} // namespace platform
