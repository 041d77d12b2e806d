#pragma once
// The index of the report rows. An order is known first by its key number (the server has not
// yet given it an order sheet) and later by its order sheet, so two keys name the same order in
// one of two ways:
//   - when either key lacks an order sheet ("--"): same trading day, transaction kind, key
//     number, sub code and order tag;
//   - otherwise: same trading day, branch, order sheet and order tag.
// Those rules do not give one total order, so the index keeps two maps: every row under its
// key-number form, and the rows that have an order sheet also under their sheet form. A look-up
// costs two map searches (O(log n)). Each row has exactly one key at a time.
//
// GroupKeyOf gives the ordered key of the per-symbol groups and of the positions: account,
// branch, symbol (bytewise) and then the main exchange.

#include "ordaxis/core/trading_records.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ordaxis {

struct ReportKey {
    std::string KeyNo, OrderSheet, BranchNo, scoden, OrderInfo;   // each cut to its array width
    std::uint32_t bdate = 0;
    char TranType = ' ';

    // The key of a record; with withoutSheet its order sheet counts as not given.
    static ReportKey Of(const tagORDERREPORT& record, bool withoutSheet = false);
    bool hasSheet() const { return OrderSheet != "--"; }
};

class ReportRowIndex {
public:
    // The row of that order, or null.
    tagORDERREPORT* Find(const ReportKey& key) const;
    // Enters the row under the key (replacing the row's previous key, if any).
    void Insert(tagORDERREPORT* row, const ReportKey& key);
    // Takes the row's entry out; nothing when it has none.
    void Erase(tagORDERREPORT* row);
    void clear();
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }

private:
    static std::string byKeyNo(const ReportKey& key);
    static std::string bySheet(const ReportKey& key);

    std::multimap<std::string, tagORDERREPORT*> byKeyNo_;
    std::map<std::string, tagORDERREPORT*> bySheet_;
    std::unordered_map<const tagORDERREPORT*, ReportKey> keys_;
};

// The group and position key: texts cut to 49 bytes, '\0'-separated so that a shorter text sorts
// first, as a bytewise comparison of terminated texts does.
std::string GroupKeyOf(std::string_view branchNo, std::string_view account, std::string_view symbol,
                       std::uint16_t mExch);

} // namespace ordaxis
