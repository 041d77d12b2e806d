/*
 * Sizes the output lines of a calculation and bounds its walks over the visible bars.
 */
#include "plotrix/indicators/calc.h"

#include <algorithm>

namespace plotrix {

void IndLineSet::AllocLines(int32_t points, int32_t lines, double fill)
{
    Reshape(points, lines);
    // Resizing keeps old points, so every one is overwritten here.
    for (auto& line : Lines)
        std::fill(line.begin(), line.end(), _INDPOINT{0, fill});
}

void IndLineSet::Reshape(int32_t points, int32_t lines)
{
    points = std::max(points, 0);
    lines = std::max(lines, 0);
    LineCount = lines;
    PointCount = points;
    Lines.resize(static_cast<size_t>(lines));
    for (auto& line : Lines)
        line.resize(static_cast<size_t>(points));
}

int32_t IndInput::end() const
{
    // Summed in 64 bits so a large window cannot overflow: start 90, length 50 and count 100 give
    // 100.
    const int64_t e = static_cast<int64_t>(start) + std::max(length, 0);
    return static_cast<int32_t>(std::min<int64_t>(e, count));
}

int32_t IndInput::walkEnd(int32_t from) const
{
    const int32_t e = end();
    for (int32_t i = std::max(from, 0); i < e; ++i)
        if (std::isnan(bars[i].Close))
            return i;
    return e;
}

} // namespace plotrix
