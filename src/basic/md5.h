#pragma once
// The MD5 message digest (RFC 1321).
//
// MD5Digest and MD5Compute are re-entrant. MD5HexA and MD5HexW return a buffer owned by the
// calling thread that the thread's next call overwrites: copy the text before calling again.
// For data that arrives in pieces, use an MD5Context with MD5Init, MD5Update and MD5Final.

#include <cstddef>
#include <cstdint>

struct MD5Context {
    uint32_t state[4];
    uint64_t bitCount;
    uint8_t buffer[64];
};

void MD5Init(MD5Context& ctx);
void MD5Update(MD5Context& ctx, const void* data, size_t length);
// Writes the 16 digest bytes and clears the context.
void MD5Final(MD5Context& ctx, uint8_t digest[16]);

// Writes the 16 digest bytes of data[0 .. length-1] to out and returns 16; when outSize is below
// 16, writes nothing and returns 0.
int MD5Digest(const void* data, size_t length, void* out, size_t outSize);
// Writes the 16 digest bytes of data[0 .. length-1] to out and returns 16.
int MD5Compute(const void* data, size_t length, uint8_t out[16]);

// The digest of a terminated narrow string (terminator excluded) as 32 lowercase hex digits.
// A null string counts as empty.
const char* MD5HexA(const char* text);
// The same for a wide string, hashed as its ANSI code-page conversion (characters the code page
// cannot hold become what the conversion makes of them, so such strings may share a digest).
const char16_t* MD5HexW(const char16_t* text);
