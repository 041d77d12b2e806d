/*
 * Builds, converts and compares automation values. The type tag decides which member holds the
 * value: i_ for integers and booleans, d_ for floating point, s_ for strings, p_ for addresses and
 * dispatch objects, array_ for arrays. Each conversion checks the tag first and reports through
 * `ok`, if given, whether it applied; otherwise it returns zero, false, null or an empty string.
 */
#include "platform/variant.h"

#include <chrono>
#include <ctime>

namespace platform {

// Just the address is kept; what it points to must be kept alive by its owner.
Variant Variant::byRef(void* address)
{
    Variant v;
    v.type_ = VT_BYREF;
    v.p_ = address;
    return v;
}

Variant Variant::null()
{
    Variant v;
    v.type_ = VT_NULL;
    return v;
}

Variant Variant::dateArray(std::vector<double> dates)
{
    Variant v;
    v.type_ = static_cast<VarType>(VT_ARRAY | VT_DATE);
    v.array_ = std::make_shared<const std::vector<double>>(std::move(dates));
    return v;
}

double toOleDate(int64_t localTime)
{
    using namespace std::chrono;
    const time_t t = static_cast<time_t>(localTime);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    // tm counts years from 1900 and months from 0, hence the two offsets.
    const year_month_day day{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                             std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
    constexpr sys_days kOleEpoch = year{1899} / December / 30;
    const double days = static_cast<double>((sys_days{day} - kOleEpoch).count());
    // For example, 06:00 on 1 January 1970 local time is 25569 days plus 21600 / 86400, so
    // 25569.25.
    return days + (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

bool Variant::isNumeric() const
{
    switch (type_) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_BOOL: case VT_R4: case VT_R8:
        return true;
    default:
        return false;
    }
}

namespace {

// 2^63 and 2^64 as doubles: whole numbers cut from doubles must lie below them.
constexpr double kTwo63 = 9223372036854775808.0;
// Both limits are powers of two and so exact as doubles, while 2^63 - 1 would round up to 2^63.
// That is why the upper comparisons are strict.
constexpr double kTwo64 = 18446744073709551616.0;

int64_t refuse(bool* ok)
{
    if (ok != nullptr) *ok = false;
    return 0;
}

} // namespace

int64_t Variant::toInt64(bool* ok) const
{
    const bool numeric = isNumeric();
    if (ok != nullptr) *ok = numeric;
    if (!numeric) return 0;
    // The range test below is written as a negation because every comparison with NaN is false, so
    // NaN is refused too. -2.9 gives -2.
    if (type_ == VT_R4 || type_ == VT_R8) {
        // Cut toward zero; NaN, the infinities and what lies outside the 64-bit range are refused.
        if (!(d_ >= -kTwo63 && d_ < kTwo63)) return refuse(ok);
        return static_cast<int64_t>(d_);
    }
    return i_;
}

uint64_t Variant::toUInt64(bool* ok) const
{
    if (type_ == VT_R4 || type_ == VT_R8) {
        if (ok != nullptr) *ok = true;
        // This upper half does not fit a signed integer, so it is converted directly; the rest
        // goes through toInt64, which sets ok anew. -1.0 becomes 18446744073709551615.
        if (d_ >= kTwo63 && d_ < kTwo64) return static_cast<uint64_t>(d_);
        // Negative whole numbers keep their two's-complement bits, as integers do.
        return static_cast<uint64_t>(toInt64(ok));
    }
    const bool numeric = isNumeric();
    if (ok != nullptr) *ok = numeric;
    return numeric ? static_cast<uint64_t>(i_) : 0;
}

double Variant::toDouble(bool* ok) const
{
    const bool numeric = isNumeric();
    if (ok != nullptr) *ok = numeric;
    if (!numeric) return 0;
    if (type_ == VT_R4 || type_ == VT_R8) return d_;
    // VT_UI8 is stored in the signed i_, so values from 2^63 up would come out negative without
    // the cast back.
    return type_ == VT_UI8 ? static_cast<double>(static_cast<uint64_t>(i_)) : static_cast<double>(i_);
}

bool Variant::toBool(bool* ok) const
{
    const bool numeric = isNumeric();
    if (ok != nullptr) *ok = numeric;
    return numeric && (type_ == VT_R4 || type_ == VT_R8 ? d_ != 0 : i_ != 0);
}

Bstr Variant::toBstr(bool* ok) const
{
    if (ok != nullptr) *ok = type_ == VT_BSTR;
    return type_ == VT_BSTR ? s_ : Bstr();
}

void* Variant::toPointer(bool* ok) const
{
    if (type_ == VT_BYREF) {
        if (ok != nullptr) *ok = true;
        return p_;
    }
    // Only 32-bit and 64-bit integers count as addresses; narrower ones, booleans and doubles give
    // null.
    const bool integer = type_ == VT_I8 || type_ == VT_UI8 || type_ == VT_I4 || type_ == VT_UI4;
    if (ok != nullptr) *ok = integer;
    return integer ? reinterpret_cast<void*>(static_cast<intptr_t>(i_)) : nullptr;
}

Dispatch* Variant::toDispatch(bool* ok) const
{
    if (ok != nullptr) *ok = type_ == VT_DISPATCH;
    return type_ == VT_DISPATCH ? static_cast<Dispatch*>(p_) : nullptr;
}

bool Variant::operator==(const Variant& other) const
{
    // No conversion takes place: a VT_I4 of 5 and a VT_I8 of 5 are unequal.
    if (type_ != other.type_) return false;
    switch (type_) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_R4: case VT_R8: return d_ == other.d_;
    case VT_BSTR: return s_ == other.s_;
    case VT_BYREF: case VT_DISPATCH: return p_ == other.p_;
    default:
        // Elements are compared, not the shared pointers, so arrays built separately can be equal.
        if (isArray()) return *array_ == *other.array_;
        return i_ == other.i_;
    }
}

} // namespace platform
