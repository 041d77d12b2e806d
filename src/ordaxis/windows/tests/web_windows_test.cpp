// The broker page windows over a recording browser: what they navigate, where the page sits,
// the input the page never sees, and the account window's system menu.
#include "ordaxis/windows/accounting_dlg.h"
#include "ordaxis/windows/quota_dlg.h"

#include "ordaxis/core/tests/control_fixture.h"
#include "platform/tests/gui_test_app.h"

#include "platform/dlg_item.h"
#include "platform/tests/recording_browser.h"
#include "platform/tests/wait.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

using ordaxis::CAccounting;
using ordaxis::CQuotaDlg;
using platform::testing::RecordingBrowserEngine;
using platform::testing::RecordingPage;

namespace {

// Saves a picture of the window for a person to look at. The folder is made first, because
// QPixmap::save does not create missing folders.
void saveShot(QWidget& window, const char* name)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    const QString dir = QString::fromLocal8Bit(scratch ? scratch : "/tmp");
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + "/" + name));
}

// The page paints a solid colour, so a picture shows where it lies.
void paintPage(QWidget* page)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(0x2e, 0x7d, 0x32));
    page->setPalette(palette);
}

// Runs the web windows against an engine that records instead of loading. The tests reach the
// browser made most recently through engine.last, so a test with two windows must keep the first
// page's pointer itself.
class WebWindowTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureGuiApp(); }
    void TearDown() override
    {
        // The Ctrl flag is process-wide: leave it up for the next test, through a browser
        // window of its own (the test's windows are gone by now).
        basic::CExplorer1 explorer;
        // Asking for the browser makes one, which moves engine.last from a page destroyed with the
        // test's windows to a live one.
        explorer.browser();
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(engine.last->page, &up);
    }
    // Whether an event sent to the newest page gets past the browser's input filter. sendEvent
    // delivers before it returns, so comparing the record's length before and after is enough. The
    // rvalue parameter lets a test pass the temporaries of key() and mouse() directly.
    bool reaches(QEvent&& event)
    {
        RecordingPage* page = engine.last->page;
        const std::size_t before = page->received.size();
        QApplication::sendEvent(page, &event);
        return page->received.size() > before;
    }
    // The modifiers are only what the event itself reports; they are separate from the Ctrl flag,
    // which changes when a web window sees the Ctrl key go down or up.
    static QKeyEvent key(QEvent::Type type, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        return QKeyEvent(type, k, mods);
    }
    // The one button serves both as the button that changed and as the buttons held, so a release
    // made here still reports its button as down.
    static QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button)
    {
        return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    }
    // A member, so it is still there when TearDown sends its last event through it.
    RecordingBrowserEngine engine;
};

TEST_F(WebWindowTest, QuotaWindowNavigatesAndSpreadsThePageOverItsClientArea)
{
    CQuotaDlg dlg(nullptr);
    dlg.setWindowTitle(QStringLiteral("資券配額查詢"));
    // Zero is the success result of Navigate.
    EXPECT_EQ(dlg.Navigate(QStringLiteral("http://127.0.0.1:8080/quota.html")), 0);
    ASSERT_NE(engine.last, nullptr);
    EXPECT_EQ(engine.last->visited, QStringList{"http://127.0.0.1:8080/quota.html"});
    EXPECT_EQ(platform::getDlgItem(&dlg, CQuotaDlg::IDC_EXPLORER), &dlg.explorer());

    // The page has to be coloured before the picture is taken, since the colour is what the two
    // corner checks look for.
    paintPage(engine.last->page);
    dlg.show();
    EXPECT_EQ(dlg.explorer().geometry(), dlg.rect());
    EXPECT_EQ(engine.last->page->geometry(), dlg.explorer().rect());
    // The window is resized after it is shown, to see that both the browser and the page inside it
    // follow.
    dlg.resize(500, 300);
    EXPECT_EQ(dlg.explorer().geometry(), QRect(0, 0, 500, 300));
    EXPECT_EQ(engine.last->page->size(), QSize(500, 300));

    const QImage shot = dlg.grab().toImage();
    // Two opposite corners, each a little inside the edge, show that the page covers the whole
    // area. At one pixel per unit the second point of a 500 by 300 window is (497, 297).
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0x2e, 0x7d, 0x32));
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(0x2e, 0x7d, 0x32));
    saveShot(dlg, "quota_window.png");
}

TEST_F(WebWindowTest, TheQuotaWindowSaysItIsAskingUntilThePageLoadsAndWhenNoQuotaWasAnswered)
{
    // The notice counts as shown only if the label is visible, carries the window's current words
    // and covers the client area. A child of a hidden window is not visible in Qt, so the dialogs
    // here are shown before they are asked.
    const auto noticeShown = [](const CQuotaDlg& dlg) {
        const auto* label = dlg.findChild<QLabel*>(QStringLiteral("quotaNotice"));
        return label && label->isVisible() && label->text() == dlg.noticeText() && label->geometry() == dlg.rect();
    };
    CQuotaDlg dlg(nullptr);
    dlg.show();
    const QString page = QStringLiteral("http://127.0.0.1:8080/app/quill/stockinfo.phtml");
    dlg.ShowQuota(page);
    ASSERT_NE(engine.last, nullptr);
    EXPECT_EQ(engine.last->visited, QStringList{page});
    EXPECT_EQ(dlg.notice(), CQuotaDlg::Notice::Asking);
    EXPECT_TRUE(noticeShown(dlg));
    engine.last->finishLoading();
    EXPECT_EQ(dlg.notice(), CQuotaDlg::Notice::None) << "the page shows";
    EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("quotaNotice"))->isVisible());

    // A newer page takes the place of the first: the first one's late failure changes nothing,
    // the newer one's says that no quota was answered.
    const QString newer = QStringLiteral("http://127.0.0.1:8081/app/quill/stockinfo.phtml");
    dlg.ShowQuota(newer);
    // The failure event carries the address it belongs to. The two addresses differ only in the
    // port, 8080 against 8081, so the window must tell them apart by more than the path.
    const platform::Variant lateFailure[] = {platform::Variant(page.toStdU16String())};
    dlg.explorer().events().invokeEvent(platform::DISPID_WB_NAVIGATEERROR, lateFailure);
    EXPECT_EQ(dlg.notice(), CQuotaDlg::Notice::Asking);
    // This failure comes from the newer page, so now the notice has to change.
    engine.last->failLoading();
    EXPECT_EQ(dlg.notice(), CQuotaDlg::Notice::NoAnswer);
    EXPECT_TRUE(noticeShown(dlg));
    dlg.resize(600, 320);
    EXPECT_TRUE(noticeShown(dlg)) << "the notice keeps over the whole window";

    // No page for the edition: nothing is asked and the window says so.
    CQuotaDlg none(nullptr);
    none.show();
    none.ShowQuota(QString());
    EXPECT_EQ(none.notice(), CQuotaDlg::Notice::NoPage);
    EXPECT_TRUE(noticeShown(none));
    // With no address the window does not even create a browser.
    EXPECT_FALSE(none.explorer().hasBrowser());
}

TEST_F(WebWindowTest, AQuotaPageThatDoesNotLoadInTimeCountsAsNotAnswered)
{
    // The second argument limits the wait for the page; a small value keeps the test short.
    CQuotaDlg dlg(nullptr, 20);
    dlg.ShowQuota(QStringLiteral("http://127.0.0.1:8080/app/quill/stockinfo.phtml"));
    EXPECT_EQ(dlg.notice(), CQuotaDlg::Notice::Asking);
    // The recording page neither finishes nor fails by itself, so only the time limit can change
    // the notice, and it needs the event loop to run.
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return dlg.notice() == CQuotaDlg::Notice::NoAnswer; }));
    // Running out of time does not close the matter: a page that arrives afterwards still replaces
    // the notice.
    engine.last->finishLoading();   // it comes after all
    EXPECT_EQ(dlg.notice(), CQuotaDlg::Notice::None);
}

TEST_F(WebWindowTest, TheQuotaNoticesReadInTheInterfaceLanguage)
{
    // The words expected for a language in the three states that show a notice.
    struct Case {
        const char* language;
        const char* asking;
        const char* none;
        const char* noPage;
    } cases[] = {{"1033", "Asking for the quota…", "No quota was answered.",
                  "This edition has no quota page: no quota was asked for."},
                 {"2052", "正在查询配额…", "未取得配额资料。", "此版本没有配额页面，未查询配额。"},
                 {"1028", "正在查詢配額…", "未取得配額資料。", "此版本沒有配額頁面，未查詢配額。"}};
    for (const Case& c : cases) {
        // Chosen before the dialog is built, and put back at the end of each pass.
        ordaxistest::ScopedUiLanguage language(c.language);
        CQuotaDlg dlg(nullptr);
        dlg.show();
        dlg.ShowQuota(QStringLiteral("http://127.0.0.1:8080/app/quill/stockinfo.phtml"));
        EXPECT_EQ(dlg.noticeText(), QString::fromUtf8(c.asking)) << c.language;
        engine.last->failLoading();
        EXPECT_EQ(dlg.noticeText(), QString::fromUtf8(c.none)) << c.language;
        saveShot(dlg, (std::string("quota_no_answer_") + c.language + ".png").c_str());
        // The same window goes on from a failed page to no page at all, so the older notice must
        // give way to the new one.
        dlg.ShowQuota(QString());
        EXPECT_EQ(dlg.noticeText(), QString::fromUtf8(c.noPage)) << c.language;
        saveShot(dlg, (std::string("quota_no_page_") + c.language + ".png").c_str());
    }
}

TEST_F(WebWindowTest, CaptionsFollowTheInterfaceLanguage)
{
    struct Case {
        // 3076 expects the same captions as 1028.
        const char* language;
        const char* accounting;
        const char* quota;
    } cases[] = {{"1028", "帳務", "資券配額"},
                 {"3076", "帳務", "資券配額"},
                 {"2052", "账务", "资券配额"},
                 {"1033", "Accounts", "Margin and Short Quota"}};
    for (const Case& c : cases) {
        ordaxistest::ScopedUiLanguage language(c.language);
        // The temporaries are neither shown nor navigated: the caption must be there as soon as
        // the constructor is done.
        EXPECT_EQ(CAccounting(nullptr).windowTitle(), QString::fromUtf8(c.accounting)) << c.language;
        EXPECT_EQ(CQuotaDlg(nullptr).windowTitle(), QString::fromUtf8(c.quota)) << c.language;
    }
}

TEST_F(WebWindowTest, PageGetsNoCtrlShortcutsNoRightClicksAndNoMouseMoves)
{
    CQuotaDlg dlg(nullptr);
    dlg.Navigate(QStringLiteral("http://127.0.0.1:8080/help.html"));
    dlg.show();

    // A plain key first, to show that the page does receive input before Ctrl goes down.
    EXPECT_TRUE(reaches(key(QEvent::KeyPress, Qt::Key_A)));
    // The press that raises the Ctrl flag is itself kept from the page.
    EXPECT_FALSE(reaches(key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier)));
    for (int k : {Qt::Key_P, Qt::Key_N, Qt::Key_F, Qt::Key_Shift})
        EXPECT_FALSE(reaches(key(QEvent::KeyPress, k, Qt::ControlModifier))) << "Ctrl held, key " << k;
    // The release lowers the flag and is swallowed as well. The P that was refused while Ctrl was
    // held then gets through.
    EXPECT_FALSE(reaches(key(QEvent::KeyRelease, Qt::Key_Control)));
    EXPECT_TRUE(reaches(key(QEvent::KeyPress, Qt::Key_P)));
    EXPECT_TRUE(reaches(key(QEvent::KeyRelease, Qt::Key_P)));

    EXPECT_FALSE(reaches(mouse(QEvent::MouseMove, Qt::NoButton)));
    EXPECT_FALSE(reaches(mouse(QEvent::MouseButtonPress, Qt::RightButton)));
    EXPECT_FALSE(reaches(mouse(QEvent::MouseButtonRelease, Qt::RightButton)));
    // A double click is refused even with the left button, while a single left press and release
    // pass.
    EXPECT_FALSE(reaches(mouse(QEvent::MouseButtonDblClick, Qt::LeftButton)));
    EXPECT_TRUE(reaches(mouse(QEvent::MouseButtonPress, Qt::LeftButton)));
    EXPECT_TRUE(reaches(mouse(QEvent::MouseButtonRelease, Qt::LeftButton)));
}

TEST_F(WebWindowTest, CtrlReleasedInAnotherWindowLeavesEveryWebWindowDeaf)
{
    CQuotaDlg first(nullptr);
    first.Navigate(QStringLiteral("http://127.0.0.1:8080/a.html"));
    // Kept now, because the second window's browser becomes engine.last.
    RecordingPage* firstPage = engine.last->page;
    CAccounting second(nullptr);
    second.explorer().Navigate(QStringLiteral("http://127.0.0.1:8080/b.html"));

    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(firstPage, &ctrl);
    // A plain widget has no browser filter, so the release sent to it never reaches the code that
    // lowers the flag.
    QWidget elsewhere;
    QKeyEvent upElsewhere(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &upElsewhere);
    // The key goes to the second window's page although Ctrl was pressed in the first, and it
    // carries no modifier: the refusal can only come from the flag the windows share. TearDown
    // lowers it again.
    EXPECT_FALSE(reaches(key(QEvent::KeyPress, Qt::Key_A))) << "the flag stays clear until a web window sees Ctrl go up";
}

TEST_F(WebWindowTest, AccountWindowOpensAtTheTopLeftAndKeepsThePageOverItsClientArea)
{
    CAccounting dlg(nullptr);
    dlg.explorer().Navigate(QStringLiteral("http://127.0.0.1:8080/account.html"));
    paintPage(engine.last->page);
    dlg.show();
    EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(dlg.size(), QSize(800, 600));
    // The page already fills the window as it opens, before the test resizes it.
    EXPECT_EQ(dlg.explorer().geometry(), dlg.rect());
    dlg.resize(640, 420);
    EXPECT_EQ(dlg.explorer().geometry(), QRect(0, 0, 640, 420));
    EXPECT_EQ(engine.last->page->size(), QSize(640, 420));
    saveShot(dlg, "account_window.png");
}

TEST_F(WebWindowTest, AccountWindowHasNoSystemMenuWhileMinimised)
{
    CAccounting dlg(nullptr);
    dlg.show();
    // The native window appears some time after show(), and windowHandle() may be null until then,
    // so the test waits before it reads the state.
    ASSERT_TRUE(ordaxistest::pumpUntil([&] { return dlg.windowHandle() && dlg.windowHandle()->isExposed(); }));
    EXPECT_TRUE(dlg.hasSystemMenu());

    dlg.setWindowState(Qt::WindowMinimized);
    // The window system reports a change of state later, through events, so the menu is waited for
    // and not read at once.
    EXPECT_TRUE(ordaxistest::pumpUntil([&] { return !dlg.hasSystemMenu(); }, 2000));
    // Changing a window's flags in Qt hides it, so the state and the visibility are checked along
    // with the menu.
    EXPECT_TRUE(dlg.windowState().testFlag(Qt::WindowMinimized)) << "taking the menu away keeps it minimised";
    EXPECT_TRUE(dlg.isVisible());

    dlg.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(ordaxistest::pumpUntil([&] { return dlg.hasSystemMenu(); }, 2000));
    EXPECT_TRUE(dlg.isVisible());
}

} // namespace
