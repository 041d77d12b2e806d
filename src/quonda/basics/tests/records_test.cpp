// Field values of the basics records and the keys that match an incoming record.
#include "quonda/basics/recordfields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace basics;

// Checks the parsers that turn text fields into numbers, the computed values of a _DRD record and
// the comparisons that decide whether two records have the same key. The parsers skip empty pieces
// instead of storing zeros for them.
TEST(RecordFields, SettlementMonths)
{
    const auto pairs = ParseSetm("202403-202406W3-");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].Setm, 202403);
    EXPECT_EQ(pairs[0].SetmAux, 0);
    EXPECT_EQ(pairs[1].Setm, 202406);
    EXPECT_EQ(pairs[1].SetmAux, 3);
    EXPECT_EQ(ParseSetm("--").size(), 0u);
    EXPECT_EQ(ParseSetm("202409X5")[0].SetmAux, 0) << "only a W in the seventh place gives the week";
}

TEST(RecordFields, PriceDecimals)
{
    // Digits behind the last dot count, trailing zeros included: "12.350" gives 3 and "1.2.34"
    // gives 2.
    const std::pair<const char*, int> cases[] = {{"12.350", 3}, {"12", 0}, {"1.2.34", 2}, {"", 0}, {"5.", 0}};
    for (const auto& [text, decimals] : cases)
        EXPECT_EQ(EprcDecimals(text), decimals) << text;
}

TEST(RecordFields, SessionTimesAndPriceSteps)
{
    EXPECT_EQ(ParseTrdtm("845:1345|adjtd=99|"), (std::vector<int16_t>{845, 1345, -1}));
    // Without the closing bar the adjtd entry adds nothing, whereas the same text with it adds -1.
    EXPECT_EQ(ParseTrdtm("845:1345|adjtd=99"), (std::vector<int16_t>{845, 1345}));
    EXPECT_EQ(ParseTrdtm("x:adjtd|900:"), (std::vector<int16_t>{900})) << "no '=' adds nothing";
    // A number counts once a separator follows it, so the final 0.5 is dropped, and the empty
    // pieces between the separators add nothing.
    EXPECT_EQ(ParseFmtprc("0.01:0.05|::0.1:0.5"), (std::vector<double>{0.01, 0.05, 0.1}));
}

TEST(RecordFields, HashPrefixAndExRightsComputation)
{
    EXPECT_EQ(StripHashPrefix("##:ABC"), "ABC");
    EXPECT_EQ(StripHashPrefix("#:ABC"), "#:ABC");

    _DRD d{};
    d.A = 10;
    d.B = 0;
    d.C = 12;
    d.D = 9;
    ComputeDrd(d);
    // 0.75 is 9 / 12, and the difference of 3 is 12 - 9.
    EXPECT_DOUBLE_EQ(d.Factor, 0.75);
    EXPECT_DOUBLE_EQ(d.Ratio, 0.75);
    EXPECT_DOUBLE_EQ(d.Diff, 3);

    _DRD none{};
    none.A = 10; // nothing paid: no factor, no ratio
    ComputeDrd(none);
    EXPECT_EQ(none.Factor, 0);
    EXPECT_EQ(none.Ratio, 0);
}

TEST(RecordFields, KeysOfSymbolsAndPriceTables)
{
    _SINFO a{}, b{};
    a.Symbol.Set(0, "2330");
    b.Symbol.Set(0, "2330");
    a.Exch = b.Exch = 1;
    a.sExch = 4;
    // The wildcard is on one side only, and the sub exchange 4 on the other side still matches.
    b.sExch = kAnySubExchange;
    EXPECT_TRUE(SameKey(a, b)) << "0xFFFF matches any sub exchange";
    b.sExch = 3;
    EXPECT_FALSE(SameKey(a, b));
    // The slots were filled by hand and are released by hand, once the comparisons are done.
    a.Symbol.Free();
    b.Symbol.Free();

    _PRCTBL p{}, q{};
    p.Exch = q.Exch = 1;
    p.PrcTp = q.PrcTp = 7;
    p.Ed = q.Ed = 20241231;
    EXPECT_TRUE(SameKey(p, q));
    q.FmtDeciamlPoint = 2;
    EXPECT_FALSE(SameKey(p, q)) << "every number up to the end date is key";
    q.FmtDeciamlPoint = 0;
    q.State = kUpdated;
    EXPECT_TRUE(SameKey(p, q)) << "the state is not";
}

} // namespace

