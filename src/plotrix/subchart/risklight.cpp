/*
 * Splits a fixed-size text at its first colon and reads up to three numbers after it, stopping
 * early where the text ends.
 */
#include "plotrix/subchart/risklight.h"

#include <algorithm>
#include <cstring>

namespace plotrix {

RiskLight parseRiskLight(const char (&text)[20])
{
    const size_t length = strnlen(text, sizeof text);
    const char* end = text + length;
    const char* colon = std::find(text, end, ':');
    RiskLight light;
    light.level.assign(text, colon);
    if (colon == end)
        return light;
    uint8_t* parts[3] = {&light.r, &light.g, &light.b};
    const char* p = colon + 1;
    for (uint8_t* part : parts) {
        int value = 0;
        // Capping at each digit keeps the product below 2560, so a long run of digits cannot
        // overflow: 999 goes 9, 99, 255.
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            value = std::min(value * 10 + (*p - '0'), 255);
        *part = uint8_t(value);
        // On to the next component: past whatever follows up to and including the next '-'.
        p = std::find(p, end, '-');
        if (p == end)
            break;
        ++p;
    }
    return light;
}

} // namespace plotrix
