/*
 * Stores a symbol code in the fixed 40-character array and reads it back up to its terminator.
 */
#include "quonda/drivers/symbase.h"

#include <algorithm>

namespace quonda {

bool SymBaseW::setSymbol(std::u16string_view code)
{
    // One element is kept for the terminator: 39 characters fit, 40 are refused.
    if (code.size() >= std::size(Symbol))
        return false;
    // Clearing the whole array terminates the code and leaves no tail of a longer earlier one.
    std::fill(std::begin(Symbol), std::end(Symbol), u'\0');
    std::copy(code.begin(), code.end(), Symbol);
    return true;
}

std::u16string SymBaseW::symbol() const
{
    const char16_t* end = std::find(std::begin(Symbol), std::end(Symbol), u'\0');
    return std::u16string(Symbol, end);
}

} // namespace quonda
