#pragma once
// The scrambler of the query values in broker web-page links (account pages, password and
// first-login forms). The broker's pages read the values back with the same key and tables.

#include "ordaxis/core/link_text.h"

#include <string>

namespace ordaxis {

// The key in use: the setting when it is stored, else the built-in key (always 10 bytes).
std::string LinkScrambleBaseKey();

// Scrambles text (NUL-terminated, system code page) in place, byte by byte: a digit becomes an
// upper-case letter (moved by an amount from key byte i mod 10), an upper-case letter becomes
// its lower-case form, a lower-case letter its entry of the substitution table; other bytes stay.
// The key's first bytes (at most 10) overwrite those of the base key. The result is 0.
int ScrambleLinkValue(const char* key, char* text);

} // namespace ordaxis
