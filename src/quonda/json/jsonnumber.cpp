#include "quonda/json/jsonnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace jsonsvc {

namespace {

// Whether a double converts to a 64-bit integer without leaving its range (NaN does not).
bool FitsInt64(double v)
{
    return v >= -9223372036854775808.0 && v < 9223372036854775808.0;
}

// The length std::to_chars gives the scientific form of a number with `significant` digits and
// a two-digit exponent: d[.ddd]e+XX.
int ScientificLength(int significant)
{
    return significant + (significant > 1 ? 1 : 0) + 4;
}

} // namespace

char* WriteShortestDouble(char* first, char* last, double v)
{
    constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    const double a = std::fabs(v);
    if (a >= 1e-4 && a < 1e15) {
        for (int k = 0; k < 5; ++k) {
            const double scaled = a * kScale[k];
            if (scaled >= 1e15) break;
            const auto n = static_cast<int64_t>(scaled + 0.5);
            if (std::fabs(scaled - static_cast<double>(n)) > scaled * 0x1p-45) continue; // far from it: no division
            // n / 10^k is correctly rounded, as reading the text "n e-k" back is: it is v's text
            // when it gives v. The first k that does is the fewest decimals, and 15 digits or
            // fewer read back to one double only, so no shorter digits give v.
            if (static_cast<double>(n) / kScale[k] != a) continue;
            char digits[24];
            const int d = static_cast<int>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
            int fixedLength;
            int significant;
            if (k == 0) {
                significant = d;
                while (significant > 1 && digits[significant - 1] == '0') --significant;
                fixedLength = d;
            } else {
                significant = d; // no trailing zero: one fewer decimal would have done
                fixedLength = d > k ? d + 1 : k + 2;
            }
            // std::to_chars takes the scientific form only when it is shorter.
            if (fixedLength > ScientificLength(significant) || last - first < fixedLength + 1) break;
            char* out = first;
            if (v < 0) *out++ = '-';
            if (k == 0) {
                std::memcpy(out, digits, static_cast<size_t>(d));
                return out + d;
            }
            if (d > k) {
                std::memcpy(out, digits, static_cast<size_t>(d - k));
                out += d - k;
                *out++ = '.';
                std::memcpy(out, digits + d - k, static_cast<size_t>(k));
                return out + k;
            }
            *out++ = '0';
            *out++ = '.';
            for (int z = d; z < k; ++z) *out++ = '0';
            std::memcpy(out, digits, static_cast<size_t>(d));
            return out + d;
        }
    }
    return std::to_chars(first, last, v).ptr;
}

char* WriteJsonNumber(char* first, double v, bool isInteger)
{
    char* const last = first + kMaxJsonNumber;
    if (isInteger && FitsInt64(v)) return std::to_chars(first, last, static_cast<int64_t>(v)).ptr;
    if (std::isnan(v)) {
        std::memcpy(first, "null", 4);
        return first + 4;
    }
    if (std::isinf(v)) {
        const std::string_view text = v > 0 ? "1e+9999" : "-1e+9999";
        std::memcpy(first, text.data(), text.size());
        return first + text.size();
    }
    char* end = WriteShortestDouble(first, last, v);
    // A real number stays one when read back: 12 is written 12.0.
    if (std::find_if(first, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
        *end++ = '.';
        *end++ = '0';
    }
    return end;
}

} // namespace jsonsvc
