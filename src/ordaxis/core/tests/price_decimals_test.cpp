// A price no finer than its commodity's: which texts pass, what a window sends for them, and the
// words of the refusal, which name the step, in each language.
#include "ordaxis/core/price_decimals.h"

#include "control_fixture.h"

#include "platform/messagebox.h"

#include <gtest/gtest.h>

#include <QString>

using namespace ordaxis;
using ordaxistest::ScopedUiLanguage;

// Runs each typed text through TypedLimitPrice. An accepted text comes back in the form to send
// and opens no box; a refused one comes back as no value, after exactly one box with the words of
// FinerPriceText.
TEST(PriceDecimals, APriceWithMorePlacesThanItsCommodityIsRefusedNeverRounded)
{
    // Places are judged by value: "99.550" passes at two since its last zero adds nothing, and
    // "112 1/2" is 112.5, but "112 5/32" is 112.15625 and too fine. Texts such as "abc", "1e3" and
    // the empty one come back unchanged, without a box.
    const struct {
        const char* typed;
        int decimals;
        const char* sent;   // null: refused as finer
    } cases[] = {
        {"99.55", 2, "99.55"},   {"99.550", 2, "99.55"}, {"99.5", 2, "99.50"},     {"1,234.5", 2, "1234.50"},
        {" 21 ", 2, "21.00"},    {"99.555", 2, nullptr}, {"0.001", 2, nullptr},    {"17000", 0, "17000"},
        {"17000.5", 0, nullptr}, {"17000.", 0, "17000"}, {"112 1/2", 1, "112.5"},  {"112 5/32", 2, nullptr},
        {"abc", 2, "abc"},       {"1e3", 2, "1e3"},      {"", 2, ""},              {"-5.125", 2, nullptr},
    };
    platform::MessageBoxRecorder boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The recorder keeps its calls across all cases, so each case compares with the count
        // taken just before it.
        const std::size_t asked = boxes.calls().size();
        const std::optional<std::string> sent = TypedLimitPrice(nullptr, QString::fromLatin1(c.typed), c.decimals);
        if (c.sent) {
            ASSERT_TRUE(sent.has_value());
            EXPECT_EQ(*sent, c.sent);
            EXPECT_EQ(boxes.calls().size(), asked);
        } else {
            EXPECT_FALSE(sent.has_value());
            ASSERT_EQ(boxes.calls().size(), asked + 1);
            EXPECT_EQ(boxes.calls().back().text, FinerPriceText(c.decimals));
        }
    }
}

// The step is one unit of the last allowed place: 2 decimals give 0.01, 3 give 0.001 and 0 give 1,
// with no decimal point.
TEST(PriceDecimals, TheRefusalNamesTheStepInEachLanguage)
{
    const struct {
        const char* language;
        int decimals;
        std::u16string words;
    } cases[] = {
        {"1033", 2, u"Please enter the price in steps of 0.01."},
        {"1033", 0, u"Please enter the price in steps of 1."},
        {"2052", 3, u"价格请以0.001为单位。"},
        {"1028", 2, u"價格請以0.01為單位。"},
    };
    for (const auto& c : cases) {
        ScopedUiLanguage ui(c.language);
        EXPECT_EQ(FinerPriceText(c.decimals), c.words) << c.language;
    }
}
