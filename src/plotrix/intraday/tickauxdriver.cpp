#include "plotrix/intraday/tickauxdriver.h"

#include "platform/classtable.h"

namespace plotrix {

using platform::Variant;

namespace {

namespace id {
constexpr platform::DISPID Handle = 2, UpDate = 6, MinuteCount = 7, MinutePtr = 8, MakeMinute = 9, HandleInfo = 10,
                           Symbol = 13, Name = 14, AvgPtr = 15, GetData = 16, Time = 17, GetAvg = 18, Rsts = 20,
                           AutoExp = 23;
}

} // namespace

TickAuxDriver TickAuxDriver::create()
{
    return TickAuxDriver(std::shared_ptr<platform::Dispatch>(platform::ClassTable::process().create(u"Quonda.TickAux.1")));
}

Variant TickAuxDriver::get(platform::DISPID dispid) const
{
    return object_ ? object_->get(dispid) : Variant();
}

int64_t TickAuxDriver::Handle() const { return get(id::Handle).toInt64(); }

void TickAuxDriver::SetHandle(int64_t handle)
{
    if (object_)
        object_->put(id::Handle, Variant(handle));
}

void TickAuxDriver::UpDate()
{
    if (object_)
        object_->call(id::UpDate);
}

void TickAuxDriver::MakeMinute(int16_t second, int16_t offset)
{
    if (object_)
        object_->call(id::MakeMinute, {Variant(second), Variant(offset)});
}

int32_t TickAuxDriver::MinuteCount() const { return int32_t(get(id::MinuteCount).toInt64()); }
int64_t TickAuxDriver::MinutePtr() const { return get(id::MinutePtr).toInt64(); }
int64_t TickAuxDriver::AvgPtr() const { return get(id::AvgPtr).toInt64(); }
int64_t TickAuxDriver::HandleInfo() const { return get(id::HandleInfo).toInt64(); }
std::u16string TickAuxDriver::Symbol() const { return get(id::Symbol).toBstr(); }
std::u16string TickAuxDriver::Name() const { return get(id::Name).toBstr(); }
std::u16string TickAuxDriver::GetRsts() const { return get(id::Rsts).toBstr(); }
int64_t TickAuxDriver::Time() const { return get(id::Time).toInt64(); }
bool TickAuxDriver::AutoExp() const { return get(id::AutoExp).toInt64() != 0; }

double TickAuxDriver::GetData(int16_t field) const
{
    return object_ ? object_->call(id::GetData, {Variant(field)}).toDouble() : 0.0;
}

double TickAuxDriver::GetAvg(double last, int32_t size) const
{
    return object_ ? object_->call(id::GetAvg, {Variant(last), Variant(size)}).toDouble() : 0.0;
}

} // namespace plotrix
