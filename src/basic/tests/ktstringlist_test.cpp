// String lists (ordinal unsigned order, sort and binary search) and the string holders.
#include "basic/ktstring.h"
#include "basic/ktstringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <typename List, typename Str>
std::vector<Str> contents(const List& list)
{
    std::vector<Str> out;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        out.emplace_back(list.GetData(static_cast<int>(i)));
    return out;
}

TEST(KtStringListA, SortsAndFindsByUnsignedBytes)
{
    KtStringListA list;
    // "\xa4\xa4" is a Big5 character: its lead byte is above every ASCII byte.
    for (const char* s : {"b", "\xa4\xa4", "a", "abc", "", "ab", "c", "B"})
        list.AddString(s);
    list.Sort();
    const std::vector<std::string> expected = {"", "B", "a", "ab", "abc", "b", "c", "\xa4\xa4"};
    EXPECT_EQ((contents<KtStringListA, std::string>(list)), expected);

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(list.Find(expected[i].c_str()), static_cast<int>(i)) << expected[i];
    for (const char* missing : {"d", "aa", "abcd", "\x7f", "\xa4"})
        EXPECT_EQ(list.Find(missing), -1) << missing;
}

TEST(KtStringListA, AddStringKeepsACopyWithItsTerminator)
{
    KtStringListA list;
    char text[] = "quote";
    char* copy = list.AddString(text);
    text[0] = 'Q';
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "quote");
    EXPECT_EQ(list.GetLength(0), 6);
    EXPECT_EQ(list.AddString(nullptr), nullptr);
    EXPECT_EQ(list.GetCount(), 1u);

    // An element without a terminator in its buffer is compared only up to its end.
    const char raw[2] = {'q', 'x'};
    list.SetData(0, raw, 2);
    list.AddString("qx");
    list.Sort();
    EXPECT_NE(list.Find("qx"), -1);
    EXPECT_EQ(list.Find("q"), -1);
}

TEST(KtStringListW, SortsByUtf16CodeUnits)
{
    KtStringListW list;
    // U+E000 is one unit 0xE000; U+10000 is the pair 0xD800 0xDC00, so it sorts first by units.
    for (const char16_t* s : {u"\uE000", u"\U00010000", u"Zed", u"\u4E2D", u"zed", u"Ze"})
        list.AddString(s);
    list.Sort();
    const std::vector<std::u16string> expected = {u"Ze", u"Zed", u"zed", u"\u4E2D", u"\U00010000", u"\uE000"};
    EXPECT_EQ((contents<KtStringListW, std::u16string>(list)), expected);
    EXPECT_EQ(list.GetLength(1), 4);
    EXPECT_EQ(list.Find(u"\uE000"), 5);
    EXPECT_EQ(list.Find(u"zed"), 2);
    EXPECT_EQ(list.Find(u"ZED"), -1);
}

TEST(KtStringHolders, ConvertThroughTheAnsiCodePage)
{
    platform::setAnsiCodePage(950);
    const KtStringW wide("\xa4\xa4\xa4\xe5"); // two Big5 characters
    EXPECT_EQ(std::u16string(wide.GetString()), u"\u4E2D\u6587");
    EXPECT_EQ(wide.GetLength(), 2u);

    const KtStringA narrow(u"\u4E2D\u6587");
    EXPECT_STREQ(narrow.GetString(), "\xa4\xa4\xa4\xe5");

    KtStringW utf8;
    utf8.AssignNarrow("\xe4\xb8\xad", platform::CP_UTF8);
    EXPECT_TRUE(utf8.Equals(u"\u4E2D"));

    // Converting to nothing leaves the holder empty; assigning an empty string does not.
    utf8.AssignNarrow("");
    EXPECT_EQ(utf8.GetString(), nullptr);
    EXPECT_EQ(utf8.GetLength(), 0u);
    KtStringW blank;
    EXPECT_NE(blank.Assign(u""), nullptr);
    EXPECT_EQ(blank.GetLength(), 0u);
    EXPECT_TRUE(blank.Equals(u""));
    EXPECT_EQ(blank.Assign(nullptr), nullptr);
    EXPECT_EQ(blank.GetString(), nullptr);
    EXPECT_TRUE(blank.Equals(nullptr));
    EXPECT_FALSE(blank.Equals(u"x"));
}

TEST(KtStringHolders, AssignAfterEqualsAndCopies)
{
    KtStringW holder(u"old");
    EXPECT_FALSE(AssignAfterEquals(u"no equals sign", holder));
    EXPECT_TRUE(holder.Equals(u"old"));
    EXPECT_TRUE(AssignAfterEquals(u"Key=a=b", holder));
    EXPECT_TRUE(holder.Equals(u"a=b"));
    EXPECT_TRUE(AssignAfterEquals(u"Key=", holder));
    EXPECT_TRUE(holder.Equals(u""));
    EXPECT_NE(holder.GetString(), nullptr);

    KtStringW a(u"text");
    KtStringW b = a;
    a = u"changed";
    EXPECT_TRUE(b.Equals(u"text"));
    EXPECT_NE(a.GetString(), b.GetString());
    b = a;
    EXPECT_TRUE(b.Equals(u"changed"));
}

} // namespace
