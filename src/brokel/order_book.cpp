/*
 * Keeps the orders with their error, action and deal rows, and finds the entry a reply belongs to.
 * findOrder hashes the reply's identity fields, collects the entries listed under those hashes and
 * lets the fields themselves decide, oldest entry first. addEntry numbers an entry and lists its
 * hashes; when identity fields change later, touch has to list the new ones, or findOrder misses
 * the entry by them. The index holds bare pointers, so removing entries calls for a rebuild. The
 * quantity, validity and price methods compute from one entry's rows.
 */
#include "brokel/order_book.h"

#include "brokel/account_book.h"
#include "brokel/exchange_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace brokel {

namespace {

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Rows within an entry: a 'T' or 'F' probe needs the same type, any other probe matches.
bool rowTypeMatches(char probe, char row) { return (probe != 'T' && probe != 'F') || probe == row; }

// The first pair of fields that both records carry decides alone. Two different order sheets mean
// no match, even if the key numbers agree. OrderNo decides only when it is longer than 10
// characters on both sides.
bool identityMatches(const OrderRecord& e, const OrderRecord& p) {
    if (present(e.OrderSheet) && present(p.OrderSheet)) return same(e.OrderSheet, p.OrderSheet);
    if (fieldLength(e.OrderNo) <= 10 || fieldLength(p.OrderNo) <= 10) {
        if (validKey(e.KeyNo) && validKey(p.KeyNo)) return same(e.KeyNo, p.KeyNo);
        if (e.OrderSerialCopy[0] && p.OrderSerialCopy[0]) return same(e.OrderSerialCopy, p.OrderSerialCopy);
        if (e.Tag166 != 0 && p.Tag166 != 0 && e.Status == 'H') {
            // Unless both agents start with 'H', any two nonzero Tag166 values match here, equal
            // or not.
            if (e.Agent[0] != 'H' || p.Agent[0] != 'H') return true;
            return e.Tag166 == p.Tag166;
        }
        // The entry has a valid key and the probe does not, so an equal Tag207 is not enough to
        // join them.
        if (validKey(e.KeyNo)) return false;
        return e.Tag207 != 0 && e.Tag207 == p.Tag207;
    }
    return same(e.OrderNo, p.OrderNo);
}

// A deal price as a number. A plain decimal text is read without the locale (the server writes
// '.'); anything else as strtod reads its start.
double priceValue(std::string_view price) {
    const char* text = price.data();
    const char* end = text + price.size();
    double value = 0;
    // from_chars takes no leading blank or '+', so such texts go on to strtod. That call ignores
    // the view's length: the view has to end at its field's NUL.
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error == std::errc() && stop == end) return value;
    return std::strtod(text, nullptr);
}

// Dates can only rule a match out. Tag108 is compared first, then bdate, and a date missing on
// either side leaves the match standing.
bool dateMatches(const OrderRecord& e, const OrderRecord& p) {
    if (e.Tag108 != 0 && p.Tag108 != 0) return e.Tag108 == p.Tag108;
    if (e.bdate != 0 && p.bdate != 0) return e.bdate == p.bdate;
    return true;
}

} // namespace

namespace {

// A key's 64-bit FNV-1a hash, taken over "branch|account|kind|value" without writing the text.
class KeyHash {
public:
    KeyHash& add(char c) {
        hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return *this;
    }
    KeyHash& add(std::string_view text) {
        for (const char c : text) add(c);
        return *this;
    }
    // A NUL-terminated field, hashed without measuring it first.
    KeyHash& add(const char* text) {
        for (; *text; ++text) add(*text);
        return *this;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

} // namespace

OrderBook::IdentityKeys OrderBook::identityKeys(const OrderRecord& r) {
    IdentityKeys keys;
    // Every key of a record shares its "branch|account|" start: hashed once.
    KeyHash account;
    account.add(r.BranchNo).add('|').add(r.Account).add('|');
    // The kind letter keeps equal texts of different fields apart: "12" is hashed as "k|12" for
    // KeyNo and as "n|12" for OrderNo.
    const auto put = [&](int slot, char kind, const auto& value) {
        keys.hash[slot] = KeyHash(account).add(kind).add('|').add(value).value();
        keys.present |= static_cast<uint8_t>(1u << slot);
    };
    if (present(r.OrderSheet)) put(0, 's', r.OrderSheet);
    // Any nonempty key is listed, whether validKey accepts it or not; identityMatches makes that
    // test later.
    if (r.KeyNo[0]) put(1, 'k', r.KeyNo);
    if (r.OrderSerialCopy[0]) put(2, 'o', r.OrderSerialCopy);
    if (r.Tag207 != 0) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, r.Tag207).ptr;
        put(3, '7', std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    if (r.OrderNo[0]) put(4, 'n', r.OrderNo);
    return keys;
}

// Lists the entry under the keys it does not have yet. Old hashes stay in the index, which costs
// only a wasted candidate since findOrder compares the fields again. A key going from A to B and
// back is listed twice under A; findOrder drops the duplicate.
void OrderBook::touch(OrderEntry& e, const IdentityKeys& keys) {
    if (e.Seq >= listed_.size()) listed_.resize(e.Seq + 1);
    // Most merges leave the keys as they were: only a key not listed yet costs an index probe.
    IdentityKeys& listed = listed_[e.Seq];
    for (int slot = 0; slot < IdentityKeys::kCount; ++slot) {
        const uint8_t bit = static_cast<uint8_t>(1u << slot);
        if (!(keys.present & bit) || ((listed.present & bit) && listed.hash[slot] == keys.hash[slot])) continue;
        index_.add(keys.hash[slot], &e);
        listed.hash[slot] = keys.hash[slot];
        listed.present |= bit;
    }
    // The held flag keeps an entry from being pushed twice. It stays in held_ until a rebuild,
    // even if Tag166 returns to 0.
    if (e.Main.Tag166 != 0 && !listed.held) {
        held_.push_back(&e);
        listed.held = true;
    }
}

void OrderBook::rebuildIndex() {
    index_.clear();
    held_.clear();
    // Sized by nextSeq_, not by the number of entries: Seq values of removed entries are not given
    // out again, so the numbers may have gaps.
    listed_.assign(nextSeq_, IdentityKeys{});
    for (auto& e : entries_) touch(*e);
}

OrderEntry* OrderBook::findOrder(const OrderRecord& p) const {
    IdentityKeys keys;
    return findOrder(p, keys);
}

// Also hands back the probe's keys, so that a caller who finds nothing can pass them to addEntry
// without hashing again. The scratch list is a shared member despite the const: calls must not
// overlap.
OrderEntry* OrderBook::findOrder(const OrderRecord& p, IdentityKeys& keys) const {
    std::vector<OrderEntry*>& candidates = candidateScratch_;
    candidates.clear();
    keys = identityKeys(p);
    for (int slot = 0; slot < IdentityKeys::kCount; ++slot)
        if (keys.present & (1u << slot)) index_.forEach(keys.hash[slot], [&](OrderEntry* e) { candidates.push_back(e); });
    // Held orders can match with a different Tag166, which no hash could find, so all of them join
    // the candidates.
    if (p.Tag166 != 0) candidates.insert(candidates.end(), held_.begin(), held_.end());
    // Sorting by Seq makes the oldest matching entry win, and puts repeated pointers side by side
    // for unique.
    std::sort(candidates.begin(), candidates.end(), [](const OrderEntry* a, const OrderEntry* b) { return a->Seq < b->Seq; });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (OrderEntry* entry : candidates) {
        const OrderRecord& e = entry->Main;
        if ((p.lType == 'T' || p.lType == 'F') && e.lType != p.lType) continue;
        if (!same(e.BranchNo, p.BranchNo) || !same(e.Account, p.Account)) continue;
        if (!identityMatches(e, p) || !dateMatches(e, p)) continue;
        return entry;
    }
    return nullptr;
}

OrderEntry* OrderBook::findConditionOrder(const OrderRecord& p) const {
    for (const auto& entry : entries_) {
        const OrderRecord& e = entry->Main;
        // An entry with KeyNo "!!" is matched by kdate and CondSerial alone, without type or
        // account, and is not tried by the other fields.
        if (same(e.KeyNo, "!!")) {
            if (e.kdate == p.kdate && e.CondSerial == p.CondSerial) return entry.get();
            continue;
        }
        if ((p.lType == 'T' || p.lType == 'F') && e.lType != p.lType) continue;
        if (same(e.BranchNo, p.BranchNo) && same(e.Account, p.Account) && same(e.Tag208, p.Tag208) &&
            e.kdate == p.kdate && e.Tag207 == p.Tag207)
            return entry.get();
    }
    return nullptr;
}

int OrderBook::findErrorRow(const OrderEntry& e, const OrderRecord& r) {
    for (std::size_t i = 0; i < e.Errors.size(); ++i) {
        const OrderRecord& row = e.Errors[i];
        if (rowTypeMatches(r.lType, row.lType) && same(row.BranchNo, r.BranchNo) && same(row.Account, r.Account) &&
            same(row.KeyNo, r.KeyNo) && row.kdate == r.kdate && row.ktime == r.ktime)
            return static_cast<int>(i);
    }
    return -1;
}

int OrderBook::findActionRow(const OrderEntry& e, const OrderRecord& r) {
    for (std::size_t i = 0; i < e.Actions.size(); ++i) {
        const OrderRecord& row = e.Actions[i];
        if (rowTypeMatches(r.lType, row.lType) && row.kdate == r.kdate && row.ktime == r.ktime &&
            same(row.BranchNo, r.BranchNo) && same(row.Account, r.Account) && same(row.KeyNo, r.KeyNo))
            return static_cast<int>(i);
    }
    return -1;
}

// A deal is known by its order sheet, tseno and symbol, not by key and time as error and action
// rows are.
int OrderBook::findDealRow(const OrderEntry& e, const OrderRecord& r) {
    for (std::size_t i = 0; i < e.Deals.size(); ++i) {
        const OrderRecord& row = e.Deals[i];
        if (rowTypeMatches(r.lType, row.lType) && same(row.BranchNo, r.BranchNo) && same(row.Account, r.Account) &&
            same(row.OrderSheet, r.OrderSheet) && same(row.tseno, r.tseno) && same(row.Symbol, r.Symbol))
            return static_cast<int>(i);
    }
    return -1;
}

// When keys is given it has to be the result of identityKeys for this same r. The index may keep
// the entry's address because entries_ holds pointers: growing the vector does not move the entry.
OrderEntry& OrderBook::addEntry(const OrderRecord& r, const IdentityKeys* keys) {
    auto entry = makeInPool<OrderEntry>(pool_.get(), pool_.get(), r);
    // Seq is set before touch, which uses it as the index into listed_.
    entry->Seq = nextSeq_++;
    entry->Main.Owner = entry.get();
    entries_.push_back(std::move(entry));
    OrderEntry& added = *entries_.back();
    if (keys) touch(added, *keys);
    else touch(added);
    return added;
}

OrderEntry* OrderBook::findBySerial(const char* serial) const {
    // An empty serial finds nothing, or it would match the first order without one.
    for (const auto& entry : entries_)
        if (serial[0] && same(entry->Main.OrderSerialCopy, serial)) return entry.get();
    return nullptr;
}

ConditionRow* OrderBook::findCondition(int32_t date, int32_t serial) const {
    for (const auto& row : conditions_)
        if (row->Date == date && row->Serial == serial) return row.get();
    return nullptr;
}

// Does not look for an existing row: call findCondition first, as that returns the first of two
// equal ones.
ConditionRow& OrderBook::addCondition(int32_t date, int32_t serial) {
    auto row = std::make_unique<ConditionRow>();
    row->Date = date;
    row->Serial = serial;
    conditions_.push_back(std::move(row));
    return *conditions_.back();
}

void OrderBook::clear() {
    index_.clear();
    held_.clear();
    listed_.clear();
    // Numbering can restart at 0 only because listed_ is emptied too; old marks would make touch
    // skip new keys.
    nextSeq_ = 0;
    entries_.clear();
    reportLog_.clear();
    conditions_.clear();
}

void OrderBook::clearAccount(char type, const std::string& branch, const std::string& account) {
    const auto ofAccount = [&](const OrderEntry* e) {
        return e && branch == e->Main.BranchNo && account == e->Main.Account &&
               AccountBook::typeMatches(type, e->Main.lType);
    };
    // The report log's items refer to their entry: they go with it.
    std::erase_if(reportLog_, [&](const ReportLogItem& r) { return ofAccount(r.Owner); });
    std::erase_if(entries_, [&](const PoolPtr<OrderEntry>& e) { return ofAccount(e.get()); });
    // index_ and held_ still point at the erased entries until this runs.
    rebuildIndex();
}

// The server's eqty wins over the rows. Otherwise the changes are added up and capped at the order
// quantity: with tqty 10, rows of 4 and 8 give 10, not 12.
int OrderBook::cancelledQty(const OrderEntry& e) {
    if (e.Main.eqty != 0) return e.Main.eqty;
    int sum = 0;
    for (const auto& row : e.Actions) {
        if (row.Cdi == 'I') continue;
        if (row.Status == 'X' && e.Main.Status != 'X') continue;
        sum += row.ChgQty;
    }
    return std::min(sum, e.Main.tqty);
}

int OrderBook::remainingQty(const OrderEntry& e) {
    const OrderRecord& m = e.Main;
    // The length test comes first, so positions 7 and 8 are known to lie within the code.
    const bool legCount = m.TranType == 'T' && std::strlen(m.SpreadCode) >= 10 &&
                          !(m.SpreadCode[7] == '0' && m.SpreadCode[8] == '0') && m.tmno == 2;
    const int matched = legCount ? m.LegQty : m.mqty;
    // The first nonzero quantity decides: aqty is already the remainder, lqty still needs the
    // matched part taken off. With only tqty 10, mqty 3 and a change of 2, the result is 5.
    if (m.aqty != 0) return m.aqty;
    if (m.lqty != 0) return m.lqty - matched;
    if (m.eqty != 0) return m.tqty - m.eqty - matched;
    return m.tqty - matched - cancelledQty(e);
}

// Close to cancelledQty, but eqty and the cap come from the record r, and 'X' rows are left out
// once the entry has an accepted row.
int OrderBook::changedQty(const OrderEntry& e, const OrderRecord& r) {
    if (r.eqty != 0) return r.eqty;
    if (e.Actions.empty()) return 0;
    int sum = 0;
    for (const auto& row : e.Actions) {
        if (row.Cdi == 'I') continue;
        if (row.Status == 'X' && e.AcceptedRow >= 0) continue;
        sum += row.ChgQty;
    }
    return std::min(sum, r.tqty);
}

char OrderBook::validFlag(const OrderEntry& e, const ExchStateEntry* state) {
    const OrderRecord& m = e.Main;
    // A flag already set on the order wins, even when no exchange state is known.
    if (m.valid == 'N') return 'N';
    if (m.valid == 'Y') return 'Y';
    if (!state || state->ExchState == 9 || e.SymbolRef2) return 'N';
    if (m.Status != 'W' && m.bdate < state->TradeDate) return 'N'; // an order of an earlier day
    if (remainingQty(e) == 0) return 'N';
    if ((m.Status == 'E' || m.Status == 'M') && m.Cdi == 'I') return 'N'; // a new order that failed
    // strnlen bounds the view in case the text fills its field without a NUL.
    const std::string_view fordt(m.Fordt, strnlen(m.Fordt, sizeof m.Fordt));
    if (fordt == "IOC" || fordt == "FOK") return state->ExchState == 3 ? 'Y' : 'N';
    return 'Y';
}

std::string OrderBook::averageDealPrice(const OrderEntry& e, int decimals) {
    if (e.Deals.empty()) return {};
    // Only deals with the tmno of the last row count, so the prices of different legs are not
    // mixed. Two at 100 and one at 103 give 303 / 3, or "101.00" with two decimals.
    const int32_t leg = e.Deals.back().tmno;
    double weighted = 0;
    long long qty = 0;
    for (const auto& row : e.Deals) {
        if (row.tmno != leg || !row.Price[0]) continue;
        std::string_view price = fieldView(row.Price);
        // One leading blank, 'S' or 'T' is dropped, as the number would not parse behind a letter.
        if (price[0] == ' ' || price[0] == 'S' || price[0] == 'T') price.remove_prefix(1);
        weighted += priceValue(price) * row.mqty;
        qty += row.mqty;
    }
    if (weighted == 0 || qty == 0) return {};
    // As "%.*f" writes it (a negative count of decimals means 6), without the format parser.
    const double mean = weighted / static_cast<double>(qty);
    const int places = decimals < 0 ? 6 : decimals;
    char text[64];
    // The limits keep the text within its buffer: a sign, 15 digits, the point and 20 zeros make
    // 37 characters.
    if (places <= 20 && std::abs(mean) < 1e15 && mean == std::trunc(mean)) {
        // A whole price (most deals): its digits, then the places as zeros.
        char* end = std::to_chars(text, text + 24, static_cast<long long>(mean)).ptr;
        if (places > 0) {
            *end++ = '.';
            end = std::fill_n(end, places, '0');
        }
        return std::string(text, end);
    }
    const auto [end, error] = std::to_chars(text, text + sizeof text, mean, std::chars_format::fixed, places);
    if (error == std::errc()) return std::string(text, end);
    // Reached when the number does not fit: snprintf then cuts it to 63 characters.
    std::snprintf(text, sizeof text, "%.*f", decimals, mean);
    return text;
}

} // namespace brokel
