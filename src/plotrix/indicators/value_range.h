#pragma once
// The value range of a chart or indicator pane, in the symbol's price notation: one record
// shared by the panes of a chart and filled by the indicator calculations.

namespace plotrix {

struct ValueRange {
    double Max = 0;
    double Min = 0;
};
static_assert(sizeof(ValueRange) == 16);

} // namespace plotrix
