/*
 * Gives the chart, quote and order controls typed C++ methods. Each one packs its arguments into
 * Variants, calls the control through put, get or method with a member number, and converts the
 * result back. The numbers belong to one control each: 14 is LoadColFont for DetailQuoteAuxDriver
 * but get_IsShowLay for DrawTickAuxDriver. The compiler cannot check a number or the argument list
 * against the control, so both have to agree with the control's own interface.
 */
#include "tessel/shell/controls/aux_drivers.h"

#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "tessel/shell/controls/control_wrapper.h"

namespace tessel {

using platform::Variant;

void EasyQuoteAuxDriver::put_OcxHandle(std::int64_t chartControl) const
{
    put(1, Variant(chartControl));
}

void EasyQuoteAuxDriver::SetSymList(std::int64_t handleArray, std::int32_t count) const
{
    // The array goes over as a plain 64-bit number that carries no length, hence the separate
    // count.
    method(2, {Variant(handleArray), Variant(count)});
}

void EasyQuoteAuxDriver::ItemChange(std::int64_t quoteRegistration) const
{
    method(3, {Variant(quoteRegistration)});
}

void EasyQuoteAuxDriver::GetSize(std::int32_t* cx, std::int32_t* cy) const
{
    // Both results come back through the caller's own variables, so the pointers must be valid for
    // the whole call.
    method(4, {Variant::byRef(cx), Variant::byRef(cy)});
}

void EasyQuoteAuxDriver::SetPageSize(std::int32_t size) const
{
    method(5, {Variant(size)});
}

void EasyQuoteAuxDriver::put_TypeQuote(bool quoteMode) const
{
    put(7, Variant(quoteMode));
}

void EasyQuoteAuxDriver::Next() const
{
    method(9);
}

bool EasyQuoteAuxDriver::LoadColFont(const Bstr& skinFile) const
{
    // The control's answer comes back as a Variant and is reduced to a bool, so a caller learns
    // whether it worked but not why it failed.
    return method(11, {Variant(skinFile)}).toBool();
}

bool EasyQuoteAuxDriver::SaveColFont(const Bstr& skinFile) const
{
    return method(12, {Variant(skinFile)}).toBool();
}

std::int32_t PointOrderDriver::PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType,
                                               std::int8_t buySell, const char* price, std::uint32_t qty,
                                               const char* fordt, const char* prcml, std::int8_t dayTrade) const
{
    // The nine arguments must stay in this order, since the control receives them by position. The
    // three narrow strings go through narrowRef instead of a plain Variant. The result is read as
    // 64 bits and cut to 32.
    return static_cast<std::int32_t>(method(ordaxis::ctrl::kPointValueOrder,
                                            {Variant(hInfo), Variant(tran), Variant(oType), Variant(buySell),
                                             narrowRef(price), Variant(qty), narrowRef(fordt), narrowRef(prcml),
                                             Variant(dayTrade)})
                                         .toInt64());
}

void DetailQuoteAuxDriver::ItemChange(std::int64_t quoteRegistration) const
{
    // The same number as in EasyQuoteAuxDriver, but that is a coincidence of two separate controls
    // and nothing to share.
    method(3, {Variant(quoteRegistration)});
}

bool DetailQuoteAuxDriver::LoadColFont(const Bstr& skinFile) const
{
    return method(14, {Variant(skinFile)}).toBool();
}

void DrawTickAuxDriver::SetMaketSymList(std::int64_t handleArray, std::int32_t count) const
{
    // Takes the same pair of arguments as SetSymList of EasyQuoteAuxDriver, but under number 8
    // instead of 2.
    method(8, {Variant(handleArray), Variant(count)});
}

bool DrawTickAuxDriver::get_IsShowAve() const
{
    return get(13).toBool();
}

bool DrawTickAuxDriver::get_IsShowLay() const
{
    return get(14).toBool();
}

bool DrawTickAuxDriver::get_AutoExp() const
{
    return get(19).toBool();
}

std::int64_t ComOrderDriver::DlgNOrder(std::int64_t parentWindow) const
{
    // The grid window's handle comes back through the second argument.
    std::int64_t window = 0;
    // The method's own return value is dropped. window starts at 0, so a call that writes no
    // handle makes this return 0.
    method(ordaxis::com_order::kDlgNOrder, {Variant(parentWindow), Variant::byRef(&window)});
    return window;
}

std::int64_t ComOrderDriver::DlgNReport(std::int64_t parentWindow) const
{
    // The window's handle comes back through the second argument.
    std::int64_t window = 0;
    // As with DlgNOrder, 0 is returned when the control leaves the argument untouched, so test for
    // it before using the handle.
    method(ordaxis::com_order::kDlgNReport, {Variant(parentWindow), Variant::byRef(&window)});
    return window;
}

} // namespace tessel
