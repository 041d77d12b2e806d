// The readme's text: RTF without its control words, tables and hidden destinations.
#include "tessel/jsonconsole/rtf_text.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

using tessel::RtfPlainText;

namespace {

TEST(RtfPlainText, KeepsTheTextAndDropsTheMarkup)
{
    // The code page 950 row takes its expected text from platform::toWide, which the reader uses
    // too, so it checks that both \'hh bytes are converted together, not the conversion itself.
    // The unclosed row relies on read() flushing at the end of the input, without a closing brace.
    const struct {
        std::string rtf;
        std::u16string text;
    } cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}\f0\fs20 Port\tab 18080\par Send {\b Cmd}.\par})",
         u"Port\t18080\nSend Cmd.\n"},
        {R"({\rtf1{\*\generator Writer;}Text\line next})", u"Text\nnext"},
        {R"({\rtf1 braces \{ \} and \\ backslash})", u"braces { } and \\ backslash"},
        {R"({\rtf1\uc1 \u21488?\u21271?})", u"台北"},
        {"{\\rtf1\\ansi\\ansicpg950 \\'a5\\'78}", platform::toWide("\xa5\x78", 950)},
        {R"({\rtf1 unclosed {\b group)", u"unclosed group"},
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfPlainText(c.rtf), c.text) << c.rtf;
}

} // namespace
