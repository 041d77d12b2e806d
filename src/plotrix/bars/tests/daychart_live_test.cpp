// A day chart end to end: the data centre logged in to the demo quote server, the day
// history of a symbol loaded into bars through the data centre's Aux objects, and the live
// history records the data centre fires kept on the last bar; the server's daily statistics
// of the symbol shown as a market-data sub-chart.
#include "plotrix/bars/barpublisher.h"
#include "plotrix/bars/datacentrequotes.h"
#include "plotrix/bars/livebars.h"
#include "plotrix/panes/tests/chart_fixture.h"
#include "plotrix/subchart/tests/subchart_fixture.h"
#include "quonda/drivers/historyaux_ids.h"

#include "quonda/auxobjects/historyaux.h"
#include "quonda/auxobjects/symbolaux.h"
#include "quonda/quondactrl.h"

#include "platform/messagebox.h"
#include "platform/tests/wait.h"
#include "platform/timerclock.h"

#include "simprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

using namespace plotrix;
using platform::Variant;

namespace {

class DayChartLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        const std::string scratch = qEnvironmentVariable("TESSEL_TEST_SCRATCH", "/tmp").toStdString();
        std::filesystem::create_directories(scratch);
        setenv("TESSEL_REGISTRY_FILE", (scratch + "/registry-daychart.dat").c_str(), 1);
        boxes = std::make_unique<platform::MessageBoxRecorder>();
        ctrl = std::make_unique<quonda::CQuondaCtrl>(&clock);
        ASSERT_TRUE(sim.start({"--accounts", "demo:demo", "--quote-rate", "20"}));
        // One stock of the stock exchange, its prices with two decimals, trading on 2024-07-01.
        basics::BasicsTables& t = ctrl->basicsTables();
        _PRCTBL* p = t.prctbl.Add();
        p->Exch = 1, p->PrcTp = 1, p->Dp = 2;
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, "2330");
        t.sinfo.SetPart(-1, 1, 0, "TSMC");
        s->Exch = 1, s->sExch = 0xFFFF, s->PrcTp = 1, s->Unit = 1000;
        _EXCINFODATE* e = t.excInfo.Add();
        e->Exch = 1;
        BarTime appDate;
        appDate.Year = 2024, appDate.Month = 7, appDate.Day = 1;
        e->AppDate = barTimeToTime64(appDate);
        sink.on(quonda::quondactrl::kOnQuoteNotice, [this](platform::Args a) {
            loggedIn = loggedIn || (a[0].toInt64() == quonda::kNoticeLogin && a[1].toInt64() == 25);
        });
        sink.on(quonda::quondactrl::kOnHistory, [this](platform::Args a) { onHistory(a[0].toInt64(), a[1].toInt64()); });
        ctrl->advise(&sink);
        ctrl->ConnectServer(u"127.0.0.1", sim.port());
        ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        ASSERT_TRUE(pump([&] { return loggedIn; }));
    }
    void TearDown() override
    {
        const std::string root = ctrl->paths().dataRoot;
        ctrl.reset();
        std::filesystem::remove_all(root + "Quote/Basics");
        std::filesystem::remove_all(root + "Quote/HistData");
    }
    bool pump(const std::function<bool()>& cond, int timeoutMs = platform::testing::kPatienceMs)
    {
        return platform::testing::pumpUntil(cond, timeoutMs, [this](int ms) { clock.advance(ms); });
    }
    // The host's OnHistory handler: a full load when the registration completes, the record
    // on the last bar while it is live (the record is valid only during the call).
    void onHistory(int64_t reg, int64_t data)
    {
        if (reg != regHis)
            return;
        if (data == 0) {
            completed = true;
            return;
        }
        if (quotes == nullptr)
            return;
        const LiveBars::Change c =
            live.applyRecord(*reinterpret_cast<const ChartHisRecord*>(static_cast<intptr_t>(data)), *quotes);
        if (publisher != nullptr && c.bar >= 0)
            publisher->sync(series, c.bar, c.bar + 1, c.closeChanged);
        ++liveRecords;
    }

    platform::ManualClock clock;
    quotesim::SimProcess sim;
    std::unique_ptr<platform::MessageBoxRecorder> boxes;
    std::unique_ptr<quonda::CQuondaCtrl> ctrl;
    platform::EventSinkMap sink;
    bool loggedIn = false;
    int64_t regHis = 0;
    bool completed = false;
    int liveRecords = 0;
    BarSeries series;
    LiveBars live{series};
    DataCentreQuotes* quotes = nullptr;
    BarPublisher* publisher = nullptr;
};

TEST_F(DayChartLive, LoadedDayBarsMeetTheLiveQuoteAndFollowLiveRecords)
{
    quonda::CHistoryAux history;
    history.SetOcxHandle(ctrl->GetHandle());
    quonda::CSymbolAux symbol;
    symbol.SetOcxHandle(ctrl->GetHandle());
    const quonda::HistoryAuxDriver historyDriver(&history);
    const quonda::SymbolAuxDriver symbolDriver(&symbol);
    DataCentreQuotes source(nullptr, historyDriver, symbolDriver);

    regHis = ctrl->RegHistoryData(u"2330", 1, -1, 16, 1, -1);
    ASSERT_NE(regHis, 0);
    ASSERT_TRUE(pump([&] { return completed; }));
    history.put(quonda::historyaux::kHandle, Variant(regHis));
    ASSERT_TRUE(pump([&] { return !std::isnan(source.field(quotefield::Last)) && source.field(quotefield::TotalVolume) > 0; }));
    symbol.put(quonda::symbolaux::kHandle, history.get(quonda::historyaux::kHandleInfo)); // Handle := the registration's symbol record (HandleInfo)
    const double unit = symbol.get(quonda::symbolaux::kUnit).toDouble();
    EXPECT_EQ(unit, 1000);
    series.setSymbol(unit, false);

    history.UpDate(false, 0, 100);
    ASSERT_GT(history.Count(), 1);
    ASSERT_TRUE(series.loadHistory(reinterpret_cast<const ChartHisRecord*>(history.Data()), history.Count(), 0, 100, source));
    EXPECT_EQ(series.count(), history.Count());
    const _KLINEDATA& last = series.bars().back();
    EXPECT_EQ(last.Time.Year, 2024);
    EXPECT_EQ(last.Close, source.field(quotefield::Last));
    EXPECT_LE(last.High, std::max(source.field(quotefield::High), history.Data()[history.Count() - 1].High));
    EXPECT_GE(last.High, last.Close);
    EXPECT_LE(last.Low, last.Close);
    EXPECT_EQ(last.Volume, uint32_t(source.field(quotefield::TotalVolume)));

    // Published to the panes of a K-line chart: the newest 150 slots, cursor on the last bar.
    panetest::Chart chart(QSize(900, 420));
    BarPublisher pub(chart.frame, chart.kline, &chart.date);
    pub.publish(series, false, SymbolNotation{});
    EXPECT_EQ(chart.view().StartIndex, std::max(series.count() - 150, 0));
    EXPECT_EQ(chart.view().Length, 150);
    EXPECT_EQ(chart.view().CursorIndex, chart.view().StartIndex + 149);
    EXPECT_EQ(chart.kline.m_BarData, chart.frame.m_BarData);
    EXPECT_EQ(chart.date.m_BarCount, series.count());
    EXPECT_LE(chart.range().Min, series.bars().back().Low);
    EXPECT_GE(chart.range().Max, series.bars().back().High);

    // The daily statistics came with the day bars, one record per bar, and show as the
    // margin-balance sub-chart of the same bars.
    int32_t statCount = 0;
    const auto* stats = reinterpret_cast<const _NHISDATA*>(history.NDataPtr(1, &statCount));
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(statCount, history.Count());
    int balances = 0;
    for (int32_t i = 0; i < statCount; ++i)
        balances += stats[i].TMl != -1;
    EXPECT_GT(balances, statCount / 2);
    {
        panetest::UiLanguage english("1033");
        subtest::SubChart margin(QSize(900, 160));
        margin.load(series.bars(), chart.view().StartIndex, 150);
        margin.pane.m_MarketData.Set(stats, statCount);
        margin.show(MsMarginBalance);
        margin.view().CursorIndex = series.count() - 3;
        const auto items = margin.pane.captionItems();
        ASSERT_EQ(items.size(), 4u);
        const int64_t expected = stats[series.count() - 3].TMl;
        EXPECT_EQ(items[0].text, u"Margin balance:" + (expected == -1 ? std::u16string(u"--")
                                                                       : QString::number(expected).toStdU16String()));
        EXPECT_TRUE(platform::testing::colourBounds(margin.image(), QRect(0, 20, 800, 140), 0xFFFFFF, 10).isValid());
    }

    // Live: the last bar follows the records the data centre fires; earlier bars stay.
    const _KLINEDATA before = series.bars()[size_t(series.count() - 2)];
    publisher = &pub;
    quotes = &source;
    ASSERT_TRUE(pump([&] { return liveRecords >= 10; }));
    // Once the stream stops and the last records are in, the last bar closes at the live price.
    sim.command("quotes stop");
    ASSERT_FALSE(sim.waitForLine("quotes stop").isEmpty());
    QElapsedTimer settle;
    settle.start();
    pump([&] { return settle.elapsed() > 800; });
    EXPECT_EQ(series.bars().back().Close, source.field(quotefield::Last));
    EXPECT_EQ(series.bars().back().Volume, uint32_t(source.field(quotefield::TotalVolume)));
    quotes = nullptr;
    publisher = nullptr;
    EXPECT_GE(series.bars().back().High, series.bars().back().Close);
    EXPECT_LE(series.bars().back().Low, series.bars().back().Close);
    EXPECT_EQ(std::memcmp(&before, &series.bars()[size_t(series.count() - 2)], sizeof before), 0);
    EXPECT_EQ(series.drawLines().back().Close, series.bars().back().Close);
    EXPECT_EQ(chart.frame.m_BarData[series.count() - 1].Close, series.bars().back().Close) << "the panes see it";
    chart.paint();
    panetest::saveArtefact(chart.screen(), "bars-demo-day-chart.png");
}

} // namespace
