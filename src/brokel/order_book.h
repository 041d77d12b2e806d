#pragma once
// The order book of the logged-in connection: one entry per order the server reports, with its
// action, deal and error rows; the report log of real-time replies; the condition orders.
// An order is matched by several keys (order sheet, key, serial, held number, condition number,
// long order number), the first match in book order winning: an index by each key gives the few
// candidates, which are then tested in book order with the full rule. O(candidates) per lookup
// instead of O(book), which a day of 10,000 orders needs.

#include "basic/entry_index.h"
#include "brokel/order_record.h"

#include <memory>
#include <string>
#include <vector>

namespace brokel {

struct ExchStateEntry;

// One real-time reply in the report log: the order it was taken for and the reply's class and
// subtype, in arrival order. The log is appended to and emptied with its orders, never searched;
// the record a reply's text is built from lives only while the reply is handled, so the log keeps
// no copy of it (a day's log would otherwise hold a full record per report and deal).
struct ReportLogItem {
    OrderEntry* Owner = nullptr;
    int16_t Class = 0;
    int16_t Subtype = 0;
};

class OrderBook {
public:
    // The hashes of the keys an order can be found under (order sheet, key, serial, condition
    // number, long order number), each slot filled when the record has that key.
    struct IdentityKeys {
        static constexpr int kCount = 5;
        uint64_t hash[kCount] = {};
        uint8_t present = 0; // bit per filled slot
        bool held = false;   // (as listed) the entry is in held_
    };

    OrderEntry* findOrder(const OrderRecord& probe) const;
    // The same, handing out the keys of probe it looked under: addEntry takes them for probe
    // added unchanged, which spares working them out again.
    OrderEntry* findOrder(const OrderRecord& probe, IdentityKeys& probeKeys) const;
    OrderEntry* findConditionOrder(const OrderRecord& probe) const;
    static int findErrorRow(const OrderEntry& e, const OrderRecord& r);
    static int findActionRow(const OrderEntry& e, const OrderRecord& r);
    static int findDealRow(const OrderEntry& e, const OrderRecord& r);

    // Appends a new entry whose main record is r; its references are the client's to resolve.
    // keys: r's keys from findOrder, or null.
    OrderEntry& addEntry(const OrderRecord& r, const IdentityKeys* keys = nullptr);
    OrderEntry* findBySerial(const char* serial) const;
    // Indexes an entry under its current keys; every merge that changed an entry calls it.
    void touch(OrderEntry& e) { touch(e, identityKeys(e.Main)); }

    // Notes in the report log that a real-time reply of class-subtype cls-sub was taken for e.
    void logReport(OrderEntry* e, int cls, int sub) { reportLog_.push_back({e, static_cast<int16_t>(cls), static_cast<int16_t>(sub)}); }

    ConditionRow* findCondition(int32_t date, int32_t serial) const;
    ConditionRow& addCondition(int32_t date, int32_t serial);

    const std::vector<PoolPtr<OrderEntry>>& entries() const { return entries_; }
    const std::vector<ReportLogItem>& reportLog() const { return reportLog_; }
    void clear();
    // Drops the entries of one account (type by the account-type rule).
    void clearAccount(char type, const std::string& branch, const std::string& account);

    static int cancelledQty(const OrderEntry& e);
    static int remainingQty(const OrderEntry& e);
    static int changedQty(const OrderEntry& e, const OrderRecord& r);
    // Whether the order can still be changed or cancelled: the server's flag when it sent one;
    // else judged against the exchange state of the order's market (none: 'N'); an order whose
    // second leg has a row in the library's own symbol table cannot be.
    static char validFlag(const OrderEntry& e, const ExchStateEntry* state);
    // The quantity-weighted mean price of the last leg's deals, with decimals places; "" when none.
    static std::string averageDealPrice(const OrderEntry& e, int decimals);

private:
    static IdentityKeys identityKeys(const OrderRecord& r);
    void touch(OrderEntry& e, const IdentityKeys& keys);
    void rebuildIndex();

    // Entries and their rows live here; declared first, so it goes last.
    std::unique_ptr<RecordPool> pool_ = std::make_unique<RecordPool>();
    std::vector<PoolPtr<OrderEntry>> entries_;
    // Entries by the hash of each identity key ("kind|branch|account|value"). An entry may also
    // stay listed under a key it no longer has, and two keys may share a hash: candidates are
    // always tested with the full rule.
    basic::EntryIndex<OrderEntry> index_;
    std::vector<OrderEntry*> held_; // entries that carried a held-order number
    // By entry Seq: the last key of each kind the entry was listed under, so that a merge that
    // kept the keys adds nothing to the index.
    std::vector<IdentityKeys> listed_;
    // Scratch of the look-ups, kept to spare an allocation per look-up.
    mutable std::vector<OrderEntry*> candidateScratch_;
    uint64_t nextSeq_ = 0;
    std::vector<ReportLogItem> reportLog_;
    std::vector<std::unique_ptr<ConditionRow>> conditions_;
};

} // namespace brokel
