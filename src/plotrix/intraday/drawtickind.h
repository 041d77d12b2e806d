#pragma once
// DrawTickInd: the day's average-price line over the intraday price cell, one point per
// minute at the average price so far. It widens the shared price range so the line stays
// inside the chart, and after a tick draws only its newest two segments on the window.

#include "plotrix/intraday/drawtickbase.h"

namespace plotrix {

class DrawTickInd : public DrawTickBase {
public:
    using DrawKLine::DrawCursorMark;

    void CalcRange(bool reset) override;
    void DrawPane(bool erase) override;
    // The newest two segments of the line on the window.
    void DrawCursorMark(platform::Dc& window);

    uint8_t IsShowAve = 0;

private:
    // The average of minute i, or the last one before it that is a number (NaN when none):
    // a minute without an average keeps the line level.
    double averageAt(int i) const;
};

} // namespace plotrix
