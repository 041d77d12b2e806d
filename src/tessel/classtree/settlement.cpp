/*
 * Groups the members of a class by settlement in one pass, keeping first-seen order.
 */
#include "tessel/classtree/settlement.h"

#include <algorithm>

namespace tessel {

std::vector<SettlementGroup> SplitBySettlement(const quonda::QtegrpAuxDriver& qtegrpAux, const quonda::SymbolAuxDriver& symbolAux,
                                               std::int64_t classHandle)
{
    // The handle selects the class, and UpDate() must follow it before the members are read.
    qtegrpAux.put_Handle(classHandle);
    qtegrpAux.UpDate();
    std::vector<SettlementGroup> groups;
    for (const std::int64_t h : qtegrpAux.members()) {
        symbolAux.put_Handle(h);
        const std::int32_t setm = symbolAux.get_Setm(), aux = symbolAux.get_SetmAux();
        // Members settling 202601, 202602, 202601 (all with aux 0) give two groups, the first with
        // two handles.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const SettlementGroup& g) { return g.setm == setm && g.setmAux == aux; });
        if (it == groups.end())
            it = groups.insert(groups.end(), SettlementGroup{setm, aux, {}});
        it->handles.push_back(h);
    }
    return groups;
}

} // namespace tessel
