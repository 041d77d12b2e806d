// Binding an intraday chart to its symbols through the facade: the registration, the first
// full load and what every pane takes of it, the reference symbol and its scale, the grid
// rows, the last-price poll, and the calls that must change nothing.
#include "tick_market.h"

#include "platform/tests/gui_test_app.h"

#include "plotrix/intraday/drawtickind.h"
#include "plotrix/intraday/drawtickwall.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tickauxtest;
using plotrix::ChartPanes;

namespace {

const auto* const app = ::testing::AddGlobalTestEnvironment(new platform::testing::GuiAppEnvironment);

constexpr int32_t kTickPanes[] = {0x400, 0x40000, 0x1000, 0x2000, 0x10000, 0x800, 0x80000, 0x4000, 0x8000, 0x20000};

TEST(DrawTickAuxBind, SetSymListRegistersLoadsTheDayAndSharesItWithEveryPane)
{
    TickChart c;
    const int64_t open = intradaytest::localOpen(9, 0);
    controltest::exchangeTime = open + 120 * 60 + 20;
    c.bind(7001, daySymbol(u"2330", 270, 121));
    plotrix::DrawTick& m = c.main();
    ASSERT_NE(m.m_hRegTick, 0);
    EXPECT_EQ(market().registrations[m.m_hRegTick], 7001);
    EXPECT_EQ(m.m_BarCount, 270);
    EXPECT_EQ(m.m_CurMinute, 120);
    EXPECT_EQ(c.ctrl->m_BarCopy.size(), 270u);
    EXPECT_TRUE(c.ctrl->timerWindow().hasTimer(plotrix::CPlotrixCtrl::kMinuteTimer));
    EXPECT_EQ(c.ctrl->m_BarClockOn, 1);
    for (int32_t bit : kTickPanes) {
        const auto& p = c.pane<plotrix::DrawTickBase>(bit);
        EXPECT_EQ(p.m_MinData, m.m_MinData) << bit;
        EXPECT_EQ(p.m_CurMinute, 120) << bit;
        EXPECT_EQ(p.m_BarCount, 270) << bit;
    }
    EXPECT_EQ(c.pane<plotrix::DrawTickInd>(ChartPanes::TickInd).m_AvgData, m.m_AvgData);
    EXPECT_NE(m.m_MinData, market().symbols[7001].minutes.data()) << "the chart works on a copy";

    // A second symbol closes the first registration before registering the new one. It has
    // not traded since minute 29: on this reload the minutes the clock has ended repeat the
    // last close and average, and the minute still forming is not counted.
    const int64_t first = m.m_hRegTick;
    c.bind(7002, daySymbol(u"2317", 270, 30));
    EXPECT_EQ(market().closed.back(), first);
    EXPECT_EQ(m.m_CurMinute, 119);
    EXPECT_EQ(m.m_MinData[119].Close, m.m_MinData[29].Close);
    EXPECT_EQ(m.m_AvgData[119], m.m_AvgData[29]);
    EXPECT_TRUE(std::isnan(m.m_MinData[120].Close));
    EXPECT_TRUE(std::isnan(market().symbols[7002].minutes[119].Close)) << "the data centre's minutes are untouched";
}

TEST(DrawTickAuxBind, ANullListOrAZeroHandleChangesNothing)
{
    TickChart c;
    const size_t registered = market().registrations.size();
    const int64_t zero = 0;
    c.aux->SetSymList(0, 1);
    c.aux->SetSymList(controltest::addr(&zero), 1);
    EXPECT_EQ(market().registrations.size(), registered);
    EXPECT_EQ(c.main().m_hRegTick, 0);
    EXPECT_FALSE(c.ctrl->timerWindow().hasTimer(plotrix::CPlotrixCtrl::kMinuteTimer));
}

TEST(DrawTickAuxBind, CallsBeforeTheControlIsAttachedDoNothing)
{
    registerStandIns();
    plotrix::CDrawTickAux aux;
    const int64_t hInfo = 7001;
    market().symbols[hInfo] = daySymbol(u"2330", 270, 10);
    aux.SetSymList(controltest::addr(&hInfo), 1);
    aux.SetMaketSymList(controltest::addr(&hInfo), 1);
    aux.TickChange(1, 0);
    aux.SetLineType(1);
    aux.PutDrawTickType(1);
    aux.AveLine();
    aux.PutAutoExp(true);
    aux.PutRunData(12345);
    EXPECT_EQ(aux.GetRunData(), 0);
    EXPECT_TRUE(std::isnan(aux.GetData(4)));
    EXPECT_FALSE(aux.LoadColFont(u"/nonexistent"));
    // Through the dispatch table: every call succeeds, the file calls report false.
    for (platform::DISPID id : {2, 3}) {
        Variant result;
        EXPECT_EQ(aux.invoke(id, platform::InvokeKind::Method, std::vector<Variant>{Variant(u"x")}, &result), platform::S_OK);
        EXPECT_FALSE(result.toBool());
    }
}

} // namespace

namespace {

TEST(DrawTickAuxBind, AFullLoadFillsTheFirstMinuteAndGapsAndBuildsTheDrawingLineBars)
{
    TickChart c;
    const int64_t open = intradaytest::localOpen(9, 0);
    controltest::exchangeTime = open + 20;
    // Not traded yet: minute 0 is the reference price.
    c.bind(7101, daySymbol(u"1101", 270, 0));
    plotrix::DrawTick& m = c.main();
    EXPECT_EQ(m.m_CurMinute, 0);
    const double reference = market().symbols[7101].fields[5];
    EXPECT_EQ(m.m_MinData[0].Close, reference);
    EXPECT_EQ(m.m_MinData[0].High, reference);
    EXPECT_EQ(m.m_MinData[0].Volume, 0u);
    EXPECT_EQ(c.ctrl->m_BarCopy[5].Close, reference) << "untraded minutes repeat the close before";
    EXPECT_TRUE(std::isnan(m.m_FirstClose));

    // Traded: the reference price widens minute 0; a minute without an open is flat.
    Symbol s = daySymbol(u"1102", 270, 50);
    s.fields[5] = s.minutes[0].High + 1;
    s.minutes[7].Open = std::nan("");
    c.bind(7102, s);
    EXPECT_EQ(m.m_CurMinute, 49);
    EXPECT_EQ(m.m_MinData[0].High, s.fields[5]);
    EXPECT_EQ(m.m_FirstClose, s.minutes[0].Close);
    EXPECT_EQ(m.m_MinData[7].Open, s.minutes[7].Close);
    EXPECT_EQ(m.m_MinData[7].High, s.minutes[7].Close);
    EXPECT_EQ(m.m_MinData[7].Volume, 0u);
    EXPECT_EQ(c.ctrl->m_BarCopy[60].Close, s.minutes[49].Close);
    EXPECT_EQ(c.ctrl->m_BarCopy[20].High, s.minutes[20].High);
}

TEST(DrawTickAuxBind, TheVolumePaneFollowsDrawVolAndIsNeverShownForWholeMarketIndexes)
{
    struct Case {
        const char16_t* code;
        bool drawVol;
        int rows;
    };
    for (const Case& k : {Case{u"2330", true, 2}, Case{u"2330", false, 1}, Case{u"TW50", true, 1},
                          Case{u"899999", true, 1}, Case{u"TW500", true, 2}}) {
        TickChart c;
        c.aux->put(plotrix::drawtickaux::kDrawVol, Variant(k.drawVol));
        c.bind(7201, daySymbol(k.code, 270, 30));
        EXPECT_EQ(c.main().m_CellGrid->GetSubGrid()->rows(), k.rows) << std::u16string(k.code).size() << k.drawVol;
    }
}

TEST(DrawTickAuxBind, TheLastPricePollRepaintsOnceTheFirstTradeArrivesAndStops)
{
    TickChart c;
    c.bind(7301, daySymbol(u"3008", 270, 0));
    market().symbols[7301].fields.erase(4);
    c.bind(7301, market().symbols[7301]);
    ASSERT_TRUE(c.aux->polling());
    c.clock.advance(300);
    EXPECT_TRUE(c.aux->polling()) << "no price yet";
    market().symbols[7301].fields[4] = 10.2;
    c.clock.advance(100);
    EXPECT_FALSE(c.aux->polling());

    // A facade released while it polls takes its timer with it: nothing calls it afterwards.
    market().symbols[7301].fields.erase(4);
    c.bind(7301, market().symbols[7301]);
    ASSERT_TRUE(c.aux->polling());
    c.aux.reset();
    market().symbols[7301].fields[4] = 10.2;
    EXPECT_EQ(c.clock.advance(500), 0);
}

TEST(DrawTickAuxBind, TheReferenceSymbolIsRegisteredOnceAndScaledToTheMainSymbol)
{
    TickChart c;
    const int64_t open = intradaytest::localOpen(9, 0);
    controltest::exchangeTime = open + 100 * 60 + 5;
    c.aux->put(plotrix::drawtickaux::kIsShowLay, Variant(true)); // the reference line shows
    c.bind(7401, daySymbol(u"2330", 270, 101, 500.0));
    c.bindReference(7402, daySymbol(u"IX0001", 270, 101, 16000.0));
    plotrix::DrawTick* ref = c.ctrl->charts().reference();
    ASSERT_NE(ref, nullptr);
    const int64_t first = ref->m_hRegTick;
    EXPECT_EQ(c.ctrl->m_RefActive, 1);
    EXPECT_DOUBLE_EQ(ref->m_RefRatio, market().symbols[7401].minutes[0].Close / market().symbols[7402].minutes[0].Close);
    EXPECT_EQ(c.main().m_RefRatio, ref->m_RefRatio);
    ASSERT_NE(c.main().m_RefMinData, nullptr);

    c.bindReference(7403, daySymbol(u"IX0002", 270, 101, 300.0));
    EXPECT_EQ(market().closed.back(), first) << "the first reference registration is closed";
    ref = c.ctrl->charts().reference();
    EXPECT_NE(ref->m_hRegTick, first);
    EXPECT_DOUBLE_EQ(ref->m_RefRatio, market().symbols[7401].minutes[0].Close / market().symbols[7403].minutes[0].Close);

    // The whole-market index against another index is drawn unscaled.
    c.bind(7404, daySymbol(u"999999", 270, 101, 16000.0));
    c.bindReference(7405, daySymbol(u"IX0003", 270, 101, 300.0));
    c.aux->TickChange(c.main().m_hRegTick, 0);
    EXPECT_EQ(c.main().m_RefRatio, 1);
    EXPECT_EQ(c.ctrl->charts().reference()->m_RefRatio, 1);
}

TEST(DrawTickAuxBind, WithAutoExpAReferenceOpeningEarlierWidensTheChartBy15Minutes)
{
    TickChart c;
    const int64_t open = intradaytest::localOpen(9, 0);
    controltest::exchangeTime = open + 60 * 60;
    c.aux->put(plotrix::drawtickaux::kIsShowLay, Variant(true));
    c.bind(7501, daySymbol(u"2330", 300, 61));
    c.ctrl->m_AutoExp = 1;
    c.bindReference(7502, daySymbol(u"FUT", 285, 76, 16000.0, open - 15 * 60));
    EXPECT_EQ(c.main().m_BarCount, 315);
    EXPECT_EQ(c.pane<plotrix::DrawTickBase>(ChartPanes::TickDateBar).m_BarCount, 315);
    EXPECT_EQ(c.pane<plotrix::DrawTickBase>(ChartPanes::TickDateBar).m_MainTick.Symbol(), u"FUT")
        << "the time axis reads the earlier opener's times";
    // The minute clock stops at the symbol's own last minute, never past its array.
    controltest::exchangeTime = open + 400 * 60;
    c.ctrl->RollMinutes();
    EXPECT_EQ(c.main().m_CurMinute, 299);
}

TEST(DrawTickAuxBind, AReferenceWithALongerSessionGrowsTheMainArraysThatEveryPaneReads)
{
    TickChart c;
    const int64_t open = intradaytest::localOpen(9, 0);
    controltest::exchangeTime = open + 60 * 60 + 20; // the 61st minute forms
    c.aux->put(plotrix::drawtickaux::kIsShowLay, Variant(true));
    c.bind(7701, daySymbol(u"2300", 270, 61));
    // A future's day and night sessions: far more minutes than the index's morning.
    c.bindReference(7702, daySymbol(u"FITX", 1140, 61, 16000.0));
    plotrix::DrawTick& m = c.main();
    ASSERT_EQ(m.m_BarCount, 1140) << "the axis runs over the reference's minutes";
    EXPECT_GE(m.m_MinCapacity, m.m_BarCount);
    EXPECT_GE(m.m_AvgCapacity, m.m_BarCount);
    for (int32_t bit : kTickPanes)
        EXPECT_EQ(c.pane<plotrix::DrawTickBase>(bit).m_MinData, m.m_MinData) << bit;
    EXPECT_EQ(c.pane<plotrix::DrawTickBase>(ChartPanes::TickInd).m_AvgData, m.m_AvgData);
    EXPECT_EQ(c.ctrl->charts().reference()->m_MinData, m.m_MinData);
    // The added minutes carry no prices and follow the symbol's last minute.
    EXPECT_EQ(m.m_MinData[270].Time, m.m_MinData[269].Time + 60);
    EXPECT_TRUE(std::isnan(m.m_MinData[1139].Close));
    EXPECT_DOUBLE_EQ(m.m_MinData[10].Close, market().symbols[7701].minutes[10].Close);
    // The minute clock reads the last minute of the axis while a minute forms.
    c.ctrl->RollMinutes();
    c.ctrl->grab();
}

TEST(DrawTickAuxBind, SetTickDataReplacesTheMinutesOnlyWithAWholeArray)
{
    TickChart c;
    c.bind(7601, daySymbol(u"2330", 270, 50));
    plotrix::DrawTick& m = c.main();
    const _HISDATA* before = m.m_MinData;
    c.aux->SetTickData(0, 270);
    std::vector<_HISDATA> shorter = intradaytest::minutes(100, 50, 20.0);
    c.aux->SetTickData(controltest::addr(shorter.data()), 100);
    EXPECT_EQ(m.m_MinData, before);
    std::vector<_HISDATA> whole = intradaytest::minutes(270, 50, 20.0);
    c.aux->SetTickData(controltest::addr(whole.data()), 270);
    EXPECT_EQ(m.m_MinData[10].Close, whole[10].Close);
    EXPECT_EQ(c.pane<plotrix::DrawTickBase>(ChartPanes::TickVol).m_MinData, m.m_MinData);
    EXPECT_EQ(m.m_BarCount, 270);
    EXPECT_EQ(m.m_CurMinute, 49);
}

} // namespace
