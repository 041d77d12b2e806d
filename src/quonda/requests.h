#pragma once
// Request frames the control sends on its own after an accepted login: the exchange-names
// basics request and the xtime request.

#include <cstdint>

namespace quonda {

// 0xFF, 0x09, exchange byte, sub type, "xtime=" time ("%Y%m%d%H%M%S" local, or "0"), ","
// [, "sexc=" digits ","], 0xEF, 0xFE. The short form writes the date only, without "xtime="
// and without the comma after it. buffer holds at least 260 bytes; returns the frame length.
int BuildBasicsRequest(uint8_t* buffer, uint8_t exchange, int64_t updateTime, uint16_t subExchange,
                       uint8_t subType, bool shortForm);
// 0xFF, 0x09, 0x01, 0x0D, "xtime=", value (or "0"; at most 247 characters), ",", 0xEF, 0xFE.
int BuildXTimeRequest(const char* value, uint8_t* buffer);

constexpr uint16_t kNoSubExchange = 0xFFFF;

} // namespace quonda
