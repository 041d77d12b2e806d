// The line file: its bytes as an independent reader sees them, records and chart records back
// after a load, and damaged files that load nothing.
#include "penlet/tests/tool_on_chart.h"

#include "penlet/line_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace penlettest;
using penlet::LinoraTool;

namespace {

// Saves lines with one tool object, inspects or damages the bytes on disk, and loads them into a
// fresh object to compare. The fixture supplies a temporary folder, a 12-byte chart record and a
// finished segment, so no chart window or mouse is needed. The offsets used throughout follow from
// the layout: a 64-byte header, the payload with its line count first and the first line at 68,
// then a 32-byte trailer. The damage test relies on the loader checking all lines before it takes
// one.
std::vector<std::uint8_t> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The braces pick the vector's range constructor, since stream iterators do not convert to
    // bytes. A file that cannot be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Truncation matters for damaged files shorter than the one they replace. The temporary stream
    // closes at the end of the statement, so the bytes are on disk before the next load.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   std::streamsize(bytes.size()));
}

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    std::uint32_t v;
    // Copies the bytes because the offset need not be aligned. Nothing checks the range: at + 4
    // must not exceed the size.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void setU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The output of a command.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 256> chunk;
        // A line longer than 255 characters arrives in pieces, which the loop joins. Only standard
        // output is captured, so a script that fails shows up as missing text.
        while (std::fgets(chunk.data(), int(chunk.size()), p))
            out += chunk.data();
        pclose(p);
    }
    return out;
}

// A reader of the file format written apart from the program's, with Python's struct.
constexpr char kReader[] = R"(import struct, sys
d = open(sys.argv[1], 'rb').read()
total, n, saved, check = struct.unpack_from('<IIqq', d, 0)
version = d[32:64].split(b'\0')[0].decode()
count, = struct.unpack_from('<I', d, 64)
at, lines = 68, []
for _ in range(count):
    lib, tool = struct.unpack_from('<ii', d, at)
    name = d[at + 8:at + 48].decode('utf-16-le').split('\0')[0]
    r, = struct.unpack_from('<I', d, at + 48)
    kind, = struct.unpack_from('<I', d, at + 52)
    a, = struct.unpack_from('<I', d, at + 52 + r)
    aux = d[at + 56 + r:at + 56 + r + a].split(b'\0')[0].decode()
    lines.append('%d %d %s %d %d %d %s' % (lib, tool, name, r, kind, a, aux))
    at += 56 + r + a
check2, closing = struct.unpack_from('<qI', d, 64 + n)
text = d[80 + n:]
print(total, len(d), n, version, check == check2, closing, text == b'Default Save...\0', at == 64 + n)
print('\n'.join(lines))
)";

struct LineFileTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The name fills 8 of the 12 bytes; the other 4 stay zero and end the string for the
        // reader script.
        std::memcpy(aux12.data(), "SH600000", 8);
    }
    std::string file(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString(); }
    static platform::Bstr wide(const std::string& path) { return QString::fromStdString(path).toStdU16String(); }
    // One idle segment (tool 1) with its points set, under the 12-byte chart record.
    linora::Line* segment(LinoraTool& tool)
    {
        // The chart record must be set before the line is made, because a line keeps the record
        // current at that moment and is shown only under an equal one.
        tool.SetAuxInfo(addr(aux12.data()), 12);
        tool.CreatLine(1);
        auto* l = reinterpret_cast<linora::Line*>(tool.GetInfo(std::uint32_t(tool.GetLineCount(3) - 1), 3).toInt64());
        // Writing straight into the tool's record stands in for the mouse clicks that would
        // otherwise set the points and finish the line.
        l->h.state = linora::kIdle;
        l->time1 = 1'700'000'000;
        l->price1 = 10.25;
        l->time2 = 1'700'086'400;
        l->price2 = 11.5;
        return l;
    }

    QTemporaryDir dir;
    std::array<std::uint8_t, 12> aux12{};
};

TEST_F(LineFileTest, OneSegmentSavesTheFramedFileAndLoadsBackByteForByte)
{
    LinoraTool tool;
    ASSERT_TRUE(tool.bound());
    const linora::Line* saved = segment(tool);
    const std::string path = file("KLineDraw[01].dat");
    ASSERT_TRUE(tool.SaveFile(wide(path)));

    const std::vector<std::uint8_t> bytes = bytesOf(path);
    // 64 of header, 168 of payload and 32 of trailer. The payload is 4 for the count, 52 for the
    // line's head, 96 for the record, 4 for the aux size and 12 for the aux record.
    ASSERT_EQ(bytes.size(), 264u);
    EXPECT_EQ(u32(bytes, 0), 264u);
    EXPECT_EQ(u32(bytes, 4), 168u);
    const std::string script = file("reader.py");
    std::ofstream(script) << kReader;
    // The record type printed is 2 because it is the tool index plus one. The check value varies
    // from save to save, so the script compares its two copies instead of printing it.
    EXPECT_EQ(run("PYTHONIOENCODING=utf-8 python3 " + script + " '" + path + "'"), "264 264 168 v1.0 True 16 True True\n0 1 " +
                                                                  QString::fromStdU16String(tool.GetLineName(1, 1).toBstr()).toStdString() +
                                                                  " 96 2 12 SH600000\n");

    // Loading appends: the record comes back but for the drawing objects it is given anew.
    LinoraTool other;
    ASSERT_TRUE(other.LoadFile(wide(path)));
    ASSERT_TRUE(other.LoadFile(wide(path)));
    EXPECT_EQ(other.GetLineCount(2), 2);
    EXPECT_EQ(other.GetLineCount(3), 0) << "shown only under the chart record it was saved with";
    other.SetAuxInfo(addr(aux12.data()), 12);
    ASSERT_EQ(other.GetLineCount(3), 2);
    const auto* loaded = reinterpret_cast<const std::uint8_t*>(other.GetInfo(0, 3).toInt64());
    const auto* original = reinterpret_cast<const std::uint8_t*>(saved);
    EXPECT_EQ(std::memcmp(loaded, original, 4), 0);
    // Bytes 4 to 10 and those from hPen up to rb are left out of the comparison; the latter hold
    // what InitDrawRes makes anew for the loaded copy.
    EXPECT_EQ(std::memcmp(loaded + 11, original + 11, offsetof(linora::Line, hPen) - 11), 0);
    EXPECT_EQ(std::memcmp(loaded + offsetof(linora::Line, rb), original + offsetof(linora::Line, rb),
                          sizeof(linora::Line) - offsetof(linora::Line, rb)),
              0);
    const auto* loadedAux = reinterpret_cast<const std::uint8_t*>(other.GetItemAuxInfo(0, 3).toInt64());
    EXPECT_EQ(std::memcmp(loadedAux, aux12.data(), 12), 0);
    EXPECT_EQ(other.GetLineName(0, 2).toBstr(), tool.GetLineName(1, 1).toBstr());
}

TEST_F(LineFileTest, SavingWithEveryLineHiddenDeletesTheFileAndAMissingFolderFails)
{
    LinoraTool tool;
    segment(tool);
    const std::string path = file("TickDraw[10].dat");
    ASSERT_TRUE(tool.SaveFile(wide(path)));
    tool.DeleteLine(3, 0);
    // The deleted line stays in the tool's list but no longer counts as live. With no live line,
    // SaveFile removes the existing file and returns false.
    EXPECT_FALSE(tool.SaveFile(wide(path)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

    segment(tool);
    EXPECT_FALSE(tool.SaveFile(wide(file("no-such-folder/KLineDraw[01].dat"))));
    EXPECT_TRUE(tool.SaveFile(wide(path)));
    // The size is again that of one segment: the line deleted earlier is not written beside the
    // new one.
    EXPECT_EQ(bytesOf(path).size(), 264u);
}

TEST_F(LineFileTest, AFileFailingAnyCheckLoadsNothing)
{
    LinoraTool tool;
    segment(tool);
    tool.CreatLine(8); // a Fibonacci line after the segment
    const std::string path = file("good.dat");
    ASSERT_TRUE(tool.SaveFile(wide(path)));
    const std::vector<std::uint8_t> good = bytesOf(path);
    // 68 is the header plus the count, 56 the first line's head plus its aux size field, then 96
    // of record and 12 of aux: 232.
    const std::size_t second = 68 + 56 + 96 + 12; // where the Fibonacci line starts
    ASSERT_EQ(good.size(), 96 + 4 + (56 + 96 + 12) + (56 + 512 + 12));

    using Damage = void (*)(std::vector<std::uint8_t>&);
    // Each entry spoils one thing in a good file. Byte 35 is the last digit of the version text
    // that starts at 32. A count of 3 runs out of payload, while a count of 1 leaves bytes over.
    // An aux size of 65,536 is within the limit and fails because the payload ends first; 65,537
    // exceeds the limit itself.
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"one byte short", [](std::vector<std::uint8_t>& b) { b.pop_back(); }},
        {"trailer check value off by one", [](std::vector<std::uint8_t>& b) { ++b[b.size() - 32]; }},
        {"version v1.1", [](std::vector<std::uint8_t>& b) { b[35] = '1'; }},
        {"payload past the file", [](std::vector<std::uint8_t>& b) { setU32(b, 4, u32(b, 4) + 1); }},
        {"a line more than there are", [](std::vector<std::uint8_t>& b) { setU32(b, 64, 3); }},
        {"a line fewer than there are", [](std::vector<std::uint8_t>& b) { setU32(b, 64, 1); }},
        {"library 1", [](std::vector<std::uint8_t>& b) { setU32(b, 68, 1); }},
        {"tool index 9", [](std::vector<std::uint8_t>& b) { setU32(b, 68 + 4, 9); }},
        {"record size not the tool's", [](std::vector<std::uint8_t>& b) { setU32(b, 68 + 48, 95); }},
        {"record of another type", [](std::vector<std::uint8_t>& b) { setU32(b, 68 + 52, 3); }},
        {"aux past the payload", [](std::vector<std::uint8_t>& b) { setU32(b, 68 + 52 + 96, 65'536); }},
        {"aux over 64 KiB", [](std::vector<std::uint8_t>& b) { setU32(b, second + 52 + 512, 65'537); }},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        writeBytes(path, bytes);
        LinoraTool fresh;
        EXPECT_FALSE(fresh.LoadFile(wide(path))) << c.what;
        // Some cases damage only what follows a sound first line, so 0 also shows that this line
        // was not kept.
        EXPECT_EQ(fresh.GetLineCount(2), 0) << c.what;
    }
    writeBytes(path, good);
    LinoraTool fresh;
    // Loading the undamaged bytes through the same path shows that the failures came from the
    // damage and not from rewriting the file.
    EXPECT_TRUE(fresh.LoadFile(wide(path)));
    EXPECT_EQ(fresh.GetLineCount(2), 2);
    EXPECT_FALSE(fresh.LoadFile(wide(file("absent.dat"))));
}

} // namespace
