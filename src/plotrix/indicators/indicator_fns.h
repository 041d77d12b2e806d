#pragma once
// Every indicator's calculation and first-valid-index function; the catalogues tie them to ids.

#include "plotrix/indicators/calc.h"

namespace plotrix::ind {

#define PLOTRIX_INDICATOR(name)                     \
    void name(IndInput& in, IndOutput& out);        \
    int32_t name##First(std::span<const int32_t> P, int32_t line)

// Overlay indicators (drawn over the price chart).
PLOTRIX_INDICATOR(maClose);    // MA, MA2
PLOTRIX_INDICATOR(maHigh);     // HMA
PLOTRIX_INDICATOR(maLow);      // LMA
PLOTRIX_INDICATOR(maTypical);  // VMA
PLOTRIX_INDICATOR(bbi);
PLOTRIX_INDICATOR(expma);
PLOTRIX_INDICATOR(pbx);
PLOTRIX_INDICATOR(ene);
PLOTRIX_INDICATOR(xsii);
PLOTRIX_INDICATOR(bbiboll);
PLOTRIX_INDICATOR(mike);
PLOTRIX_INDICATOR(boxDetector); // XT
PLOTRIX_INDICATOR(bollM);
PLOTRIX_INDICATOR(xs);
PLOTRIX_INDICATOR(cdp);
PLOTRIX_INDICATOR(sarOverlay);

// Sub-chart indicators.
PLOTRIX_INDICATOR(volume);
PLOTRIX_INDICATOR(dma);
PLOTRIX_INDICATOR(psy);
PLOTRIX_INDICATOR(wr);
PLOTRIX_INDICATOR(mtm);
PLOTRIX_INDICATOR(cci);
PLOTRIX_INDICATOR(roc);
PLOTRIX_INDICATOR(boll);
PLOTRIX_INDICATOR(vr);
PLOTRIX_INDICATOR(brar);
PLOTRIX_INDICATOR(emv);
PLOTRIX_INDICATOR(macd);
PLOTRIX_INDICATOR(kdj);
PLOTRIX_INDICATOR(rsi);
PLOTRIX_INDICATOR(dmi);
PLOTRIX_INDICATOR(trix);
PLOTRIX_INDICATOR(fsl);
PLOTRIX_INDICATOR(obv);
PLOTRIX_INDICATOR(cr);
PLOTRIX_INDICATOR(sarSub);
PLOTRIX_INDICATOR(amo);
PLOTRIX_INDICATOR(osc);

#undef PLOTRIX_INDICATOR

// The box detector as a plain function of closes, for the overlay and for comparison.
// Fills the three relative lines (top, bottom, height) of the visible window [first, end).
void boxLines(const double* closes, int32_t count, int32_t first, int32_t end, int32_t n, IndLineSet& lines);

} // namespace plotrix::ind
