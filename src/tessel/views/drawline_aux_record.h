#pragma once
// The record a chart view gives its drawing-line tool to say which chart the lines belong to:
// the symbol's code and exchanges, the period and the symbol's trading date. The tool stores it
// with each line and the line file keeps it byte for byte.

#include <cstdint>

namespace tessel {

#pragma pack(push, 1)
struct DrawLineAuxRecord {
    char16_t code[40] = {};        // NUL-terminated, zero-filled
    std::uint16_t exch = 0;
    std::uint16_t sExch = 0;
    std::int16_t periodKind = 0;   // 10 tick, 15 minutes, 16 day, 17 week, 18 month
    std::int16_t multiplier = 0;   // minutes for kind 15, else 1
    std::int64_t appDate = 0;      // the data centre's trading date-time of the symbol
};
#pragma pack(pop)
static_assert(sizeof(DrawLineAuxRecord) == 96);

} // namespace tessel
