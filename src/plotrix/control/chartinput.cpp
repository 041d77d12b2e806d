// The chart control's pointer, wheel and keys over its chart panes: the cursor and cross-hair
// follow the pointer, a left drag pans the chart or draws a zoom rectangle, the arrows move the
// cursor bar by bar and zoom, and each move or key is reported to the host (OnData,
// OnKeyDownData, OnInterValBig).
//
// A move changes only what follows the pointer: the strips its marks leave and reach are
// repainted from the memory image (the chart is redrawn only by a pan or a zoom).

#include "plotrix/control/plotrixctrl.h"

#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/panes/pane_text.h"
#include "plotrix/subchart/indicators.h"

#include "platform/dc_shapes.h"

#include <QCursor>

#include <algorithm>

namespace plotrix {

using platform::Variant;

namespace {

// The smallest visible count a drag zoom or a key leaves.
constexpr int kMinZoomBars = 5;
// Below this many visible bars the zoom-in key keeps the count.
constexpr int kZoomInFloor = 10;
// A short series zooms out to at most this many bars from its start.
constexpr int kShortSeries = 150;
// The sub-chart measures a drag zoom in slots of 1.25 bar widths.
constexpr double kSubChartSlotShare = 10 * 0.125;

double slotOf(const _CHARTVIEW& v) { return v.Length > 0 ? double(v.PlotRect.width()) / v.Length : 0; }

} // namespace

bool CPlotrixCtrl::klineActive() const
{
    return (appType_ & ChartPanes::Foreg) && (charts_.kline() || charts_.pane(ChartPanes::Overlay)) &&
           m_LayoutReady && charts_.foreg() && charts_.foreg()->m_View;
}

bool CPlotrixCtrl::subChartActive() const
{
    return (appType_ & ChartPanes::SubChart) && charts_.subChart() && m_LayoutReady && charts_.foreg() &&
           charts_.foreg()->m_View;
}

void CPlotrixCtrl::repaintOverlay(QPoint before)
{
    for (const QRect& r : charts_.OverlayRects(before))
        update(r);
    for (const QRect& r : charts_.OverlayRects(lastMouse_))
        update(r);
}

void CPlotrixCtrl::renewRanges()
{
    if (DrawKLine* k = charts_.kline())
        k->CalcRange(true);
    if (DrawKLine* overlay = charts_.pane(ChartPanes::Overlay))
        overlay->CalcRange(false);
    // The sub-chart shares the view: its range follows the same window.
    if (DrawKLine* sub = charts_.subChart())
        sub->CalcRange(true);
    if (DrawForeg* f = charts_.foreg())
        f->AdjustRange(-1, 1);
    Invalidate();
}

void CPlotrixCtrl::TrackCursor(unsigned keys, int x, int y)
{
    const QPoint before = lastMouse_;
    lastMouse_ = QPoint(x, y);
    cursorMoved_ = true;
    tickCross_ = (keys & 0x1) == 0;
    if (klineActive())
        trackKLine(keys, x, y);
    if (subChartActive())
        trackSubChart(keys, x, y);
    repaintOverlay(before);
}

void CPlotrixCtrl::trackKLine(unsigned keys, int x, int y)
{
    DrawForeg& master = *charts_.foreg();
    if (m_CurBarCount > 0)
        master.m_TotalCount = m_CurBarCount;
    const bool leftOnly = keys == 0x1;
    if (leftOnly && m_DragPan) {
        master.SetCursor(x, y, 1);
        renewRanges();
    } else if (leftOnly) {
        if (const DrawKLine* k = charts_.kline())
            trackZoomRect(*k, x, y);
    } else {
        master.SetCursor(x, y, 0);
    }
    RefreshKLineDataDlg();
    if (y != -1)
        if (const DrawKLine* k = charts_.kline())
            fireCursorData(*k, keys, x);
}

void CPlotrixCtrl::trackSubChart(unsigned keys, int x, int y)
{
    Indicators& sub = *charts_.subChart();
    if (m_CurBarCount > 0)
        charts_.foreg()->m_TotalCount = m_CurBarCount;
    const bool leftOnly = keys == 0x1;
    if (leftOnly && m_DragPan) {
        sub.SetCursor(x, y, 1);
        renewRanges();
    } else if (leftOnly) {
        trackZoomRect(sub, x, y);
    } else {
        sub.SetCursor(x, y, 0);
        if (sub.m_View->CursorIndex >= sub.m_BarCount)
            sub.m_View->CursorIndex = sub.m_BarCount - 1;
    }
    if (y != -1)
        fireCursorData(sub, keys, x);
}

void CPlotrixCtrl::trackZoomRect(const DrawKLine& pane, int x, int y)
{
    const RectL& plot = charts_.foreg()->m_View->PlotRect;
    x = std::clamp(x, plot.left + 1, std::max(plot.left + 1, plot.right - 1));
    y = std::clamp(y, plot.top + 1, std::max(plot.top + 1, plot.bottom - 1));
    update(zoomRect_.adjusted(0, 0, 1, 1));
    zoomRect_ = QRect(QPoint(pane.m_SelStartX, pane.m_SelStartY), QPoint(x, y)).normalized();
    update(zoomRect_.adjusted(0, 0, 1, 1));
}

void CPlotrixCtrl::fireCursorData(const DrawKLine& pane, unsigned keys, int x)
{
    if (pane.m_View == nullptr)
        return;
    // The cursor record another chart's SetData reads: x, y, keys, 4 bytes, first visible bar.
    const int32_t record[5] = {x, -1, int32_t(keys), 3, pane.m_View->StartIndex};
    fireEvent(plotrixctrl::event::kOnData, {Variant(int64_t(reinterpret_cast<intptr_t>(record))), Variant(int32_t(3)),
                        Variant(pane.m_View->StartIndex)});
    fireBarData(pane);
}

void CPlotrixCtrl::fireBarData(const DrawKLine& pane)
{
    const int32_t index = pane.m_View ? pane.m_View->CursorIndex : -1;
    if (pane.m_BarData == nullptr || index < 0 || index >= pane.m_BarCount)
        return;
    fireEvent(plotrixctrl::event::kOnData, {Variant(int64_t(reinterpret_cast<intptr_t>(&pane.m_BarData[index]))), Variant(int32_t(4)),
                        Variant(index)});
}

void CPlotrixCtrl::chartButtonDown(QPoint at)
{
    if (m_DragPan)
        return;
    for (DrawKLine* pane : {charts_.kline(), static_cast<DrawKLine*>(charts_.subChart())})
        if (pane) {
            pane->m_SelStartX = at.x();
            pane->m_SelStartY = at.y();
        }
}

void CPlotrixCtrl::chartButtonUp(QPoint at)
{
    if (m_DragPan)
        return;
    // Both panes share one view: with a K-line pane its zoom is the one, or the view would be
    // zoomed twice by one drag.
    if (DrawKLine* k = charts_.kline())
        dragZoom(*k, 1.0, at);
    else if (DrawKLine* sub = charts_.subChart())
        dragZoom(*sub, kSubChartSlotShare, at);
}

void CPlotrixCtrl::dragZoom(DrawKLine& pane, double widthScale, QPoint at)
{
    if (pane.m_View == nullptr)
        return;
    const int startX = pane.m_SelStartX;
    if (at.x() == startX || at.y() == pane.m_SelStartY)
        return;
    _CHARTVIEW& v = *pane.m_View;
    const double width = v.BarWidth * widthScale;
    if (at.x() < startX || !(width > 0) || at.x() - startX < kMinZoomBars * width) {
        zoomRect_ = QRect();
        Invalidate();
        return;
    }
    const int oldLength = v.Length;
    const int shift = truncToInt(startX / width);
    v.Length = truncToInt((at.x() - startX) / width);
    v.StartIndex += shift;
    if (m_CurBarCount > 0 && v.StartIndex >= m_CurBarCount) { // past the filled bars: undone
        v.StartIndex -= shift;
        v.Length = oldLength;
    }
    v.Length = std::max(v.Length, kMinZoomBars);
    zoomRect_ = QRect();
    renewRanges();
    fireEvent(plotrixctrl::event::kOnInterValBig, {Variant(v.StartIndex), Variant(v.Length)});
}

void CPlotrixCtrl::chartWheel(int step, unsigned keys)
{
    if ((keys == 0 || keys == 0x8) && (charts_.kline() || charts_.subChart()))
        HandleKey(step > 0 ? kVkUp : kVkDown);
}

void CPlotrixCtrl::placeCursor(DrawKLine& k, bool withHeight)
{
    _CHARTVIEW& v = *k.m_View;
    const double slot = slotOf(v);
    const int x = truncToInt((v.CursorIndex - v.StartIndex) * slot + slot / 2 + v.PlotRect.left);
    int y = withHeight ? v.CursorY : -1;
    if (withHeight && k.m_Range && v.CursorIndex >= 0 && v.CursorIndex < k.m_BarCount && k.m_BarData) {
        const double span = k.m_Range->Max - k.m_Range->Min;
        if (span != 0)
            y = truncToInt(v.PlotRect.bottom -
                           (k.m_BarData[v.CursorIndex].Close - k.m_Range->Min) / span * v.PlotRect.height());
    }
    v.CursorX = x;
    v.CursorY = y;
    const QPoint before = lastMouse_;
    lastMouse_ = QPoint(x, y);
    repaintOverlay(before);
}

void CPlotrixCtrl::klineKey(int vk, DrawKLine* k, bool subChart)
{
    if (k == nullptr || k->m_View == nullptr)
        return;
    _CHARTVIEW& v = *k->m_View;
    const int count = k->m_BarCount;
    // The sub-chart's cursor has no height; its cross-hair follows the keyed bar.
    if (subChart)
        if (DrawQuerybar* q = charts_.querybar())
            q->m_CrossLine = 1;
    if (vk == kVkLeft || vk == kVkRight) {
        if (!subChart)
            ShowKLineDataDlg();
        QCursor::setPos(0, 0); // out of the way of the keyed cursor
        if (v.StartIndex < 0)
            return;
        if (vk == kVkLeft) {
            v.CursorIndex = std::max(v.CursorIndex - 1, 0);
            if (v.CursorIndex < v.StartIndex) {
                v.StartIndex -= 1;
                v.CursorIndex = v.StartIndex;
                renewRanges();
            }
        } else {
            v.Length = std::min(v.Length, count - v.StartIndex);
            v.CursorIndex = std::min(v.CursorIndex + 1, count - 1);
            if (v.CursorIndex >= v.StartIndex + v.Length) {
                v.StartIndex += 1;
                if (v.Length == count)
                    v.StartIndex = 0;
                renewRanges();
            }
        }
        placeCursor(*k, !subChart);
        RefreshDataDlg();
        setFocus();
        return;
    }
    if (vk == kVkUp && !zoomIn(v, count))
        return;
    if (vk == kVkDown && !zoomOut(v, count))
        return;
    if (vk != kVkUp && vk != kVkDown)
        return;
    if (v.Length > 0)
        v.BarWidth = double(v.PlotRect.width()) / v.Length;
    placeCursor(*k, !subChart);
    renewRanges();
}

bool CPlotrixCtrl::zoomIn(_CHARTVIEW& v, int count) const
{
    if (v.Length > kZoomInFloor) {
        v.Length /= 2;
        const int half = v.Length / 2;
        const int cursor = v.CursorIndex;
        // Centre the cursor's bar, within the bars and then within the filled bars.
        const auto centre = [&](int limit) {
            if (half + cursor < limit && half < cursor)
                v.StartIndex = cursor - half;
        };
        if (half >= cursor)
            v.StartIndex = 0;
        centre(count);
        if (count < half + cursor)
            v.StartIndex = count - v.Length;
        centre(m_CurBarCount);
        if (m_CurBarCount > 0 && m_CurBarCount < half + cursor)
            v.StartIndex = m_CurBarCount - v.Length;
        v.StartIndex = std::max(v.StartIndex, 0);
        v.CursorIndex = std::clamp(v.CursorIndex, v.StartIndex + 1, v.StartIndex + v.Length);
    }
    return v.Length >= 2;
}

bool CPlotrixCtrl::zoomOut(_CHARTVIEW& v, int count) const
{
    if (v.StartIndex < 0)
        return false;
    if (count >= kShortSeries) {
        v.StartIndex = std::max(v.StartIndex - v.Length, 0);
        v.Length = std::min(v.Length * 2, count);
        if (m_CurBarCount > 0 && m_CurBarCount < v.Length)
            v.Length = m_CurBarCount;
    } else {
        v.Length = std::min(v.Length * 2, kShortSeries);
        v.StartIndex = 0;
    }
    return true;
}

void CPlotrixCtrl::HandleKey(int vk)
{
    if (boardKey(vk))
        return;
    if (detailQuote_) {
        detailKey(vk);
        return;
    }
    if (quoteList_) {
        const int before = quoteList_->selectedRow();
        switch (vk) {
        case kVkPrior: quoteList_->MoveToPage(quoteList_->currentPage() - 1, true, true); break;
        case kVkNext: quoteList_->MoveToPage(quoteList_->currentPage() + 1, true, true); break;
        case kVkUp: quoteList_->SelectRow(before - 1, true); break;
        case kVkDown: quoteList_->SelectRow(before + 1, true); break;
        default: return;
        }
        if (quoteList_->selectedRow() != before)
            if (const int64_t symbol = selectedListSymbol(); symbol != 0)
                FireSymbolChange(symbol, true);
        return;
    }
    if (charts_.kline())
        klineKey(vk, charts_.kline(), false);
    else if (charts_.subChart())
        klineKey(vk, charts_.subChart(), true);
}

void CPlotrixCtrl::OnKeyDown(int vk, int repeat, int flags)
{
    HandleKey(vk);
    if (!(appType_ & (ChartPanes::KLine | ChartPanes::SubChart)))
        return;
    const int32_t record[3] = {vk, repeat, flags};
    fireEvent(plotrixctrl::event::kOnKeyDownData, {Variant(int64_t(reinterpret_cast<intptr_t>(record)))});
    if (const DrawKLine* k = charts_.kline())
        fireBarData(*k);
    else if (const DrawKLine* sub = charts_.pane(ChartPanes::SubChart))
        fireBarData(*sub);
}

void CPlotrixCtrl::drawZoomRect(platform::Dc& screen) const
{
    if (!zoomRect_.isValid() || m_DragPan)
        return;
    // A dotted frame would need its own inversion pattern; the inverted frame reads the same.
    const QRect& r = zoomRect_;
    for (const QRect& edge : {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
                              QRect(r.left(), r.top() + 1, 1, r.height() - 2),
                              QRect(r.right(), r.top() + 1, 1, r.height() - 2)})
        platform::invertRect(screen, edge);
}

} // namespace plotrix
