#pragma once
// The host message bus: a BusEvent record passed by address in window message
// WM_BUSEVENT, sent synchronously to every window of a receiver list.
//
// The record lives on the sender's stack for the time of the send; receivers copy what they
// keep. A window that wants a record delivered to itself later posts it with WM_BUSREPOST and
// re-sends it as WM_BUSEVENT with its own handle as wParam (repostBusEvent).

#include "platform/wnd.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform {

struct BusEvent {
    std::int32_t Type = 0;
    std::int32_t Size = 0;     // byte count of Data, or for a few types a small value itself
    void* Data = nullptr;      // the payload, or for a few types a small value itself
};

constexpr UINT WM_BUSEVENT = 0xA401;    // WM_APP + 0x2401
constexpr UINT WM_BUSREPOST = 0x402;    // WM_USER + 2

enum BusType : std::int32_t {
    BUS_QUOTENOTICE = 1,
    BUS_GROUP = 2,
    BUS_QUOTE = 3,
    BUS_TICK = 4,
    BUS_SYMBOLCHANGE = 5,
    BUS_HISTORY = 6,
    BUS_USERCOMCHANGED = 7,
    BUS_CHARTDATA = 8,
    BUS_CHARTDATA2 = 9,
    BUS_CHARTKEY = 10,
    BUS_CHARTCLICK = 11,
    BUS_ZOOMIN = 12,
    BUS_ZOOMOUT = 13,
    BUS_BARTOGGLE1 = 14,
    BUS_CMD33000 = 15,
    BUS_BARTOGGLE2 = 16,
    BUS_BARTOGGLE3 = 17,
    BUS_CLOUDSYN = 18,
    BUS_INTERVAL = 19,
    BUS_USERCOMSAVED = 20,
    BUS_USERCOMDOWNLOAD = 21,
    BUS_LAYOUT = 22,
    BUS_USERCOMUPLOAD = 23,
    BUS_DRAWLINESET = 24,
    BUS_TRADECONNECT = 25,
    BUS_SKIN = 26,
    BUS_MAINEVENT = 27,
    BUS_TECHSPLIT = 28,
    BUS_ORDERPANEL = 29,
    BUS_QUICKPANEL = 30,
    BUS_CMD50074 = 31,
    BUS_SCREENER = 32,
};

// A list of receiving windows in registration order, without duplicates or null entries. The
// application object keeps the main one; a few windows keep private lists of their own.
class WindowRegistry {
public:
    // Appends the window unless it is already registered.
    void addHWnd(HWND hwnd);
    // Removes the window; nothing when it is not registered.
    void delHWnd(HWND hwnd);

    // Sends WM_BUSEVENT (wParam, address of the record) to every registered window but
    // `exclude` (when not 0), in registration order, each handler running to completion before
    // the next. Windows registered or removed during the delivery (also by a receiver) are
    // taken into account at once: a window removed is not called any more, one added is called
    // too, and every other window is called exactly once, whoever else left the list.
    void sendBusEvent(BusEvent* event, WPARAM wParam, HWND exclude) const;

    // Keyed records (a quote, keyed by its registration) go only to the windows that watch
    // their key. A window watches the keys it was last given (none at first), or every key
    // once it asked for all; removing the window from the registry forgets what it watched.
    void watchKeys(HWND hwnd, std::span<const std::int64_t> keys);
    void watchAllKeys(HWND hwnd);
    bool watches(HWND hwnd, std::int64_t key) const;
    // Sends the record as sendBusEvent does (same order, same rules for changes during the
    // delivery), but only to the registered windows that watch `key` when they are reached.
    void sendKeyedEvent(BusEvent* event, WPARAM wParam, std::int64_t key) const;

    const std::vector<HWND>& windows() const { return windows_; }

private:
    struct Watch {
        bool all = false;
        std::vector<std::int64_t> keys;
    };
    template <class Wanted>
    void deliver(BusEvent* event, WPARAM wParam, Wanted wanted) const;

    std::vector<HWND> windows_;
    std::unordered_map<HWND, Watch> watched_;
    std::uint64_t version_ = 0;   // changes with every registration and removal
};

// For a receiver's window procedure on WM_BUSREPOST: sends the record to the window itself as
// WM_BUSEVENT with its own handle as wParam.
LRESULT repostBusEvent(Wnd& self, LPARAM lParam);

} // namespace platform
