/*
 * Each method is one property read, property write or method call on the TickAux object, with the
 * Variant answer converted to the declared type. Nothing is cached here, so every getter asks the
 * object again. A reader calls UpDate first, then takes the tick count and address together, since
 * the next UpDate ends the life of that array.
 */
#include "quonda/drivers/tick_aux_driver.h"

namespace quonda {

using platform::Variant;

void TickAuxDriver::SetOcxHandle(std::int64_t dataCentre) const { put(tickaux::kOcxHandle, Variant(dataCentre)); }
std::int64_t TickAuxDriver::Handle() const { return get(tickaux::kHandle).toInt64(); }
void TickAuxDriver::SetHandle(std::int64_t handle) const { put(tickaux::kHandle, Variant(handle)); }
void TickAuxDriver::UpDate() const { method(tickaux::kUpDate); }

void TickAuxDriver::MakeMinute(std::int16_t second, std::int16_t offset) const
{
    method(tickaux::kMakeMinute, {Variant(second), Variant(offset)});
}

std::int32_t TickAuxDriver::TickCount() const { return static_cast<std::int32_t>(get(tickaux::kTickCount).toInt64()); }
// An address carried as an integer; the caller casts it back and takes the length from TickCount.
std::int64_t TickAuxDriver::TickPtr() const { return get(tickaux::kTickPtr).toInt64(); }
std::int32_t TickAuxDriver::MinuteCount() const { return static_cast<std::int32_t>(get(tickaux::kMinuteCount).toInt64()); }
std::int64_t TickAuxDriver::MinutePtr() const { return get(tickaux::kMinutePtr).toInt64(); }
std::int64_t TickAuxDriver::AvgPtr() const { return get(tickaux::kAvgPtr).toInt64(); }
std::int64_t TickAuxDriver::HandleInfo() const { return get(tickaux::kHandleInfo).toInt64(); }
// Keeps the low 16 bits, so 0 to 65535 come back unchanged and an answer of -1 would read as
// 65535.
std::uint16_t TickAuxDriver::Exc() const { return static_cast<std::uint16_t>(get(tickaux::kExc).toInt64()); }
std::u16string TickAuxDriver::Symbol() const { return get(tickaux::kSymbol).toBstr(); }
std::u16string TickAuxDriver::Name() const { return get(tickaux::kName).toBstr(); }
// The one getter here named differently from its member: it reads the property Rsts.
std::u16string TickAuxDriver::GetRsts() const { return get(tickaux::kRsts).toBstr(); }
std::int16_t TickAuxDriver::DeciamlPoint() const { return static_cast<std::int16_t>(get(tickaux::kDeciamlPoint).toInt64()); }
bool TickAuxDriver::Index() const { return get(tickaux::kIndex).toBool(); }
std::int64_t TickAuxDriver::Time() const { return get(tickaux::kTime).toInt64(); }
// Read as a number, so any nonzero answer counts as on, although SetAutoExp writes a bool.
bool TickAuxDriver::AutoExp() const { return get(tickaux::kAutoExp).toInt64() != 0; }
void TickAuxDriver::SetAutoExp(bool on) const { put(tickaux::kAutoExp, Variant(on)); }

// The field number goes to the object unchecked; its answer is converted to double.
double TickAuxDriver::GetData(std::int16_t field) const
{
    return method(tickaux::kGetData, {Variant(field)}).toDouble();
}

// Both arguments are passed on as given, and the average is worked out by the object, not here.
double TickAuxDriver::GetAvg(double last, std::int32_t size) const
{
    return method(tickaux::kGetAvg, {Variant(last), Variant(size)}).toDouble();
}

} // namespace quonda
