#pragma once
// UserCom: the user's watch lists. A few named groups (at most four), each an ordered list of
// commodity references (quonda::SymBaseW), kept in step with one 32-bit slot per group that the class
// tree uses to remember its node of the group. The main frame's instance always ends with the
// positions group, which editors and pickers never offer.
//
// The portfolio file is the lists as they are, little-endian, without header or version:
//   int32 N; N names of 21 UTF-16 units (name and terminator); per group an int32 count M and
//   M 84-byte references.
// Loading checks every count against the file length before anything is read, so a damaged
// file leaves the lists empty rather than half filled; saving writes a temporary file and
// renames it over the old one, so a failed save never leaves a truncated portfolio behind.
//
// All access happens on the UI thread.

#include "basic/langtext.h"
#include "quonda/drivers/symbase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

class UserCom {
public:
    static constexpr std::size_t kNameLength = 20;   // characters of a group name
    static constexpr std::size_t kMaxGroupSymbols = 50;
    static constexpr std::uint16_t kAllGroups = 0xFFFF;

    // Results of AddSymbol.
    enum AddResult : int { kAdded = 0, kDuplicate = 1, kGroupFull = 2, kNoGroup = 3 };

    UserCom();
    virtual ~UserCom() = default;
    UserCom(const UserCom&) = delete;
    UserCom& operator=(const UserCom&) = delete;

    // False when the group count has reached the maximum. A null name takes the default
    // group name; a longer name is cut to its first 20 characters.
    virtual bool AddGroup(const char16_t* name);
    // An index out of range (callers use kAllGroups) removes every group.
    virtual bool DeleteGroup(std::uint16_t group);
    // Checks run in this order: no such group, group full, duplicate. Append or put in front.
    virtual int AddSymbol(const quonda::SymBaseW* symbol, std::uint16_t group, bool append);
    virtual bool DeleteSymbol(std::uint16_t item, std::uint16_t group);
    virtual bool SaveFile(const std::u16string& path);
    virtual bool LoadFile(const std::u16string& path);
    // Exchanges two groups' lists and names; the slots stay where they are.
    virtual bool SwapGroups(std::uint16_t a, std::uint16_t b);
    virtual bool SwapSymbols(std::uint16_t group, std::uint16_t a, std::uint16_t b);

    // The default word and the number of the next group ("Portfolio1"); the buffer (at least
    // 21 characters) is left alone when the lists are full.
    void MakeDefaultGroupName(char16_t* buffer);
    // False when the index is out of range or the name longer than 20 characters.
    bool RenameGroup(std::uint16_t group, std::u16string_view name);

    // Readers.
    int GroupCount() const { return static_cast<int>(names_.size()); }
    std::uint16_t MaxGroups() const { return maxGroups_; }
    const std::u16string& GroupName(int group) const { return names_.at(static_cast<std::size_t>(group)); }
    const std::vector<quonda::SymBaseW>& Symbols(int group) const { return lists_.at(static_cast<std::size_t>(group)); }
    std::intptr_t& Slot(int group) { return slots_.at(static_cast<std::size_t>(group)); }
    bool Changed() const { return changed_ != 0; }
    void ClearChanged() { changed_ = 0; }

    // The main frame's completion of a loaded set: default-named groups up to the maximum, the
    // last one (when any was added) named positionsName, and the changed flag cleared.
    void Complete(const char16_t* positionsName);
    // Empties the last group and fills it with these references (the trading positions).
    void ReplaceLastGroup(const std::vector<quonda::SymBaseW>& symbols);

    // Two references name one commodity when the code (case-sensitive) and both exchanges agree.
    static bool SameCommodity(const quonda::SymBaseW& a, const quonda::SymBaseW& b);

private:
    std::vector<std::u16string> names_;
    std::vector<std::intptr_t> slots_;
    std::vector<std::vector<quonda::SymBaseW>> lists_;
    KtLangText texts_;
    std::uint16_t maxGroups_ = 4;
    std::uint8_t changed_ = 0;
};

} // namespace tessel
