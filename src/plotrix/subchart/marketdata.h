#pragma once
// The daily statistics of a chart's symbol as the sub-chart pane shows them: one data-centre
// record per bar (record i belongs to bar i), the risk light read from each, and the
// calculation of the eight market-data series (margin and short balances, foreign holdings,
// trust, dealer and institutional buys and sells, open interest, risk light).
//
// A record field with all 64 bits set holds no value. The records are counted: a bar beyond
// the last record has no statistics and is shown as having no value.

#include "plotrix/indicators/calc.h"
#include "plotrix/subchart/risklight.h"

#include "quonda/history/dailystats.h"

#include <cstdint>
#include <vector>

namespace plotrix {

enum MarketSeriesId : int16_t {
    MsMarginBalance = 22, MsShortBalance, MsForeignHoldings, MsTrust, MsDealers, MsInstitutions, MsOpenInterest,
    MsRiskLight
};

inline constexpr int64_t kNoStatValue = -1; // all 64 bits set
inline constexpr uint32_t kNoOpenInterest = 0xFFFFFFFFu;

class MarketData {
public:
    // Copies `count` records (none for a null array or a count below 1) and reads their lights.
    void Set(const _NHISDATA* records, int32_t count);
    void Clear();
    bool empty() const { return m_Records.empty(); }
    int32_t count() const { return int32_t(m_Records.size()); }

    // The record of a bar; null beyond the records.
    _NHISDATA* record(int64_t bar);
    // The risk light of a bar; null without a record or when the day has no light.
    const RiskLight* light(int64_t bar) const;

    // Computes series `id` (22 to 29) over the visible bars into one absolute line (already
    // allocated with F + L points) and widens the extent in decimal notation. Buy and sell
    // fields without a value become 0 in the records.
    void Compute(int id, IndInput& in, IndOutput& out);

    // The series value of a balance series (22 to 24), kNoStatValue when none.
    static int64_t balance(int id, const _NHISDATA& r);
    // The buy and sell fields of series 22, 23 and 25 to 27.
    static int64_t* buyField(int id, _NHISDATA& r);
    static int64_t* sellField(int id, _NHISDATA& r);

private:
    std::vector<_NHISDATA> m_Records;
    std::vector<RiskLight> m_Lights;
};

} // namespace plotrix
