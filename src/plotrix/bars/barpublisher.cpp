/*
 * Points a chart's panes at one bar array held by the price frame and sets the view that goes with
 * it. publish() and publishEmpty() set that array anew through SetBars(), so each hands the
 * pointer round straight afterwards, while sync() only overwrites elements in place. Ranges come
 * after the bars, the window and the price format, because recalc() works on what the panes and
 * the view hold by then.
 */
#include "plotrix/bars/barpublisher.h"

#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"

#include <algorithm>

namespace plotrix {

KtFormatValue SymbolNotation::format() const
{
    KtFormatValue f;
    f.decimals = decimals;
    // Base 10 switches the fraction fields off with 0. Base 32 with 2 digits gives denominator 32
    // and 2 digits; base 10 gives 0 and 0 whatever fractionDigits holds.
    f.fractionDenominator = base == 10 ? 0 : base;
    f.fractionDigits = base == 10 ? 0 : fractionDigits;
    return f;
}

void BarPublisher::addReader(DrawKLine& pane, bool ranged)
{
    readers_.push_back(&pane);
    if (ranged)
        ranged_.push_back(&pane);
}

std::vector<DrawKLine*> BarPublisher::panes() const
{
    std::vector<DrawKLine*> all = {&frame_, &main_};
    if (date_ != nullptr)
        all.push_back(date_);
    all.insert(all.end(), readers_.begin(), readers_.end());
    return all;
}

void BarPublisher::publish(const BarSeries& series, bool keepWindow, const SymbolNotation& notation)
{
    const int32_t n = series.count();
    frame_.SetBars(n, series.bars().data());
    for (DrawKLine* pane : panes()) {
        // Read back from the frame after SetBars(), since the panes share the frame's array and
        // not the series' vector.
        pane->m_BarData = frame_.m_BarData;
        pane->m_BarCount = n;
        pane->m_TotalCount = series.curBarCount;
    }
    if (frame_.m_View == nullptr)
        return;
    _CHARTVIEW& view = *frame_.m_View;
    const BarSeries::Window w = series.window(keepWindow, main_.m_DrawStart, main_.m_DrawLength);
    view.StartIndex = w.StartIndex;
    view.Length = w.Length;
    if (series.cycle() == BarSeries::MinuteCycle && date_ != nullptr) {
        date_->m_LineType = DrawDateBar::Minutes;
        date_->m_SubLineType = uint16_t(series.gap());
    }
    view.PriceFormat.valueRecord = notation.format();
    recalc();
    view.CursorIndex = std::max(view.StartIndex + view.Length - 1, 0);
}

void BarPublisher::shareArray(int32_t count)
{
    for (DrawKLine* pane : panes()) {
        pane->m_BarData = frame_.m_BarData;
        pane->m_BarCount = count;
    }
}

void BarPublisher::publishEmpty()
{
    frame_.SetBars(0, nullptr);
    shareArray(0);
    for (DrawKLine* pane : panes())
        pane->m_TotalCount = 0;
    if (frame_.m_View != nullptr) {
        frame_.m_View->StartIndex = 0;
        frame_.m_View->Length = 0;
    }
}

void BarPublisher::sync(const BarSeries& series, int32_t from, int32_t to, bool rangesChanged)
{
    // Indices line up only while both arrays have the same length, so a series loaded with another
    // count has to go through publish() before its changes can be copied.
    if (frame_.m_BarData == nullptr || frame_.m_BarCount != series.count())
        return;
    from = std::max(from, 0);
    to = std::min(to, series.count());
    if (from < to)
        std::copy(series.bars().begin() + from, series.bars().begin() + to, frame_.m_BarData + from);
    for (DrawKLine* pane : panes())
        pane->m_TotalCount = series.curBarCount;
    if (rangesChanged)
        recalc();
}

void BarPublisher::recalc()
{
    main_.CalcRange(true);
    for (DrawKLine* pane : ranged_)
        pane->CalcRange(false);
    frame_.AdjustRange(-1, 1);
}

} // namespace plotrix
