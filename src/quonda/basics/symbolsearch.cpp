#include "quonda/basics/symbolsearch.h"

#include "quonda/basics/sortorders.h"

#include "basic/bisect.h"

#include <string>

namespace basics {

namespace {

int64_t addressOf(const _SINFO* info)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(info));
}

// Walks the run of positions from `first` while begins(i) holds, collecting at most `limit`
// live records; returns how many it took.
template <typename Begins, typename RecordAt>
int collectRun(int first, int count, int limit, Begins begins, RecordAt recordAt, std::vector<int64_t>& out)
{
    int taken = 0;
    for (int i = first; i < count && taken < limit && begins(i); ++i) {
        const _SINFO* info = recordAt(i);
        if (info == nullptr || info->State == kToDelete)
            continue;
        out.push_back(addressOf(info));
        ++taken;
    }
    return taken;
}

} // namespace

int FindSymbolsByPrefix(const Kt_InfoSave<_SINFO>& symbols, const NameIndex& names, std::string_view code,
                        std::u16string_view name, int limit, std::vector<int64_t>& out)
{
    if (limit <= 0)
        return 0;
    int found = 0;
    if (!code.empty()) {
        const std::string key(code.substr(0, kMaxPrefix));
        auto codeAt = [&](int i) { return RecordSlot(symbols.GetAt(i), 0).Text(); };
        // The first code that does not sort below the key begins the run, if any code does.
        const int n = symbols.GetCount();
        const int first = PartitionPoint(n, [&](int i) { return CompareNarrowPrefix(key.c_str(), codeAt(i)) > 0; });
        found += collectRun(
            first, n, limit, [&](int i) { return CompareNarrowPrefix(key.c_str(), codeAt(i)) == 0; },
            [&](int i) { return symbols.GetAt(i); }, out);
    }
    if (!name.empty()) {
        const std::u16string key(name.substr(0, kMaxPrefix));
        const int first = names.FindPrefix(key);
        if (first >= 0)
            found += collectRun(
                first, names.GetCount(), limit,
                [&](int i) { return CompareWidePrefix(key.c_str(), names.GetAt(i)->Name) == 0; },
                [&](int i) { return names.GetAt(i)->Info; }, out);
    }
    return found;
}

} // namespace basics
