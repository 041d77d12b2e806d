// The frame's own commands, its toolbars in two languages, the skins and the notice windows.
#include "bus_recorder.h"
#include "child_windows.h"
#include "main_frame_fixture.h"

#include "basic/controls/explorer.h"
#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "platform/tests/recording_browser.h"
#include "platform/web_browser.h"
#include "tessel/frame/app_services.h"
#include "tessel/frame/fade_window.h"
#include "tessel/notices/notice_windows.h"
#include "tessel/notices/notices.h"
#include "tessel/frame/tool_bar_config.h"
#include "quonda/drivers/dispids.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>
#include <limits>

using namespace tessel;

namespace {

class FrameCommandsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // The hook captures this, so it must not outlast the fixture; the one it replaces is kept
        // for TearDown.
        previousHook = platform::setWebAddressHook([this](const QUrl& url) {
            opened << url;
            return browserFound;
        });
    }
    void TearDown() override
    {
        // The hook stays in place while the base class tears down and is exchanged before the
        // fixture is destroyed.
        MainFrameTest::TearDown();
        platform::setWebAddressHook(std::move(previousHook));
    }
    QString dataFile(const QString& name) const
    {
        // The parts are joined as plain text, so dataRoot has to end in a slash.
        return QString::fromStdString(app->paths().dataRoot) + "Quote/Config/" + name;
    }
    void shoot(QWidget* w, const char* name)
    {
        // The pictures go to the folder named by TESSEL_TEST_SCRATCH, which has to be set and to
        // exist, or the save fails the test.
        const QString file = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/" + name;
        EXPECT_TRUE(w->grab().save(file, "PNG")) << name;
    }
    bool buttonEnabled(ToolBarConfig::Bar bar, unsigned id) const
    {
        // buttonAt takes a position, not a command id, so the id is translated first; it has to be
        // one that this bar carries.
        basic::Wn_ImageToolBar* toolBar = frame->toolBars()->toolBar(bar);
        return toolBar->buttonAt(toolBar->CommandToIndex(id))->isEnabled();
    }

    platform::testing::RecordingBrowserEngine browsers;
    platform::WebAddressHook previousHook;
    QList<QUrl> opened;
    // What the hook answers: false plays a desktop on which no browser could be started.
    bool browserFound = true;
};

TEST_F(FrameCommandsTest, ToolbarsInEnglishAndTraditionalChinese)
{
    // The edition is written before startFrame, so that the bars are built from it.
    writeConfigIni("[MenuInfo]\r\nType=ZQ-Prime\r\n");
    for (const char* language : {"1033", "1028"}) {
        ::setenv("TESSEL_UI_LANGUAGE", language, 1);
        ASSERT_TRUE(startFrame());
        frame->show();
        frame->resize(1280, 720);
        advance(100);
        ToolBarConfig& toolBarSet = *frame->toolBars();
        EXPECT_EQ(toolBarSet.toolBar(ToolBarConfig::Market)->buttonCount(), 13);
        EXPECT_EQ(toolBarSet.toolBar(ToolBarConfig::Main)->buttonAt(0)->text(),
                  QString(language) == "1033" ? QStringLiteral("Portfolio") : QStringLiteral("自選報價"));
        // Buttons whose window does not exist yet are disabled; the frame's own work.
        EXPECT_TRUE(buttonEnabled(ToolBarConfig::Main, 32855));
        EXPECT_TRUE(buttonEnabled(ToolBarConfig::Zoom, 32954));
        // The strategy window needs the trading control.
        EXPECT_EQ(buttonEnabled(ToolBarConfig::Main, 509), frame->order() && frame->order()->control());
        EXPECT_TRUE(buttonEnabled(ToolBarConfig::Main, 140));
        EXPECT_TRUE(buttonEnabled(ToolBarConfig::Market, 40006));
        EXPECT_TRUE(buttonEnabled(ToolBarConfig::Market, 50003));
        EXPECT_FALSE(buttonEnabled(ToolBarConfig::Market, 40007));
        shoot(frame, QString(language) == "1033" ? "main_frame_toolbars_en.png" : "main_frame_toolbars_zh_tw.png");
        // The frame goes first and the application after it, so the next round's startFrame builds
        // both anew in the other language.
        closeFrame();
        delete frame.data();
        app.reset();
    }
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
}

TEST_F(FrameCommandsTest, BarCommandsHideAndShowTheBarsWithRadioMarks)
{
    ASSERT_TRUE(startFrame());
    // isVisible is true only when the ancestors are shown too, so the last check needs the frame
    // on screen; isHidden reads the bar's own state.
    frame->show();
    advance(50);
    ToolBarConfig& toolBarSet = *frame->toolBars();
    // The narrower of the two hiding commands: the main and link bars go, the market bar stays.
    frame->OnCommand(40002);
    EXPECT_TRUE(toolBarSet.toolBar(ToolBarConfig::Main)->isHidden());
    EXPECT_TRUE(toolBarSet.toolBar(ToolBarConfig::Link)->isHidden());
    EXPECT_FALSE(toolBarSet.toolBar(ToolBarConfig::Market)->isHidden());
    EXPECT_TRUE(frame->action(40002)->isChecked());
    EXPECT_FALSE(frame->action(40001)->isChecked());
    // This one takes the market bar and the option bar as well, and the mark moves to it.
    frame->OnCommand(40004);
    EXPECT_TRUE(toolBarSet.toolBar(ToolBarConfig::Market)->isHidden());
    EXPECT_TRUE(bars->optBar()->isHidden());
    EXPECT_TRUE(frame->action(40004)->isChecked());
    // Brings the bars back and takes the mark. The full-screen step below relies on a bar being
    // shown here, since the same command would otherwise show instead of hide.
    frame->OnCommand(40001);
    EXPECT_FALSE(toolBarSet.toolBar(ToolBarConfig::Main)->isHidden());
    EXPECT_TRUE(frame->action(40001)->isChecked());

    // Full screen: one bar still shown hides everything, then brings everything back.
    frame->OnCommand(40005);
    EXPECT_TRUE(toolBarSet.toolBar(ToolBarConfig::Main)->isHidden());
    EXPECT_TRUE(toolBarSet.toolBar(ToolBarConfig::Market)->isHidden());
    EXPECT_TRUE(bars->treeBar()->isHidden());
    EXPECT_TRUE(bars->listBar()->isHidden());
    frame->OnCommand(40005);
    EXPECT_FALSE(toolBarSet.toolBar(ToolBarConfig::Main)->isHidden());
    EXPECT_FALSE(toolBarSet.toolBar(ToolBarConfig::Market)->isHidden());
    EXPECT_FALSE(bars->treeBar()->isHidden());
    EXPECT_FALSE(bars->listBar()->isHidden());

    // Tree and list go together: hidden when both show, else both shown.
    frame->OnCommand(32855);
    EXPECT_TRUE(bars->treeBar()->isHidden() && bars->listBar()->isHidden());
    // Leaves one bar shown and the other hidden. The next command must then show both; a plain
    // flip of each bar would show the tree and hide the list.
    bars->listBar()->show();
    frame->OnCommand(32855);
    EXPECT_TRUE(bars->treeBar()->isVisible() && bars->listBar()->isVisible());
}

TEST_F(FrameCommandsTest, FontCommandsSendTheirBusRecordsBehindTheWaitCover)
{
    ASSERT_TRUE(startFrame());
    frame->show();
    BusRecorder recorder;
    std::vector<bool> covered;
    // The cover is sampled at the moment each record arrives, which proves that it is up before
    // the record is sent and not merely by the end of the command.
    recorder.onRecord = [&](const platform::BusEvent&) { covered.push_back(currentWaitCover() != nullptr); };
    app->addHWnd(recorder.handle());
    for (int id : {32954, 32955, 33000})
        frame->OnCommand(id);
    // Asserted, not just expected, because the lines below index up to entry 2.
    ASSERT_EQ(recorder.seen.size(), 3u);
    // Commands 32954, 32955 and 33000 give record types 12, 13 and 15, in the order sent.
    EXPECT_EQ(recorder.seen[0].event.Type, 12);
    EXPECT_EQ(recorder.seen[1].event.Type, 13);
    EXPECT_EQ(recorder.seen[2].event.Type, 15);
    // wParam names the sender: the handle of the frame's bus window as an integer.
    EXPECT_EQ(recorder.seen[0].wParam, static_cast<platform::WPARAM>(platform::handleToInt(frame->busWindow())));
    EXPECT_EQ(covered, (std::vector<bool>{true, true, true}));
    // The cover is still there after the last command because its fade runs on timers, which need
    // the event loop that pump turns below.
    ASSERT_NE(currentWaitCover(), nullptr);
    EXPECT_EQ(currentWaitCover()->fadeStep, 80);
    EXPECT_TRUE(pump([] { return currentWaitCover() == nullptr; })) << "the cover fades away";
    // The recorder is a local of this test, so its handle leaves the bus before it is destroyed.
    app->delHWnd(recorder.handle());
}

// The font keys as typed on either keyboard: "*" and "+" from the keypad, or with Shift from
// the main keyboard (Alt+Shift+8, Alt+Shift+=); "-" from either.
TEST_F(FrameCommandsTest, TheFontKeysWorkFromTheKeypadAndFromTheMainKeyboard)
{
    ASSERT_TRUE(startFrame());
    frame->show();
    ASSERT_TRUE(login());   // the login dialog goes: the keys reach the main window
    BusRecorder recorder;
    app->addHWnd(recorder.handle());
    // Each pair of rows types the same key in two ways and expects one record type, the types
    // being those the font commands send: 15, 12 and 13.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int32_t busType;
    } keys[] = {
        {Qt::Key_Asterisk, Qt::AltModifier | Qt::KeypadModifier, 15}, {Qt::Key_Asterisk, Qt::AltModifier | Qt::ShiftModifier, 15},
        {Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier, 12},     {Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier, 12},
        {Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier, 13},    {Qt::Key_Minus, Qt::AltModifier, 13},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(k.modifiers, k.key)).toString().toStdString());
        // Each command's wait cover goes before the next key.
        ASSERT_TRUE(pump([] { return currentWaitCover() == nullptr; }));
        // Activation is asynchronous, so the key waits until the frame really is the active
        // window; otherwise it might be typed before the frame can take it.
        frame->activateWindow();
        ASSERT_TRUE(pump([this] { return QApplication::activeWindow() == frame; }));
        // Emptied for each key, so that the size of 1 below fails both for a key that does nothing
        // and for one that fires twice.
        recorder.seen.clear();
        QTest::keyClick(frame->windowHandle(), k.key, k.modifiers);
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0].event.Type, k.busType);
    }
    EXPECT_TRUE(pump([] { return currentWaitCover() == nullptr; })) << "the last cover fades away";
    app->delHWnd(recorder.handle());
}

TEST_F(FrameCommandsTest, DarkSkinStoresReplacesSkinFilesRecoloursAndTellsTheBus)
{
    // The skin's files are laid into the program folder before the start. QuoteSkin.dat and
    // KLineSkin.dat are missing from the user's folder, while Kept.dat will exist in both.
    const QString dark = QString::fromStdString(programFolder_.string()) + "/Skin/DarkSkin/";
    QDir().mkpath(dark);
    for (const char* name : {"QuoteSkin.dat", "KLineSkin.dat", "Kept.dat"}) {
        QFile f(dark + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dark");
    }
    ASSERT_TRUE(startFrame());
    frame->show();
    frame->resize(1000, 700);
    // An empty name gives the folder itself, which must exist before files can be opened for
    // writing in it.
    QDir().mkpath(dataFile(""));
    // Three fates: OldSkin.dat is removed, Kept.dat stays although the skin brings a file of that
    // name, and Layout.dat is not touched.
    for (const char* name : {"OldSkin.dat", "Kept.dat", "Layout.dat"}) {
        QFile f(dataFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("user");
    }
    BusRecorder recorder;
    app->addHWnd(recorder.handle());
    frame->OnCommand(33046);

    // Read below KtRegistry to see the raw bytes: the skin number 1 is stored as four bytes,
    // lowest first.
    const auto stored = platform::registry::getValue(KtRegistry(u"Tessel\\UserData").KeyPath(), u"SkinType");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_FALSE(QFile::exists(dataFile("OldSkin.dat")));
    for (const char* name : {"QuoteSkin.dat", "KLineSkin.dat"}) {
        QFile f(dataFile(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.readAll(), "dark");
    }
    QFile kept(dataFile("Kept.dat"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "user") << "an existing file is not replaced";
    EXPECT_TRUE(QFile::exists(dataFile("Layout.dat")));

    // One record for the whole change, sent with the same four bytes that were stored, so a
    // receiver learns the new skin from the record itself.
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].event.Type, 26);
    EXPECT_EQ(recorder.seen[0].event.Size, 4);
    EXPECT_EQ(recorder.seen[0].data, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    // Popup 12 is the skin menu: its first item stands for the light skin, number 0, and its
    // second for the dark one, number 1.
    EXPECT_TRUE(frame->contextPopup(12)->actions().at(1)->isChecked());
    app->delHWnd(recorder.handle());

    advance(50);
    const QImage shot = frame->grab().toImage();
    for (QTreeWidget* view : {frame->findChild<QTreeWidget*>("1014"), bars->listControl()}) {
        ASSERT_NE(view, nullptr);
        // A point 4 px in from the viewport's lower right corner, chosen to meet background and
        // not an item's text. It is mapped to the frame because the picture is of the whole frame.
        const QPoint inside = view->viewport()->mapTo(frame.data(), QPoint(view->viewport()->width() - 4,
                                                                           view->viewport()->height() - 4));
        EXPECT_EQ(shot.pixelColor(inside), QColor(8, 39, 65)) << view->objectName().toStdString();
    }
    shoot(frame, "main_frame_dark_skin.png");
    // The light skin gives the tree and the list the window colours of the frame's own palette.
    QPalette own = frame->palette();
    // A colour unlike a usual default, so that finding it in the list shows that it came from the
    // frame's palette and not from a constant.
    own.setColor(QPalette::Base, QColor(250, 240, 200));
    frame->setPalette(own);
    frame->OnCommand(33045);
    EXPECT_EQ(frame->skinType(), 0);
    EXPECT_EQ(bars->listControl()->palette().color(QPalette::Base), QColor(250, 240, 200));
    EXPECT_TRUE(frame->contextPopup(12)->actions().at(0)->isChecked());
}

TEST_F(FrameCommandsTest, OrderMenuShowsTheEditionsSizeItemsFromItsFirstDropAndDropsDownUnderItsButton)
{
    // Edition and trading switch are both stored before startFrame, so that the frame is built
    // with them.
    writeConfigIni("[MenuInfo]\r\nType=BRYX\r\n");
    KtRegistry(u"Tessel\\Config").WriteByte(u"OrderOff", 0);
    ASSERT_TRUE(startFrame());
    frame->show();
    advance(50);
    QMenu* order = frame->contextPopup(5);
    EXPECT_EQ(order, frame->menuAt(MenuPlace::Order));   // the bar's Order menu is popup 5
    // The foreign and quick order size pairs sit in popups 13 and 14, hidden until the menu
    // first opens.
    for (int id : {50005, 50006, 50007, 50008})
        EXPECT_FALSE(frame->action(id)->isVisible()) << id;
    // Drops popup 5 down under its button on the main bar. The four items are checked after this
    // and the next drop-down have both been opened.
    frame->OnCommand(32967);
    frame->OnCommand(32968);
    for (int id : {50005, 50006, 50007, 50008})
        EXPECT_TRUE(frame->action(id)->isVisible()) << id;
    EXPECT_EQ(frame->action(50005)->text(), "FOrder Def");
    EXPECT_EQ(frame->action(50006)->text(), "FOrder Big");
    EXPECT_TRUE(frame->contextPopup(13)->actions().contains(frame->action(50005)));
    EXPECT_TRUE(frame->contextPopup(14)->actions().contains(frame->action(50008)));
    EXPECT_TRUE(order->isVisible());
    basic::Wn_ImageToolBar* main = frame->toolBars()->toolBar(ToolBarConfig::Main);
    // The rectangle is in the toolbar's coordinates and the menu's position in the screen's, hence
    // the mapping. bottomLeft is the last pixel row inside the button: for a button 38 px high at
    // y 0, that is 37.
    const QRect button = main->GetItemRect(main->CommandToIndex(32967));
    EXPECT_EQ(order->pos(), main->mapToGlobal(button.bottomLeft()));
    // An open popup takes mouse and key input, so it is closed before the fixture tears down.
    order->hide();
}

TEST_F(FrameCommandsTest, ADropDownWithoutItsButtonReportsTheMissingButton)
{
    ASSERT_TRUE(startFrame());
    frame->OnCommand(502);   // the skin popup: no toolbar carries 502
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"Find ToolBarID Error");
    // The box comes in place of the menu: without a button there is no point to open it under.
    EXPECT_FALSE(frame->contextPopup(12)->isVisible());
}

TEST_F(FrameCommandsTest, HomeAndHelpPagesOpenOnlyWebAddresses)
{
    ASSERT_TRUE(startFrame());
    KtRegistry config(u"Tessel\\Config");
    config.WriteString(u"HomeUrl", u"https://home.example/start");
    // A local file address is stored for the help page; command 510 must then open nothing.
    config.WriteString(u"ReadMeUrl", u"file:///usr/bin/xterm");
    frame->OnCommand(500);
    frame->OnCommand(510);
    // Two commands ran but one address arrived, so the file address did not even reach the hook.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://home.example/start")});
    // The frame stays up while the value changes, so the address has to be read at each command
    // and not kept from the start.
    config.WriteString(u"ReadMeUrl", u"http://help.example/manual");
    frame->OnCommand(510);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.back(), QUrl("http://help.example/manual"));
}

// Without a web browser the community page and the edition's home page say so in a box titled by
// their item, in the interface's language, with the address to open by hand; the home page's
// button, a picture without a caption as an installation has it, titles the box by its tip.
TEST_F(FrameCommandsTest, WithoutAWebBrowserTheCommunityAndHomePagesSaySoWithTheirAddress)
{
    const QString pictures = QString::fromStdString(programFolder_.string()) + "/ToolBarBmp/EM/";
    QDir().mkpath(pictures);
    // The strip has to be on disk before startFrame, because the bars load their pictures while
    // the frame is built.
    QImage strip(48 * 20, 38, QImage::Format_RGB32);
    strip.fill(Qt::darkCyan);
    ASSERT_TRUE(strip.save(pictures + "2.bmp", "BMP"));
    ASSERT_TRUE(startFrame());
    // Without pictures the home button would show a caption, and the box title below would no
    // longer test the tip.
    ASSERT_TRUE(frame->toolBars()->toolBar(ToolBarConfig::Edition)->hasImages());
    KtRegistry(u"Tessel\\Config").WriteString(u"HomeUrl", u"https://home.example/start");
    browserFound = false;
    struct Case {
        const char* language;
        std::u16string_view sentence;
    };
    // The language changes while the same frame runs, so the sentence must be looked up when the
    // box is made.
    for (const Case& c : {Case{"1033", u"No web browser was found to open this page."},
                          Case{"2052", u"找不到网页浏览器，无法打开此网页。"}, Case{"1028", u"找不到網頁瀏覽器，無法開啟此網頁。"}}) {
        ::setenv("TESSEL_UI_LANGUAGE", c.language, 1);
        for (const auto& [id, address] : {std::pair{507, u"https://www.tessel-terminal.example/community/"},
                                          std::pair{500, u"https://home.example/start"}}) {
            // Counted anew for each command, so that exactly one more box is required, whatever
            // came before.
            const std::size_t before = boxes.calls().size();
            frame->OnCommand(id);
            ASSERT_EQ(boxes.calls().size(), before + 1) << c.language << " " << id;
            const platform::MessageBoxCall box = boxes.calls().back();
            // The start and the end are checked separately, which leaves the layout between
            // sentence and address open.
            EXPECT_TRUE(box.text.starts_with(c.sentence)) << c.language << " " << id;
            EXPECT_TRUE(box.text.ends_with(address)) << c.language << " " << id;
            EXPECT_FALSE(box.caption.empty()) << id;
        }
    }
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    // A copy, so its size still stands for the count before the last command. The loop ends with
    // language 1028, commands 507 and then 500, so the last two boxes are the community page's and
    // the home page's.
    const std::vector<platform::MessageBoxCall> calls = boxes.calls();
    EXPECT_EQ(calls[calls.size() - 2].caption, u"FaceBook");
    EXPECT_EQ(calls.back().caption, u"MVRA");
    // With a browser nothing is said.
    browserFound = true;
    frame->OnCommand(507);
    EXPECT_EQ(boxes.calls().size(), calls.size());
}

TEST_F(FrameCommandsTest, ServerNoticeIsWrittenInTheSystemCodePageAndShown)
{
    // Set before startFrame, which builds the frame's features from this list; Notices brings the
    // two notice windows.
    features = {WatchLists::make, classTreeBars(), Notices::make};
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    // The time is printed for information and no check depends on it.
    QElapsedTimer timer;
    timer.start();
    sim.command("frame 12 13 cnt=0,msgtp=1,msg=<html><body><h1>Market notice</h1><p>Opening delayed</p></body></html>,cnt=-1,");
    // The window can be looked up at once because it is made hidden with the frame; the notice
    // merely shows it.
    auto* notice = childWindow<Dlg_NoticeHtml>(*frame);
    ASSERT_NE(notice, nullptr);
    // The notice travels over the simulated link, so the event loop has to run until it arrives.
    ASSERT_TRUE(pump([&] { return notice->isVisible(); }));
    std::printf("[ figures  ] server notice to notice window shown: %lld ms\n", static_cast<long long>(timer.elapsed()));
    QFile file(dataFile("Msg.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the text of the msg field alone, without the fields around it.
    EXPECT_EQ(file.readAll(), "<html><body><h1>Market notice</h1><p>Opening delayed</p></body></html>");
    EXPECT_EQ(notice->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(notice->size(), QSize(800, 600));
    ASSERT_NE(browsers.last, nullptr);
    EXPECT_EQ(notice->browser()->get_LocationURL(), "File://" + dataFile("Msg.html"));
    EXPECT_TRUE(browsers.last->restricted);
    EXPECT_EQ(notice->browser()->geometry(), QRect(0, 0, 800, 600));
    shoot(notice, "notice_html.png");

    // A write that fails keeps the last file and still runs the notice command.
    notice->hide();
    // remove also closes the file, still open from the reading above. A folder then takes its
    // name, so opening it for writing fails even for a user whom permission bits would not stop.
    ASSERT_TRUE(file.remove());
    ASSERT_TRUE(QDir().mkpath(dataFile("Msg.html")));
    sim.command("frame 12 13 cnt=0,msgtp=1,msg=<p>second</p>,cnt=-1,");
    // The box is the sign that the notice command ran after the failed write, so waiting for it
    // also makes the visibility check below meaningful.
    ASSERT_TRUE(pump([&] { return !boxes.calls().empty(); }));
    EXPECT_EQ(boxes.calls().back().text, u"  No notices") << "the no-notice text";
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(FrameCommandsTest, NoticeWindowsKeepTheirMinimumAndTheirPlace)
{
    features = {WatchLists::make, classTreeBars(), Notices::make};
    ASSERT_TRUE(startFrame());
    auto* html = childWindow<Dlg_NoticeHtml>(*frame);
    auto* text = childWindow<Dlg_NoticeMsg>(*frame);
    ASSERT_TRUE(html && text);
    EXPECT_FALSE(html->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(html->windowTitle(), "Notice");
    EXPECT_EQ(text->windowTitle(), "NoticeMsg");
    EXPECT_EQ(text->okButton()->text(), "Enter");
    // Both sizes are below the windows' minimum and are raised to it: 300 by 200 becomes 800 by
    // 600, and 100 by 100 becomes 400 by 400.
    html->resize(300, 200);
    text->resize(100, 100);
    EXPECT_EQ(html->size(), QSize(800, 600));
    EXPECT_EQ(text->size(), QSize(400, 400));

    text->setNoticeText(QStringLiteral("Trading halted in 2330 until 10:30.\nRegistration closes at 14:00."));
    // Above the minimum of 400 by 400, so the size is taken as given and the layout can be worked
    // out from 500 and 450.
    text->setGeometry(10, 20, 500, 450);
    text->show();
    advance(20);
    EXPECT_EQ(text->edit()->geometry(), QRect(0, 0, 500, 450 - text->okButton()->height()));
    // QRect::bottom is y + height - 1, so a button that ends flush with a window 450 px high gives
    // 449.
    EXPECT_EQ(text->okButton()->geometry().bottom(), 449);
    // QRect::center rounds down: a button 80 px wide at x 210 ends at 289 and has its centre at
    // 249, while one of 81 px ends at 290 and has it at 250.
    EXPECT_EQ(text->okButton()->geometry().center().x(), 250 - (text->okButton()->width() % 2 == 0 ? 1 : 0));
    shoot(text, "notice_msg.png");
    text->okButton()->click();
    EXPECT_FALSE(text->isVisible());

    // Places round-trip; a place on no monitor is not restored.
    WindowState& state = app->state();
    html->setGeometry(30, 40, 820, 610);
    {
        // The inner scope matters: the place has to be in the shared state, by the dialog's
        // destruction at the latest, before the next one is built from it.
        Dlg_NoticeHtml saved(state, nullptr);
        saved.setGeometry(30, 40, 820, 610);
    }
    Dlg_NoticeHtml restored(state, nullptr);
    EXPECT_EQ(restored.geometry(), QRect(30, 40, 820, 610));
    {
        Dlg_NoticeMsg saved(state, nullptr);
        // Far beyond the test's screen, so the stored place lies on no monitor.
        saved.setGeometry(9000, 9000, 420, 420);
    }
    Dlg_NoticeMsg fresh(state, nullptr);
    EXPECT_NE(fresh.pos(), QPoint(9000, 9000));
    // 430 by 440 is neither the stored 420 by 420 nor the minimum of 400 by 400: the whole stored
    // place is dropped, its size included, and the window opens at its own default.
    EXPECT_EQ(fresh.size(), QSize(430, 440));
}

// A symbol object that answers the main exchange of the commodity it is bound to.
class ExchangeLookup : public platform::Dispatch {
public:
    ExchangeLookup()
    {
        addProperty(quonda::symbolaux::kHandle, [this] { return platform::Variant(handle); },
                    [this](const platform::Variant& v) { handle = v.toInt64(); return true; });
        // The exchange sits above the low byte of the handle. For exchange 12 and low byte 7 the
        // handle is 12 * 256 + 7 = 3079, and shifting right by 8 gives 12 again. The null setter
        // makes the property read-only.
        addProperty(quonda::symbolaux::kExch, [this] { return platform::Variant(std::uint16_t(handle >> 8)); }, nullptr);
    }
    std::int64_t handle = 0;
};

TEST(AppServices, StockExchangesAreOneTwoAndTwelve)
{
    ExchangeLookup symbols;
    const platform::DispatchDriver driver(&symbols);
    const std::pair<int, bool> cases[] = {{12, true}, {1, true}, {2, true}, {3, false}, {0, false}};
    // The 7 in the low byte checks that the answer comes from the exchange the object reports and
    // not from the handle as a whole.
    for (const auto& [exchange, stock] : cases)
        EXPECT_EQ(IsStockExch(driver, (std::int64_t(exchange) << 8) | 7), stock) << exchange;
    // A driver without an object answers false even for exchange 12, which counts as a stock
    // exchange above.
    EXPECT_FALSE(IsStockExch(platform::DispatchDriver(), 12 << 8));
}

TEST(AppServices, ShowWaitDlgReplacesTheCoverAndEndsOnlyAnExistingOne)
{
    QWidget frame;
    frame.resize(200, 100);
    // Ending a wait that never began must not create a cover.
    ShowWaitDlg(&frame, false, 0);
    EXPECT_EQ(currentWaitCover(), nullptr);
    ShowWaitDlg(nullptr, true, 50);
    EXPECT_EQ(currentWaitCover(), nullptr) << "no frame, no cover";
    ShowWaitDlg(&frame, true, 50);
    // A QPointer turns null when its object is destroyed, which is how the replacement is seen
    // below; a plain pointer would be left dangling.
    QPointer<DlgPlvWait> first = currentWaitCover();
    ASSERT_TRUE(first);
    ShowWaitDlg(&frame, true, 80);
    EXPECT_TRUE(first.isNull()) << "the first cover is destroyed";
    ASSERT_NE(currentWaitCover(), nullptr);
    EXPECT_EQ(currentWaitCover()->fadeStep, 80);
    EXPECT_TRUE(currentWaitCover()->isVisible());
    // Ending does not destroy the cover at once: it starts the fade timer, and the object still
    // exists for the next line.
    ShowWaitDlg(&frame, false, 0);
    EXPECT_TRUE(currentWaitCover()->messageWindow().hasTimer(DlgPlvWait::kFadeTimer));
    // No event loop runs in this test, so the fade cannot finish; the cover is deleted by hand
    // before the local frame goes.
    delete currentWaitCover();
}

TEST(AppServices, Time64GivesTheLocalTimeFieldsOrFailsWhole)
{
    // The last value exceeds 2147483647, so seconds cut to a signed 32-bit number on the way would
    // fail here. The expected fields come from Qt's local time, which keeps the test independent
    // of the time zone.
    for (std::int64_t t : {std::int64_t(0), std::int64_t(1765584000), std::int64_t(4102444799)}) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(t).toLocalTime();
        const SystemTime st = Time64ToSystemTime(t);
        EXPECT_EQ(st.wYear, local.date().year()) << t;
        EXPECT_EQ(st.wMonth, local.date().month());
        EXPECT_EQ(st.wDay, local.date().day());
        // Qt counts Monday as 1 to Sunday as 7, and wDayOfWeek counts from Sunday as 0, so 7 % 7
        // gives 0 and the other days stay as they are.
        EXPECT_EQ(st.wDayOfWeek, local.date().dayOfWeek() % 7);
        EXPECT_EQ(st.wHour, local.time().hour());
        EXPECT_EQ(st.wMinute, local.time().minute());
        EXPECT_EQ(st.wSecond, local.time().second());
        EXPECT_EQ(st.wMilliseconds, 0);
    }
    // Filled beforehand, so that a conversion that failed after writing some fields would show.
    SystemTime kept{2024, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_FALSE(Time64ToSystemTimeChecked(std::numeric_limits<std::int64_t>::max(), kept));
    EXPECT_EQ(kept.wYear, 2024) << "left unset";
    // The form without a result reports the same failure through a year of 0.
    EXPECT_EQ(Time64ToSystemTime(std::numeric_limits<std::int64_t>::max()).wYear, 0);
}

TEST(AppServices, PumpMessagesWhileRunsHandlersUntilOneClearsTheFlag)
{
    // The flag is cleared by a handler while PumpMessagesWhile waits on it; volatile makes each
    // pass read it again.
    volatile std::uint8_t busy = 1;
    int handled = 0;
    // The first handler leaves the flag set, so the pump has to go on until the second one, 5 ms
    // later, clears it. A pump that stopped after one event would leave the count at 1.
    QTimer::singleShot(0, [&] { ++handled; });
    QTimer::singleShot(5, [&] {
        ++handled;
        busy = 0;
    });
    PumpMessagesWhile(busy);
    EXPECT_EQ(handled, 2);
    PumpMessagesWhile(busy);   // a cleared flag returns at once
}

} // namespace
