/*
 * Both comparators undo two levels of indirection first, since qsort passes addresses of array
 * slots that themselves hold pointers.
 */
#include "ordaxis/order-entry/compare_helpers.h"

namespace ordaxis {

int CompareStrike(const void* a, const void* b)
{
    const double x = **static_cast<const double* const*>(a);
    const double y = **static_cast<const double* const*>(b);
    if (x - y > 1e-7)
        return 1;
    if (y - x > 1e-7)
        return -1;
    return 0;
}

int CompareFirstText(const void* a, const void* b)
{
    // The record's first member is the text's address.
    const auto* x = *static_cast<const unsigned char* const*>(*static_cast<const void* const*>(a));
    const auto* y = *static_cast<const unsigned char* const*>(*static_cast<const void* const*>(b));
    for (;; ++x, ++y) {
        // Tested before the zero check, so a text that ends first sorts first: "AB" before "ABC".
        if (*x != *y)
            return *x < *y ? -1 : 1;
        if (*x == 0)
            return 0;
    }
}

} // namespace ordaxis
