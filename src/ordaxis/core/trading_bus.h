#pragma once
// The trading control's window registry and bus. Order windows register their window and learn
// what happened only through bus records: the control's own window sees each record first
// (WM_CTRLBUSEVENT), then every registered window in registration order (WM_BUSEVENT, wParam 0).
// Host records that reach the control are relayed to the same windows, quotes only to those that
// hold the quote's registration.

#include "platform/message_bus.h"

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <vector>

namespace ordaxis {

constexpr platform::UINT WM_CTRLBUSEVENT = 0xA402;

enum TradingBusCode : std::int32_t {
    BUS_ORD_GRIDVALUE = 1337,
    BUS_ORD_EXCHINFO = 4097,
    BUS_ORD_DEALSPECIAL = 4100,
    BUS_ORD_REPORTSPECIAL = 4101,
    BUS_ORD_RISK = 4102,
    BUS_ORD_CONNECT = 4104,
    BUS_ORD_ACTIVE = 4105,
    BUS_ORD_REPORT = 4113,
    BUS_ORD_RISKLIST1 = 4114,
    BUS_ORD_RISKLIST2 = 4115,
    BUS_ORD_REFRESH = 4116,
    BUS_ORD_REPORTSTATE = 4119,
    BUS_ORD_CERTEXPIRY = 4120,
    BUS_ORD_CERTPATH = 4121,
    BUS_ORD_ACCOUNT = 4128,
    BUS_ORD_REPORTSTOCK = 4129,
    BUS_ORD_REPORTGROUP = 4130,
    BUS_ORD_DLGCLOSED = 4131,
};

// Data of BUS_ORD_CONNECT: the code and a text field of 256 UTF-16 units.
struct ConnectRecord {
    std::int32_t code;
    char16_t text[256];
};
static_assert(sizeof(ConnectRecord) == 516);

class TradingBus {
public:
    // control: the control's own window, which gets WM_CTRLBUSEVENT first.
    explicit TradingBus(platform::HWND control = nullptr) : control_(control) {}
    void setControl(platform::HWND control) { control_ = control; }

    // Registers the window once; a window already registered stays where it is.
    void AddHWnd(platform::HWND hwnd);
    // Unregisters the window; nothing when it is not registered.
    void DelHWnd(platform::HWND hwnd);
    // Delivers one record {code, size, data}. A receiver may register or unregister windows
    // meanwhile: every window registered when it is reached gets the record exactly once, and a
    // window that is gone (or a handle of no window) is passed over.
    void BroadcastBus(std::int32_t code, std::int32_t size, std::int64_t data);
    // A host record that reached the control: the order-panel (29) and quick-panel (30) sizes
    // are kept from its first data byte, then the record goes on to every registered window;
    // a quote goes only to the windows that watch its registration.
    void RelayHostRecord(platform::BusEvent& record);
    // The quote registrations a window holds (replacing those it gave before; none drops them
    // all), or every quote for a window whose registrations are its rows' or a chart's.
    void WatchQuotes(platform::HWND hwnd, std::span<const std::int64_t> registrations);
    void WatchQuotes(platform::HWND hwnd, std::initializer_list<std::int64_t> registrations)
    {
        WatchQuotes(hwnd, std::span(registrations.begin(), registrations.size()));
    }
    void WatchAllQuotes(platform::HWND hwnd);

    std::uint8_t orderPanel() const { return orderPanel_; }
    std::uint8_t quickPanel() const { return quickPanel_; }
    const std::vector<platform::HWND>& windows() const { return windows_.windows(); }

private:
    platform::HWND control_;
    platform::WindowRegistry windows_;
    std::mutex listLock_;
    std::mutex registrationLock_;
    std::uint8_t orderPanel_ = 1;
    std::uint8_t quickPanel_ = 1;
};

} // namespace ordaxis
