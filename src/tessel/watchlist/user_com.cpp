/*
 * Edits the user's groups in memory and moves them to and from the portfolio file. Names, slots
 * and symbol lists sit in three vectors indexed by the same group number, so whatever adds or
 * removes a group must do it in all three. The user's edits raise the changed flag, while a
 * finished save, a load and Complete lower it. A load validates the counts, reads all the names,
 * then the lists, and trims surplus groups; Complete can then fill the set up to the maximum.
 */
#include "tessel/watchlist/user_com.h"

#include "basic/langtext_rows.h"
#include "basic/qtext.h"
#include "tessel/watchlist/file_int32.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tessel {

namespace {

constexpr std::size_t kNameField = 21;   // UTF-16 units of a stored name, terminator included
constexpr qint64 kNameBytes = kNameField * 2;
constexpr qint64 kSymbolBytes = sizeof(quonda::SymBaseW);

using basic::q;

// Builds the value from the top byte down, so the host's byte order does not matter: bytes 02 01
// 00 00 give 0x102, or 258. The unsigned cast keeps bytes above 0x7F from being sign-extended.
std::int32_t readInt32(const char* at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(at[i]);
    return static_cast<std::int32_t>(v);
}

// The name up to its terminator, never past the field.
std::u16string readName(const char* at)
{
    std::u16string name;
    for (std::size_t i = 0; i < kNameField; ++i) {
        const auto unit = static_cast<char16_t>(static_cast<std::uint8_t>(at[2 * i]) |
                                                (static_cast<std::uint8_t>(at[2 * i + 1]) << 8));
        if (unit == u'\0')
            break;
        name.push_back(unit);
    }
    return name;
}

// Every count must fit the bytes that follow it. O(N) over the counts only.
bool countsFit(const QByteArray& data)
{
    const qint64 size = data.size();
    qint64 at = 4;
    if (size < at)
        return false;
    // Widened to 64 bits before abs, since the lowest 32-bit value has no positive 32-bit
    // counterpart.
    const qint64 groups = std::abs(static_cast<qint64>(readInt32(data.constData())));
    at += groups * kNameBytes;
    if (at > size)
        return false;
    for (qint64 g = 0; g < groups; ++g) {
        if (at + 4 > size)
            return false;
        // A negative count is measured by its magnitude, because LoadFile steps over that many
        // entries. Two items move the position on by 4 + 2 * 84 = 172 bytes.
        const qint64 items = std::abs(static_cast<qint64>(readInt32(data.constData() + at)));
        at += 4 + items * kSymbolBytes;
        if (at > size)
            return false;
    }
    return true;
}

} // namespace

UserCom::UserCom()
{
    static const KtTextRow word[] = {{u"Portfolio", u"自选", u"自選"}};
    KtFillTexts(texts_, word);
}

bool UserCom::SameCommodity(const quonda::SymBaseW& a, const quonda::SymBaseW& b)
{
    return a.mExch == b.mExch && a.sExch == b.sExch && a.symbol() == b.symbol();
}

bool UserCom::AddGroup(const char16_t* name)
{
    if (names_.size() >= maxGroups_)
        return false;
    std::u16string text;
    if (name) {
        text = name;
    } else {
        char16_t buffer[kNameField] = {};
        MakeDefaultGroupName(buffer);
        text = buffer;
    }
    if (text.size() > kNameLength)
        text.resize(kNameLength);
    names_.push_back(std::move(text));
    slots_.push_back(0);
    lists_.emplace_back();
    changed_ = 1;
    return true;
}

bool UserCom::DeleteGroup(std::uint16_t group)
{
    if (group < names_.size()) {
        names_.erase(names_.begin() + group);
        slots_.erase(slots_.begin() + group);
        lists_.erase(lists_.begin() + group);
    } else {
        names_.clear();
        slots_.clear();
        lists_.clear();
    }
    changed_ = 1;
    return true;
}

int UserCom::AddSymbol(const quonda::SymBaseW* symbol, std::uint16_t group, bool append)
{
    if (group >= lists_.size())
        return kNoGroup;
    std::vector<quonda::SymBaseW>& list = lists_[group];
    if (list.size() >= kMaxGroupSymbols)
        return kGroupFull;
    // Tested after the size, so a null symbol for a full group reports kGroupFull.
    if (!symbol)
        return kNoGroup;
    if (std::any_of(list.begin(), list.end(), [symbol](const quonda::SymBaseW& s) { return SameCommodity(s, *symbol); }))
        return kDuplicate;
    list.insert(append ? list.end() : list.begin(), *symbol);
    changed_ = 1;
    return kAdded;
}

bool UserCom::DeleteSymbol(std::uint16_t item, std::uint16_t group)
{
    if (group >= lists_.size() || item >= lists_[group].size())
        return false;
    lists_[group].erase(lists_[group].begin() + item);
    changed_ = 1;
    return true;
}

bool UserCom::SwapGroups(std::uint16_t a, std::uint16_t b)
{
    if (a >= lists_.size() || b >= lists_.size())
        return false;
    std::swap(lists_[a], lists_[b]);
    changed_ = 1;
    if (a >= names_.size() || b >= names_.size())
        return false;
    std::swap(names_[a], names_[b]);
    return true;
}

bool UserCom::SwapSymbols(std::uint16_t group, std::uint16_t a, std::uint16_t b)
{
    if (group >= lists_.size())
        return false;
    changed_ = 1;
    std::vector<quonda::SymBaseW>& list = lists_[group];
    if (a >= list.size() || b >= list.size())
        return false;
    std::swap(list[a], list[b]);
    return true;
}

// The number is the count of groups plus one, not a search for an unused name: with two groups
// present the English result is Portfolio3.
void UserCom::MakeDefaultGroupName(char16_t* buffer)
{
    if (!buffer || names_.size() >= maxGroups_)
        return;
    std::u16string name = texts_.GetText(0);
    name += QString::number(names_.size() + 1).toStdU16String();
    name.resize(std::min(name.size(), kNameLength));
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
}

bool UserCom::RenameGroup(std::uint16_t group, std::u16string_view name)
{
    if (group >= names_.size() || name.size() > kNameLength)
        return false;
    names_[group] = name;
    changed_ = 1;
    return true;
}

bool UserCom::SaveFile(const std::u16string& path)
{
    QByteArray out;
    appendInt32(out, static_cast<std::int32_t>(names_.size()));
    for (const std::u16string& name : names_) {
        // Zeroed anew for each name, so the units after a short name are stored as zeros and the
        // last unit always ends the text.
        char16_t field[kNameField] = {};
        std::copy_n(name.begin(), std::min(name.size(), kNameLength), field);
        for (char16_t unit : field) {
            out.append(static_cast<char>(unit & 0xFF));
            out.append(static_cast<char>(unit >> 8));
        }
    }
    for (const std::vector<quonda::SymBaseW>& list : lists_) {
        appendInt32(out, static_cast<std::int32_t>(list.size()));
        for (const quonda::SymBaseW& s : list)
            out.append(reinterpret_cast<const char*>(&s), kSymbolBytes);   // little-endian host
    }
    QSaveFile file(q(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result need not be tested here: QSaveFile remembers a failed write, and commit then
    // returns false and leaves the old file in place.
    file.write(out);
    if (!file.commit())
        return false;
    // Cleared only once the new file is in place, so a failed save leaves the edits marked as
    // unsaved.
    changed_ = 0;
    return true;
}

bool UserCom::LoadFile(const std::u16string& path)
{
    // The old lists go first, so a missing or damaged file leaves an empty set. The call is
    // virtual and lets UserComRadar drop its own rows per group as well.
    DeleteGroup(kAllGroups);
    changed_ = 0;
    QFile file(q(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (!countsFit(data))
        return false;

    // The reads below need no bounds checks, because countsFit has walked the same counts and
    // record sizes. A negative group count runs neither loop and loads an empty set.
    const char* at = data.constData();
    const std::int32_t groups = readInt32(at);
    at += 4;
    const bool traditional = texts_.IsTraditional();
    for (std::int32_t g = 0; g < groups; ++g, at += kNameBytes) {
        // Names follow the script of the reader's interface language.
        std::u16string name = readName(at);
        if (traditional)
            ToTraditionalChinese(name);
        else
            ToSimplifiedChinese(name);
        // What the field holds beside its terminator, as a save writes it: a name that fills
        // the whole field, or grew in the conversion, would otherwise change at the next save.
        if (name.size() > kNameLength)
            name.resize(kNameLength);
        names_.push_back(std::move(name));
        slots_.push_back(0);
        lists_.emplace_back();
    }
    for (std::int32_t g = 0; g < groups; ++g) {
        const std::int32_t items = readInt32(at);
        at += 4;
        // A negative count loads nothing; its entries are skipped.
        for (std::int32_t i = 0; i < std::abs(items); ++i, at += kSymbolBytes) {
            if (items < 0)
                continue;
            // Copied into a proper object because the position in the file need not be aligned for
            // the type. The forced terminator ends a code that fills its whole field.
            quonda::SymBaseW s;
            std::memcpy(&s, at, kSymbolBytes);
            s.Symbol[std::size(s.Symbol) - 1] = u'\0';
            lists_[static_cast<std::size_t>(g)].push_back(s);
        }
    }
    // A stored set keeps at most three groups: the last is always the caller's positions group.
    while (names_.size() >= maxGroups_)
        DeleteGroup(static_cast<std::uint16_t>(names_.size() - 1));
    // A file of four groups has just lost its fourth, and DeleteGroup raised the flag for it;
    // loading is not an edit, so it is lowered again.
    changed_ = 0;
    return true;
}

void UserCom::Complete(const char16_t* positionsName)
{
    bool added = false;
    // With two groups loaded this adds Portfolio3 and Portfolio4 in English, and the latter then
    // takes positionsName. A set that is already full keeps its last name.
    while (names_.size() < maxGroups_ && AddGroup(nullptr))
        added = true;
    if (added && positionsName && !names_.empty())
        names_.back() = std::u16string(positionsName).substr(0, kNameLength);
    changed_ = 0;
}

void UserCom::ReplaceLastGroup(const std::vector<quonda::SymBaseW>& symbols)
{
    if (lists_.empty())
        return;
    // The positions are the trading control's, not the user's: the lists do not count as changed.
    lists_.back() = symbols;
}

} // namespace tessel
