#pragma once
// NumberFace: a host member's in-process face for calls whose arguments are all whole numbers
// (an Integer, a Long, or a Double without a fraction). It answers as the member would, without
// the round trip through dispatch (a variant per argument and for the result, the platform's
// member table, the conversions back), which is most of a host call's cost; or it declines
// (false), and the member is called as ever, so texts, errors and odd arguments keep the one
// answer the member gives. The face is a plain function and its context rather than a
// std::function: a quote callback calls it a few times per quote, and the indirection of a
// std::function costs as much as the rest of the call site.

#include "vbscript/value.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vbs {

// A face answers a number (or a text) into `result`, or declines leaving `result` as it was: the
// compiled form of `x = Obj.Member(...)` lets it answer into x's cell.
struct NumberFace {
    using Call = bool (*)(void* context, std::span<const std::int64_t> args, Value& result);
    using PairCall = bool (*)(void* context, std::int64_t first, std::int64_t second, Value& result);
    // Calls with more arguments go the general way: the callers keep the arguments on the stack.
    static constexpr std::size_t kMostArgs = 4;
    std::u16string member;   // a method of the object, any case
    Call call = nullptr;
    void* context = nullptr;   // passed to call as it stands
    // Optional: the same face for a call with two arguments, which the flat form passes as they
    // are rather than in an array (a quote's field read is such a call).
    PairCall pair = nullptr;
    bool answer(std::span<const std::int64_t> args, Value& result) const { return call(context, args, result); }
};

// The value (not a reference) as the whole number a number face takes: an Integer or Long, or a
// Double with no fraction inside the 64-bit range; false for anything else.
inline bool wholeNumber(const Value& v, std::int64_t& out)
{
    switch (v.plainType()) {
    case Type::Integer:
    case Type::Long:
        out = v.plainInt();
        return true;
    case Type::Double: {
        constexpr double kLimit = 9223372036854775808.0;   // 2^63, the first value past the range
        const double d = v.plainDouble();
        if (!(d >= -kLimit && d < kLimit) || std::trunc(d) != d)
            return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vbs
