// The chart control with an indicator chart (the price frame, the sub-chart, the cross-hair and
// the date axis): the sub-chart made and wired by the control, painted, and driven by the
// pointer, keys, wheel and drag zoom on the frame's view.
#include "plotrix/control/tests/chart_control_fixture.h"

#include "plotrix/panes/tests/chart_fixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace plotrix;
using controltest::KLineControl;

namespace {

// The bits are 0x200, 0x100, 0x40 and 0x20. With this mask the control makes no K-line pane, as
// the first test checks.
constexpr int32_t kIndicatorChart = 0x360;

struct SubChartControl : KLineControl {
    SubChartControl() : KLineControl(QSize(800, 300), kIndicatorChart) {}
    // Dereferences without a check, so the first test asserts that the sub-chart exists before it
    // calls this.
    Indicators& sub() { return *ctrl->charts().subChart(); }
};

// A move has no button of its own and names only the buttons held, while a press or release names
// the left one. sendEvent delivers at once, so a test can check the outcome on its next line.
void send(CPlotrixCtrl& c, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &e);
}

} // namespace

TEST(SubChartControl, ItIsMadeOnTheFramesResourcesAndPaintsItsIndicator)
{
    SubChartControl s;
    ASSERT_NE(s.ctrl->charts().subChart(), nullptr);
    EXPECT_EQ(s.ctrl->charts().kline(), nullptr);
    // These compare pointers: the sub-chart shares the frame's view, memory image and colour list
    // rather than holding equal copies.
    EXPECT_EQ(s.sub().m_View, s.frame().m_View);
    EXPECT_EQ(s.sub().m_MemDC, s.frame().m_MemDC);
    EXPECT_EQ(s.sub().m_ColList, s.frame().m_ColList);
    s.load(300, 200, 100);
    s.ctrl->TrackCursor(0, 500, 150);
    const QImage shot = s.paint();
    panetest::saveArtefact(shot, "subchart_control_macd.png");
    // MACD's DIF line (white) and its red sticks lie in the plot.
    const RectL& plot = s.view().PlotRect;
    int white = 0, red = 0;
    for (int y = plot.top + 20; y < plot.bottom; ++y)
        for (int x = plot.left; x < plot.right; ++x) {
            // The mask drops the alpha byte, so only pixels of exactly full white or full red
            // count and blended edge pixels do not.
            const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
            white += p == 0xFFFFFF;
            red += p == 0xFF0000;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50);
    EXPECT_FALSE(s.sub().m_CursorLabel.empty()) << "the value label follows the pointer";
}

TEST(SubChartControl, KeysAndWheelZoomTheFramesViewAndTheCursorHasNoHeight)
{
    SubChartControl s;
    s.load(300, 100, 12);
    // The view starts at bar 100 and is 12 bars long, so the cursor at 105 lies inside it.
    s.view().CursorIndex = 105;
    s.ctrl->OnKeyDown(CPlotrixCtrl::kVkUp, 1, 0);
    // Up halves the 12 bars to 6; the wheel notch at the end of the test doubles them back to 12.
    EXPECT_EQ(s.view().Length, 6);
    EXPECT_EQ(s.view().CursorY, -1);
    EXPECT_EQ(s.ctrl->charts().querybar()->m_CrossLine, 1) << "the cross-hair follows the keyed cursor";
    EXPECT_EQ(s.events.of(plotrixctrl::event::kOnKeyDownData).size(), 1u);
    const auto bar = s.events.of(plotrixctrl::event::kOnData);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].args[1].toInt64(), 4);
    // The event passes the address of the bar under the cursor as an integer, so it must point
    // into the sub-chart's own data.
    EXPECT_EQ(bar[0].args[0].toInt64(), controltest::addr(&s.sub().m_BarData[s.view().CursorIndex]));

    s.ctrl->HandleKey(CPlotrixCtrl::kVkLeft);
    EXPECT_EQ(s.view().CursorIndex, 104);
    EXPECT_EQ(s.ctrl->klineDataDlg(), nullptr) << "the sub-chart opens no data window";

    // An angle delta of -120 is one wheel notch towards the user.
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s.ctrl.get(), &down);
    EXPECT_EQ(s.view().Length, 12);
}

TEST(SubChartControl, PointerMovesReportTheSubChartsCursorAndADragZoomCountsWiderSlots)
{
    SubChartControl s;
    s.load(300, 100, 100);
    s.paint();
    // Loading and painting may have fired events, so the list is emptied to let the counts below
    // start at zero.
    s.events.events.clear();
    // A cursor without a height, y = -1, reports no data; the real pointer move after it reports
    // two events, whose order is checked.
    s.ctrl->TrackCursor(0, 300, -1);
    EXPECT_TRUE(s.events.of(plotrixctrl::event::kOnData).empty());
    send(*s.ctrl, QEvent::MouseMove, QPoint(300, 120), Qt::NoButton);
    const auto data = s.events.of(plotrixctrl::event::kOnData);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].args[2].toInt64(), 100);
    EXPECT_EQ(data[1].args[2].toInt64(), s.view().CursorIndex);

    // A zoom drag measures in slots of 1.25 bar widths.
    s.ctrl->m_DragPan = 0;
    const double slot = s.view().BarWidth * 1.25;
    // Ending half a slot past the 20th keeps the cut to whole pixels from changing the count. With
    // bars 8 pixels wide a slot is 10, so the drag runs from 100 to 305 and gives start 110 and
    // count 20.
    const int from = 100, to = 100 + int(20.5 * slot);
    send(*s.ctrl, QEvent::MouseButtonPress, QPoint(from, 100), Qt::LeftButton);
    send(*s.ctrl, QEvent::MouseMove, QPoint(to, 200), Qt::LeftButton);
    send(*s.ctrl, QEvent::MouseButtonRelease, QPoint(to, 200), Qt::NoButton);
    const auto zoom = s.events.of(plotrixctrl::event::kOnInterValBig);
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_EQ(zoom[0].args[0].toInt64(), 100 + int(from / slot));
    EXPECT_EQ(zoom[0].args[1].toInt64(), 20);
}
