#pragma once
// A commodity record for the tests: its code and exchanges.

#include "quonda/drivers/symbase.h"

#include <cstdint>
#include <string_view>

namespace watchtest {

inline quonda::SymBaseW commodity(std::u16string_view code, std::uint16_t m = 1, std::uint16_t s = 0)
{
    quonda::SymBaseW r;
    r.setSymbol(code);
    r.mExch = m;
    r.sExch = s;
    return r;
}

} // namespace watchtest
