// The demo market's price levels: futures near their index, options struck around it and
// priced by how far in or out of the money they are, stocks at levels of their own.
#include "pricelevels.h"
#include "universe.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace quotesim;

constexpr uint32_t kSeed = 1;

TEST(PriceLevels, FuturesTradeNearTheirIndexAndTheOptionsAreStruckAroundIt)
{
    const Universe u;
    EXPECT_EQ(PriceLevelOf(kSeed, 1, "999999").reference, PriceLevelOf(kSeed, 1, "#001").reference)
        << "one market index under both codes";
    struct Family {
        const char* future;
        const char* option;
        const char* index;
    };
    const Family families[] = {{"TXF", "TXO", "#001"}, {"MXF", "MXO", "#001"}, {"FITX", "", "#001"},
                               {"TEF", "TEO", "#002"}, {"TFF", "TFO", "#003"}};
    for (const Family& f : families) {
        const double index = PriceLevelOf(kSeed, 1, f.index).reference;
        int futures = 0;
        // Premiums by option month and side, in the order of the strikes.
        std::map<QByteArray, std::map<double, uint32_t>> calls, puts;
        for (const USymbol& s : u.symbols()) {
            const PriceLevel p = PriceLevelOf(kSeed, s.exch, s.code);
            if (s.kind == SymbolKind::Future && s.comn == f.future && s.code.contains('/')) {
                // A calendar spread trades the difference of its months, in whole points.
                EXPECT_GE(p.reference, 1000u) << s.code.constData();
                EXPECT_LE(p.reference, 7000u) << s.code.constData();
                EXPECT_EQ(p.move, 100u);
            } else if (s.kind == SymbolKind::Future && s.comn == f.future) {
                ++futures;
                EXPECT_NEAR(p.reference, index, index * 0.004) << s.code.constData();
                EXPECT_EQ(p.reference % 100, 0u) << "whole points";
                EXPECT_EQ(p.move, 100u);
            }
            if (s.kind == SymbolKind::Option && *f.option && s.comn.startsWith(f.option)) {
                EXPECT_GT(p.reference, 0u) << s.code.constData();
                EXPECT_EQ(p.reference % 10, 0u) << "tenths of a point";
                EXPECT_EQ(p.move, 10u);
                (s.poc == "C" ? calls : puts)[s.comn][s.eprc.toDouble() * 100] = p.reference;
            }
        }
        EXPECT_GT(futures, 0) << f.future;
        for (const auto* side : {&calls, &puts})
            for (const auto& [month, chain] : *side) {
                ASSERT_GT(chain.size(), 2u) << month.constData();
                EXPECT_LT(chain.begin()->first, index) << month.constData() << ": strikes below the index";
                EXPECT_GT(chain.rbegin()->first, index) << month.constData() << ": and above it";
                for (auto at = std::next(chain.begin()); at != chain.end(); ++at) {
                    const double strike = at->first;
                    const uint32_t premium = at->second, before = std::prev(at)->second;
                    if (side == &calls)
                        EXPECT_LE(premium, before) << month.constData() << " call " << strike;
                    else
                        EXPECT_GE(premium, before) << month.constData() << " put " << strike;
                    // Worth what it is in the money, to the half tick it is rounded to.
                    EXPECT_GE(premium + 5.0, side == &calls ? index - strike : strike - index) << strike;
                }
            }
        EXPECT_EQ(calls.empty(), !*f.option);
    }
}

TEST(PriceLevels, LimitsLieOnTheGridAndTheLowerNeverAtZero)
{
    const struct {
        PriceLevel level;
        uint32_t lower, upper;
    } cases[] = {
        {{100000, 100}, 90000, 110000}, // an index future: 10 % in whole points
        {{1000, 10}, 900, 1100},
        {{10, 10}, 10, 20},             // the cheapest option: one step is its floor, not 0
        {{15, 10}, 5, 25},              // off the grid: the lowest price on its grid
        {{5, 1}, 4, 6},
    };
    for (const auto& c : cases) {
        const PriceLimits l = LimitsOf(c.level);
        EXPECT_EQ(l.lower, c.lower) << c.level.reference << "/" << c.level.move;
        EXPECT_EQ(l.upper, c.upper) << c.level.reference << "/" << c.level.move;
    }
    const Universe u;
    for (const USymbol& s : u.symbols()) {
        const PriceLevel p = PriceLevelOf(kSeed, s.exch, s.code);
        const PriceLimits l = LimitsOf(p);
        EXPECT_GT(l.lower, 0u) << s.code.constData();
        EXPECT_LE(l.lower, p.reference) << s.code.constData();
        EXPECT_GE(l.upper, p.reference) << s.code.constData();
    }
}

TEST(PriceLevels, StocksKeepLevelsOfTheirOwnAndMoveByTheHundredth)
{
    const Universe u;
    std::map<uint32_t, int> levels;
    for (const USymbol& s : u.symbols()) {
        if (s.kind != SymbolKind::Stock)
            continue;
        const PriceLevel p = PriceLevelOf(kSeed, s.exch, s.code);
        EXPECT_GE(p.reference, 1000u) << s.code.constData();
        EXPECT_LT(p.reference, 100000u) << s.code.constData();
        EXPECT_EQ(p.move, 1u);
        ++levels[p.reference / 10000];
    }
    EXPECT_GE(levels.size(), 9u) << "spread from tens to hundreds";
    EXPECT_EQ(PriceLevelOf(kSeed, 1, "2330").reference, PriceLevelOf(kSeed, 1, "2330").reference);
    EXPECT_NE(PriceLevelOf(kSeed, 1, "2330").reference, PriceLevelOf(kSeed + 1, 1, "2330").reference)
        << "another seed, another market";
}

TEST(PriceLevels, TheMidCapFutureWalksOneTickAnUpdateAcrossItsChangeOfTick)
{
    const PriceLevel p = PriceLevelOf(kSeed, kForeignExchange, "OMC2612");
    ASSERT_EQ(p.stepAt, 10000u);
    // Up from 99 in half points to 100, in whole points to 103, back down, under 100 in half
    // points again to 97, and up.
    const std::vector<uint32_t> walk = {9950,  10000, 10100, 10200, 10300, 10200, 10100, 10000, 9950, 9900,
                                        9850,  9800,  9750,  9700,  9750,  9800};
    uint32_t last = p.reference;
    bool rising = true;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        last = WalkStep(p, last, rising);
        EXPECT_EQ(last, walk[i]) << "update " << i + 1;
    }
    // Its book: the step of the side of the change each price lies on.
    EXPECT_EQ(StepAbove(p, 10000), 10100u);
    EXPECT_EQ(StepBelow(p, 10000), 9950u);
    EXPECT_EQ(StepBelow(p, 10100), 10000u);
    EXPECT_EQ(StepAbove(p, 9950), 10000u);
    // The other contracts keep one step whatever the price.
    const PriceLevel index = PriceLevelOf(kSeed, kForeignExchange, "OEI2612");
    EXPECT_EQ(index.upperMove, 0u);
    EXPECT_EQ(StepAbove(index, 450000), 450025u);
    EXPECT_EQ(StepBelow(index, 450000), 449975u);
}

} // namespace
