#pragma once
// Minute bars of any length over an exchange's trading periods, built from the day's ticks in
// one pass, with the running volume-weighted average price at the end of each bar.

#include "quonda/history/hisrecords.h"

#include <cstdint>
#include <vector>

namespace history {

struct MinuteBars {
    std::vector<_HISDATA> bars;   // one per slot, all 0xFF bytes but the time until traded
    std::vector<double> averages; // one per slot, all 0xFF bytes (NaN) until reached
    double sum = 0;               // price x volume of the trades counted
    uint32_t volume = 0;          // their volume
};

// bounds: local times in seconds, pairs (start, end) of the trading periods, ascending (the
// last may be moved to the last tick by autoExtend). second: the bar length (> 0); sSecond:
// the grid offset, used when below second. Returns false (out untouched) when there are no
// bounds, when they are out of time order or when the bar length is not positive.
bool MakeMinuteBars(std::vector<int64_t> bounds, const _HISDATA* ticks, int32_t tickCount, int16_t second,
                    int16_t sSecond, bool autoExtend, MinuteBars& out);

} // namespace history
