#pragma once
// The columns of a report list from the trading control's column lists: built in the user's
// display order (each column's place on screen is its list column), and the order captured back
// by column type, never by title (two English titles are equal and one is empty).

#include "basic/langtext.h"
#include "basic/listbase.h"
#include "ordaxis/core/maccount_info.h"

#include <cstdint>
#include <vector>

namespace basic {
class KtListCtrl;
}

namespace ordaxis::reportcolumns {

// A column list entry as the 12-byte record holds it: {type; display position; list column}.
struct ColumnEntry {
    std::int32_t type, position, column;
};
static_assert(sizeof(ColumnEntry) == sizeof(_COLUMNEDITOR));

std::vector<ColumnEntry> Entries(const ListBase<_COLUMNEDITOR>& list);
// Makes the list hold exactly these entries, in this order.
void Replace(ListBase<_COLUMNEDITOR>& list, const std::vector<ColumnEntry>& all);

// Rebuilds the list's columns from the shown-column list (every column, in type order, while
// both lists are still empty), then one closing column of `closingWidth` without a title.
// The shown list is left sorted by type with each entry's list column set. Returns the type of
// every list column, -1 for the closing one.
std::vector<int> Build(ListBase<_COLUMNEDITOR>& shown, const ListBase<_COLUMNEDITOR>& hidden, basic::KtListCtrl& list,
                       KtLangText& titles, int closingWidth);
// Writes the columns as they stand (types of the list columns, -1 skipped) back into the shown
// list, each at its place.
void Capture(ListBase<_COLUMNEDITOR>& shown, const std::vector<int>& typeOfColumn);
// Sorts the list by column type.
void SortByType(ListBase<_COLUMNEDITOR>& shown);

} // namespace ordaxis::reportcolumns
