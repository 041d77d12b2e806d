#pragma once
// The overlay indicators drawn over the price chart: catalogue (ids 0 to 16), default parameter
// table, and the calculation that fills a pane's lines and value range.

#include "plotrix/indicators/catalogue.h"

#include <filesystem>

namespace plotrix {

enum OverlayId : int16_t {
    OvMA = 0, OvMA2, OvHMA, OvLMA, OvVMA, OvBBI, OvEXPMA, OvPBX, OvENE, OvXSII, OvBBIBOLL, OvMIKE, OvXT,
    OvBOLL_M, OvXS, OvCDP, OvSAR, OverlayCount
};

// Indexed by id.
std::span<const IndicatorDef> overlayCatalogue();
// The 51 default records in the order a fresh store holds them.
std::span<const ParamDefault> overlayDefaults();

class OverlayCalc {
public:
    OverlayCalc();

    // Recomputes the current indicator's lines over the visible bars and the value ranges.
    // With reset the shared range restarts from {-DBL_MAX, DBL_MAX}, otherwise the lines widen it;
    // the shared range is written only with shareRange. Returns false, changing nothing, when there
    // is no range or no bars or the window starts outside them.
    bool CalcRange(const ChartWindow& w, ValueRange* range, bool reset, bool shareRange);

    // The parameter file of the store; loading checks the records against the default table.
    bool SaveParams(const std::filesystem::path& path) const { return m_Params.SaveFile(path); }
    bool LoadParams(const std::filesystem::path& path) { return m_Params.LoadFile(path, overlayDefaults()); }

    IndParamSet m_Params;
    uint8_t m_LineType = OvMA2;
    IndLineSet m_Lines;
    double m_OwnMax = 0;
    double m_OwnMin = 0;
    int32_t m_NameBase = 0;
    int32_t m_TitleNo = 0;
};

} // namespace plotrix
