#pragma once
// A classify group's members split by settlement: the distinct (Setm, SetmAux) pairs of the
// members in the order of their first member, each with the members that settle then. The
// class tree's month nodes and the option bar's month list are both made of these.

#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <vector>

namespace tessel {

struct SettlementGroup {
    std::int32_t setm = 0;      // yyyymm
    std::int32_t setmAux = 0;   // week of a weekly series, 0 for the monthly one
    std::vector<std::int64_t> handles;
};

// Reads the members of classHandle through the QtegrpAux object (Handle, UpDate) and each
// member's settlement through the SymbolAux object. O(members x months).
std::vector<SettlementGroup> SplitBySettlement(const quonda::QtegrpAuxDriver& qtegrpAux, const quonda::SymbolAuxDriver& symbolAux,
                                               std::int64_t classHandle);

} // namespace tessel
