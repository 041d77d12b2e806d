/*
 * Merges the function families' tables into one vector sorted by name on first use, then finds
 * functions in it by binary search. Sorting and searching both order names through compareNames,
 * so the two have to keep sharing one rule. The argument readers in lib serve the families: each
 * turns a left-out argument into its default.
 */
#include "vbscript/builtins.h"

#include "vbscript/builtin_support.h"
#include "vbscript/dates.h"
#include "vbscript/numtext.h"

#include <algorithm>
#include <vector>

namespace vbs {

namespace lib {

int32_t intArg(std::span<Value> args, size_t i, int32_t fallback)
{
    if (!given(args, i))
        return fallback;
    return args[i].toInt32();
}

bool textCompareArg(std::span<Value> args, size_t i)
{
    const int32_t mode = intArg(args, i, 0);
    if (mode != 0 && mode != 1)
        raise(err::InvalidCall);
    return mode == 1;
}

bool anyNull(std::span<const Value> values)
{
    for (const Value& v : values)
        if (v.isNull())
            return true;
    return false;
}

} // namespace lib

namespace {

int compareNames(std::u16string_view a, std::u16string_view b)
{
    return compareText(a, b, true);
}

const std::vector<Builtin>& table()
{
    // Built once, on the first call, and never changed afterwards, so the pointers findBuiltin
    // gives out stay valid.
    static const std::vector<Builtin> all = [] {
        std::vector<Builtin> t;
        for (auto family : {lib::stringBuiltins, lib::convertBuiltins, lib::mathBuiltins, lib::dateBuiltins,
                            lib::arrayBuiltins, lib::formatBuiltins, lib::testBuiltins, lib::interactionBuiltins}) {
            const auto part = family();
            t.insert(t.end(), part.begin(), part.end());
        }
        std::sort(t.begin(), t.end(), [](const Builtin& a, const Builtin& b) { return compareNames(a.name, b.name) < 0; });
        return t;
    }();
    return all;
}

} // namespace

Runtime::Runtime() : now(localNow)
{
}

bool sameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    // Only A to Z are folded, by adding 32 (65 becomes 97); other characters, accented letters
    // included, must match exactly.
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

const Builtin* findBuiltin(std::u16string_view name)
{
    const auto& t = table();
    const auto it = std::lower_bound(t.begin(), t.end(), name,
                                     [](const Builtin& b, std::u16string_view n) { return compareNames(b.name, n) < 0; });
    // lower_bound gives the first name not less than the one asked for, which may be another name
    // or the end, so equality is still checked.
    if (it != t.end() && compareNames(it->name, name) == 0)
        return &*it;
    return nullptr;
}

std::span<const Builtin> allBuiltins()
{
    return table();
}

} // namespace vbs
