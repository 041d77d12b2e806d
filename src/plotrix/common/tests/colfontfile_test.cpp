// The skin container: what is written, and that every damaged file is refused whole.
#include "plotrix/common/colfontfile.h"

#include <QDir>
#include <QFile>

#include "plotrix/common/tests/scratch_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using plotrix::ColFontFile;
using namespace plotrixtest;

namespace {


// Copies the four bytes out because the offsets need not be multiples of 4: the tail length below
// sits at 64 + 7 + 8 = 79.
int32_t int32At(const QByteArray& b, int at)
{
    int32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

} // namespace

TEST(ColFontFile, WritesHeaderPayloadTrailerAndTailAndReadsThemBack)
{
    const std::u16string path = scratchPath("skin.dat");
    const uint8_t payload[] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(ColFontFile::Save(path, payload));
    const QByteArray b = readAll(path);
    // The fixed 96 bytes are a 64-byte header, a 16-byte trailer and a 16-byte tail. With 7
    // payload bytes the trailer starts at 71 and the tail at 87, so the file ends at 103.
    ASSERT_EQ(b.size(), 7 + 96);
    EXPECT_EQ(int32At(b, 0), b.size());
    EXPECT_EQ(int32At(b, 4), 7);
    EXPECT_EQ(QByteArray(b.constData() + 32, 5), QByteArray("v1.1", 5));
    EXPECT_EQ(std::memcmp(b.constData() + 16, b.constData() + 64 + 7, 8), 0) << "trailer repeats the tag";
    EXPECT_EQ(int32At(b, 64 + 7 + 8), 16);
    // The text has 15 characters, so the sixteenth byte compared is its terminating zero.
    EXPECT_EQ(QByteArray(b.constData() + b.size() - 16, 16), QByteArray("Default Save...", 16));

    ColFontFile f;
    ASSERT_TRUE(f.Load(path));
    ASSERT_EQ(f.Payload().size(), 7u);
    EXPECT_EQ(std::memcmp(f.Payload().data(), payload, 7), 0);

    // Saving over the longer file must leave no old bytes behind, and loading into the same object
    // must replace the 7 bytes it still holds.
    ASSERT_TRUE(ColFontFile::Save(path, {}));
    EXPECT_EQ(readAll(path).size(), 96);
    EXPECT_TRUE(f.Load(path));
    EXPECT_TRUE(f.Payload().empty());
}

TEST(ColFontFile, RefusesDamagedFiles)
{
    const std::u16string good = scratchPath("good.dat");
    // Forty bytes put the trailer at 64 + 40 = 104 and the end of the file at 136; the offsets in
    // the cases below depend on this size.
    const uint8_t payload[40] = {9};
    ASSERT_TRUE(ColFontFile::Save(good, payload));
    const QByteArray original = readAll(good);

    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
    };
    const Case cases[] = {
        {"one byte short", [](QByteArray& b) { b.chop(1); }},
        {"one byte long", [](QByteArray& b) { b.append('x'); }},
        {"shorter than the header", [](QByteArray& b) { b.truncate(60); }},
        {"payload length past the end",
         [](QByteArray& b) {
             const int32_t len = 100000;
             std::memcpy(b.data() + 4, &len, 4);
         }},
        {"negative payload length",
         [](QByteArray& b) {
             // Added to the 64-byte header this gives -16, a trailer position before the start of
             // the file.
             const int32_t len = -80;
             std::memcpy(b.data() + 4, &len, 4);
         }},
        {"trailer tag byte changed", [](QByteArray& b) { b[64 + 40 + 3] = char(b[64 + 40 + 3] ^ 0x20); }},
        {"tail length past the end",
         [](QByteArray& b) {
             // One more than the 16 bytes the tail has: 104 + 16 + 17 = 137, one past the end.
             const int32_t len = 17;
             std::memcpy(b.data() + 64 + 40 + 8, &len, 4);
         }},
        {"version v1.2", [](QByteArray& b) { b[35] = '2'; }},
        {"empty file", [](QByteArray& b) { b.clear(); }},
    };
    const std::u16string path = scratchPath("damaged.dat");
    for (const Case& c : cases) {
        // Each case starts from the intact bytes, so a refusal can only come from its own damage.
        QByteArray b = original;
        c.damage(b);
        ASSERT_TRUE(writeAll(path, b));
        ColFontFile f;
        EXPECT_FALSE(f.Load(path)) << c.what;
        EXPECT_TRUE(f.Payload().empty()) << c.what;
    }
    ColFontFile f;
    EXPECT_FALSE(f.Load(scratchPath("missing.dat")));
    // Save is expected to fail when the folder does not exist, not to create it.
    EXPECT_FALSE(ColFontFile::Save(scratchPath("no/such/folder/x.dat"), payload));
}
