#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <thread>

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

// An object that outlives the thread's converters (made before them, so it ends after them; on
// the main thread every static object does) still converts text in its destructor.
TEST(CodePage, ConvertsInADestructorThatRunsAfterTheThreadsConverters)
{
    struct ConvertsWhenItEnds {
        std::u16string* out = nullptr;
        ~ConvertsWhenItEnds()
        {
            if (out != nullptr)
                *out = toWide("\xA5\x78", 950);
        }
    };
    std::u16string converted;
    std::thread([&converted] {
        thread_local ConvertsWhenItEnds late;
        late.out = &converted;
        EXPECT_EQ(toWide("a", 950), u"a"); // the thread's converters, made after `late`
    }).join();
    EXPECT_EQ(converted, u"\u53F0");
}
