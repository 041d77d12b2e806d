/*
 * Lays a fixed grid of slots over the trading periods and fills it from the ticks in one forward
 * pass. The bounds are extended and checked first, because the slot count and the slot edges are
 * both derived from them. The slot cursor does not step back, so ticks must come in ascending
 * time. Price times volume and volume run on across the bars, so an average covers all that was
 * counted up to that bar.
 */
#include "quonda/history/minutebars.h"

#include <algorithm>
#include <cstring>

namespace history {

bool MakeMinuteBars(std::vector<int64_t> b, const _HISDATA* ticks, int32_t tickCount, int16_t second,
                    int16_t sSecond, bool autoExtend, MinuteBars& out)
{
    if (second <= 0)
        return false;
    const size_t n = b.size();
    if (n == 0)
        return false;
    if (autoExtend && tickCount > 0 && ticks[tickCount - 1].Time > b.back())
        b.back() = ticks[tickCount - 1].Time;
    // A damaged session table (a period ending before it starts) would give a negative or an
    // endless slot count: no bars from it.
    if (!std::is_sorted(b.begin(), b.end()))
        return false;

    size_t count = 0;
    // Pauses between periods are counted too, so the count can exceed the slots the periods fill.
    // With 60-second bars, 08:45-13:45 and 15:00-16:00 give 300 + 75 + 60 = 435, and the last 75
    // are surplus.
    for (size_t k = 1; k < n; ++k) {
        const int64_t span = b[k] - b[k - 1];
        count += static_cast<size_t>(span / second + (span % second != 0 ? 1 : 0));
    }
    const int64_t offset = sSecond < second ? sSecond : 0;
    out = MinuteBars{};
    // A single bound also ends here, so below there is at least one pair and count - 1 cannot
    // wrap.
    if (count == 0)
        return true;
    _HISDATA blank;
    std::memset(&blank, 0xFF, sizeof blank);
    std::vector<_HISDATA>& minutes = out.bars;
    minutes.assign(count, blank);
    double nan;
    std::memset(&nan, 0xFF, sizeof nan);
    std::vector<double>& averages = out.averages;
    averages.assign(count, nan);
    std::vector<int64_t> starts(count), ends(count);
    double& sum = out.sum;
    uint32_t& volume = out.volume;

    // The slot grid: each period is cut into slots of the bar length from its start plus the
    // offset, the last slot of a period ending with it; slots beyond the last period sit at
    // its end.
    const size_t pairs = n / 2;
    size_t period = 0;
    int64_t start = b[0] + offset;
    for (size_t i = 0; i < count; ++i) {
        if (period >= pairs) {
            starts[i] = ends[i] = b[2 * pairs - 1];
            continue;
        }
        int64_t end = start + second;
        starts[i] = start;
        if (end >= b[2 * period + 1]) {
            end = b[2 * period + 1];
            ++period;
            if (period < pairs)
                start = b[2 * period] + offset;
        } else {
            start = end;
        }
        ends[i] = end;
    }
    ends[count - 1] = b[2 * std::min(period, pairs - 1) + 1];

    size_t c = 0;
    bool first = true;
    for (int32_t t = 0; t < tickCount; ++t) {
        const _HISDATA& tick = ticks[t];
        if ((tick.Flags & history::kFlagKeep) != 0 || tick.Time < b[0])
            continue;
        if (tick.Time >= ends[c]) {
            if (volume != 0)
                averages[c] = sum / volume;
            ++c;
            while (c < count && tick.Time >= ends[c]) {
                // A slot passed without a trade becomes a flat bar at the previous close with
                // volume 0, which keeps it apart from slots not yet reached.
                _HISDATA& slot = minutes[c];
                const _HISDATA& before = minutes[c - 1];
                slot.Open = slot.High = slot.Low = slot.Close = before.Close;
                slot.Volume = 0;
                slot.SecondDate = before.SecondDate;
                if (volume != 0)
                    averages[c] = sum / volume;
                ++c;
            }
            c = std::min(c, count - 1);
            averages[c] = 0;
            // A tick exactly at the final end still counts in the last slot; a later one is
            // dropped.
            if (c == count - 1 && tick.Time > ends[c])
                continue;
        }
        _HISDATA& slot = minutes[c];
        if (slot.Volume == 0 || slot.Volume == 0xFFFFFFFFu) {
            slot.Open = slot.High = slot.Low = slot.Close = tick.Close;
            slot.Volume = tick.TickVol;
            slot.SecondDate = tick.SecondDate;
        } else {
            slot.High = std::max(slot.High, tick.Close);
            slot.Low = std::min(slot.Low, tick.Close);
            slot.Close = tick.Close;
            slot.Volume += tick.TickVol;
        }
        if (first)
            averages[c] = 0;
        first = false;
        // With trades of 3 at 86.0 and 2 at 87.5, sum is 433 and volume 5, so the average becomes
        // 86.6.
        volume += tick.TickVol;
        sum += static_cast<double>(tick.TickVol) * tick.Close;
    }
    if (volume != 0)
        averages[c] = sum / volume;
    for (size_t i = 0; i < count; ++i)
        minutes[i].Time = starts[i];
    return true;
}

} // namespace history
