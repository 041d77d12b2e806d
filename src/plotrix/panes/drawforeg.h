#pragma once
// DrawForeg: the price frame of a K-line or indicator chart and its master pane. It draws
// first on every paint: the background, the plot rectangle (leaving the price-axis column on
// the right and, beside a K-line pane, a text line at the bottom for the date axis), the axis
// line, a grid at a step of a small multiple of a power of ten with its price labels, the
// optional month and year separators, and a scale marker ("X100", "X10万") when the labels
// had to be divided by a power of ten to fit the column.

#include "plotrix/panes/drawkline.h"

namespace plotrix {

class DrawForeg : public DrawKLine {
public:
    // Frame line types beside 18 (with a date line) and 19 (alone).
    enum : uint8_t { MonthLines = 16, MonthAndYearLines = 17 };

    DrawForeg();

    void DrawPane(bool background) override;
    // The frame drawing; the frame has no bars of its own, so `bar` is ignored (null).
    void DrawBar(_KLINEDATA* bar) override;
    // Vertical lines at month changes, and with `years` at year changes.
    void DrawSeparators(bool years);

    KtLangText m_ForegText;

private:
    struct Axis;
    // The axis line down the plot's right edge, in the axis pen.
    void drawAxisLine(const QRect& column);
    void drawLabels(const Axis& axis, double step);
    // One label at row y with its tick in `tickPen`, which stays the memory DC's pen.
    void drawLabel(const Axis& axis, const QPen& tickPen, double labelValue, int y, int rightEdge, bool negative);
    void drawScaleMarker(const Axis& axis);
};

} // namespace plotrix
