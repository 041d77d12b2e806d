#pragma once
// The name index: every symbol's name as wide text, sorted, for the find-symbol search. It is
// a second view of the symbol table and is rebuilt only when stale (after a symbol batch).

#include "basic/listbase.h"
#include "platform/chinese.h"
#include "quonda/basics/infosave.h"
#include "quonda/basics/records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One entry: the name (owned unless borrowed) and the symbol it names.
struct _NAMEINFO {
    char16_t* Name;
    int32_t Length;   // characters including the NUL; 0 when empty
    uint8_t Borrowed;
    _SINFO* Info;

    ~_NAMEINFO() { FreeText(); }
    void FreeText();
};

namespace basics {

// Maps a traditional-Chinese text to simplified characters.
using SimplifyFn = std::function<std::u16string(std::u16string_view)>;

class NameIndex : public ListBase<_NAMEINFO> {
public:
    // Names longer than this many characters are cut (the conversion's work buffer).
    static constexpr int kMaxName = 251;

    bool IsStale() const { return stale; }
    void MarkStale() { stale = true; }

    // When stale: one entry per symbol in table order, its name converted for a user of the
    // given UI language, then the entries sorted by name (empty names first). A user whose
    // language is not traditional Chinese gets simplified characters through `simplify`.
    void Build(const Kt_InfoSave<_SINFO>& symbols, uint16_t uiLanguage,
               const SimplifyFn& simplify = platform::toSimplifiedChinese);

    // Copies a non-empty text into the entry and returns it; an empty text leaves the entry
    // unchanged and gives null.
    static const char16_t* SetNameText(_NAMEINFO& entry, std::u16string_view text);

    // The position of the first entry whose name begins with prefix (ordinal), or -1.
    int FindPrefix(std::u16string_view prefix) const;

    // The wide form of an 8-bit name as the index keeps it: through the system code page and
    // then read as code page 950, cut to kMaxName characters.
    static std::u16string IndexText(const char* name);

private:
    bool stale = true;
};

// Traditional Chinese interface languages (0x404, 0xC04, 0x1404).
bool IsTraditionalUi(uint16_t lcid);

} // namespace basics
