/*
 * Runs KtRegistry against a registry kept in a file of the test's own folder. The fixture writes
 * Config.ini and sets two environment variables before a test body creates its first KtRegistry
 * object, and unsets them afterwards. What one object writes is checked through a second object or
 * directly through the registry functions, so a value merely remembered by the writer would not
 * pass. The export tests decode the written files or compare them byte for byte, and the import
 * tests feed in encoded files, some altered by hand, and check that a refused file leaves no key
 * behind.
 */
#include "basic/ktregistry.h"

#include "platform/regfile.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A program folder with Config.ini naming DefPath "Abc\" and a registry file of its own.
class KtRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *scratch = std::getenv("TESSEL_TEST_SCRATCH");
        dir_ = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / "ktregistry" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The temporary stream is destroyed at the end of the statement, so the file is complete
        // before a KtRegistry reads it. The escapes put a single backslash after Abc, and KeyPath
        // relies on it as the separator before the sub-key.
        std::ofstream(dir_ / "Config.ini") << "[Registry]\r\nDefPath=Abc\\\r\n";
        setenv("TESSEL_PROGRAM_DIR", dir_.c_str(), 1);
        setenv("TESSEL_REGISTRY_FILE", (dir_ / "reg.dat").c_str(), 1);
    }
    // Tests that run later in the same process must not inherit a folder and registry file that
    // belong to this one.
    void TearDown() override
    {
        unsetenv("TESSEL_PROGRAM_DIR");
        unsetenv("TESSEL_REGISTRY_FILE");
    }
    // The registry class takes file names as UTF-16, while the folder path is held in the narrow
    // form of the file system.
    std::u16string file(const char *name) const
    {
        return QString::fromStdString((dir_ / name).string()).toStdU16String();
    }
    std::vector<uint8_t> bytesOf(const char *name) const
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeBytes(const char *name, const std::vector<uint8_t> &bytes) const
    {
        // As with Config.ini, the stream closes at the end of the statement, so an import on the
        // next line sees all bytes.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path dir_;
};

} // namespace

TEST_F(KtRegistryTest, OpensTheSubKeyBelowDefPathCreatingIt)
{
    KtRegistry reg(u"Tessel\\Config");
    ASSERT_TRUE(reg.IsOpen());
    EXPECT_EQ(reg.DefPath(), u"Abc\\");
    EXPECT_EQ(reg.KeyPath(), u"Software\\Morvanta\\Abc\\Tessel\\Config");
    EXPECT_EQ(reg.RootKey(), kHkeyCurrentUser);
    EXPECT_TRUE(registry::keyExists(u"Software\\Morvanta\\Abc\\Tessel\\Config"));
    reg.Close();
    EXPECT_FALSE(reg.IsOpen());
    // Closing also resets the root key to 0, and a write after that fails instead of going to the
    // old key.
    EXPECT_EQ(reg.RootKey(), 0u);
    EXPECT_FALSE(reg.WriteInt(u"x", 1));

    // Without Config.ini the key lies directly below Software\Morvanta.
    fs::remove(dir_ / "Config.ini");
    // A new object reads the configuration again, so removing the file takes effect although reg
    // was created while it still existed.
    KtRegistry plain(u"Tessel\\Config");
    EXPECT_EQ(plain.KeyPath(), u"Software\\Morvanta\\Tessel\\Config");
}

TEST_F(KtRegistryTest, TypedValuesRoundTripAndOtherSizesAreNotRead)
{
    KtRegistry reg(u"Tessel\\Config");
    ASSERT_TRUE(reg.WriteByte(u"b", 0xAB));
    ASSERT_TRUE(reg.WriteWord(u"w", 0xBEEF));
    ASSERT_TRUE(reg.WriteInt(u"i", -123456));
    // This value needs more than 32 bits and a sign, so a path that cuts it to an int would be
    // noticed.
    ASSERT_TRUE(reg.WriteInt64(u"q", -(int64_t(1) << 40)));
    const uint8_t block[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(reg.WriteBinary(u"blk", block, 5));

    // A second object sees what the first wrote.
    KtRegistry other(u"Tessel\\Config");
    uint8_t b = 0;
    uint16_t w = 0;
    int32_t i = 0;
    int64_t q = 0;
    uint8_t got[5] = {};
    EXPECT_TRUE(other.ReadByte(u"b", b));
    EXPECT_TRUE(other.ReadWord(u"w", w));
    EXPECT_TRUE(other.ReadInt(u"i", i));
    EXPECT_TRUE(other.ReadInt64(u"q", q));
    EXPECT_TRUE(other.ReadBinary(u"blk", got, 5));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(q, -(int64_t(1) << 40));
    EXPECT_EQ(std::memcmp(got, block, 5), 0);
    auto stored = registry::getValue(other.KeyPath(), u"i");
    // Numbers are stored as plain binary blocks, not as a registry number type. The stored size is
    // thus what tells a byte from an int, and the reads below go by it.
    EXPECT_EQ(stored->type, REG_BINARY);
    EXPECT_EQ(stored->data.size(), 4u);

    // Wrong sizes: the caller's variables keep their values.
    uint8_t b2 = 7;
    int32_t i2 = 7;
    int64_t q2 = 7;
    uint8_t got4[4] = {7, 7, 7, 7};
    // "i" holds 4 bytes, so reading it as 1 byte or as 8 fails. The 5-byte block is likewise
    // refused for a 4-byte buffer rather than cut short.
    EXPECT_FALSE(other.ReadByte(u"i", b2));
    EXPECT_FALSE(other.ReadInt64(u"i", q2));
    EXPECT_FALSE(other.ReadInt(u"q", i2));
    EXPECT_FALSE(other.ReadBinary(u"blk", got4, 4));
    EXPECT_FALSE(other.ReadInt(u"missing", i2));
    EXPECT_EQ(b2, 7);
    EXPECT_EQ(i2, 7);
    EXPECT_EQ(q2, 7);
    EXPECT_EQ(got4[0], 7);

    uint8_t ded = 0;
    ASSERT_TRUE(reg.WriteByte(u"DedIndex", 3));
    EXPECT_TRUE(reg.ReadDedIndex(ded));
    EXPECT_EQ(ded, 3);
}

TEST_F(KtRegistryTest, StringsFitTheirBufferWithTheTerminator)
{
    KtRegistry reg(u"Tessel\\Config");
    ASSERT_TRUE(reg.WriteString(u"ten", u"0123456789"));
    ASSERT_TRUE(reg.WriteString(u"nine", u"012345678"));
    // Ten characters and the terminator are 11 units of 2 bytes, 22 in all.
    EXPECT_EQ(registry::getValue(reg.KeyPath(), u"ten")->data.size(), 22u);

    char16_t buf[10];
    // The filler shows whether a refused read touched the buffer.
    std::fill(std::begin(buf), std::end(buf), u'#');
    // "ten" needs 11 units and is refused as a whole for a buffer of 10, not truncated. "nine"
    // needs exactly 10 and fits.
    EXPECT_FALSE(reg.ReadString(u"ten", buf, 10));
    EXPECT_EQ(buf[0], u'#');
    EXPECT_TRUE(reg.ReadString(u"nine", buf, 10));
    EXPECT_EQ(std::u16string(buf), u"012345678");

    // Values stored without a terminator (by another writer) are terminated on reading, and
    // refused when the terminator would not fit.
    KtRegistry raw(u"Tessel\\Config");
    // Eight bytes are four characters without a terminator, so reading them takes a buffer of
    // five.
    ASSERT_TRUE(raw.WriteBinary(u"bare", u"abcd", 8));
    // Three bytes are one and a half characters. Read back, 'a' and 'b' form the first unit with
    // 'a' as its low byte, the half unit takes a second place, and the terminator goes to index 2,
    // so three units are just enough.
    ASSERT_TRUE(raw.WriteBinary(u"odd", "abc", 3));
    char16_t four[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_FALSE(reg.ReadString(u"bare", four, 4));
    EXPECT_EQ(four[3], u'#');
    char16_t five[5];
    EXPECT_TRUE(reg.ReadString(u"bare", five, 5));
    EXPECT_EQ(std::u16string(five), u"abcd");
    char16_t three[3];
    EXPECT_TRUE(reg.ReadString(u"odd", three, 3));
    EXPECT_EQ(three[2], u'\0');
    EXPECT_EQ(three[0], char16_t('a' | ('b' << 8)));

    // A value of 0 bytes reads as the empty text.
    ASSERT_TRUE(raw.WriteBinary(u"none", "", 0));
    ASSERT_EQ(registry::getValue(reg.KeyPath(), u"none")->data.size(), 0u);
    char16_t one[1] = {u'#'};
    // The terminator alone must fit, so a buffer of one unit is enough.
    EXPECT_TRUE(reg.ReadString(u"none", one, 1));
    EXPECT_EQ(one[0], u'\0');
}

TEST_F(KtRegistryTest, DeleteKeyWorksBelowDefPathOnLeavesOnly)
{
    // Opening this path also creates the keys above it, so XTime exists and has a sub-key.
    KtRegistry reg(u"QuondaOCX\\Config\\XTime\\Inner");
    KtRegistry other(u"Tessel");
    EXPECT_FALSE(other.DeleteXTimeKey()); // still has a sub-key
    // The name is taken below DefPath and not below the object's own key: other is open on Tessel,
    // yet it can delete a key outside it.
    EXPECT_TRUE(other.DeleteKey(u"QuondaOCX\\Config\\XTime\\Inner"));
    EXPECT_TRUE(other.DeleteXTimeKey());
    EXPECT_FALSE(registry::keyExists(u"Software\\Morvanta\\Abc\\QuondaOCX\\Config\\XTime"));
    EXPECT_FALSE(reg.WriteInt(u"x", 1)); // its key is gone
    EXPECT_FALSE(other.DeleteKey(std::u16string(2100, u'k')));
}

TEST_F(KtRegistryTest, ExportOfOneValueHasThreeRecords)
{
    KtRegistry reg(u"Tessel\\Export");
    ASSERT_TRUE(reg.WriteInt(u"v", 5));
    ASSERT_TRUE(reg.ExportToFile(file("one.reg")));
    auto bytes = bytesOf("one.reg");
    auto keys = decodeRegFile(bytes);
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->size(), 1u);
    const std::u16string path = u"Software\\Morvanta\\Abc\\Tessel\\Export";
    EXPECT_EQ((*keys)[0].path, path);
    ASSERT_EQ((*keys)[0].values.size(), 1u);
    // key record, name record with L = 4, data record with L = 4 and REG_BINARY
    const size_t keyRecord = 16 + (path.size() + 1) * 2;
    // The path has 35 characters, so the key record takes 16 + 36 * 2 = 88 bytes and the file 32 +
    // 88 + 20 + 20 = 160. Each 20-byte record is a 16-byte head and 4 bytes of content: the name
    // "v" with its terminator, or the int.
    ASSERT_EQ(bytes.size(), 32 + keyRecord + 20 + 20);
    // In a record, the length L stands at offset 0, the record kind at 4 (1 for a name, 2 for
    // data) and the value type at 8. The checks look at the low bytes only.
    EXPECT_EQ(bytes[32 + keyRecord], 4);
    EXPECT_EQ(bytes[32 + keyRecord + 4], 1);
    EXPECT_EQ(bytes[32 + keyRecord + 20], 4);
    EXPECT_EQ(bytes[32 + keyRecord + 20 + 4], 2);
    EXPECT_EQ(bytes[32 + keyRecord + 20 + 8], REG_BINARY);

    KtRegistry closed;
    EXPECT_FALSE(closed.ExportToFile(file("none.reg")));
    // The export must fail before it creates the file, so that no empty one is left.
    EXPECT_FALSE(fs::exists(dir_ / "none.reg"));
}

TEST_F(KtRegistryTest, ExportAndImportRoundTripByteExact)
{
    {
        KtRegistry reg(u"Tessel\\UserData\\");
        ASSERT_TRUE(reg.WriteString(u"SegFileName", u"Quote\\Config\\UserSeg1.dat"));
        ASSERT_TRUE(reg.WriteByte(u"OffOk", 1));
        KtRegistry sub(u"Tessel\\UserData\\Sub\\Deeper");
        ASSERT_TRUE(sub.WriteInt64(u"big", 1234567890123));
        // A key without values or sub-keys must survive the round trip too, so it needs a record
        // of its own in the file.
        KtRegistry empty(u"Tessel\\UserData\\Empty");
    }
    KtRegistry reg(u"Tessel\\UserData\\");
    ASSERT_TRUE(reg.ExportToFile(file("tree.reg")));
    const auto first = bytesOf("tree.reg");
    auto keys = decodeRegFile(first);
    ASSERT_TRUE(keys);
    // The four are UserData, Empty, Sub and Sub\Deeper. Empty comes before Sub although it was
    // created later.
    ASSERT_EQ(keys->size(), 4u);
    EXPECT_EQ((*keys)[1].path, u"Software\\Morvanta\\Abc\\Tessel\\UserData\\Empty");

    // Remove the tree, import it back, export again.
    for (auto k : {u"Tessel\\UserData\\Sub\\Deeper", u"Tessel\\UserData\\Sub",
                   u"Tessel\\UserData\\Empty", u"Tessel\\UserData"})
        ASSERT_TRUE(reg.DeleteKey(k));
    // The loop above deletes from the deepest key upwards, because only leaves can be deleted, and
    // its last step removes reg's own key. Opening again creates that key anew, and the import
    // needs it open.
    ASSERT_TRUE(reg.Open(u"Tessel\\UserData\\"));
    ASSERT_TRUE(reg.ImportFromFile(file("tree.reg"))) << reg.LastError();
    int64_t big = 0;
    KtRegistry sub(u"Tessel\\UserData\\Sub\\Deeper");
    EXPECT_TRUE(sub.ReadInt64(u"big", big));
    EXPECT_EQ(big, 1234567890123);
    ASSERT_TRUE(reg.ExportToFile(file("again.reg")));
    // The import creates the keys in file order, not in the order of the first writes, so equal
    // bytes also show that an export does not depend on the order of creation.
    EXPECT_EQ(bytesOf("again.reg"), first);
}

TEST_F(KtRegistryTest, ImportWritesOnlyBelowTheImportersKey)
{
    KtRegistry reg(u"Tessel\\UserData");
    const std::u16string own = reg.KeyPath();
    struct Case {
        const char *what;
        std::vector<RegFileKey> keys;
    };
    // The second case shares the whole text of the own path, so a match must end there or go on
    // with a backslash. The first and last cases begin with a key that is allowed, so a check of
    // the first key alone would let them through.
    const Case cases[] = {
        {"a sibling key", {{kHkeyCurrentUser, own, {}}, {kHkeyCurrentUser, u"Software\\Morvanta\\Abc\\Tessel\\Config", {}}}},
        {"a name that only starts like the key", {{kHkeyCurrentUser, own + u"X", {}}}},
        {"another hive", {{0x80000002u, own + u"\\Sub", {}}}},
        {"an absolute path", {{kHkeyCurrentUser, u"\\" + own + u"\\Sub", {}}}},
        {"somewhere else", {{kHkeyCurrentUser, own + u"\\Ok", {}}, {kHkeyCurrentUser, u"Software\\Evil", {{u"v", REG_SZ, {'x', 0}}}}}},
    };
    for (const Case &c : cases) {
        writeBytes("bad.reg", encodeRegFile(c.keys));
        EXPECT_FALSE(reg.ImportFromFile(file("bad.reg"))) << c.what;
        EXPECT_FALSE(reg.LastError().empty()) << c.what;
    }
    // This key was permitted and stood before the foreign one in its file. That it is missing
    // shows that all keys are checked before the first is written.
    EXPECT_FALSE(registry::keyExists(own + u"\\Ok"));
    EXPECT_FALSE(registry::keyExists(u"Software\\Evil"));
    EXPECT_FALSE(registry::keyExists(u"Software\\Morvanta\\Abc\\Tessel\\Config"));
    EXPECT_TRUE(registry::subKeys(own).empty());

    // A value name first, a short size field, a missing file: refused, nothing written.
    auto good = encodeRegFile({{kHkeyCurrentUser, own + u"\\New", {{u"v", REG_BINARY, {1}}}}});
    auto nameFirst = good;
    // Offset 32 is the first record and 4 within it the kind, so a name now comes with no key to
    // belong to.
    nameFirst[32 + 4] = 1;
    writeBytes("bad.reg", nameFirst);
    EXPECT_FALSE(reg.ImportFromFile(file("bad.reg")));
    auto shortSize = good;
    // The size field in the file header now says one byte less than the file holds.
    shortSize[20] -= 1;
    writeBytes("bad.reg", shortSize);
    EXPECT_FALSE(reg.ImportFromFile(file("bad.reg")));
    EXPECT_FALSE(reg.ImportFromFile(file("missing.reg")));
    EXPECT_FALSE(registry::keyExists(own + u"\\New"));

    writeBytes("good.reg", good);
    KtRegistry closed;
    EXPECT_FALSE(closed.ImportFromFile(file("good.reg")));
    // The unaltered bytes import through the open object, so the refusals above were due to the
    // two edits and to the closed object.
    EXPECT_TRUE(reg.ImportFromFile(file("good.reg"))) << reg.LastError();
    EXPECT_TRUE(registry::keyExists(own + u"\\New"));

    // A header without records is valid: there is nothing to write, and the import succeeds.
    writeBytes("empty.reg", encodeRegFile({}));
    EXPECT_TRUE(reg.ImportFromFile(file("empty.reg")));
}
