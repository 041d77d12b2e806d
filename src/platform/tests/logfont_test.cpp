// The stored font record and the fonts made from it.
#include "platform/logfont.h"
#include "platform/logfont_range.h"

#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

using platform::LOGFONTW;

TEST(LogFont, RecordBecomesAFontAndBack)
{
    platform::testing::ensureGuiApp();
    LOGFONTW lf;
    lf.lfHeight = -14;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    platform::setFaceName(lf, QStringLiteral("Arial"));
    const QFont font = platform::toQFont(lf);
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    const LOGFONTW back = platform::fromQFont(font);
    EXPECT_EQ(back.lfHeight, -14);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(platform::faceNameOf(back), QStringLiteral("Arial"));

    // A cell height counts its internal leading; 0 takes a readable default.
    lf.lfHeight = 20;
    EXPECT_EQ(platform::toQFont(lf).pixelSize(), 16);
    lf.lfHeight = 0;
    EXPECT_GT(platform::toQFont(lf).pixelSize(), 0);
}

TEST(LogFont, FaceNamesAreCutToTheirFieldAndReadWithoutATerminator)
{
    LOGFONTW lf;
    platform::setFaceName(lf, QString(40, QChar(u'x')));
    EXPECT_EQ(platform::faceNameOf(lf).size(), 31);
    EXPECT_EQ(lf.lfFaceName[31], u'\0');
    for (char16_t& c : lf.lfFaceName)
        c = u'y'; // a damaged record
    EXPECT_EQ(platform::faceNameOf(lf).size(), 32);
}

// Records from damaged skins: every field at its extremes converts, taken at the nearest size a
// font can be (under UBSan an overflow in the conversion fails the test).
TEST(LogFont, RecordsBeyondWhatAFontCanBeAreTakenAtTheNearestThatIs)
{
    platform::testing::ensureGuiApp();
    const struct {
        std::int32_t height, width, weight;
        int pixels, stretch, fontWeight; // stretch 0: not set
    } cases[] = {
        {INT32_MIN, 0, 400, platform::kMaxFontPixels, 0, 400},
        {INT32_MAX, 0, 400, platform::kMaxFontPixels, 0, 400},
        {-16, INT32_MIN, 400, 16, 4000, 400},
        {-16, 21474837, 400, 16, 4000, 400},
        {-16, -4, INT32_MAX, 16, 50, 1000},
        {-16, 8, INT32_MIN, 16, 100, QFont::Normal},
    };
    for (const auto& c : cases) {
        LOGFONTW lf;
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        lf.lfWeight = c.weight;
        const QFont font = platform::toQFont(lf);
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.height << " " << c.width;
        EXPECT_EQ(font.stretch(), c.stretch) << c.height << " " << c.width;
        EXPECT_EQ(font.weight(), c.fontWeight) << c.weight;
        EXPECT_FALSE(platform::isFontInRange(lf)) << c.height << " " << c.width << " " << c.weight;
    }
    LOGFONTW sound;
    sound.lfHeight = -platform::kMaxFontPixels;
    sound.lfWidth = platform::kMaxFontPixels;
    sound.lfWeight = platform::kMaxFontWeight;
    EXPECT_TRUE(platform::isFontInRange(sound));
    QString why;
    sound.lfWeight = -1;
    EXPECT_FALSE(platform::isFontInRange(sound, &why));
    EXPECT_EQ(why, QStringLiteral("font weight -1 is beyond what a font can be"));
}
