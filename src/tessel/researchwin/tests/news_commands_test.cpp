// The news and information tool commands on the real frame against the demo quote server: their
// menu items open the one news window on the announcement or the commodity-news page, and the
// tool window only after the quote login (or say why not).
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/tests/recording_browser.h"
#include "quonda/drivers/quonda_lookup.h"
#include "tessel/frame/news_web_dlg.h"
#include "tessel/frame/rsc_tool_dlg.h"
#include "tessel/researchwin/info_windows.h"
#include "tessel/shell/tessel_app.h"
#include "watch_list_files.h"

#include <QAction>

using namespace tessel;

namespace {

// Menu actions are fired by command number on a started frame, and the results are read back from
// the addresses a recording browser collected, the window titles and the recorded message boxes.
// SetUp points the news host at a loopback address before either test starts the frame, so each
// expected address is a fixed string. Both tests depend on order: visited addresses and message
// boxes accumulate, so later checks use the next index or a running count.
class NewsCommandsTest : public MainFrameTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "40"}; }
    void SetUp() override
    {
        MainFrameTest::SetUp();
        KtRegistry link(u"Tessel\\Link");
        link.WriteString(u"NewsHost", u"http://127.0.0.1:8555");
        link.WriteString(u"VideoHost", u"");
        plugKept(info);
    }
    // Needs a news window that already exists, since its pointer is not checked. The cast holds
    // only while a RecordingBrowserEngine supplies the browsers, so a test using this creates one
    // first.
    QStringList leftVisited() const
    {
        auto* b = static_cast<platform::testing::RecordingBrowser*>(info->newsWindow()->leftBrowser()->browser());
        return b ? b->visited : QStringList();
    }
    // A failed ASSERT here leaves only this helper; the calling test runs on, so it checks the
    // outcome itself.
    void trigger(int id)
    {
        QAction* item = frame->action(id);
        ASSERT_NE(item, nullptr) << id;
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
    }

    InfoWindows* info = nullptr;
};

} // namespace

TEST_F(NewsCommandsTest, AnnouncementsAndCommodityNewsOpenTheOneNewsWindow)
{
    platform::testing::RecordingBrowserEngine engine;
    ASSERT_TRUE(startFrame());
    trigger(33160);
    Dlg_NewWeb* news = info->newsWindow();
    ASSERT_NE(news, nullptr);
    EXPECT_TRUE(news->isVisible());
    const QString installation = QString::fromStdU16String(u"compid=" + app->settings().link.comp + u"&softn=" + app->settings().link.soft);
    // value(0) yields an empty string when nothing was visited, so a missing navigation fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(leftVisited().value(0), "http://127.0.0.1:8555/news/announce.phtml?" + installation);
    EXPECT_EQ(news->windowTitle(), QStringLiteral("Announcements"));

    // No commodity yet: the page of the placeholder code.
    news->close();
    trigger(40011);
    // The same pointer after close() shows that closing hides the window and keeps it for the next
    // command.
    EXPECT_EQ(info->newsWindow(), news);
    EXPECT_TRUE(news->isVisible());
    EXPECT_EQ(leftVisited().value(1), QStringLiteral("http://127.0.0.1:8555/news/stock_news.phtml?sno=999999"));
    EXPECT_EQ(news->windowTitle(), QStringLiteral("Stock News[999999]<>"));

    // The commodity in view, named in the caption.
    ASSERT_TRUE(login());
    std::int64_t hInfo = 0;
    // The lookup can return 0 at first, so it is repeated while events are pumped; the assignment
    // inside the condition keeps the handle for the step below.
    ASSERT_TRUE(pump([&] {
        quonda::QuondaCommodityLookup lookup(*frame->quote(), frame->auxObject(u"SymbolAux"));
        return (hInfo = lookup.find(watchCommodity(u"1101"))) != 0;
    }));
    app->currentCommodity = hInfo;
    trigger(40011);
    EXPECT_EQ(leftVisited().value(2), QStringLiteral("http://127.0.0.1:8555/news/stock_news.phtml?sno=1101"));
    EXPECT_TRUE(news->windowTitle().startsWith(QStringLiteral("Stock News[1101]<"))) << news->windowTitle().toStdString();
    EXPECT_GT(news->windowTitle().size(), QStringLiteral("Stock News[1101]<>").size()) << "with the commodity's name";
}

TEST_F(NewsCommandsTest, TheToolWindowNeedsTheQuoteLoginAndABrowser)
{
    ASSERT_TRUE(startFrame());
    // Without the login: the frame's login-required text.
    trigger(50010);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"Sorry! You can’t use this function when your status in log out!");
    EXPECT_EQ(info->toolWindow(), nullptr);

    ASSERT_TRUE(login());
    // No page engine: the window cannot be made.
    trigger(50010);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].text, u"Show RSCTool Error!");
    EXPECT_EQ(boxes.calls()[1].caption, u"Error");
    EXPECT_EQ(info->toolWindow(), nullptr);

    // Created only now because the two triggers above must run without an engine; it has to live
    // until the last check reads it.
    platform::testing::RecordingBrowserEngine engine;
    trigger(50010);
    Dlg_RscTool* tool = info->toolWindow();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(engine.last->visited, QStringList{QStringLiteral("http://127.0.0.1:8555/video/popular/menu.phtml")});
    tool->close();
    trigger(50010);
    EXPECT_EQ(info->toolWindow(), tool);
    EXPECT_TRUE(tool->isVisible());
    // One browser made over two triggers: reopening reuses the window's browser as well as the
    // window.
    EXPECT_EQ(engine.made, 1);
    EXPECT_EQ(boxes.calls().size(), 2u);
}
