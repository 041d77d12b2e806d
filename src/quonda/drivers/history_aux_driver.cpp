/*
 * Reads history data through an automation object: the caller sets the data centre, the
 * registration and the type, passes a range to UpDate and then reads the results. Nothing is
 * cached in the driver, so each getter asks the object again.
 */
#include "quonda/drivers/history_aux_driver.h"

#include <limits>

namespace quonda {

using platform::Variant;

void HistoryAuxDriver::SetOcxHandle(std::int64_t dataCentre) const { put(historyaux::kOcxHandle, Variant(dataCentre)); }
void HistoryAuxDriver::SetHandle(std::int64_t registration) const { put(historyaux::kHandle, Variant(registration)); }
void HistoryAuxDriver::SetDrdType(std::uint16_t type) const { put(historyaux::kDrdType, Variant(type)); }

void HistoryAuxDriver::UpDate(bool isDate, std::int64_t start, std::int64_t end) const
{
    method(historyaux::kUpDate, {Variant(isDate), Variant(start), Variant(end)});
}

std::int64_t HistoryAuxDriver::DataPtr() const { return get(historyaux::kDataPtr).toInt64(); }
std::int32_t HistoryAuxDriver::Count() const { return static_cast<std::int32_t>(get(historyaux::kCount).toInt64()); }
std::int64_t HistoryAuxDriver::HandleInfo() const { return get(historyaux::kHandleInfo).toInt64(); }
std::u16string HistoryAuxDriver::Symbol() const { return get(historyaux::kSymbol).toBstr(); }
std::u16string HistoryAuxDriver::Name() const { return get(historyaux::kName).toBstr(); }

double HistoryAuxDriver::GetData(std::int16_t field) const
{
    const Variant v = method(historyaux::kGetData, {Variant(field)});
    // An empty answer becomes NaN and not 0, which keeps a missing value apart from a real zero;
    // NaN compares unequal even to itself, so test with isnan.
    return v.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
}

void HistoryAuxDriver::MinuteMerge(std::int64_t records, std::int32_t count, bool deleteSource) const
{
    method(historyaux::kMinuteMerge, {Variant(records), Variant(count), Variant(deleteSource)});
}

std::int64_t HistoryAuxDriver::NDataPtr(std::uint16_t type, std::int32_t& count) const
{
    // Cleared before the early return, so that without an object the caller does not keep an old
    // count.
    count = 0;
    if (object() == nullptr)
        return 0;
    std::int32_t n = 0;
    const std::int64_t records = method(historyaux::kNDataPtr, {Variant(type), Variant::byRef(&n)}).toInt64();
    // A null address forces the count to 0 even if the object wrote, say, n = 5, so a loop over
    // count never reads from address 0.
    count = records != 0 ? n : 0;
    return records;
}

bool HistoryAuxDriver::IsTrueVol(std::int64_t time) const
{
    if (object() == nullptr)
        return true;
    // Starting at 1 makes a call that leaves ok unwritten answer true, as when there is no object.
    std::int32_t ok = 1;
    method(historyaux::kIsTrueVol, {Variant(time), Variant::byRef(&ok)});
    return ok != 0;
}

} // namespace quonda
