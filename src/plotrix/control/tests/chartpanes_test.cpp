// The chart control's pane groups: which panes an application type makes, how they are wired
// to their masters, the reference pane, the background colour and the drawing lines' event.
#include "plotrix/control/tests/chart_control_fixture.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/drawtickwall.h"
#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawind.h"

#include "platform/dispatch.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace plotrix;
using controltest::KLineControl;

namespace {

struct GuiApp {
    GuiApp() { platform::testing::ensureGuiApp(); }
};

struct Ctrl : GuiApp {
    CPlotrixCtrl ctrl;
    explicit Ctrl(int32_t appType)
    {
        ctrl.resize(640, 400);
        ctrl.SetAppType(appType);
    }
};

} // namespace

TEST(ChartPanes, TheKLineTypeMakesItsPanesAndSharesTheFramesResources)
{
    Ctrl c(0x3D0);
    ChartPanes& panes = c.ctrl.charts();
    EXPECT_EQ(panes.layoutRuns(), 1);
    DrawForeg* frame = panes.foreg();
    ASSERT_TRUE(frame && panes.kline() && panes.querybar() && panes.dateBar());
    EXPECT_EQ(panes.tick(), nullptr);
    for (int32_t bit : {0x10, 0x80, 0x200}) {
        DrawKLine* p = panes.pane(bit);
        ASSERT_NE(p, nullptr) << bit;
        EXPECT_EQ(p->m_MemDC, frame->m_MemDC) << bit;
        EXPECT_EQ(p->m_View, frame->m_View);
        EXPECT_EQ(p->m_Range, frame->m_Range);
        EXPECT_EQ(p->m_ColList, frame->m_ColList);
        EXPECT_EQ(p->m_FontList, frame->m_FontList);
        EXPECT_EQ(p->m_PenList, frame->m_PenList);
        EXPECT_EQ(p->m_BrushList, frame->m_BrushList);
    }
    // The query bar draws on the screen only: it shares all but the memory image.
    EXPECT_EQ(panes.querybar()->m_View, frame->m_View);
    EXPECT_EQ(panes.querybar()->m_MemDC, nullptr);
    EXPECT_EQ(frame->m_View->PaneRect, (RectL{0, 0, 640, 400}));
    EXPECT_EQ(frame->m_LineType, DrawKLine::FrameWithDateLine);
    EXPECT_EQ(panes.dateBar()->m_LineType, DrawDateBar::Days);
    EXPECT_EQ(panes.querybar()->m_LineType, 5);

    // A pane command reaches the pane of its bit; an absent pane or another type does nothing.
    int64_t count = -1;
    EXPECT_EQ(c.ctrl.SendCommand(0x10, panecmd::GetView, 0, controltest::addr(&count)), 0);
    EXPECT_EQ(count, controltest::addr(frame->m_View));
    count = -1;
    c.ctrl.SendCommand(0x800, panecmd::GetView, 0, controltest::addr(&count));
    c.ctrl.SendCommand(0x3, panecmd::GetView, 0, controltest::addr(&count));
    EXPECT_EQ(count, -1);
}

TEST(ChartPanes, BothMastersWireTwiceAndTheIntradayGroupSharesItsGrid)
{
    Ctrl c(0x40 | 0x10 | 0x8 | 0x40000);
    ChartPanes& panes = c.ctrl.charts();
    EXPECT_EQ(panes.layoutRuns(), 2);
    ASSERT_TRUE(panes.tick() && panes.tickWall());
    EXPECT_EQ(panes.tickWall()->m_MemDC, panes.tick()->m_MemDC);
    EXPECT_EQ(panes.tickWall()->m_CellGrid, panes.tick()->m_CellGrid);
    EXPECT_EQ(panes.tickWall()->m_Range, panes.tick()->m_Range);
    EXPECT_NE(panes.tick()->m_MemDC, panes.foreg()->m_MemDC);
    // The wall is told it sits under a K-line chart.
    EXPECT_EQ(panes.tickWall()->m_LineType, 5);

    // The background is the intraday pane's when both kinds are there.
    (*panes.tick()->m_ColList)[0][3] = platform::rgb(0, 0, 200);
    (*panes.tick()->m_ColList)[1][7] = platform::rgb(0, 0, 100);
    EXPECT_EQ(c.ctrl.call(plotrix::plotrixctrl::kGetBkColor).toInt64(), (platform::rgb(0, 0, 200) + platform::rgb(0, 0, 100)) >> 1);
    Ctrl kline(0x3D0);
    const ColorGroups& colours = *kline.ctrl.charts().kline()->m_ColList;
    EXPECT_EQ(kline.ctrl.GetBkColor(), (colours[0][3] + colours[1][7]) >> 1);
    EXPECT_EQ(Ctrl(0x2).ctrl.GetBkColor(), 0u);
}

TEST(ChartPanes, TheReferencePaneComesAndGoesWithItsHandle)
{
    Ctrl c(0x8 | 0x40000);
    ChartPanes& panes = c.ctrl.charts();
    c.ctrl.DeleteHandle(7);
    EXPECT_EQ(panes.reference(), nullptr);
    panes.tick()->m_ShowLay = 1;
    c.ctrl.call(plotrix::plotrixctrl::kAddHandle, {platform::Variant(int64_t(7))});
    ASSERT_NE(panes.reference(), nullptr);
    EXPECT_EQ(panes.reference()->m_ShowLay, 1);
    EXPECT_EQ(panes.reference()->m_View, panes.tick()->m_View);
    EXPECT_EQ(panes.reference()->m_CellGrid, panes.tick()->m_CellGrid);
    c.ctrl.DeleteHandle(8);
    EXPECT_NE(panes.reference(), nullptr) << "another handle leaves it";
    c.ctrl.call(plotrix::plotrixctrl::kDeleteHandle, {platform::Variant(int64_t(7))});
    EXPECT_EQ(panes.reference(), nullptr);
    c.ctrl.DeleteHandle(7);
    EXPECT_EQ(panes.reference(), nullptr);

    // Without an intraday pane there is nothing to refer to.
    Ctrl kline(0x3D0);
    kline.ctrl.AddHandle(7);
    EXPECT_EQ(kline.ctrl.charts().reference(), nullptr);
}

TEST(ChartPanes, APaintSendsTheDrawingLinesGeometryWithTheWholeBarAddress)
{
    KLineControl k;
    k.paint();
    EXPECT_TRUE(k.events.of(plotrixctrl::event::kOnDrawLineData).empty()) << "no event before bars";

    k.load(300, 100, 120);
    k.paint();
    const auto fired = k.events.of(plotrixctrl::event::kOnDrawLineData);
    ASSERT_EQ(fired.size(), 1u);
    const std::vector<platform::Variant>& a = fired[0].args;
    const _CHARTVIEW& v = k.view();
    const RectL plot = v.PlotRect;
    EXPECT_EQ(a[1].toDouble(), k.frame().m_Range->Max);
    EXPECT_EQ(a[2].toDouble(), k.frame().m_Range->Min);
    EXPECT_DOUBLE_EQ(a[3].toDouble(), v.BarWidth);
    EXPECT_EQ(a[4].toInt64(), 100);
    EXPECT_EQ(uint64_t(a[5].toInt64()), uint64_t(reinterpret_cast<uintptr_t>(k.ctrl->m_BarCopy.data())));
    EXPECT_EQ(a[6].toInt64(), 300);
    EXPECT_GT(plot.height(), 100);

    // The block the event points at, read inside the event (it is freed afterwards).
    DrawLineGeometry seen{};
    platform::EventSinkMap sink;
    sink.on(plotrixctrl::event::kOnDrawLineData, [&](platform::Args args) {
        std::memcpy(&seen, reinterpret_cast<const void*>(uintptr_t(args[0].toInt64())), sizeof seen);
    });
    k.ctrl->advise(&sink);
    const RectL clip{10, 20, 30, 40};
    k.ctrl->SendDrawLineData(&clip);
    EXPECT_EQ(seen.Rect, (RectL{plot.left, plot.top + 16, plot.right, plot.bottom}));
    EXPECT_EQ(seen.Clip, clip);
    EXPECT_EQ(seen.StartIndex, 100);
    EXPECT_EQ(seen.Count, 300);
    EXPECT_EQ(seen.Bars, uint64_t(reinterpret_cast<uintptr_t>(k.ctrl->m_BarCopy.data())));

    // Without the bar copy nothing is sent.
    k.ctrl->m_BarCopy.clear();
    const size_t before = k.events.of(plotrixctrl::event::kOnDrawLineData).size();
    k.ctrl->Invalidate();
    k.paint();
    EXPECT_EQ(k.events.of(plotrixctrl::event::kOnDrawLineData).size(), before);
}

namespace {

// The host's data-centre window as far as closing goes: it records what is closed.
class ClosingDataCentre : public platform::Dispatch {
public:
    ClosingDataCentre()
    {
        addMethod(24, u"GetHandle", 0, [](platform::Args) { return platform::Variant(int64_t(1)); });
        addMethod(29, u"CloseHistoryData", 1, [this](platform::Args a) {
            closed.push_back(a[0].toInt64());
            return platform::Variant();
        });
    }
    std::vector<int64_t> closed;
};

} // namespace

TEST(ChartPanes, ClosingTheControlEndsThePanesRegistrations)
{
    ClosingDataCentre dataCentre;
    const std::vector<int64_t>& closed = dataCentre.closed;
    {
        Ctrl c(0x3D0 | 0x8 | 0x40000);
        c.ctrl.SetQuoteOcxHandle(controltest::addr(&dataCentre));
        c.ctrl.charts().kline()->m_hRegHis = 11;
        c.ctrl.charts().kline()->m_hRegTick = 12;
        c.ctrl.charts().tick()->m_hRegTick = 13;
        c.ctrl.charts().tick()->m_hRegHis = 99; // the intraday pane's history is not its to close
        c.ctrl.AddHandle(1);
        c.ctrl.charts().reference()->m_hRegTick = 0; // none: skipped
    }
    EXPECT_EQ(closed, (std::vector<int64_t>{11, 12, 13}));
}

TEST(ChartPanes, AKLineControlOfTwoThousandBarsShowsItsChartAndCrossHair)
{
    KLineControl k(QSize(1280, 720));
    k.load(2000, 1760, 240);
    k.ctrl->charts().querybar()->m_CrossLine = 1;
    QMouseEvent move(QEvent::MouseMove, QPointF(900, 300), QPointF(900, 300), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(k.ctrl.get(), &move);
    const QImage image = k.paint();
    panetest::saveArtefact(image, "kline_control_2000_bars.png");
    // The cross-hair is the frame's image inverted along its two lines, and nothing else.
    const QImage base = k.frame().m_MemDC->image();
    const RectL plot = k.view().PlotRect;
    const auto inverted = [&](int x, int y) { return (image.pixel(x, y) ^ base.pixel(x, y)) == 0x00FFFFFFu; };
    EXPECT_TRUE(inverted(900, 200) && inverted(900, plot.bottom - 1) && inverted(400, 300));
    EXPECT_EQ(image.pixel(400, 200), base.pixel(400, 200));
}

TEST(ChartPanes, TheCaptionDrawnOverTheCopyIsTheImagesOwn)
{
    // Moving averages over the bars of an index with a Chinese name: the caption drawn again on
    // the screen must cover the image's caption exactly, not leave parts of it showing.
    KLineControl k(QSize(900, 480));
    k.load(300, 100, 120);
    auto* overlay = static_cast<DrawInd*>(k.ctrl->charts().pane(ChartPanes::Overlay));
    ASSERT_NE(overlay, nullptr);
    int64_t data = 0;
    int32_t count = 300;
    k.ctrl->SendCommand(ChartPanes::Foreg, panecmd::GetBarData, 0, controltest::addr(&data));
    k.ctrl->SendCommand(ChartPanes::Overlay, panecmd::ShareBarData, data, 0);
    k.ctrl->SendCommand(ChartPanes::Overlay, panecmd::SetBarCount, controltest::addr(&count), 0);
    const std::u16string code = u"999999", name = u"\u5927\u76d8\u6307\u6570";
    std::copy(code.begin(), code.end(), overlay->m_SymbolCode);
    std::copy(name.begin(), name.end(), overlay->m_SymbolName);
    overlay->m_LineType = OvMA;
    overlay->m_ShareRange = 1;
    overlay->CalcRange(false);
    k.ctrl->Invalidate();
    const QImage image = k.paint();
    panetest::saveArtefact(image, "kline_control_caption.png");
    const QImage& base = k.frame().m_MemDC->image();
    const RectL plot = k.view().PlotRect;
    int differing = 0, ink = 0;
    QPoint first;
    // The code, the name and the first average; the high mark further right may reach the strip.
    for (int y = plot.top; y < plot.top + 24; ++y)
        for (int x = plot.left; x < plot.left + 180; ++x) {
            if (image.pixel(x, y) != base.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
            ink += qGray(image.pixel(x, y)) > 128;
        }
    EXPECT_GT(ink, 50) << "the caption is drawn";
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
}
