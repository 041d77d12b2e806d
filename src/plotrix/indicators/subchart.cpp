/*
 * Describes the sub-chart indicators in two tables and runs the selected one over a chart window.
 * The constructor copies the default parameters into m_Params. CalcRange then picks the catalogue
 * row at m_LineType, gathers that id's parameters, prepares the lines and calls the row's
 * function. That function writes points and an extent, from which the pane's value range is set.
 */
#include "plotrix/indicators/subchart.h"

#include "plotrix/indicators/indicator_fns.h"

#include <array>

namespace plotrix {

namespace {

using namespace ind;

// The null Compute makes CalcRange return false for these ids; the row only keeps the table
// indexable by id.
constexpr IndicatorDef market(int16_t id) { return {id, "", 0, true, -1, -1, 0, nullptr, nullptr}; }

// A row's position must equal its id, since CalcRange indexes by m_LineType. The fifth value is
// the running total of the line counts above it: BOLL is at 13 with 3 lines, so VR is at 16. A
// changed line count therefore shifts every later indicator row.
const std::array<IndicatorDef, SubChartCount> kSubChart = {{
    {ScVOL, "VOL", 2, false, 0, 0, 2, volume, volumeFirst, 0, true},
    {ScDMA, "DMA", 2, true, 2, 1, 3, dma, dmaFirst},
    {ScPSY, "PSY", 2, true, 4, 2, 2, psy, psyFirst},
    {ScWR, "WR", 2, false, 6, 3, 2, wr, wrFirst},
    {ScMTM, "MTM", 2, false, 8, 4, 2, mtm, mtmFirst},
    {ScCCI, "CCI", 1, false, 10, 5, 1, cci, cciFirst, 0, false, true},
    {ScROC, "ROC", 2, true, 11, 6, 2, roc, rocFirst},
    {ScBOLL, "BOLL", 3, false, 13, 7, 1, boll, bollFirst, 0, false, true},
    {ScVR, "VR", 2, true, 16, 8, 2, vr, vrFirst, 0, true},
    {ScBRAR, "BRAR", 2, false, 18, 9, 1, brar, brarFirst},
    {ScEMV, "EMV", 2, true, 20, 10, 2, emv, emvFirst},
    {ScMACD, "MACD", 3, true, 22, 11, 3, macd, macdFirst, 0, false, true},
    {ScKDJ, "KDJ", 3, true, 25, 12, 3, kdj, kdjFirst, 0, false, true},
    {ScRSI, "RSI", 3, true, 28, 13, 3, rsi, rsiFirst, 0, false, true},
    {ScDMI, "DMI", 4, true, 31, 14, 2, dmi, dmiFirst},
    {ScTRIX, "TRIX", 2, true, 35, 15, 2, trix, trixFirst},
    {ScFSL, "FSL", 1, true, 37, 16, 0, fsl, fslFirst},
    {ScOBV, "OBV", 2, true, 38, 17, 1, obv, obvFirst, 0, true},
    {ScCR, "CR", 5, true, 40, 18, 5, cr, crFirst},
    {ScSAR, "SAR", 1, true, 45, 19, 0, sarSub, sarSubFirst, -1.0, false, true},
    {ScAMO, "AMO", 3, false, 46, 20, 3, amo, amoFirst, 0, true},
    {ScOSC, "OSC", 2, true, 49, 21, 2, osc, oscFirst},
    market(22), market(23), market(24), market(25), market(26), market(27), market(28), market(29),
}};

const ParamDefault kSubChartDefaults[] = {
    {ScVOL, 0, u"M1", 5, 2, 500}, {ScVOL, 1, u"M2", 10, 2, 500},
    {ScDMA, 0, u"N1", 10, 2, 60}, {ScDMA, 1, u"N2", 50, 2, 250}, {ScDMA, 2, u"M", 10, 2, 100},
    {ScPSY, 0, u"N", 12, 2, 100}, {ScPSY, 1, u"M", 6, 2, 100},
    {ScWR, 0, u"N", 10, 2, 100}, {ScWR, 1, u"N1", 6, 2, 100},
    {ScMTM, 0, u"N", 12, 2, 120}, {ScMTM, 1, u"M", 6, 2, 60},
    {ScCCI, 0, u"N", 14, 2, 100},
    {ScROC, 0, u"N", 12, 2, 120}, {ScROC, 1, u"M", 6, 2, 60},
    {ScBOLL, 0, u"N", 20, 2, 120},
    {ScVR, 0, u"N", 26, 2, 100}, {ScVR, 1, u"M", 6, 2, 100},
    {ScBRAR, 0, u"N", 26, 2, 120},
    {ScEMV, 0, u"N", 14, 2, 90}, {ScEMV, 1, u"M", 9, 2, 60},
    {ScMACD, 0, u"SHORT", 12, 2, 200}, {ScMACD, 1, u"LONG", 26, 2, 200}, {ScMACD, 2, u"MID", 9, 2, 200},
    {ScKDJ, 0, u"N", 9, 2, 90}, {ScKDJ, 1, u"M1", 3, 2, 30}, {ScKDJ, 2, u"M2", 3, 2, 30},
    {ScRSI, 0, u"N1", 6, 2, 120}, {ScRSI, 1, u"N2", 12, 2, 250}, {ScRSI, 2, u"N3", 24, 2, 500},
    {ScDMI, 0, u"N", 14, 2, 90}, {ScDMI, 1, u"MM", 6, 2, 60},
    {ScTRIX, 0, u"N", 12, 2, 100}, {ScTRIX, 1, u"M", 9, 2, 100},
    {ScFSL, 0, u"N", 20, 2, 100}, {ScFSL, 1, u"M", 6, 2, 60},
    {ScOBV, 0, u"N", 30, 2, 100},
    {ScCR, 0, u"N", 26, 2, 100}, {ScCR, 1, u"M1", 10, 0, 100}, {ScCR, 2, u"M2", 20, 0, 100},
    {ScCR, 3, u"M3", 40, 0, 100}, {ScCR, 4, u"M4", 62, 0, 100},
    {ScSAR, 3, u"N", 20, 0, 0},
    {ScAMO, 0, u"M1", 6, 2, 500}, {ScAMO, 1, u"M2", 12, 2, 500}, {ScAMO, 2, u"M3", 24, 2, 500},
    {ScOSC, 0, u"N", 20, 2, 100}, {ScOSC, 1, u"M", 6, 2, 60},
    {22, 0, u"", 0, 0, 0}, {23, 0, u"", 0, 0, 0}, {24, 0, u"", 0, 0, 0}, {25, 0, u"", 0, 0, 0},
    {26, 0, u"", 0, 0, 0}, {27, 0, u"", 0, 0, 0}, {28, 0, u"", 0, 0, 0}, {29, 0, u"", 0, 0, 0},
};
static_assert(std::size(kSubChartDefaults) == 55);

} // namespace

std::span<const IndicatorDef> subChartCatalogue() { return kSubChart; }
std::span<const ParamDefault> subChartDefaults() { return kSubChartDefaults; }

SubChartCalc::SubChartCalc()
{
    for (const ParamDefault& d : kSubChartDefaults)
        m_Params.Add(makeParam(d));
}

bool SubChartCalc::CalcRange(const ChartWindow& w, ValueRange* range, bool reset)
{
    if (!range)
        return false;
    // Max starts below Min, so the first value merged sets both. This comes before the other
    // checks, so a false return from them still leaves the range reset.
    if (reset)
        *range = {-DBL_MAX, DBL_MAX};
    if (!w.bars || w.length < 1 || w.start < 0 || w.start >= w.count)
        return false;
    if (m_LineType < 0 || m_LineType >= SubChartCount || !kSubChart[m_LineType].Compute)
        return false;
    const IndicatorDef& def = kSubChart[m_LineType];
    const std::vector<int32_t> P = calcParams(m_Params, def.Id);
    IndInput in{w.bars, w.count, w.start, w.length, w.notation, P, w.symbolKind};
    IndOutput out;
    // m_Lines gets its storage back only after the calculation, so nothing in between may read it.
    out.lines = std::move(m_Lines); // the previous lines' storage serves again
    // The indicator functions index P without checking its size. With too few parameters the lines
    // hold only the fill value, and the call still returns true.
    if (static_cast<int32_t>(P.size()) >= def.ParamsNeeded) {
        // Point indexing differs by indicator: with start 100, bar 120 is point 20 for amo but
        // point 120 for dma.
        prepareLines(def, pointsPerLine(def, w.start, w.length), out.lines);
        def.Compute(in, out);
    } else {
        out.lines.AllocLines(pointsPerLine(def, w.start, w.length), def.LineCount, def.Fill);
    }
    m_Lines = std::move(out.lines);
    // These rows merge with the incoming range, so without reset a maximum of 500 survives volumes
    // that peak at 300. The other rows overwrite the range, whatever reset says.
    if (def.DirectRange) {
        Extent pane{range->Max, range->Min};
        pane.merge(out.extent);
        *range = {pane.max, pane.min};
    } else {
        *range = {decimalToFrac(out.extent.max, w.notation), decimalToFrac(out.extent.min, w.notation)};
    }
    // Reached only on success; after a false return these members and m_Lines still describe the
    // last calculated indicator.
    m_NameBase = def.NameBase;
    m_TitleNo = def.TitleNo;
    m_Calculated = 1;
    return true;
}

} // namespace plotrix
