/*
 * Keeps the registered classes in a vector and finds them by a linear search that add() and
 * create() share. A key may be a class id, a name or a version-independent name.
 */
#include "platform/classtable.h"

namespace platform {
namespace {

char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool sameNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

ClassTable& ClassTable::process()
{
    static ClassTable table;
    return table;
}

bool ClassTable::add(ClassInfo info)
{
    // A new entry's keys are each compared with all keys of the earlier entries, so no name can
    // hide another class's id.
    if (info.clsid.empty() || info.name.empty() || !info.factory || find(info.clsid) != nullptr ||
        find(info.name) != nullptr ||
        (!info.versionIndependentName.empty() && find(info.versionIndependentName) != nullptr)) {
        return false;
    }
    classes_.push_back(std::move(info));
    return true;
}

// The pointer leads into the vector, so a later add() may leave it dangling.
const ClassInfo* ClassTable::find(std::u16string_view key) const
{
    for (const ClassInfo& c : classes_) {
        if (sameNoCase(c.clsid, key) || c.name == key ||
            (!c.versionIndependentName.empty() && c.versionIndependentName == key))
            return &c;
    }
    return nullptr;
}

std::unique_ptr<Dispatch> ClassTable::create(std::u16string_view key) const
{
    const ClassInfo* c = find(key);
    return c != nullptr ? c->factory() : nullptr;
}

} // namespace platform
