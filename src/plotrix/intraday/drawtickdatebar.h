#pragma once
// DrawTickDateBar: the time strip under the intraday chart. The opening time ends at the price
// cell's left edge and an "hh:mm" label ends at every half-hour line the price and volume
// grids draw; the time of the minute under the cursor follows the cursor in a box.

#include "plotrix/intraday/drawtickbase.h"

#include <string>

namespace plotrix {

class DrawTickDateBar : public DrawTickBase {
public:
    void DrawPane(bool erase) override;
    // The time of the minute under the cursor at x, drawn on the window; the label before is
    // removed by copying its place back from the memory image.
    void DrawCursorTime(platform::Dc& window, int x);

    RectL m_PrevLabelRect;

private:
    // "hh:mm" of a time in local time (-1 for a part that cannot be converted).
    static std::u16string timeText(int64_t time);
};

} // namespace plotrix
