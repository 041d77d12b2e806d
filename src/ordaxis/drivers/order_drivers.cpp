/*
 * Turns typed C++ calls into dispatch calls on the trading control and on its order object.
 * PointOrderDriver sends orders and account queries to the control; its ticket overload translates
 * the order kinds to wire letters and texts, then goes through the raw overload. ComOrderDriver
 * opens windows on the order object and gets their handles back through arguments passed by
 * reference, not through the call's result.
 */
#include "ordaxis/drivers/order_drivers.h"

#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "platform/control_wrapper.h"

namespace ordaxis {

using platform::narrowRef;
using platform::Variant;

std::int32_t PointOrderDriver::PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType,
                                               std::int8_t buySell, const char* price, std::uint32_t qty,
                                               const char* fordt, const char* prcml, std::int8_t dayTrade) const
{
    // The arguments go by position, so their order is part of the contract with the control. The
    // answer is read as 64 bits and cut to 32.
    return static_cast<std::int32_t>(method(ordaxis::ctrl::kPointValueOrder,
                                            {Variant(hInfo), Variant(tran), Variant(oType), Variant(buySell),
                                             narrowRef(price), Variant(qty), narrowRef(fordt), narrowRef(prcml),
                                             Variant(dayTrade)})
                                         .toInt64());
}

SheetOrderResult PointOrderDriver::SheetOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType,
                                              std::int8_t buySell, const char* price, std::uint32_t qty,
                                              const char* fordt, const char* prcml, std::int8_t dayTrade) const
{
    // The result is checked as a number before the cast, so that no value outside the enumeration
    // gets through: -1, for example, becomes Waiting. WaitingForConfirmation is the upper bound,
    // so an enumerator added after it would also come back as Waiting until the bound is moved.
    const std::int64_t result = method(ordaxis::ctrl::kSheetOrder,
                                       {Variant(hInfo), Variant(tran), Variant(oType), Variant(buySell), narrowRef(price),
                                        Variant(qty), narrowRef(fordt), narrowRef(prcml), Variant(dayTrade)})
                                    .toInt64();
    // A control that does not know the member (or says nothing known) took nothing.
    return result >= 0 && result <= static_cast<std::int64_t>(SheetOrderResult::WaitingForConfirmation)
               ? static_cast<SheetOrderResult>(result)
               : SheetOrderResult::Waiting;
}

std::int32_t PointOrderDriver::PointValueOrder(const PointTicket& t) const
{
    // Named strings keep the two texts alive while the call uses their c_str pointers.
    const std::string tif = WireText(t.timeInForce), priceKind = WireText(t.priceKind);
    // The board goes as tran, openClose as oType, timeInForce as fordt and priceKind as prcml.
    // Several neighbours share a type, so the compiler would not notice a swap.
    return PointValueOrder(t.hInfo, WireLetter(t.board), WireLetter(t.openClose), WireLetter(t.side), t.price.c_str(),
                           t.lots, tif.c_str(), priceKind.c_str(), WireLetter(t.dayTrade));
}

platform::Bstr PointOrderDriver::AccQuery(std::int8_t accountType) const
{
    return method(ordaxis::ctrl::kAccQuery, {Variant(accountType)}).toBstr();
}

std::int64_t ComOrderDriver::DlgNOrder(std::int64_t parentWindow) const
{
    // The grid window's handle comes back through the second argument.
    std::int64_t window = 0;
    // The parent goes by value and only the second argument can be written; the handle stays 0 if
    // the call leaves it alone.
    method(ordaxis::com_order::kDlgNOrder, {Variant(parentWindow), Variant::byRef(&window)});
    return window;
}

std::int64_t ComOrderDriver::DlgNReport(std::int64_t parentWindow) const
{
    // The window's handle comes back through the second argument.
    std::int64_t window = 0;
    method(ordaxis::com_order::kDlgNReport, {Variant(parentWindow), Variant::byRef(&window)});
    return window;
}

void ComOrderDriver::PointValue(std::int64_t hInfo, double price, std::uint32_t side) const
{
    // The price goes as a number here, whereas the click order on the control takes it as text.
    method(ordaxis::com_order::kPointValue, {Variant(hInfo), Variant(price), Variant(side)});
}

std::int64_t ComOrderDriver::DlgQOrder(std::int64_t paneHolder) const
{
    // In: the holder (0 for none); out: the window's handle.
    std::int64_t window = paneHolder;
    // One variable serves both ways, unlike the two arguments of DlgNOrder, so the holder's handle
    // is overwritten by the window's.
    method(ordaxis::com_order::kDlgQOrder, {Variant::byRef(&window)});
    return window;
}

std::int64_t ComOrderDriver::DlgMQuery(std::int64_t paneHolder) const
{
    // In: the holder (0 for none); out: the window's handle.
    std::int64_t window = paneHolder;
    method(ordaxis::com_order::kDlgMQuery, {Variant::byRef(&window)});
    return window;
}

} // namespace ordaxis
