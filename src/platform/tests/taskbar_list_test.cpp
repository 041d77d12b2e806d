// Progress on the desktop's launcher entry: every progress value and state a window sets goes
// out as the launcher-entry Update signal, heard here by a recording listener on a private bus.
#include "platform/taskbar_list.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/private_bus.h"
#include "platform/tests/wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the launcher-entry signals that reach its connection.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    // The default of -1 lies outside 0..1, so a signal without a progress property is told apart
    // from one that reports 0.
    struct Update {
        QString uri;
        double progress = -1;
        bool visible = false;
    };
    std::vector<Update> updates;

public slots:
    void onUpdate(const QDBusMessage& message)
    {
        // The signal carries the entry's URI and a property map; one with another number of
        // arguments is not recorded.
        const QVariantList args = message.arguments();
        if (args.size() != 2)
            return;
        // A map arrives from the bus still marshalled, so it is unpacked with qdbus_cast rather
        // than read as a plain variant.
        const QVariantMap properties = qdbus_cast<QVariantMap>(args[1]);
        updates.push_back({args[0].toString(), properties.value(QStringLiteral("progress"), -1.0).toDouble(),
                           properties.value(QStringLiteral("progress-visible")).toBool()});
    }
};

TEST(TaskbarLauncherEntry, ProgressAndItsStateReachTheLauncherEntry)
{
    platform::testing::ensureGuiApp();
    platform::testing::PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "dbus-daemon did not start";
    // Sender and listener hold separate connections, so an update has to travel through the bus
    // daemon as it would between two programs.
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    QDBusConnection dock = bus.connect(QStringLiteral("dock"));
    LauncherListener listener;
    // The empty service and path match any sender and object; only the interface and the signal
    // name select.
    ASSERT_TRUE(dock.connect(QString(), QString(), QString::fromLatin1(platform::TaskbarList::kLauncherEntry),
                             QStringLiteral("Update"), &listener, SLOT(onUpdate(QDBusMessage))));

    platform::TaskbarList taskbar(program);
    QWidget window;
    // The steps build on one another: the last one hides the bar but still expects the 1.0 left by
    // the step before it.
    struct Step {
        bool value; // a value, else a state
        std::uint64_t completed;
        platform::TaskbarState state;
        double progress;
        bool visible;
    } steps[] = {
        {false, 0, platform::TaskbarState::Normal, 0.0, false},   // no total yet: nothing to show
        {true, 25, platform::TaskbarState::Normal, 0.25, true},
        {true, 100, platform::TaskbarState::Normal, 1.0, true},
        {false, 0, platform::TaskbarState::NoProgress, 1.0, false}, // cleared
    };
    for (const Step& s : steps) {
        // Counted before the call, so an update from an earlier step cannot satisfy the wait.
        const std::size_t before = listener.updates.size();
        if (s.value)
            taskbar.setProgressValue(&window, s.completed, 100);
        else
            taskbar.setProgressState(&window, s.state);
        ASSERT_TRUE(platform::testing::pumpUntil([&] { return listener.updates.size() > before; }));
        const LauncherListener::Update& u = listener.updates.back();
        EXPECT_EQ(u.uri, QStringLiteral("application://tessel.desktop"));
        EXPECT_DOUBLE_EQ(u.progress, s.progress) << s.completed;
        EXPECT_EQ(u.visible, s.visible) << s.completed;
    }
    // One signal per step: a surplus one that arrived while later steps were pumping would make
    // this count too high.
    EXPECT_EQ(listener.updates.size(), std::size(steps));
}

} // namespace

#include "taskbar_list_test.moc"
