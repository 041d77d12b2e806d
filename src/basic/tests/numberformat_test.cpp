/*
 * Checks how KtNumberFormat turns numbers into display text: rounding, digit grouping, prices in
 * fractions, and the limits of the output buffer. A KtFormatValue record carries the value with
 * its field id, decimals and denominator, and FormatValue decides from the field id which of them
 * apply. FormatFixed and the conversion helpers are tested directly, without a record. Expected
 * texts are compared as UTF-8.
 */
#include "basic/numberformat.h"
#include "basic/tests/utf8_text.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

using basic::testing::utf8;

namespace {

// Formats one record through the instance method, in a buffer of the maximum size, and checks that
// the caller's own buffer is what comes back.
std::string formatted(const KtFormatValue &r)
{
    KtNumberFormat nf;
    char16_t out[kKtNumberTextMax];
    EXPECT_EQ(nf.FormatValue(out, kKtNumberTextMax, &r), out);
    return utf8(out);
}

} // namespace

TEST(NumberFormat, FixedDecimalsGroupAndRoundHalfAwayFromZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int decimals;
        double value;
        const char *want;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and a carry can add a digit
    // group, as in 999.995. The text "--" replaces what cannot be shown: NaN, infinities, 1e19
    // (above 2^63, about 9.22e18), 17 decimals where 16 still work, and negative values beyond
    // -99,999,999,999.
    const Case cases[] = {
        {2, 1234567.891, "1,234,567.89"},
        {2, 0.999, "1.00"},
        {2, -0.999, "-1.00"},
        {2, -0.5, "-0.50"},
        {2, -0.25, "-0.25"},
        {2, -0.001, "-0.00"}, // between -1 and 0: keeps its minus sign
        {2, -1234.567, "-1,234.57"},
        {2, 999.995, "1,000.00"},
        {0, 2.5, "3"},
        {0, -2.5, "-3"},
        {0, 1234567890123.0, "1,234,567,890,123"},
        {0, 0.4, "0"},
        {3, 100, "100.000"},
        {4, 0.00005, "0.0001"},
        {16, 1.5, "1.5000000000000000"},
        {1, 999, "999.0"},
        {2, -99999999999.0, "-99,999,999,999.00"},
        {2, -99999999999.5, "--"},
        {2, nan, "--"},
        {2, inf, "--"},
        {2, -inf, "--"},
        {0, 1e19, "--"}, // beyond the 64-bit range
        {17, 1.0, "--"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(utf8(KtNumberFormat::FormatFixed(c.decimals, c.value)), c.want)
            << c.decimals << " decimals of " << c.value;

    // A regional style with "," as decimal point changes nothing.
    const QLocale before;
    // Qt and the C library keep separate locales, so both are switched. If the German C locale is
    // not installed, setlocale changes nothing and the Qt setting alone is tested.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(utf8(KtNumberFormat::FormatFixed(2, 1234.5)), "1,234.50");
    // Both settings are process-wide and would otherwise reach the tests that follow.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}

TEST(NumberFormat, FractionPricesShowWholePartNumeratorAndDenominator)
{
    struct Case {
        double value;
        uint8_t decimals, fractionDigits;
        const char *want;
    };
    // The digits after the point are a numerator over 32, not a decimal part. 101.16 is 101 and
    // 16/32; 101.32 is a full 32/32 and carries to 102; 101.40 is 32+8, so 102 8/32. A zero whole
    // part or numerator is left out, but the minus sign stays, as in "- 16/32". With one fraction
    // digit, 101.165 reads 16.5/32.
    const Case cases[] = {
        {101.16, 2, 0, "101 16/32"},  {101.32, 2, 0, "102"},         {101.40, 2, 0, "102 8/32"},
        {101.00, 2, 0, "101"},        {0.16, 2, 0, "16/32"},         {-0.16, 2, 0, "- 16/32"},
        {-101.16, 2, 0, "-101 16/32"}, {-0.32, 2, 0, "-1"},           {-101.40, 2, 0, "-102 8/32"},
        {101.165, 3, 1, "101 16.5/32"}, {12345.08, 2, 0, "12,345 8/32"},
    };
    for (const Case &c : cases) {
        KtFormatValue r;
        r.fieldId = 4; // a price field
        r.value = c.value;
        r.decimals = c.decimals;
        r.fractionDigits = c.fractionDigits;
        r.fractionDenominator = 32;
        EXPECT_EQ(formatted(r), c.want) << c.value;
    }
}

TEST(NumberFormat, FieldDecideDecimalsAndFractionUse)
{
    struct Case {
        uint32_t fieldId;
        uint8_t decimals, denominator;
        double value;
        const char *want;
    };
    // The field id outranks the record: 2001 ignores the record's 5 decimals and rounds 1234.5 to
    // 1,235. A denominator of 32 takes effect only on price fields, so the same 101.16 is a
    // fraction for 316 and a decimal for 8 and 317.
    const Case cases[] = {
        {2006, 0, 0, 3.14159, "3.1416"},    // fixed decimals of field type 2006
        {2001, 5, 0, 1234.5, "1,235"},      // field type 2001: none
        {9999, 5, 0, 3.14159, "3.14"},      // any other field: 2
        {0, 3, 0, 3.14159, "3.142"},        // no field: the record's own
        {1, 3, 0, 3.14159, "3.142"},        // a price field: the record's own
        {316, 2, 32, 101.16, "101 16/32"},  // the last price field
        {8, 2, 32, 101.16, "101.16"},       // not a price field: no fraction
        {317, 2, 32, 101.16, "101.16"},
        {2, 200, 32, 101.16, "--"},         // absurd decimals cannot be shown
    };
    for (const Case &c : cases) {
        KtFormatValue r;
        r.fieldId = c.fieldId;
        r.decimals = c.decimals;
        r.fractionDenominator = c.denominator;
        r.value = c.value;
        EXPECT_EQ(formatted(r), c.want) << "field " << c.fieldId;
    }
    for (uint32_t id : {1u, 7u, 16u, 27u, 36u, 43u, 54u, 256u, 270u, 291u, 301u, 306u, 314u})
        EXPECT_TRUE(KtNumberFormat::IsPriceField(id)) << id;
    // Many of these ids sit right beside a price field (8 after 7, 55 after 54, 307 after 306), so
    // a range that is one too wide fails here.
    for (uint32_t id : {0u, 8u, 15u, 19u, 28u, 55u, 255u, 261u, 307u, 315u, 511u, 2006u})
        EXPECT_FALSE(KtNumberFormat::IsPriceField(id)) << id;
}

TEST(NumberFormat, OutputBufferIsKeptWithinItsSize)
{
    KtNumberFormat nf;
    KtFormatValue r;
    r.value = 1234567.5;
    r.decimals = 1;
    // The sixth character lies outside the size of 5 passed below and shows whether the formatter
    // writes past it.
    char16_t small[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(nf.FormatValue(small, 5, &r), small);
    // The size includes the terminator, so "1,234,567.5" is cut to four characters.
    EXPECT_EQ(std::u16string(small), u"1,23");
    EXPECT_EQ(small[5], u'#');
    EXPECT_EQ(nf.FormatValue(small, 6, nullptr), nullptr);
    // A null record returns null and leaves the earlier text in the buffer.
    EXPECT_EQ(small[0], u'1');
    // Size 0 has no room even for a terminator, so the call is refused.
    EXPECT_EQ(nf.FormatValue(small, 0, &r), nullptr);
    // The longest text there is still fits the documented maximum.
    EXPECT_LT(KtNumberFormat::FormatFixed(16, -99999999999.0).size(), kKtNumberTextMax);
    // 9.2e18 is just under the 64-bit limit and takes 19 digits and 6 commas, 25 characters. The
    // 16-decimal case above is longer, at 32. Staying strictly below the maximum leaves room for
    // the terminator.
    EXPECT_LT(KtNumberFormat::FormatFixed(0, 9.2e18).size(), kKtNumberTextMax);
}

TEST(NumberFormat, GroupedNumbersAndPowers)
{
    struct Case {
        int decimals, grouping;
        const char16_t *in;
        const char *want;
    };
    // The input is text here. Grouping 0 leaves the separators out, leading zeros are dropped, a
    // missing whole part becomes 0, and 9.96 at one decimal carries to 10.0. Text that is not a
    // plain number, or is empty, gives an empty result.
    const Case cases[] = {
        {0, 3, u"1234567", "1,234,567"}, {2, 3, u"-1234.5", "-1,234.50"}, {1, 3, u"9.96", "10.0"},
        {0, 0, u"1234567", "1234567"},   {2, 3, u".5", "0.50"},           {0, 3, u"007", "7"},
        {0, 3, u"12a", ""},              {0, 3, u"", ""},                 {0, 3, u"1.2.3", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(utf8(FormatNumberGrouped(c.decimals, c.grouping, c.in)), c.want);
    EXPECT_EQ(KtNumberFormat::Pow(10, 3), 1000.0);
    EXPECT_EQ(KtNumberFormat::Pow(2, -2), 0.25);
    EXPECT_EQ(KtNumberFormat::Pow(7, 0), 1.0);
}

TEST(NumberFormat, UnitWordFollowsTheUiLanguage)
{
    const struct {
        const char *ui, *want;
    } cases[] = {{"1033", " billion"}, {"2052", "亿"}, {"1028", "億"}, {"3076", "億"}, {"1041", " billion"}};
    for (const auto &c : cases) {
        // Set before the formatter is constructed, so that it is created under this language.
        setenv("TESSEL_UI_LANGUAGE", c.ui, 1);
        KtNumberFormat nf;
        EXPECT_EQ(utf8(nf.UnitWord()), c.want) << c.ui;
    }
    unsetenv("TESSEL_UI_LANGUAGE");
}

TEST(NumberFormat, FractionAndDecimalValuesConvertBothWays)
{
    KtFormatValue f;
    f.decimals = 2;
    f.fractionDenominator = 32;
    struct Case {
        double frac, decimal;
    };
    // With a denominator of 32, 12.08 means 12 and 8/32, which is 12.25. The sign covers both
    // parts: -3.16 is -(3 + 16/32), or -3.5.
    for (const Case &c : {Case{99.16, 99.5}, Case{12.08, 12.25}, Case{-3.16, -3.5}, Case{7.0, 7.0}}) {
        // Values such as 99.16 have no exact binary form, hence the tolerance. The pass-through
        // checks below can ask for exact equality because nothing is calculated.
        EXPECT_NEAR(KtNumberFormat::FracToDecimal(c.frac, f), c.decimal, 1e-9) << c.frac;
        EXPECT_NEAR(KtNumberFormat::DecimalToFrac(c.decimal, f), c.frac, 1e-9) << c.decimal;
    }
    f.fractionDenominator = 0; // decimal prices pass through
    EXPECT_EQ(KtNumberFormat::FracToDecimal(99.16, f), 99.16);
    EXPECT_EQ(KtNumberFormat::DecimalToFrac(99.5, f), 99.5);
}
