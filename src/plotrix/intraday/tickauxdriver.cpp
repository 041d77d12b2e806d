/*
 * Turns plain C++ calls into property reads, property writes and method calls on a dispatch
 * object, picked by dispatch number. Reads without arguments go through get(), while the other
 * calls test for the object themselves, so a driver without one ignores commands and returns empty
 * or zero values. Nothing is cached here: each read asks the object again.
 */
#include "plotrix/intraday/tickauxdriver.h"

#include "platform/classtable.h"
#include "quonda/drivers/tickaux_ids.h"

namespace plotrix {

using platform::Variant;

TickAuxDriver TickAuxDriver::create()
{
    return TickAuxDriver(std::shared_ptr<platform::Dispatch>(platform::ClassTable::process().create(quonda::tickaux::kProgId)));
}

// An empty Variant stands in for a driver without an object, and the callers convert it to their
// own type.
Variant TickAuxDriver::get(platform::DISPID dispid) const
{
    return object_ ? object_->get(dispid) : Variant();
}

int64_t TickAuxDriver::Handle() const { return get(quonda::tickaux::kHandle).toInt64(); }

void TickAuxDriver::SetHandle(int64_t handle)
{
    if (object_)
        object_->put(quonda::tickaux::kHandle, Variant(handle));
}

void TickAuxDriver::UpDate()
{
    if (object_)
        object_->call(quonda::tickaux::kUpDate);
}

void TickAuxDriver::MakeMinute(int16_t second, int16_t offset)
{
    if (object_)
        object_->call(quonda::tickaux::kMakeMinute, {Variant(second), Variant(offset)});
}

// The count is read as 64 bits and cut to 32.
int32_t TickAuxDriver::MinuteCount() const { return int32_t(get(quonda::tickaux::kMinuteCount).toInt64()); }
int64_t TickAuxDriver::MinutePtr() const { return get(quonda::tickaux::kMinutePtr).toInt64(); }
int64_t TickAuxDriver::AvgPtr() const { return get(quonda::tickaux::kAvgPtr).toInt64(); }
int64_t TickAuxDriver::HandleInfo() const { return get(quonda::tickaux::kHandleInfo).toInt64(); }
std::u16string TickAuxDriver::Symbol() const { return get(quonda::tickaux::kSymbol).toBstr(); }
std::u16string TickAuxDriver::Name() const { return get(quonda::tickaux::kName).toBstr(); }
std::u16string TickAuxDriver::GetRsts() const { return get(quonda::tickaux::kRsts).toBstr(); }
int64_t TickAuxDriver::Time() const { return get(quonda::tickaux::kTime).toInt64(); }
bool TickAuxDriver::AutoExp() const { return get(quonda::tickaux::kAutoExp).toInt64() != 0; }

// Without an object the result is 0.0, the same as a real zero; object() tells the two apart.
double TickAuxDriver::GetData(int16_t field) const
{
    return object_ ? object_->call(quonda::tickaux::kGetData, {Variant(field)}).toDouble() : 0.0;
}

double TickAuxDriver::GetAvg(double last, int32_t size) const
{
    return object_ ? object_->call(quonda::tickaux::kGetAvg, {Variant(last), Variant(size)}).toDouble() : 0.0;
}

} // namespace plotrix
