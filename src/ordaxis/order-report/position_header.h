#pragma once
// The grouped headers of the position list: the 24 header texts and the three layouts (stock
// positions, profit estimate, futures positions) as cells in equal horizontal bands.

#include "basic/controls/kt_listctrl.h"
#include "basic/langtext.h"

#include <span>

namespace ordaxis::positionheader {

enum class Layout { StockPositions, Profit, FuturesPositions };

// One header cell: columns first to last, from band `band` (0 the bottom band) upwards over
// `bands` bands, with header text `text` (-1: an empty cell). A cell that starts in the bottom
// band over one column is that column's own title.
struct Cell {
    int first, last, band, bands, text;
};

// The header's bands and column count of a layout, and its cells.
int BandsOf(Layout layout);
int ColumnsOf(Layout layout);
std::span<const Cell> CellsOf(Layout layout);

// The windows over a position list: their header texts differ in the group over the board-lot
// columns (text 12), "現股" in the order report window, "整股" in the order-and-account window.
enum class Window { OrderReport, OrderAndAccount };

// The 24 header texts of a window, filled in 1033, 2052, 1028 and 3076.
void FillHeaderTexts(KtLangText& table, Window window);

// Rebuilds the list's columns for the layout: every column left aligned, its own cell and the
// group cells registered with the header's white-to-grey colours, then one closing column of
// width 10 with an empty title.
void Build(basic::KtListCtrl& list, Layout layout, KtLangText& texts);

} // namespace ordaxis::positionheader
