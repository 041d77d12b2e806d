// Parabolic stop-and-reverse (acceleration 0.02, step 0.02, limit 0.2), for the overlay and the
// sub-chart. Both lines are absolute and start at -1 (no value).

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>

namespace plotrix::ind {

void sarSeries(const IndInput& in, int32_t end, std::vector<double>& sar)
{
    sar.assign(static_cast<size_t>(std::max(end, 0)), -1.0);
    double eh = -9999999999.0, el = 9999999999.0;
    double peh = -999999999.0, pel = 999999999.0;
    double af = 0.02;
    bool up = true, prevUp = true;
    for (int32_t i = 0; i < end; ++i) {
        const double h = in.high(i), l = in.low(i);
        eh = std::max(eh, h);
        el = std::min(el, l);
        if (i == 0) {
            sar[0] = l;
            up = true;
        } else {
            const double prev = sar[i - 1];
            if (up && l <= prev)
                up = false;
            else if (!up && h >= prev)
                up = true;
            double s;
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
            sar[i] = s;
        }
        prevUp = up;
        peh = eh;
        pel = el;
    }
}

// Overlay SAR: every bar up to the end of the visible window; visible values widen the range.
void sarOverlay(IndInput& in, IndOutput& out)
{
    std::vector<double> sar;
    sarSeries(in, in.end(), sar);
    for (int32_t i = 0; i < static_cast<int32_t>(sar.size()); ++i) {
        setPoint(out.lines, 0, i, sar[i]);
        if (i >= in.start && sar[i] != -1)
            out.extent.widen(sar[i]);
    }
}
int32_t sarOverlayFirst(std::span<const int32_t>, int32_t) { return 0; }

// Sub-chart SAR: stops at a bar without data; visible values widen the range with the bar's range.
void sarSub(IndInput& in, IndOutput& out)
{
    std::vector<double> sar;
    sarSeries(in, in.walkEnd(0), sar);
    for (int32_t i = 0; i < static_cast<int32_t>(sar.size()); ++i) {
        setPoint(out.lines, 0, i, sar[i]);
        if (i >= in.start && sar[i] != -1) {
            out.extent.widen(sar[i]);
            out.extent.widen(in.high(i));
            out.extent.widen(in.low(i));
        }
    }
}
int32_t sarSubFirst(std::span<const int32_t>, int32_t) { return 0; }

} // namespace plotrix::ind
