/*
 * Holds a copy of the daily records beside a parallel list of their parsed lights, and derives
 * from them the line and the extent that the pane draws. Set fills both lists together, so an
 * index within one is within the other, and record() and light() check it. For balances and open
 * interest Compute writes line points; for buys and sells it only widens the extent, as the
 * drawing reads those from the records. Compute also edits the records: once it has replaced a
 * marker by 0, a missing buy looks like a buy of zero.
 */
#include "plotrix/subchart/marketdata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotrix {

void MarketData::Set(const _NHISDATA* records, int32_t count)
{
    // Clearing first means a null or empty input leaves no old records. The input must therefore
    // not point into this object's own list.
    Clear();
    if (!records || count < 1)
        return;
    m_Records.assign(records, records + count);
    m_Lights.reserve(m_Records.size());
    // A day without a light still gets a blank entry, which keeps light i beside record i.
    for (const _NHISDATA& r : m_Records)
        m_Lights.push_back(r.Rsk0 == -1 ? RiskLight{} : parseRiskLight(r.Rsk));
}

void MarketData::Clear()
{
    m_Records.clear();
    m_Lights.clear();
}

// The pointer gives write access to the stored copy and holds until the next Set or Clear.
_NHISDATA* MarketData::record(int64_t bar)
{
    return bar >= 0 && bar < int64_t(m_Records.size()) ? &m_Records[size_t(bar)] : nullptr;
}

const RiskLight* MarketData::light(int64_t bar) const
{
    if (bar < 0 || bar >= int64_t(m_Records.size()) || m_Records[size_t(bar)].Rsk0 == -1)
        return nullptr;
    return &m_Lights[size_t(bar)];
}

int64_t MarketData::balance(int id, const _NHISDATA& r)
{
    switch (id) {
    case MsMarginBalance: return r.TMl;
    case MsShortBalance: return r.TSl;
    case MsForeignHoldings: return r.Fhsh;
    default: return kNoStatValue;
    }
}

int64_t* MarketData::buyField(int id, _NHISDATA& r)
{
    switch (id) {
    case MsMarginBalance: return &r.TMb;
    case MsShortBalance: return &r.TSb;
    case MsTrust: return &r.Cbv;
    case MsDealers: return &r.Sbv;
    case MsInstitutions: return &r.Fbv;
    default: return nullptr;
    }
}

int64_t* MarketData::sellField(int id, _NHISDATA& r)
{
    switch (id) {
    case MsMarginBalance: return &r.TMa;
    case MsShortBalance: return &r.TSa;
    case MsTrust: return &r.Cav;
    case MsDealers: return &r.Sav;
    case MsInstitutions: return &r.Fav;
    default: return nullptr;
    }
}

void MarketData::Compute(int id, IndInput& in, IndOutput& out)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    auto& points = out.lines.Lines[0];
    const int32_t end = in.end();
    for (int32_t i = in.start; i < end && i < int32_t(points.size()); ++i) {
        if (id == MsOpenInterest) {
            const uint32_t extra = in.bars[i].Extra;
            if (extra == kNoOpenInterest)
                break;
            points[i].PtValue = double(extra);
            out.extent.widen(double(extra));
            continue;
        }
        if (m_Records.empty())
            return;
        // NaN goes in first, so each path below that finds no value leaves a gap the drawing
        // recognises.
        points[i].PtValue = kNaN;
        _NHISDATA* r = record(i);
        if (!r)
            continue;
        switch (id) {
        case MsMarginBalance:
        case MsShortBalance:
        case MsForeignHoldings:
            if (const int64_t v = balance(id, *r); v != kNoStatValue) {
                points[i].PtValue = double(v);
                out.extent.widen(double(v));
            }
            break;
        case MsTrust:
        case MsDealers:
        case MsInstitutions: {
            int64_t& buy = *buyField(id, *r);
            int64_t& sell = *sellField(id, *r);
            if (buy == kNoStatValue)
                buy = 0;
            if (sell == kNoStatValue)
                sell = 0;
            // Each side moves one end only: a buy of 300 and a sell of 250 need a range from -250
            // to 300.
            out.extent.max = std::max(out.extent.max, double(buy));
            out.extent.min = std::min(out.extent.min, -double(sell));
            break;
        }
        case MsRiskLight:
            if (r->Rsk0 != -1)
                out.extent.widen(in.close(i));
            break;
        default:
            break;
        }
    }
}

} // namespace plotrix
