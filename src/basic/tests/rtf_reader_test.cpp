// The RTF reader against small documents: plain text out of groups, skipped destinations,
// code-page bytes, Unicode units with their substitutes, and damaged documents.
#include "basic/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

using basic::ReadRtf;

TEST(RtfReader, TextComesOutOfGroupsWithoutTablesOrLooks)
{
    const struct {
        const char* rtf;
        std::u16string text;
    } cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red0\green0\blue0;}\f0\fs20 Hello\par World\tab!})",
         u"Hello\nWorld\t!"},
        {"{\\rtf1 one\\line two\\\r\nthree\r\n four}", u"one\ntwo\nthree four"},
        {R"({\rtf1{\*\generator Tool 1.0;}{\info{\title T}{\author A}}Text \{braces\} and \\ slash\~!})",
         u"Text {braces} and \\ slash\u00A0!"},
        {R"({\rtf1 {\b bold}, {\i\ul italic} and \ldblquote quoted\rdblquote\emdash end})",
         u"bold, italic and \u201Cquoted\u201D\u2014end"},
        // Bytes in the document's code page, a character of two bytes read whole.
        {R"({\rtf1\ansi\ansicpg950 \'a4\'a4\'a4\'e5 Big5})", u"\u4E2D\u6587 Big5"},
        {R"({\rtf1\ansi\ansicpg1252 caf\'e9})", u"caf\u00E9"},
        // Unicode units and their substitutes: one by default, \ucN of them, negative units.
        {R"({\rtf1\u20013?\u25991?})", u"\u4E2D\u6587"},
        {R"({\rtf1\uc2\u-3913\'3f\'3f x})", u"\uF0B7 x"},
        {R"({\rtf1 {\uc0\u20013}\u25991?})", u"\u4E2D\u6587"},
    };
    for (const auto& c : cases) {
        const basic::RtfText read = ReadRtf(c.rtf);
        EXPECT_EQ(read.text, c.text) << c.rtf;
        EXPECT_EQ(read.error, "") << c.rtf;
    }
}

TEST(RtfReader, ADamagedDocumentGivesWhatWasReadAndWhy)
{
    const struct {
        const char* rtf;
        std::u16string text;
        const char* why;
    } cases[] = {
        {R"({\rtf1 Good part\par {\b bold} more)", u"Good part\nbold more", "open group"},
        {R"({\rtf1 before\'4g after})", u"before", "hexadecimal"},
        {R"({\rtf1 a}}b)", u"a", "never opened"},
        {"{\\rtf1 cut\\", u"cut", "control word"},
        {"plain words", u"plain words", "{\\rtf"},
        {"", u"", "{\\rtf"},
    };
    for (const auto& c : cases) {
        const basic::RtfText read = ReadRtf(c.rtf);
        EXPECT_EQ(read.text, c.text) << c.rtf;
        EXPECT_NE(read.error.find(c.why), std::string::npos) << c.rtf << ": " << read.error;
    }
}
