#include "platform/message_bus.h"
#include "platform/bus_record.h"
#include "platform/quote_notice_record.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using platform::HWND;

namespace {

std::vector<std::string> g_log;

// A window that logs every bus record it receives as "<name>:<type>" and may act on it.
class Receiver : public platform::Wnd {
public:
    explicit Receiver(std::string name) : name_(std::move(name)) {}
    std::function<void(platform::BusEvent&)> onEvent;
    platform::WPARAM lastWParam = 0;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (msg == platform::WM_BUSREPOST)
            return platform::repostBusEvent(*this, lParam);
        if (msg != platform::WM_BUSEVENT)
            return 0;
        auto* event = reinterpret_cast<platform::BusEvent*>(lParam);
        lastWParam = wParam;
        g_log.push_back(name_ + ":" + std::to_string(event->Type));
        if (onEvent)
            onEvent(*event);
        return 0;
    }

private:
    std::string name_;
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    void send(std::int32_t type, HWND exclude = nullptr, platform::WPARAM wParam = 0)
    {
        platform::BusEvent event{type, 0, nullptr};
        bus_.sendBusEvent(&event, wParam, exclude);
    }

    platform::WindowRegistry bus_;
    Receiver a_{"A"}, b_{"B"}, c_{"C"};
};

} // namespace

TEST_F(BusTest, DeliversInRegistrationOrderToEveryoneButTheExcluded)
{
    send(1);   // empty registry: nothing
    EXPECT_TRUE(g_log.empty());

    bus_.addHWnd(b_.handle());
    bus_.addHWnd(a_.handle());
    bus_.addHWnd(b_.handle());      // twice: one entry
    bus_.addHWnd(nullptr);          // never an entry
    bus_.addHWnd(c_.handle());
    bus_.delHWnd(reinterpret_cast<HWND>(0x1234));   // not registered: nothing changes
    EXPECT_EQ(bus_.windows(), (std::vector<HWND>{b_.handle(), a_.handle(), c_.handle()}));

    send(3, nullptr, 77);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:3", "A:3", "C:3"}));
    EXPECT_EQ(c_.lastWParam, 77u);
    g_log.clear();
    send(5, a_.handle());
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:5", "C:5"}));
}

TEST_F(BusTest, DeliveryIsSynchronousOnTheSendersRecord)
{
    bus_.addHWnd(a_.handle());
    bus_.addHWnd(b_.handle());
    std::int32_t payload = 0;
    a_.onEvent = [](platform::BusEvent& e) { *static_cast<std::int32_t*>(e.Data) += 1; };
    b_.onEvent = [](platform::BusEvent& e) { *static_cast<std::int32_t*>(e.Data) *= 10; };
    platform::BusEvent event{platform::BUS_SKIN, 4, &payload};
    bus_.sendBusEvent(&event, 0, nullptr);
    EXPECT_EQ(payload, 10);   // both ran, in order, before the call returned
}

TEST_F(BusTest, ARecordSentFromAHandlerIsDeliveredWholeBeforeTheOuterOneGoesOn)
{
    for (Receiver* r : {&a_, &b_, &c_})
        bus_.addHWnd(r->handle());
    b_.onEvent = [this](platform::BusEvent& e) {
        if (e.Type == 1)
            send(99, b_.handle());
    };
    send(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:1", "B:1", "A:99", "C:99", "C:1"}));
}

TEST_F(BusTest, ChangesDuringDeliveryTakeEffectAtOnceWithoutSkippingAnyone)
{
    Receiver d{"D"};
    for (Receiver* r : {&a_, &b_, &c_})
        bus_.addHWnd(r->handle());

    // A receiver that leaves during its own call: the next one still gets the record.
    a_.onEvent = [this](platform::BusEvent&) { bus_.delHWnd(a_.handle()); };
    send(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:1", "B:1", "C:1"}));

    // A receiver that removes a later one and adds a new one.
    g_log.clear();
    b_.onEvent = [&](platform::BusEvent& e) {
        if (e.Type == 2) {
            bus_.delHWnd(c_.handle());
            bus_.addHWnd(d.handle());
        }
    };
    send(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:2", "D:2"}));

    // Leaving and coming back during one delivery does not give a window the record twice.
    g_log.clear();
    d.onEvent = [&](platform::BusEvent&) {
        bus_.delHWnd(d.handle());
        bus_.addHWnd(d.handle());
    };
    send(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:4", "D:4"}));
}

TEST_F(BusTest, AWindowThatIsGoneIsPassedOver)
{
    auto gone = std::make_unique<Receiver>("X");
    bus_.addHWnd(a_.handle());
    bus_.addHWnd(gone->handle());
    bus_.addHWnd(b_.handle());
    gone.reset();
    send(6);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:6", "B:6"}));
}

TEST_F(BusTest, RepostDeliversTheRecordToTheWindowItself)
{
    static platform::BusEvent event{platform::BUS_GROUP, 0, nullptr};   // outlives the posted message
    const auto address = static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event));

    a_.sendMessage(platform::WM_BUSREPOST, 0, address);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:2"}));
    EXPECT_EQ(a_.lastWParam, static_cast<platform::WPARAM>(platform::handleToInt(a_.handle())));

    g_log.clear();
    ASSERT_TRUE(b_.postMessage(platform::WM_BUSREPOST, 0, address));
    EXPECT_TRUE(g_log.empty());     // posted: delivered from the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:2"}));
    EXPECT_EQ(b_.lastWParam, static_cast<platform::WPARAM>(platform::handleToInt(b_.handle())));
}

TEST_F(BusTest, AKeyedRecordReachesOnlyTheWindowsWatchingItsKeyInRegistrationOrder)
{
    Receiver d{"D"}, quiet{"Q"};
    for (Receiver* r : {&a_, &b_, &c_, &d, &quiet})
        bus_.addHWnd(r->handle());
    const std::int64_t both[] = {7, 9};
    const std::int64_t seven[] = {7, 7, 0};
    bus_.watchKeys(d.handle(), seven);       // watched before the others: order stays the registry's
    bus_.watchKeys(c_.handle(), both);
    bus_.watchAllKeys(a_.handle());
    auto sendKeyed = [this](std::int32_t type, std::int64_t key) {
        platform::BusEvent event{type, 0, nullptr};
        bus_.sendKeyedEvent(&event, 0, key);
    };
    sendKeyed(7, 7);
    sendKeyed(9, 9);
    sendKeyed(5, 5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:7", "C:7", "D:7", "A:9", "C:9", "A:5"}));

    // A window that drops the key, one that leaves the registry and one that drops it for
    // another during the delivery get nothing; coming back does not bring the old keys back.
    g_log.clear();
    a_.onEvent = [&](platform::BusEvent&) { bus_.watchKeys(d.handle(), {}); };
    bus_.delHWnd(c_.handle());
    bus_.addHWnd(c_.handle());
    sendKeyed(7, 7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:7"}));
    EXPECT_FALSE(bus_.watches(c_.handle(), 9));

    // Every other record still goes to every window.
    g_log.clear();
    a_.onEvent = nullptr;
    send(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A:1", "B:1", "D:1", "Q:1", "C:1"}));
}

TEST(BusRecordTest, ARecordIsReadOnlyWhenTheEventCarriesAllOfItsBytes)
{
    QuoteNoticeRecord notice{9, 16, 42, 0};
    const struct {
        std::int32_t size;
        void* data;
        bool read;
    } cases[] = {
        {sizeof notice, &notice, true},
        {sizeof notice + 8, &notice, true},     // a longer record of a newer sender
        {sizeof notice - 1, &notice, false},    // one byte short: never read past its end
        {0, &notice, false},                    // a sender that gave no size
        {sizeof notice, nullptr, false},
        {-1, &notice, false},
    };
    for (const auto& c : cases) {
        const BusEvent event{BUS_QUOTENOTICE, c.size, c.data};
        const QuoteNoticeRecord* read = busRecord<QuoteNoticeRecord>(event);
        EXPECT_EQ(read != nullptr, c.read) << c.size;
        if (read) {
            EXPECT_EQ(read->ObjHandle, 42);
        }
    }
}
