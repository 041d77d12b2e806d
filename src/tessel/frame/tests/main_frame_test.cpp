/*
 * Runs a whole main frame against the demo quote server and checks the results from outside: pane
 * texts and colours, message boxes, timers, stored settings and the records other bus windows
 * receive. Settings that steer the start are written before startFrame(), then a test logs in
 * through the dialog or acts on the frame directly. Server-side happenings come either from the
 * demo server's commands, which need pump() to wait for the answer, or from events invoked
 * straight on the quote control's sink map, which arrive at once. Timer intervals are passed with
 * advance(), so they cost little real time. The fixture's TearDown closes and deletes whatever
 * frame a test leaves behind.
 */
#include "main_frame_fixture.h"
#include "bus_recorder.h"

#include "basic/ktregistry.h"
#include "platform/message_bus.h"
#include "platform/registry.h"
#include "quonda/quondactrl.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/frame/pane_update.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QSystemTrayIcon>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

using namespace tessel;

namespace {

// Reads the stored OffOk byte, which the tests see as 0 while the frame runs, 2 once it has closed
// and 1 after the application object is gone.
std::uint8_t offOk()
{
    // 0xEE is none of the expected values, so a read that leaves v untouched fails the comparison
    // instead of passing as 0.
    std::uint8_t v = 0xEE;
    KtRegistry(u"Tessel\\Config").ReadByte(u"OffOk", v);
    return v;
}

// Counts the times a file is put in place by a rename, as the settings store replaces its file
// on every write.
class FileReplacements {
public:
    // Counting begins here: renames made before the object exists are not seen. The descriptor is
    // non-blocking so that count() can empty the queue and return instead of waiting for another
    // event.
    explicit FileReplacements(const std::string& file)
        : name_(std::filesystem::path(file).filename().string()), fd_(inotify_init1(IN_NONBLOCK))
    {
        // The watch is on the folder, not the file, because a rename puts a new inode under the
        // name and a watch on the old file would stay with the old inode. Events for other files
        // in the folder therefore arrive too and count() filters them by name.
        inotify_add_watch(fd_, std::filesystem::path(file).parent_path().c_str(), IN_MOVED_TO);
    }
    ~FileReplacements() { ::close(fd_); }
    // Drains the events queued so far and adds the matches to a running total. The total is not
    // reset between calls, so a second call gives all replacements since construction.
    int count()
    {
        // One read can return several events packed together; the alignment is needed because the
        // bytes are then read as inotify_event structures.
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // len is 0 for an event without a name. Otherwise the name is null-terminated, and
                // perhaps padded with more nulls, so it compares as a C string.
                if (event->len > 0 && name_ == event->name)
                    ++count_;
                // Events vary in length: len covers the name with its padding, so header plus len
                // lands exactly on the next event.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    std::string name_;
    int fd_;
    int count_ = 0;
};

// Gives null both when the frame has no quote window, as after closing, and when its control is of
// another type, so callers must check or know that the frame is open.
quonda::CQuondaCtrl* control(CMainFrame& frame)
{
    return dynamic_cast<quonda::CQuondaCtrl*>(frame.quote() ? frame.quote()->control() : nullptr);
}

TEST_F(MainFrameTest, CreationBringsUpMenusBarsStatusPanesHiddenDataCentreAndTray)
{
    // Must precede startFrame(), since the edition type checked below is taken from this file.
    writeConfigIni("[MenuInfo]\r\nType=ZQ-Prime\r\n");
    ASSERT_TRUE(startFrame());
    CMainFrame& f = *frame;
    EXPECT_EQ(f.editionType(), u"ZQ-Prime");
    EXPECT_NE(f.menuBar()->findChild<QMenu*>(QStringLiteral("menuSystem")), nullptr);
    EXPECT_FALSE(f.menuAt(MenuPlace::Order)->menuAction()->isVisible());   // trading is off

    basic::KT_StatusBar* bar = f.panes().bar();
    // The array's order is the expected order on the bar: position i must hold ids[i], which is
    // why index 0 below means the quote link pane.
    const unsigned ids[] = {PANE_QUOTE_LINK, PANE_TRADE_LINK, PANE_NOTICE, PANE_TRAFFIC, PANE_SUPPLIER, PANE_CLOCK};
    ASSERT_EQ(bar->GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bar->CommandToIndex(ids[i]), i);
    EXPECT_EQ(f.panes().text(PANE_SUPPLIER), QStringLiteral("Supplier: Haldmere"));
    EXPECT_EQ(bar->FindPaneColor(0)->bottomColor, kRed);
    // Before the login the red quote pane says the link is down.
    EXPECT_EQ(f.panes().text(PANE_QUOTE_LINK), QStringLiteral("Quote:Disconnect"));
    f.resize(1280, 800);
    EXPECT_TRUE(bar->grab().save(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/status_panes_before_login.png"));

    EXPECT_EQ(bars->treeBar()->windowTitle(), QStringLiteral("Catalog"));
    EXPECT_EQ(bars->listBar()->windowTitle(), QStringLiteral("List"));
    EXPECT_EQ(bars->optBar()->windowTitle(), QStringLiteral("OPT List"));
    EXPECT_EQ(f.dockWidgetArea(bars->treeBar()), Qt::LeftDockWidgetArea);

    // An ASSERT rather than an EXPECT, because the next lines dereference quote(), and a null
    // control may mean that there is no quote window.
    ASSERT_NE(control(f), nullptr);
    EXPECT_TRUE(f.quote()->isHidden());
    EXPECT_EQ(f.quote()->controlId(), 61441);
    EXPECT_EQ(f.order(), nullptr);
    ASSERT_NE(f.tray(), nullptr);
    EXPECT_EQ(f.tray()->toolTip(), QStringLiteral("Tessel"));

    std::int64_t hwnd = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\Config").ReadInt64(u"Hwnd", hwnd));
    // The stored handle has to be the frame's bus window, the same one that is looked for in the
    // application's window list below.
    EXPECT_EQ(hwnd, platform::handleToInt(f.busWindow()));
    for (platform::UINT_PTR id : {TIMER_TRAFFIC, TIMER_SUPPLIER, TIMER_IDLE, TIMER_CLOCK})
        EXPECT_TRUE(f.messageWindow().hasTimer(id)) << id;
    // The reconnect timer belongs to a lost link, and no link has been up yet.
    EXPECT_FALSE(f.messageWindow().hasTimer(TIMER_RECONNECT));
    const auto& bus = app->windows().windows();
    EXPECT_NE(std::find(bus.begin(), bus.end(), f.busWindow()), bus.end());
    EXPECT_NE(std::find(bus.begin(), bus.end(), f.session().dialog()->busWindow()), bus.end());
    // The first activation shows the login window.
    EXPECT_TRUE(pump([&] { return f.session().dialog()->isVisible(); }));
    EXPECT_EQ(offOk(), 0);
}

TEST_F(MainFrameTest, OrderOffCountsOnlyWhenStoredAsOneByte)
{
    // In the creation test order() is null because trading is off; here the wrongly sized value
    // replaces that setting, so the frame comes up with trading on although the number stored is
    // 1.
    KtRegistry(u"Tessel\\Config").WriteInt(u"OrderOff", 1);   // 4 bytes: ignored
    ASSERT_TRUE(startFrame());
    EXPECT_EQ(frame->orderOff(), 0);
    EXPECT_NE(frame->order(), nullptr);   // the trading control is asked for
    EXPECT_NE(frame->menuBar()->findChild<QMenu*>(QStringLiteral("menuOrder")), nullptr);
}

TEST_F(MainFrameTest, LoginThroughTheDialogAndScreenshot)
{
    QElapsedTimer started;
    started.start();
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    // Taken before the checks that follow, so that their waiting does not count towards the login
    // figure printed below.
    const qint64 loggedInMs = started.elapsed();
    EXPECT_FALSE(sim.waitForLine("login ok user=demo software=TESSEL").isEmpty());
    EXPECT_EQ(frame->panes().text(PANE_QUOTE_LINK), QStringLiteral("Quote: Login"));
    EXPECT_EQ(frame->panes().bar()->FindPaneColor(0)->bottomColor, kGreen);
    EXPECT_EQ(frame->session().linkState(), 2);
    EXPECT_EQ(watchLists()->watchQuoteUser(), u"demo") << "the lists are the user's";
    EXPECT_EQ(frame->session().login().userQuoteLogout, 0);
    EXPECT_FALSE(frame->session().dialog()->isVisible());
    // The first traffic shows within a tick of the login.
    ASSERT_TRUE(pump([this] { return frame->panes().text(PANE_TRAFFIC).startsWith(QStringLiteral("Traffic:")); }));
    std::printf("[ figures  ] start to quote login %lld ms, to first traffic shown %lld ms\n",
                static_cast<long long>(loggedInMs), static_cast<long long>(started.elapsed()));

    frame->resize(1280, 800);
    // Five 20 ms steps, each processing events, let the resize and the repaints settle before the
    // picture is taken.
    advance(100);
    const QImage shot = frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const std::string file = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/main_frame_after_login.png";
    EXPECT_TRUE(shot.save(QString::fromStdString(file), "PNG"));
    // Pane 101 is painted green at its bottom.
    const QRect pane = frame->panes().bar()->GetItemRect(0);
    EXPECT_GE(pane.height(), 14);
    // Right of the text, near the bottom of the gradient.
    const QPoint inBar = frame->panes().bar()->mapTo(frame.data(), pane.bottomRight() + QPoint(-6, -2));
    // The picture is of the whole frame, so the point is mapped from the bar to the frame first.
    // It is then used as a pixel position, which holds at a device pixel ratio of 1.
    const QColor colour = shot.pixelColor(inBar);
    // The bounds are loose because the pane is a gradient: the pixel only has to be clearly more
    // green than red, not equal to kGreen.
    EXPECT_GT(colour.green(), 150);
    EXPECT_LT(colour.red(), 150);
}

// The refusal the frame knows by its words is told in the interface's language; the server's
// English words would be the only English of a Chinese interface.
TEST_F(MainFrameTest, AWrongPasswordIsToldInTheInterfacesLanguage)
{
    // The language has to be set before the frame starts, and it belongs to the whole process, so
    // it must be taken back before the test can return.
    setenv("TESSEL_UI_LANGUAGE", "2052", 1);
    // The outcome is kept in a variable instead of asserted here: a failing ASSERT returns at once
    // and would skip unsetenv, leaving the later tests in this process with the other language.
    const bool started = startFrame();
    if (started)
        typeLogin("demo", "wrong");
    const bool told = started && pump([this] { return boxes.sawText(u"登录失败：账号或密码错误"); });
    unsetenv("TESSEL_UI_LANGUAGE");
    ASSERT_TRUE(told);
    EXPECT_FALSE(boxes.sawText(u"Login failed: unknown user or wrong password"));
}

TEST_F(MainFrameTest, WrongPasswordShowsTheServersTextAndStaysLoggedOut)
{
    ASSERT_TRUE(startFrame());
    // typeLogin() and not login(): the latter waits for quoteLoggedIn(), which a refused login
    // does not reach, so it would use up the whole patience and return false.
    typeLogin("demo", "wrong");
    ASSERT_TRUE(pump([this] { return boxes.sawText(u"Login failed: unknown user or wrong password"); }));
    EXPECT_FALSE(frame->quoteLoggedIn());
    EXPECT_EQ(frame->panes().text(PANE_QUOTE_LINK), QStringLiteral("Quote:Disconnect"));
    // The mark is 1 after a refusal and 0 after a successful login.
    EXPECT_EQ(frame->session().login().userQuoteLogout, 1);
    // F2 brings the login back with its controls usable.
    frame->OnCommand(ID_QUOTE_LOGIN);
    EXPECT_TRUE(frame->session().dialog()->isVisible());
    EXPECT_TRUE(frame->session().dialog()->loginButton()->isEnabled());
}

// F2 while logged in says so in a box with a title of its own.
TEST_F(MainFrameTest, QuoteLoginWhileLoggedInSaysSoInAReadableBox)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    const std::size_t before = boxes.calls().size();
    frame->OnCommand(ID_QUOTE_LOGIN);
    // No events are pumped between the command and this check, so the box must have been shown
    // before OnCommand returned.
    ASSERT_EQ(boxes.calls().size(), before + 1);
    EXPECT_EQ(boxes.calls().back().text, u"Already logged in to quotes");
    EXPECT_EQ(boxes.calls().back().caption, u"Prompt Info");
    EXPECT_TRUE(frame->quoteLoggedIn());
}

TEST_F(MainFrameTest, LostLinkStartsTheReconnectTimerAndLogsInAgain)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    advance(4500);   // the data centre takes one login per 4 s
    sim.command("drop");
    ASSERT_TRUE(pump([this] { return frame->session().linkState() == 4; }));
    EXPECT_TRUE(frame->messageWindow().hasTimer(TIMER_RECONNECT));
    EXPECT_FALSE(frame->quoteLoggedIn());
    EXPECT_EQ(frame->panes().text(PANE_QUOTE_LINK), QStringLiteral("Quote:Disconnect"));
    EXPECT_TRUE(boxes.calls().empty());   // automatic: nobody is asked
    // Moved by hand because pump() follows the wall clock and would need five real seconds to
    // reach the timer. The pump below then only waits for the server's answer.
    advance(5000);   // the reconnect timer's interval
    const bool again = pump([this] { return frame->quoteLoggedIn(); });
    ASSERT_TRUE(again);
    EXPECT_FALSE(sim.waitForLine("login ok user=demo").isEmpty());
    EXPECT_FALSE(sim.waitForLine("login ok user=demo").isEmpty());   // the second login
    // The timer may still be there when the login is first seen, so its end is waited for rather
    // than checked at once.
    ASSERT_TRUE(pump([this] { return !frame->messageWindow().hasTimer(TIMER_RECONNECT); }));
}

TEST_F(MainFrameTest, WithoutAutomaticReconnectTheUserIsAskedAndLogoutNeverReconnects)
{
    KtRegistry(u"Tessel\\UserData").WriteInt(u"IsAutoLink", 0);
    // The fixture's recorder answers yes by default, which here would accept the retry; with no,
    // the timer must stay off.
    boxes.setAnswer(platform::IDNO);
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    sim.command("drop");
    ASSERT_TRUE(pump([this] { return frame->session().linkState() == 4; }));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"Quote Disconnect\n Do you want to retry?");
    EXPECT_FALSE(frame->messageWindow().hasTimer(TIMER_RECONNECT));

    // A loss after the user logged out neither asks nor reconnects.
    KtRegistry(u"Tessel\\UserData").WriteInt(u"IsAutoLink", 1);
    // The running application holds its own copy of the setting, so both the stored value and this
    // copy are switched on. With automatic reconnect on, a missing timer below can only be put
    // down to the logout.
    app->settings().isAutoLink = 1;
    // Brings the dialog up again after the loss; login() then types into it once the four seconds
    // are over.
    frame->OnCommand(ID_QUOTE_LOGIN);
    advance(4500);   // the data centre takes one login per 4 s
    ASSERT_TRUE(login());
    boxes.setAnswer(platform::IDYES);
    frame->OnCommand(ID_QUOTE_LOGOUT);
    ASSERT_TRUE(pump([this] { return frame->session().linkState() == 4; }));
    EXPECT_FALSE(frame->messageWindow().hasTimer(TIMER_RECONNECT));
    // The last box is still the logout question, so the loss that followed it did not raise the
    // retry question.
    EXPECT_EQ(boxes.calls().back().text, u"Quote log out?");
}

TEST_F(MainFrameTest, TrafficAndServerClockPanesFollowTheServer)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    ASSERT_TRUE(pump([this] { return frame->panes().text(PANE_TRAFFIC).startsWith(QStringLiteral("Traffic:")); }));
    // Two seconds without commands bring the speed figure down to 0.00, the quiet state that the
    // later text is compared with.
    advance(2000);
    const QString before = frame->panes().text(PANE_TRAFFIC);
    EXPECT_TRUE(before.endsWith(QStringLiteral("Speed:(KB/S)0.00"))) << before.toStdString();
    // Each command makes the server send something, which must show up both in the total and in
    // the speed.
    for (int i = 0; i < 5; ++i)
        sim.command("time");
    // Stops at the first changed text, so the speed is read before a quiet interval can bring it
    // back to zero.
    ASSERT_TRUE(pump([&] { return frame->panes().text(PANE_TRAFFIC) != before; }));
    EXPECT_FALSE(frame->panes().text(PANE_TRAFFIC).endsWith(QStringLiteral("Speed:(KB/S)0.00")));
    // This local hides the fixture's clock for the rest of the test; advance() still moves the
    // fixture's own.
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(clock.match(frame->panes().text(PANE_CLOCK)).hasMatch()) << frame->panes().text(PANE_CLOCK).toStdString();
    // The supplier pane rotates every 3 s.
    const QString supplier = frame->panes().text(PANE_SUPPLIER);
    advance(3000);
    EXPECT_NE(frame->panes().text(PANE_SUPPLIER), supplier);
}

TEST_F(MainFrameTest, ClosingAsksSavesDisconnectsAndLeavesOffOk)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    frame->setConfirmOnClose(true);
    boxes.setAnswer(platform::IDNO);
    frame->close();
    EXPECT_FALSE(frame->destroyed());
    EXPECT_TRUE(control(*frame)->connected());
    EXPECT_EQ(boxes.calls().back().text, u"Do you want to exit?");
    KtRegistry user(u"Tessel\\UserData");
    // A refused close must leave no trace: this value is written only by the accepted close below,
    // where it is read back as -1.
    EXPECT_FALSE(platform::registry::getValue(user.KeyPath(), u"LastUserIndex{UserSeg1.dat}"));

    boxes.setAnswer(platform::IDYES);
    frame->close();
    // destroyed() is the frame's own state. The object itself lives on until the delete below,
    // which is why it can still be questioned here.
    EXPECT_TRUE(frame->destroyed());
    EXPECT_EQ(frame->quote(), nullptr);
    EXPECT_FALSE(frame->messageWindow().hasTimer(TIMER_RECONNECT));   // the loss by closing is not reconnected
    // Starts at 0 so that the -1 checked below must have come from the store.
    std::int32_t index = 0;
    EXPECT_TRUE(user.ReadInt(u"LastUserIndex{UserSeg1.dat}", index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(platform::registry::getValue(user.KeyPath(), u"TesselMainFromBar"));
    const auto& bus = app->windows().windows();
    EXPECT_EQ(std::find(bus.begin(), bus.end(), frame->busWindow()), bus.end());
    EXPECT_EQ(offOk(), 2);
    // The frame goes before the application because it was built with a reference to it, the same
    // order as in TearDown. Deleting it also clears the QPointer, so TearDown does not close it a
    // second time.
    delete frame.data();
    app.reset();
    EXPECT_EQ(offOk(), 1);
}

TEST_F(MainFrameTest, ClosingWritesTheSettingsFileOnceForAllItsSaves)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    // Made after the login so that the writes of starting and logging in are not counted; the zero
    // check below confirms the starting point.
    FileReplacements writes(platform::registry::storeFile());
    ASSERT_EQ(writes.count(), 0);
    closeFrame();
    ASSERT_TRUE(frame->destroyed());
    // Exactly one: several replacements would mean that the saves are written one by one, and none
    // that nothing reached the file. The value checked below shows that the frame's bar layout was
    // among them.
    EXPECT_EQ(writes.count(), 1);
    KtRegistry user(u"Tessel\\UserData");
    EXPECT_TRUE(platform::registry::getValue(user.KeyPath(), u"TesselMainFromBar"));
}

TEST_F(MainFrameTest, EndOfSessionClosesWithoutAsking)
{
    ASSERT_TRUE(startFrame());
    // With the question switched on, the empty list of boxes shows that OnEndSession() itself
    // passes it by.
    frame->setConfirmOnClose(true);
    frame->OnEndSession();
    EXPECT_TRUE(frame->destroyed());
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(MainFrameTest, TrayDoubleClickHidesAndRestoresTheFrame)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(pump([this] { return frame->isVisible(); }));
    // The same message is sent twice and works as a toggle: the first hides the visible frame, the
    // second shows it again. It is handled before sendMessage returns, so no pump is needed in
    // between.
    frame->sendMessage(WM_TRAYNOTIFY, 0, 0x203);
    EXPECT_FALSE(frame->isVisible());
    frame->sendMessage(WM_TRAYNOTIFY, 0, 0x203);
    EXPECT_TRUE(frame->isVisible());
}

// Copies a T out of a record at a byte offset; memcpy keeps this valid for offsets that are not
// aligned for T. There is no bounds check, so offset plus sizeof(T) must stay within data:
// field<std::int32_t>(data, 16) needs at least 20 bytes.
template <class T>
T field(const std::vector<std::uint8_t>& data, std::size_t offset)
{
    T v{};
    std::memcpy(&v, data.data() + offset, sizeof v);
    return v;
}

TEST_F(MainFrameTest, EveryControlEventIsResentOnTheBusInItsRecordShape)
{
    ASSERT_TRUE(startFrame());
    BusRecorder recorder, other;
    app->addHWnd(recorder.handle());
    app->addHWnd(other.handle());
    const std::int64_t held[] = {44};
    // 44 is the commodity carried by event 7 below, so that quote record is due to the first
    // recorder only.
    app->watchQuotes(recorder.handle(), held);   // the other window holds no registration
    platform::EventSinkMap& events = frame->quote()->events();
    const auto frameWindow = static_cast<platform::WPARAM>(platform::handleToInt(frame->busWindow()));
    using platform::Variant;
    std::int64_t symbols[] = {0x1234567890, 7};

    events.invokeEvent(1, std::vector<Variant>{Variant(std::int32_t(12)), Variant(std::int32_t(5)),
                                               Variant(std::int64_t(0x1122334455)), Variant(std::int32_t(-1))});
    events.invokeEvent(5, std::vector<Variant>{Variant(std::int64_t(11)), Variant(std::int64_t(22))});
    events.invokeEvent(6, std::vector<Variant>{Variant(std::int64_t(33)), Variant(std::int64_t(0))});
    events.invokeEvent(7, std::vector<Variant>{Variant(std::int64_t(44)), Variant(std::int16_t(-2)), Variant(std::int16_t(1))});
    // The event carries the address of the array as a 64-bit integer with a count beside it, so
    // the array must stay alive during the call. The window argument is wider than 32 bits on
    // purpose: of 0x700000077 only the low half, 0x77, is expected in the record.
    events.invokeEvent(8, std::vector<Variant>{Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(symbols))),
                                               Variant(std::int32_t(2)), Variant(std::int64_t(0x700000077))});
    events.invokeEvent(9, std::vector<Variant>{Variant(std::uint16_t(26)), Variant(std::int64_t(55)), Variant(std::int64_t(66))});

    // One record for each of the six events, in the order they were invoked, so seen[i] below can
    // be tied to its event by position.
    ASSERT_EQ(recorder.seen.size(), 6u);
    const auto& notice = recorder.seen[0];
    EXPECT_EQ(notice.event.Type, platform::BUS_QUOTENOTICE);
    // The fields end at byte 20 (4 + 4 + 8 + 4); the size is 24 because the 64-bit field makes the
    // record round up to a multiple of 8.
    EXPECT_EQ(notice.event.Size, 24);
    EXPECT_EQ(field<std::int32_t>(notice.data, 0), 12);
    EXPECT_EQ(field<std::int32_t>(notice.data, 4), 5);
    EXPECT_EQ(field<std::int64_t>(notice.data, 8), 0x1122334455);
    EXPECT_EQ(field<std::int32_t>(notice.data, 16), -1);
    EXPECT_EQ(notice.wParam, frameWindow);

    const struct {
        std::int32_t type;
        std::int64_t first, second;
    } his[] = {{platform::BUS_TICK, 11, 22}, {platform::BUS_HISTORY, 33, 0}};
    // Events 5 and 6 share one shape, two 64-bit numbers, and differ only in the type; they are
    // records 1 and 2.
    for (int i = 0; i < 2; ++i) {
        const auto& s = recorder.seen[1 + i];
        EXPECT_EQ(s.event.Type, his[i].type);
        EXPECT_EQ(s.event.Size, 16);
        EXPECT_EQ(field<std::int64_t>(s.data, 0), his[i].first);
        EXPECT_EQ(field<std::int64_t>(s.data, 8), his[i].second);
    }
    const auto& quote = recorder.seen[3];
    EXPECT_EQ(quote.event.Type, platform::BUS_QUOTE);
    EXPECT_EQ(quote.event.Size, 16);
    EXPECT_EQ(field<std::int32_t>(quote.data, 0), -2);   // widened with its sign
    EXPECT_EQ(field<std::int32_t>(quote.data, 4), 1);
    // The record's order differs from the event's: the event gives 44, -2, 1, while the record
    // holds -2 at 0, 1 at 4 and the commodity 44 at 8.
    EXPECT_EQ(field<std::int64_t>(quote.data, 8), 44);

    const auto& change = recorder.seen[4];
    EXPECT_EQ(change.event.Type, platform::BUS_SYMBOLCHANGE);
    EXPECT_EQ(change.event.Size, 16);
    EXPECT_EQ(field<std::int64_t>(change.data, 0), 0x1234567890);
    EXPECT_EQ(field<std::int32_t>(change.data, 8), 0x77);
    EXPECT_EQ(change.wParam, 0x77u);   // the event's window, not the frame
    // Of the two symbols passed, the first becomes the frame's current commodity.
    EXPECT_EQ(frame->currentCommodity(), 0x1234567890);

    const auto& cloud = recorder.seen[5];
    EXPECT_EQ(cloud.event.Type, platform::BUS_CLOUDSYN);
    EXPECT_EQ(cloud.event.Size, 24);
    EXPECT_EQ(field<std::uint16_t>(cloud.data, 0), 26);
    // The 16-bit field at 0 is followed by six bytes of padding, as the next field is 64 bits
    // wide.
    EXPECT_EQ(field<std::int64_t>(cloud.data, 8), 55);
    EXPECT_EQ(field<std::uint64_t>(cloud.data, 16), 66u);
    // The window without the quote's registration gets every other record.
    ASSERT_EQ(other.seen.size(), 5u);
    for (const auto& s : other.seen)
        EXPECT_NE(s.event.Type, platform::BUS_QUOTE);
    // Both recorders are locals while the application lives until TearDown, so they must leave its
    // list before they go out of scope.
    app->delHWnd(recorder.handle());
    app->delHWnd(other.handle());
    // The made-up commodity is not left for the close to look up and store.
    std::int64_t none[] = {0};
    events.invokeEvent(8, std::vector<Variant>{Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(none))),
                                               Variant(std::int32_t(1)), Variant(std::int64_t(0x700000077))});
}

TEST_F(MainFrameTest, SendQueueNoticeRunsTheWaitWindowUntilTheQueueIsNormal)
{
    ASSERT_TRUE(startFrame());
    platform::EventSinkMap& events = frame->quote()->events();
    using platform::Variant;
    bool ran = false;
    // Queued before the notice below because that call blocks in the wait window. The window's own
    // event loop runs this callback, whose notice with 3 in place of 1 ends the wait; without it
    // the call below would not return.
    QTimer::singleShot(0, [&] {
        ran = true;
        events.invokeEvent(1, std::vector<Variant>{Variant(std::int32_t(4098)), Variant(std::int32_t(3)),
                                                   Variant(std::int64_t(0)), Variant(std::int32_t(0))});
    });
    events.invokeEvent(1, std::vector<Variant>{Variant(std::int32_t(4098)), Variant(std::int32_t(1)),
                                               Variant(std::int64_t(500)), Variant(std::int32_t(0))});
    EXPECT_TRUE(ran);   // the modal window returned only after the queue was reported normal
}

} // namespace

namespace {

// Invokes event 1 as the quote control would, with the last two arguments zero, for notices that
// are told apart by their two type numbers alone. The frame has handled it when the call returns.
void notice(CMainFrame& frame, std::int32_t mainType, std::int32_t subType)
{
    using platform::Variant;
    frame.quote()->events().invokeEvent(1, std::vector<Variant>{Variant(mainType), Variant(subType),
                                                                 Variant(std::int64_t(0)), Variant(std::int32_t(0))});
}

TEST_F(MainFrameTest, AfterAnUncleanStartTheDocumentIsReopenedOnTheTenthTickAfterTheBasics)
{
    ASSERT_TRUE(startFrame());
    int reopened = 0;
    // The hook is replaced by a counter, so the test sees when a reopening is due without any
    // document being opened.
    frame->reopenDocument = [&] { ++reopened; };
    app->setUncleanStart(true);
    advance(3000);
    EXPECT_EQ(reopened, 0);   // no basics yet
    notice(*frame, 9, 16);
    EXPECT_EQ(app->reloadCountdown, 1);
    // The ticks are one second apart: nine pass here without effect, and the one second after them
    // brings the tenth.
    advance(9000);
    EXPECT_EQ(reopened, 0);
    advance(1000);
    EXPECT_EQ(reopened, 1);
    EXPECT_FALSE(app->uncleanStart());
    // More than ten further ticks, enough for a second round if the countdown had started over.
    advance(12000);
    EXPECT_EQ(reopened, 1);
}

TEST_F(MainFrameTest, NewServerNoticeLightsPane104ForOneSecond)
{
    ASSERT_TRUE(startFrame());
    notice(*frame, 15, 7);
    const int index = frame->panes().bar()->CommandToIndex(PANE_NOTICE);
    EXPECT_EQ(frame->panes().bar()->FindPaneColor(index)->bottomColor, kGreen);
    EXPECT_TRUE(frame->messageWindow().hasTimer(TIMER_NOTICE_PANE));
    // The pane goes back to the status bar's own face colour, not the application's.
    QPalette own = frame->panes().bar()->palette();
    own.setColor(QPalette::Button, QColor(1, 2, 3));
    frame->panes().bar()->setPalette(own);
    // The palette was changed after the pane was lit, so finding its colour afterwards shows that
    // the face colour is read when the timer fires and not remembered from before.
    advance(1000);
    EXPECT_EQ(frame->panes().bar()->FindPaneColor(index)->bottomColor, platform::rgb(1, 2, 3));
    EXPECT_FALSE(frame->messageWindow().hasTimer(TIMER_NOTICE_PANE));
    // The same pane also takes red, for a notice with another subtype.
    notice(*frame, 15, 10);
    EXPECT_EQ(frame->panes().bar()->FindPaneColor(index)->bottomColor, kRed);
}

} // namespace

namespace {

TEST_F(MainFrameTest, ServerCommandLogIsOpenedWhenTheDebugSwitchIsSet)
{
    // Stored before the start because the log is opened while the application comes up.
    KtRegistry(u"Tessel\\Debug").WriteByte(u"ServerCmdToFile", 1);
    ASSERT_TRUE(startFrame());
    const std::filesystem::path folder = app->paths().dataRoot + "Quote/Log/";
    std::vector<std::string> logs;
    // The iterator throws if the folder does not exist, so a log folder that was not made fails
    // the test here.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        logs.push_back(entry.path().filename().string());
    // Has to stop the test when it fails, since logs[0] is read next.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}\\.slog$")).match(QString::fromStdString(logs[0])).hasMatch())
        << logs[0];
}

} // namespace
