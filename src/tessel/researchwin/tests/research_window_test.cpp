// The research window in a real main frame logged in to the demo quote server: the page
// commands of its browser (a recording stand-in), its tabs, layout, bus records, keys, the
// orders of its best quotes, and command 50009.
#include "research_fixture.h"
#include "units_symbol_aux.h"

#include "basic/controls/explorer.h"
#include "basic/ktregistry.h"
#include "platform/tests/recording_browser.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/frame_texts.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <limits>

namespace {

constexpr char16_t kSystemError[] = u"Tessel System Error(Dlg_RscFrom::BeforeNavigate2ExplorerRsc)";
constexpr char16_t kWebInfoError[] = u"Tessel System Error(Dlg_RscFrom::BeforeNavigate2ExplorerRsc-WebInfo)";
const QString kService = QStringLiteral("http://127.0.0.1:18077");

// Records the key presses that reach a widget.
class KeyRecorder : public QObject {
public:
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

} // namespace

class ResearchWindowTest : public ResearchFixture {
protected:
    void SetUp() override
    {
        ResearchFixture::SetUp();
        KtRegistry(u"Tessel\\Link").WriteString(u"SelectionHost", kService.toStdU16String());
    }
    // A link of the page shown (or of one of its frames) followed; true when it was cancelled.
    bool command(const QString& address, bool topFrame = true)
    {
        return browsers.last->followFromPage(address, topFrame);
    }

    platform::testing::RecordingBrowserEngine browsers;
};

TEST_F(ResearchWindowTest, PageCommandsSwitchTheCommodityOrderOrBringUpTheKChartAndAreNeverSent)
{
    ASSERT_TRUE(start());
    open();
    ASSERT_EQ(browsers.last->visited, QStringList{kService + "/selection/a1.phtml"}) << "the start page at the show";
    EXPECT_EQ(browsers.last->mode, platform::PageMode::Service);
    EXPECT_TRUE(browsers.last->playScriptError(QStringLiteral("boom"))) << "a page's script error is the site's, never reported";
    const std::int64_t first = handleOf(*stocks[0]), second = handleOf(*stocks[1]);
    const QString one = code(0), two = code(1);

    struct Row {
        QString address;
        std::int64_t commodity;   // the window's commodity afterwards (-1: the one it opened with)
        std::vector<RecordingComOrder::Call> orders;
        int page;                 // of tabs 1103 and 1105 afterwards
        const char16_t* box;      // the message box, or null
    };
    const std::vector<Row> rows = {
        // No run: nothing, also no commodity change.
        {"orvale.appcmd:sno=" + one + "&mexc=1&time=1", -1, {}, 0, nullptr},
        // Another run only switches the commodity.
        {"orvale.appcmd:run=show&mexc=1&sno=" + one + "&time=1", first, {}, 0, nullptr},
        // run=order without a price: the ticket at price 0, buy side in the order-and-account window.
        {"orvale.appcmd:run=order&mexc=1&sno=" + two + "&time=1", second, {{second, 0.0, 5}}, 0, nullptr},
        // "runx" is a run piece; the price's leading decimal.
        {"orvale.appcmd:runx=order&mexc=1x&sno=" + one + "&time=1&price=12.35abc", first, {{first, 12.35, 5}}, 0, nullptr},
        // run=Order is no order: the comparison is exact.
        {"orvale.appcmd:run=Order&mexc=1&sno=" + two + "&time=1", second, {}, 0, nullptr},
        // A code the data centre does not know: commodity 0, no ticket.
        {"orvale.appcmd:run=order&mexc=1&sno=NOSUCH&time=1", 0, {}, 0, nullptr},
        // Missing time, mexc or sno: the "-WebInfo" box and nothing else.
        {"orvale.appcmd:run=kchart&mexc=1&sno=" + one, -1, {}, 0, kWebInfoError},
        {"orvale.appcmd:run=kchart&sno=" + one + "&time=1", -1, {}, 0, kWebInfoError},
        {"orvale.appcmd:run=kchart&mexc=1&time=1", -1, {}, 0, kWebInfoError},
        // run=kchart: the K chart with the analysis list.
        {"orvale.appcmd:run=kchart&mexc=1&sno=" + two + "&time=1", second, {}, 1, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address.toStdString());
        window.reset();
        orders.calls.clear();
        const std::size_t boxesBefore = boxes.calls().size();
        open();
        ASSERT_EQ(window->commodity(), initial);
        EXPECT_TRUE(command(row.address)) << "the command is cancelled";
        EXPECT_EQ(window->commodity(), row.commodity == -1 ? initial : row.commodity);
        ASSERT_EQ(orders.calls.size(), row.orders.size());
        for (std::size_t i = 0; i < row.orders.size(); ++i) {
            EXPECT_EQ(orders.calls[i].hInfo, row.orders[i].hInfo);
            EXPECT_DOUBLE_EQ(orders.calls[i].price, row.orders[i].price);
            EXPECT_EQ(orders.calls[i].side, row.orders[i].side);
        }
        EXPECT_EQ(sel(Dlg_RscFrom::IDC_DETAIL_TAB), row.page);
        EXPECT_EQ(sel(Dlg_RscFrom::IDC_KLINE_TAB), row.page);
        EXPECT_EQ(shows(Dlg_RscFrom::IDC_KLINE), row.page == 1);
        EXPECT_EQ(window->explorer()->isVisible(), row.page == 0);
        EXPECT_EQ(window->analysisList()->isVisible(), row.page == 1);
        const std::vector<platform::MessageBoxCall> shown = boxes.calls();
        ASSERT_EQ(shown.size() - boxesBefore, row.box ? 1u : 0u);
        if (row.box) {
            EXPECT_EQ(shown.back().text, row.box);
            EXPECT_EQ(shown.back().caption, u"Error");
            EXPECT_EQ(shown.back().type & 0xF0u, unsigned(platform::MB_ICONWARNING));
        }
        EXPECT_EQ(browsers.last->visited.size(), 1) << "a command never navigates";
    }
    // The caption names the commodity: text 4, "-[", its name, "]".
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Pemtro選股寶-["))) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->windowTitle().endsWith(QLatin1Char(']')));
}

TEST_F(ResearchWindowTest, CommandsCountOnlyFromTheTopFrameOfTheSelectionServicesPage)
{
    ASSERT_TRUE(start());
    open();
    const QString kchart = "orvale.appcmd:run=kchart&mexc=1&sno=" + code(0) + "&time=1";
    // From a frame of the page: cancelled, not carried out.
    EXPECT_TRUE(command(kchart, false));
    EXPECT_EQ(window->commodity(), initial);
    // From a page of another host or port: the same.
    for (const QString& page : {QStringLiteral("http://127.0.0.1:18078/selection/a1.phtml"), QStringLiteral("http://example.com/x")}) {
        browsers.last->visited << page;
        EXPECT_TRUE(command(kchart));
        EXPECT_EQ(window->commodity(), initial) << page.toStdString();
    }
    // Other addresses, a capital prefix among them, are left to the browser.
    for (const QString& other : {"ORVALE.APPCMD:run=kchart&mexc=1&sno=" + code(0) + "&time=1", kService + "/selection/a2.phtml"})
        EXPECT_FALSE(command(other)) << other.toStdString();
    EXPECT_EQ(window->commodity(), initial);
    EXPECT_TRUE(command(kchart));
    EXPECT_EQ(window->commodity(), handleOf(*stocks[0]));
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(ResearchWindowTest, WithoutTheTradingControlACommandShowsTheSystemError)
{
    ASSERT_TRUE(start());
    open(false);
    EXPECT_TRUE(command("orvale.appcmd:run=kchart&mexc=1&sno=" + code(0) + "&time=1"));
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, kSystemError);
    EXPECT_EQ(window->commodity(), initial);
    EXPECT_EQ(sel(Dlg_RscFrom::IDC_KLINE_TAB), 0);
}

TEST_F(ResearchWindowTest, TabsSwitchTheirPagesAndTheOtherTabsWithoutSwitchingBack)
{
    ASSERT_TRUE(start());
    open();
    QTabBar* details = window->tab(Dlg_RscFrom::IDC_DETAIL_TAB)->tabBar();
    QTabBar* ticks = window->tab(Dlg_RscFrom::IDC_TICK_TAB)->tabBar();
    QTabBar* left = window->tab(Dlg_RscFrom::IDC_KLINE_TAB)->tabBar();
    EXPECT_EQ(details->tabText(1), QStringLiteral("Pemtro分析"));
    EXPECT_EQ(left->tabText(0), QStringLiteral("Pemtro選股寶"));
    EXPECT_EQ(ticks->tabText(0), QStringLiteral("最佳五檔"));
    // At first: the pages, the best quotes and the tick details.
    EXPECT_TRUE(window->explorer()->isVisible());
    EXPECT_TRUE(shows(Dlg_RscFrom::IDC_BEST_FIVE) && shows(Dlg_RscFrom::IDC_TICK_DETAILS));
    EXPECT_FALSE(shows(Dlg_RscFrom::IDC_TICK_CHART) || shows(Dlg_RscFrom::IDC_KLINE) || shows(Dlg_RscFrom::IDC_INDICATOR));

    // The user picks the daily K: the K chart and its indicator pane, the analysis list beside.
    left->setCurrentIndex(1);
    EXPECT_TRUE(shows(Dlg_RscFrom::IDC_KLINE) && shows(Dlg_RscFrom::IDC_INDICATOR));
    EXPECT_FALSE(window->explorer()->isVisible() || window->explorer()->isEnabled());
    EXPECT_EQ(sel(Dlg_RscFrom::IDC_DETAIL_TAB), 1);
    EXPECT_TRUE(window->analysisList()->isVisible());
    EXPECT_FALSE(shows(Dlg_RscFrom::IDC_TICK_DETAILS));
    // The tick details again: the K chart stays on the left.
    details->setCurrentIndex(0);
    EXPECT_TRUE(shows(Dlg_RscFrom::IDC_TICK_DETAILS));
    EXPECT_FALSE(window->analysisList()->isVisible());
    EXPECT_EQ(sel(Dlg_RscFrom::IDC_KLINE_TAB), 1);
    EXPECT_TRUE(shows(Dlg_RscFrom::IDC_KLINE));
    // The pages again: tab 1103 follows to its first page.
    left->setCurrentIndex(0);
    EXPECT_TRUE(window->explorer()->isVisible() && window->explorer()->isEnabled());
    EXPECT_FALSE(shows(Dlg_RscFrom::IDC_KLINE));
    // The analysis page brings the K chart.
    details->setCurrentIndex(1);
    EXPECT_EQ(sel(Dlg_RscFrom::IDC_KLINE_TAB), 1);
    EXPECT_TRUE(shows(Dlg_RscFrom::IDC_KLINE) && window->analysisList()->isVisible());
    // The right tab: the tick chart in place of the best quotes and back.
    ticks->setCurrentIndex(1);
    EXPECT_TRUE(shows(Dlg_RscFrom::IDC_TICK_CHART));
    EXPECT_FALSE(shows(Dlg_RscFrom::IDC_BEST_FIVE));
    ticks->setCurrentIndex(0);
    EXPECT_TRUE(shows(Dlg_RscFrom::IDC_BEST_FIVE));
    EXPECT_FALSE(shows(Dlg_RscFrom::IDC_TICK_CHART));
}

TEST_F(ResearchWindowTest, TheRightColumnIs400PixelsWideAndTheKChartTakesTwoThirds)
{
    ASSERT_TRUE(start());
    open();
    EXPECT_EQ(window->minimumSize(), QSize(1024, 600));
    for (const QSize size : {QSize(1280, 760), QSize(1024, 600), QSize(1600, 901)}) {
        window->resize(size);
        SCOPED_TRACE(size.width());
        const QRect left = window->tab(Dlg_RscFrom::IDC_KLINE_TAB)->geometry();
        const QRect top = window->tab(Dlg_RscFrom::IDC_TICK_TAB)->geometry();
        const QRect bottom = window->tab(Dlg_RscFrom::IDC_DETAIL_TAB)->geometry();
        EXPECT_EQ(left, QRect(0, 0, size.width() - 400, size.height()));
        EXPECT_EQ(top, QRect(size.width() - 400, 0, 400, 320));
        EXPECT_EQ(bottom, QRect(size.width() - 400, 320, 400, size.height() - 320));
        const QRect area = window->tab(Dlg_RscFrom::IDC_KLINE_TAB)->displayRect();
        EXPECT_EQ(window->explorer()->geometry(), area);
        const QRect kline = window->chart(Dlg_RscFrom::IDC_KLINE)->geometry();
        const QRect ind = window->chart(Dlg_RscFrom::IDC_INDICATOR)->geometry();
        EXPECT_EQ(kline.height(), area.height() - area.height() / 3);
        EXPECT_EQ(ind.top(), kline.bottom() + 2) << "one pixel between";
        EXPECT_EQ(ind.bottom(), area.bottom());
        EXPECT_EQ(window->chart(Dlg_RscFrom::IDC_BEST_FIVE)->geometry(), window->tab(Dlg_RscFrom::IDC_TICK_TAB)->displayRect());
        EXPECT_EQ(window->analysisList()->geometry(), window->tab(Dlg_RscFrom::IDC_DETAIL_TAB)->displayRect());
    }
    window->resize(1280, 760);
    ASSERT_TRUE(command("orvale.appcmd:run=show&mexc=1&sno=" + code(0) + "&time=1"));
    shoot(window.get(), "67-research-pages.png");
    ASSERT_TRUE(command("orvale.appcmd:run=kchart&mexc=1&sno=" + code(0) + "&time=1"));
    advance(2000);
    shoot(window.get(), "67-research-kchart.png");
}

TEST_F(ResearchWindowTest, OnlyASymbolChangeForThisWindowSwitchesItsCommodity)
{
    ASSERT_TRUE(start());
    open();
    const auto send = [&](std::int64_t hInfo, std::int32_t to) {
        SymbolChangeRecord r{hInfo, to};
        platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(static_cast<std::uint32_t>(to)), nullptr);
    };
    const std::int32_t self = static_cast<std::int32_t>(platform::handleToInt(window->busWindow()));
    send(handleOf(*stocks[1]), self + 1);
    send(handleOf(*stocks[1]), 0);
    EXPECT_EQ(window->commodity(), initial) << "records of other windows are ignored";
    send(handleOf(*stocks[1]), self);
    EXPECT_EQ(window->commodity(), handleOf(*stocks[1]));
    // Commodity 0 loads nothing: the caption keeps the commodity before.
    const QString caption = window->windowTitle();
    send(0, self);
    EXPECT_EQ(window->commodity(), 0);
    EXPECT_EQ(window->windowTitle(), caption);
}

TEST_F(ResearchWindowTest, ADoubleClickOnABestQuoteOpensTheTicketOnItsSide)
{
    ASSERT_TRUE(start());
    UnitsSymbolAux units;
    units.untradeable = handleOf(*stocks[2]);
    open(true, &units);
    const std::int64_t h = handleOf(*stocks[0]);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        std::int64_t hInfo;
        double price;
        std::uint16_t field;
        std::uint32_t side;   // 0: no ticket
    };
    const Row rows[] = {
        {h, 10.5, 256, 5}, {h, 10.5, 260, 5}, {h, 10.5, 306, 5}, {h, 11.0, 266, 6}, {h, 11.0, 270, 6}, {h, 11.0, 308, 6},
        {h, 10.5, 261, 0}, {h, 10.5, 265, 0}, {h, 10.5, 307, 0}, {h, nan, 256, 0}, {units.untradeable, 10.5, 256, 0},
    };
    for (const Row& row : rows) {
        orders.calls.clear();
        window->OnItemDbCheck(row.hInfo, row.price, row.field);
        ASSERT_EQ(orders.calls.size(), row.side ? 1u : 0u) << row.field;
        if (row.side) {
            EXPECT_EQ(orders.calls[0].hInfo, row.hInfo);
            EXPECT_DOUBLE_EQ(orders.calls[0].price, row.price);
            EXPECT_EQ(orders.calls[0].side, row.side);
        }
    }
    EXPECT_TRUE(boxes.calls().empty()) << "an untradeable commodity orders nothing, silently";
}

TEST_F(ResearchWindowTest, KeysGoToTheKChartWhileItShows)
{
    ASSERT_TRUE(start());
    open();
    auto* kline = dynamic_cast<QWidget*>(window->chart(Dlg_RscFrom::IDC_KLINE)->control());
    ASSERT_TRUE(kline);
    KeyRecorder atChart;
    kline->installEventFilter(&atChart);
    platform::testing::RecordingPage* page = browsers.last->page;
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_TRUE(atChart.keys.empty()) << "the pages show: the key is the page's";
    EXPECT_EQ(std::count(page->received.begin(), page->received.end(), QEvent::KeyPress), 1);
    window->tab(Dlg_RscFrom::IDC_KLINE_TAB)->tabBar()->setCurrentIndex(1);
    for (QWidget* target : {static_cast<QWidget*>(page), static_cast<QWidget*>(window.get()),
                            static_cast<QWidget*>(window->analysisList())})
        QTest::keyClick(target, Qt::Key_Up);
    EXPECT_EQ(atChart.keys, (std::vector<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}));
    EXPECT_EQ(std::count(page->received.begin(), page->received.end(), QEvent::KeyPress), 1);
}

TEST_F(ResearchWindowTest, Command50009AsksForTheQuoteLoginThenShowsTheOneWindow)
{
    ASSERT_TRUE(start(false));
    // The Information menu's entry carries the command.
    QAction* entry = frame->action(ID_RESEARCH);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    ASSERT_EQ(boxes.calls().size(), 1u);
    KtLangText funcTexts;
    loadFrameFuncTexts(funcTexts);
    EXPECT_EQ(boxes.calls()[0].text, funcTexts.GetText(FUNC_NOT_LOGGED_IN));
    EXPECT_EQ(info->researchWindow(), nullptr);
    ASSERT_TRUE(login());
    entry->trigger();
    QWidget* shown = info->researchWindow();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->parentWidget(), frame.data());
    EXPECT_EQ(browsers.last->visited.back(), kService + "/selection/a1.phtml");
    // Closing hides it; the command shows the same window and the start page again.
    shown->close();
    EXPECT_FALSE(shown->isVisible());
    entry->trigger();
    EXPECT_EQ(info->researchWindow(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(browsers.last->visited.size(), 2);
}

TEST_F(ResearchWindowTest, TheCursorsDayFillsTheAnalysisListNewestFirstOncePerDay)
{
    ASSERT_TRUE(start());
    open();
    const QString one = code(0);
    ASSERT_TRUE(command("orvale.appcmd:run=kchart&mexc=1&sno=" + one + "&time=1"));
    window->feed().ParseAnswer("((req=tchart.sun,sno=" + one.toStdString() + ",td=20261211,bs=0930-A01-L|1015-B17-S|1100-C02-L|0945-D09-X|,))");
    plotrix::_KLINEDATA bar{};
    bar.Time.Year = 2026;
    bar.Time.Month = 12;
    bar.Time.Day = 11;
    const auto cursorOn = [&](const plotrix::_KLINEDATA& b, bool fromKLine = true) {
        window->OnChartData(fromKLine, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&b)), 4, 0);
    };
    const auto rows = [&] {
        QStringList texts;
        for (int r = 0; r < window->analysisList()->topLevelItemCount(); ++r)
            texts << window->analysisList()->topLevelItem(r)->text(0) + " " + window->analysisList()->topLevelItem(r)->text(1);
        return texts;
    };
    cursorOn(bar, false);
    EXPECT_EQ(rows(), (QStringList{"1100 C02", "1015 B17", "0930 A01"})) << "the item codes as they are without a dictionary";
    EXPECT_EQ(window->lastDayKey(), 20261211);
    // The same day again does not rebuild the list.
    window->analysisList()->clear();
    cursorOn(bar);
    EXPECT_TRUE(rows().isEmpty());
    // A day without items empties it.
    plotrix::_KLINEDATA other = bar;
    other.Time.Day = 10;
    cursorOn(other);
    EXPECT_TRUE(rows().isEmpty());
    cursorOn(bar);
    EXPECT_EQ(rows().size(), 3);
    // A page command resets the last day: the next cursor move rebuilds the list.
    ASSERT_TRUE(command("orvale.appcmd:run=kchart&mexc=1&sno=" + one + "&time=1"));
    EXPECT_EQ(window->lastDayKey(), 0);
    EXPECT_TRUE(rows().isEmpty()) << "a commodity load empties the list";
    window->feed().ParseAnswer("((req=tchart.sun,sno=" + one.toStdString() + ",td=20261211,bs=1300-E01-S|,))");
    cursorOn(bar);
    EXPECT_EQ(rows(), QStringList{"1300 E01"});
}

TEST_F(ResearchWindowTest, TheKChartDrawsEachDaysSellAndBuyCircles)
{
    ASSERT_TRUE(start());
    open();
    const QString one = code(0);
    ASSERT_TRUE(command("orvale.appcmd:run=kchart&mexc=1&sno=" + one + "&time=1"));
    // Items on every day: every bar the chart shows has its circles.
    std::string answer;
    for (QDate day(2020, 1, 1); day <= QDate::currentDate().addYears(1); day = day.addDays(1))
        answer += "((req=tchart.sun,sno=" + one.toStdString() + ",td=" + day.toString("yyyyMMdd").toStdString() +
                  ",bs=0930-A01-L|1015-B17-S|1100-C02-L|,))";
    window->OnFeedAnswer(answer);
    QImage shot;
    ASSERT_TRUE(pump([&] { return showsMarkers(&shot); }))
        << "sell circles " << countColour(shot, qRgb(102, 255, 102)) << ", buy circles " << countColour(shot, qRgb(255, 102, 102));
    EXPECT_GT(countColour(shot, qRgb(255, 255, 0)), 0) << "the buy count in yellow";
    shoot(window.get(), "67-research-markers.png");
}
