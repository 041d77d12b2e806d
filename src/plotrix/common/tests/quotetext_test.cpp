// Cell price texts, volume texts with the unit word, the index-symbol test.
#include "plotrix/common/quotetext.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;

namespace {

// Converts to UTF-8 so that results compare with plain literals and print readably when a test
// fails.
std::string utf8(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size())).toStdString();
}

} // namespace

TEST(QuoteText, CellPricesInDecimalAndFractionNotation)
{
    struct Case {
        int32_t field;
        double value;
        uint8_t decimals, denominator;
        const char* want;
    };
    // In fraction notation the decimals are the numerator: 12.05 with two places is 5/32. A
    // numerator that reaches the denominator carries over: 40/32 turns 12.40 into 13 8/32, and
    // 32/32 turns 12.32 into a bare 13. A zero whole part is left out, and the minus sign then
    // stands apart from the fraction.
    const Case cases[] = {
        {4, 12.05, 2, 32, "12 5/32"}, {4, 12.40, 2, 32, "13 8/32"}, {4, 12.32, 2, 32, "13"},
        {4, 12.5, 2, 0, "12.50"},     {4, 0.05, 2, 32, "5/32"},     {4, -0.05, 2, 32, "- 5/32"},
        {4, NAN, 2, 0, "--"},         {4, -100000000000.0, 2, 0, "--"}, {4, 0.005, 2, 0, "0.01"},
        {19, 1.2345, 4, 32, "1.23"}, // not a price field: two places, never a fraction
        {2005, 1.23456, 0, 0, "1.23"}, {2006, 1.23456, 0, 0, "1.2346"},
    };
    KtNumberFormat nf;
    for (const Case& c : cases) {
        _QUOTEDATAN_S cell;
        cell.nFieldID = c.field;
        cell.value.price = c.value;
        cell.decimals = c.decimals;
        cell.fracDenominator = c.denominator;
        char16_t out[64];
        // On success the result is the caller's own buffer; a null cell, tested below, gives a
        // null pointer instead.
        ASSERT_EQ(FormatPrice(nf, out, 64, &cell), out);
        EXPECT_EQ(utf8(out), c.want) << c.field << " " << c.value;
    }
    char16_t out[4] = u"x";
    EXPECT_EQ(FormatPrice(nf, out, 4, nullptr), nullptr);
}

TEST(QuoteText, VolumesOfMarketIndexesAreScaledWithTheUnitWord)
{
    KtNumberFormat nf;
    // Taken from the formatter, so the expected texts follow whatever unit word it uses.
    const std::string unit = utf8(nf.UnitWord());
    struct Case {
        double value;
        const char16_t* symbol;
        int32_t field;
        std::string want;
    };
    // Field 8 is divided by 100: 123456 becomes 1,235 and 800 becomes 8.00, with places kept for
    // the small value. Field 10 is divided by 100000.
    const Case cases[] = {
        {123456, u"999999", 8, "1,235" + unit},
        {800, u"999999", 8, "8.00" + unit},
        {250000000, u"999998", 10, "2,500" + unit},
        {123456, u"2330", 8, "123,456"},
        {123456, u"999999", 9, "123,456"},
        {123456, u"TWINFE", 8, "123,456"},
    };
    for (const Case& c : cases) {
        // Starts as true so that the cases without a unit show that VolumeText itself writes
        // false.
        bool unitAdded = true;
        EXPECT_EQ(utf8(VolumeText(nf, c.value, c.symbol, c.field, &unitAdded)), c.want);
        EXPECT_EQ(unitAdded, GetIndexSymbolType(c.symbol) == 2 && c.field != 9);
    }
    EXPECT_EQ(GetIndexSymbolType(u"2800"), 1);
    EXPECT_EQ(GetIndexSymbolType(u"twinfe"), 0);
}
