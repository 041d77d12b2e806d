// The position cells fed absurd but well-formed answers: quantities at the ends of their range,
// the largest unit, prices that make products beyond 64 bits.
#include "ordaxis/order-report/position_cells.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

namespace ordaxis::positioncell {
namespace {

tagSETOPENINTERESTEVENTSTOCK extremeStock(std::int32_t q)
{
    tagSETOPENINTERESTEVENTSTOCK r;
    r.BitsBalanceToday = r.StockBalanceYesterday = r.StockBalanceToday = r.BuyStockBalanceToday = q;
    r.SellStockBalanceToday = r.StockTrustBuy = r.StockTrustSell = r.StockMatchBuy = r.StockMatchSell = q;
    r.FinaBalanceYesterday = r.FinaTrustBuy = r.FinaMatchBuy = r.FinaTrustSell = r.FinaMatchSell = q;
    r.FinaBalanceToday = r.SecuBalanceYesterday = r.SecuTrustBuy = r.SecuMatchBuy = r.SecuTrustSell = q;
    r.SecuMatchSell = r.SecuBalanceToday = q;
    r.BitsMatchPrice = r.StockMatchPrice = r.FinaMatchPrice = r.SecuMatchPrice = 1;
    return r;
}

TEST(PositionCells, TheLargestUnitDividesEveryQuantityWithoutTrapping)
{
    // A unit of 0xFFFFFFFF is a unit of 4294967295 lots, not -1: INT_MIN / it is 0.
    SymbolInfo symbol;
    symbol.unit = 0xFFFFFFFFu;
    for (const std::int32_t q : {INT_MIN, INT_MAX, -1}) {
        const tagSETOPENINTERESTEVENTSTOCK r = extremeStock(q);
        StockRow stock;
        Stock(r, symbol, symbol.unit, 10, stock);
        EXPECT_FALSE(stock.text[3].has_value()) << q;   // 0 lots: no text
        EXPECT_FALSE(stock.button[10]) << q;
        ProfitRow profit;
        Profit(r, symbol, symbol.unit, 10, profit);
        EXPECT_FALSE(profit.text[4].has_value()) << q;
    }
}

TEST(PositionCells, SumsOfExtremeQuantitiesKeepTheirSign)
{
    // INT_MAX bought and INT_MAX sold lots: the buttons' sums stay positive, the net pending
    // quantity is 0 and sells outweigh nothing.
    SymbolInfo symbol;
    symbol.unit = 1;
    tagSETOPENINTERESTEVENTSTOCK r = extremeStock(INT_MAX);
    r.StockTrustSell = INT_MIN;
    StockRow row;
    Stock(r, symbol, 1, 0, row);
    EXPECT_EQ(row.text[8], QStringLiteral("4,294,967,295"));   // INT_MAX - INT_MIN
    EXPECT_TRUE(row.button[3]);                                  // INT_MAX - INT_MIN > 0
    EXPECT_TRUE(row.button[10]);
}

TEST(PositionCells, ValuesBeyondSixtyFourBitsShowNoValue)
{
    SymbolInfo symbol;
    symbol.unit = 1000;
    const tagSETOPENINTERESTEVENTSTOCK r = extremeStock(INT_MAX);
    const struct {
        double price;
        QString value;
    } cases[] = {
        {1e300, QStringLiteral("--")},
        {std::numeric_limits<double>::infinity(), QStringLiteral("--")},
        {std::numeric_limits<double>::quiet_NaN(), QStringLiteral("--")},
        {2, QStringLiteral("4,294,967,294")},
    };
    for (const auto& c : cases) {
        StockRow row;
        Stock(r, symbol, 1000, c.price, row);
        EXPECT_EQ(row.text[2], c.value) << c.price;
        EXPECT_EQ(row.text[13], c.value) << c.price;
        StockRow quote;
        StockQuote(r, 0, c.price, quote);
        EXPECT_EQ(quote.text[2], c.value) << c.price;
    }
}

} // namespace
} // namespace ordaxis::positioncell
