#include "plotrix/bars/barpublisher.h"

#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"

#include <algorithm>

namespace plotrix {

KtFormatValue SymbolNotation::format() const
{
    KtFormatValue f;
    f.decimals = decimals;
    f.fractionDenominator = base == 10 ? 0 : base;
    f.fractionDigits = base == 10 ? 0 : fractionDigits;
    return f;
}

void BarPublisher::publish(const BarSeries& series, bool keepWindow, const SymbolNotation& notation)
{
    const int32_t n = series.count();
    frame_.SetBars(n, series.bars().data());
    std::vector<DrawKLine*> panes = {&frame_, &kline_, &date_};
    panes.insert(panes.end(), readers_.begin(), readers_.end());
    for (DrawKLine* pane : panes) {
        pane->m_BarData = frame_.m_BarData;
        pane->m_BarCount = n;
        pane->m_TotalCount = series.curBarCount;
    }
    if (frame_.m_View == nullptr)
        return;
    _CHARTVIEW& view = *frame_.m_View;
    const BarSeries::Window w = series.window(keepWindow, kline_.m_DrawStart, kline_.m_DrawLength);
    view.StartIndex = w.StartIndex;
    view.Length = w.Length;
    if (series.cycle() == BarSeries::MinuteCycle) {
        date_.m_LineType = DrawDateBar::Minutes;
        date_.m_SubLineType = uint16_t(series.gap());
    }
    view.PriceFormat.valueRecord = notation.format();
    recalc();
    view.CursorIndex = std::max(view.StartIndex + view.Length - 1, 0);
}

void BarPublisher::sync(const BarSeries& series, int32_t from, int32_t to, bool rangesChanged)
{
    if (frame_.m_BarData == nullptr || frame_.m_BarCount != series.count())
        return;
    from = std::max(from, 0);
    to = std::min(to, series.count());
    if (from < to)
        std::copy(series.bars().begin() + from, series.bars().begin() + to, frame_.m_BarData + from);
    for (DrawKLine* pane : {static_cast<DrawKLine*>(&frame_), &kline_, static_cast<DrawKLine*>(&date_)})
        pane->m_TotalCount = series.curBarCount;
    if (rangesChanged)
        recalc();
}

void BarPublisher::recalc()
{
    kline_.CalcRange(true);
    frame_.AdjustRange(-1, 1);
}

} // namespace plotrix
