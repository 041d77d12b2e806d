// The intraday facade's live path: one tick of the main or the reference symbol onto its
// current minute, then either the few strips it changed repainted on the control's window
// image, or, when it widened a range, the ranges fitted again and the chart repainted.

#include "plotrix/tickaux/drawtickaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/drawtickcapbar.h"
#include "plotrix/intraday/drawtickind.h"
#include "plotrix/intraday/drawtickvol.h"
#include "plotrix/intraday/drawtickvolaxes.h"
#include "plotrix/intraday/drawtickwall.h"

#include "platform/dc_shapes.h"

namespace plotrix {

namespace {

constexpr int64_t kMinute = 60;
constexpr uint8_t kFlagSkip = 4; // a record the chart does not take (a correction)

} // namespace

void CDrawTickAux::TickChange(int64_t registration, int64_t tickAddress)
{
    DrawTick* m = main();
    if (m == nullptr)
        return;
    // Another commodity's tick: a window of several charts hands every tick to each of them,
    // and this chart shows neither that commodity nor it as its reference.
    if (registration != 0 && registration != m->m_hRegTick) {
        const DrawTick* ref = ctrl_->charts().reference();
        if (ref == nullptr || registration != ref->m_hRegTick)
            return;
    }
    const _HISDATA* tick = fromAddress<const _HISDATA>(tickAddress);
    // A chart that starts at the earlier opener reloads on a tick past its filled minutes.
    const int32_t filled = ctrl_->m_CurBarCount;
    if (tick != nullptr && m->m_MainTick.AutoExp() && m->m_MinData != nullptr && filled >= 0 &&
        filled < m->m_BarCount && tick->Time > m->m_MinData[filled].Time)
        tick = nullptr;
    if (registration != 0) {
        if (tick != nullptr && m->m_CurMinute >= 0)
            applyTick(*m, registration, *tick);
        else
            fullLoad(registration);
    }
    if (!ctrl_->m_BarClockOn)
        ctrl_->StartChartTimer(CPlotrixCtrl::kMinuteTimer);
    ctrl_->RefreshDataDlg();
}

void CDrawTickAux::applyTick(DrawTick& m, int64_t registration, const _HISDATA& tick)
{
    if (tick.Flags & kFlagSkip)
        return;
    DrawTick* ref = ctrl_->charts().reference();
    const bool isMain = registration == m.m_hRegTick && m.m_MinData != nullptr;
    const bool isRef = !isMain && ref != nullptr && registration == ref->m_hRegTick && m.m_RefMinData != nullptr;
    // A trade of a minute the chart has not reached (it came before the minute clock's
    // second) moves the chart on first: it belongs to its own minute, not the one before.
    const _HISDATA* current = isMain  ? &m.m_MinData[m.m_CurMinute]
                              : isRef ? &m.m_RefMinData[ref->m_CurMinute]
                                      : nullptr;
    if (current != nullptr && tick.Time >= current->Time + kMinute)
        ctrl_->AdvanceMinutes(tick.Time);

    if (isMain) {
        m.UpdateLastMinute(tick);
        const int32_t c = m.m_CurMinute;
        // The drawing lines see the minute as it now stands (the record's own open, high
        // and low are the day's).
        if (size_t(c) < ctrl_->m_BarCopy.size()) {
            const _HISDATA& r = m.m_MinData[c];
            DrawLineBar& d = ctrl_->m_BarCopy[size_t(c)];
            d.Open = r.Open, d.High = r.High, d.Low = r.Low, d.Close = r.Close;
        }
    } else if (isRef) {
        ref->m_RangeChanged = m.m_RangeChanged;
        ref->UpdateRefLastMinute(tick);
        m.m_RangeChanged = ref->m_RangeChanged;
    }

    if (!m.m_RangeChanged && !m.m_VolRangeChanged) {
        // Past the current minute's end the minute clock rolls the chart over and repaints.
        if (m.m_MinData != nullptr && ctrl_->exchangeTime() <= m.m_MinData[m.m_CurMinute].Time + kMinute)
            repaintStrips(m);
        return;
    }
    if (!ctrl_->m_DrawDef)
        return;
    const DrawTickBase* wall = pane(ChartPanes::TickWall);
    if (wall != nullptr && wall->m_LineType == 1)
        fitRanges(m, false);
    ctrl_->Invalidate(); // the cursor marks are drawn again over the new paint
}

void CDrawTickAux::repaintStrips(DrawTick& m)
{
    QImage& image = ctrl_->tickWindow();
    if (image.isNull() || m.m_View == nullptr || m.m_CellGrid == nullptr)
        return;
    const int32_t c = m.m_CurMinute;
    const int64_t now = ctrl_->exchangeTime();
    _CHARTVIEW& view = *m.m_View;
    // The cross is drawn over the screen copy, never into the window image: the segments are
    // drawn as if no cursor were there.
    const int32_t cursorX = view.CursorX, cursorY = view.CursorY;
    view.CursorX = view.CursorY = -1;
    {
        platform::Dc window(&image);
        if (m.m_PrevClose != m.m_MinData[c].Close)
            m.DrawCursorMark(window);
        if (auto* ind = static_cast<DrawTickInd*>(pane(ChartPanes::TickInd));
            ind && ind->m_AvgData && m.m_PrevAvg != ind->m_AvgData[c])
            ind->DrawCursorMark(window);
        if (auto* volume = static_cast<DrawTickVol*>(pane(ChartPanes::TickVol)))
            volume->DrawCursorMark(window);
        if (DrawTick* ref = ctrl_->charts().reference();
            ref && m.m_RefMinData && ref->m_RefMinData && ref->m_CurMinute >= 0 &&
            now <= m.m_RefMinData[ref->m_CurMinute].Time + kMinute)
            ref->DrawIncrement(window);
        const QImage& base = m.m_MemDC->image();
        const auto copyRect = [&](const QRect& r) {
            if (r.isEmpty())
                return;
            platform::copyRect(window, base, r);
            ctrl_->update(r);
        };
        const auto copyCell = [&](const std::optional<RectL>& cell) {
            if (cell)
                copyRect(cell->toQRect());
        };
        if (auto* caption = static_cast<DrawTickCapBar*>(pane(ChartPanes::TickCapBar)))
            copyRect(caption->DrawChanged());
        for (auto [bit, column] : {std::pair{ChartPanes::TickVolRBar, 2}, {ChartPanes::TickVolLBar, 0}}) {
            auto* axis = static_cast<DrawTickVolAxis*>(pane(bit));
            if (axis == nullptr || !m.m_CellGrid->nestedCell(1, column))
                continue;
            axis->m_LiveRefresh = 1;
            axis->DrawPane(true);
            axis->m_LiveRefresh = 0;
            if (axis->m_LmvShown)
                copyCell(m.m_CellGrid->nestedCell(1, column));
        }
    }
    view.CursorX = cursorX;
    view.CursorY = cursorY;
    if (const std::optional<QRect> strip = m.newestStrip(2))
        ctrl_->UpdateTickCursor(RectL::of(*strip));
}

void CDrawTickAux::refit(DrawTick& m)
{
    fitRanges(m, false);
    ctrl_->Invalidate();
}

} // namespace plotrix
