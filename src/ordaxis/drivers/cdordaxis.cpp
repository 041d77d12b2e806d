/*
 * Lets a host drive the trading control through dispatch calls. The constructor hands the
 * control's class id to the base class; the methods then invoke members of the ordaxis::ctrl table
 * and convert the results to their own return types. A click order goes through PointOrderDriver
 * instead, so its argument list is not repeated here.
 */
#include "ordaxis/drivers/cdordaxis.h"

#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "ordaxis/drivers/order_drivers.h"

namespace ordaxis {

using platform::narrowRef;
using platform::Variant;

CDOrdaxis::CDOrdaxis(QWidget* parent) : ControlWrapper(ordaxis::ctrl::kClsid, parent) {}

void CDOrdaxis::Init()
{
    invokeMethod(ordaxis::ctrl::kInit);
}

std::int64_t CDOrdaxis::GetHandle()
{
    return invokeMethod(ordaxis::ctrl::kGetHandle).toInt64();
}

void CDOrdaxis::SetQuoteOcxHandle(std::int64_t quondaWindow)
{
    invokeMethod(ordaxis::ctrl::kSetQuoteOcxHandle, {Variant(quondaWindow)});
}

std::int32_t CDOrdaxis::PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                        const char* price, std::uint32_t qty, const char* fordt, const char* prcml,
                                        std::int8_t dayTrade)
{
    // A temporary driver on the wrapped control is enough, since the call ends before the driver
    // does.
    return PointOrderDriver(control()).PointValueOrder(hInfo, tran, oType, buySell, price, qty, fordt, prcml, dayTrade);
}

void CDOrdaxis::SetOrderPath(const char* folder)
{
    invokeMethod(ordaxis::ctrl::kSetOrderPath, {narrowRef(folder)});
}

void CDOrdaxis::RequestStoryHinfo()
{
    invokeMethod(ordaxis::ctrl::kRequestStoryHinfo);
}

bool CDOrdaxis::KtPreTranslateMessage(std::uint64_t messageAddress)
{
    // Only the address travels, as a 64-bit number, so the message has to stay in place until the
    // call returns.
    return invokeMethod(ordaxis::ctrl::kKtPreTranslateMessage, {Variant(messageAddress)}).toBool();
}

Bstr CDOrdaxis::AccQuery(std::int8_t accountType)
{
    return invokeMethod(ordaxis::ctrl::kAccQuery, {Variant(accountType)}).toBstr();
}

Variant CDOrdaxis::GetData(std::int32_t dataType)
{
    return invokeMethod(ordaxis::ctrl::kGetData, {Variant(dataType)});
}

} // namespace ordaxis
