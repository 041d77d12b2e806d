// The foreign windows' entry rules, the record's fractional prices and the price texts.
#include "ordaxis/core/price_text.h"
#include "ordaxis/foreign/foreign_record.h"
#include "ordaxis/foreign/price_rules.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cmath>

using namespace ordaxis;
using namespace ordaxis::foreign;

TEST(ForeignPriceStepper, NormalisesAndStepsTheWholePart)
{
    // The whole part steps and the fraction stays, after the text is normalised. "12 37/32"
    // carries 32/32 into the whole and reads "13 5/32"; "1 3/4" stepped down has no whole left and
    // reads "3/4". In "1 2 3/4" only the last whole number before the fraction counts.
    const struct {
        const char* text;
        int step;
        const char* result;
    } cases[] = {
        {"12 37/32", 0, "13 5/32"}, {"1,234.5", 0, "1234.5"},  {"0 3/4", 0, "3/4"},     {"112 5/32", 1, "113 5/32"},
        {"99.25", 1, "100.25"},     {"5 0/8", 0, "5"},         {"99.25", -1, "98.25"},  {"1 3/4", -1, "3/4"},
        {"32/32", 0, "1"},          {"1 2 3/4", 0, "2 3/4"},   {"-1.5", 0, "-1.5"},     {"", 1, "1"},
    };
    for (const auto& c : cases) {
        // Starts at the opposite of the expected value, so the check below proves that StepPrice
        // writes the flag and does not just leave it.
        bool zero = true;
        EXPECT_EQ(StepPrice(QString::fromUtf8(c.text), c.step, &zero), QString::fromUtf8(c.result))
            << c.text << " step " << c.step;
        EXPECT_FALSE(zero) << c.text;
    }
    // The reverse start for the reverse case: a zero denominator gives a null text and sets the
    // flag.
    bool zero = false;
    EXPECT_EQ(StepPrice(QStringLiteral("7/0"), 0, &zero), QString());
    EXPECT_TRUE(zero);
}

TEST(ForeignPriceCheck, TakesDecimalAndFractionalTextsAndRefusesTheRest)
{
    // BadCharacter and RejectedLayout are different refusals: ".5 1/2" has only permitted
    // characters but mixes a decimal with a fraction. Blanks are not symmetric either, as a
    // leading one passes and a trailing one does not.
    const struct {
        const char* text;
        EntryCheck expected;
    } cases[] = {
        {"-1.5", EntryCheck::Accepted},          {"1 1/2", EntryCheck::Accepted},     {"1,234.5", EntryCheck::Accepted},
        {"", EntryCheck::Accepted},              {"1-2", EntryCheck::BadCharacter},   {"1..2", EntryCheck::BadCharacter},
        {"/3", EntryCheck::BadCharacter},        {"12a", EntryCheck::BadCharacter},   {".5 1/2", EntryCheck::RejectedLayout},
        {"12 ", EntryCheck::RejectedLayout},     {" 12", EntryCheck::Accepted},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The second argument is the text's first character; an empty text has none to index, so a
        // null QChar stands in.
        EXPECT_EQ(CheckLimitPrice(text, text.isEmpty() ? QChar() : text[0]), c.expected) << '"' << c.text << '"';
    }
}

TEST(ForeignCountCheck, TakesOneTo9999)
{
    // Leading zeros do not make a count wrong, as "0009" is 9. A minus sign is refused as a
    // character before any range is looked at.
    const struct {
        const char* text;
        EntryCheck expected;
    } cases[] = {{"1", EntryCheck::Accepted},       {"9999", EntryCheck::Accepted},   {"0009", EntryCheck::Accepted},
                 {"", EntryCheck::Accepted},        {"0", EntryCheck::OutOfRange},    {"10000", EntryCheck::OutOfRange},
                 {"00000", EntryCheck::OutOfRange}, {"1a", EntryCheck::BadCharacter}, {"-1", EntryCheck::BadCharacter}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckCount(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(ForeignCountSteppers, StepAndKeepTheQuantityText)
{
    // One variable runs through all the calls, so each expectation on it depends on the call
    // before. Stepping up from an empty text or "0" stores the old text, while 41 to 42 stores the
    // new one.
    QString stored;
    EXPECT_EQ(CountUp(QString(), &stored), QStringLiteral("1"));
    EXPECT_EQ(stored, QString());   // the previous text, as the windows keep it
    EXPECT_EQ(CountUp(QStringLiteral("0"), &stored), QStringLiteral("1"));
    EXPECT_EQ(stored, QStringLiteral("0"));
    EXPECT_EQ(CountUp(QStringLiteral("41"), &stored), QStringLiteral("42"));
    EXPECT_EQ(stored, QStringLiteral("42"));
    EXPECT_EQ(CountDown(QStringLiteral("1"), &stored), QStringLiteral("0"));   // the count check restores "1"
    EXPECT_EQ(CountDown(QString(), &stored), QString());
    EXPECT_EQ(CountDown(QStringLiteral("0"), &stored), QStringLiteral("0"));
}

TEST(ForeignShortenedDisplay, ShowsThreeCharactersAndDotsWhenTooWide)
{
    // Font metrics need a QGuiApplication, which keeps references to argc and argv, so both are
    // locals that outlive it.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QGuiApplication app(argc, argv);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    const QFontMetrics metrics(font);
    const QString price = QStringLiteral("112345678.25");
    // The width limit is inclusive: a text exactly as wide as the space stays whole, and one pixel
    // less shortens it.
    EXPECT_EQ(FittedText(price, metrics, metrics.horizontalAdvance(price)), price);
    EXPECT_EQ(FittedText(price, metrics, metrics.horizontalAdvance(price) - 1), QStringLiteral("112..."));
    EXPECT_TRUE(IsShortened(QStringLiteral("112...")));
    // Dots alone are not a shortened price; some text must stand before them.
    EXPECT_FALSE(IsShortened(QStringLiteral("...")));
    EXPECT_FALSE(IsShortened(QStringLiteral("112.5")));
}

TEST(ForeignRecord, NormalisesFractionalPricesAndTakesTheDenominator)
{
    // The decimals hold the numerator, with as many digits as the denominator has. 112.35 over 32
    // is 112 and 35/32, so 113 and 3/32, written 113.03; 350.5 over 4 is 350 and 5/4, written
    // 351.1. A denominator of 0 leaves the price alone, and 112.155 rounds its numerator from 15.5
    // to 16.
    const struct {
        double price;
        std::uint8_t denominator;
        double expected;
    } cases[] = {{112.35, 32, 113.03}, {112.16, 32, 112.16}, {112.32, 32, 113.00}, {350.5, 4, 351.1},
                 {350.4, 4, 351.0},    {350.3, 4, 350.3},    {99.5, 0, 99.5},      {112.155, 32, 112.16}};
    for (const auto& c : cases)
        EXPECT_NEAR(NormaliseFraction(c.price, c.denominator), c.expected, 1e-9)
            << c.price << " over " << int(c.denominator);
    EXPECT_EQ(DenominatorOf(10), 0);
    EXPECT_EQ(DenominatorOf(32), 32);
    // 0x104 is 260, which does not fit the one-byte denominator; the low byte, 4, is what comes
    // back.
    EXPECT_EQ(DenominatorOf(0x104), 4);
    EXPECT_DOUBLE_EQ(IntPow(10, 2), 100);
    EXPECT_DOUBLE_EQ(IntPow(2, 10), 1024);
    EXPECT_DOUBLE_EQ(IntPow(2, -3), 0.125);
    EXPECT_DOUBLE_EQ(IntPow(7, 0), 1);
}

TEST(PriceText, FormatsDecimalAndFractionalCommodities)
{
    // The same stored form as in the record: 112.05 over 32 shows as 5/32, and a zero numerator
    // drops the fraction. NaN stands for no price and shows as dashes.
    const NumberText format;
    EXPECT_EQ(FormatPriceText(format, PriceRecordOf(2, 0, kDecimalDecp, 1234.5)), u"1,234.50");
    EXPECT_EQ(FormatPriceText(format, PriceRecordOf(2, 0, 32, 112.05)), u"112 5/32");
    EXPECT_EQ(FormatPriceText(format, PriceRecordOf(2, 0, 32, 113.00)), u"113");
    EXPECT_EQ(FormatPriceText(format, PriceRecordOf(2, 0, kDecimalDecp, std::nan(""))), u"--");
}
