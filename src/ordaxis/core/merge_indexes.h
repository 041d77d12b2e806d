#pragma once
// The look-ups the report merge makes over its lists, indexed so that a trading day of orders
// merges in O(n log n) rather than by a walk from the first row for every text. Each answers
// what that walk would: the first row, in list order, that matches.

#include "ordaxis/core/row_index.h"

namespace ordaxis {

// Finds the row of the order a text names: by its order sheet, else its order number, else its
// key number, among the rows whose head (the fields that must match as well) equals the text's.
class OrderFinder {
public:
    OrderFinder(RowKey bySheet, RowKey byOrderNo, RowKey byKeyNo);

    tagORDERREPORT* find(const tagORDERREPORT& text);
    void add(tagORDERREPORT* row);
    // A row whose key fields were all copied from copiedFrom (see FirstRowIndex::add).
    void add(tagORDERREPORT* row, const tagORDERREPORT& copiedFrom);
    void update(tagORDERREPORT* row);
    void clear();

private:
    enum { kBySheet, kByOrderNo, kByKeyNo };
    FirstRowIndex rows_;
};

struct MergeIndexes {
    MergeIndexes();
    void clear();

    OrderFinder reports, reportsS;   // ReportRows, ReportRowsS: branch and account
    OrderFinder deals, dealsS;       // DealRows, DealRowsS: also market, symbol and leg
    FirstRowIndex orderDetails, orderDetailsS, dealPrices, dealPricesS;
};

} // namespace ordaxis
