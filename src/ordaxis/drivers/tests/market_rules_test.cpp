// The market rules every order window and the click order ask.
#include "ordaxis/drivers/market_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ordaxis;

// Each row holds an exchange number and the answers expected from the four rules. 3 and 16 are
// foreign, while 0 is neither domestic nor foreign and still gets the account kinds "TM".
TEST(MarketRules, ExchangesSortIntoSecuritiesFuturesAndForeignWithTheirAccounts)
{
    const struct {
        std::uint16_t exch;
        bool futures, domestic, foreign;
        std::string_view accounts;
    } cases[] = {
        {1, false, true, false, "TM"},  {2, true, true, false, "FM"},   {12, true, true, false, "FM"},
        {3, false, false, true, "TM"},  {16, false, false, true, "TM"}, {0, false, false, false, "TM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exch);
        EXPECT_EQ(IsFuturesExchange(c.exch), c.futures);
        EXPECT_EQ(IsDomesticExchange(c.exch), c.domestic);
        EXPECT_EQ(IsForeignExchange(c.exch), c.foreign);
        EXPECT_EQ(AccountKindsFor(c.exch), c.accounts);
    }
}

TEST(MarketRules, SpreadsOfEitherFuturesExchangeGoAsTwoLegsTheSecondOnTheOtherSide)
{
    // Sub-exchanges 5 and 7 make a spread only on exchanges 2 and 12: a buy on 2/5 gives
    // combination '2', one further leg and Sell as the second side. 2/6 and 12/0 fail on the
    // sub-exchange, 1/5 and 30/7 on the exchange, and these keep ' ', 0 and no second side.
    const struct {
        std::uint16_t exch, subExch;
        Side side;
        char combination;
        std::int32_t legs;
        Side side2;
    } cases[] = {
        {2, 5, Side::Buy, '2', 1, Side::Sell},  {2, 7, Side::Sell, '2', 1, Side::Buy},
        {12, 5, Side::Sell, '2', 1, Side::Buy}, {12, 7, Side::Buy, '2', 1, Side::Sell},
        {2, 6, Side::Buy, ' ', 0, Side::None},  {12, 0, Side::Sell, ' ', 0, Side::None},
        {1, 5, Side::Buy, ' ', 0, Side::None},  {30, 7, Side::Buy, ' ', 0, Side::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exch << "/" << c.subExch);
        EXPECT_EQ(IsSpreadContract(c.exch, c.subExch), c.legs == 1);
        const FuturesLegs legs = LegsOf(c.exch, c.subExch, c.side);
        EXPECT_EQ(legs.combination, c.combination);
        EXPECT_EQ(legs.legs, c.legs);
        EXPECT_EQ(legs.side2, c.side2);
    }
}

TEST(MarketRules, GoldOnTheEmergingBoardGoesTenALotWhateverTheWindow)
{
    // On the regular board of sub-exchange 4 a unit of 1 gives 10 for AU01 and 1000 for 6123. The
    // fixed-price rows answer the unit itself, and the odd-lot rows answer 1 even where the unit
    // is 1000.
    const struct {
        const char* code;
        std::uint16_t subExch;
        std::int64_t unit;
        Board board;
        std::int64_t perLot;
    } cases[] = {
        {"AU01", 4, 1, Board::Regular, 10},       // the demo's gold: one gram a unit, ten a lot
        {"6123", 4, 1, Board::Regular, 1000},     // the board's shares go by the thousand
        {"2330", 0, 1000, Board::Regular, 1000},  // elsewhere the commodity's unit
        {"AU01", 0, 500, Board::Regular, 500},    // "AU" counts on the emerging board only
        {"2330", 0, 0, Board::Regular, 0},        // a unit of 0: nothing can be ordered
        {"2330", 0, 1000, Board::FixedPrice, 1000},
        {"AU01", 4, 1, Board::FixedPrice, 1},
        {"2330", 0, 1000, Board::OddLot, 1},
        {"AU01", 4, 1, Board::OddLot, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " on " + std::to_string(c.subExch));
        EXPECT_EQ(SharesPerLot(c.board, c.subExch, std::string_view(c.code), c.unit), c.perLot);
        const std::u16string wide(c.code, c.code + std::char_traits<char>::length(c.code));
        EXPECT_EQ(SharesPerLot(c.board, c.subExch, std::u16string_view(wide), c.unit), c.perLot);
    }
    EXPECT_TRUE(IsEmergingGold(4, u"AU01"));
    // A code of one letter is shorter than the prefix "AU", so the check has to cope with text
    // that ends early.
    EXPECT_FALSE(IsEmergingGold(4, u"A"));
    EXPECT_FALSE(IsEmergingGold(1, "AU01"));
}

// Odd shares are fewer than a lot of the commodity's unit; the emerging board takes up to 999.
TEST(MarketRules, AnOddLotOrderTakesFewerSharesThanALot)
{
    // Off sub-exchange 4 the limit is the unit less one, so 1000 gives 999 and 100 gives 99. A
    // unit of 0 gives 0 and not -1, while sub-exchange 4 gives 999 even for a unit of 0.
    const struct {
        std::uint16_t subExch;
        std::int64_t unit;
        std::int64_t most;
    } cases[] = {{0, 1000, 999}, {0, 100, 99}, {4, 1, 999}, {4, 0, 999}, {0, 1, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(OddLotLimit(c.subExch, c.unit), c.most) << c.subExch << ' ' << c.unit;
}

TEST(MarketRules, APriceStepsUpByTheBandAboveItAndDownByTheBandBelowIt)
{
    // The securities table the order library falls back on; the demo data centre's futures and
    // options tables (one point, and a tenth of a point with one decimal).
    const std::vector<double> stocks = {0.01, 10, 0.01, 10, 50, 0.05, 50, 100, 0.1, 100, 500, 0.5, 500, 1000, 1, 1000, 9999, 5};
    // A table is a flat run of low, high and step, so this is one band from 0 to 1,000,000 with a
    // step of 1.
    const std::vector<double> futures = {0, 1000000, 1};
    const std::vector<double> options = {0, 1000000, 0.1};
    // Price 10 ends the 0.01 band and begins the 0.05 band, so it steps up by 0.05 and down by
    // 0.01. A price 1e-9 to either side must behave the same, while 9.99 still steps up by 0.01.
    const struct {
        const char* what;
        const std::vector<double>& steps;
        int decimals;
        double price, up, down;
    } cases[] = {
        {"inside the first band", stocks, 2, 5, 0.01, 0.01},
        {"just below a bound", stocks, 2, 9.99, 0.01, 0.01},
        {"on a bound", stocks, 2, 10, 0.05, 0.01},
        {"a rounding error off a bound", stocks, 2, 10 - 1e-9, 0.05, 0.01},
        {"a rounding error past a bound", stocks, 2, 10 + 1e-9, 0.05, 0.01},
        {"on the 50 bound", stocks, 2, 50, 0.1, 0.05},
        {"on the 100 bound", stocks, 2, 100, 0.5, 0.1},
        {"on the 500 bound", stocks, 2, 500, 1, 0.5},
        {"on the 1,000 bound", stocks, 2, 1000, 5, 1},
        {"at the last band's high: nothing above", stocks, 2, 9999, 0, 5},
        {"below the first band's low: its step down", stocks, 2, 0.01, 0.01, 0.01},
        {"an index future", futures, 0, 17500, 1, 1},
        {"an index option", options, 1, 250.5, 0.1, 0.1},
        {"an option at its lowest price", options, 1, 0.1, 0.1, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(PriceStepUp(c.steps, c.price, c.decimals), c.up);
        EXPECT_DOUBLE_EQ(PriceStepDown(c.steps, c.price, c.decimals), c.down);
    }
}

TEST(MarketRules, ATableWithoutAUsableStepGivesNoStep)
{
    // In order: no bands, a band whose step is missing, a step of zero and a negative step. The
    // answer 0 stands for no step.
    const std::vector<double> tables[] = {{}, {0, 10}, {0, 10, 0}, {0, 10, -0.5}};
    for (const auto& steps : tables) {
        SCOPED_TRACE(steps.size());
        EXPECT_EQ(PriceStepUp(steps, 5, 2), 0);
        EXPECT_EQ(PriceStepDown(steps, 5, 2), 0);
    }
}

TEST(MarketRules, PricesAreEqualWithinAHundredthOfTheirLastDecimal)
{
    // With 2 decimals the tolerance is 0.0001, so 10.00005 equals 10 and 10.0002 does not. At 12
    // decimals a hundredth would be 1e-14, yet a difference of 5e-11 still passes and 1e-9 fails,
    // so the tolerance has a floor. NaN does not equal itself.
    const struct {
        double a, b;
        int decimals;
        bool equal;
    } cases[] = {
        {10, 10.00005, 2, true},   {10, 10.0002, 2, false}, {5, 5.009, 0, true},
        {5, 5.02, 0, false},       {5, 5.009, -3, true},     {1, 1 + 5e-11, 8, true},
        {1, 1 + 5e-11, 12, true},  {1, 1 + 1e-9, 12, false}, {std::nan(""), std::nan(""), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b << " at " << c.decimals);
        EXPECT_EQ(IsPriceEqual(c.a, c.b, c.decimals), c.equal);
    }
}
