#pragma once
// The records every pane of one chart shares: the view (which bars are visible, where the
// chart and its plot lie, the cursor, the symbol's price format), the value range, and the
// per-bar record handed to the host's drawing hook.

#include "plotrix/indicators/value_range.h"

#include "basic/numberformat.h"

#include <QRect>

#include <cstdint>

namespace plotrix {

// A rectangle as left, top, right, bottom with the right and bottom edges excluded, as pane
// arithmetic and the host records carry it (width = right - left).
struct RectL {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    static RectL of(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    bool operator==(const RectL&) const = default;
};
static_assert(sizeof(RectL) == 16);


// The view: created by the master pane, shared by pointer with every pane of the chart.
struct _CHARTVIEW {
    int32_t StartIndex = 0;  // first visible bar
    int32_t Length = 0;      // bar slots across the plot
    RectL PaneRect;          // the chart's rectangle in client coordinates
    RectL PlotRect;          // where bars and curves are drawn
    double BarWidth = 0;     // candle body width, slot x 0.8
    int32_t CursorX = 0;
    int32_t CursorY = 0;
    int32_t CursorIndex = 0; // bar under the cursor
    KtNumberFormat PriceFormat; // decimal notation, no unit words, until a facade sets the symbol's
};

struct _KLINEDATA;

// The record the per-bar hook receives (and a host through the chart's draw-item event).
// Addresses are whole 64-bit values.
struct DrawItemInfo {
    uint64_t hDC = 0;        // handle of the memory DC
    uint64_t Range = 0;      // address of the ValueRange
    uint64_t Bar = 0;        // address of the bar drawn; 0 for the frame pane
    double X = 0;            // x of the bar's centre; 0 for the frame pane
    double BarWidth = 0;
    int32_t Length = 0;
    RectL PaneRect;
    RectL PlotRect;
    int32_t Pad = 0;
};
static_assert(sizeof(DrawItemInfo) == 80);

// The hook: the address of the record and the pane's hook data; false skips the bar.
using DrawItemProc = bool (*)(DrawItemInfo* info, uint64_t data);

} // namespace plotrix
