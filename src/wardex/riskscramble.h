#pragma once
// The scrambled form of the risk service's queries. Every character from '0' to ']' (codes 48
// to 93) goes through a substitution alphabet and every '&' becomes a replacement character;
// both are chosen by the local time of day, which is appended as "&TIME=HHMMSS" so that the
// service can undo the substitution. Other characters stay. The program scrambles its queries
// with it; the demo risk service (tools/news-sim) reads them back with the reverse.

#include <optional>
#include <string>
#include <string_view>

namespace wardex {

// The scrambled query fits this buffer with its terminating zero: at most 259 characters.
constexpr std::size_t kRiskQueryCapacity = 260;

struct RiskClock {
    int hour = 0, minute = 0, second = 0;
};

// The scrambled query followed by "&TIME=" and the six digits of the time. Nothing when the
// result would not fit 259 characters (it is never cut), when the time is not a time of day,
// or when the query holds a replacement character, which could not be told from an '&'.
std::optional<std::u16string> ScrambleRiskQuery(std::u16string_view query, RiskClock time);

// The query back from a scrambled text ending with "&TIME=HHMMSS"; nothing when the text does
// not end so or holds a character the alphabet of that time cannot give.
std::optional<std::u16string> UnscrambleRiskQuery(std::u16string_view scrambled);

} // namespace wardex
