// The history request frame.
#include "quonda/history/historycentre.h"

#include "quonda/basics/xtime.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace history {

int BuildHistoryRequest(uint8_t* out, int capacity, const _REGHIS& reg, int64_t fromTime, int64_t toTime)
{
    // Only tick and minute requests carry a real start clock; the other periods send 240000. From
    // a 14-character time such as 20240305093015 the last six characters, 093015, are used, and a
    // text of another length gives 000000.
    const bool timed = reg.Period == kPeriodTick || reg.Period == kPeriodMinute;
    std::string fromClock = "240000";
    if (timed) {
        const std::string full = basics::FormatXTime(fromTime, false);
        fromClock = full.size() == 14 ? full.substr(8) : "000000";
    }
    char text[256];
    const int n = std::snprintf(text, sizeof text, "%.*s,%d,%d,%s,%s,%s,240000,%u,rdkarg=2,tckflag=1,", kCodeSize,
                                reg.Symbol, reg.Period, reg.Gap, basics::FormatXTime(fromTime, true).c_str(),
                                fromClock.c_str(), basics::FormatXTime(toTime, true).c_str(),
                                static_cast<unsigned>(reg.sExch));
    // The five extra bytes are three before the text and two after it. The longest text that
    // passes, 255 characters, needs 260 bytes, just the caller's buffer.
    if (n < 0 || n >= static_cast<int>(sizeof text) || n + 5 > capacity)
        return 0;
    out[0] = 0xFF;
    out[1] = 2;
    out[2] = static_cast<uint8_t>(reg.Exch & 0xFF);
    std::memcpy(out + 3, text, static_cast<size_t>(n));
    out[3 + n] = 0xEF;
    out[4 + n] = 0xFE;
    return n + 5;
}

} // namespace history
