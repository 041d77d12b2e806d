#include "plotrix/indicators/catalogue.h"

#include <algorithm>

namespace plotrix {

int32_t pointsPerLine(const IndicatorDef& def, int32_t start, int32_t length)
{
    const int64_t points = def.Absolute ? int64_t{start} + length : length;
    return static_cast<int32_t>(std::clamp<int64_t>(points, 0, INT32_MAX));
}

} // namespace plotrix
