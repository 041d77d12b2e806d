/*
 * Turns a bar vector and optional parameter values into one finished calculation. overlay and
 * subChart each build a new calculator, set its parameters before CalcRange, and hand back copies
 * of its lines with the range and success flag, so no state passes between calls.
 */
#pragma once
// Running one indicator of either catalogue over a bar vector.

#include "plotrix/indicators/overlay.h"
#include "plotrix/indicators/subchart.h"

#include <cfloat>
#include <string>
#include <vector>

namespace plotrix::test {

// The window points into bars, so the vector must outlive it and not be resized meanwhile. A
// negative length means all bars from start on.
inline ChartWindow window(std::vector<_KLINEDATA>& bars, int32_t start = 0, int32_t length = -1)
{
    ChartWindow w;
    w.bars = bars.data();
    w.count = static_cast<int32_t>(bars.size());
    w.start = start;
    w.length = length < 0 ? w.count - start : length;
    return w;
}

// Sets the current values of one indicator's parameters, in store order.
template <class Calc>
void setParams(Calc& calc, int16_t id, const std::vector<float>& values)
{
    calc.m_Params.Select(id);
    // Works on a copy, since Update changes the set the selection came from.
    std::vector<_INDPARAM> sel(calc.m_Params.selection().begin(), calc.m_Params.selection().end());
    // Surplus values are ignored, and parameters without a value keep theirs.
    for (size_t k = 0; k < values.size() && k < sel.size(); ++k) {
        sel[k].Value = values[k];
        // The bounds are stretched to admit the value: 1 with a lower bound of 2 lowers that bound
        // to 1.
        sel[k].Lower = std::min(sel[k].Lower, values[k]);
        sel[k].Upper = std::max(sel[k].Upper, values[k]);
        sel[k].Default = sel[k].Lower;
        calc.m_Params.Update(sel[k]);
    }
}

struct Result {
    IndLineSet lines;
    ValueRange range;
    bool computed = false;
    // Both indices are bounds-checked, so a wrong one throws.
    double at(int32_t line, int32_t point) const { return lines.Lines.at(line).at(point).PtValue; }
};

inline Result overlay(int16_t id, std::vector<_KLINEDATA>& bars, int32_t start = 0, int32_t length = -1,
                   const std::vector<float>& params = {})
{
    OverlayCalc calc;
    calc.m_LineType = static_cast<uint8_t>(id);
    if (!params.empty())
        setParams(calc, id, params);
    Result r;
    r.computed = calc.CalcRange(window(bars, start, length), &r.range, true, true);
    r.lines = calc.m_Lines;
    return r;
}

inline Result subChart(int16_t id, std::vector<_KLINEDATA>& bars, int32_t start = 0, int32_t length = -1,
                    const std::vector<float>& params = {}, int symbolKind = 0)
{
    SubChartCalc calc;
    calc.m_LineType = id;
    if (!params.empty())
        setParams(calc, id, params);
    Result r;
    ChartWindow w = window(bars, start, length);
    // The symbol kind travels in the window, not in the calculator.
    w.symbolKind = symbolKind;
    r.computed = calc.CalcRange(w, &r.range, true);
    r.lines = calc.m_Lines;
    return r;
}

} // namespace plotrix::test
