#pragma once
// The risk light of a day's statistics: a 20-byte text "<level>:<R>-<G>-<B>" (for example
// "MH:255-0-0") read into its level code and colour. The text comes from the quote server, so
// the reading never goes past its 20 bytes, needs no terminator and takes what it can: a
// missing or malformed component is 0, a component above 255 is 255.

#include <cstdint>
#include <string>

namespace plotrix {

struct RiskLight {
    std::string level; // the code before the first colon ("H", "MH", "M", "ML", "L")
    uint8_t r = 0, g = 0, b = 0;
};

RiskLight parseRiskLight(const char (&text)[20]);

} // namespace plotrix
