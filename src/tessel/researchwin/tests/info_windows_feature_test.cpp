// The research, news, information and web windows' feature through a stand-in host, over
// recording browsers: which commands wait for the quote login, which window each page opens and
// under which of the frame's texts, the skin change that opens only a shown window's market page
// again, and the news window's two pages.
#include "stand_in_feature_host.h"

#include "basic/ktregistry.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/recording_browser.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/market_pages.h"
#include "tessel/frame/news_web_dlg.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/researchwin/info_windows.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using namespace tessel;
using platform::testing::RecordingBrowser;

namespace {

// One base for all three configured hosts, so the expected addresses can be built from it.
const QString kHost = QStringLiteral("http://127.0.0.1:8123");

class InfoWindowsFeatureTest : public ::testing::Test {
protected:
    // The language and the application come before the feature, which reads its texts when made.
    static void SetUpTestSuite()
    {
        qputenv("TESSEL_UI_LANGUAGE", "1033");
        platform::testing::ensureGuiApp();
    }
    // Keeps the language from reaching other suites in the same process.
    static void TearDownTestSuite() { qunsetenv("TESSEL_UI_LANGUAGE"); }
    void SetUp() override
    {
        // The feature already exists when SetUp runs. Writing the hosts now is early enough
        // because they are read when a page is opened.
        KtRegistry link(u"Tessel\\Link");
        for (const char16_t* name : {u"InfoHost", u"AppInfoHost", u"NewsHost"})
            link.WriteString(name, kHost.toStdU16String());
    }
    // Gives an empty string when there is no explorer, no recording browser or no visit yet, so a
    // comparison fails instead of crashing.
    static QString lastPage(basic::CExplorer1* explorer)
    {
        const auto* browser = explorer ? dynamic_cast<RecordingBrowser*>(explorer->browser()) : nullptr;
        return browser && !browser->visited.isEmpty() ? browser->visited.back() : QString();
    }
    QString lastPage(int window) const
    {
        const CWebDlg* web = feature.webWindow(window);
        return web ? lastPage(web->explorer()) : QString();
    }
    void skinChanged(int skin)
    {
        // The skin must be set before the event, which carries only its type; the feature asks the
        // host for the skin when it builds the address.
        host.skinType = skin;
        platform::BusEvent event{};
        event.Type = platform::BUS_SKIN;
        feature.onBusEvent(0, event);
    }

    // The order of these members matters: the engine is there before a browser is made, and host
    // and feature each refer to the member above them. Destruction runs backwards, so the feature
    // closes its windows while the rest still lives.
    platform::testing::RecordingBrowserEngine engine;
    TesselApp app;
    StandInFeatureHost host{app};
    InfoWindows feature{host};
};

} // namespace

TEST_F(InfoWindowsFeatureTest, TheResearchToolAndSecondWindowsWaitForTheQuoteLoginAndNothingIsMadeBefore)
{
    // One id for each path behind the login: the research window, the tool window and a page of
    // the second web window. Each refusal shows one box, hence three.
    for (int id : {ID_RESEARCH, ID_RSC_TOOL, ID_INDICATOR_SCREENING}) {
        EXPECT_TRUE(feature.available(id)) << id;
        feature.run(id);
    }
    ASSERT_EQ(host.boxes.size(), 3u);
    for (const StandInFeatureHost::Box& box : host.boxes)
        EXPECT_EQ(box.text, u"Sorry! You can’t use this function when your status in log out!");
    EXPECT_FALSE(feature.researchWindow() || feature.toolWindow() || feature.webWindow(1) || feature.webWindow(2));

    host.loggedIn = true;
    feature.run(ID_INDICATOR_SCREENING);
    ASSERT_NE(feature.webWindow(2), nullptr);
    EXPECT_TRUE(feature.webWindow(2)->isVisible());
    EXPECT_EQ(feature.webWindow(1), nullptr) << "the second window's page leaves the first unmade";
    EXPECT_EQ(lastPage(2), kHost + "/screen/indicator.phtml?bgcolor=white");
    // Still three boxes: once logged in, the same command opens its page without a message.
    EXPECT_EQ(host.boxes.size(), 3u);
}

TEST_F(InfoWindowsFeatureTest, PagesOpenUnderTheFramesTextsAndASkinChangeOpensOnlyAShownWindowsMarketPageAgain)
{
    // The menu is filled before the first page command because webDialog hands it over when it
    // makes the window.
    host.printMenu.addAction(QStringLiteral("Print"))->setData(CWebDlg::ID_PRINT);
    host.printMenu.addSeparator();
    host.printMenu.addAction(QStringLiteral("Setup..."))->setData(CWebDlg::ID_PAGE_SETUP);
    host.loggedIn = true;
    feature.run(ID_RANKING_FIRST);
    CWebDlg* first = feature.webWindow(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lastPage(1), kHost + "/rank/list.phtml?type=up&bgcolor=white");
    EXPECT_EQ(first->windowTitle(), host.text(TextFrom::Menu, MENU_RANKING_FIRST));
    EXPECT_EQ(first->filledBy(), ID_RANKING_FIRST);
    QStringList own;
    for (const QAction* a : first->systemMenu()->actions())
        if (!a->isSeparator())
            own << a->text();
    EXPECT_EQ(own, (QStringList{"Print", "Setup..."})) << "the window repeats the frame's print menu";
    // Gives the skin change below a second shown window to reopen.
    feature.run(ID_INDICATOR_SCREENING);

    skinChanged(2);
    EXPECT_EQ(lastPage(1), kHost + "/rank/list.phtml?type=up&bgcolor=black");
    EXPECT_EQ(lastPage(2), kHost + "/screen/indicator.phtml?bgcolor=black");

    // A hidden window keeps its page; a company page is left to follow the skin by itself.
    feature.webWindow(2)->close();
    // This makes the company page the one that last filled the first window, so the next skin
    // change finds no market page there.
    feature.run(ID_INFO_PAGE_FIRST + 3);
    EXPECT_EQ(feature.webWindow(1), first) << "one information window for the run";
    EXPECT_EQ(first->pageKind(), ID_INFO_PAGE_FIRST + 3);
    const QString company = lastPage(1);
    // The placeholder code is expected because no commodity was chosen, and skin 2 because it was
    // in force when the page opened.
    EXPECT_EQ(company, InfoPageAddress(ID_INFO_PAGE_FIRST + 3, ReadInfoHosts(), QStringLiteral("999999"), 0, 2, QString()));
    skinChanged(1);
    // Closing only hid the window. It still exists with its address from skin 2, and the reload
    // passes over it because it is not visible.
    EXPECT_EQ(lastPage(2), kHost + "/screen/indicator.phtml?bgcolor=black");
    EXPECT_EQ(lastPage(1), company);
}

TEST_F(InfoWindowsFeatureTest, TheNewsWindowOpensOnTheAnnouncementsOrThePlaceholderCommodityAndNotWithoutAnHttpHost)
{
    // No login is set up here: the news commands do not ask for one.
    feature.run(ID_ANNOUNCEMENTS);
    Dlg_NewWeb* news = feature.newsWindow();
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->parentWidget(), &host.parent);
    // Only the start is compared, since the rest depends on the installation's link settings.
    EXPECT_TRUE(lastPage(news->leftBrowser()).startsWith(kHost + "/news/announce.phtml?compid=")) << lastPage(news->leftBrowser()).toStdString();
    EXPECT_EQ(news->windowTitle(), QStringLiteral("Announcements"));
    feature.run(ID_STOCK_NEWS);
    EXPECT_EQ(feature.newsWindow(), news);
    EXPECT_EQ(lastPage(news->leftBrowser()), kHost + "/news/stock_news.phtml?sno=999999");
    // The empty name still fills the second placeholder of the caption, leaving "<>".
    EXPECT_EQ(news->windowTitle(), QStringLiteral("Stock News[999999]<>"));

    // The window has to go first, or the one already made would still be there after the refused
    // command.
    feature.close();
    EXPECT_EQ(feature.newsWindow(), nullptr);
    KtRegistry(u"Tessel\\Link").WriteString(u"NewsHost", u"ftp://127.0.0.1");
    feature.run(ID_STOCK_NEWS);
    EXPECT_EQ(feature.newsWindow(), nullptr) << "no page to show: no window";
    // An unusable host is only logged, so the user sees no message box.
    EXPECT_TRUE(host.boxes.empty());
}
