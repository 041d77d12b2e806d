#pragma once
// The bars the chart benchmarks draw: a slow wave with a faster ripple, one bar a day, and
// the address form pane commands carry.

#include "plotrix/indicators/bar.h"
#include "plotrix/panes/drawkline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace benchbars {

using plotrix::_KLINEDATA;

inline std::vector<_KLINEDATA> makeBars(int count)
{
    std::vector<_KLINEDATA> bars(static_cast<size_t>(count));
    double close = 50;
    for (int i = 0; i < count; ++i) {
        _KLINEDATA& b = bars[size_t(i)];
        b = _KLINEDATA{};
        b.Open = close;
        close = 50 + std::sin(i * 0.05) * 6 + std::sin(i * 0.31) * 1.5;
        b.Close = close;
        b.High = std::max(b.Open, b.Close) + 0.3 + (i % 5) * 0.1;
        b.Low = std::min(b.Open, b.Close) - 0.3 - (i % 3) * 0.1;
        b.Volume = 1000 + uint32_t(i % 97) * 10;
        b.Amount = b.Volume * close;
        b.Time.Year = uint16_t(2010 + i / 250);
        b.Time.Month = uint16_t(1 + i / 21 % 12);
        b.Time.Day = uint16_t(1 + i % 21);
    }
    return bars;
}

// The same bars as five-minute bars from the given second on.
inline std::vector<_KLINEDATA> makeMinuteBars(int count, int64_t firstSecond)
{
    std::vector<_KLINEDATA> bars = makeBars(count);
    for (int i = 0; i < count; ++i)
        plotrix::time64ToBarTime(firstSecond + int64_t(i) * 300, bars[size_t(i)].Time);
    return bars;
}

inline int64_t addr(const void* p) { return int64_t(reinterpret_cast<intptr_t>(p)); }

// Shares the master pane's memory image, view, range, colours, pens, brushes, fonts and bars
// with another pane of its chart, as the control wires them.
inline void shareResources(plotrix::DrawKLine& master, plotrix::DrawKLine& pane)
{
    namespace panecmd = plotrix::panecmd;
    const std::pair<uint32_t, uint32_t> pairs[] = {
        {panecmd::GetMemDc, panecmd::ShareMemDc}, {panecmd::GetView, panecmd::ShareView},
        {panecmd::GetRange, panecmd::ShareRange}, {panecmd::GetColors, panecmd::ShareColors},
        {panecmd::GetPens, panecmd::SharePens},   {panecmd::GetBrushes, panecmd::ShareBrushes},
        {panecmd::GetFonts, panecmd::ShareFonts}, {panecmd::GetBarData, panecmd::ShareBarData}};
    for (const auto& [get, share] : pairs) {
        int64_t p = 0;
        master.DoCommand(get, 0, addr(&p));
        pane.DoCommand(share, p, 0);
    }
}

} // namespace benchbars
