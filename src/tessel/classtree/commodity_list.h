#pragma once
// The two-column commodity lists (code, name) of the class tree, the group lists and the search
// windows. A list is hidden while it fills and every row is added in one call, so a group of
// thousands of commodities costs one layout instead of one per row. A row reads its code and
// name from the data centre only when the view first asks for them (to paint or to measure it,
// or a caller's text()): a broad search lists thousands of matches, and reading two texts costs
// a basics lookup and two code-page conversions per row, so a list that read them all up front
// spent about 18 us a row, while a row read on demand costs only its allocation until it
// scrolls into view. The rows keep the handles they were given, as the windows themselves do:
// both rely on the data centre keeping a symbol record while its window is open.

#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/symbase.h"

#include <cstdint>
#include <string>
#include <vector>

class QTreeWidget;

namespace quonda {
class CDQuonda;
}

namespace tessel {

// Replaces the list's rows with one row per non-zero handle; returns the handles of the rows,
// in row order. The rows hold a copy of the driver, so they may outlive the caller's.
std::vector<std::int64_t> FillCommodityList(QTreeWidget& list, const std::vector<std::int64_t>& handles,
                                            const quonda::SymbolAuxDriver& symbolAux);
// The data centre's matches of a typed text (at most `limit`) as the list's rows, the first
// selected; the list is hidden while it fills and keeps the focus it had. Returns their handles.
std::vector<std::int64_t> FillFoundCommodities(QTreeWidget& list, quonda::CDQuonda* quonda, const std::u16string& text,
                                               int limit, const quonda::SymbolAuxDriver& symbolAux);
// Columns sized to the rows on screen and a few beyond them, never to every row.
void SizeCommodityColumns(QTreeWidget& list);

// The watch-list records of commodities by handle (code cut to 39 characters, main and sub
// exchange), as the positions group keeps them.
std::vector<quonda::SymBaseW> SymbolsOfHandles(const quonda::SymbolAuxDriver& symbolAux, const std::int64_t* handles, std::int32_t count);
// The data centre's handles of watch-list records; commodities it does not know are left out.
std::vector<std::int64_t> HandlesOfSymbols(quonda::CDQuonda* quonda, const std::vector<quonda::SymBaseW>& symbols);

} // namespace tessel
