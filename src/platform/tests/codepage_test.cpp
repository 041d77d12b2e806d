#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, Big5RoundTripsThroughUtf16)
{
    // "台灣" in Big5 and in UTF-16.
    const std::string big5 = "\xA5\x78\xC6\x57";
    const std::u16string wide = u"\u53F0\u7063";
    EXPECT_EQ(toWide(big5, 950), wide);
    EXPECT_EQ(toNarrow(wide, 950), big5);
    EXPECT_EQ(convert(big5, 950, CP_UTF8), "台灣");
}

TEST(CodePage, AnsiDefaultsTo950AndCanBeChanged)
{
    EXPECT_EQ(ansiCodePage(), 950u);
    setAnsiCodePage(936);
    EXPECT_EQ(toNarrow(u"\u4E2D", CP_ACP), "\xD6\xD0"); // "中" in GBK
    setAnsiCodePage(12345); // unknown: ignored
    EXPECT_EQ(ansiCodePage(), 936u);
    setAnsiCodePage(950);
}

TEST(CodePage, BadInputIsReplacedNotDropped)
{
    // A lone lead byte at the end and an unmappable character.
    EXPECT_EQ(toWide("ab\xA5", 950), u"ab\uFFFD");
    EXPECT_EQ(toNarrow(u"x\u00E9y", 20127), "x?y");
    EXPECT_TRUE(toWide("abc", 4242).empty());
}
