#pragma once
// A small reader of RTF documents that turns one into plain text for a read-only help box:
// groups are followed, destinations that are not text (font and colour tables, style sheets,
// document information, pictures, anything marked \*) are skipped, every other control word
// is dropped; \par and \line end a line, \tab is a tab, \'hh is a byte in the document's code
// page (\ansicpg, else the system code page) and \uN a UTF-16 unit followed by \ucN (default
// 1) substitute characters that are skipped.
//
// A damaged document gives the text read up to the damage and says what was wrong.

#include <string>
#include <string_view>

namespace basic {

struct RtfText {
    std::u16string text;
    std::string error;   // empty when the whole document was read
};

RtfText ReadRtf(std::string_view document);

} // namespace basic
