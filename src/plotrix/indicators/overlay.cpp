/*
 * Holds the table of overlay indicators with their default parameters, and computes the selected
 * one over the visible bars. The constructor fills the parameter store from the defaults;
 * CalcRange then looks up the row of m_LineType, hands the bars and parameter values to that row's
 * calculation and keeps the resulting lines. Ranges are merged as decimal values, so they are
 * converted from the symbol's notation on entry and back on exit.
 */
#include "plotrix/indicators/overlay.h"

#include "plotrix/indicators/indicator_fns.h"

#include <algorithm>
#include <array>

namespace plotrix {

namespace {

using namespace ind;

// Indexed directly by m_LineType, so the rows must stay in OverlayId order: XSII is id 9 and sits
// in the tenth row.
const std::array<IndicatorDef, OverlayCount> kOverlay = {{
    {OvMA, "MA", 4, false, 0, -1, 4, maClose, maCloseFirst, 0, false, true},
    {OvMA2, "MA2", 6, false, 0, -1, 6, maClose, maCloseFirst, 0, false, true},
    {OvHMA, "HMA", 5, false, 9, -1, 5, maHigh, maHighFirst, 0, false, true},
    {OvLMA, "LMA", 5, false, 14, -1, 5, maLow, maLowFirst, 0, false, true},
    {OvVMA, "VMA", 5, false, 19, -1, 5, maTypical, maTypicalFirst, 0, false, true},
    {OvBBI, "BBI", 1, false, 6, 0, 1, bbi, bbiFirst},
    {OvEXPMA, "EXPMA", 2, true, 7, 1, 2, expma, expmaFirst, 0, false, true},
    {OvPBX, "PBX", 6, false, 27, 3, 6, pbx, pbxFirst},
    {OvENE, "ENE", 3, false, 33, 4, 3, ene, eneFirst},
    {OvXSII, "XSII", 2, false, 49, 8, 0, xsii, xsiiFirst},
    {OvBBIBOLL, "BBIBOLL", 3, true, 46, 7, 2, bbiboll, bbibollFirst},
    {OvMIKE, "MIKE", 6, false, 36, 5, 1, mike, mikeFirst},
    {OvXT, "XT", 3, false, 51, 9, 1, boxDetector, boxDetectorFirst, -1.0},
    {OvBOLL_M, "BOLL_M", 3, false, 24, 2, 2, bollM, bollMFirst, 0, false, true},
    {OvXS, "XS", 4, false, 42, 6, 4, xs, xsFirst},
    {OvCDP, "CDP", 5, false, 54, 10, 0, cdp, cdpFirst},
    {OvSAR, "SAR", 1, true, 59, 11, 0, sarOverlay, sarOverlayFirst, -1.0, false, true},
}};

// The numbers run default, lower, upper, whereas _INDPARAM stores Upper before Lower. SAR's equal
// bounds make conform() set its value back to 20; XSII and CDP have no rows.
const ParamDefault kOverlayDefaults[] = {
    {OvMA, 0, u"M1", 5, 2, 1000}, {OvMA, 1, u"M2", 10, 2, 1000}, {OvMA, 2, u"M3", 20, 2, 1000},
    {OvMA, 3, u"M4", 60, 2, 1000},
    {OvMA2, 0, u"M1", 5, 2, 1000}, {OvMA2, 1, u"M2", 10, 2, 1000}, {OvMA2, 2, u"M3", 20, 2, 1000},
    {OvMA2, 3, u"M4", 60, 2, 1000}, {OvMA2, 4, u"M5", 120, 2, 1000}, {OvMA2, 5, u"M6", 250, 2, 1000},
    {OvBBI, 0, u"M1", 3, 2, 100}, {OvBBI, 1, u"M2", 6, 2, 100}, {OvBBI, 2, u"M3", 12, 2, 100},
    {OvBBI, 3, u"M4", 24, 2, 100},
    {OvEXPMA, 0, u"M1", 12, 2, 250}, {OvEXPMA, 1, u"M2", 50, 2, 250},
    {OvHMA, 0, u"M1", 6, 2, 250}, {OvHMA, 1, u"M2", 12, 2, 250}, {OvHMA, 2, u"M3", 30, 2, 250},
    {OvHMA, 3, u"M4", 72, 2, 250}, {OvHMA, 4, u"M5", 144, 2, 250},
    {OvLMA, 0, u"M1", 6, 2, 250}, {OvLMA, 1, u"M2", 12, 2, 250}, {OvLMA, 2, u"M3", 30, 2, 250},
    {OvLMA, 3, u"M4", 72, 2, 250}, {OvLMA, 4, u"M5", 144, 2, 250},
    {OvVMA, 0, u"M1", 6, 2, 250}, {OvVMA, 1, u"M2", 12, 2, 250}, {OvVMA, 2, u"M3", 30, 2, 250},
    {OvVMA, 3, u"M4", 72, 2, 250}, {OvVMA, 4, u"M5", 144, 2, 250},
    {OvBOLL_M, 0, u"M", 26, 2, 60}, {OvBOLL_M, 1, u"N", 2, 1, 20},
    {OvPBX, 0, u"M1", 4, 3, 10}, {OvPBX, 1, u"M2", 6, 3, 20}, {OvPBX, 2, u"M3", 9, 3, 30},
    {OvPBX, 3, u"M4", 13, 3, 40}, {OvPBX, 4, u"M5", 18, 3, 50}, {OvPBX, 5, u"M6", 24, 3, 60},
    {OvENE, 0, u"N", 25, 2, 120}, {OvENE, 1, u"M1", 6, 2, 120}, {OvENE, 2, u"M2", 6, 2, 120},
    {OvMIKE, 0, u"N", 10, 2, 120},
    {OvXT, 0, u"N", 10, 3, 30},
    {OvSAR, 3, u"N", 20, 0, 0},
    {OvXS, 0, u"N1", 30, 2, 120}, {OvXS, 1, u"N2", 3, 2, 120}, {OvXS, 2, u"M1", 15, 2, 120},
    {OvXS, 3, u"M2", 3, 2, 120},
    {OvBBIBOLL, 0, u"N", 11, 2, 100}, {OvBBIBOLL, 1, u"M", 6, 2, 100},
};
static_assert(std::size(kOverlayDefaults) == 51);

} // namespace

std::span<const IndicatorDef> overlayCatalogue() { return kOverlay; }
std::span<const ParamDefault> overlayDefaults() { return kOverlayDefaults; }

OverlayCalc::OverlayCalc()
{
    // Add skips a repeated (IndId, ParamNo), so a duplicated row would be dropped here.
    for (const ParamDefault& d : kOverlayDefaults)
        m_Params.Add(makeParam(d));
}

bool OverlayCalc::CalcRange(const ChartWindow& w, ValueRange* range, bool reset, bool shareRange)
{
    // Checked before anything is written, so a rejected call keeps the last lines and ranges. With
    // count 1, only start 0 passes.
    if (!range || !w.bars || w.count < 1 || w.start < 0 || w.start >= w.count)
        return false;
    Extent work;
    // Max below Min stands for an empty range. The caller's range is reset here even when
    // shareRange is false.
    if (reset) {
        *range = {-DBL_MAX, DBL_MAX};
    } else {
        work.max = fracToDecimal(range->Max, w.notation);
        work.min = fracToDecimal(range->Min, w.notation);
    }
    const std::vector<int32_t> P = calcParams(m_Params, m_LineType);
    if (m_LineType < OverlayCount) {
        const IndicatorDef& def = kOverlay[m_LineType];
        // Calculations index P without checking its size (ene reads P[0] to P[2]), so too few
        // values must stop here.
        if (static_cast<int32_t>(P.size()) < def.ParamsNeeded) {
            m_Lines.clear(); // the previous lines belong to another indicator
        } else {
            IndInput in{w.bars, w.count, w.start, std::max(w.length, 0), w.notation, P, w.symbolKind};
            IndOutput out;
            out.lines = std::move(m_Lines); // the previous lines' storage serves again
            // Must come before Compute, which may write through raw pointers into these lines.
            // Relative lines hold bar start + a at point a, absolute ones bar i at point i.
            prepareLines(def, pointsPerLine(def, w.start, in.length), out.lines);
            def.Compute(in, out);
            m_Lines = std::move(out.lines);
            work.merge(out.extent);
        }
        m_NameBase = def.NameBase;
        // The moving averages, ids 0 to 4, have -1 and leave the previous title number in place.
        if (def.TitleNo >= 0)
            m_TitleNo = def.TitleNo;
    } else {
        // An id past the catalogue yields no lines, yet the call still returns true.
        m_Lines.clear();
    }
    if (shareRange)
        *range = {decimalToFrac(work.max, w.notation), decimalToFrac(work.min, w.notation)};
    // Without reset these bounds also include the incoming range.
    m_OwnMax = decimalToFrac(work.max, w.notation);
    m_OwnMin = decimalToFrac(work.min, w.notation);
    return true;
}

} // namespace plotrix
