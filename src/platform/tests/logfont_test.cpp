// The stored font record and the fonts made from it.
#include "platform/logfont.h"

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
