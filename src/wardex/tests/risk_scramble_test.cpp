// The scrambled risk queries: their time tail, what changes, the reverse for every second of a
// day, and the length limit.
#include "wardex/riskscramble.h"

#include <gtest/gtest.h>

using wardex::RiskClock;
using wardex::ScrambleRiskQuery;
using wardex::UnscrambleRiskQuery;

namespace {

const std::u16string kRank = u"CMD=GETRISKRANK&RANK=HIGH ";
const std::u16string kLight = u"CMD=GETRISK&&MEXCH=1&SEXCH=0&SYMBOL=2330";

// The range runs from '0' to ']': digits, capitals and signs such as '=' are inside, while space,
// lower case and '&' are outside.
bool inAlphabet(char16_t c) { return c >= 48 && c <= 93; }

} // namespace

TEST(RiskScramble, EndsWithTheTimeAndChangesOnlyTheAlphabetAndAmpersands)
{
    const std::u16string query = kLight + u" abc#%é";
    const auto out = ScrambleRiskQuery(query, RiskClock{9, 5, 7});
    ASSERT_TRUE(out);
    // The tail adds 12 characters: six for "&TIME=" and six for the zero-padded digits.
    ASSERT_EQ(out->size(), query.size() + 12);
    EXPECT_EQ(out->substr(query.size()), u"&TIME=090507");
    bool changed = false;
    for (std::size_t i = 0; i < query.size(); ++i) {
        const char16_t was = query[i], now = (*out)[i];
        // Tested first because '&' lies outside the alphabet and would otherwise be expected to
        // stay unchanged.
        if (was == u'&')
            EXPECT_NE(now, u'&') << i;
        else if (!inAlphabet(was))
            EXPECT_EQ(now, was) << i;
        else
            EXPECT_TRUE(inAlphabet(now)) << i;
        changed = changed || now != was;
    }
    EXPECT_TRUE(changed);
    EXPECT_NE(ScrambleRiskQuery(query, RiskClock{9, 5, 8}), out) << "the next second scrambles otherwise";
}

TEST(RiskScramble, TheServiceReadsTheQueryBackAtEverySecondOfTheDay)
{
    for (int s = 0; s < 24 * 3600; ++s) {
        // Second 3661 becomes 1:01:01, and the last one, 86399, becomes 23:59:59.
        const RiskClock t{s / 3600, s / 60 % 60, s % 60};
        for (const std::u16string& query : {kRank, kLight}) {
            const auto out = ScrambleRiskQuery(query, t);
            ASSERT_TRUE(out) << s;
            // An empty result compares unequal to the query, so a refused reversal fails here just
            // as a wrong text does.
            ASSERT_EQ(UnscrambleRiskQuery(*out), query) << s;
        }
    }
}

TEST(RiskScramble, AResultOverTwoHundredFiftyNineCharactersIsRefusedNotCut)
{
    // 247 characters plus the 12 of the tail make exactly 259; one more makes 260 and yields no
    // result.
    const std::u16string fits(259 - 12, u'A');
    const auto out = ScrambleRiskQuery(fits, RiskClock{23, 59, 59});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 259u);
    EXPECT_FALSE(ScrambleRiskQuery(fits + u'A', RiskClock{23, 59, 59}));
}

TEST(RiskScramble, BadTimesAndMalformedTextsAreRefused)
{
    EXPECT_FALSE(ScrambleRiskQuery(kRank, RiskClock{24, 0, 0}));
    EXPECT_FALSE(ScrambleRiskQuery(u"A~B", RiskClock{1, 2, 3})) << "a replacement character in the query";
    // In order: no text, no tail, five digits, a letter among the digits, hour 24 with minute 60,
    // and an '&' before the tail, which scrambling would have replaced.
    const std::u16string_view bad[] = {u"", u"ABC", u"ABC&TIME=12345", u"ABC&TIME=1234x6", u"ABC&TIME=246000",
                                       u"A&B&TIME=120000"};
    for (std::size_t i = 0; i < std::size(bad); ++i)
        EXPECT_FALSE(UnscrambleRiskQuery(bad[i])) << i;
}
