#pragma once
// The texts of the report list's cells, made from a merged order report: quantities, dates,
// prices, fill prices, side and combination texts. The window texts come from the caller's
// table (report_texts.h).

#include "basic/langtext.h"
#include "ordaxis/core/trading_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

namespace ordaxis {
class COrdaxisCtrl;
}

namespace ordaxis::reportcell {

// The columns of a report list by type, the numbers of the control's column lists.
enum ColumnType : int {
    kCheck, kChange, kStatus, kSymbol, kCombination, kSheet, kSide, kFordt, kPrice, kLots, kCancelled, kFillPrice,
    kFilled, kSource, kSendTime, kMatchTime, kExpire, kKeyNo, kColumnTypes
};

// What a cell of a report row shows: its text and its cell flags (the first three types).
struct CellContent {
    QString text;
    int flags = 0;
};

// A narrow text of the control's records as shown (system code page).
using WideText = std::function<QString(std::string_view)>;

// The cell of one column type of a report's first row, or of its second-leg row. `changeable`
// is the control's CanChangeOrder for the report; `name` and `decimals` are of the row's
// commodity; `changeText` is the delete/change button's text.
CellContent Cell(KtLangText& texts, int type, const tagORDERREPORT& report, bool secondLeg, bool changeable,
                 const QString& name, int decimals, const QString& changeText, const WideText& wide);
// The column's alignment (basic::hdf): centred check box, right-aligned figures.
unsigned Alignment(int type);
// A rejected new order, change or cancel.
bool IsRejected(std::int32_t state);
// The state filter boxes: filled (8), unfilled (still changeable), errors, other orders.
bool PassesStateFilter(const COrdaxisCtrl& control, const tagORDERREPORT& report, bool filled, bool unfilled,
                       bool errors, bool orders);
// The order-class choice: 'G' general orders (orderinfo "H..."), 'T' automatic ("A..."),
// anything else every order.
bool PassesOrderClass(char orderClass, const tagORDERREPORT& report);
// Cancels the report's order through the control (its values copied first: the call may merge
// reports into the list the report is in).
void CancelReported(COrdaxisCtrl& control, const tagORDERREPORT& report);

// A narrow text of the control's records as shown: ASCII as it stands (no conversion), other
// texts from the system code page.
QString ShownText(std::string_view narrow);
// "%d" grouped by thousands; 0 gives "--".
QString Quantity(std::int32_t value);
// The eight-digit date ("%.8u") with "/" after the fourth and the sixth digit.
QString Date(std::uint32_t date);
// Grouped by thousands when the text begins with a digit, else unchanged.
QString GroupedIfNumber(const QString& text);
// The order price: the price words of tprice, the range word for Prcml "MTL" whatever the
// price, else the price grouped.
QString Price(KtLangText& texts, const tagORDERREPORT& report);
// The fill price: for a spread (TranType 'T', ftimes not "00") the leg price less aprice with
// the commodity's decimals, "--" while one of them is "--"; otherwise aprice.
QString FillPrice(const tagORDERREPORT& report, int decimals);
// The text numbers of the side words in a window's table.
struct SideWords {
    int general, odd, block, cash, margin, shortSale, flush, newPosition, dayTrade, closePosition, automatic, buy,
        sell;
};
// Prefix by TranType, middle by oType (and DayTrade), suffix by side, from the given words.
QString SideText(KtLangText& texts, const SideWords& words, char tranType, char buySell, char oType, char dayTrade);
// The same with the report lists' words.
QString SideText(KtLangText& texts, char tranType, char buySell, char oType, char dayTrade);
// The combination text of mttype (empty for an unknown one).
QString Combination(KtLangText& texts, char mttype);

} // namespace ordaxis::reportcell
