/*
 * Checks the registry file codec from both sides. One test encodes a single key with one value,
 * checks fixed byte offsets, then decodes and encodes again to get the same bytes. The other
 * damages a well-formed file in one way per case and expects the decoder to refuse each with an
 * error text.
 */
#include "platform/regfile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

// Copies the bytes out, so the offset needs no alignment. Nothing checks the range, so a caller
// must know the buffer reaches at + 4.
uint32_t u32At(const std::vector<uint8_t> &b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

} // namespace

TEST(RegFile, LayoutOfOneKeyWithOneValue)
{
    auto bytes = encodeRegFile({{kHkeyCurrentUser, u"K", {{u"v", REG_BINARY, {1, 2, 3, 4}}}}});
    // Header, key record (16 + 4), name record (16 + 4), data record (16 + 4).
    ASSERT_EQ(bytes.size(), 32u + 20 + 20 + 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data())), "The TwUserRegFile");
    // The text fills bytes 0 to 16 and zeros pad it to the size field at 20.
    for (size_t i = 17; i < 20; ++i)
        EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(u32At(bytes, 20), bytes.size());
    EXPECT_EQ(u32At(bytes, 24), bytes.size() - 32);
    // The format version, which the decoder insists on: the other test puts 3 here and is refused.
    EXPECT_EQ(u32At(bytes, 28), 2u);
    // key record: length, kind 0, type 0, root hive, "K\0"
    EXPECT_EQ(u32At(bytes, 32), 4u);
    EXPECT_EQ(bytes[36], 0);
    EXPECT_EQ(u32At(bytes, 40), 0u);
    EXPECT_EQ(u32At(bytes, 44), 0x80000001u);
    EXPECT_EQ(bytes[48], 'K');
    // name record then data record with its type
    EXPECT_EQ(bytes[52 + 4], 1);
    EXPECT_EQ(u32At(bytes, 72), 4u);
    EXPECT_EQ(bytes[72 + 4], 2);
    EXPECT_EQ(u32At(bytes, 72 + 8), REG_BINARY);
    EXPECT_EQ(bytes[88], 1);
    EXPECT_EQ(bytes[91], 4);

    auto back = decodeRegFile(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].path, u"K");
    EXPECT_EQ((*back)[0].values[0].data, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(encodeRegFile(*back), bytes);
}

TEST(RegFile, BrokenFilesAreRejectedWithAReason)
{
    const auto good = encodeRegFile({{kHkeyCurrentUser, u"K", {{u"v", REG_SZ, {'a', 0}}}}});
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 31)});
    auto sizeOff = good;
    sizeOff[20] -= 1; // size field one less than the length
    cases.push_back({"size field", sizeOff});
    auto version = good;
    version[28] = 3;
    cases.push_back({"version", version});
    auto kind = good;
    kind[36] = 7;
    cases.push_back({"unknown kind", kind});
    auto orphan = encodeRegFile({{kHkeyCurrentUser, u"K", {{u"v", REG_SZ, {}}}}});
    orphan.erase(orphan.begin() + 32, orphan.begin() + 32 + 20); // drop the key record
    std::memcpy(orphan.data() + 20, "\x00\x00\x00\x00", 4);
    // Total and body length are made to fit the shortened file, so the misplaced value record is
    // the only thing left to refuse.
    uint32_t total = uint32_t(orphan.size()), body = total - 32;
    std::memcpy(orphan.data() + 20, &total, 4);
    std::memcpy(orphan.data() + 24, &body, 4);
    cases.push_back({"value before key", orphan});
    auto cut = good;
    uint32_t huge = 1000;
    std::memcpy(cut.data() + 32, &huge, 4); // key payload runs past the end
    cases.push_back({"overlong record", cut});

    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(decodeRegFile(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }

    // No keys is a valid file: the result is present but empty, unlike the missing result of a
    // refusal.
    auto empty = encodeRegFile({});
    auto none = decodeRegFile(empty);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}
