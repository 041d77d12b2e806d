#pragma once
// NumberFace: a host member's in-process face for calls whose arguments are all whole numbers
// (an Integer, a Long, or a Double without a fraction). It answers as the member would, without
// the round trip through dispatch (a variant per argument and for the result, the platform's
// member table, the conversions back), which is most of a host call's cost; or it declines
// (false), and the member is called as ever, so texts, errors and odd arguments keep the one
// answer the member gives.

#include "vbscript/value.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace vbs {

struct NumberFace {
    std::u16string member;   // a method of the object, any case
    std::function<bool(std::span<const std::int64_t> args, Value& result)> call;
};

} // namespace vbs
