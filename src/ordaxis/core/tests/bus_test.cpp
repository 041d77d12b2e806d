// The trading control's window registry and bus.
#include "ordaxis/core/trading_bus.h"

#include "quonda/drivers/quote_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ordaxis;

namespace {

std::vector<std::string> g_seen;

// A window that logs "<name>:<message>:<code>" for every bus record it gets and may act on it.
class Receiver : public platform::Wnd {
public:
    explicit Receiver(std::string name) : name_(std::move(name)) {}
    std::function<void(platform::BusEvent&)> onRecord;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (msg != platform::WM_BUSEVENT && msg != WM_CTRLBUSEVENT)
            return 0;
        auto* record = reinterpret_cast<platform::BusEvent*>(lParam);
        g_seen.push_back(name_ + (msg == WM_CTRLBUSEVENT ? ":ctrl:" : ":bus:") + std::to_string(record->Type) +
                         (wParam ? ":w" : ""));
        if (onRecord)
            onRecord(*record);
        return 0;
    }

private:
    std::string name_;
};

class TradingBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        bus_.setControl(control_.handle());
    }
    Receiver control_{"ctrl"}, a_{"A"}, b_{"B"}, c_{"C"};
    TradingBus bus_;
};

} // namespace

TEST_F(TradingBusTest, TheControlSeesEveryRecordFirstEvenWithNoWindow)
{
    bus_.BroadcastBus(BUS_ORD_RISK, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ctrl:ctrl:4102"}));

    g_seen.clear();
    bus_.AddHWnd(a_.handle());
    bus_.AddHWnd(b_.handle());
    bus_.AddHWnd(a_.handle());   // a second registration changes nothing
    EXPECT_EQ(bus_.windows().size(), 2u);
    int payload = 7;
    a_.onRecord = [&](platform::BusEvent& e) {
        EXPECT_EQ(e.Size, 0);   // size 0 although data is present
        EXPECT_EQ(*static_cast<int*>(e.Data), 7);
    };
    bus_.BroadcastBus(BUS_ORD_ACCOUNT, 0, reinterpret_cast<std::intptr_t>(&payload));
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ctrl:ctrl:4128", "A:bus:4128", "B:bus:4128"}));

    bus_.DelHWnd(a_.handle());
    bus_.DelHWnd(c_.handle());   // never registered: nothing
    EXPECT_EQ(bus_.windows(), (std::vector<platform::HWND>{b_.handle()}));
}

TEST_F(TradingBusTest, WindowsLeavingOrDeadDuringADeliveryCostNobodyTheRecord)
{
    auto doomed = std::make_unique<Receiver>("D");
    bus_.AddHWnd(a_.handle());
    bus_.AddHWnd(doomed->handle());
    bus_.AddHWnd(b_.handle());
    bus_.AddHWnd(c_.handle());
    doomed.reset();   // a handle of no window any more
    a_.onRecord = [&](platform::BusEvent&) { bus_.DelHWnd(a_.handle()); };   // leaves itself
    bus_.BroadcastBus(BUS_ORD_REFRESH, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ctrl:ctrl:4116", "A:bus:4116", "B:bus:4116", "C:bus:4116"}));

    // A window registered by a receiver gets the record too, once.
    g_seen.clear();
    Receiver late("L");
    b_.onRecord = [&](platform::BusEvent&) { bus_.AddHWnd(late.handle()); };
    bus_.BroadcastBus(BUS_ORD_REFRESH, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ctrl:ctrl:4116", "B:bus:4116", "C:bus:4116", "L:bus:4116"}));
}

TEST_F(TradingBusTest, HostPanelSizesAreKeptAndEveryHostRecordIsRelayed)
{
    bus_.AddHWnd(a_.handle());
    EXPECT_EQ(bus_.orderPanel(), 1);
    EXPECT_EQ(bus_.quickPanel(), 1);
    const struct {
        std::int32_t type;
        std::uint8_t byte;
        int order, quick;
    } cases[] = {{platform::BUS_ORDERPANEL, 0, 0, 1}, {platform::BUS_QUICKPANEL, 2, 0, 2}, {platform::BUS_QUOTE, 9, 0, 2}};
    for (const auto& c : cases) {
        g_seen.clear();
        std::uint8_t data = c.byte;
        platform::BusEvent record{c.type, 1, &data};
        bus_.RelayHostRecord(record);
        EXPECT_EQ(bus_.orderPanel(), c.order);
        EXPECT_EQ(bus_.quickPanel(), c.quick);
        // Relayed with wParam 0 and not shown to the control first.
        EXPECT_EQ(g_seen, (std::vector<std::string>{"A:bus:" + std::to_string(c.type)}));
    }
}

TEST_F(TradingBusTest, AQuoteReachesOnlyTheWindowsHoldingItsRegistrationOnceInRegistrationOrder)
{
    Receiver d{"D"};
    for (Receiver* r : {&a_, &b_, &c_, &d})
        bus_.AddHWnd(r->handle());
    bus_.WatchQuotes(c_.handle(), {7});
    bus_.WatchQuotes(a_.handle(), {9, 7});
    bus_.WatchAllQuotes(d.handle());   // a window whose rows hold registrations of their own
    auto quote = [this](std::int64_t registration) {
        quonda::QuoteEvent q{1, 0, registration};
        platform::BusEvent record{platform::BUS_QUOTE, sizeof q, &q};
        bus_.RelayHostRecord(record);
    };
    quote(7);
    quote(9);
    quote(8);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"A:bus:3", "C:bus:3", "D:bus:3", "A:bus:3", "D:bus:3", "D:bus:3"}));

    // A window that dropped the registration, one that dropped it during the delivery and one
    // that closed get nothing more; the others still get every other record.
    g_seen.clear();
    bus_.WatchQuotes(a_.handle(), {9});
    bus_.DelHWnd(d.handle());
    Receiver e{"E"};
    bus_.AddHWnd(e.handle());
    bus_.WatchQuotes(e.handle(), {7});
    c_.onRecord = [&](platform::BusEvent&) { bus_.WatchQuotes(e.handle(), {}); };
    quote(7);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"C:bus:3"}));
    g_seen.clear();
    c_.onRecord = nullptr;
    bus_.BroadcastBus(BUS_ORD_REFRESH, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"ctrl:ctrl:4116", "A:bus:4116", "B:bus:4116", "C:bus:4116", "E:bus:4116"}));
}
