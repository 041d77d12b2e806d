// What the trailing close offers to close of a position, by position kind.
#include "ordaxis/strategy/close_rows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ordaxis;

// A position record counts only if it matches the window's account and commodity, so the fixture
// holds one of each and add() makes records that already match both. A test then sets just the
// fields that matter to it, runs StockCloseRows or FutureCloseRows over the list, and checks the
// quantity of each row, which rows are shown and which one is preselected.
struct CloseFixture {
    CloseFixture()
    {
        account.AccountType = 'T';
        account.BranchNo.Assign("9A95");
        account.Account.Assign("0012345");
        commodity.Symbol = u"2330";
        commodity.Exch = 1;
    }
    template <typename Record>
    Record& add(ListBase<Record>& list, char type = 'T')
    {
        Record* r = list.Add();
        r->AccountType = type;
        r->mExch = commodity.Exch;
        r->BranchNo.Assign("9A95");
        r->Account.Assign("0012345");
        r->Symbol.Assign("2330");
        return *r;
    }
    tagSETACCOUNTEVENT account;
    _KT_SYMINFO commodity;
};

TEST(CloseRows, SecuritiesRowsByPositionKind)
{
    using Stock = tagSETOPENINTERESTEVENTSTOCK;
    struct Case {
        const char* what;
        std::function<void(CloseFixture&, ListBase<Stock>&)> fill;
        int selected;
        // Indexed by row constant and counted in board lots of 1,000 shares, while the records
        // hold shares.
        std::array<std::int32_t, kCloseRowCount> quantity;
    } cases[] = {
        {"cash long: today's balance with the sells filled less the sells working",
         [](CloseFixture& f, ListBase<Stock>& l) {
             // 5000 + 2000 - 1000 = 6000 shares, so 6 lots.
             Stock& s = f.add(l);
             s.BuyStockBalanceToday = 5000;
             s.StockMatchSell = 2000;
             s.StockTrustSell = 1000;
         },
         kCashLong, {6, 0, 0, 0, 0, 0}},
        {"only margin purchases: the margin row first",
         [](CloseFixture& f, ListBase<Stock>& l) {
             // 4000 - 1000 leaves 3 lots in the margin row, and the 2000 fills the last row with
             // 2. Both can be closed, yet the margin row is the one selected.
             Stock& s = f.add(l);
             s.FinaBalanceYesterday = 4000;
             s.FinaTrustSell = 1000;
             s.SecuMatchSell = 2000;
         },
         kMarginPurchase, {0, 0, 3, 0, 0, 2}},
        {"short rows, the cash short first",
         [](CloseFixture& f, ListBase<Stock>& l) {
             Stock& s = f.add(l);
             s.SellStockBalanceToday = 2000;
             s.SecuBalanceYesterday = 3000;
             s.SecuTrustBuy = 3000;   // all of it being bought back: nothing to close
         },
         kCashShort, {0, 2, 0, 0, 0, 0}},
        {"a record without a row to close gives way to a later one",
         [](CloseFixture& f, ListBase<Stock>& l) {
             // 999 shares make 0 whole lots, so the search goes on to the second record instead of
             // ending with nothing selected.
             f.add(l).BuyStockBalanceToday = 999;   // under one board lot
             f.add(l).FinaMatchBuy = 2000;
         },
         kTodayMargin, {0, 0, 0, 0, 2, 0}},
        {"other accounts, kinds and markets are not the window's",
         [](CloseFixture& f, ListBase<Stock>& l) {
             // The first record differs in account type, the second in account number. With no
             // match left, selected is -1.
             f.add(l, 'F').BuyStockBalanceToday = 2000;
             Stock& other = f.add(l);
             other.Account.Assign("0099999");
             other.BuyStockBalanceToday = 2000;
         },
         -1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CloseFixture f;
        ListBase<Stock> list;
        c.fill(f, list);
        const CloseRows rows = StockCloseRows(list, f.account, f.commodity);
        EXPECT_EQ(rows.selected, c.selected) << c.what;
        EXPECT_EQ(rows.quantity, c.quantity) << c.what;
        for (int r = 0; r < kCloseRowCount; ++r)
            EXPECT_EQ(rows.shown[std::size_t(r)], c.quantity[std::size_t(r)] > 0) << c.what << " row " << r;
    }
}

TEST(CloseRows, FuturesTakeTodaysLongAndShortOfTheFirstMatchingRecord)
{
    using Future = tagSETOPENINTERESTEVENTOPTION;
    CloseFixture f;
    f.account.AccountType = 'F';
    // Set before the records are added, because add() copies the exchange from the commodity.
    f.commodity = {u"FITX01", 2, 0, {}, {}, 0, 0, 0, {}};
    ListBase<Future> list;
    Future& first = f.add(list, 'F');
    // add() writes the stock symbol, which would not match this commodity.
    first.Symbol.Assign("FITX01");
    first.OILongToday = 3;
    Future& second = f.add(list, 'F');
    second.Symbol.Assign("FITX01");
    second.OIShortToday = 4;
    // Records are not merged: the second one matches too, but its 4 short stay out and the short
    // row remains hidden.
    CloseRows rows = FutureCloseRows(list, f.account, f.commodity);
    EXPECT_EQ(rows.selected, kCashLong);
    EXPECT_EQ(rows.quantity[kCashLong], 3);
    EXPECT_FALSE(rows.shown[kCashShort]);
    // Closing takes the opposite side, so a long is sold and a short bought back.
    EXPECT_EQ(CloseRows::sideOf(kCashLong), 'S');

    first.OILongToday = 0;
    first.OIShortToday = 2;
    rows = FutureCloseRows(list, f.account, f.commodity);
    EXPECT_EQ(rows.selected, kCashShort);
    EXPECT_EQ(rows.quantity[kCashShort], 2);
    EXPECT_EQ(CloseRows::sideOf(kCashShort), 'B');
}

} // namespace
