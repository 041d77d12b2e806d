#pragma once
// A click on a price of the compact window's board becomes one order of the trading control.
// The click-order bar holds the defaults (side, layout, order type, size); the commodity's
// market decides the layout the order needs, and a bar in the wrong layout is switched first,
// so the same click still sends.

#include "ordaxis/drivers/order_drivers.h"
#include "tessel/watchwin/click_order_bar.h"

#include <cstdint>
#include <string>

namespace tessel {

// The commodity clicked, as the data centre's SymbolAux describes it.
struct ClickedCommodity {
    std::uint16_t exch = 0;
    std::uint16_t sExch = 0;
    std::uint32_t unit = 0;
    bool hasPoc = false;   // an option's put-or-call text is not empty
};

// The trading control's click order.
using PointOrder = ordaxis::PointTicket;

struct ClickOrderResult {
    enum Outcome { Send, NoPrice, NotTradable, WrongLayout } outcome = Send;
    PointOrder order;   // filled for Send
};

// Maps one click; may switch the bar's layout on the way.
ClickOrderResult MakeClickOrder(ClickOrderBar& bar, std::int64_t hInfo, double price, const ClickedCommodity& commodity);

} // namespace tessel
