// The chart control's two chart timers, both on the exchange's clock (SymbolAux): the
// intraday minute roll-over, which carries the last price into each minute that passes
// without a trade, and the K-line bar fill, which appends a flat bar for each period that
// passes without one. Both keep the drawing lines' bar copy in step.

#include "plotrix/control/plotrixctrl.h"

#include "plotrix/intraday/drawtick.h"
#include "plotrix/panes/drawforeg.h"
#include "quonda/drivers/record_reads.h"

#include <algorithm>
#include <cmath>

namespace plotrix {

namespace {

constexpr int16_t kFieldReference = 5;
constexpr int64_t kMinute = 60;

// Minute `c` takes the close before it as a flat minute without volume. A minute that already
// holds a trade keeps it: a tick can reach a minute before the clock does.
bool carryClose(_HISDATA* minutes, int c)
{
    _HISDATA& m = minutes[c];
    if (!std::isnan(m.Close))
        return false;
    m.Open = m.High = m.Low = m.Close = minutes[c - 1].Close;
    m.Volume = 0;
    return true;
}

void putBarCopy(std::vector<DrawLineBar>& copy, size_t index, const DrawLineBar& bar)
{
    if (copy.size() <= index)
        copy.resize(index + 1);
    copy[index] = bar;
}

} // namespace

int64_t CPlotrixCtrl::exchangeTime() const
{
    return quonda::exchangeTime(symbolAux_);
}

void CPlotrixCtrl::StartChartTimer(platform::UINT_PTR id)
{
    if (id != kMinuteTimer && id != kBarTimer)
        return;
    m_BarClockOn = 1;
    timers_->setTimer(id, id == kMinuteTimer ? 1000 : 100);
}

void CPlotrixCtrl::stopChartTimer(platform::UINT_PTR id)
{
    timers_->killTimer(id);
    m_BarClockOn = 0;
}

bool CPlotrixCtrl::minutesLive() const
{
    const DrawTick* tick = charts_.tick();
    const DrawTick* ref = charts_.reference();
    return tick != nullptr && tick->m_MinData != nullptr && tick->m_BarCount > 0 && tick->m_CurMinute >= 0 &&
           (ref == nullptr || ref->m_CurMinute >= 0);
}

void CPlotrixCtrl::RollMinutes()
{
    if (!minutesLive())
        return;
    DrawTick* tick = charts_.tick();
    DrawTick* ref = charts_.reference();
    const int64_t now = exchangeTime();
    _HISDATA* minutes = tick->m_MinData;
    const int count = tick->m_BarCount;
    int& c = tick->m_CurMinute;
    if (c < count && now < minutes[c].Time + kMinute && now < minutes[count - 1].Time + kMinute) {
        markBlink_ = true; // the last-price dot blinks while its minute forms
        updatePriceCell();
    }

    _HISDATA* refMinutes = ref ? tick->m_RefMinData : nullptr;
    const int refCount = refMinutes ? tick->m_RefTick.MinuteCount() : 0;
    if ((c >= count - 1 && count >= refCount) || (refMinutes && ref->m_CurMinute >= refCount - 1 && refCount >= count)) {
        stopChartTimer(kMinuteTimer);
        return;
    }
    AdvanceMinutes(now);
}

bool CPlotrixCtrl::AdvanceMinutes(int64_t now)
{
    if (!minutesLive())
        return false;
    DrawTick* tick = charts_.tick();
    DrawTick* ref = charts_.reference();
    _HISDATA* minutes = tick->m_MinData;
    // The chart can have more slots than the symbol has minutes (a reference that trades
    // longer): the roll stops at the symbol's last minute.
    const int held = tick->m_MainTick.MinuteCount();
    const int count = held > 0 ? std::min(tick->m_BarCount, held) : tick->m_BarCount;
    int& c = tick->m_CurMinute;
    _HISDATA* refMinutes = ref ? tick->m_RefMinData : nullptr;
    const int refCount = refMinutes ? tick->m_RefTick.MinuteCount() : 0;
    if (c == 0 && std::isnan(minutes[0].Close)) {
        _HISDATA& first = minutes[0];
        first.Open = first.High = first.Low = first.Close = tick->m_MainTick.GetData(kFieldReference);
        first.Volume = 0;
    }
    if (refMinutes && ref->m_CurMinute == 0)
        refMinutes[0].Close = tick->m_RefTick.GetData(kFieldReference);

    bool rolled = false;
    while (c < count - 1 && now >= minutes[c].Time + kMinute) {
        ++c;
        carryClose(minutes, c);
        if (tick->m_AvgData)
            tick->m_AvgData[c] = tick->m_AvgData[c - 1];
        const _HISDATA& m = minutes[c];
        putBarCopy(m_BarCopy, size_t(c), {m.Open, m.High, m.Low, m.Close, minutes[c - 1].Time});
        if (c == 1 && m_LayoutReady)
            tick->CalcRange(true);
        rolled = true;
    }
    if (refMinutes) {
        int& rc = ref->m_CurMinute;
        while (rc < refCount - 1 && now >= refMinutes[rc].Time + kMinute) {
            ++rc;
            carryClose(refMinutes, rc);
        }
    }
    if (rolled) {
        charts_.ShareCurMinute();
        Invalidate();
        SendDrawLineData();
    }
    return rolled;
}

void CPlotrixCtrl::ShowNewBar(_CHARTVIEW& v, int32_t index)
{
    ++v.CursorIndex;
    const double slot = v.Length > 0 ? double(v.PlotRect.width()) / v.Length : 0;
    if (v.PlotRect.left + (index - v.StartIndex + 0.5) * slot < v.PlotRect.right)
        ++v.Length;
    else
        ++v.StartIndex;
}

void CPlotrixCtrl::AddEmptyMinuteBars(bool force)
{
    if (m_BarFill) {
        if (!m_BarFill(force))
            stopChartTimer(kBarTimer);
        return;
    }
    DrawForeg* master = charts_.foreg();
    if (m_CurBarCount < 0 || master == nullptr || master->m_BarData == nullptr || master->m_BarCount <= 0 ||
        master->m_View == nullptr || m_CycleGap <= 0)
        return;
    const int64_t period = int64_t(m_CycleGap) * kMinute;
    const int64_t now = exchangeTime();
    _CHARTVIEW& v = *master->m_View;
    bool added = false;
    while (now >= m_LastBarTime + period || (force && !added)) {
        if (m_CurBarCount + 1 >= master->m_BarCount) { // the bar array is full: the fill ends
            stopChartTimer(kBarTimer);
            break;
        }
        ++m_CurBarCount;
        m_BarElapsed = 0;
        const int index = m_CurBarCount;
        ShowNewBar(v, index);

        _KLINEDATA& bar = master->m_BarData[index];
        _KLINEDATA& previous = master->m_BarData[index - 1];
        const int64_t start = m_LastBarTime + period;
        bar.Open = bar.High = bar.Low = bar.Close = previous.Close;
        bar.Amount = 0;
        bar.Volume = 0;
        bar.Trend = TrendFlat; // a bar made by the fill
        time64ToBarTime(start, bar.Time);
        time64ToBarTime(start - period, previous.Time);
        putBarCopy(m_BarCopy, size_t(index), {bar.Open, bar.High, bar.Low, bar.Close, start - period});
        m_LastBarTime = start;
        added = true;
    }
    if (!added)
        return;
    if (DrawKLine* overlay = charts_.pane(ChartPanes::Overlay))
        overlay->CalcRange(false);
    else if (!charts_.kline())
        if (DrawKLine* sub = charts_.pane(ChartPanes::SubChart))
            sub->CalcRange(false);
    Invalidate();
}

void CPlotrixCtrl::updatePriceCell()
{
    const DrawTick* tick = charts_.tick();
    if (tick && tick->m_CellGrid)
        if (const std::optional<RectL> cell = tick->m_CellGrid->nestedCell(0, 1))
            update(cell->toQRect());
}

} // namespace plotrix
