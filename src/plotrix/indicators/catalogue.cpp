/*
 * Prepares a calculation from its catalogue entry: how many points a line has, whether lines are
 * pre-filled, and bounded parameters.
 */
#include "plotrix/indicators/catalogue.h"

#include <algorithm>

namespace plotrix {

int32_t pointsPerLine(const IndicatorDef& def, int32_t start, int32_t length)
{
    // With start 100 and length 50, absolute lines get 150 points and visible ones 50.
    const int64_t points = def.Absolute ? int64_t{start} + length : length;
    return static_cast<int32_t>(std::clamp<int64_t>(points, 0, INT32_MAX));
}

void prepareLines(const IndicatorDef& def, int32_t points, IndLineSet& lines)
{
    if (def.WritesEveryPoint)
        lines.Reshape(points, def.LineCount);
    else
        lines.AllocLines(points, def.LineCount, def.Fill);
}

std::vector<int32_t> calcParams(IndParamSet& params, int16_t id)
{
    constexpr int32_t kLimit = 1 << 24;
    // This call rebuilds the set's selection, invalidating pointers from an earlier Select.
    std::vector<int32_t> P = params.values(id);
    for (int32_t& v : P)
        v = std::clamp(v, -kLimit, kLimit);
    return P;
}

} // namespace plotrix
