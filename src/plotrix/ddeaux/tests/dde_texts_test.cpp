// The spreadsheet link's tables and cell texts, as tables of cases.
#include "plotrix/ddeaux/dde_tables.h"
#include "plotrix/ddeaux/dde_texts.h"
#include "plotrix/ddeaux/dde_words.h"
#include "platform/dde_conversation.h"

#include "plotrix/common/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using namespace plotrix::dde;

// Turns each UTF-16 unit into one char, so only ASCII comes through readable. It serves the
// failure messages alone; comparisons are made on the UTF-16 texts.
std::string narrow(std::u16string_view s)
{
    return std::string(s.begin(), s.end());
}

// Matching is exact. Lower case, a trailing blank and a caption paired with another field's number
// (PRICE with 104, which is BID's) all find nothing. A caption with its own number in brackets,
// the bare caption and the bare number lead to the same entry.
TEST(DdeFieldTable, FindsACaptionTypedInAnyOfItsEightFormsAndNothingElse)
{
    const FieldTable table;
    const struct {
        std::u16string_view text;
        int entry; // -1: not found
    } cases[] = {
        {u"PRICE", 2}, {u"成交价", 2}, {u"成交價", 2}, {u"103", 2}, {u"PRICE[103]", 2}, {u"成交价[103]", 2},
        {u"成交價[103]", 2}, {u"BID[104]", 3}, {u"買價[104", 3}, {u"買價[104]", 3}, {u"CODE", 0}, {u"代碼", 0},
        {u"ORDER TYPE", 36}, {u"下单方式[204]", 36}, {u"PREV CLOSE PRICE[112]", 11}, {u"E33", 32},
        {u"price", -1}, {u"PRICE ", -1}, {u"PRICE[104]", -1}, {u"", -1}, {u"999", -1},
    };
    for (const auto& c : cases) {
        const std::optional<int> found = table.Find(c.text);
        // Entry 0 is a real hit (CODE), so a miss is folded to -1 and not to 0.
        EXPECT_EQ(found.value_or(-1), c.entry) << narrow(c.text);
    }
    // Find gives a position in the table, not a field code; FieldCode makes the second step. These
    // two lines tie the positions found above for ORDER TYPE and CODE to the constants.
    EXPECT_EQ(table.FieldCode(36), kTypeColumn);
    EXPECT_EQ(table.FieldCode(0), kCodeField);
}

TEST(DdeFieldTable, CaptionsFollowTheInterfaceLanguageWithEnglishForOthers)
{
    const struct {
        const char* language;
        std::u16string_view price, bid;
    } cases[] = {{"1033", u"PRICE[103]", u"BID[104]"},
                 {"2052", u"成交价[103]", u"买价[104]"},
                 {"1028", u"成交價[103]", u"買價[104]"},
                 {"3076", u"成交價[103]", u"買價[104"},
                 {"1041", u"PRICE[103]", u"BID[104]"}};
    for (const auto& c : cases) {
        // The variable is set before the table is built, so the case holds whether the language is
        // read in the constructor or at each call.
        setenv("TESSEL_UI_LANGUAGE", c.language, 1);
        FieldTable table;
        EXPECT_EQ(table.Caption(2), c.price) << c.language;
        EXPECT_EQ(table.Caption(3), c.bid) << c.language;
    }
    // EXPECT, unlike ASSERT, does not leave the test on a failure, so this line is reached and
    // later tests in the process start without the variable.
    unsetenv("TESSEL_UI_LANGUAGE");
}

// Several spellings share one entry, and the entry alone decides the word passed on: R and ROD
// both find entry 5 and pass ROD. The passed word may differ from every typed form tested here, as
// ST passes 0.
TEST(DdeOrderWords, FindEveryFormAndPassTheirWords)
{
    const OrderWords words;
    const struct {
        std::u16string_view text;
        int entry;
        std::u16string_view passed;
    } cases[] = {{u"B", 0, u"B"},      {u"BUY", 0, u"B"},       {u"買入", 0, u"B"},  {u"501", 0, u"B"},
                 {u"卖", 1, u"S"},     {u"SELL", 1, u"S"},      {u"ST", 2, u"0"},    {u"融資", 3, u"3"},
                 {u"SHORT SALES", 4, u"4"}, {u"ROD", 5, u"ROD"}, {u"R", 5, u"ROD"}, {u"702", 6, u"IOC"},
                 {u"F", 7, u"FOK"},    {u"rod", -1, u""},       {u"BUY ", -1, u""}};
    for (const auto& c : cases) {
        const std::optional<int> found = words.Find(c.text);
        EXPECT_EQ(found.value_or(-1), c.entry) << narrow(c.text);
        // Only a hit has a passed word, and reading an empty optional would be undefined.
        if (found) {
            EXPECT_EQ(OrderWords::PassedAs(*found), c.passed);
        }
    }
}

// Codes close together can be of different kinds: 12 is an integer, 15 a time and 19 a price. A
// new field therefore needs its own look and cannot take its neighbour's kind.
TEST(DdeCellKinds, FollowFromTheFieldCode)
{
    for (int32_t code : {0, 331})
        EXPECT_EQ(CellKindOf(code), plotrix::kTextCell);
    for (int32_t code : {8, 9, 10, 11, 12, 40, 41, 48, 2001, 2002})
        EXPECT_EQ(CellKindOf(code), plotrix::kIntegerCell);
    for (int32_t code : {15, 28})
        EXPECT_EQ(CellKindOf(code), plotrix::kTimeCell);
    for (int32_t code : {4, 19, 335, 2005, 10001})
        EXPECT_EQ(CellKindOf(code), plotrix::kPriceCell);
}

TEST(DdeCellTexts, PricesInDecimalAndFractionForm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double v;
        int32_t field;
        // p is the number of decimal places, f how many of them belong to the numerator's own
        // decimals, and d the denominator, where 0 asks for plain decimals. With p 3 and f 1, the
        // .165 of 1234.165 reads as 16.5 units.
        uint8_t p, f, d;
        std::u16string_view text;
    } cases[] = {
        {12.16, 4, 2, 0, 32, u"12 16/32"},
        {12.32, 4, 2, 0, 32, u"13"},
        {12.5, 4, 2, 0, 32, u"13 18/32"},
        {12.0, 4, 2, 0, 32, u"12"},
        {-0.01, 4, 2, 0, 4, u"- 1/4"},
        {0.03, 18, 2, 0, 4, u"3/4"},
        {-12.16, 18, 2, 0, 32, u"-12 16/32"},
        // A whole unit of fraction keeps its sign.
        {-0.32, 18, 2, 0, 32, u"-1"},
        {1234.165, 2, 3, 1, 32, u"1,234 16.5/32"},
        {12.16, 8, 2, 0, 32, u"12.16"},        // not a fraction price field
        {12.16, 511, 2, 0, 32, u"12.16"},
        {1234567.5, 4, 2, 0, 0, u"1,234,567.50"},
        {-1234.5, 4, 1, 0, 0, u"-1,234.5"},
        {0.5, 4, 2, 0, 0, u"0.50"},
        {0.0, 4, 2, 0, 0, u"0.00"},            // a price of 0 is a number
        {3.14159, 19, 4, 0, 0, u"3.14"},       // CHG% always has two places
        {-0.004, 19, 4, 0, 0, u"0.00"},        // rounded to zero: no sign
        {-0.4, 4, 0, 0, 0, u"0"},
        {-0.006, 19, 4, 0, 0, u"-0.01"},
        {100.0, 4, 0, 0, 0, u"100"},
        {nan, 4, 2, 0, 0, u"--"},
        {std::numeric_limits<double>::infinity(), 4, 2, 0, 32, u"--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriceText(c.v, c.field, c.p, c.f, c.d), c.text) << c.v << " field " << c.field;
}

// An integer or time of 0 shows dashes, unlike a price of 0. TimeText tells its two forms apart by
// size: 93005 is read in pairs from the right as 09:30:05, while the eight digits of 20240131 are
// a date.
TEST(DdeCellTexts, IntegersTimesAndDates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(IntegerText(1234567), u"1,234,567");
    EXPECT_EQ(IntegerText(999), u"999");
    EXPECT_EQ(IntegerText(0), u"--");
    EXPECT_EQ(IntegerText(nan), u"--");
    EXPECT_EQ(TimeText(93005), u"09:30:05");
    EXPECT_EQ(TimeText(235959), u"23:59:59");
    EXPECT_EQ(TimeText(20240131), u"2024-01-31");
    EXPECT_EQ(TimeText(0), u"--");
    EXPECT_EQ(TimeText(nan), u"--");
}

// Commas are accepted only where they part full groups of three, counted from the point or the
// end, so 1,00 and 1,0000 are refused rather than read as 100 and 10000. No comma may follow the
// point.
TEST(DdeOrderNumbers, TheCheckTakesGroupedNumbersAndRefusesTheRest)
{
    const struct {
        std::u16string_view text;
        bool allowPoint;
        bool ok;
        std::u16string_view after;
    } cases[] = {
        {u"1,000", false, true, u"1000"},     {u"1000", false, true, u"1000"},
        {u"1,234,567", false, true, u"1234567"}, {u"123.5", true, true, u"123.5"},
        {u"1,234.50", true, true, u"1234.50"}, {u"1,00", false, false, u""},
        {u",100", false, false, u""},          {u"1,0000", false, false, u""},
        {u"1.000,5", true, false, u""},        {u"12,34.5", true, false, u""},
        {u"123.5", false, false, u""},         // a volume has no point
        {u"1.2.3", true, false, u""},          {u"abc", true, false, u""},
        {u"12a", false, false, u""},           {u"-5", true, false, u""},
        {u"", true, false, u""},               {u".", true, false, u""},
    };
    for (const auto& c : cases) {
        // The check strips the commas from its argument in place, so each case hands it a copy of
        // its own.
        std::u16string text(c.text);
        EXPECT_EQ(CheckOrderNumber(text, c.allowPoint), c.ok) << narrow(c.text);
        // The text is compared only after success; what a refusal leaves in it is not part of the
        // contract tested here.
        if (c.ok) {
            EXPECT_EQ(text, c.after);
        }
    }
}

// The top of the range is tested on both sides, 2147483647 and one more. The thirty-digit text
// would overflow even 64 bits, so it must be refused and not wrapped into a plausible volume.
TEST(DdeOrderNumbers, AVolumeIsAWholeNumberFromOneToTheLargest32BitOneAsTyped)
{
    const struct {
        std::u16string_view text;
        int64_t volume; // 0: refused
    } cases[] = {
        {u"1", 1}, {u"1,000", 1000}, {u"007", 7}, {u"2147483647", 2147483647}, {u"2,147,483,647", 2147483647},
        {u"0", 0}, {u"000", 0}, {u"-1", 0}, {u"2147483648", 0}, {u"99999999999", 0},
        {u"123456789012345678901234567890", 0}, {u"5'000", 0}, {u"1.0", 0}, {u"10 ", 0}, {u"1e3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderVolume(std::u16string(c.text)).value_or(0), c.volume) << narrow(c.text);
}

// Trailing zeros do not make a price finer: 900.550 fits two decimals, 900.5501 does not. The
// number is passed as text, so binary rounding of a value such as 900.55 plays no part.
TEST(DdeOrderNumbers, APriceFinerThanTheCommoditysPricesIsNotWithinItsDecimals)
{
    const struct {
        std::u16string_view number;
        uint8_t decimals;
        bool within;
    } cases[] = {
        {u"900.55", 2, true},  {u"900.550", 2, true}, {u"900", 2, true},    {u"900.5", 2, true},
        {u"900.555", 2, false}, {u"900.5501", 2, false}, {u"17500", 0, true}, {u"17500.0", 0, true},
        {u"17500.5", 0, false}, {u".001", 2, false},     {u"1.", 0, true},
    };
    // The cast matters for the message: a uint8_t would be streamed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(WithinDecimals(c.number, c.decimals), c.within) << narrow(c.number) << " with " << int(c.decimals);
}

TEST(DdeWords, NotesBeginWithTheLeadTheTransportKnowsAndNameCellsAsTheSheetDoes)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        setenv("TESSEL_UI_LANGUAGE", language, 1);
        LinkWords words;
        // All of these notes must start with the same constant in every language, so the lead
        // cannot be translated along with the rest of the text.
        for (LinkWords::Word w : {LinkWords::kFollowedElsewhere, LinkWords::kAfterListEnd, LinkWords::kBeyondLastRow,
                                  LinkWords::kUnknownCode})
            EXPECT_TRUE(words.Text(w, u"A2").starts_with(platform::dde::kLinkNoteLead)) << language << " " << int(w);
        // Only the presence of the cell name is required, which leaves each language free to place
        // it.
        EXPECT_NE(words.Text(LinkWords::kAfterListEnd, u"A4").find(u"A4"), std::u16string::npos) << language;
        EXPECT_TRUE(words.Text(LinkWords::kLeft, u"mine.xls").starts_with(u"mine.xls - ")) << language;
    }
    unsetenv("TESSEL_UI_LANGUAGE");
    // Columns count in letters without a zero: 26 is Z, 27 is AA, and 702 = 26 * 26 + 26 is ZZ, so
    // 703 needs a third letter. CellName takes the row first although the name shows it last.
    const struct {
        int row, column;
        std::u16string_view name;
    } cells[] = {{1, 1, u"A1"}, {5, 26, u"Z5"}, {12, 27, u"AA12"}, {3, 28, u"AB3"}, {101, 52, u"AZ101"}, {2, 53, u"BA2"},
                 {7, 702, u"ZZ7"}, {7, 703, u"AAA7"}};
    for (const auto& c : cells)
        EXPECT_EQ(CellName(c.row, c.column), c.name) << c.column;
}

// Values from the data centre that no cell can show as a number: the inputs a fuzzer over the
// link once found undefined (casts of infinities and of values past the 64-bit integers, the
// negation of the smallest one, a fraction format of 10^30).
TEST(DdeCellTexts, ValuesAndFormatsBeyondTheIntegersShowDashes)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 9223372036854775808.0 is 2^63, one more than the largest 64-bit integer. Its negative would
    // fit, but is refused too because its magnitude does not.
    for (double v : {inf, -inf, 1e19, -1e19, 9223372036854775808.0, -9223372036854775808.0, 1e300}) {
        EXPECT_EQ(IntegerText(v), u"--") << v;
        EXPECT_EQ(TimeText(v), u"--") << v;
        EXPECT_EQ(PriceText(v, 4, 2, 0, 0), u"--") << v;
        EXPECT_EQ(PriceText(v, 4, 2, 0, 32), u"--") << v;
        EXPECT_FALSE(WholeValue(v)) << v;
    }
    // Doubles just below 2^63 are 1024 apart, so this is the negative value nearest to the limit
    // that must still be accepted.
    EXPECT_EQ(WholeValue(-9223372036854774784.0), -9223372036854774784);
    EXPECT_EQ(IntegerText(-9223372036854774784.0), u"-9,223,372,036,854,774,784");
    // Decimal places or numerator digits whose power of ten passes the 64-bit integers.
    EXPECT_EQ(PriceText(12.5, 4, 30, 0, 32), u"--");
    EXPECT_EQ(PriceText(12.5, 4, 2, 30, 32), u"--");
    EXPECT_EQ(PriceText(12.5, 4, 255, 255, 255), u"--");
    // The largest whole part, one fraction unit past it.
    EXPECT_EQ(PriceText(9223372036854774784.0, 4, 0, 0, 4), u"9,223,372,036,854,774,784");
}

} // namespace
