#pragma once
// The scrambling of the query values in broker web-page links, apart from the settings: the
// program scrambles with it (link_scrambler.h) and the broker's pages read the values back.

#include <string>
#include <string_view>

namespace ordaxis {

// The built-in key; the setting Order\Link "LinkScrambleKey" replaces it when present.
inline constexpr char kDefaultLinkKey[] = "Rq7Vz2Mk9P";

// The base key with the first bytes of key (at most 10) put over its own.
std::string OverlaidLinkKey(std::string base, std::string_view key);

// Scrambles text (NUL-terminated) in place, byte by byte, with a key of at least 10 bytes: a
// digit becomes an upper-case letter (moved by an amount from key byte i mod 10), an upper-case
// letter becomes its lower-case form, a lower-case letter its entry of the substitution table;
// other bytes stay.
void ScrambleLinkText(const std::string& key, char* text);

// The plain text of a scrambled branch or account number, which hold digits and capital
// letters: an upper-case letter goes back to its digit, a lower-case one to its capital.
std::string UnscrambleLinkText(const std::string& key, std::string_view text);

} // namespace ordaxis
