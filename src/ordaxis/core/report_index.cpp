/*
 * Finds the report row of an order by either of two key forms, and builds the sortable text key of
 * the symbol groups. ReportKey packs its texts and hashes them; ReportRowIndex lists its entries
 * under those hashes and compares each candidate with the entry's current key. Insert and Add both
 * end in enter, which numbers the entry and settles who owns the sheet form. The listings point
 * into entries_, so the two must be emptied together. Even the const look-ups write recent_, so
 * simultaneous readers need a lock.
 */
#include "ordaxis/core/report_index.h"

#include "basic/key_hash.h"

#include <charconv>
#include <cstring>

namespace ordaxis {

namespace {

// The address itself serves as the hash; entryOf still compares the row pointers.
std::uint64_t rowHash(const tagORDERREPORT* row)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(row));
}

} // namespace

ReportKey::ReportKey(std::string_view keyNo, std::string_view orderSheet, std::string_view branchNo,
                     std::string_view scoden, std::string_view orderInfo, std::uint32_t bdate, char tranType)
    : bdate_(bdate), tranType_(tranType)
{
    // The key arrays hold 50 bytes (the order tag 51) with their terminator.
    constexpr std::size_t kWidth = 49;
    // The order must match the Text enum, because text() finds a text by its position here.
    const std::string_view texts[kTexts] = {keyNo.substr(0, kWidth), orderSheet.substr(0, kWidth),
                                            branchNo.substr(0, kWidth), scoden.substr(0, kWidth),
                                            orderInfo.substr(0, kWidth + 1)};
    std::size_t total = 0;
    for (const std::string_view t : texts)
        total += t.size();
    static_assert(4 * 49 + 50 <= 255, "the offsets fit one byte each");
    char* to = inside_;
    if (total > kInline) {
        heap_.reset(new char[total]);
        to = heap_.get();
    }
    std::size_t at = 0;
    for (int t = 0; t < kTexts; ++t) {
        // Texts of 5, 2 and 4 bytes start at 0, 5 and 7, and the next at 11; a text's length is
        // the distance to the next start, so no terminators are stored.
        start_[t] = static_cast<std::uint8_t>(at);
        std::memcpy(to + at, texts[t].data(), texts[t].size());
        at += texts[t].size();
    }
    start_[kTexts] = static_cast<std::uint8_t>(at);
    // Computed from the packed, already cut texts, so the block and start_ must be complete by
    // now. The fields are those sameKeyNoForm compares: keys equal in that form must hash alike.
    keyNoHash_ = basic::KeyHash().add(bdate_).add(tranType_).add(text(kKeyNo)).add(text(kScoden)).add(text(kInfo)).value();
    // Without a sheet sheetHash_ stays 0; callers test hasSheet before using it.
    if (hasSheet())
        sheetHash_ = basic::KeyHash().add(bdate_).add(text(kBranch)).add(text(kSheet)).add(text(kInfo)).value();
}

ReportKey::ReportKey(const ReportKey& other)
    : keyNoHash_(other.keyNoHash_), sheetHash_(other.sheetHash_), bdate_(other.bdate_), tranType_(other.tranType_)
{
    std::memcpy(start_, other.start_, sizeof start_);
    // The last offset is the total length, so the copy allocates exactly what is used, and only
    // when the source's texts are on the heap.
    const std::size_t total = start_[kTexts];
    char* to = inside_;
    if (other.heap_) {
        heap_.reset(new char[total]);
        to = heap_.get();
    }
    std::memcpy(to, other.bytes(), total);
}

ReportKey& ReportKey::operator=(const ReportKey& other)
{
    if (this != &other) {
        // The copy is made before anything here changes, so a failed allocation leaves this key as
        // it was.
        ReportKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ReportKey ReportKey::Of(const tagORDERREPORT& r)
{
    return ReportKey(r.KeyNo.view(), r.OrderSheet.view(), r.BranchNo.view(), r.scoden.view(), r.OrderInfo.view(),
                     static_cast<std::uint32_t>(r.bdate), r.TranType);
}

bool ReportKey::sameKeyNoForm(const ReportKey& b) const
{
    return bdate_ == b.bdate_ && tranType_ == b.tranType_ && text(kKeyNo) == b.text(kKeyNo) &&
           text(kScoden) == b.text(kScoden) && text(kInfo) == b.text(kInfo);
}

bool ReportKey::sameSheetForm(const ReportKey& b) const
{
    return bdate_ == b.bdate_ && text(kBranch) == b.text(kBranch) && text(kSheet) == b.text(kSheet) &&
           text(kInfo) == b.text(kInfo);
}

ReportRowIndex::Entry* ReportRowIndex::entryOf(const tagORDERREPORT* row)
{
    // Saves the address listing in the usual merge, where the row was found just before.
    if (recent_ && recent_->row == row)
        return recent_;
    // Catches up on entries added since the last look-up by row. The listing keeps their
    // addresses, which therefore must not move as entries_ grows.
    for (; rowsListed_ < entries_.size(); ++rowsListed_) {
        Entry& entry = entries_[rowsListed_];
        byRow_.add(rowHash(entry.row), &entry);
    }
    Entry* found = nullptr;
    byRow_.forEach(rowHash(row), [&](Entry* e) {
        if (e->row == row)
            found = e;
    });
    return found;
}

ReportRowIndex::Entry* ReportRowIndex::sheetOwner(const ReportKey& key) const
{
    Entry* owner = nullptr;
    bySheet_.forEach(key.sheetHash(), [&](Entry* e) {
        // No test of live is needed, because Erase clears ownsSheet as well. The key comparison
        // turns away listings left from an earlier key.
        if (e->ownsSheet && e->key.sameSheetForm(key))
            owner = e;
    });
    return owner;
}

tagORDERREPORT* ReportRowIndex::Find(const ReportKey& key) const
{
    if (key.hasSheet()) {
        if (Entry* owner = sheetOwner(key)) {
            recent_ = owner;
            return owner->row;
        }
    }
    // Without a sheet on either side the key-number form decides: against every row when the
    // key has no sheet, against the rows without one otherwise; the earliest entered answers.
    Entry* best = earliestByKeyNo(key, key.hasSheet());
    if (!best)
        return nullptr;
    recent_ = best;
    return best->row;
}

tagORDERREPORT* ReportRowIndex::FindWithoutSheet(const ReportKey& key) const
{
    // Passing false lets rows that have a sheet answer too. mergeOrderReport uses this to find a
    // row entered before its order had a sheet, then enters it again under the full key.
    Entry* best = earliestByKeyNo(key, false);
    if (!best)
        return nullptr;
    recent_ = best;
    return best->row;
}

ReportRowIndex::Entry* ReportRowIndex::earliestByKeyNo(const ReportKey& key, bool onlyUnsheeted) const
{
    Entry* best = nullptr;
    byKeyNo_.forEach(key.keyNoHash(), [&](Entry* e) {
        // Of two rows numbered 3 and 7 under one form, 3 answers; once that row is entered again
        // it gets a higher number, and 7 answers.
        if (e->live && (!best || e->seq < best->seq) && (!onlyUnsheeted || !e->key.hasSheet()) &&
            e->key.sameKeyNoForm(key))
            best = e;
    });
    return best;
}

void ReportRowIndex::Insert(tagORDERREPORT* row, ReportKey key)
{
    // An erased row still has its entry, which is reused here and becomes live again.
    if (Entry* entry = entryOf(row))
        enter(*entry, std::move(key));
    else
        Add(row, std::move(key));
}

void ReportRowIndex::Add(tagORDERREPORT* row, ReportKey key)
{
    // The row must be new to the index: a second entry for it would be counted twice, and Erase
    // would mark only one of them.
    Entry& entry = entries_.push_back(Entry{row, {}, 0, false, false});
    enter(entry, std::move(key));
}

void ReportRowIndex::enter(Entry& entry, ReportKey key)
{
    if (!entry.live)
        ++live_;
    entry.live = true;
    // Cleared first, so a row whose new key has no sheet stops answering for its old one.
    entry.ownsSheet = false;
    entry.seq = ++seq_;
    byKeyNo_.add(key.keyNoHash(), &entry);
    if (key.hasSheet()) {
        // The sheet form names one row: the one entered last under it.
        if (Entry* previous = sheetOwner(key))
            previous->ownsSheet = false;
        entry.ownsSheet = true;
        bySheet_.add(key.sheetHash(), &entry);
    }
    // Moved last, since the listings and sheetOwner above still read key. Listings under the old
    // key remain and fail the comparison from here on.
    entry.key = std::move(key);
    recent_ = &entry;
}

void ReportRowIndex::Erase(tagORDERREPORT* row)
{
    Entry* entry = entryOf(row);
    // A second Erase of the same row stops here, so live_ is lowered once.
    if (!entry || !entry->live)
        return;
    entry->live = false;
    entry->ownsSheet = false;
    --live_;
}

void ReportRowIndex::clear()
{
    byRow_.clear();
    byKeyNo_.clear();
    bySheet_.clear();
    entries_.clear();
    // If this kept its old value, entryOf would skip that many new entries and not find their
    // rows.
    rowsListed_ = 0;
    seq_ = 0;
    live_ = 0;
    recent_ = nullptr;
}

std::string GroupKeyOf(std::string_view branchNo, std::string_view account, std::string_view symbol,
                       std::uint16_t mExch)
{
    std::string s;
    GroupKeyInto(s, branchNo, account, symbol, mExch);
    return s;
}

void GroupKeyInto(std::string& s, std::string_view branchNo, std::string_view account, std::string_view symbol,
                  std::uint16_t mExch)
{
    constexpr std::size_t kWidth = 49;   // the key arrays hold 50 bytes with their terminator
    // The account leads although the branch is the first parameter; the order of the parts decides
    // how the groups sort.
    s.assign(account.substr(0, kWidth));
    s += '\0';
    s.append(branchNo.substr(0, kWidth));
    s += '\0';
    s.append(symbol.substr(0, kWidth));
    s += '\0';
    // The exchange as five digits, so that keys of one text part sort by it.
    char digits[5] = {'0', '0', '0', '0', '0'};
    // Five characters hold the largest value, 65535, and to_chars writes no terminator.
    char number[5];
    const auto end = std::to_chars(number, number + sizeof number, mExch).ptr;
    const auto n = static_cast<std::size_t>(end - number);
    // Right-aligned over the zeros: 42 has two digits, goes to offset 3 and gives "00042".
    // Unpadded, "1000" would sort before "42".
    std::copy(number, end, digits + (5 - n));
    s.append(digits, 5);
}

} // namespace ordaxis
