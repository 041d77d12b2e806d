#pragma once
// The login substitution: each character of the login text that occurs in a row of the table is
// replaced by another character of the same row, found by moving cyclically along the row by an
// amount that follows from the time stamp and the character's position. The codec scrambles with
// it; the demo quote server restores the text with the reverse movement.

#include <cstdint>

namespace wardex {

constexpr int kScrambleRowWidth = 70;
constexpr int kScrambleRows = 3;

// The table itself: rows of 70 bytes, each a NUL-terminated alphabet of distinct printable bytes.
extern const char kScrambleTable[kScrambleRows][kScrambleRowWidth];

// Scrambles text (NUL-terminated, changed in place) with row `row`; reverse undoes it.
// Characters not in the row stay; the length never changes. An invalid row changes nothing.
void ScrambleLoginText(char* text, int row, bool reverse, uint32_t stamp);

} // namespace wardex
