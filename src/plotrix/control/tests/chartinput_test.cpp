// The chart control's keys, wheel, pointer and drag over a K-line chart, and its bar fill.
#include "plotrix/control/tests/chart_control_fixture.h"

#include "platform/timerclock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace plotrix;
using controltest::KLineControl;

namespace {

void move(CPlotrixCtrl& c, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, at, at, Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &e);
}

void button(CPlotrixCtrl& c, QEvent::Type type, QPoint at)
{
    QMouseEvent e(type, at, at, Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &e);
}

void wheel(CPlotrixCtrl& c, int delta)
{
    QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&c, &e);
}

} // namespace

TEST(ChartInput, ZoomKeysHalveAndDoubleTheVisibleBarsAroundTheCursor)
{
    struct Case {
        int count, start, length, cursor, key;
        int wantStart, wantLength;
    };
    const Case cases[] = {
        {300, 100, 10, 105, CPlotrixCtrl::kVkUp, 100, 10},  // at ten bars the count stays
        {300, 100, 12, 106, CPlotrixCtrl::kVkUp, 103, 6},   // six bars centred on the cursor
        {300, 100, 40, 102, CPlotrixCtrl::kVkUp, 92, 20},
        {300, 280, 20, 299, CPlotrixCtrl::kVkUp, 290, 10},  // held at the last bar
        {100, 20, 80, 50, CPlotrixCtrl::kVkDown, 0, 150},   // a short series: 150 from its start
        {300, 200, 80, 250, CPlotrixCtrl::kVkDown, 120, 160},
        {300, 10, 200, 50, CPlotrixCtrl::kVkDown, 0, 300},  // at most the whole series
    };
    for (const Case& c : cases) {
        KLineControl k;
        k.load(c.count, c.start, c.length);
        k.view().CursorIndex = c.cursor;
        k.ctrl->OnKeyDown(c.key, 1, 0);
        EXPECT_EQ(k.view().StartIndex, c.wantStart) << c.start << " " << c.length << " " << c.key;
        EXPECT_EQ(k.view().Length, c.wantLength) << c.start << " " << c.length << " " << c.key;
        EXPECT_DOUBLE_EQ(k.view().BarWidth, double(k.view().PlotRect.width()) / c.wantLength);
        // The key and the bar under the cursor go to the host.
        const auto keys = k.events.of(plotrixctrl::event::kOnKeyDownData);
        ASSERT_EQ(keys.size(), 1u);
        const auto bars = k.events.of(plotrixctrl::event::kOnData);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].args[1].toInt64(), 4);
        EXPECT_EQ(bars[0].args[2].toInt64(), k.view().CursorIndex);
        EXPECT_EQ(bars[0].args[0].toInt64(), controltest::addr(&k.frame().m_BarData[k.view().CursorIndex]));
    }
}

TEST(ChartInput, ArrowsMoveTheCursorAndScrollAtTheEdges)
{
    KLineControl k;
    k.load(300, 100, 50);
    k.view().CursorIndex = 100;
    k.ctrl->HandleKey(CPlotrixCtrl::kVkLeft);
    EXPECT_EQ(k.view().StartIndex, 99);
    EXPECT_EQ(k.view().CursorIndex, 99);
    // The cursor sits on the bar's close, in the middle of its slot.
    const double slot = double(k.view().PlotRect.width()) / 50;
    EXPECT_EQ(k.view().CursorX, int(slot / 2 + k.view().PlotRect.left));
    k.view().CursorIndex = 147;
    k.ctrl->HandleKey(CPlotrixCtrl::kVkRight);
    EXPECT_EQ(k.view().CursorIndex, 148);
    EXPECT_EQ(k.view().StartIndex, 99);
    k.ctrl->HandleKey(CPlotrixCtrl::kVkRight);
    EXPECT_EQ(k.view().CursorIndex, 149);
    EXPECT_EQ(k.view().StartIndex, 100) << "at the window's end it scrolls";
    // At the series' ends the cursor stops.
    k.view().CursorIndex = 299;
    k.view().StartIndex = 250;
    k.ctrl->HandleKey(CPlotrixCtrl::kVkRight);
    EXPECT_EQ(k.view().CursorIndex, 299);
}

TEST(ChartInput, OneWheelNotchIsOneZoomStep)
{
    KLineControl k;
    k.load(300, 100, 40);
    k.view().CursorIndex = 120;
    wheel(*k.ctrl, 119);
    EXPECT_EQ(k.view().Length, 40);
    wheel(*k.ctrl, 120);
    EXPECT_EQ(k.view().Length, 20);
    wheel(*k.ctrl, 240);
    EXPECT_EQ(k.view().Length, 10);
    wheel(*k.ctrl, -120);
    EXPECT_EQ(k.view().Length, 20);
}

TEST(ChartInput, PointerMovesReportTheCursorUnlessTheyCarryNoPosition)
{
    KLineControl k;
    k.load(300, 100, 50);
    k.paint();
    k.events.events.clear();
    k.ctrl->TrackCursor(0, 200, -1);
    EXPECT_TRUE(k.events.of(plotrixctrl::event::kOnData).empty());
    EXPECT_EQ(k.view().CursorX, 200) << "the cursor still moves";

    move(*k.ctrl, QPoint(300, 120));
    const auto data = k.events.of(plotrixctrl::event::kOnData);
    ASSERT_EQ(data.size(), 2u);
    int32_t record[5];
    // The record lives for the event only: what the host saw was checked by the recorder's copy
    // of the arguments; its layout is read from a second move inside a sink.
    EXPECT_EQ(data[0].args[1].toInt64(), 3);
    EXPECT_EQ(data[0].args[2].toInt64(), 100);
    EXPECT_EQ(data[1].args[1].toInt64(), 4);
    platform::EventSinkMap sink;
    sink.on(plotrixctrl::event::kOnData, [&](platform::Args a) {
        if (a[1].toInt64() == 3)
            std::memcpy(record, reinterpret_cast<const void*>(intptr_t(a[0].toInt64())), sizeof record);
    });
    k.ctrl->advise(&sink);
    move(*k.ctrl, QPoint(310, 130));
    EXPECT_EQ(record[0], 310);
    EXPECT_EQ(record[1], -1);
    EXPECT_EQ(record[2], 0);
    EXPECT_EQ(record[3], 3);
    EXPECT_EQ(record[4], 100) << "the first visible bar, which another chart's SetData reads";
}

TEST(ChartInput, EachPointerMoveNamesTheBarUnderThePointer)
{
    // Moves in no order, as a trader's pointer jumps: after each one the cursor bar (which the
    // date label and the data window show) is the bar drawn under the pointer, not the one
    // under the pointer's previous position.
    KLineControl k;
    k.load(300, 100, 50);
    k.paint();
    const RectL& plot = k.view().PlotRect;
    const double slot = double(plot.width()) / 50;
    for (const int x : {700, 30, 400, 5, 650, 200, 201}) {
        k.events.events.clear();
        move(*k.ctrl, QPoint(x, 120));
        const int want = 100 + int((x - plot.left) / slot);
        EXPECT_EQ(k.view().CursorIndex, want) << x;
        const auto bars = k.events.of(plotrixctrl::event::kOnData);
        ASSERT_EQ(bars.size(), 2u) << x;
        EXPECT_EQ(bars[1].args[2].toInt64(), want) << x;
    }
}

TEST(ChartInput, ADragZoomSelectsTheDraggedBarsUnlessTooNarrowOrLeftwards)
{
    struct Case {
        int from, to;
        bool fires;
    };
    KLineControl probe;
    probe.load(300, 100, 100);
    probe.paint();
    const double width = probe.view().BarWidth;
    const Case cases[] = {{100, 100 + int(4 * width), false}, {400, 200, false}, {100, 100 + int(20.5 * width), true}};
    for (const Case& c : cases) {
        KLineControl k;
        k.load(300, 100, 100);
        k.paint();
        k.ctrl->m_DragPan = 0;
        button(*k.ctrl, QEvent::MouseButtonPress, QPoint(c.from, 100));
        move(*k.ctrl, QPoint(c.to, 200), Qt::LeftButton);
        EXPECT_EQ(k.view().StartIndex, 100) << "a zoom drag does not pan";
        button(*k.ctrl, QEvent::MouseButtonRelease, QPoint(c.to, 200));
        const auto zoom = k.events.of(plotrixctrl::event::kOnInterValBig);
        ASSERT_EQ(zoom.size(), c.fires ? 1u : 0u) << c.from << " " << c.to;
        if (!c.fires) {
            EXPECT_EQ(k.view().Length, 100);
            continue;
        }
        EXPECT_EQ(zoom[0].args[0].toInt64(), 100 + int(c.from / width));
        EXPECT_EQ(zoom[0].args[1].toInt64(), 20);
        EXPECT_EQ(k.view().Length, 20);
    }
}

TEST(ChartInput, ALeftDragPansTheChart)
{
    KLineControl k;
    k.load(300, 100, 100);
    k.paint();
    move(*k.ctrl, QPoint(400, 100));
    button(*k.ctrl, QEvent::MouseButtonPress, QPoint(400, 100));
    // The pane measures the drag in candle bodies (eight tenths of a slot).
    const double body = double(k.view().PlotRect.width()) / 100 * 0.8;
    move(*k.ctrl, QPoint(400 - int(10 * body) - 1, 100), Qt::LeftButton);
    EXPECT_EQ(k.view().StartIndex, 110);
    EXPECT_EQ(k.events.of(plotrixctrl::event::kOnData)[0].args[1].toInt64(), 3);
}


TEST(ChartTimers, TheBarFillAppendsAFlatBarForEachPeriodTheClockPassed)
{
    platform::testing::ensureGuiApp();
    controltest::registerExchangeClock();
    platform::ManualClock clock;
    KLineControl k;
    k.ctrl->timerWindow().setClock(&clock);
    k.load(100, 40, 60);
    // Bars 90 to 99 are the empty slots of the live chart.
    for (int i = 90; i < 100; ++i)
        k.frame().m_BarData[i].Close = NAN;
    const int64_t last = barTimeToTime64(k.frame().m_BarData[89].Time);
    k.ctrl->m_CurBarCount = 89;
    k.ctrl->m_CycleGap = 5;
    k.ctrl->m_LastBarTime = last;
    k.ctrl->StartChartTimer(CPlotrixCtrl::kBarTimer);

    controltest::exchangeTime = last + 3 * 300 + 20;
    clock.advance(100);
    EXPECT_EQ(k.ctrl->m_CurBarCount, 92);
    const double close = k.bars[89].Close;
    for (int i = 90; i <= 92; ++i) {
        const _KLINEDATA& b = k.frame().m_BarData[i];
        EXPECT_TRUE(b.Open == close && b.High == close && b.Low == close && b.Close == close) << i;
        EXPECT_EQ(b.Trend, 2) << i;
        EXPECT_EQ(b.Volume, 0u);
        EXPECT_EQ(barTimeToTime64(b.Time), last + (i - 89) * 300);
        EXPECT_EQ(k.ctrl->m_BarCopy[size_t(i)].Close, close);
        EXPECT_EQ(k.ctrl->m_BarCopy[size_t(i)].Time, last + (i - 90) * 300);
    }
    EXPECT_TRUE(std::isnan(k.frame().m_BarData[93].Close));
    EXPECT_EQ(k.ctrl->m_LastBarTime, last + 900);
    EXPECT_EQ(k.view().Length, 63) << "the new bars still fit the plot: it widens";

    // The clock running past the array ends the fill and its timer.
    controltest::exchangeTime = last + 100 * 300;
    clock.advance(100);
    EXPECT_EQ(k.ctrl->m_CurBarCount, 99);
    EXPECT_EQ(k.ctrl->m_BarClockOn, 0);
    clock.advance(1000);
    EXPECT_EQ(k.ctrl->m_CurBarCount, 99);
}
