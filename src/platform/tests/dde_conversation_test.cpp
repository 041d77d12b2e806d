// The spreadsheet conversation's own vocabulary: cell items and the link's macro strings.
#include "platform/dde_conversation.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::dde;

TEST(DdeItems, NameACellAndReadBackOnlyWellFormedNames)
{
    // The row comes first, and both numbers count from 1, so R0C1 below names no cell.
    EXPECT_EQ(itemName(2, 15), u"R2C15");
    EXPECT_EQ(parseItem(u"R2C15"), (Cell{2, 15}));
    EXPECT_EQ(parseItem(u"r1c1"), (Cell{1, 1}));
    // Near misses: a missing number, a zero, a sign, trailing text, the A1 style and a row of
    // seven digits.
    for (std::u16string_view bad : {u"", u"R1", u"RC1", u"R0C1", u"R1C", u"R1C-2", u"R1C2x", u"A1", u"R1234567C1"})
        EXPECT_FALSE(parseItem(bad).has_value()) << std::string(bad.begin(), bad.end());
}

TEST(DdeMacros, TheLinksFourStringsBecomeSteps)
{
    const auto activate = parseMacro(u"[WORKBOOK.ACTIVATE(\"Sheet1\")]");
    ASSERT_TRUE(activate);
    // The fields of a step in order: its kind, sheet name, cell, colour index and text. Those a
    // step does not use stay empty or zero.
    EXPECT_EQ(*activate, (std::vector<MacroStep>{{MacroStep::ActivateSheet, u"Sheet1", {}, 0, {}}}));

    const auto bold = parseMacro(u"[SELECT(\"R1C3\")][FONT.PROPERTIES(,\"Bold\")]");
    ASSERT_TRUE(bold);
    // Each bracketed command becomes one step, in the order written, so the selection comes before
    // the formatting that relies on it.
    EXPECT_EQ(*bold, (std::vector<MacroStep>{{MacroStep::Select, {}, {1, 3}, 0, {}}, {MacroStep::Bold, {}, {}, 0, {}}}));

    const auto colour = parseMacro(u"[SELECT(\"R7C2\")][FONT.PROPERTIES(,,,,,,,,,\"5\")]");
    ASSERT_TRUE(colour);
    // The colour index is the tenth argument, after nine commas; the style is the second. The
    // empty places in between are skipped.
    EXPECT_EQ(*colour, (std::vector<MacroStep>{{MacroStep::Select, {}, {7, 2}, 0, {}}, {MacroStep::FontColour, {}, {}, 5, {}}}));

    EXPECT_EQ(parseMacro(u"[SELECT(\"R1C1\")]")->front().cell, (Cell{1, 1}));

    // A note in words on a cell (a comma inside its quotes is part of it), the link's note taken
    // away, and the window's title.
    const auto note = parseMacro(u"[SELECT(\"R7C1\")][NOTE(\"Tessel: not followed, see A2\")][NOTE()]");
    ASSERT_TRUE(note);
    EXPECT_EQ(*note, (std::vector<MacroStep>{{MacroStep::Select, {}, {7, 1}, 0, {}},
                                             {MacroStep::Note, {}, {}, 0, u"Tessel: not followed, see A2"},
                                             {MacroStep::Note, {}, {}, 0, u""}}));
    const auto title = parseMacro(u"[WINDOW.TITLE(\"DDeFile.xls (no longer followed)\")]");
    ASSERT_TRUE(title);
    EXPECT_EQ(*title, (std::vector<MacroStep>{{MacroStep::WindowTitle, {}, {}, 0, u"DDeFile.xls (no longer followed)"}}));
}

TEST(DdeMacros, AnythingElseIsRefusedWhole)
{
    // One bad command spoils the whole string: a valid SELECT followed by FORMULA yields no steps
    // at all, so nothing is half carried out.
    for (std::u16string_view bad :
         {u"", u"SELECT(\"R1C1\")", u"[SELECT(\"R1C1\")", u"[SELECT(\"B2\")]", u"[RUN(\"x\")]",
          u"[SELECT(\"R1C1\")][FORMULA(\"=1\")]", u"[FONT.PROPERTIES(\"Arial\",\"Bold\")]",
          u"[FONT.PROPERTIES(,,,,,,,,,\"x\")]", u"[WORKBOOK.ACTIVATE(\"Sheet1)]",
          u"[NOTE(\"a\",\"R1C1\")]", u"[WINDOW.TITLE(\"a\",\"b\")]"})
        EXPECT_FALSE(parseMacro(bad).has_value()) << std::string(bad.begin(), bad.end());
}

TEST(DdeMacros, PaletteIndexesGiveTheDefaultColours)
{
    // Red is in the high byte here, unlike in a COLORREF.
    EXPECT_EQ(paletteColour(3), 0xFF0000u);
    EXPECT_EQ(paletteColour(5), 0x0000FFu);
    // Indexes without a palette entry give 0, which read as a colour is black.
    EXPECT_EQ(paletteColour(0), 0u);
    EXPECT_EQ(paletteColour(99), 0u);
}

} // namespace
