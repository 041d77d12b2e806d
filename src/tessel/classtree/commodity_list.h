#pragma once
// Fills a two-column commodity list (code, name) with the rows of a group's handles: the
// list is hidden while it fills and every row is added in one call, so a group of thousands
// of commodities costs one layout instead of one per row. Zero handles get no row.

#include "tessel/shell/controls/aux_drivers.h"

#include <cstdint>
#include <vector>

class QTreeWidget;

namespace tessel {

// Returns the handles of the rows, in row order.
std::vector<std::int64_t> FillCommodityList(QTreeWidget& list, const std::vector<std::int64_t>& handles,
                                            const SymbolAuxDriver& symbolAux);

} // namespace tessel
