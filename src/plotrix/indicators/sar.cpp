// Parabolic stop-and-reverse (acceleration 0.02, step 0.02, limit 0.2), for the overlay and the
// sub-chart. Both lines are absolute and start at -1 (no value).

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>

namespace plotrix::ind {

namespace {

// The stop of every bar of [0, end), handed to put(i, value) in order.
template <class Put>
void sarWalk(const IndInput& in, int32_t end, Put put)
{
    double eh = -9999999999.0, el = 9999999999.0;
    double peh = -999999999.0, pel = 999999999.0;
    double af = 0.02;
    bool up = true, prevUp = true;
    double prev = 0;
    for (int32_t i = 0; i < end; ++i) {
        const double h = in.high(i), l = in.low(i);
        eh = std::max(eh, h);
        el = std::min(el, l);
        double s;
        if (i == 0) {
            s = l;
            up = true;
        } else {
            if (up && l <= prev)
                up = false;
            else if (!up && h >= prev)
                up = true;
            if (!up) {
                if (!prevUp) {
                    s = prev + af * (el - prev);
                    if (el < pel && af < 0.2)
                        af += std::min(0.02, 0.2 - af);
                } else {
                    s = eh, af = 0.02, eh = h, el = l;
                }
                s = std::max({s, h, in.high(i - 1)});
            } else {
                if (prevUp) {
                    s = prev + af * (eh - prev);
                    if (eh > peh && af < 0.2)
                        af += std::min(0.02, 0.2 - af);
                } else {
                    s = el, af = 0.02, el = l, eh = h;
                }
                s = std::min({s, in.low(i - 1), l});
            }
        }
        put(i, s);
        prev = s;
        prevUp = up;
        peh = eh;
        pel = el;
    }
}

} // namespace

// Overlay SAR: every bar up to the end of the visible window; visible values widen the range.
// Writes every point of its line (the points after the window get -1).
void sarOverlay(IndInput& in, IndOutput& out)
{
    const int32_t end = std::max(in.end(), 0);
    _INDPOINT* pts = out.lines.Lines[0].data();
    Extent extent = out.extent;
    sarWalk(in, end, [&](int32_t i, double s) {
        pts[i] = {0, s};
        if (i >= in.start && s != -1)
            extent.widen(s);
    });
    out.extent = extent;
    fillPoints(out.lines, 0, end, out.lines.PointCount, -1.0);
}
int32_t sarOverlayFirst(std::span<const int32_t>, int32_t) { return 0; }

// Sub-chart SAR: stops at a bar without data; visible values widen the range with the bar's range.
// Writes every point of its line (the points from the bar without data on get -1).
void sarSub(IndInput& in, IndOutput& out)
{
    const int32_t end = std::max(in.walkEnd(0), 0);
    _INDPOINT* pts = out.lines.Lines[0].data();
    Extent extent = out.extent;
    sarWalk(in, end, [&](int32_t i, double s) {
        pts[i] = {0, s};
        if (i >= in.start && s != -1) {
            extent.widen(s);
            extent.widen(in.high(i));
            extent.widen(in.low(i));
        }
    });
    out.extent = extent;
    fillPoints(out.lines, 0, end, out.lines.PointCount, -1.0);
}
int32_t sarSubFirst(std::span<const int32_t>, int32_t) { return 0; }

} // namespace plotrix::ind
