#pragma once
// The order book of the logged-in connection: one entry per order the server reports, with its
// action, deal and error rows; the report log of single-reply copies; the condition orders.
// Lookups are linear in book order, as the server's reports are matched by several keys.

#include "brokel/order_record.h"

#include <memory>
#include <string>
#include <vector>

namespace brokel {

class OrderBook {
public:
    OrderEntry* findOrder(const OrderRecord& probe) const;
    OrderEntry* findConditionOrder(const OrderRecord& probe) const;
    static int findErrorRow(const OrderEntry& e, const OrderRecord& r);
    static int findActionRow(const OrderEntry& e, const OrderRecord& r);
    static int findDealRow(const OrderEntry& e, const OrderRecord& r);

    // Appends a new entry whose main record is r, with its references resolved.
    OrderEntry& addEntry(const OrderRecord& r);
    void resolveRefs(OrderEntry& e);
    OrderEntry* findBySerial(const char* serial) const;

    // Appends a single-reply copy owned by e; the copy stays valid while the book lives.
    OrderRecord& logCopy(const OrderRecord& r, OrderEntry* e);

    ConditionRow* findCondition(int32_t date, int32_t serial) const;
    ConditionRow& addCondition(int32_t date, int32_t serial);

    const std::vector<std::unique_ptr<OrderEntry>>& entries() const { return entries_; }
    const std::vector<std::unique_ptr<OrderRecord>>& reportLog() const { return reportLog_; }
    void clear();
    // Drops the entries of one account (type by the account-type rule).
    void clearAccount(char type, const std::string& branch, const std::string& account);

    static int cancelledQty(const OrderEntry& e);
    static int remainingQty(const OrderEntry& e);
    static int changedQty(const OrderEntry& e, const OrderRecord& r);
    static char validFlag(const OrderEntry& e);
    // The quantity-weighted mean price of the last leg's deals, with decimals places; "" when none.
    static std::string averageDealPrice(const OrderEntry& e, int decimals);

private:
    std::vector<std::unique_ptr<OrderEntry>> entries_;
    std::vector<std::unique_ptr<OrderRecord>> reportLog_;
    std::vector<std::unique_ptr<ConditionRow>> conditions_;
};

} // namespace brokel
