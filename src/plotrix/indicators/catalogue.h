#pragma once
// The description of one built-in indicator, shared by the overlay and sub-chart catalogues.

#include "plotrix/indicators/calc.h"
#include "plotrix/indicators/ind_param.h"
#include "plotrix/indicators/value_range.h"

#include <cstdint>
#include <span>
#include <vector>

namespace plotrix {

struct IndicatorDef {
    int16_t Id;
    const char* Title;        // the indicator's short name
    int32_t LineCount;        // output lines
    bool Absolute;            // absolute lines (point i = bar i) or visible ones (point a = bar F + a)
    int32_t NameBase;         // first line's name in the pane's line-name table
    int32_t TitleNo;          // title table index; -1 leaves the pane's title as it is
    int32_t ParamsNeeded;     // parameter records read; with fewer, nothing is computed
    ComputeFn Compute;        // null: computed elsewhere (the sub-chart's market-data series)
    FirstValidFn FirstValid;  // first bar index with a value, per line
    double Fill = 0;          // value of points that get no value (-1 for the path-dependent ones)
    bool DirectRange = false; // widens the pane's range in its own units (sub-chart volume indicators)
    // The calculation writes every point of its lines itself, so the lines are not filled first.
    bool WritesEveryPoint = false;
};

// Points per line of an indicator for a window of `length` bars starting at `start`.
int32_t pointsPerLine(const IndicatorDef& def, int32_t start, int32_t length);

// Shapes the lines for the indicator's calculation: filled with its fill value, or only sized
// when the calculation writes every point itself.
void prepareLines(const IndicatorDef& def, int32_t points, IndLineSet& lines);

// Parameter values as the calculations use them: limited to +-2^24 (beyond any series, and the
// range in which the stored floats are whole numbers) so that sums of periods cannot overflow.
std::vector<int32_t> calcParams(IndParamSet& params, int16_t id);


// What a calculation reads of its chart: the shared bar array and the visible window.
struct ChartWindow {
    _KLINEDATA* bars = nullptr;
    int32_t count = 0;
    int32_t start = 0;
    int32_t length = 0;
    PriceNotation notation;
    int symbolKind = 0; // 2: index symbol
};

} // namespace plotrix
