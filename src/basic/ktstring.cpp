/*
 * Converts between narrow and wide holders and takes the value out of a "name=value" text.
 */
#include "basic/ktstring.h"

void KtStringW::AssignNarrow(const char* s, unsigned codePage)
{
    if (s == nullptr) {
        Clear();
        return;
    }
    storeConverted(platform::toWide(s, codePage));
}

void KtStringA::AssignWide(const char16_t* s, unsigned codePage)
{
    if (s == nullptr) {
        Clear();
        return;
    }
    storeConverted(platform::toNarrow(s, codePage));
}

bool AssignAfterEquals(const char16_t* text, KtStringW& holder)
{
    if (text == nullptr)
        return false;
    const std::u16string_view t(text);
    const size_t eq = t.find(u'=');
    if (eq == std::u16string_view::npos)
        return false;
    // Only the first '=' splits: "a=b=c" gives "b=c", and "a=" gives an empty string, not null.
    holder.Assign(text + eq + 1);
    return true;
}
