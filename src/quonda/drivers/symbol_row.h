#pragma once
// A commodity of the data centre read as one value: the fields a window shows or an order takes,
// its related commodities and whether it has derived data. The data centre gives a commodity's
// fields one by one through a SymbolAux object pointed at it; these readers point it once and
// read the fields together, so no caller sets the object's handle and reads it field by field.

#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <vector>

namespace quonda {

// What a window shows or sends of one commodity, read as one value.
struct SymbolRow {
    std::int64_t hInfo = 0;
    std::uint16_t mExch = 0;
    std::uint16_t sExch = 0;
    Bstr symbol;
    Bstr name;
    // Shares per lot; 0 for a commodity that is not for trade.
    std::uint32_t unit = 0;
    // Price decimals, and the fraction denominator (10 for a decimal price).
    std::int16_t decimals = 0;
    std::int32_t decp = 0;
    // An option's call or put mark (Poc); empty for any other commodity.
    Bstr optionSide;
    // The last trading day (Ldate), 0 when the commodity has none.
    std::int64_t lastDate = 0;
    // The commodity's notes (Sinf) and its sector (Scgp).
    Bstr info;
    Bstr sector;
};

// The row of commodity `hInfo` through the window's SymbolAux object (which it leaves pointing at
// the commodity); an empty row (hInfo 0) without the object or when the object refuses the handle.
SymbolRow ReadSymbolRow(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);

// The commodities related to `hInfo` (its sector's), in the data centre's order.
std::vector<std::int64_t> RelatedCommodities(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);
// The weighted members of `hInfo` (an index's), in the data centre's order.
std::vector<std::int64_t> WeightedMembers(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);
// Whether the data centre holds derived data (the chart's derived panels) for `hInfo`.
bool HasDerivedInfo(const SymbolAuxDriver& symbolAux, std::int64_t hInfo);

} // namespace quonda
