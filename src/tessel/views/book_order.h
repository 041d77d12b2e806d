#pragma once
// The order a double click on a book price asks for: the bid side of the book (levels 1 to 5
// and the derived bid) orders with the side of click-side entry 7, the ask side with that of
// entry 8, through the trading control's COMOrder object.

#include "tessel/shell/layout/seg_layout.h"

#include <cstdint>
#include <string>

class QWidget;

namespace tessel {

// Nothing without a COMOrder object, for a price that is not a number, for a field outside the
// book, or in a trading-mode pane (view type 7). A commodity with a trading unit of 0 gets the
// message `notForTrade` instead of an order. True when the order was asked for.
bool OrderAtBookPrice(QWidget* owner, const ViewContext& context, std::int64_t hInfo, double price,
                      std::uint16_t field, const std::u16string& notForTrade);

} // namespace tessel
