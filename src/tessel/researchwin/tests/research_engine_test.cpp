// The research window over the real page engine, against the demo news server's selection
// page and analysis feed on loopback: the page's links steer the window as a user's clicks do.
#include "research_fixture.h"

#include "basic/controls/explorer.h"
#include "basic/ktregistry.h"
#include "newspages.h"
#include "newsserver.h"
#include "selectionpages.h"
#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/page_engine_app.h"
#include "platform/webengine/web_engine_browser.h"

#include <QHostAddress>
#include <QTabBar>
#include <QTreeWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

class ResearchEngineTest : public ResearchFixture {
protected:
    static void SetUpTestSuite()
    {
        platform::testing::startPageEngineApp();
    }
    void SetUp() override
    {
        ResearchFixture::SetUp();
        pages = std::make_unique<newssim::NewsPages>(market);
        server = std::make_unique<newssim::NewsServer>(*pages);
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
        const std::u16string base = QStringLiteral("http://127.0.0.1:%1").arg(server->serverPort()).toStdU16String();
        KtRegistry link(u"Tessel\\Link");
        link.WriteString(u"SelectionHost", base);
        link.WriteString(u"ChartInfoHost", base);
    }
    void TearDown() override
    {
        ResearchFixture::TearDown();
        server.reset();
    }

    std::unique_ptr<newssim::NewsPages> pages;
    std::unique_ptr<newssim::NewsServer> server;
};

TEST_F(ResearchEngineTest, TheSelectionPagesLinksSwitchTheCommodityShowTheKChartAndOrder)
{
    ASSERT_TRUE(start());
    open();
    auto* web = qobject_cast<QWebEngineView*>(window->explorer()->browser()->widget());
    ASSERT_NE(web, nullptr);
    if (!QTest::qWaitFor([&] { return web->title() == QLatin1String("Pemtro stock selection"); }, 30000))
        GTEST_SKIP() << "the page engine could not start or load a loopback page in this build";
    const QString start = web->url().toString();
    const auto click = [&](const char* selector) {
        web->page()->runJavaScript(QStringLiteral("document.querySelector('%1').click()").arg(QLatin1String(selector)));
    };
    // The first stock's K link: its commodity and the K chart with the analysis list.
    click("a.kchart");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->commodity() == handleOf(*stocks[0]); }, 20000));
    EXPECT_EQ(window->tab(Dlg_RscFrom::IDC_KLINE_TAB)->GetCurSel(), 1);
    EXPECT_TRUE(window->chart(Dlg_RscFrom::IDC_KLINE)->isVisible());
    // The commodity's analysis items arrive from the feed and the K chart draws their circles.
    EXPECT_TRUE(pump([&] { return window->feed().dayCount() > 0 && showsMarkers(); }));
    // The cursor on a bar with items lists them (their codes as they are: no dictionary here).
    auto* kline = dynamic_cast<plotrix::CPlotrixCtrl*>(window->chart(Dlg_RscFrom::IDC_KLINE)->control());
    ASSERT_NE(kline, nullptr);
    for (int x = kline->width() * 3 / 5; x > 0 && window->analysisList()->topLevelItemCount() == 0; x -= 3)
        kline->TrackCursor(0, x, kline->height() / 2);
    ASSERT_GT(window->analysisList()->topLevelItemCount(), 0);
    EXPECT_NE(window->analysisList()->topLevelItem(0)->text(1), QString());
    shoot(window.get(), "67-research-engine-kchart.png");
    // Back on the pages, the priced order link: the ticket at the stock's reference price.
    window->tab(Dlg_RscFrom::IDC_KLINE_TAB)->tabBar()->setCurrentIndex(0);
    click("a.price");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !orders.calls.empty(); }, 20000));
    EXPECT_EQ(orders.calls[0].hInfo, handleOf(*stocks[0]));
    EXPECT_DOUBLE_EQ(orders.calls[0].price, newssim::SelectionPrice(*stocks[0]).toDouble());
    EXPECT_EQ(orders.calls[0].side, 5u);
    // The commands went nowhere: the page is the one the window opened.
    QTest::qWait(300);
    EXPECT_EQ(web->url().toString(), start);
    shoot(window.get(), "67-research-engine-pages.png");
}
