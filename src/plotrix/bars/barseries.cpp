/*
 * Builds a chart's bars in stages: records are converted into a new array, commit() swaps it in,
 * and the newest bars are then corrected from the live quote and the exchange's clock. Day, week
 * and month charts go through completeLastBar(), minute charts through fillPassedSlots(), which
 * also decides curBarCount and lastBarTime. The draw-line table is filled last, because both of
 * these steps still change prices.
 */
#include "plotrix/bars/barseries.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace plotrix {

namespace {

void setTrend(_KLINEDATA& bar)
{
    // With the open or the close missing there is no direction to derive, and the bar keeps the
    // trend it had.
    if (!std::isnan(bar.Open) && !std::isnan(bar.Close))
        bar.Trend = barTrend(bar.Open, bar.Close);
}

} // namespace

void BarSeries::setCycle(int32_t cycle, int32_t gap)
{
    cycle_ = cycle;
    gap_ = gap;
}

void BarSeries::setSymbol(double unit, bool isIndex, const KtFormatValue& notation)
{
    unit_ = unit;
    isIndex_ = isIndex;
    notation_ = notation;
}

void BarSeries::makeFlat(_KLINEDATA& bar, double price)
{
    bar.Open = bar.High = bar.Low = bar.Close = price;
    bar.Volume = 0;
    bar.Amount = 0;
    bar.Trend = TrendFlat;
}

double BarSeries::amountOf(double volume, double price) const
{
    // For example, volume 10 at decimal price 2.5 with unit 100 gives 2500, while an index with
    // volume 10 gives 10000 whatever its price.
    return isIndex_ ? volume * 1000.0 : volume * decimal(price) * unit_;
}

int64_t BarSeries::barStart(int32_t i) const
{
    return i >= 0 && i < count() ? barTimeToTime64(bars_[size_t(i)].Time) : 0;
}

void BarSeries::syncDrawLine(int32_t i)
{
    const _KLINEDATA& b = bars_[size_t(i)];
    _DRAWLINEDATA& d = drawLines_[size_t(i)];
    d.Open = b.Open;
    d.High = b.High;
    d.Low = b.Low;
    d.Close = b.Close;
}

void BarSeries::convert(const ChartHisRecord& r, _KLINEDATA& bar) const
{
    bar = _KLINEDATA{};
    bar.Open = r.Open;
    bar.High = r.High;
    bar.Low = r.Low;
    bar.Close = r.Close;
    bar.Volume = r.Volume;
    if (r.Volume == kMissingVolume)
        bar.Amount = missingAmount();
    else
        bar.Amount = r.Volume == 0 ? 0.0 : amountOf(double(r.Volume), r.Close);
    time64ToBarTime(r.Time, bar.Time);
    // The record's extra figure (open interest) is kept for the sub-charts; minute bars have none.
    bar.Extra = cycle_ == MinuteCycle ? 0 : r.Extra;
    setTrend(bar);
}

bool BarSeries::convertAll(const ChartHisRecord* records, int32_t n)
{
    // A null pointer is accepted together with n = 0, which commits an empty series and succeeds.
    if (n < 0 || (n > 0 && records == nullptr))
        return false;
    std::vector<_KLINEDATA> bars;
    try {
        bars.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    for (int32_t i = 0; i < n; ++i)
        convert(records[i], bars[size_t(i)]);
    return commit(std::move(bars));
}

void BarSeries::rebuildDrawLines()
{
    for (int32_t i = 0; i < count(); ++i) {
        syncDrawLine(i);
        // The start time is written only here; syncDrawLine() copies prices alone, so live updates
        // rely on this pass having run.
        drawLines_[size_t(i)].Time = barTimeToTime64(bars_[size_t(i)].Time);
    }
}

bool BarSeries::commit(std::vector<_KLINEDATA>&& bars)
{
    // The draw-line table is allocated before anything is replaced: a load that cannot get
    // its memory leaves the chart as it was.
    std::vector<_DRAWLINEDATA> lines;
    try {
        lines.resize(bars.size());
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    bars_ = std::move(bars);
    drawLines_ = std::move(lines);
    // Every bar counts as filled until fillPassedSlots() moves the current bar back. The index
    // base is cleared as well, so completeLastBar() has to run after this.
    curBarCount = count();
    indexBaseAmount = 0;
    return true;
}

void BarSeries::clear()
{
    bars_.clear();
    drawLines_.clear();
    curBarCount = 0;
    lastBarTime = 0;
    indexBaseAmount = 0;
}

bool BarSeries::loadHistory(const ChartHisRecord* records, int32_t n, int32_t todayMinutes, int32_t histLong,
                            BarQuoteSource& quotes)
{
    if (!convertAll(records, n))
        return false;
    if (n > 0 && cycle_ != MinuteCycle)
        completeLastBar(records[n - 1], quotes);
    // Also when the records are today's minutes alone (no earlier history): the current bar is
    // then found among them, not left on the day's last slot.
    if (n > 0 && cycle_ == MinuteCycle && n >= todayMinutes) {
        // With 500 records of which 240 are today's, today starts at index 260. When all records
        // are today's it starts at 0, which leads to the no-earlier-bars case in
        // fillPassedSlots().
        const int32_t todayFirst = n - std::max(todayMinutes, 0);
        fillPassedSlots(todayFirst, todayFirst, n > histLong, quotes);
    }
    rebuildDrawLines();
    clockOn = n > 0;
    return true;
}

bool BarSeries::loadMinutes(const ChartHisRecord* records, int32_t n, BarQuoteSource& quotes)
{
    if (!convertAll(records, n))
        return false;
    if (n > 0)
        fillPassedSlots(0, 0, false, quotes);
    rebuildDrawLines();
    clockOn = n > 0;
    return true;
}

void BarSeries::completeLastBar(const ChartHisRecord& last, BarQuoteSource& quotes)
{
    _KLINEDATA& b = bars_.back();
    const double f1 = quotes.field(quotefield::Open), f2 = quotes.field(quotefield::High);
    const double f3 = quotes.field(quotefield::Low), f4 = quotes.field(quotefield::Last);
    // The order matters: the live price replaces the close first, then gaps in the record are
    // filled from the quote, then whatever is still missing falls back to the close, or to the
    // reference price when there is no close at all.
    if (!std::isnan(f4))
        b.Close = f4;
    if (std::isnan(b.High))
        b.High = f2;
    if (std::isnan(b.Low))
        b.Low = f3;
    if (std::isnan(b.Open))
        b.Open = f1;
    if (!std::isnan(b.Close) && std::isnan(b.High))
        b.High = b.Low = b.Open = b.Close;
    if (std::isnan(b.Close))
        b.Open = b.High = b.Low = b.Close = quotes.field(quotefield::Reference);
    // Comparisons with NaN are false, so a missing quote high or low leaves the bar's range alone.
    if (f2 > b.High)
        b.High = f2;
    if (f3 < b.Low)
        b.Low = f3;
    setTrend(b);

    const double f8 = quotes.field(quotefield::TotalVolume);
    const uint32_t dayVolume = volumeFromDouble(f8);
    // The amount uses the record's own close when it has one, and the live price only otherwise.
    const double price = std::isnan(last.Close) ? b.Close : last.Close;
    if (cycle_ == DayCycle) {
        b.Volume = dayVolume;
        b.Amount = dayVolume == kMissingVolume ? missingAmount() : amountOf(double(dayVolume), price);
    } else if (isIndex_) {
        // The history volume is saved as money before today is added, because
        // LiveBars::applyRecord() later rebuilds the amount as today's part plus this base.
        // History volume 300 and day volume 50 give base 300000 and, when isTrueVol() answers
        // false, amount 350000.
        indexBaseAmount = b.Volume == kMissingVolume ? 0.0 : double(b.Volume) * 1000.0;
        if (b.Volume == kMissingVolume)
            b.Volume = 0;
        if (!quotes.isTrueVol(last.Date))
            b.Amount = (double(dayVolume) + double(b.Volume)) * 1000.0;
        // In week and month charts an index bar carries its amount as its volume too;
        // LiveBars::applyRecord() keeps the same rule.
        b.Volume = volumeFromDouble(b.Amount);
    } else {
        if (b.Volume == kMissingVolume)
            b.Volume = 0;
        // The day's volume is added only when isTrueVol() answers false for the record's date: 300
        // and 50 then become 350, otherwise 300 stays.
        if (!quotes.isTrueVol(last.Date))
            b.Volume = volumeFromDouble(double(b.Volume) + double(dayVolume));
        b.Amount = amountOf(double(b.Volume), price);
    }
    if (b.Volume == 0)
        b.Amount = 0;
}

// Needs at least one bar, since bars_[0] is read without a check; both callers test n > 0.
// Throughout, cur is one past the bar being considered current, which is why it can be stored as
// curBarCount directly.
void BarSeries::fillPassedSlots(int32_t from, int32_t todayFirst, bool fromTodayStart, BarQuoteSource& quotes)
{
    const int32_t n = count();
    int32_t cur = from;
    while (cur < n && barHasData(bars_[size_t(cur)]))
        ++cur;
    if (cur == 0) {
        // No earlier bars and no trade in today's first slot. When later slots have trades the
        // first one came before them, flat at the reference price; otherwise nothing has traded
        // yet and it is the current bar, flat at the last price (the reference price before the
        // first trade).
        bool tradedLater = false;
        for (int32_t j = 1; j < n && !tradedLater; ++j)
            tradedLater = barHasData(bars_[size_t(j)]);
        const double last = quotes.field(quotefield::Last), reference = quotes.field(quotefield::Reference);
        const double first = tradedLater ? reference : last, second = tradedLater ? last : reference;
        makeFlat(bars_[0], std::isnan(first) ? second : first);
        cur = 1;
    }
    // When counting from today's first slot, that slot is flattened only once its own period has
    // ended. Otherwise the period of the bar before cur decides.
    int64_t ref = fromTodayStart && cur == todayFirst ? barStart(todayFirst) : barStart(cur - 1);
    int64_t now = quotes.exchangeTime();
    // Each pass opens the slot after ref. With one-minute slots, ref 36000 and the clock at 36130,
    // the slots at 36060 and 36120 are opened; the next would need 36180, so the bar at 36120 is
    // current.
    while (now >= ref + period() && cur < n) {
        _KLINEDATA& b = bars_[size_t(cur)];
        if (!barHasData(b))
            makeFlat(b, bars_[size_t(cur - 1)].Close);
        else if (b.Volume == 0 || b.Volume == kMissingVolume)
            makeFlat(b, b.Close); // only slots without trades: a bar with trades keeps its prices
        ref = barStart(cur);
        ++cur;
        now = quotes.exchangeTime();
    }
    // A last bar that still has no data, for instance after a missing close was carried forward,
    // is not counted as current. The test cur > 1 keeps at least one bar.
    if (cur > 1 && !barHasData(bars_[size_t(cur - 1)]))
        --cur;
    curBarCount = cur;
    lastBarTime = ref;
}

BarSeries::Window BarSeries::window(bool keep, uint32_t drawStart, uint32_t drawLength) const
{
    if (keep && drawStart != 0 && drawLength != 0)
        return {int32_t(drawStart), int32_t(drawLength)};
    // With 400 bars up to the current one the window starts at 250; with 100 it starts at 0 and
    // its length is still 150.
    return {std::max(curBarCount - kWindowBars, 0), kWindowBars};
}

} // namespace plotrix
