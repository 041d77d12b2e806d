#pragma once
// DrawTickLBar and DrawTickRBar: the price axes left and right of the intraday price cell.
// The left one labels prices (and, in the limits mode, shows the two price limits in boxes);
// the right one labels the change against the reference price in percent and draws the price
// label that follows the cursor into the left axis. Both derive from the wall so their labels
// sit on its grid lines: same range mode, same grid step, same labelling rule.

#include "plotrix/intraday/drawtickwall.h"

#include <string>

namespace plotrix {

// What both axes share: the cell, the preconditions and the empty-range rule.
class DrawTickAxis : public DrawTickWall {
protected:
    // Whether the shared data an axis needs is there.
    bool axisReady() const;
    // Reads the reference price (field 5; `fallback` when it is not a number). A range that
    // is still empty takes the reference price as both ends.
    void settleReference(double fallback);
    bool rangeEmpty() const;
    // Paints the axis cell of price-row column `column` and settles the reference price
    // (`fallback` of minute 0 when field 5 is not a number); the cell when there is data to label.
    std::optional<RectL> prepare(int column, bool erase, double _HISDATA::*fallback);
    // The rectangle of the reference label around row refY of a cell: held at the top or the
    // bottom edge when it would reach past it; `above` and `below` extend it elsewhere.
    static QRect referenceRect(const RectL& cell, int refY, int cy, int above, int below);
    // A label drawn right-aligned in r with the given colour.
    void label(platform::Dc& dc, const std::u16string& text, const QRect& r, platform::COLORREF c, unsigned align);
    // A flat range's single label at mid-height, drawn when it fits inside the cell and the
    // stored range is still flat; true when drawn (the axis is then done).
    bool drawFlatLabel(platform::Dc& dc, const RectL& cell, int cy, const std::u16string& text);
};

class DrawTickLBar : public DrawTickAxis {
public:
    void DrawPane(bool erase) override;

private:
    void drawLimitBoxes(platform::Dc& dc, const RectL& cell, int cy);
};

class DrawTickRBar : public DrawTickAxis {
public:
    void DrawPane(bool erase) override;
    // The price at row y in a box in the left axis, drawn on the window; the label before is
    // removed by copying its place back from the memory image.
    void DrawCursorValue(int y, platform::Dc& window);

    RectL m_PrevLabelRect;
    RectL m_LabelRect;

private:
    // The signed percentage text of a ratio (not a number: "--").
    static std::u16string percentText(double ratio);
};

} // namespace plotrix
