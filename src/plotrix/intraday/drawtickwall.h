#pragma once
// DrawTickWall: the wall behind the intraday price line. It paints the price cell's
// background, its half-hour time grid, its price grid and the reference-price line, fits the
// shared price range to the axis mode, spaces the grid lines, and keeps the chart's cursor
// cross. The price axes derive from it so their labels sit on its lines.

#include "plotrix/intraday/drawtickbase.h"

namespace plotrix {

class DrawTickWall : public DrawTickBase {
public:
    // Axis modes (m_LineType).
    enum : uint8_t { RangeNormal = 0, RangeSymmetric = 1, RangeLimits = 2 };
    // Quote fields read through the main TickAux.
    enum : int16_t { FieldLast = 4, FieldRefPrice = 5, FieldUpperLimit = 43, FieldLowerLimit = 44 };

    void CalcRange(bool reset) override;
    void DrawPane(bool erase) override;
    virtual void CalcGridStep(double height);
    // Moves the cross to (x, y) (inverted: drawn twice it is gone) and sets the cursor's slot.
    void InvertCursor(int32_t x, int32_t y, bool noDraw, platform::Dc& window);

    double m_GridStep = 0;

protected:
    // Labels counted from the top of the cell (a line chart in normal mode), not outward from
    // the reference price.
    bool plainLabels() const { return m_TickType == 1 && m_LineType == RangeNormal; }
    // The price cell; nothing unless the nested grid has a row and two columns.
    std::optional<RectL> priceCell() const;
    // The row of the reference line, or -1 when it is not drawn (plain labels, no range).
    // Reads and settles m_RefPrice as the wall does.
    int referenceY(const RectL& cell, double max, double min);
};

} // namespace plotrix
