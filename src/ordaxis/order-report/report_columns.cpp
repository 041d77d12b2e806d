/*
 * Keeps the columns of a report list in step with the stored column entries. Build makes the list
 * columns from the shown entries and returns the type of each; Capture takes such a vector to
 * store the order on screen. Stored records are read through Entries and written through Replace.
 */
#include "ordaxis/order-report/report_columns.h"

#include "basic/controls/kt_listctrl.h"
#include "ordaxis/order-report/report_cells.h"

#include <algorithm>
#include <cstring>

namespace ordaxis::reportcolumns {

std::vector<ColumnEntry> Entries(const ListBase<_COLUMNEDITOR>& list)
{
    std::vector<ColumnEntry> all;
    for (int i = 0; i < list.GetCount(); ++i) {
        ColumnEntry c;
        // The record is raw bytes, so it is copied into the struct rather than cast to it.
        std::memcpy(&c, list.GetAt(i)->bytes, sizeof c);
        all.push_back(c);
    }
    return all;
}

void Replace(ListBase<_COLUMNEDITOR>& list, const std::vector<ColumnEntry>& all)
{
    // The new entries are values of their own, not pointers into the list, so they outlive this
    // emptying.
    list.RemoveAll(true);
    for (const ColumnEntry& c : all)
        std::memcpy(list.Add()->bytes, &c, sizeof c);
}

namespace {

bool byType(const ColumnEntry& a, const ColumnEntry& b)
{
    return a.type < b.type;
}

} // namespace

std::vector<int> Build(ListBase<_COLUMNEDITOR>& shown, const ListBase<_COLUMNEDITOR>& hidden, basic::KtListCtrl& list,
                       KtLangText& titles, int closingWidth)
{
    // Before the column editor was ever used both lists are empty: every column is shown, in
    // type order, as the editor itself starts.
    if (shown.GetCount() == 0 && hidden.GetCount() == 0) {
        std::vector<ColumnEntry> all;
        for (int type = 0; type < reportcell::kColumnTypes; ++type)
            all.push_back({type, type, type});
        Replace(shown, all);
    }
    std::vector<ColumnEntry> all = Entries(shown);
    // The type also serves as the title's text number below. Entries dropped here leave the stored
    // list too, through the Replace at the end.
    std::erase_if(all, [](const ColumnEntry& c) { return c.type < 0 || c.type >= reportcell::kColumnTypes; });
    // The list has no column order of its own: the columns go in in display order, so that
    // each entry's list column is its place on screen.
    std::stable_sort(all.begin(), all.end(), [](const ColumnEntry& a, const ColumnEntry& b) { return a.position < b.position; });
    list.DeleteAllColumns();
    std::vector<int> typeOfColumn;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Gaps in the positions close up: types 5, 0 and 3 at positions 0, 4 and 9 get columns 0,
        // 1 and 2, and the result is {5, 0, 3, -1}.
        all[i].column = static_cast<std::int32_t>(i);
        typeOfColumn.push_back(all[i].type);
        list.InsertColumn(static_cast<int>(i), QString::fromUtf16(titles.GetText(all[i].type)),
                          reportcell::Alignment(all[i].type));
    }
    list.InsertColumn(static_cast<int>(all.size()), QString(), basic::hdf::Left, closingWidth);
    typeOfColumn.push_back(-1);
    std::stable_sort(all.begin(), all.end(), byType);
    Replace(shown, all);
    return typeOfColumn;
}

void Capture(ListBase<_COLUMNEDITOR>& shown, const std::vector<int>& typeOfColumn)
{
    std::vector<ColumnEntry> all;
    for (std::size_t c = 0; c < typeOfColumn.size(); ++c)
        if (typeOfColumn[c] >= 0)
            all.push_back({typeOfColumn[c], static_cast<std::int32_t>(all.size()), static_cast<std::int32_t>(c)});
    // Positions count only the columns kept, so {3, -1, 0} stores type 3 at position 0 and type 0
    // at position 1 with column 2. The entries stay in screen order until SortByType is called.
    Replace(shown, all);
}

void SortByType(ListBase<_COLUMNEDITOR>& shown)
{
    std::vector<ColumnEntry> all = Entries(shown);
    // Only the order of the records changes; each keeps its position and column.
    std::stable_sort(all.begin(), all.end(), byType);
    Replace(shown, all);
}

} // namespace ordaxis::reportcolumns
