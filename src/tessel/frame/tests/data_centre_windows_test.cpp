// The data centre's windows as the main frame uses them: quick symbol entry from the frame, and
// the cloud-sync command monitor fed from the bus.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/tests/image_probe.h"
#include "quonda/quondactrl.h"
#include "quonda/windows/findsymboldlg.h"
#include "tessel/frame/syn_msg.h"
#include "platform/message_bus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <cstdlib>
#include <string>

using namespace tessel;

namespace {

// Gives null both when the frame has no quote and when the control it holds is of another type, so
// callers must check the result before using it.
quonda::CQuondaCtrl* quoteControl(CMainFrame& frame)
{
    return dynamic_cast<quonda::CQuondaCtrl*>(frame.quote() ? frame.quote()->control() : nullptr);
}

// The events go to the native window that holds w, not to w itself, so Qt picks the receiving
// widget by focus as it does for real keys. The window must already have its native handle.
// sendEvent returns only after delivery, which lets the events live on the stack.
void typeInto(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w->window()->windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w->window()->windowHandle(), &release);
}

// The fixed seed keeps the symbol table the same from run to run, and the count of 300 is what the
// test waits for.
class SymbolEntry : public MainFrameTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "300", "--seed", "3"}; }
};

TEST_F(SymbolEntry, TypingInTheFrameAndEnterMakeTheChosenSymbolCurrent)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    quonda::CQuondaCtrl* ctrl = quoteControl(*frame);
    ASSERT_NE(ctrl, nullptr);
    // The table fills and the popup appears only while events are pumped, so the popup pointer is
    // fetched after both are there.
    ASSERT_TRUE(pump([&] { return ctrl->basicsTables().sinfo.GetCount() >= 300 && ctrl->findSymbolDlg(); }));
    quonda::Dlg_FindSymbol* popup = ctrl->findSymbolDlg();

    // The first digit goes to the frame and opens the popup; the next two go to the popup's own
    // window, making 110 in all.
    typeInto(frame, Qt::Key_1, QStringLiteral("1"));
    ASSERT_TRUE(popup->isVisible()) << "the frame registers itself at its first activation";
    typeInto(popup, Qt::Key_1, QStringLiteral("1"));
    typeInto(popup, Qt::Key_0, QStringLiteral("0"));
    ASSERT_GT(popup->results().rowCount(), 1);
    // Read before Enter, while the popup still shows the matches.
    const int64_t first = popup->results().records()[0];
    // Enter reaches the data centre through the frame's message filter.
    typeInto(popup, Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(frame->currentCommodity(), first);
}

TEST_F(MainFrameTest, WithoutTheDebugSwitchNoSyncMonitorExists)
{
    ASSERT_TRUE(startFrame());
    EXPECT_EQ(watchLists()->synMonitor(), nullptr);
    // Sync traffic on the bus costs nothing then.
    const std::string command = "((cmd=1,";
    // The record carries the text as a length and an address, so command must outlive the
    // sendBusEvent call.
    CloudSynRecord r{4098, static_cast<std::int64_t>(command.size()),
                     static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(command.data()))};
    platform::BusEvent e{platform::BUS_CLOUDSYN, sizeof r, &r};
    app->sendBusEvent(&e, 0, nullptr);
    EXPECT_EQ(watchLists()->synMonitor(), nullptr);
}

TEST_F(MainFrameTest, TheSyncMonitorListsEveryCommandStartNewestFirst)
{
    // Set before startFrame, since the monitor is expected to exist as soon as the frame has
    // started.
    KtRegistry(u"Tessel\\Debug").WriteByte(u"ShowSynCmd", 1);
    ASSERT_TRUE(startFrame());
    SynMsg* monitor = watchLists()->synMonitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    basic::KtListCtrl& list = monitor->list();

    // The record only points at the caller's bytes, which last until the call returns. The row
    // counts are checked straight afterwards without pumping, so the monitor has to take in the
    // event during the call.
    const auto relay = [&](std::uint16_t msg, const std::string& bytes) {
        CloudSynRecord r{msg, static_cast<std::int64_t>(bytes.size()),
                         static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(bytes.data()))};
        platform::BusEvent e{platform::BUS_CLOUDSYN, sizeof r, &r};
        app->sendBusEvent(&e, 0, nullptr);
    };
    std::string longCommand = "((user=demo,";
    // Starts at 12 characters, so the first letter added is 'a' + 12 = 'm', and stops at 300,
    // twice the 150 that the row shows.
    while (longCommand.size() < 300)
        longCommand += char('a' + longCommand.size() % 26);
    relay(4098, longCommand);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("Rece"));
    EXPECT_EQ(list.GetItemText(0, 1), QString::fromLatin1(longCommand.substr(0, 150)));

    relay(4098, "(");
    EXPECT_EQ(list.GetItemCount(), 1) << "one byte is no command";
    // "((" is found at offsets 0 and 1, and each gives a row running from there to the end. The
    // later start lands on top, so one row becomes three and the earlier Rece row moves to index
    // 2.
    relay(4097, "(((sync=up,");
    ASSERT_EQ(list.GetItemCount(), 3) << "three in a row start two commands";
    EXPECT_EQ(list.GetItemText(0, 1), QStringLiteral("((sync=up,"));
    EXPECT_EQ(list.GetItemText(1, 1), QStringLiteral("(((sync=up,"));
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("Send"));

    monitor->resize(640, 300);
    advance(40);
    const QImage shot = monitor->grab().toImage();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    if (scratch)
        shot.save(QString::fromUtf8(scratch) + "/sync_monitor.png");
    // A Send row has black text over its white-to-magenta band; a Rece row blue text.
    const QPoint origin = list.viewport()->mapTo(monitor, QPoint(0, 0));
    // Item rectangles are relative to the list's viewport while the picture covers the whole
    // monitor, hence the shift by origin.
    const QRect sendRow = list.GetItemRect(0).translated(origin);
    const QRect receRow = list.GetItemRect(2).translated(origin);
    using platform::rgb;
    EXPECT_FALSE(platform::testing::colourBounds(shot, sendRow, rgb(255, 0, 255), 60).isEmpty()) << "the band";
    EXPECT_FALSE(platform::testing::colourBounds(shot, sendRow, rgb(0, 0, 0), 60).isEmpty()) << "black text";
    EXPECT_FALSE(platform::testing::colourBounds(shot, receRow, rgb(0, 0, 255), 60).isEmpty()) << "blue text";
    EXPECT_TRUE(platform::testing::colourBounds(shot, receRow, rgb(255, 0, 255), 40).isEmpty()) << "no band";

    // With the three old rows gone, a single new command leaves a count of 1 instead of 4.
    monitor->Clear();
    relay(4098, "((a=1,");
    EXPECT_EQ(list.GetItemCount(), 1);
}

} // namespace
