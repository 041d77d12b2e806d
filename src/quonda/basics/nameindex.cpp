/*
 * Builds a list of symbol names as wide text, sorted so that a prefix can be found by binary
 * search. Build fills the list from the symbol table and sorts it; FindPrefix depends on that
 * order and must compare with the same CompareWideText. Entries point at the symbol records
 * themselves, so they hold good only while those records exist.
 */
#include "quonda/basics/nameindex.h"

#include "basic/bisect.h"
#include "platform/codepage.h"
#include "quonda/basics/sortorders.h"

#include <algorithm>
#include <cstring>

void _NAMEINFO::FreeText()
{
    if (Name != nullptr && Borrowed == 0)
        delete[] Name;
    Name = nullptr;
    Length = 0;
    Borrowed = 0;
}

namespace basics {

bool IsTraditionalUi(uint16_t lcid)
{
    return lcid == 0x404 || lcid == 0xC04 || lcid == 0x1404;
}

const char16_t* NameIndex::SetNameText(_NAMEINFO& entry, std::u16string_view text)
{
    if (text.empty())
        return nullptr;
    auto* copy = new char16_t[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    // The old text is freed only after the copy is complete, so text may be a view of the entry's
    // own name.
    entry.FreeText();
    entry.Name = copy;
    entry.Length = static_cast<int32_t>(text.size() + 1);
    return entry.Name;
}

std::u16string NameIndex::IndexText(const char* name)
{
    if (name == nullptr || *name == 0)
        return {};
    const std::u16string wide = platform::toWide(name);
    const std::string narrow = platform::toNarrow(wide);
    std::u16string text = platform::toWide(narrow, 950);
    if (text.size() > kMaxName) {
        size_t cut = kMaxName;
        // With 251 units kept the last is at index 250; a high surrogate there would lose its
        // partner at 251, so 250 are kept.
        if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
            --cut; // never leave half a surrogate pair
        text.resize(cut);
    }
    return text;
}

void NameIndex::Build(const Kt_InfoSave<_SINFO>& symbols, uint16_t uiLanguage, const SimplifyFn& simplify)
{
    // A new language or changed symbols take effect only after MarkStale.
    if (!stale)
        return;
    RemoveAll(true);
    const int n = symbols.GetCount();
    if (n > 0)
        Reserve(n);
    const bool traditional = IsTraditionalUi(uiLanguage);
    for (int i = 0; i < n; ++i) {
        _SINFO* info = symbols.GetAt(i);
        _NAMEINFO* entry = Add();
        entry->FreeText();
        entry->Info = info;
        std::u16string text = IndexText(info->Name.Text());
        if (!traditional && simplify && !text.empty())
            text = simplify(text);
        SetNameText(*entry, text);
    }
    _NAMEINFO** entries = Entries();
    std::sort(entries, entries + GetCount(),
              [](const _NAMEINFO* a, const _NAMEINFO* b) { return CompareWideText(a->Name, b->Name) < 0; });
    stale = false;
}

int NameIndex::FindPrefix(std::u16string_view prefix) const
{
    const std::u16string key(prefix.substr(0, kMaxPrefix));
    // The first entry whose name is not below the key.
    const int lo = PartitionPoint(GetCount(), [&](int i) { return CompareWideText(GetAt(i)->Name, key.c_str()) < 0; });
    // Names that begin with the key sort together from this position on, so if this one does not,
    // none does.
    if (lo < GetCount() && CompareWidePrefix(key.c_str(), GetAt(lo)->Name) == 0)
        return lo;
    return -1;
}

} // namespace basics
