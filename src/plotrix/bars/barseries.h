#pragma once
// BarSeries: the bar array of one chart and how it is built from the data centre's records.
// A full load converts history records (day, week and month bars, or minute history merged
// with today's minutes) into bars, completes the last day, week or month bar from the live
// quote, and in minute charts finds the current bar and turns the slots the exchange's clock
// has passed without trades into flat bars. The draw-line table is kept beside the bars, one
// entry per bar. Live updates between loads are LiveBars' (livebars.h).
//
// Prices stay in the symbol's price notation; amounts are decimal money: volume x close in
// decimal x the symbol's trading unit, or volume x 1000 for an index symbol, on every path,
// so an amount does not jump when the chart reloads.

#include "plotrix/bars/hisrecord.h"
#include "plotrix/bars/quotesource.h"
#include "plotrix/indicators/bar.h"

#include "basic/numberformat.h"

#include <cstdint>
#include <vector>

namespace plotrix {

class BarSeries {
public:
    // Cycle codes: the data centre's history period; the gap is the multiple (minutes per bar
    // in the minute cycle, 1 otherwise).
    enum : int32_t { MinuteCycle = 15, DayCycle = 16, WeekCycle = 17, MonthCycle = 18 };
    static constexpr int32_t kWindowBars = 150;

    struct Window {
        int32_t StartIndex = 0;
        int32_t Length = 0;
    };

    void setCycle(int32_t cycle, int32_t gap);
    // The symbol's trading unit, whether it is an index (amount = volume x 1000) and its notation.
    void setSymbol(double unit, bool isIndex, const KtFormatValue& notation = {});

    // Full load of n history records. In the minute cycle the last `todayMinutes` records are
    // today's minute slots (those after the last trade without a close), and `histLong` is the
    // history limit asked of the data centre. False, with the bars unchanged, when the records
    // are missing or the arrays cannot be allocated.
    bool loadHistory(const ChartHisRecord* records, int32_t n, int32_t todayMinutes, int32_t histLong,
                     BarQuoteSource& quotes);
    // Full rebuild of minute bars from n minute records (today's minutes alone, or history
    // merged with them). Same failure rule.
    bool loadMinutes(const ChartHisRecord* records, int32_t n, BarQuoteSource& quotes);
    // No bars at all (an empty history).
    void clear();

    // The window a fresh load shows: the newest kWindowBars bars up to the current bar, or
    // the given earlier window when `keep` is set and it is non-empty.
    Window window(bool keep, uint32_t drawStart, uint32_t drawLength) const;

    // Start of bar i as seconds since 1970 (0 without a time) and the bar period in seconds.
    int64_t barStart(int32_t i) const;
    int64_t period() const { return int64_t(gap_) * 60; }
    // A price in decimal.
    double decimal(double price) const { return KtNumberFormat::FracToDecimal(price, notation_); }
    // The amount of `volume` traded at `price` (price notation) for this symbol.
    double amountOf(double volume, double price) const;
    // A slot that passed without trades: flat at `price`, nothing traded.
    static void makeFlat(_KLINEDATA& bar, double price);
    // Copies bar i's prices into its draw-line entry.
    void syncDrawLine(int32_t i);

    int32_t cycle() const { return cycle_; }
    int32_t gap() const { return gap_; }
    bool isIndex() const { return isIndex_; }
    double unit() const { return unit_; }
    int32_t count() const { return int32_t(bars_.size()); }

    std::vector<_KLINEDATA>& bars() { return bars_; }
    const std::vector<_KLINEDATA>& bars() const { return bars_; }
    const std::vector<_DRAWLINEDATA>& drawLines() const { return drawLines_; }

    // The bar that trades currently go to is curBarCount - 1; bars after it are empty slots.
    int32_t curBarCount = 0;
    // Start of the current bar as the bar clock counts it.
    int64_t lastBarTime = 0;
    // Week and month charts of an index: the amount of the earlier days of the current bar.
    double indexBaseAmount = 0;
    // The bar clock runs (empty slots remain to be opened as the exchange's clock passes them).
    bool clockOn = false;

private:
    // A bar from record r (amount by the symbol's rule, missing volume kept as missing).
    void convert(const ChartHisRecord& r, _KLINEDATA& bar) const;
    void completeLastBar(const ChartHisRecord& last, BarQuoteSource& quotes);
    // Finds the current bar from index `from` and turns the passed slots into flat bars.
    void fillPassedSlots(int32_t from, int32_t todayFirst, bool fromTodayStart, BarQuoteSource& quotes);
    // Converts n records into a new bar array and puts it in place; false, nothing changed,
    // when the records are missing or the memory cannot be had.
    bool convertAll(const ChartHisRecord* records, int32_t n);
    bool commit(std::vector<_KLINEDATA>&& bars);
    void rebuildDrawLines();

    std::vector<_KLINEDATA> bars_;
    std::vector<_DRAWLINEDATA> drawLines_;
    int32_t cycle_ = DayCycle;
    int32_t gap_ = 1;
    double unit_ = 1;
    bool isIndex_ = false;
    KtFormatValue notation_;
};

} // namespace plotrix
