// Option pairs and the recomputation of their analytics from real registrations fed with quote
// frames.
#include "quonda/options/optauxlist.h"

#include "../../quotes/tests/quotesfixture.h"
#include "quonda/quotes/quoteresolver.h"
#include "quotefields.h"
#include "quonda/options/tests/normal_cdf.h"

#include <gtest/gtest.h>

#include <cmath>

using KtOPTAux::OPTAuxInfoList;

namespace {

// A fixed time keeps the day counts, and so the expected prices, the same on every run.
constexpr int64_t kNow = 1765500000;
constexpr int64_t kDay = 86400;

using optiontest::N;

// Each test starts with one underlying quoted at 100.00 and two registered options, a call and an
// expired put. The list itself starts empty, so a test adds the pairs it needs.
class OptionList : public ::testing::Test, protected quotestest::RegistryFixture {
protected:
    void SetUp() override
    {
        underlying = registry.RegSymbol2(quotestest::AddSymbol(tables, "2330", 1, 0xFFFF, "TSMC"), 0);
        call = registry.RegSymbol2(addOption("C100", "C", 100, kNow + 364 * kDay), 0);
        // Three days past its last day: trunc(-3 + 1) is -2, which Recompute clamps to T = 0.
        put = registry.RegSymbol2(addOption("P110", "P", 110, kNow - 3 * kDay), 0);
        quote("2330", {{4, 10000}});
    }

    _SINFO* addOption(const char* code, const char* poc, double strike, int64_t lastDay)
    {
        _SINFO* s = tables.sinfo.Add();
        tables.sinfo.SetPart(-1, 0, 0, code);
        tables.sinfo.SetPart(-1, 6, 0, poc);
        s->Exch = 1;
        s->sExch = 0xFFFF;
        s->Eprc = strike;
        s->Ldate = lastDay;
        tables.sinfo.SortByCode();
        return s;
    }

    // Fields in hundredths.
    void quote(const QByteArray& code, std::initializer_list<std::pair<int, uint32_t>> values)
    {
        QByteArray f;
        for (const auto& [id, v] : values) quotesim::appendCompactField(f, id, v);
        const QByteArray frame = quotesim::quoteFrame(1, code, 1, 2, f);
        const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
        resolver.ResolveQuote(bytes, bytes + 3 + code.size(), static_cast<int>(frame.size()), 0, false);
    }

    quotes::QuoteResolver resolver{registry, QuoteDecode};
    OPTAuxInfoList list;
    _REGQUOTE* underlying = nullptr;
    _REGQUOTE* call = nullptr;
    _REGQUOTE* put = nullptr;
};

TEST_F(OptionList, ValuesGreeksAndImpliedVolatilityFromTheQuotes)
{
    list.AddOption(underlying, call);
    // The record is updated in place, so this one pointer sees the results of every later
    // Recompute.
    const KtOPTAux::_OPTBUFFER* b = list.FindBuffer(call);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(std::isnan(b->ModelPrice));
    EXPECT_EQ(b->HistoricalVol, 0.1);

    // Bid and ask around the price at a volatility of 20 %; last 5.00.
    const double at20 = list.Price(100, 100, 1, 0.2, KtOPTAux::kCall);
    const auto cents = [](double v) { return static_cast<uint32_t>(std::lround(v * 100)); };
    // One cent either side of the rounded price puts the midpoint back on it, so the solver should
    // find 20 % again. Rounding to cents shifts the result by far less than the 1e-3 allowed
    // below.
    quote("C100", {{4, 500}, {6, cents(at20) - 1}, {7, cents(at20) + 1}});
    EXPECT_EQ(list.Recompute(call, kNow, false), call);

    // 364 days ahead counts as 365 days: T = 1.
    const double d1 = 0.2375, d2 = 0.1375;
    // Model values use the list's volatility of 0.1, not the 20 % behind the quotes: d1 = (0.005 +
    // 0.01875) / 0.1 = 0.2375. The tolerance leaves room for the list's polynomial, as N here is
    // computed with erfc.
    EXPECT_NEAR(b->ModelPrice, 100 * N(d1) - 100 * std::exp(-0.01875) * N(d2), 1e-3);
    EXPECT_EQ(b->OptionPrice, 5.0);
    EXPECT_EQ(b->UnderlyingPrice, 100.0);
    EXPECT_EQ(b->Intrinsic, 0.0);
    // The last price of 5.00 less an intrinsic value of max(100 - 100, 0) = 0.
    EXPECT_EQ(b->TimeValue, 5.0);
    EXPECT_NEAR(b->Delta, N(d1), 2e-5);
    EXPECT_NEAR(b->ImpliedVol, 0.2, 1e-3);
    EXPECT_TRUE(std::isnan(b->Reserved));

    // Nothing changed: the values stay; an underlying's recompute reaches its option.
    const double before = b->ModelPrice;
    quote("2330", {{4, 10500}});
    // The underlying is passed in but the call comes back, being the only option listed under it.
    EXPECT_EQ(list.Recompute(underlying, kNow, false), call);
    EXPECT_GT(b->ModelPrice, before);
    EXPECT_EQ(b->Intrinsic, 5.0);
    // The put is registered but was never added to the list, and it is no option's underlying
    // either.
    EXPECT_EQ(list.Recompute(put, kNow, false), nullptr); // not listed
}

TEST_F(OptionList, AnExpiredOptionIsValuedAtTimeZero)
{
    list.AddOption(underlying, put);
    quote("P110", {{4, 1000}});
    // Forced, so every value is computed whether or not a quote changed.
    ASSERT_EQ(list.Recompute(put, kNow, true), put);
    const KtOPTAux::_OPTBUFFER* b = list.FindBuffer(put);
    // With T = 0 the model price is the intrinsic value, 110 - 100 = 10. The last price is also
    // 10.00, which leaves no time value.
    EXPECT_EQ(b->ModelPrice, 10.0);
    EXPECT_EQ(b->Intrinsic, 10.0);
    EXPECT_EQ(b->Delta, -1.0);
    EXPECT_EQ(b->TimeValue, 0.0);
}

TEST_F(OptionList, RemovingAnOptionKeepsItsSiblingsPair)
{
    list.AddOption(underlying, call);
    list.AddOption(underlying, put);
    list.AddOption(underlying, put); // listed once
    // The second AddOption for the put found it listed and added nothing to either order.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindOptions(underlying).size(), 2u);
    EXPECT_EQ(list.FindUnderlying(put), underlying);

    // Whichever of the two goes, the other keeps its pair in both orders.
    for (_REGQUOTE* gone : {call, put}) {
        // A new list for each pass, so both removals start from the full two pairs. The addresses
        // decide which option sorts first, so trying both covers removal from the front and from
        // the back.
        OPTAuxInfoList l;
        l.AddOption(underlying, call);
        l.AddOption(underlying, put);
        _REGQUOTE* kept = gone == call ? put : call;
        EXPECT_TRUE(l.RemoveOption(gone));
        // A second removal finds nothing and must not take the sibling instead.
        EXPECT_FALSE(l.RemoveOption(gone));
        EXPECT_EQ(l.FindOptions(underlying), std::vector<_REGQUOTE*>{kept});
        EXPECT_EQ(l.FindUnderlying(kept), underlying);
        EXPECT_EQ(l.FindUnderlying(gone), nullptr);
        EXPECT_EQ(l.FindBuffer(gone), nullptr);
        EXPECT_NE(l.FindBuffer(kept), nullptr);
        // The underlying still reaches the remaining option, which shows that its pair and its
        // record both survived.
        EXPECT_EQ(l.Recompute(underlying, kNow, true), kept);
    }
    // The call is listed as an option but never as an underlying, so the search by underlying
    // finds nothing.
    EXPECT_TRUE(list.FindOptions(call).empty());
}

} // namespace
