#pragma once
// Whether a number names nothing finer than a given count of decimal places: digits past them
// may only be zeros ("900.550" is 900.55 to two places, "900.555" is finer). A text without a
// point has no places of its own. The order windows and the spreadsheet link hold a typed price
// to its commodity's places with this one rule, in 8-bit and UTF-16 texts alike.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace basic {

template <class Char>
bool WithinDecimals(std::basic_string_view<Char> number, int decimals)
{
    const std::size_t point = number.find(Char('.'));
    if (point == std::basic_string_view<Char>::npos)
        return true;
    const std::size_t places = static_cast<std::size_t>(std::max(0, decimals));
    const auto past = number.substr(std::min(number.size(), point + 1 + places));
    return past.find_first_not_of(Char('0')) == std::basic_string_view<Char>::npos;
}

} // namespace basic
