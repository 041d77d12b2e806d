#pragma once
// Ordering at a clicked price, shared by the quote views: the trading control's point-value
// order with the checks every view makes first (a price, a side, a tradable commodity).

#include "platform/dispatch.h"

#include <cstdint>
#include <string>

class QWidget;

namespace tessel {

struct ViewContext;

// Asks the trading control's order object to order the commodity at the price. Nothing
// happens without the order object, a price or a side; a commodity that cannot be traded
// (unit 0) gets the message `notForTrade` instead.
void OrderAtPoint(QWidget* parent, const ViewContext& context, std::int64_t hInfo, double price,
                  std::uint32_t side, const std::u16string& notForTrade);

// The same for a price clicked in a quote list: the side is that of the first entry of the
// application's buy/sell field table with the clicked field; a field not there orders nothing.
void OrderAtListField(QWidget* parent, const ViewContext& context, std::int64_t hInfo, double price,
                      std::uint16_t field, const std::u16string& notForTrade);

} // namespace tessel
