/*
 * Computes MD5 digests and their hexadecimal text. MD5Init sets the starting state, MD5Update cuts
 * the input into 64-byte blocks for MD5Transform and keeps the remainder in the context, and
 * MD5Final pads, adds the length and writes the digest. A context needs these calls in that order.
 * MD5Compute runs all three on one piece of data, and the other one-call functions build on it.
 */
#include "basic/md5.h"

#include "platform/codepage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {

// Stores 32-bit words little-endian (RFC 1321 "Encode").
void MD5Encode(uint8_t* out, const uint32_t* in, size_t words)
{
    for (size_t i = 0; i < words; ++i) {
        // Lowest byte first: 0x67452301 is stored as 01 23 45 67.
        out[4 * i] = static_cast<uint8_t>(in[i]);
        out[4 * i + 1] = static_cast<uint8_t>(in[i] >> 8);
        out[4 * i + 2] = static_cast<uint8_t>(in[i] >> 16);
        out[4 * i + 3] = static_cast<uint8_t>(in[i] >> 24);
    }
}

// The inverse of MD5Encode for one word. Reading byte by byte makes the result independent of the
// machine's byte order and of the alignment of p.
inline uint32_t load32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Bitwise choice: where x has a 1 the bit comes from y, elsewhere from z. G chooses in the same
// way with z as the selector.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
{
    // The sums must wrap modulo 2^32, which uint32_t guarantees. Only a changes; the other three
    // are inputs.
    a = b + std::rotl(a + Fn(b, c, d) + x + t, s);
}

// The basic transform of one 64-byte block.
void MD5Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = load32(block + 4 * i);
    // Work on copies, because the old state is still needed for the additions at the end.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Round 1 takes the words in order. The variables shift by one place per step, so each step
    // uses the result of the one before and no step can be moved.
    step<F>(a, b, c, d, x[0], 7, 0xd76aa478);
    step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    step<F>(c, d, a, b, x[2], 17, 0x242070db);
    step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    step<F>(a, b, c, d, x[4], 7, 0xf57c0faf);
    step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    step<F>(c, d, a, b, x[6], 17, 0xa8304613);
    step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    step<F>(a, b, c, d, x[8], 7, 0x698098d8);
    step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    step<F>(c, d, a, b, x[10], 17, 0xffff5bb1);
    step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    step<F>(a, b, c, d, x[12], 7, 0x6b901122);
    step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    step<F>(c, d, a, b, x[14], 17, 0xa679438e);
    step<F>(b, c, d, a, x[15], 22, 0x49b40821);

    // Round 2 takes word (5i + 1) mod 16 at step i: 1, 6, 11, 0 and so on.
    step<G>(a, b, c, d, x[1], 5, 0xf61e2562);
    step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    step<G>(c, d, a, b, x[11], 14, 0x265e5a51);
    step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    step<G>(a, b, c, d, x[5], 5, 0xd62f105d);
    step<G>(d, a, b, c, x[10], 9, 0x02441453);
    step<G>(c, d, a, b, x[15], 14, 0xd8a1e681);
    step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    step<G>(a, b, c, d, x[9], 5, 0x21e1cde6);
    step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    step<G>(c, d, a, b, x[3], 14, 0xf4d50d87);
    step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    step<G>(a, b, c, d, x[13], 5, 0xa9e3e905);
    step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    step<G>(c, d, a, b, x[7], 14, 0x676f02d9);
    step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Round 3 takes word (3i + 5) mod 16: 5, 8, 11, 14, 1 and so on.
    step<H>(a, b, c, d, x[5], 4, 0xfffa3942);
    step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    step<H>(c, d, a, b, x[11], 16, 0x6d9d6122);
    step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    step<H>(a, b, c, d, x[1], 4, 0xa4beea44);
    step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60);
    step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    step<H>(a, b, c, d, x[13], 4, 0x289b7ec6);
    step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    step<H>(c, d, a, b, x[3], 16, 0xd4ef3085);
    step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    step<H>(a, b, c, d, x[9], 4, 0xd9d4d039);
    step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8);
    step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Round 4 takes word 7i mod 16: 0, 7, 14, 5, 12 and so on.
    step<I>(a, b, c, d, x[0], 6, 0xf4292244);
    step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    step<I>(c, d, a, b, x[14], 15, 0xab9423a7);
    step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    step<I>(a, b, c, d, x[12], 6, 0x655b59c3);
    step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    step<I>(c, d, a, b, x[10], 15, 0xffeff47d);
    step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f);
    step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    step<I>(c, d, a, b, x[6], 15, 0xa3014314);
    step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    step<I>(a, b, c, d, x[4], 6, 0xf7537e82);
    step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the previous state chains this block to all blocks before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void toHex(const uint8_t digest[16], char out[33])
{
    static constexpr char digits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // High half first, so the byte 0xd4 becomes "d4".
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 0x0f];
    }
    out[32] = '\0';
}

} // namespace

// Also needed before a context is used again after MD5Final, which leaves the state zeroed.
void MD5Init(MD5Context& ctx)
{
    ctx.state[0] = 0x67452301;
    ctx.state[1] = 0xefcdab89;
    ctx.state[2] = 0x98badcfe;
    ctx.state[3] = 0x10325476;
    ctx.bitCount = 0;
    std::memset(ctx.buffer, 0, sizeof ctx.buffer);
}

void MD5Update(MD5Context& ctx, const void* data, size_t length)
{
    const auto* in = static_cast<const uint8_t*>(data);
    // Bytes waiting in the buffer, read before bitCount grows. After 70 bytes bitCount is 560, and
    // 560 / 8 mod 64 gives 6.
    size_t used = static_cast<size_t>((ctx.bitCount >> 3) & 0x3f);
    ctx.bitCount += static_cast<uint64_t>(length) << 3;

    // Top up a partly filled buffer first. With 60 bytes waiting and 10 arriving, 4 complete the
    // block and 6 go on to the code below.
    if (used > 0) {
        const size_t take = std::min(length, 64 - used);
        std::memcpy(ctx.buffer + used, in, take);
        used += take;
        in += take;
        length -= take;
        if (used < 64)
            return;
        MD5Transform(ctx.state, ctx.buffer);
    }
    // Whole blocks are hashed straight from the input without passing through the buffer.
    for (; length >= 64; in += 64, length -= 64)
        MD5Transform(ctx.state, in);
    // The buffer holds nothing pending here, so the remainder goes to its start, where the next
    // call expects it.
    if (length > 0)
        std::memcpy(ctx.buffer, in, length);
}

void MD5Final(MD5Context& ctx, uint8_t digest[16])
{
    // Save the length before padding, since MD5Update counts the padding too.
    uint8_t bits[8];
    for (int i = 0; i < 8; ++i)
        bits[i] = static_cast<uint8_t>(ctx.bitCount >> (8 * i));
    // Pad to 56 bytes mod 64 with 0x80 and zeros, then append the bit length.
    static constexpr uint8_t padding[64] = {0x80};
    const size_t used = static_cast<size_t>((ctx.bitCount >> 3) & 0x3f);
    // Adds 1 to 64 bytes, so the 0x80 is always written. With 3 bytes waiting it adds 53; with 60
    // there is no room left for the length, so it adds 60 and runs into another block.
    MD5Update(ctx, padding, used < 56 ? 56 - used : 120 - used);
    // These 8 bytes complete the block, so MD5Update transforms it and the state is final.
    MD5Update(ctx, bits, 8);
    MD5Encode(digest, ctx.state, 4);
    std::memset(&ctx, 0, sizeof ctx);
}

int MD5Compute(const void* data, size_t length, uint8_t out[16])
{
    MD5Context ctx;
    MD5Init(ctx);
    MD5Update(ctx, data, length);
    MD5Final(ctx, out);
    return 16;
}

int MD5Digest(const void* data, size_t length, void* out, size_t outSize)
{
    if (outSize < 16)
        return 0;
    return MD5Compute(data, length, static_cast<uint8_t*>(out));
}

const char* MD5HexA(const char* text)
{
    thread_local char hex[33];
    uint8_t digest[16];
    MD5Compute(text ? text : "", text ? std::strlen(text) : 0, digest);
    toHex(digest, hex);
    return hex;
}

const char16_t* MD5HexW(const char16_t* text)
{
    thread_local char16_t hex[33];
    // The narrow copy must outlive the MD5HexA call that reads it.
    const std::string narrow = text ? platform::toNarrow(text) : std::string();
    // This uses the thread's narrow buffer, so a pointer kept from an earlier MD5HexA call now
    // shows this digest.
    const char* digits = MD5HexA(narrow.c_str());
    // 33 characters, to take the terminator along.
    for (int i = 0; i < 33; ++i)
        hex[i] = static_cast<char16_t>(digits[i]);
    return hex;
}
