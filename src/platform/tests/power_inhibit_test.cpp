// Screen-saver and sleep inhibition against stand-in desktop services on a private bus.
#include "platform/power_inhibit.h"

#include "platform/tests/desktop_services.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/private_bus.h"
#include "platform/tests/wait.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace platform {
namespace {

using testing::pumpUntil;

class PowerInhibitTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can take both
    // connections as open.
    void SetUp() override
    {
        testing::ensureGuiApp();
        ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
        service = bus.connect(QStringLiteral("service"));
        client = bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(client.isConnected());
    }

    // The sink holds a pointer to the fixture, so a PowerInhibit given one must go before the
    // fixture does; the tests keep theirs as locals.
    InhibitErrorSink sink()
    {
        return [this](const std::string& e) { errors.push_back(e); };
    }

    testing::PrivateBus bus;
    testing::DesktopServices desktop;
    // Placeholders until SetUp connects them: QDBusConnection has no default constructor.
    QDBusConnection service{QString()};
    QDBusConnection client{QString()};
    std::vector<std::string> errors;
};

TEST_F(PowerInhibitTest, ScreenSaverOnOffOnAgainAndTheServiceGoingAway)
{
    ASSERT_TRUE(desktop.publish(service));
    QStringList& calls = desktop.calls;
    PowerInhibit inhibit(PowerInhibit::Kind::ScreenSaver, QStringLiteral("client"), sink());

    inhibit.setInhibited(true);
    // The grant arrives through the event loop, so held() turns true only while events are pumped.
    ASSERT_TRUE(pumpUntil([&] { return inhibit.held(); }));
    EXPECT_EQ(inhibit.cookie(), 42u);
    inhibit.setInhibited(true);   // already held: nothing more is asked

    inhibit.setInhibited(false);
    ASSERT_TRUE(pumpUntil([&] { return calls.size() == 2; }));
    EXPECT_FALSE(inhibit.held());

    // Off again before the service answered: the cookie it grants is given straight back.
    inhibit.setInhibited(true);
    // No events are processed between the two calls, so the answer to the first cannot have been
    // handled yet.
    inhibit.setInhibited(false);
    ASSERT_TRUE(pumpUntil([&] { return calls.size() == 4; }));
    // The whole list is compared because a count alone could hide a wrong call: a second request
    // while 42 was held would show here as an extra Inhibit. Each cookie granted is returned once.
    EXPECT_EQ(calls,
              (QStringList{"Inhibit Tessel", "UnInhibit 42", "Inhibit Tessel", "UnInhibit 43"}));

    inhibit.setInhibited(true);
    ASSERT_TRUE(pumpUntil([&] { return inhibit.held(); }));
    EXPECT_EQ(inhibit.cookie(), 44u);

    // The service leaves: its cookie is void, and asking again reaches nobody but is only logged.
    ASSERT_TRUE(service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(pumpUntil([&] { return !inhibit.held(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("left the bus"), std::string::npos);
    // Switching off first makes the next call a new request; with the service gone, that request
    // can only end in the second error.
    inhibit.setInhibited(false);
    inhibit.setInhibited(true);
    ASSERT_TRUE(pumpUntil([&] { return errors.size() == 2; }));
    EXPECT_EQ(errors[1].rfind("org.freedesktop.ScreenSaver: ", 0), 0u);
    EXPECT_FALSE(inhibit.held());
    // The four calls above and the Inhibit that gave cookie 44; nothing sent after the service
    // left was recorded.
    EXPECT_EQ(calls.size(), 5);
}

// The inner scope ends the owner once the service has recorded the request, whether or not the
// client has seen the answer. The release must still arrive, or the desktop would stay inhibited
// with nobody left to undo it.
TEST_F(PowerInhibitTest, AnInhibitionStillUnansweredWhenItsOwnerGoesIsGivenBack)
{
    ASSERT_TRUE(desktop.publish(service));
    QStringList& calls = desktop.calls;
    {
        PowerInhibit inhibit(PowerInhibit::Kind::ScreenSaver, QStringLiteral("client"), sink());
        inhibit.setInhibited(true);
        // The service has granted it; the owner goes before (or as) the answer comes back.
        ASSERT_TRUE(pumpUntil([&] { return calls.size() == 1; }));
    }
    ASSERT_TRUE(pumpUntil([&] { return calls.size() == 2; })) << calls.join(", ").toStdString();
    EXPECT_EQ(calls, (QStringList{"Inhibit Tessel", "UnInhibit 42"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PowerInhibitTest, SleepLockIsHeldAsAnOpenDescriptorAndEndsWhenClosed)
{
    ASSERT_TRUE(desktop.publish(service));
    testing::DesktopServices& login = desktop;
    {
        PowerInhibit inhibit(PowerInhibit::Kind::Sleep, QStringLiteral("client"), sink());
        inhibit.setInhibited(true);
        ASSERT_TRUE(pumpUntil([&] { return inhibit.held(); }));
        EXPECT_EQ(login.calls, QStringList{"sleep Tessel block"});
        // Gives a lock closed too early the chance to be noticed before the next line says it
        // still stands.
        QCoreApplication::processEvents();
        EXPECT_FALSE(login.lockEnded());

        inhibit.setInhibited(false);
        // Checked without pumping: held() drops at once, while the service learns of the close
        // later.
        EXPECT_FALSE(inhibit.held());
        ASSERT_TRUE(pumpUntil([&] { return login.lockEnded(); }));

        inhibit.setInhibited(true);
        ASSERT_TRUE(pumpUntil([&] { return inhibit.held(); }));
        // Two requests and no release between them, since closing a descriptor is not a call.
        EXPECT_EQ(login.calls.size(), 2);
    }
    // Destroyed while holding: the lock ends with it.
    ASSERT_TRUE(pumpUntil([&] { return login.lockEnded(); }));
    EXPECT_TRUE(errors.empty());
}

// The two failures arrive differently: a missing service is reported through the event loop, so
// the test waits, while a missing bus is reported by the time setInhibited returns.
TEST_F(PowerInhibitTest, NoBusOrNoServiceOnlyLogs)
{
    PowerInhibit noService(PowerInhibit::Kind::Sleep, QStringLiteral("client"), sink());
    noService.setInhibited(true);
    ASSERT_TRUE(pumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].rfind("org.freedesktop.login1: ", 0), 0u);
    EXPECT_FALSE(noService.held());

    errors.clear();
    QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    PowerInhibit noBus(PowerInhibit::Kind::ScreenSaver, QStringLiteral("none"), sink());
    noBus.setInhibited(true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no bus"), std::string::npos);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

} // namespace
} // namespace platform

