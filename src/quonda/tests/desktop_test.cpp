// The control and the desktop: screen-saver and sleep requests over a private bus, and the
// network type it records.
#include "quondafixture.h"

#include "quonda/networktype.h"

#include "platform/tests/desktop_services.h"
#include "platform/tests/private_bus.h"

#include <cstdlib>

using namespace quonda;
using namespace quondatest;
using platform::Variant;

namespace {

TEST_F(ControlTest, ScreenSaverAndSleepGoThroughTheDesktopServices)
{
    platform::testing::PrivateBus bus;
    ASSERT_TRUE(bus.running());
    QDBusConnection service = bus.connect(QStringLiteral("desktop"));
    platform::testing::DesktopServices desktop;
    ASSERT_TRUE(desktop.publish(service));
    bus.connect(QStringLiteral("control"));
    // Both kinds of request, screen saver and sleep, use the connection named just above. This
    // comes before the first request so that none goes to the real buses.
    ctrl->setPowerBuses(QStringLiteral("control"), QStringLiteral("control"));

    ctrl->call(quondactrl::kSetScreenActive, {Variant(false)});   // SetScreenActive(FALSE): hold the screen saver off
    ctrl->call(quondactrl::kSetSleepActive, {Variant(false)});   // SetSleepActive(FALSE): keep the system awake
    ASSERT_TRUE(pump([&] { return desktop.calls.size() == 2; }));
    // The two requests may arrive in either order, so only their presence is checked.
    EXPECT_TRUE(desktop.calls.contains(QStringLiteral("Inhibit Tessel")));
    EXPECT_TRUE(desktop.calls.contains(QStringLiteral("sleep Tessel block")));

    ctrl->call(quondactrl::kSetScreenActive, {Variant(true)});
    ctrl->call(quondactrl::kSetSleepActive, {Variant(true)});
    // Giving back the screen saver is a call, but the sleep lock simply ends, so the log grows by
    // one (2 to 3) and the lock is checked apart.
    ASSERT_TRUE(pump([&] { return desktop.calls.size() == 3 && desktop.lockEnded(); }));
    // The number is the one handed out for the first inhibit; the second hold below is released
    // with 43.
    EXPECT_EQ(desktop.calls.last(), QStringLiteral("UnInhibit 42"));

    // Held again, then the control goes: both are given back as it shuts down.
    ctrl->call(quondactrl::kSetScreenActive, {Variant(false)});
    ctrl->call(quondactrl::kSetSleepActive, {Variant(false)});
    ASSERT_TRUE(pump([&] { return desktop.calls.size() == 5; }));
    QCoreApplication::processEvents();
    // The lock must still be held here, or its end after the reset would prove nothing.
    EXPECT_FALSE(desktop.lockEnded());
    ctrl.reset();
    // Destroying the control releases both: one more logged call, 5 to 6, and the end of the sleep
    // lock.
    ASSERT_TRUE(pump([&] { return desktop.calls.size() == 6 && desktop.lockEnded(); }));
    EXPECT_EQ(desktop.calls.last(), QStringLiteral("UnInhibit 43"));
}

TEST(NetworkType, FollowsReachabilityMediumAndProxy)
{
    using R = NetworkFacts::Reach;
    // The facts are reach, cellular, proxy and interface up. No reach wins over everything, then a
    // proxy wins over the medium. The interface flag matters only when reach is unknown: with Some
    // it may be false and the result is still Lan.
    struct Case {
        NetworkFacts facts;
        const char16_t* expected;
    } cases[] = {
        {{R::Some, false, false, false}, u"Lan"},
        {{R::Some, true, false, false}, u"Modem"},
        {{R::Some, true, true, false}, u"Proxy"},
        {{R::Some, false, true, true}, u"Proxy"},
        {{R::None, false, true, true}, u"NoNetWork"},
        // A backend that cannot tell: an interface up counts as a local network, as before.
        {{R::Unknown, false, false, true}, u"Lan"},
        {{R::Unknown, false, true, true}, u"Proxy"},
        {{R::Unknown, false, false, false}, u"NoNetWork"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyNetwork(c.facts), c.expected)
            << static_cast<int>(c.facts.reach) << c.facts.cellular << c.facts.proxy << c.facts.interfaceUp;
    }
}

TEST(NetworkType, TheSystemProxyForTheQuoteHostCounts)
{
    app();
    const char* keep[] = {"http_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "ALL_PROXY", "NO_PROXY"};
    // Settings from the machine running the test would decide the result, so both spellings are
    // cleared first.
    for (const char* k : keep) unsetenv(k);
    EXPECT_FALSE(ReadNetworkFacts(QStringLiteral("quote.example.net"), 1660).proxy);
    setenv("http_proxy", "http://proxy.example.net:3128", 1);
    EXPECT_TRUE(ReadNetworkFacts(QStringLiteral("quote.example.net"), 1660).proxy);
    // The exception applies to the named host alone; another host still goes through the proxy.
    // The environment is read anew on each call, so no restart is needed between the steps.
    setenv("no_proxy", "quote.example.net", 1);
    EXPECT_FALSE(ReadNetworkFacts(QStringLiteral("quote.example.net"), 1660).proxy);
    EXPECT_TRUE(ReadNetworkFacts(QStringLiteral("other.example.net"), 1660).proxy);
    unsetenv("http_proxy");
    unsetenv("no_proxy");
}

} // namespace
