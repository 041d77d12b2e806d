/*
 * Turns calls on the trading control into dispatch calls by number: arguments are wrapped as
 * Variants in the control's parameter order, and the Variant that comes back is converted to the
 * type the caller expects. The numbers must match the control's own dispatch ids, since nothing
 * here looks a method up by name. PointValueOrder takes another path, through PointOrderDriver.
 */
#include "tessel/shell/controls/cdordaxis.h"

#include "tessel/shell/controls/aux_drivers.h"

namespace tessel {

using platform::Variant;

CDOrdaxis::CDOrdaxis(QWidget* parent) : ControlWrapper(kClsid, parent) {}

void CDOrdaxis::Init()
{
    invokeMethod(1);
}

std::int64_t CDOrdaxis::GetHandle()
{
    return invokeMethod(13).toInt64();
}

void CDOrdaxis::SetQuoteOcxHandle(std::int64_t quondaWindow)
{
    invokeMethod(17, {Variant(quondaWindow)});
}

std::int32_t CDOrdaxis::PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                        const char* price, std::uint32_t qty, const char* fordt, const char* prcml,
                                        std::int8_t dayTrade)
{
    // The driver is a temporary over this control, built for the one call.
    return PointOrderDriver(control()).PointValueOrder(hInfo, tran, oType, buySell, price, qty, fordt, prcml, dayTrade);
}

void CDOrdaxis::SetOrderPath(const char* folder)
{
    invokeMethod(22, {narrowRef(folder)});
}

void CDOrdaxis::RequestStoryHinfo()
{
    invokeMethod(24);
}

bool CDOrdaxis::KtPreTranslateMessage(std::uint64_t messageAddress)
{
    return invokeMethod(25, {Variant(messageAddress)}).toBool();
}

Bstr CDOrdaxis::AccQuery(std::int8_t accountType)
{
    return invokeMethod(26, {Variant(accountType)}).toBstr();
}

Variant CDOrdaxis::GetData(std::int32_t dataType)
{
    return invokeMethod(32, {Variant(dataType)});
}

} // namespace tessel
