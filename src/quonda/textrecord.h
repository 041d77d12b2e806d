#pragma once
// Text records: runs of key=value items, each closed by a separator (a comma; a vertical bar in
// cloud-sync texts). Keys are looked up, after lower-casing, in one of four key sets.

#include <cstdint>

namespace quonda {

// Key sets: 1 basics and server records, 2 configuration sync and file transfer,
// 3 bid and ask rows of foreign quotes, 4 daily statistics. Other set numbers give 0.
constexpr int kKeySetBasics = 1;
constexpr int kKeySetSync = 2;
constexpr int kKeySetBidAsk = 3;
constexpr int kKeySetDaily = 4;

// The code of key in set index 0..3 (set number - 1); 0 when unknown. Exact, full match.
int32_t KeyCode(const char* key, int setIndex);

// Reads one item at *pos (stopping at end): the value goes to out (which must hold
// `outSize` bytes; longer keys and values are cut to fit), *pos moves past the separator.
// Returns the key code in the low 32 bits and the byte at which the value stopped in the high
// 32 bits (the separator, or the byte at `end`).
int64_t NextKeyValue(char* out, int outSize, const char** pos, const char* end, char separator, int keySet);

// The next token ending at one of the delimiters: the delimiter is replaced by NUL, *pos moves
// past it and the token's start is returned. Null when the text ends first (a last token
// without a delimiter is not returned) and *pos is left at the end.
char* NextToken(const char* delimiters, char** pos);

} // namespace quonda
