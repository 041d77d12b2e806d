#pragma once
// The commodity lists of the search windows, filled with rows that read their code and name
// from the data centre only when the view first asks for them (to paint or to measure a row,
// or a caller's text()). A broad search lists thousands of matches; reading two texts costs
// a basics lookup and two code-page conversions per row, so a list that read them all up
// front spent about 18 us a row, while a row read on demand costs only its allocation until
// it scrolls into view.
//
// The rows keep the handles the search gave, as the windows themselves do for their Add and
// Enter: both rely on the data centre keeping a symbol record while its window is open.

#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <vector>

class QTreeWidget;

namespace tessel {

// Replaces the list's rows with one row per non-zero handle; returns the handles of the rows,
// in row order. The rows hold a copy of the driver, so they may outlive the caller's.
std::vector<std::int64_t> FillCommodityRows(QTreeWidget& list, const std::vector<std::int64_t>& handles,
                                            const quonda::SymbolAuxDriver& symbolAux);

// Columns sized to the rows on screen and a few beyond them, never to every row.
void SizeCommodityColumns(QTreeWidget& list);

} // namespace tessel
