#pragma once
// The sub-chart indicators shown under the price chart: catalogue (ids 0 to 29), default parameter
// table, and the calculation that fills a pane's lines and value range. Ids 22 to 29 are the
// market-data series, whose calculation belongs to the market-data module.

#include "plotrix/indicators/catalogue.h"

#include <filesystem>

namespace plotrix {

enum SubChartId : int16_t {
    ScVOL = 0, ScDMA, ScPSY, ScWR, ScMTM, ScCCI, ScROC, ScBOLL, ScVR, ScBRAR, ScEMV, ScMACD, ScKDJ, ScRSI,
    ScDMI, ScTRIX, ScFSL, ScOBV, ScCR, ScSAR, ScAMO, ScOSC, ScMarketFirst = 22, ScMarketLast = 29,
    SubChartCount = 30
};

// Indexed by id.
std::span<const IndicatorDef> subChartCatalogue();
// The 55 default records in the order a fresh store holds them.
std::span<const ParamDefault> subChartDefaults();

class SubChartCalc {
public:
    SubChartCalc();

    // Recomputes the current indicator (ids 0 to 21) and sets the pane's value range: the volume
    // indicators widen it in their own units, the others set it from their values. Returns false
    // when nothing was computed here (no range, empty window, start outside the bars, or a
    // market-data series).
    bool CalcRange(const ChartWindow& w, ValueRange* range, bool reset);

    bool SaveParams(const std::filesystem::path& path) const { return m_Params.SaveFile(path); }
    bool LoadParams(const std::filesystem::path& path) { return m_Params.LoadFile(path, subChartDefaults()); }

    IndParamSet m_Params;
    int32_t m_LineType = ScVOL;
    IndLineSet m_Lines;
    int32_t m_NameBase = 0;
    int32_t m_TitleNo = 0;
    uint8_t m_Calculated = 0;
};

} // namespace plotrix
