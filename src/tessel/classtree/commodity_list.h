#pragma once
// Fills a two-column commodity list (code, name) with the rows of a group's handles: the
// list is hidden while it fills and every row is added in one call, so a group of thousands
// of commodities costs one layout instead of one per row. Zero handles get no row.

#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/symbase.h"

#include <cstdint>
#include <vector>

class QTreeWidget;

namespace quonda {
class CDQuonda;
}

namespace tessel {


// Returns the handles of the rows, in row order.
std::vector<std::int64_t> FillCommodityList(QTreeWidget& list, const std::vector<std::int64_t>& handles,
                                            const quonda::SymbolAuxDriver& symbolAux);

// The watch-list records of commodities by handle (code cut to 39 characters, main and sub
// exchange), as the positions group keeps them.
std::vector<quonda::SymBaseW> SymbolsOfHandles(const quonda::SymbolAuxDriver& symbolAux, const std::int64_t* handles, std::int32_t count);
// The data centre's handles of watch-list records; commodities it does not know are left out.
std::vector<std::int64_t> HandlesOfSymbols(quonda::CDQuonda* quonda, const std::vector<quonda::SymBaseW>& symbols);

} // namespace tessel
