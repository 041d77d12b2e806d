#pragma once
// Code-page conversions between 8-bit texts and UTF-16, over iconv.
//
// The system (ANSI) code page is a process-wide setting: 950 (Big5) unless the environment
// variable TESSEL_ANSI_CODEPAGE or setAnsiCodePage() names another. Wide texts are UTF-16 in
// char16_t, never wchar_t.

#include <string>
#include <string_view>

namespace platform {

constexpr unsigned CP_ACP = 0;       // the system code page, whatever it is set to
constexpr unsigned CP_UTF8 = 65001;

// The code page that CP_ACP stands for.
unsigned ansiCodePage();
void setAnsiCodePage(unsigned codePage);

// The iconv name of a Windows code page number ("CP950", "UTF-8", ...); empty when unknown.
std::string iconvName(unsigned codePage);

// Converts 8-bit text in codePage to UTF-16. Bytes that are not valid in the code page each
// become U+FFFD; the conversion never fails on bad input. Returns empty for an unknown code page.
std::u16string toWide(std::string_view text, unsigned codePage = CP_ACP);

// Converts UTF-16 to 8-bit text in codePage. Characters the code page cannot hold become '?'.
std::string toNarrow(std::u16string_view text, unsigned codePage = CP_ACP);

// Converts 8-bit text from one code page to another (through UTF-16 semantics).
std::string convert(std::string_view text, unsigned fromCodePage, unsigned toCodePage);

} // namespace platform
