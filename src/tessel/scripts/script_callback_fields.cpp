#include "tessel/scripts/script_callback_fields.h"

#include <cstring>
#include <limits>

namespace tessel {

std::span<double> ScriptCallbackFields::values()
{
    // Written through the shared bytes on purpose: a write through data() would give the host
    // a copy of its own and the script would never see it.
    return {reinterpret_cast<double*>(const_cast<char*>(bytes_.constData())), kCodes};
}

bool ScriptCallbackFields::checkShared(const std::function<QJSValue()>& first)
{
    constexpr double kMark = 1234.5;
    values()[0] = kMark;
    shared_ = first().toNumber() == kMark;
    values()[0] = kNone;
    return shared_;
}

double ScriptCallbackFields::fill(const Source& source, std::int64_t hSym)
{
    constexpr double kNoHandle = std::numeric_limits<double>::quiet_NaN();
    // A handle the script's numbers cannot hold exactly would compare equal to its neighbours.
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    if (!shared_ || !source || hSym <= -kExact || hSym >= kExact)
        return kNoHandle;
    std::memset(const_cast<char*>(bytes_.constData()), kNoneByte, kCodes * sizeof(double));
    return source(hSym, values()) ? static_cast<double>(hSym) : kNoHandle;
}

} // namespace tessel
