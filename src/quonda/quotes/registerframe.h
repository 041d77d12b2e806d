#pragma once
// The client frames that register a symbol's real-time quotes with the quote server and close
// them again:
//   0xFF, 1, low byte of the main exchange, then the items "<code>,0,ba5=<kind>," (a closing
//   frame has -1 in place of the 0), then "sexc=<n>," when the symbol has a sub exchange, and
//   0xEF 0xFE.
// A closing frame of no particular kind leaves the "ba5=" item out.

#include <cstdint>
#include <string_view>
#include <vector>

namespace quotes {

constexpr int kNoKind = -1; // closing frame without a "ba5=" item

std::vector<uint8_t> BuildRegisterFrame(std::string_view code, int16_t mainExchange, uint16_t subExchange, int kind,
                                        bool closing);

} // namespace quotes
