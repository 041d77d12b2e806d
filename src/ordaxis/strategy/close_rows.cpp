// The closable rows of a position for the trailing close.
#include "ordaxis/strategy/close_rows.h"

#include "platform/codepage.h"

namespace ordaxis {

namespace {

// Works out which parts of a position can be closed and how many units of each. Both entry points
// walk a position list, keep the records whose exchange, symbol, account type, account and branch
// all fit, turn their fields into rows and then mark the first closable row. The result is a
// snapshot: it does not follow later changes in the lists.
template <typename Record>
bool matches(const Record& r, const tagSETACCOUNTEVENT& account, const _KT_SYMINFO& commodity)
{
    return r.mExch == commodity.Exch && r.AccountType == account.AccountType &&
           r.Account.view() == account.Account.view() && r.BranchNo.view() == account.BranchNo.view() &&
           platform::toWide(std::string(r.Symbol.view())) == commodity.Symbol;
}

void offer(CloseRows& rows, int row, std::int32_t base, std::int32_t quantity)
{
    // A row needs both something held and something left to close. A hidden row carries 0, so a
    // quantity above 0 is enough to tell that a row can be closed.
    rows.shown[std::size_t(row)] = base != 0 && quantity > 0;
    rows.quantity[std::size_t(row)] = rows.shown[std::size_t(row)] ? quantity : 0;
}

void selectFirst(CloseRows& rows)
{
    for (int row = 0; row < kCloseRowCount; ++row)
        if (rows.shown[std::size_t(row)]) {
            rows.selected = row;
            return;
        }
}

} // namespace

CloseRows StockCloseRows(const ListBase<tagSETOPENINTERESTEVENTSTOCK>& positions, const tagSETACCOUNTEVENT& account,
                         const _KT_SYMINFO& commodity)
{
    CloseRows rows;
    for (int i = 0; i < positions.GetCount(); ++i) {
        const tagSETOPENINTERESTEVENTSTOCK& p = *positions.GetAt(i);
        if (!matches(p, account, commodity))
            continue;
        rows = {};
        // Shares are summed before the division, which drops odd lots: 2,600 + 500 - 1,000 gives
        // 2,100 and so 2 lots, where dividing each term first would give 1.
        offer(rows, kCashLong, p.BuyStockBalanceToday / 1000,
              (p.BuyStockBalanceToday + p.StockMatchSell - p.StockTrustSell) / 1000);
        offer(rows, kMarginPurchase, p.FinaBalanceYesterday / 1000, (p.FinaBalanceYesterday - p.FinaTrustSell) / 1000);
        offer(rows, kTodayMargin, p.FinaMatchBuy / 1000, (p.FinaMatchBuy - p.SecuTrustSell) / 1000);
        offer(rows, kCashShort, p.SellStockBalanceToday / 1000,
              (p.SellStockBalanceToday + p.StockMatchBuy - p.StockTrustBuy) / 1000);
        offer(rows, kShortSale, p.SecuBalanceYesterday / 1000, (p.SecuBalanceYesterday - p.SecuTrustBuy) / 1000);
        offer(rows, kTodayShort, p.SecuMatchSell / 1000, (p.SecuMatchSell - p.FinaTrustBuy) / 1000);
        // This goes by CloseRow order, not by the order of the offers above: a shown cash short
        // row wins over a shown margin purchase.
        selectFirst(rows);
        if (rows.selected >= 0)
            break;
    }
    return rows;
}

CloseRows FutureCloseRows(const ListBase<tagSETOPENINTERESTEVENTOPTION>& positions, const tagSETACCOUNTEVENT& account,
                          const _KT_SYMINFO& commodity)
{
    CloseRows rows;
    for (int i = 0; i < positions.GetCount(); ++i) {
        const tagSETOPENINTERESTEVENTOPTION& p = *positions.GetAt(i);
        if (!matches(p, account, commodity))
            continue;
        offer(rows, kCashLong, p.OILongToday, p.OILongToday);
        offer(rows, kCashShort, p.OIShortToday, p.OIShortToday);
        selectFirst(rows);
        break;
    }
    return rows;
}

} // namespace ordaxis
