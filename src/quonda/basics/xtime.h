#pragma once
// Update times of the basics tables (the xtime entries), the data centre's 64-bit local times,
// and the request frames that carry an update time to the quote server.

#include "quonda/basics/infosave.h"
#include "quonda/basics/records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace basics {

// Seconds since 1970 of a local date yyyymmdd and time hhmmss; 0 when the date is not a date.
int64_t LocalTime(int64_t yyyymmdd, int64_t hhmmss = 0);
// "%Y%m%d%H%M%S" of a local time, or "%Y%m%d" with dateOnly; empty when it cannot be converted.
std::string FormatXTime(int64_t time, bool dateOnly);
// A 14-character yyyymmddhhmmss text as a local time (shorter texts read what they hold).
int64_t ParseXTime(std::string_view text);

// The first entry of (main type, sub type, key) whose extra bytes, when given, are these; made
// with time 0 when there is none. Marks the xtime table changed.
_LXTIME* FindXTime(Kt_InfoSave<_LXTIME>& xtime, int mainType, int subType, int key, const void* extra = nullptr,
                   int extraLength = 0);

// Request frames; each writes into a buffer of at least kRequestBuffer bytes and returns the
// frame length (0 when it would not fit).
constexpr int kRequestBuffer = 260;
// Long form: FF 09 exch sub "xtime=<time or 0>," ["sexc=<n>,"] EF FE. Short form: the date
// "%Y%m%d" (or "0") without "xtime=" and without a comma after it.
int BuildBasicsRequest(uint8_t* buffer, uint8_t exch, int64_t time, uint16_t sexc, uint8_t subType, bool shortForm);
// FF 09 01 0D "xtime=<value or 0>," EF FE; the value is cut to 247 characters.
int BuildXTimeRequest(const char* value, uint8_t* buffer);
// FF 09 <key low byte> <sub type> "xtime=0," EF FE: fetch the whole table again; a symbols
// entry of a sub exchange (two extra bytes) adds "sexc=<n>," so that board is sent again too.
int BuildRefreshRequest(const _LXTIME& entry, uint8_t* buffer);

} // namespace basics
