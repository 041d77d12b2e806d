/*
 * Applies live records, ticks and clock steps to a BarSeries in place. A record goes to the last
 * bar, while a tick is placed by time, opening slots through addEmptyBars() until a bar holds it,
 * and is then merged by mergeTrade(). Both paths finish a bar's prices before syncDrawLine()
 * copies them to the draw-line table. The returned Change tells the caller which bars moved.
 */
#include "plotrix/bars/livebars.h"

#include <cmath>

namespace plotrix {

LiveBars::Change LiveBars::applyRecord(const ChartHisRecord& r, BarQuoteSource& quotes)
{
    Change change;
    const bool kline = rule_ == RecordRule::KLine;
    if (s_.cycle() == BarSeries::MinuteCycle || s_.count() < 1 || s_.curBarCount < 1 || (kline && (r.Flags & kHisNoMerge)))
        return change;
    // These cycles have no empty slots waiting after the current bar, so the last bar in the array
    // is the current one.
    s_.curBarCount = s_.count();
    const int32_t i = s_.curBarCount - 1;
    _KLINEDATA& b = s_.bars()[size_t(i)];
    const double previous = b.Close;
    b.Close = r.Close;
    if (!kline)
        time64ToBarTime(r.Time, b.Time);
    if (std::isnan(b.High))
        b.High = r.High;
    if (std::isnan(b.Low))
        b.Low = r.Low;
    if (!std::isnan(r.Open))
        b.Open = r.Open;
    // A NaN high or low in the record fails these comparisons and changes nothing. The close is
    // checked afterwards, so the range covers it even when the record's own high and low do not.
    if (r.High > b.High)
        b.High = r.High;
    if (r.Low < b.Low)
        b.Low = r.Low;
    if (b.Close > b.High)
        b.High = b.Close;
    if (b.Close < b.Low)
        b.Low = b.Close;
    s_.syncDrawLine(i);

    const double f8 = quotes.field(quotefield::TotalVolume);
    if (s_.cycle() == BarSeries::DayCycle) {
        if (s_.isIndex()) {
            b.Volume = volumeFromDouble(f8);
            b.Amount = double(b.Volume) * 1000.0;
        } else if (!kline) {
            // A missing volume counts as 0 here, otherwise its marker value would be added as if
            // it were traded volume.
            b.Volume = volumeFromDouble(double(b.Volume == kMissingVolume ? 0 : b.Volume) + double(r.TickVolume));
            b.Amount += s_.amountOf(double(r.TickVolume), r.Close);
        } else {
            // Tested before the volume is overwritten below, because the condition is about the
            // volume the bar had before this record.
            if (!std::isnan(f8) && b.Volume != 0)
                b.Amount += s_.amountOf(double(r.TickVolume), r.Close);
            b.Volume = volumeFromDouble(f8);
        }
    } else if (s_.isIndex()) {
        // The quote's total covers today only, so the earlier days come from indexBaseAmount. A
        // total of 60 with base 300000 gives 360000; a missing total leaves the base alone.
        b.Amount = (std::isnan(f8) ? 0.0 : f8) * 1000.0 + s_.indexBaseAmount;
        b.Volume = volumeFromDouble(b.Amount);
    } else {
        b.Volume += r.TickVolume;
        b.Amount += s_.amountOf(double(r.TickVolume), r.Close);
    }
    if (!std::isnan(b.Open) && !std::isnan(b.Close))
        b.Trend = barTrend(b.Open, b.Close);
    change.bar = i;
    // NaN never equals itself, so the second test keeps a close that was missing and still is from
    // being reported as changed.
    change.closeChanged = !(b.Close == previous) && !(std::isnan(b.Close) && std::isnan(previous));
    return change;
}

int32_t LiveBars::priceLeadingBars(double fallback, BarQuoteSource& quotes)
{
    // Missing prices start at bar 0, so once that bar has a close this returns at once and costs
    // nothing on later ticks.
    if (s_.count() < 1 || s_.curBarCount < 1 || !std::isnan(s_.bars()[0].Close))
        return 0;
    double price = quotes.field(quotefield::Reference);
    if (std::isnan(price))
        price = fallback;
    if (std::isnan(price))
        return 0;
    int32_t n = 0;
    // Stops at the first bar with a close, so only the unpriced run at the front is filled and
    // real prices stay.
    for (; n < s_.curBarCount; ++n) {
        _KLINEDATA& b = s_.bars()[size_t(n)];
        if (!std::isnan(b.Close))
            break;
        BarSeries::makeFlat(b, price);
        s_.syncDrawLine(n);
    }
    return n;
}

LiveBars::Change LiveBars::applyTick(const ChartHisRecord& tick, BarQuoteSource& quotes)
{
    Change change;
    if (priceLeadingBars(tick.Close, quotes) > 0)
        change.first = 0;
    const int64_t t = tick.Time;
    // Each pass merges the tick, gives up, or opens at least one slot, so the loop ends. With
    // 60-second bars, the current one starting at 36000, a tick at 36070 falls outside it; the
    // slot at 36060 is opened and the next pass merges the tick there.
    while (s_.count() > 0 && s_.curBarCount > 0) {
        const int32_t i = s_.curBarCount - 1;
        const int64_t start = s_.barStart(i);
        const int64_t end = start + s_.period();
        if (t >= start && t < end) {
            Change merged = mergeTrade(i, tick.Close, tick.TickVolume);
            // mergeTrade() returns a fresh Change, so the opened bars and the newly priced leading
            // bars are carried over by hand.
            merged.added = change.added;
            merged.first = change.first;
            return merged;
        }
        if (t < start) {
            // A late tick: it belongs to an earlier bar, which takes it; the current bar stays.
            const int32_t j = earlierBarHolding(t);
            if (j >= 0) {
                Change merged = mergeTrade(j, tick.Close, tick.TickVolume);
                merged.added = change.added;
                merged.first = change.first;
                return merged;
            }
            return change;
        }
        // Forced, because the tick itself proves the current period is over even if the exchange's
        // clock has not reached its end.
        change.added += addEmptyBars(true, quotes.exchangeTime()).added;
        if (!s_.clockOn) {
            // No slot is left: a closing tick stamped exactly at the end of the last bar is its own.
            const int32_t last = s_.curBarCount - 1;
            if (t == s_.barStart(last) + s_.period()) {
                Change merged = mergeTrade(last, tick.Close, tick.TickVolume);
                merged.added = change.added;
                merged.first = change.first;
                return merged;
            }
            return change;
        }
    }
    return change;
}

int32_t LiveBars::earlierBarHolding(int64_t time) const
{
    // Walks back from the current bar: late ticks are seconds or minutes late, so the walk is short.
    for (int32_t j = s_.curBarCount - 2; j >= 0; --j) {
        const int64_t start = s_.barStart(j);
        // Going backwards, a bar that ended before this time means the time falls in a gap between
        // bars, and no earlier bar can hold it.
        if (time >= start + s_.period())
            return -1;
        if (time >= start)
            return j;
    }
    return -1;
}

LiveBars::Change LiveBars::mergeTrade(int32_t i, double price, uint32_t volume)
{
    Change change;
    _KLINEDATA& b = s_.bars()[size_t(i)];
    if (b.Volume == 0 || b.Volume == kMissingVolume) {
        // The bar's first trade: its prices so far were only the flat carry-over.
        b.Open = b.High = b.Low = b.Close = price;
        b.Volume = 0;
        b.Amount = 0;
    }
    // Added as doubles, so the sum cannot wrap around in 32 bits before volumeFromDouble()
    // converts it.
    b.Volume = volumeFromDouble(double(b.Volume) + double(volume));
    // An index amount follows from the total volume and is recomputed whole. Other symbols add
    // each trade at its own price: 5 at decimal 2.5 with unit 100 adds 1250.
    if (s_.isIndex())
        b.Amount = double(b.Volume) * 1000.0;
    else
        b.Amount += s_.amountOf(double(volume), price);
    const double previous = b.Close;
    b.Close = price;
    if (std::isnan(b.Open))
        b.Open = price;
    if (b.Close > b.High || std::isnan(b.High))
        b.High = b.Close;
    if (b.Close < b.Low || std::isnan(b.Low))
        b.Low = b.Close;
    s_.syncDrawLine(i);
    b.Trend = barTrend(b.Open, b.Close);
    change.bar = i;
    change.closeChanged = b.Close != previous;
    return change;
}

LiveBars::Change LiveBars::addEmptyBars(bool force, int64_t exchangeTime)
{
    Change change;
    if (s_.curBarCount < 0 || s_.count() < 1)
        return change;
    while (force || exchangeTime >= s_.lastBarTime + s_.period()) {
        // Force covers the first slot only; further ones need the clock. From lastBarTime 36000
        // with 60-second bars, a clock at 36125 opens 36060 and 36120, so added is 2.
        force = false;
        if (s_.curBarCount + 1 > s_.count()) {
            s_.clockOn = false;
            break;
        }
        const int32_t i = s_.curBarCount;
        ++s_.curBarCount;
        _KLINEDATA& b = s_.bars()[size_t(i)];
        // A slot already holding trades from the load keeps its prices; the others carry the
        // previous bar's close forward.
        if (b.Volume == 0 || b.Volume == kMissingVolume || !barHasData(b)) {
            BarSeries::makeFlat(b, i > 0 ? s_.bars()[size_t(i - 1)].Close : b.Close);
            s_.syncDrawLine(i);
        }
        // Moves the loop's own condition on by one bar, so it must follow the opening of each
        // slot.
        s_.lastBarTime = s_.barStart(i);
        ++change.added;
        change.bar = i;
    }
    return change;
}

} // namespace plotrix
