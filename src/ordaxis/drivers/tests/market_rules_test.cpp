// The market rules every order window and the click order ask.
#include "ordaxis/drivers/market_rules.h"

#include <gtest/gtest.h>

using namespace ordaxis;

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
    // Spread contracts of either futures exchange switch a window to two legs; only those of
    // exchange 2 go out as two legs.
    EXPECT_TRUE(IsSpreadContract(12, 7));
    EXPECT_FALSE(SendsAsTwoLegs(12, 7));
    EXPECT_TRUE(SendsAsTwoLegs(2, 5));
    EXPECT_FALSE(IsSpreadContract(1, 5));
}

TEST(MarketRules, GoldOnTheEmergingBoardGoesTenALotWhateverTheWindow)
{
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
    EXPECT_FALSE(IsEmergingGold(4, u"A"));
    EXPECT_FALSE(IsEmergingGold(1, "AU01"));
}
