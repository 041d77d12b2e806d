// MD5 against the RFC 1321 test suite, in pieces, and the hex forms.
#include "basic/md5.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Vector {
    const char* message;
    const char* hex;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Writes the 16 raw bytes as lowercase hex, high half first, so 0xd4 becomes "d4". Being separate
// from MD5HexA, it lets the raw digests be checked on their own.
std::string hexOf(const uint8_t* d)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        s += digits[d[i] >> 4];
        s += digits[d[i] & 15];
    }
    return s;
}

TEST(MD5, Rfc1321SuiteRawAndHex)
{
    for (const Vector& v : kRfc1321) {
        const std::string msg = v.message;
        EXPECT_STREQ(MD5HexA(v.message), v.hex) << msg;

        uint8_t raw[16];
        EXPECT_EQ(MD5Compute(msg.data(), msg.size(), raw), 16);
        EXPECT_EQ(hexOf(raw), v.hex) << msg;

        // Four bytes longer than a digest and zeroed, so a write past the sixteenth byte would
        // show.
        uint8_t viaDigest[20] = {};
        EXPECT_EQ(MD5Digest(msg.data(), msg.size(), viaDigest, sizeof viaDigest), 16);
        EXPECT_EQ(hexOf(viaDigest), v.hex);
        EXPECT_EQ(viaDigest[16], 0) << "nothing past the 16 bytes";
    }
}

TEST(MD5, PiecesOfEverySizeGiveTheWholeDigest)
{
    // Lengths around the 56- and 64-byte boundaries exercise the padding and block buffering.
    std::vector<uint8_t> data(300);
    // The step 7 is odd, so the values repeat only after 256 bytes; a lost or misplaced block
    // would change the digest.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    // Padding needs one marker byte and eight length bytes. A tail of 55 bytes still fits them in
    // its 64-byte block, while 56 forces another block; 119 and 120 repeat that case after one
    // full block.
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
        uint8_t whole[16];
        MD5Compute(data.data(), length, whole);
        // Pieces of 1, 3 and 63 bytes leave part of a block waiting between updates, while 64
        // fills whole blocks. The last piece is cut to what remains: 65 bytes in pieces of 64 are
        // 64 and 1.
        for (size_t piece : {1u, 3u, 63u, 64u}) {
            MD5Context ctx;
            MD5Init(ctx);
            for (size_t at = 0; at < length; at += piece)
                MD5Update(ctx, data.data() + at, std::min(piece, length - at));
            uint8_t pieces[16];
            MD5Final(ctx, pieces);
            EXPECT_EQ(hexOf(pieces), hexOf(whole)) << length << " in pieces of " << piece;
        }
    }
    // One known long value: a million 'a' (a widely published vector).
    const std::string million(1000000, 'a');
    // A million bytes are exactly 15625 blocks of 64, so the padding fills a block of its own.
    EXPECT_STREQ(MD5HexA(million.c_str()), "7707d6ae4e027c70eea2a935c2296f21");
}

// With one byte too few, MD5Digest returns 0 and writes no partial digest; the 0xAA fill makes a
// stray write visible.
TEST(MD5, ShortOutputBufferIsLeftUntouched)
{
    uint8_t out[15];
    std::fill(std::begin(out), std::end(out), 0xAA);
    EXPECT_EQ(MD5Digest("abc", 3, out, sizeof out), 0);
    for (uint8_t b : out)
        EXPECT_EQ(b, 0xAA);
}

TEST(MD5, WideTextIsHashedAsItsAnsiConversion)
{
    // The wide forms hash bytes in the ANSI code page, so the digests below depend on it. Under
    // 950 the two Chinese characters become the four bytes a4 a4 a4 e5.
    platform::setAnsiCodePage(950);
    EXPECT_EQ(std::u16string(MD5HexW(u"message digest")), u"f96b697d7cb7938d525a2f31aaf161d0");
    const std::string viaNarrow = MD5HexA("\xa4\xa4\xa4\xe5"); // Big5 for the two characters
    // Hex digits are plain ASCII, so widening them as UTF-8 cannot alter them.
    EXPECT_EQ(std::u16string(MD5HexW(u"\u4E2D\u6587")), platform::toWide(viaNarrow, platform::CP_UTF8));
    // Characters the code page cannot hold become the same replacement: the digests meet.
    EXPECT_EQ(std::u16string(MD5HexW(u"\U0001F600")), std::u16string(MD5HexW(u"\U0001F601")));
    // A null pointer hashes like the empty message.
    EXPECT_STREQ(MD5HexA(nullptr), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
