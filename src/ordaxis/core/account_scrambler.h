#pragma once
// The position-dependent substitution that keeps the multi-account file's identity texts from
// being read at a glance. It is no protection: the passwords are never written with it.

#include <string>

namespace ordaxis {

// Characters of the 67-character alphabet move by an amount that depends on their position;
// every other byte stays. UnscrambleAccountText inverts ScrambleAccountText.
void ScrambleAccountText(std::string& text);
void UnscrambleAccountText(std::string& text);

} // namespace ordaxis
