#pragma once
// The language entries of Config.ini's [versionInfo] section. Each entry is a 40-byte structure
// value holding a UTF-16 name that ends in 'x' and a language id in hexadecimal ("title_x804");
// the main window's title and the version dialog's explanation are looked up by the entry that
// matches a language.
//
// The match compares numbers, not texts: the language id is written in hexadecimal and that
// text read as a decimal number, and the same is done with the name's text after its last 'x'.
// So 2052 ("804") matches "...x804", and 3076 ("c04", read as 0) matches a suffix that reads as 0.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessel {

// The leading decimal digits of a text as a number (0 when it starts with anything else).
int leadingDecimal(std::u16string_view text);
// A language id's hexadecimal text read as a decimal number.
int versionEntryLanguage(std::uint16_t lcid);

// [versionInfo] Count (decimal, at most 10 characters); 0 when missing.
int versionEntryCount(const std::string& ini);

// The name of the first of `count` entries (key entryKey(i)) that matches the language;
// entries that cannot be read are passed over.
std::optional<std::u16string> findVersionEntry(const std::string& ini, int count,
                                               const std::function<std::u16string(int)>& entryKey, int language);

} // namespace tessel
