// Record tables that save themselves: the header's sizes, the file round trip, and the files
// a reader must refuse without touching the table.
#include "quonda/basics/infosave.h"
#include "quonda/basics/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests tables that keep fixed-size records with variable-length parts and write themselves to a
// file as header, records, part texts and descriptor. Adding, setting parts and removing keep the
// sizes in the header current, and building the image must arrive at the same numbers. A write
// goes to disk only when the table was marked as changed, so the tests call SetChanged before
// WriteFile. Reading replaces the table's contents, but a file whose sizes, version, type or part
// count do not fit is refused and the table stays as it was. The tests put their files in a
// scratch directory that is created on demand.
std::string scratch(const std::string& name)
{
    const char* root = std::getenv("TESSEL_TEST_SCRATCH");
    const fs::path dir = fs::path(root != nullptr ? root : "/tmp/quonda-basics-tests") / "infosave";
    fs::create_directories(dir);
    return (dir / name).string();
}

// A file that cannot be opened gives an empty vector, so callers notice it by the size or the
// contents.
std::vector<uint8_t> readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after it. Opening it also discards the old contents.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Position -1 addresses the last record, the one just added. Part 0 is the symbol and part 1 the
// name, and a length of 0 lets the table measure the text.
void addInfo(Kt_InfoSave<_SINFO>& t, const char* code, const char* name, uint16_t exch)
{
    _SINFO* r = t.Add();
    r->Exch = exch;
    r->sExch = 0xFFFF;
    r->Eprc = 12.5;
    t.SetPart(-1, 0, 0, code);
    t.SetPart(-1, 1, 0, name);
}

// The invariants every operation must keep.
void expectSizesDescribeTheFile(Kt_InfoSave<_SINFO>& t)
{
    // The header is copied before the image is built. If building had to correct a size, the later
    // comparison with this copy would show it.
    const _INFOSAVEHEAD h = t.Header();
    EXPECT_EQ(h.Count, t.GetCount());
    const std::vector<uint8_t> image = t.BuildImage();
    EXPECT_EQ(h.TotalSize, static_cast<int32_t>(image.size()));
    EXPECT_EQ(t.Header().TextSize, h.TextSize) << "building the image found the sizes already right";
}

TEST(InfoSave, HeaderSizesFollowAddsPartsAndRemovals)
{
    Kt_InfoSave<_SINFO> t;
    // An empty table is just the 52-byte header.
    EXPECT_EQ(t.Header().TotalSize, 52);
    EXPECT_EQ(t.Header().TextSize, 0);
    EXPECT_EQ(t.Header().Version, kInfoSaveVersion);
    EXPECT_EQ(t.Header().Parts, 10);

    addInfo(t, "ab", "x", 1);
    addInfo(t, "2330", "name", 1);
    expectSizesDescribeTheFile(t);
    // Each of the two records has ten parts with a 4-byte length, 80 bytes in all. The texts with
    // their NULs add 3 + 2 + 5 + 5, so TextSize is 95 and TotalSize is 52 + 2 * 216 + 95 = 579.
    EXPECT_EQ(t.Header().TextSize, 2 * 10 * 4 + 3 + 2 + 5 + 5);

    const int32_t total = t.Header().TotalSize;
    const int32_t text = t.Header().TextSize;
    ASSERT_TRUE(t.RemoveAt(0)); // "ab" (3 + 4), "x" (2 + 4) and eight empty parts (4 each)
    EXPECT_EQ(t.Header().TextSize, text - 7 - 6 - 8 * 4);
    // Besides the 45 bytes of part data, the 216-byte record itself goes: 579 - 45 - 216 = 318,
    // which is 52 + 216 + 50.
    EXPECT_EQ(t.Header().TotalSize, total - 7 - 6 - 8 * 4 - 216);
    EXPECT_FALSE(t.RemoveAt(5));
    expectSizesDescribeTheFile(t);

    t.SetDescriptor(10, "0123456789");
    // The descriptor counts towards the text size without a NUL or a length of its own: 95 - 45 +
    // 10 = 60.
    EXPECT_EQ(t.Header().TextSize, text - 45 + 10);
    expectSizesDescribeTheFile(t);
    // The descriptor outlives the records, which leaves 10 bytes of text and 52 + 10 = 62 in
    // total.
    t.RemoveAll(true);
    EXPECT_EQ(t.Header().TextSize, 10);
    EXPECT_EQ(t.Header().TotalSize, 62);
}

TEST(InfoSave, InsertKeepsEachPartWithItsRecord)
{
    Kt_InfoSave<_SINFO> t;
    addInfo(t, "B", "second", 1);
    // The existing record moves to position 1 and its parts must move with it. Texts of different
    // lengths would expose a part left behind or a size not adjusted.
    t.InsertAt(0);
    t.SetPart(0, 0, 0, "A");
    t.SetPart(0, 1, 0, "first, longer");
    expectSizesDescribeTheFile(t);

    const std::string path = scratch("insert.dat");
    // Without the changed flag WriteFile would report success and write nothing, and the read
    // below would not see this table.
    t.SetChanged();
    ASSERT_TRUE(t.WriteFile(path));
    Kt_InfoSave<_SINFO> back;
    ASSERT_TRUE(back.ReadFile(path)) << back.LastError();
    EXPECT_STREQ(back.GetAt(0)->Name.Text(), "first, longer");
    EXPECT_STREQ(back.GetAt(1)->Name.Text(), "second");
}

TEST(InfoSave, RoundTripRestoresRecordsPartsAndWriteTime)
{
    Kt_InfoSave<_SINFO> t;
    addInfo(t, "2330", "\xA5\x78\xBF\x6E", 1); // 8-bit text as the server sends it
    addInfo(t, "TXF", "", 2);
    const _KTSETM months[2] = {{202403, 0, {}}, {202406, 3, {}}};
    t.SetPart(1, 7, sizeof months, months); // a binary part with zero bytes inside
    t.GetAt(1)->State = basics::kAdded;
    t.SetChanged();
    const std::string path = scratch("roundtrip.dat");
    ASSERT_TRUE(t.WriteFile(path));

    const std::vector<uint8_t> file = readAll(path);
    ASSERT_EQ(file.size(), static_cast<size_t>(t.Header().TotalSize));
    EXPECT_EQ(file[20], 1) << "a written file carries the changed flag";
    // The first record follows the 52-byte header and begins with its ten slots of 16 bytes. Their
    // pointers mean nothing to another process, so the file must hold zeros there.
    for (size_t k = 0; k < 16 * 10; ++k)
        ASSERT_EQ(file[52 + k], 0) << "slot images are not written as addresses";

    Kt_InfoSave<_SINFO> back;
    addInfo(back, "OLD", "gone", 9); // a read replaces what the table held
    ASSERT_TRUE(back.ReadFile(path)) << back.LastError();
    ASSERT_EQ(back.GetCount(), 2);
    // The flag byte in the file is 1, yet a table just read equals its file and must not count as
    // changed.
    EXPECT_FALSE(back.IsChanged());
    EXPECT_EQ(back.Header().WriteTime, t.Header().WriteTime);
    EXPECT_EQ(back.Header().TotalSize, t.Header().TotalSize);
    EXPECT_STREQ(back.GetAt(0)->Name.Text(), "\xA5\x78\xBF\x6E");
    EXPECT_TRUE(back.GetAt(1)->Name.Empty()) << "an empty part reads back empty";
    EXPECT_EQ(back.GetAt(1)->State, basics::kAdded);
    EXPECT_EQ(back.GetAt(1)->Eprc, 12.5);
    // Two pairs of 8 bytes plus the slot's NUL. The length is stored with the part, so zero bytes
    // inside it do not cut it short.
    ASSERT_EQ(back.GetAt(1)->Setm.length, 17);
    const auto* pairs = reinterpret_cast<const _KTSETM*>(back.GetAt(1)->Setm.data);
    EXPECT_EQ(pairs[1].Setm, 202406);
    EXPECT_EQ(pairs[1].SetmAux, 3);
}

TEST(InfoSave, UnchangedTableIsNotRewritten)
{
    const std::string path = scratch("unchanged.dat");
    Kt_InfoSave<_EXCNAME> t;
    t.Add()->Exch = 1;
    t.SetChanged();
    ASSERT_TRUE(t.WriteFile(path));
    const std::vector<uint8_t> before = readAll(path);

    Kt_InfoSave<_EXCNAME> read;
    ASSERT_TRUE(read.ReadFile(path));
    read.Add()->Exch = 2; // a change without the changed flag stays in memory only
    // The return value means that nothing went wrong, not that a file was written. The unchanged
    // bytes below show that the write was skipped.
    EXPECT_TRUE(read.WriteFile(path));
    EXPECT_EQ(readAll(path), before);
}

TEST(InfoSave, EmptyTableFileIsHeaderAndDescriptorOnly)
{
    Kt_InfoSave<_QTEGRP> t;
    t.SetDescriptor(3, "abc");
    t.SetChanged();
    const std::string path = scratch("empty.dat");
    ASSERT_TRUE(t.WriteFile(path));
    // 52 bytes of header and 3 of descriptor.
    EXPECT_EQ(readAll(path).size(), 55u);
    EXPECT_EQ(t.Header().TextSize, 3);

    Kt_InfoSave<_QTEGRP> only;
    EXPECT_TRUE(only.ReadDescriptor(path, true));
    EXPECT_EQ(only.DescriptorLength(), 3);
    Kt_InfoSave<_QTEGRP> none;
    // This overwrites the same file with a bare header, and a file without a descriptor makes
    // ReadDescriptor return false.
    none.SetChanged();
    ASSERT_TRUE(none.WriteFile(path));
    EXPECT_FALSE(only.ReadDescriptor(path, true));
}

// Files that must be refused, each leaving the table as it was.
TEST(InfoSave, RefusedFilesLeaveTheTableUnchanged)
{
    Kt_InfoSave<_SINFO> source;
    addInfo(source, "2330", "name", 1);
    addInfo(source, "2331", "other", 1);
    source.SetChanged();
    const std::string good = scratch("good.dat");
    ASSERT_TRUE(source.WriteFile(good));
    const std::vector<uint8_t> image = readAll(good);

    // Returns a copy of the good file with some bytes replaced at an offset. The file's length
    // stays right, so the refusal must come from the patched field and not from the size check.
    auto patched = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = image;
        std::copy(bytes.begin(), bytes.end(), f.begin() + std::ptrdiff_t(offset));
        return f;
    };
    std::vector<uint8_t> oldVersion = image;
    const double v = 2017.1213;
    // The version is a double at offset 8 of the header.
    std::memcpy(oldVersion.data() + 8, &v, 8);
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    // Here and in the file with an extra byte, the header still states the old total size, which
    // no longer equals the real one.
    std::vector<uint8_t> truncated(image.begin(), image.end() - 1);
    // Total size kept right but the first text length points past the end.
    const size_t firstText = 52 + 2 * 216;
    // Lengths are little-endian 32-bit numbers: FF FF 00 00 is 65535, far beyond the file, and
    // four FF bytes are -1.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"one byte longer", longer},
        {"one byte shorter", truncated},
        {"shorter than a header", std::vector<uint8_t>(image.begin(), image.begin() + 40)},
        {"other version", oldVersion},
        {"other type", patched(0, {8, 0})},
        {"text length past the end", patched(firstText, {0xFF, 0xFF, 0, 0})},
        {"negative text length", patched(firstText, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"negative descriptor length", patched(48, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"other part count", patched(24, {9})},
    };
    for (const Case& c : cases) {
        const std::string path = scratch("bad.dat");
        writeAll(path, c.bytes);
        Kt_InfoSave<_SINFO> t;
        // The table holds a record of its own, so a reader that cleared or filled it before
        // finishing its checks would be caught.
        addInfo(t, "KEEP", "kept", 3);
        EXPECT_FALSE(t.ReadFile(path)) << c.what;
        EXPECT_FALSE(t.LastError().empty()) << c.what;
        ASSERT_EQ(t.GetCount(), 1) << c.what;
        EXPECT_STREQ(t.GetAt(0)->Symbol.Text(), "KEEP") << c.what;
    }

    // A symbol file offered to the price table, whose records would even fit in size.
    Kt_InfoSave<_PRCTBL> prices;
    EXPECT_FALSE(prices.ReadFile(good));
    EXPECT_FALSE(Kt_InfoSave<_SINFO>().ReadFile(scratch("missing.dat")));
}

TEST(InfoSave, FailedWriteKeepsThePreviousFile)
{
    Kt_InfoSave<_EXCNAME> t;
    t.Add()->Exch = 1;
    t.SetChanged();
    const std::string dir = scratch("nowhere");
    // A directory left by an earlier run would let the write succeed. It has to be absent, and the
    // write must not create it.
    fs::remove_all(dir);
    EXPECT_FALSE(t.WriteFile(dir + "/ExcName.dat"));
    EXPECT_FALSE(t.LastError().empty());
    EXPECT_FALSE(fs::exists(dir));
}

TEST(InfoSave, SortByCodeOrdersBytesUnsignedAndKeepsParts)
{
    Kt_InfoSave<_SINFO> t;
    // 0xA4 is negative as a signed char and would sort first. Compared as unsigned it belongs
    // behind "B".
    addInfo(t, "\xA4\x40", "high byte", 1);
    addInfo(t, "B", "b", 1);
    addInfo(t, "AB", "ab", 1);
    addInfo(t, "A", "a", 1);
    t.SortByCode();
    const char* order[] = {"A", "AB", "B", "\xA4\x40"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(t.GetAt(i)->Symbol.Text(), order[i]);
    // Sorting moves whole records, so the name must still be with its code.
    EXPECT_STREQ(t.GetAt(3)->Name.Text(), "high byte");
    expectSizesDescribeTheFile(t);
}

} // namespace
