#pragma once
// BarPublisher: hands a chart's BarSeries to its panes. A full load ends with publish(): the
// price frame takes a copy of the bars and shares that one array with the K-line pane, the
// date axis and any further pane; the view shows the load's window with the cursor on its
// newest bar; the ranges are recomputed and the price format set. Between loads, sync()
// copies the bars a live update changed into the shared array, so a tick costs one bar.

#include "plotrix/bars/barseries.h"

#include <cstdint>
#include <vector>

namespace plotrix {

class DrawForeg;
class DrawKLine;
class DrawDateBar;

// How the symbol's prices are written: decimals, and the fraction base (10: decimal notation)
// with the fraction's digits.
struct SymbolNotation {
    uint8_t decimals = 2;
    uint8_t base = 10;
    uint8_t fractionDigits = 0;

    // The price-format record of this notation (what the panes and the amounts convert with).
    KtFormatValue format() const;
};

class BarPublisher {
public:
    // `main` is the chart's own pane (the K-line pane, or an indicator chart's sub-chart pane):
    // its last drawing gives the kept window and its range is recomputed first. An indicator
    // chart has no date axis.
    BarPublisher(DrawForeg& frame, DrawKLine& main, DrawDateBar* date) : frame_(frame), main_(main), date_(date) {}
    // Another pane that reads the bars (the overlay pane, the query bar); a `ranged` one
    // recomputes its own range after the main pane's.
    void addReader(DrawKLine& pane, bool ranged = false);

    // Publishes a full load. `keepWindow`: show the window of the last drawing again.
    void publish(const BarSeries& series, bool keepWindow, const SymbolNotation& notation);
    // No bars: every pane empty, the window at 0.
    void publishEmpty();
    // The price frame's array handed to every pane, each counting `count` bars.
    void shareArray(int32_t count);
    // Copies bars [from, to) of the series into the panes' array and recomputes the ranges
    // when `rangesChanged`.
    void sync(const BarSeries& series, int32_t from, int32_t to, bool rangesChanged);
    // The value ranges over the visible bars: the main pane's, the ranged readers', then the
    // frame's margins.
    void recalc();

private:
    std::vector<DrawKLine*> panes() const;

    DrawForeg& frame_;
    DrawKLine& main_;
    DrawDateBar* date_;
    std::vector<DrawKLine*> readers_;
    std::vector<DrawKLine*> ranged_;
};

} // namespace plotrix
