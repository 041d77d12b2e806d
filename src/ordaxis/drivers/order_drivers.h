#pragma once
// Calls on the trading control and its COMOrder object by their member tables.

#include "ordaxis/drivers/order_kinds.h"
#include "platform/dispatch_driver.h"

#include <cstdint>
#include <string>

namespace ordaxis {

// A price clicked in a quote window as the trading control's click order takes it: the
// commodity's handle, the kinds, the price text and the quantity in lots.
struct PointTicket {
    std::int64_t hInfo = 0;
    Board board = Board::Regular;
    OpenClose openClose = OpenClose::Unset;
    Side side = Side::Buy;
    std::string price;
    std::uint32_t lots = 0;
    TimeInForce timeInForce = TimeInForce::None;
    PriceKind priceKind = PriceKind::Limit;
    DayTrade dayTrade = DayTrade::Unset;
};

// The trading control's click order (texts 8-bit, passed by reference).
class PointOrderDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    std::int32_t PointValueOrder(const PointTicket& ticket) const;
    std::int32_t PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                 const char* price, std::uint32_t qty, const char* fordt, const char* prcml,
                                 std::int8_t dayTrade) const;
    // The same for an order row of a spreadsheet: what became of it, no refusal's box shown.
    SheetOrderResult SheetOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                const char* price, std::uint32_t qty, const char* fordt, const char* prcml,
                                std::int8_t dayTrade) const;
    // The account of a kind ('F' futures, ...) as the control lists it.
    platform::Bstr AccQuery(std::int8_t accountType) const;
};

// The trading control's COMOrder object.
class ComOrderDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    std::int64_t DlgNOrder(std::int64_t parentWindow) const;
    std::int64_t DlgNReport(std::int64_t parentWindow) const;
    // Opens the order window for a price clicked in a quote window; bit 1 of `side` buys, bit 2
    // sells, 0x10 fills the open domestic windows.
    void PointValue(std::int64_t hInfo, double price, std::uint32_t side) const;
    // The quick-order and the order-and-account windows; their handles (0 when refused). A host
    // that will hold the window as a pane names its own window: the trader's open window of the
    // kind then stays open, where otherwise the new window replaces it.
    std::int64_t DlgQOrder(std::int64_t paneHolder = 0) const;
    std::int64_t DlgMQuery(std::int64_t paneHolder = 0) const;
};

} // namespace ordaxis
