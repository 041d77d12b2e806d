#pragma once
// The intraday volume chart under the price chart: DrawTickVolWall paints its background,
// volume grid and half-hour grid; DrawTickVol keeps the volume range and draws one bar per
// minute (after a tick only the newest bar, straight onto the window).
//
// A minute's volume is its 32-bit volume field read as signed: all bits set (4294967295)
// marks a missing volume, which is neither drawn nor counted in the range.

#include "plotrix/intraday/drawtickbase.h"

namespace plotrix {

class DrawTickVol : public DrawTickBase {
public:
    using DrawKLine::DrawCursorMark;

    void CalcRange(bool reset) override;
    void DrawPane(bool erase) override;
    // The newest minute's bar on the window.
    void DrawCursorMark(platform::Dc& window);

private:
    // The row of volume v in a plot from `top` to `bottom` over the volume range `span`.
    int volumeY(int bottom, int height, double v, double span) const;
};

class DrawTickVolWall : public DrawTickBase {
public:
    // The volume value marking "no volume" in a range end.
    static constexpr double kMissing = 4294967295.0;

    void DrawPane(bool erase) override;
    // The spacing of the volume grid lines for a cell `height` pixels high.
    double VolGridStep(double height) const;
};

} // namespace plotrix
