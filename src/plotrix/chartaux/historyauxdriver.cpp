/*
 * Turns typed calls into property reads, property writes and method calls, by dispatch number, on
 * one owned object. Writes and methods are skipped when there is no object, while the simple
 * getters go through get() and convert the empty Variant it then returns.
 */
#include "plotrix/chartaux/historyauxdriver.h"

#include "platform/classtable.h"
#include "quonda/drivers/historyaux_ids.h"

namespace plotrix {

using platform::Variant;

HistoryAuxDriver HistoryAuxDriver::create()
{
    return HistoryAuxDriver(platform::ClassTable::process().create(quonda::historyaux::kProgId));
}

Variant HistoryAuxDriver::get(platform::DISPID id) const
{
    return object_ ? object_->get(id) : Variant();
}

void HistoryAuxDriver::SetOcxHandle(int64_t dataCentre)
{
    if (object_)
        object_->put(quonda::historyaux::kOcxHandle, Variant(dataCentre));
}

void HistoryAuxDriver::SetHandle(int64_t registration)
{
    if (object_)
        object_->put(quonda::historyaux::kHandle, Variant(registration));
}

void HistoryAuxDriver::SetDrdType(uint16_t type)
{
    if (object_)
        object_->put(quonda::historyaux::kDrdType, Variant(type));
}

void HistoryAuxDriver::UpDate(bool isDate, int64_t start, int64_t end)
{
    if (object_)
        object_->call(quonda::historyaux::kUpDate, {Variant(isDate), Variant(start), Variant(end)});
}

int64_t HistoryAuxDriver::DataPtr() const { return get(quonda::historyaux::kDataPtr).toInt64(); }
int32_t HistoryAuxDriver::Count() const { return int32_t(get(quonda::historyaux::kCount).toInt64()); }
int64_t HistoryAuxDriver::HandleInfo() const { return get(quonda::historyaux::kHandleInfo).toInt64(); }
std::u16string HistoryAuxDriver::Symbol() const { return get(quonda::historyaux::kSymbol).toBstr(); }
std::u16string HistoryAuxDriver::Name() const { return get(quonda::historyaux::kName).toBstr(); }

void HistoryAuxDriver::MinuteMerge(int64_t records, int32_t count, bool deleteSource)
{
    if (object_)
        object_->call(quonda::historyaux::kMinuteMerge, {Variant(records), Variant(count), Variant(deleteSource)});
}

int64_t HistoryAuxDriver::NDataPtr(uint16_t type, int32_t& count)
{
    // The count is cleared before the object is checked, so a caller never sees its old value
    // after an early return.
    count = 0;
    if (!object_)
        return 0;
    int32_t n = 0;
    // The object writes the number of records into n through the reference while the call runs.
    const int64_t records = object_->call(quonda::historyaux::kNDataPtr, {Variant(type), Variant::byRef(&n)}).toInt64();
    // A number without an address is dropped: 5 records at address 0 come back as count 0, so
    // callers may loop on count alone.
    count = records != 0 ? n : 0;
    return records;
}

} // namespace plotrix
