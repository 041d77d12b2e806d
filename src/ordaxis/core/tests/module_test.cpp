// The control's module: server-set choice, dated-file clean-up and the keyboard hook.
#include "control_fixture.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/nm_message_box.h"

#include <QCoreApplication>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QWidget>

#include <fstream>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// The expected value for a key that must give no command.
std::optional<std::uint32_t> none = std::nullopt;

// An order window as the hook sees it: a widget with a message window inside.
class RecordingWindow : public platform::Wnd {
public:
    using Wnd::Wnd;
    // The wParam of each WM_COMMAND in order of arrival, so a test can check both which commands
    // came and their sequence.
    std::vector<std::uint64_t> commands;

protected:
    // Other messages are dropped and nothing is passed on to the base class, so the list holds
    // commands alone.
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM) override
    {
        if (msg == WM_COMMAND)
            commands.push_back(wParam);
        return 0;
    }
};

// A key typed into a window, as the window system delivers it.
void type(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers);
    // sendEvent delivers before it returns, so the event may live on the stack and a test can look
    // at the commands straight after.
    QCoreApplication::sendEvent(window, &event);
}

// Press and release are two events, and a key may give a command on either or on both.
void click(QWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    type(window, QEvent::KeyPress, key, modifiers);
    type(window, QEvent::KeyRelease, key, modifiers);
}

} // namespace

TEST(OrdaxisModule, KeysBecomeCommandsOnlyUnderTheirConditions)
{
    const struct {
        std::uint32_t vk;
        // up marks a release. alt and altHeld are separate arguments, but they have the same value
        // in every row here.
        bool up, alt, ctrl, altHeld;
        std::optional<std::uint32_t> command;
    } cases[] = {
        {13, false, false, false, false, none},   {13, true, false, false, false, 0xFFF1},
        {39, false, false, false, false, 39},     {39, true, false, false, false, 0xFFF2},
        {37, false, false, false, false, 37},     {37, true, false, false, false, 0xFFF3},
        {27, false, false, false, false, none},   {27, true, false, false, false, 0xFFF4},
        {38, true, false, false, false, 0xFFF5},  {40, true, false, false, false, 0xFFF6},
        {40, false, false, false, false, none},
        {'A', false, false, true, false, 97},     {'A', true, false, true, false, 97},
        {'A', false, true, false, true, 65},      {'A', false, false, false, false, none},
        {'B', false, false, true, false, 66},     {'B', false, true, false, true, 66},
        {'S', true, true, false, true, 83},       {'L', false, false, true, false, 76},
        {'L', false, true, false, true, none},    {'N', false, false, true, false, 78},
        {'F', false, true, false, true, none},    {'F', true, true, false, true, 70},
        {'F', true, false, false, false, none},   {'K', false, true, false, true, 75},
        {'C', true, true, false, true, 67},       {'C', false, false, true, false, none},
        {'Z', false, true, true, true, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COrdaxisApp::KeyCommand(c.vk, c.up, c.alt, c.ctrl, c.altHeld), c.command)
            << c.vk << " up " << c.up << " alt " << c.alt << " ctrl " << c.ctrl;
}

TEST(OrdaxisModule, TheHookSendsTypedKeysToTheTargetWindow)
{
    app();
    COrdaxisApp& module = COrdaxisApp::instance();
    QWidget window;
    RecordingWindow target(&window);
    window.resize(200, 100);
    window.show();
    // A top-level widget has its native window only once it has been shown, so this comes after
    // show().
    QWindow* native = window.windowHandle();
    ASSERT_NE(native, nullptr);

    COrdaxisApp::keyboardTarget = target.handle();
    click(native, Qt::Key_Return);
    click(native, Qt::Key_Right);
    click(native, Qt::Key_A, Qt::ControlModifier);
    // Return gives a command on release only (0xFFF1), Right on both (39, then 0xFFF2), and Ctrl+A
    // gives 97 twice: three clicks, five commands.
    EXPECT_EQ(target.commands, (std::vector<std::uint64_t>{0xFFF1, 39, 0xFFF2, 97, 97}));

    // A single press of Z without modifiers must clear both flags; no release is sent.
    module.keyFlags[0] = module.keyFlags[1] = 1;
    type(native, QEvent::KeyPress, Qt::Key_Z);
    EXPECT_EQ(module.keyFlags[0] + module.keyFlags[1], 0);
    // The target is static and outlives this test. Left set, it would name a window that is gone,
    // and the next test relies on having no target.
    COrdaxisApp::keyboardTarget = nullptr;
}

TEST(OrdaxisModule, WithoutATargetTheActiveWindowsOwnMessageWindowGetsTheKeys)
{
    app();
    COrdaxisApp::instance();
    QMainWindow window;   // its layout is a child that comes before the message window
    RecordingWindow target(&window);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    // Activation arrives through the event loop, so events are pumped in turns of up to 50 ms
    // until the window is active, for about 30 seconds at most.
    while (QApplication::activeWindow() != &window && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    click(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(target.commands, (std::vector<std::uint64_t>{0xFFF1}));
}

TEST_F(ControlTest, TheServerSetIsDrawnFromTheStoredSets)
{
    makeControl();
    KtRegistry link(u"Order\\Link");
    link.WriteInt(u"SeverCount", 3);
    link.WriteString(u"Host", u"active.example");
    link.WriteString(u"Host0", u"first.example");
    link.WriteString(u"Host1", u"second.example");
    link.WriteInt(u"CAType0", 0);
    link.WriteInt(u"CAType1", 2);
    // Reads the store anew on each call, so every check sees what the last draw wrote.
    auto activeHost = [&link] {
        char16_t host[200] = {};
        link.ReadString(u"Host", host, 200);
        return std::u16string(host);
    };
    // The drawn number is reduced by the set count: with 3 sets, 2 picks index 2, for which no
    // Host2 was written, 4 picks index 1 and 3 picks index 0.
    COrdaxisApp::SelectOrderServer([] { return 2u; });   // a third set does not exist: nothing
    EXPECT_EQ(activeHost(), u"active.example");
    COrdaxisApp::SelectOrderServer([] { return 4u; });
    EXPECT_EQ(activeHost(), u"second.example");
    std::int32_t caType = 0;
    // The other values of a set move with its host: CAType1 holds 2, and caType starts at 0, so
    // the 2 must come from the store.
    EXPECT_TRUE(link.ReadInt(u"CAType", caType));
    EXPECT_EQ(caType, 2);
    COrdaxisApp::SelectOrderServer([] { return 3u; });
    EXPECT_EQ(activeHost(), u"first.example");
    link.WriteInt(u"SeverCount", 0);   // counts as one set
    link.WriteString(u"Host0", u"only.example");
    // With one set every draw lands on index 0, here 7. Host0 was rewritten so that this result
    // differs from the previous one.
    COrdaxisApp::SelectOrderServer([] { return 7u; });
    EXPECT_EQ(activeHost(), u"only.example");
}

TEST(OrdaxisModule, OldDatedFilesGoByCalendarDays)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    const std::string folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/dated/";
    // Files left by an earlier run would change the counts below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The last three must survive any date: one has no date, one has month 13 and day 99, one is
    // too short.
    for (const char* name : {"20200229.txt", "20200323.txt", "20200324.txt", "notes.txt", "20201399.txt", "2020.txt"})
        std::ofstream(folder + name) << "x";
    EXPECT_EQ(COrdaxisApp::DeleteOldDatedFiles(folder, 20200302), 0);   // two days across a month end
    // On 30 March the file of the 23rd is 7 days old and goes, while that of the 24th is 6 days
    // old and stays. The return value is the number of files deleted.
    EXPECT_EQ(COrdaxisApp::DeleteOldDatedFiles(folder, 20200330), 2);
    for (const char* gone : {"20200229.txt", "20200323.txt"})
        EXPECT_FALSE(std::filesystem::exists(folder + gone)) << gone;
    for (const char* kept : {"20200324.txt", "notes.txt", "20201399.txt", "2020.txt"})
        EXPECT_TRUE(std::filesystem::exists(folder + kept)) << kept;
    // 0 is no calendar date, so nothing is deleted, although a dated file is still there.
    EXPECT_EQ(COrdaxisApp::DeleteOldDatedFiles(folder, 0), 0);
}
