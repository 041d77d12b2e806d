/*
 * Lays out the banded header of the position list for its three layouts. Each layout is a constant
 * table of cells, giving the columns and bands a cell covers, with bands counted from the bottom,
 * and the number of its title. FillHeaderTexts loads the titles for a window into a text table;
 * Build then reads that table, so it has to be filled first. Build empties the list and creates
 * its columns and header cells from the layout's table.
 */
#include "ordaxis/order-report/position_header.h"

#include "basic/langtext_rows.h"

#include <algorithm>
#include <cstring>

namespace ordaxis::positionheader {

namespace {

// English, simplified, traditional: every title is named in each language (a blank title would
// leave its columns unnamed on screen and in the exported workbook).
constexpr KtTextRow kTexts[24] = {
    {u"Symbol", u"商品", u"商品"},
    {u"Balance", u"余额", u"餘額"},
    {u"Value\n(NT$)", u"市值\n（元）", u"市值\n（元）"},
    {u"Odd Lots", u"零股", u"零股"},
    {u"Prior", u"昨余", u"昨餘"},
    {u"Ord", u"委", u"委"},
    {u"Fill", u"成", u"成"},
    {u" Buy ", u" 买 ", u" 買 "},
    {u" Sell ", u" 卖 ", u" 賣 "},
    {u"Net Orders", u"委托净额", u"委託凈額"},
    {u"Today", u"今余", u"今餘"},
    {u"Price", u"即时价位", u"即時價位"},
    {u"Stock", u"现股", u"現股"},
    {u"Margin", u"融资", u"融資"},
    {u"Short", u"融券", u"融券"},
    {u"Prior Open", u"昨日留仓", u"昨日留倉"},
    {u"Orders Today", u"本日委托", u"本日委託"},
    {u"Filled", u"目前成交", u"目前成交"},
    {u"Closed", u"本日了结", u"本日了結"},
    {u"Open", u"目前留仓", u"目前留倉"},
    {u"Avg Cost", u"平均成本", u"平均成本"},
    {u"Diff", u"价差", u"價差"},
    {u"Floating P/L", u"浮动损益", u"浮動損益"},
    {u"Currency", u"币别", u"幣別"},
};

// Own titles in the bottom band ({c, c, 0, 1, t}) or over the lower two ({c, c, 0, 2, t});
// group cells above them.
constexpr Cell kStock[] = {
    {0, 0, 0, 2, 0},    {0, 0, 2, 1, -1},
    {1, 1, 0, 2, 1},    {2, 2, 0, 2, 2},    {1, 2, 2, 1, 3},
    {3, 3, 0, 2, 4},    {3, 13, 2, 1, 12},
    {4, 4, 0, 1, 5},    {5, 5, 0, 1, 6},    {4, 5, 1, 1, 7},
    {6, 6, 0, 1, 5},    {7, 7, 0, 1, 6},    {6, 7, 1, 1, 8},
    {8, 8, 0, 1, 7},    {9, 9, 0, 1, 8},    {8, 9, 1, 1, 9},
    {10, 10, 0, 1, 7},  {11, 11, 0, 1, 8},  {10, 11, 1, 1, 10},
    {12, 12, 0, 2, 11}, {13, 13, 0, 2, 2},
    {14, 14, 0, 2, 4},  {14, 19, 2, 1, 13},
    {15, 15, 0, 1, 5},  {16, 16, 0, 1, 6},  {15, 16, 1, 1, 7},
    {17, 17, 0, 1, 5},  {18, 18, 0, 1, 6},  {17, 18, 1, 1, 8},
    {19, 19, 0, 2, 10},
    {20, 20, 0, 2, 4},  {20, 25, 2, 1, 14},
    {21, 21, 0, 1, 5},  {22, 22, 0, 1, 6},  {21, 22, 1, 1, 7},
    {23, 23, 0, 1, 5},  {24, 24, 0, 1, 6},  {23, 24, 1, 1, 8},
    {25, 25, 0, 2, 10},
};

// The last number of a cell is an index into kTexts, so a title inserted in the middle there
// shifts the later ones. Groups can nest: columns 4 and 5 stand under "Today" in band 1, and
// columns 4 to 7 together under "Stock" in band 2.
constexpr Cell kProfit[] = {
    {0, 0, 0, 2, 0},    {0, 0, 2, 1, -1},
    {1, 1, 0, 2, 10},   {2, 2, 0, 2, 20},   {3, 3, 0, 2, 22},   {1, 3, 2, 1, 3},
    {4, 4, 0, 1, 7},    {5, 5, 0, 1, 8},    {4, 5, 1, 1, 10},   {4, 7, 2, 1, 12},
    {6, 6, 0, 2, 20},   {7, 7, 0, 2, 22},
    {8, 8, 0, 2, 10},   {9, 9, 0, 2, 20},   {10, 10, 0, 2, 22}, {8, 10, 2, 1, 13},
    {11, 11, 0, 2, 10}, {12, 12, 0, 2, 20}, {13, 13, 0, 2, 22}, {11, 13, 2, 1, 14},
    {14, 14, 0, 2, 23},
};

// Two bands suffice here, as no cell reaches band 2. A column without a group, such as 7, covers
// both bands itself.
constexpr Cell kFutures[] = {
    {0, 0, 0, 2, 0},
    {1, 1, 0, 1, 7},    {2, 2, 0, 1, 8},    {1, 2, 1, 1, 15},
    {3, 3, 0, 1, 7},    {4, 4, 0, 1, 8},    {3, 4, 1, 1, 16},
    {5, 5, 0, 1, 7},    {6, 6, 0, 1, 8},    {5, 6, 1, 1, 17},
    {7, 7, 0, 2, 18},
    {8, 8, 0, 1, 7},    {9, 9, 0, 1, 8},    {8, 9, 1, 1, 19},
    {10, 10, 0, 2, 11},
    {11, 11, 0, 1, 7},  {12, 12, 0, 1, 8},  {11, 12, 1, 1, 20},
    {13, 13, 0, 1, 7},  {14, 14, 0, 1, 8},  {13, 14, 1, 1, 21},
    {15, 15, 0, 2, 22},
    {16, 16, 0, 2, 23},
};

constexpr platform::COLORREF kTop = 0xFFFFFF, kBottom = 0xEEEEEE;
// Group cells are keyed above every column number.
constexpr int kGroupKey = 1000;

} // namespace

int BandsOf(Layout layout)
{
    // Has to equal the highest band plus bands in the layout's table, since Build passes it on as
    // the row count of each header cell.
    return layout == Layout::FuturesPositions ? 2 : 3;
}

int ColumnsOf(Layout layout)
{
    // These counts have to match both the cell tables above and the row sizes StockRow, ProfitRow
    // and FuturesRow, whose array index is the column number.
    switch (layout) {
    case Layout::StockPositions: return 26;
    case Layout::Profit: return 15;
    case Layout::FuturesPositions: return 17;
    }
    return 0;
}

std::span<const Cell> CellsOf(Layout layout)
{
    // The spans point at constant arrays with static lifetime, so callers may keep them.
    switch (layout) {
    case Layout::StockPositions: return kStock;
    case Layout::Profit: return kProfit;
    case Layout::FuturesPositions: return kFutures;
    }
    return {};
}

void FillHeaderTexts(KtLangText& table, Window window)
{
    // The titles are copied because the table is constant and one entry differs by window: title
    // 12 gets another wording for the order and account window.
    KtTextRow texts[std::size(kTexts)];
    std::copy(std::begin(kTexts), std::end(kTexts), texts);
    if (window == Window::OrderAndAccount)
        texts[12] = {u"Stock", u"整股", u"整股"};
    KtFillTexts(table, texts);
}

void Build(basic::KtListCtrl& list, Layout layout, KtLangText& texts)
{
    auto text = [&texts](int n) {
        // A negative number marks a cell without a title, like the one over the symbol column; a
        // missing text gives an empty title too.
        const char16_t* t = n < 0 ? nullptr : texts.GetText(n);
        return t ? QString::fromUtf16(t) : QString();
    };
    // The list is not shown again here, so that is left to the caller.
    list.hide();
    list.DeleteAllColumns();
    basic::KtHeaderCtrl& header = list.header();
    header.RemoveAll();
    header.customDraw = true;
    const std::span<const Cell> cells = CellsOf(layout);
    for (int c = 0; c < ColumnsOf(layout); ++c) {
        // The column's plain title is taken from its own cell, the one that covers just this
        // column and starts in the bottom band.
        const auto own = std::find_if(cells.begin(), cells.end(),
                                      [c](const Cell& cell) { return cell.first == c && cell.last == c && cell.band == 0; });
        list.InsertColumn(c, own == cells.end() ? QString() : text(own->text), basic::hdf::Left);
    }
    int groups = 0;
    for (const Cell& cell : cells) {
        basic::_WNHITEM record{};
        const bool ownTitle = cell.first == cell.last && cell.band == 0;
        // Own titles are keyed by their column number and groups by 1000, 1001 and so on, so the
        // two cannot collide. A cell over a single column that starts higher up, such as {0, 0, 2,
        // 1, -1}, counts as a group.
        record.column = ownTitle ? cell.first : kGroupKey + groups++;
        record.firstColumn = cell.first;
        // Spans count the extra columns and rows, not the total: the cell over columns 3 to 13
        // gets 10.
        record.spanColumns = cell.last - cell.first;
        record.rows = BandsOf(layout);
        // The offset names the cell's topmost band: {0, 0, 0, 2, 0} gives 0 + 2 - 1 = 1, with one
        // further row spanned.
        record.rowOffset = cell.band + cell.bands - 1;
        record.spanRows = cell.bands - 1;
        record.topColor = kTop;
        record.bottomColor = kBottom;
        record.textColor = platform::CLR_NONE;
        if (!ownTitle) {
            const std::u16string caption = text(cell.text).toStdU16String();
            // memcpy writes no terminator; that comes from the zeroed record. Captions are cut to
            // 49 UTF-16 units.
            std::memcpy(record.text, caption.data(), std::min<std::size_t>(caption.size(), 49) * sizeof(char16_t));
        }
        header.SetItem(record);
    }
    // One more column without a title follows the last one; no cell of the tables refers to it.
    list.InsertColumn(ColumnsOf(layout), QString(), basic::hdf::Left, 10);
}

} // namespace ordaxis::positionheader
