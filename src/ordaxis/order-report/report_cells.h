#pragma once
// The texts of the report list's cells, made from a merged order report: quantities, dates,
// prices, fill prices, side and combination texts. The window texts come from the caller's
// table (report_texts.h).

#include "basic/langtext.h"
#include "ordaxis/core/trading_records.h"

#include <QString>

#include <cstdint>

namespace ordaxis::reportcell {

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
// Prefix by TranType, middle by oType (and DayTrade), suffix by side.
QString SideText(KtLangText& texts, char tranType, char buySell, char oType, char dayTrade);
// The combination text of mttype (empty for an unknown one).
QString Combination(KtLangText& texts, char mttype);

} // namespace ordaxis::reportcell
