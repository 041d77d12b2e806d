// Formatted item-list files: header layout, digests, every load result, and saves that either
// replace the file whole or leave the old one alone.
#include "basic/formatfile.h"

#include "basic/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, the same as a file of zero bytes, so callers
// check the size or compare with known contents.
Bytes readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncation lets one path be rewritten again and again without old bytes trailing a shorter
// image. Empty data still creates the file, with zero bytes in it.
void writeFile(const fs::path& p, const Bytes& data)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Copies the bytes out instead of casting the pointer, so the offset need not be aligned for T.
// Nothing checks the range: the tests assert the size of the image before they read fields from
// it. The value is taken in the byte order of the machine.
template <typename T>
T at(const Bytes& b, size_t offset)
{
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

std::string hex(const unsigned char* d, size_t n = 16)
{
    std::string s;
    // Two digits and the terminator snprintf adds. The digits are lower case because the result is
    // compared with md5sum's output.
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", d[i]);
        s += two;
    }
    return s;
}

// What the system's md5sum says of bytes 16 .. end of the file.
std::string md5sumOfBody(const fs::path& p)
{
    // tail counts bytes from 1, so +17 starts at offset 16, just behind the stored digest.
    const std::string cmd = "tail -c +17 '" + p.string() + "' | md5sum";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char out[64] = {};
    // md5sum prints 32 hex digits and then a file name, and only the digits are read. If the
    // command yields less, the shorter string fails the comparison in the test.
    const size_t n = std::fread(out, 1, 32, pipe);
    pclose(pipe);
    return std::string(out, n);
}

// A formatted file whose clock the test sets.
class ClockedFile : public KtFormatFile {
public:
    int64_t now = 0;

protected:
    // Zero stands for the real clock, so a test that sets nothing gets true save times, and a save
    // time of 0 cannot be set this way.
    int64_t Now() const override { return now ? now : KtFormatFile::Now(); }
};

std::vector<std::string> items(const KtFormatFile& f)
{
    std::vector<std::string> out;
    for (int i = 0; i < f.GetItemCount(); ++i) {
        const unsigned char* d = f.GetData(i);
        // GetData is null for an empty item, and a std::string must not be built from a null
        // pointer. The explicit length keeps zero bytes inside an item, such as the 00 ff item of
        // the stored file.
        out.emplace_back(d ? reinterpret_cast<const char*>(d) : "", static_cast<size_t>(f.GetLength(i)));
    }
    return out;
}

class FormatFileTest : public ::testing::Test {
protected:
    // Each test works in a folder named after itself. It is emptied first, because a file left by
    // an earlier run would show up in strays() or be loaded in place of a new one.
    void SetUp() override
    {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        dir = fs::path(scratch ? scratch : fs::temp_directory_path().string()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Files in the folder other than the ones named: leftovers of a save.
    std::vector<std::string> strays(std::initializer_list<std::string> expected) const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                out.push_back(name);
        }
        return out;
    }

    fs::path dir;
};

TEST_F(FormatFileTest, HeaderLayoutAndBodyDigestAsMd5sumComputesIt)
{
    ClockedFile f;
    f.AddItem("ab", 2);
    f.Add(0); // an empty item takes only its length entry
    f.SetKey("class-key", 9);
    // The header stores whole seconds, so the time of the save is bounded from both sides instead
    // of being compared with one reading that the clock may already have passed.
    const int64_t before = std::time(nullptr);
    const fs::path path = dir / "two.dat";
    ASSERT_TRUE(f.SaveToFile(path.c_str()));
    const int64_t after = std::time(nullptr);

    const Bytes b = readFile(path);
    // 56 bytes of header, two 4-byte lengths and the two bytes of "ab": 56 + 8 + 2 = 66. The empty
    // item adds a length of 0 at offset 60 and no data.
    ASSERT_EQ(b.size(), 66u);
    EXPECT_EQ(at<uint16_t>(b, 16), 100);
    EXPECT_EQ(at<uint16_t>(b, 18), 0);
    EXPECT_EQ(at<uint32_t>(b, 20), 66u);
    EXPECT_EQ(at<uint32_t>(b, 24), 2u);
    EXPECT_EQ(at<uint32_t>(b, 28), 0u);
    EXPECT_GE(at<int64_t>(b, 32), before);
    EXPECT_LE(at<int64_t>(b, 32), after);
    EXPECT_EQ(hex(b.data() + 40), MD5HexA("class-key"));
    EXPECT_EQ(at<uint32_t>(b, 56), 2u);
    EXPECT_EQ(at<uint32_t>(b, 60), 0u);
    EXPECT_EQ(b[64], 'a');
    EXPECT_EQ(b[65], 'b');
    // The digest in bytes 0 to 15 covers all that follows, header fields and length table
    // included, but not itself.
    EXPECT_EQ(hex(b.data()), md5sumOfBody(path));

    KtFormatFile back;
    back.SetKey("class-key", 9);
    ASSERT_EQ(back.LoadFromFile(path.c_str()), KtFormatFile::Loaded);
    EXPECT_EQ(items(back), (std::vector<std::string>{"ab", ""}));
    EXPECT_EQ(back.GetData(1), nullptr);

    // No items, no key: a bare header whose key digest is that of zero bytes.
    KtFormatFile empty;
    const fs::path emptyPath = dir / "empty.dat";
    ASSERT_TRUE(empty.SaveToFile(emptyPath.c_str()));
    const Bytes e = readFile(emptyPath);
    ASSERT_EQ(e.size(), 56u);
    EXPECT_EQ(at<uint32_t>(e, 20), 56u);
    EXPECT_EQ(at<uint32_t>(e, 24), 0u);
    EXPECT_EQ(hex(e.data() + 40), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(e.data()), md5sumOfBody(emptyPath));
}

TEST_F(FormatFileTest, StoredFileReadsBackAndBuildsByteForByte)
{
    // A file written by another implementation of the format: items "quote", "" and 00 ff,
    // class key "v1.0.0", saved at 1700000000.
    const char* source = std::getenv("TESSEL_SOURCE_DIR");
    const fs::path golden = source ? fs::path(source) / "src/basic/tests/data/formatfile-v1.dat"
                                   : fs::path("data/formatfile-v1.dat");
    ClockedFile f;
    // The key given here stays with the object. Build below needs it, since the key digest is part
    // of the image being compared.
    ASSERT_EQ(f.LoadWithKey(golden.u16string().c_str(), "v1.0.0", 6), KtFormatFile::Loaded);
    // The length 2 is spelled out because the literal starts with a zero byte and would otherwise
    // end there.
    EXPECT_EQ(items(f), (std::vector<std::string>{"quote", "", std::string("\0\xff", 2)}));

    // The save time is in the header and is covered by the body digest, so without this line both
    // would differ from the stored file.
    f.now = 1700000000;
    unsigned char* image = nullptr;
    // Build hands over a buffer that the caller owns and must give back through FreeBuffer.
    const size_t size = f.Build(&image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Bytes(image, image + size), readFile(golden));
    KtFormatFile::FreeBuffer(image);
}

TEST_F(FormatFileTest, EveryLoadResultFromASmallFixture)
{
    const fs::path good = dir / "good.dat";
    {
        KtFormatFile f;
        f.AddItem("first", 5);
        f.AddItem("second", 6);
        ASSERT_TRUE(f.SaveWithKey(good.u16string().c_str(), "key-A", 5));
    }
    const Bytes image = readFile(good);

    // Rewrites the body digest so that only the later checks can object.
    auto redigest = [](Bytes b) {
        // The digest goes to bytes 0 to 15, outside the hashed range, so it can be written in
        // place. The parameter is a copy, so the caller's image stays as it was.
        MD5Compute(b.data() + 16, b.size() - 16, b.data());
        return b;
    };
    auto withByte = [&](size_t offset, unsigned char v) {
        Bytes b = image;
        b[offset] = v;
        return b;
    };

    struct Case {
        const char* what;
        Bytes content; // empty: the file is not written
        const char* key;
        int expected;
    };
    Bytes appended = image;
    appended.push_back(0);
    // The image has 56 + 8 + 11 = 75 bytes. A table of three entries would end at offset 68, still
    // inside the file, but its third entry would be the item text "firs", read as a length far
    // larger than the file.
    Bytes countTooBig = withByte(24, 3); // three lengths claimed, two present
    // The first length goes from 5 to 200, so the items would end at 64 + 200 + 6 = 270 in a file
    // of 75 bytes.
    Bytes lengthOverrun = withByte(56, 200);
    // The cut and lengthened images also have a wrong digest but must report BadSize, which fixes
    // the order: size before digest. The three Damaged cases keep the size right and leave the
    // digest as it was, so only the digest can object.
    const Case cases[] = {
        {"intact", image, "key-A", KtFormatFile::Loaded},
        {"55 bytes", Bytes(image.begin(), image.begin() + 55), "key-A", KtFormatFile::BadSize},
        {"empty file", Bytes{}, "key-A", KtFormatFile::BadSize},
        {"truncated by one byte", Bytes(image.begin(), image.end() - 1), "key-A", KtFormatFile::BadSize},
        {"one byte appended", appended, "key-A", KtFormatFile::BadSize},
        {"version byte changed", withByte(16, 99), "key-A", KtFormatFile::Damaged},
        {"item byte changed", withByte(image.size() - 1, '!'), "key-A", KtFormatFile::Damaged},
        {"digest byte changed", withByte(0, image[0] ^ 1), "key-A", KtFormatFile::Damaged},
        {"another class key", image, "key-B", KtFormatFile::OtherClass},
        {"no class key", image, "", KtFormatFile::OtherClass},
        {"count past the table, digests redone", redigest(countTooBig), "key-A", KtFormatFile::BadSize},
        {"length past the end, digests redone", redigest(lengthOverrun), "key-A", KtFormatFile::BadSize},
    };
    for (const Case& c : cases) {
        const fs::path p = dir / "case.dat";
        // Empty content still leaves a file of zero bytes here, which is why that case expects
        // BadSize and not NotOpened.
        writeFile(p, c.content);
        KtFormatFile f;
        // An item from before the load shows both outcomes: a successful load must replace it, not
        // append to it, and a failed one must keep it.
        f.AddItem("before", 6);
        const int result = f.LoadWithKey(p.u16string().c_str(), c.key, static_cast<int>(std::strlen(c.key)));
        EXPECT_EQ(result, c.expected) << c.what;
        if (result == KtFormatFile::Loaded)
            EXPECT_EQ(items(f), (std::vector<std::string>{"first", "second"})) << c.what;
        else
            EXPECT_EQ(items(f), std::vector<std::string>{"before"}) << c.what << ": a failed load keeps the items";
    }

    KtFormatFile f;
    f.SetKey("key-A", 5);
    EXPECT_EQ(f.LoadFromFile((dir / "missing.dat").c_str()), KtFormatFile::NotOpened);
    EXPECT_EQ(f.LoadFromFile(dir.c_str()), KtFormatFile::NotOpened) << "a folder is not a file";
    // The cast picks the char overload; a bare nullptr would fit the char16_t one equally well.
    EXPECT_EQ(f.LoadFromFile(static_cast<const char*>(nullptr)), KtFormatFile::NotOpened);
}

TEST_F(FormatFileTest, TwoSavesDifferOnlyInTimeAndBodyDigest)
{
    ClockedFile f;
    f.AddItem("same", 4);
    f.now = 1700000000;
    const fs::path p1 = dir / "one.dat", p2 = dir / "two.dat";
    ASSERT_TRUE(f.SaveToFile(p1.c_str()));
    f.now += 1;
    ASSERT_TRUE(f.SaveToFile(p2.c_str()));
    const Bytes a = readFile(p1), b = readFile(p2);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Bytes 0 to 15 are the digest and 32 to 39 the save time. The key digest from offset 40
        // on must be equal in both files.
        const bool mayDiffer = i < 16 || (i >= 32 && i < 40);
        if (!mayDiffer) {
            EXPECT_EQ(a[i], b[i]) << "byte " << i;
        }
    }
    EXPECT_NE(Bytes(a.begin(), a.begin() + 16), Bytes(b.begin(), b.begin() + 16));
}

TEST_F(FormatFileTest, FailedSaveReportsFailureAndLeavesTheOldFileWhole)
{
    const fs::path path = dir / "table.dat";
    KtFormatFile old;
    old.AddItem("old contents", 12);
    ASSERT_TRUE(old.SaveToFile(path.c_str()));
    const Bytes before = readFile(path);

    // The write itself fails part-way: the process may not grow a file past 100 bytes (a limit
    // that holds for every user, root included), as when a disk fills up.
    KtFormatFile bigger;
    const std::string big(1000, 'x');
    bigger.AddItem(big.data(), static_cast<int>(big.size()));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit
    // returns an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // so the restore below can succeed.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The new image needs 56 + 4 + 1000 = 1060 bytes and so runs into the limit. The result is
    // kept and checked only after limit and handler are restored, because the limit would also
    // hold for test output that goes to a file.
    const bool saved1 = bigger.SaveToFile(path.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved1) << "a short write must not count as saved";
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(strays({"table.dat"}), std::vector<std::string>{}) << "the temporary file is removed";

    KtFormatFile reread;
    EXPECT_EQ(reread.LoadFromFile(path.c_str()), KtFormatFile::Loaded);
    EXPECT_EQ(items(reread), std::vector<std::string>{"old contents"});

    // A path that cannot be created: its folder is a regular file.
    const fs::path notAFolder = dir / "table.dat" / "inner.dat";
    EXPECT_FALSE(bigger.SaveToFile(notAFolder.c_str()));
    EXPECT_FALSE(bigger.SaveToFile(notAFolder.u16string().c_str()));
    EXPECT_EQ(readFile(path), before);

    // With the limit lifted the same save replaces the file whole.
    ASSERT_TRUE(bigger.SaveToFile(path.u16string().c_str()));
    // reread still holds "old contents" from the load above, so the single item expected next also
    // shows that loading replaces the list.
    ASSERT_EQ(reread.LoadFromFile(path.c_str()), KtFormatFile::Loaded);
    EXPECT_EQ(items(reread), std::vector<std::string>{big});
    EXPECT_EQ(strays({"table.dat"}), std::vector<std::string>{});
}

TEST_F(FormatFileTest, ItemAccessAndKeyChanges)
{
    KtFormatFile f;
    // AddItem with no length or no data adds nothing, unlike Add(0), which creates an empty item.
    EXPECT_EQ(f.AddItem("x", 0), 0);
    EXPECT_EQ(f.AddItem(nullptr, 3), 0);
    EXPECT_EQ(f.GetItemCount(), 0);
    EXPECT_EQ(f.AddItem("abc", 3), 3);

    unsigned char* out = nullptr;
    EXPECT_EQ(f.GetItem(&out, 1), 0);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(f.GetItem(&out, 0), 3);
    out[0] = 'Z'; // a copy: the item is unchanged
    EXPECT_EQ(std::memcmp(f.GetData(0), "abc", 3), 0);
    KtFormatFile::FreeBuffer(out);

    // A file saved with one key loads with it and not after the key changes.
    const std::u16string p = (dir / "k.dat").u16string();
    ASSERT_TRUE(f.SaveWithKey(p.c_str(), "one", 3));
    // SaveWithKey leaves its key set on the object, so this load needs no SetKey.
    EXPECT_EQ(f.LoadFromFile(p.c_str()), KtFormatFile::Loaded);
    f.SetKey("two", 3);
    EXPECT_EQ(f.LoadFromFile(p.c_str()), KtFormatFile::OtherClass);
    // The refused load above left the one item in place. It can be removed once, and then index 0
    // is past the end.
    EXPECT_TRUE(f.RemoveItem(0));
    EXPECT_FALSE(f.RemoveItem(0));
}

TEST(KtFile, StreamOperations)
{
    _KtFile none;
    char buf[4];
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_FALSE(none.Seek(0, SEEK_SET));
    EXPECT_EQ(none.Read(buf, 4), 0);
    EXPECT_EQ(none.Write("abcd", 4), 0);
    EXPECT_FALSE(none.Close());

    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    const fs::path dir = fs::path(scratch ? scratch : fs::temp_directory_path().string()) / "ktfile";
    fs::create_directories(dir);
    const std::u16string path = (dir / u"\u6a94\u6848.bin").u16string(); // a non-ASCII name
    _KtFile f;
    ASSERT_TRUE(f.Open(path.c_str(), u"wb"));
    // Read and Write return 1 for a whole block transferred, not a number of bytes.
    EXPECT_EQ(f.Write("abcdef", 6), 1);
    ASSERT_TRUE(f.Open(path.c_str(), u"rb")) << "opening again closes the first stream";
    ASSERT_TRUE(f.Seek(2, SEEK_SET));
    // Asking for the size must not move the position: the next read still starts at offset 2 and
    // gets "cdef".
    EXPECT_EQ(f.GetSize(), 6);
    EXPECT_EQ(f.Read(buf, 4), 1);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    EXPECT_EQ(f.Read(buf, 1), 0) << "past the end";
    EXPECT_TRUE(f.Close());
    // The name given as UTF-16 must reach the disk in the same form std::filesystem uses, or the
    // file would exist under another name.
    EXPECT_TRUE(fs::exists(dir / u"\u6a94\u6848.bin"));
}

} // namespace
