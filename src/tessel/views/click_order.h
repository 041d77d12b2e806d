#pragma once
// Ordering at a clicked price, shared by the quote views: the side a price field orders by the
// application's click-side table, and the trading control's point-value order with the checks
// every view makes first (a price, a side, a tradable commodity).

#include "tessel/shell/app_settings.h"

#include "platform/dispatch.h"

#include <cstdint>
#include <string>

class QWidget;

namespace tessel {

struct ViewContext;

// The side (1 buy, 2 sell, 0 none) of a price field in the detail quote's book: the bid
// prices and the derived bid take click-side entry 7, the ask prices and the derived ask
// entry 8; every other field none.
std::int16_t BookClickSide(const FieldBsTable& table, std::uint16_t field);

// Asks the trading control's order object to order the commodity at the price. Nothing
// happens without the order object, a price or a side; a commodity that cannot be traded
// (unit 0) gets the message `notForTrade` instead.
void OrderAtPoint(QWidget* parent, const ViewContext& context, std::int64_t hInfo, double price,
                  std::uint32_t side, const std::u16string& notForTrade);

} // namespace tessel
