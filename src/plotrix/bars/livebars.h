#pragma once
// LiveBars: keeps a chart's current bar up to date between full loads. Live history records
// (day, week and month charts) update the last bar; live ticks (minute charts) merge into the
// bar whose period holds their time; the bar clock opens flat bars for periods that pass
// without trades. Each call touches the bars it changes and their draw-line entries only, so
// its cost does not grow with the number of bars.
//
// A tick older than the current bar goes into the earlier bar that holds its time; the
// current bar stays where it is, so the clock never flattens a bar that has trades.

#include "plotrix/bars/barseries.h"

#include <cstdint>

namespace plotrix {

class LiveBars {
public:
    // What an update did, for the chart to recompute its ranges and repaint.
    struct Change {
        int32_t bar = -1;           // the bar that took the record or tick; -1 none
        bool closeChanged = false;  // that bar's close moved
        int32_t added = 0;          // flat bars the clock opened
        int32_t first = -1;         // the first of the leading bars that took a price; -1 none
    };

    // How a live history record enters the last bar: a K-line chart skips records flagged not
    // to be merged and takes the day volume from the quote; an indicator chart takes every
    // record, its time, and adds each trade's volume to the day bar.
    enum class RecordRule { KLine, Indicator };

    explicit LiveBars(BarSeries& series, RecordRule rule = RecordRule::KLine) : s_(series), rule_(rule) {}

    // A live history record for the last bar. Ignored in the minute cycle, without bars, and
    // for records flagged not to be merged.
    Change applyRecord(const ChartHisRecord& record, BarQuoteSource& quotes);
    // A live tick: time at Time, price at Close, volume at TickVolume.
    Change applyTick(const ChartHisRecord& tick, BarQuoteSource& quotes);
    // The bar clock: opens flat bars while the exchange's clock has passed the current bar's
    // period (at least one when forced); stops the clock when no empty slot is left.
    Change addEmptyBars(bool force, int64_t exchangeTime);

private:
    // Bars opened before any price was known (a chart opened before the first quote) are flat
    // at no price; they take the reference price, or else the given one, once there is one.
    // The number of bars priced.
    int32_t priceLeadingBars(double fallback, BarQuoteSource& quotes);
    // Merges a trade into bar i.
    Change mergeTrade(int32_t i, double price, uint32_t volume);
    // The bar before the current one whose period holds `time`, or -1.
    int32_t earlierBarHolding(int64_t time) const;

    BarSeries& s_;
    RecordRule rule_;
};

} // namespace plotrix
