#include "ordaxis/core/report_index.h"

#include "basic/key_hash.h"

#include <charconv>

namespace ordaxis {

namespace {

// The key arrays hold 50 bytes (the order tag 51) with their terminator.
std::string cut(std::string_view text, std::size_t width = 49)
{
    return std::string(text.substr(0, width));
}

std::uint64_t rowHash(const tagORDERREPORT* row)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(row));
}

// The key-number form: trading day, transaction kind, key number, sub code and order tag.
bool sameKeyNoForm(const ReportKey& a, const ReportKey& b)
{
    return a.bdate == b.bdate && a.TranType == b.TranType && a.KeyNo == b.KeyNo && a.scoden == b.scoden &&
           a.OrderInfo == b.OrderInfo;
}

// The sheet form: trading day, branch, order sheet and order tag.
bool sameSheetForm(const ReportKey& a, const ReportKey& b)
{
    return a.bdate == b.bdate && a.BranchNo == b.BranchNo && a.OrderSheet == b.OrderSheet &&
           a.OrderInfo == b.OrderInfo;
}

} // namespace

ReportKey ReportKey::Of(const tagORDERREPORT& r)
{
    ReportKey key;
    key.KeyNo = cut(r.KeyNo.view());
    key.OrderSheet = cut(r.OrderSheet.view());
    key.BranchNo = cut(r.BranchNo.view());
    key.scoden = cut(r.scoden.view());
    key.OrderInfo = cut(r.OrderInfo.view(), 50);
    key.bdate = static_cast<std::uint32_t>(r.bdate);
    key.TranType = r.TranType;
    return key;
}

std::uint64_t ReportKey::keyNoHash() const
{
    if (!keyNoHashed_) {
        keyNoHash_ = basic::KeyHash().add(bdate).add(TranType).add(KeyNo).add(scoden).add(OrderInfo).value();
        keyNoHashed_ = true;
    }
    return keyNoHash_;
}

std::uint64_t ReportKey::sheetHash() const
{
    if (!sheetHashed_) {
        sheetHash_ = basic::KeyHash().add(bdate).add(BranchNo).add(OrderSheet).add(OrderInfo).value();
        sheetHashed_ = true;
    }
    return sheetHash_;
}

ReportRowIndex::Entry* ReportRowIndex::entryOf(const tagORDERREPORT* row)
{
    if (recent_ && recent_->row == row)
        return recent_;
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
        if (e->ownsSheet && sameSheetForm(e->key, key))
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
        if (e->live && (!best || e->seq < best->seq) && (!onlyUnsheeted || !e->key.hasSheet()) &&
            sameKeyNoForm(e->key, key))
            best = e;
    });
    return best;
}

void ReportRowIndex::Insert(tagORDERREPORT* row, ReportKey key)
{
    if (Entry* entry = entryOf(row))
        enter(*entry, std::move(key));
    else
        Add(row, std::move(key));
}

void ReportRowIndex::Add(tagORDERREPORT* row, ReportKey key)
{
    Entry& entry = entries_.push_back(Entry{row, {}, 0, false, false});
    enter(entry, std::move(key));
}

void ReportRowIndex::enter(Entry& entry, ReportKey key)
{
    if (!entry.live)
        ++live_;
    entry.live = true;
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
    entry.key = std::move(key);
    recent_ = &entry;
}

void ReportRowIndex::Erase(tagORDERREPORT* row)
{
    Entry* entry = entryOf(row);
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
    s.assign(account.substr(0, kWidth));
    s += '\0';
    s.append(branchNo.substr(0, kWidth));
    s += '\0';
    s.append(symbol.substr(0, kWidth));
    s += '\0';
    // The exchange as five digits, so that keys of one text part sort by it.
    char digits[5] = {'0', '0', '0', '0', '0'};
    char number[5];
    const auto end = std::to_chars(number, number + sizeof number, mExch).ptr;
    const auto n = static_cast<std::size_t>(end - number);
    std::copy(number, end, digits + (5 - n));
    s.append(digits, 5);
}

} // namespace ordaxis
