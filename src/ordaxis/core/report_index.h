#pragma once
// The index of the report rows. An order is known first by its key number (the server has not
// yet given it an order sheet) and later by its order sheet, so two keys name the same order in
// one of two ways:
//   - when either key lacks an order sheet ("--"): same trading day, transaction kind, key
//     number, sub code and order tag;
//   - otherwise: same trading day, branch, order sheet and order tag.
// Those rules do not give one total order, so every row is listed under the hash of its
// key-number form, and the rows that have an order sheet also under the hash of their sheet
// form. A look-up reads one or two hash listings (O(1)); each candidate is checked against the
// row's current key, so listings left by an earlier key and hash collisions never answer. Each
// row has exactly one key at a time. A key hashes each form once (a report is looked up and
// entered under the same key several times), and rows are listed by address only when a
// look-up by row needs it (a merge enters the row it has just found).
//
// GroupKeyOf gives the ordered key of the per-symbol groups and of the positions: account,
// branch, symbol (bytewise) and then the main exchange.

#include "basic/entry_index.h"
#include "ordaxis/core/stable_store.h"
#include "ordaxis/core/trading_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ordaxis {

// The texts of a key lie one after another in one block: inside the key when they are short (as
// an order's mostly are), else on the heap. Both forms are hashed when the key is made.
class ReportKey {
public:
    ReportKey() = default;   // every text empty (a placeholder: never looked up)
    // Each text is cut to its array width (the order tag 50 bytes, the others 49).
    ReportKey(std::string_view keyNo, std::string_view orderSheet, std::string_view branchNo, std::string_view scoden,
              std::string_view orderInfo, std::uint32_t bdate, char tranType);
    ReportKey(const ReportKey& other);
    ReportKey& operator=(const ReportKey& other);
    ReportKey(ReportKey&&) noexcept = default;
    ReportKey& operator=(ReportKey&&) noexcept = default;

    // The key of a record.
    static ReportKey Of(const tagORDERREPORT& record);
    bool hasSheet() const { return text(kSheet) != "--"; }

    std::uint64_t keyNoHash() const { return keyNoHash_; }
    std::uint64_t sheetHash() const { return sheetHash_; }
    // The key-number form: trading day, transaction kind, key number, sub code and order tag.
    bool sameKeyNoForm(const ReportKey& other) const;
    // The sheet form: trading day, branch, order sheet and order tag.
    bool sameSheetForm(const ReportKey& other) const;

private:
    enum Text { kKeyNo, kSheet, kBranch, kScoden, kInfo, kTexts };
    static constexpr std::size_t kInline = 48;

    const char* bytes() const { return heap_ ? heap_.get() : inside_; }
    std::string_view text(Text t) const
    {
        return std::string_view(bytes() + start_[t], static_cast<std::size_t>(start_[t + 1] - start_[t]));
    }

    std::uint64_t keyNoHash_ = 0, sheetHash_ = 0;
    std::uint32_t bdate_ = 0;
    char tranType_ = ' ';
    std::uint8_t start_[kTexts + 1] = {};   // where each text starts; the last: where they end
    char inside_[kInline];
    std::unique_ptr<char[]> heap_;          // the texts, when longer than kInline in all
};

class ReportRowIndex {
public:
    // The row of that order, or null.
    tagORDERREPORT* Find(const ReportKey& key) const;
    // Find(key) as if the key's order sheet were not given: by the key-number form alone.
    tagORDERREPORT* FindWithoutSheet(const ReportKey& key) const;
    // Enters the row under the key (replacing the row's previous key, if any).
    void Insert(tagORDERREPORT* row, ReportKey key);
    // Enters a row the index has never held.
    void Add(tagORDERREPORT* row, ReportKey key);
    // Takes the row's entry out; nothing when it has none.
    void Erase(tagORDERREPORT* row);
    void clear();
    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

private:
    struct Entry {
        tagORDERREPORT* row;
        ReportKey key;
        std::uint64_t seq;   // of the last Insert: the key-number form answers with the earliest
        bool live;
        bool ownsSheet;      // the row answers for its sheet form (the last one entered under it)
    };
    Entry* entryOf(const tagORDERREPORT* row);
    void enter(Entry& entry, ReportKey key);
    // The live row that answers for the key's sheet form, if any.
    Entry* sheetOwner(const ReportKey& key) const;
    // The earliest live row of the key's key-number form; with onlyUnsheeted, among the rows
    // without an order sheet only.
    Entry* earliestByKeyNo(const ReportKey& key, bool onlyUnsheeted) const;

    StableStore<Entry> entries_;   // one per row ever entered
    basic::EntryIndex<Entry> byKeyNo_, bySheet_;
    basic::EntryIndex<Entry> byRow_;   // the entries before rowsListed_ only
    std::size_t rowsListed_ = 0;
    std::uint64_t seq_ = 0;
    std::size_t live_ = 0;
    // The entry found or entered last: a merge finds a row and then enters it again.
    mutable Entry* recent_ = nullptr;
};

// The group and position key: texts cut to 49 bytes, '\0'-separated so that a shorter text sorts
// first, as a bytewise comparison of terminated texts does.
std::string GroupKeyOf(std::string_view branchNo, std::string_view account, std::string_view symbol,
                       std::uint16_t mExch);
// The same key written into out (its text replaced): a kept buffer makes no allocation per key.
void GroupKeyInto(std::string& out, std::string_view branchNo, std::string_view account, std::string_view symbol,
                  std::uint16_t mExch);

} // namespace ordaxis
