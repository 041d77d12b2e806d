#pragma once
// The text of an RTF document without its control words, for panes that show a readme: Qt reads
// no RTF. Paragraph and line marks become line feeds, tabs stay tabs, \uN gives its character,
// \'hh bytes and plain bytes are read in the document's code page (\ansicpg, else the system
// code page); font, colour and style tables, pictures, and destinations marked \* are skipped.

#include <string>
#include <string_view>

namespace tessel {

std::u16string RtfPlainText(std::string_view rtf);

} // namespace tessel
