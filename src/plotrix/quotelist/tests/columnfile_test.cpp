// Column files and the report file, byte for byte; damaged column files leave the panel as it was.
#include "plotrix/quotelist/quotelist_engine.h"

#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QFile>

#include "plotrix/common/tests/scratch_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace plotrix;
using namespace plotrixtest;

namespace {


_FIELDN column(const char16_t* title, int32_t field, uint8_t kind)
{
    _FIELDN c;
    copyText(c.title, title);
    c.fieldId = field;
    c.kind = kind;
    c.riseColor = 1;
    c.fallColor = 2;
    return c;
}

// Takes the object's memory as it stands, padding and byte order included, so it fits only plain
// records that are written to file in the same form.
template <class T>
QByteArray bytesOf(const T& v)
{
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

QByteArray int32Bytes(int32_t v)
{
    return bytesOf(v);
}

// A copy of a column file with the 32-bit width at `offset` (a record's width is its byte 88).
QByteArray withWidth(QByteArray file, int offset, int32_t width)
{
    // Replaces four bytes with four, so the offsets of the other records stay valid. The file is
    // taken by value, which leaves the caller's original intact for the next case.
    file.replace(offset, 4, int32Bytes(width));
    return file;
}

// Gives each test an engine in T layout with three columns. One AddColumn call fills both sides,
// which is why columns(1), the left, and columns(0), the right, each hold three.
class ColumnFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        engine.sw.tLayout = true;
        engine.AddColumn(column(u"Code", 331, kTextCell));
        engine.AddColumn(column(u"Last", 4, kPriceCell), nullptr);
        engine.AddColumn(column(u"Vol", 8, kIntegerCell));
    }
    // Members are built before SetUp runs and in the order they are declared. This one must stay
    // above engine, so that the GUI application exists when the engine is constructed.
    struct GuiApp {
        GuiApp() { platform::testing::ensureGuiApp(); }
    } gui;
    QuoteListEngine engine;
};

} // namespace

// Rebuilds the expected file by hand: left count, left records, centre record, right count, right
// records. With 96-byte records that is 4 + 288 + 96 + 4 + 288 = 680 bytes. A second engine then
// loads the file to show that it reads back.
TEST_F(ColumnFiles, ColumnFileHoldsCountsRecordsAndTheCentreColumn)
{
    const std::u16string path = scratchPath("Field.dat");
    ASSERT_TRUE(engine.SaveField(path));
    const QByteArray b = readAll(path);
    QByteArray want = int32Bytes(3);
    for (const _FIELDN& c : engine.columns(1))
        want += bytesOf(c);
    want += bytesOf(engine.centreColumn());
    want += int32Bytes(3);
    for (const _FIELDN& c : engine.columns(0))
        want += bytesOf(c);
    EXPECT_EQ(b, want);
    EXPECT_EQ(b.size(), 4 + 3 * 96 + 96 + 4 + 3 * 96);

    QuoteListEngine other;
    ASSERT_TRUE(other.LoadField(path));
    ASSERT_EQ(other.columns(1).size(), 3u);
    EXPECT_EQ(std::memcmp(&other.columns(1)[1], &engine.columns(1)[1], sizeof(_FIELDN)), 0);
    EXPECT_EQ(other.columns(0).size(), 3u);
}

TEST_F(ColumnFiles, ShortOrAbsurdColumnFilesAreRefusedAndThePanelKeepsItsColumns)
{
    const std::u16string good = scratchPath("good.dat");
    ASSERT_TRUE(engine.SaveField(good));
    const QByteArray original = readAll(good);
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
    };
    // Left record i starts at 4 + 96 * i, so the second one's width is at 4 + 96 + 88 = 188. The
    // centre width is at 380. The right count sits at 388 and the first right record at 392, which
    // puts its width at 480.
    const Case cases[] = {
        {"shorter than its left count", [&] { return original.left(4 + 2 * 96); }},
        {"centre record cut", [&] { return original.left(4 + 3 * 96 + 50); }},
        {"right count past the end", [&] { return original.left(original.size() - 1); }},
        {"absurd left count", [&] { QByteArray b = original; b.replace(0, 4, int32Bytes(0x7FFFFFFF)); return b; }},
        {"negative left count", [&] { QByteArray b = original; b.replace(0, 4, int32Bytes(-1)); return b; }},
        {"only part of a count", [] { return QByteArray("\x01\x00", 2); }},
        // Column widths beyond a screen's reach (the header's x once overflowed adding them up).
        {"a left column INT_MAX wide", [&] { return withWidth(original, 4 + 96 + 88, INT32_MAX); }},
        {"the centre column 8193 wide", [&] { return withWidth(original, 4 + 3 * 96 + 88, 8193); }},
        {"a right column -1 wide", [&] { return withWidth(original, 4 + 4 * 96 + 4 + 88, -1); }},
    };
    // One target serves all cases, so a refused file that changed its column would also show up in
    // the cases after it.
    QuoteListEngine target;
    target.AddColumn(column(u"Kept", 4, kPriceCell));
    const std::u16string path = scratchPath("bad.dat");
    for (const Case& c : cases) {
        ASSERT_TRUE(writeAll(path, c.bytes()));
        EXPECT_FALSE(target.LoadField(path)) << c.what;
        ASSERT_EQ(target.columns(1).size(), 1u) << c.what;
        EXPECT_EQ(fieldText(target.columns(1)[0].title), u"Kept");
    }
    // The widest a column can be loads.
    ASSERT_TRUE(writeAll(path, withWidth(original, 4 + 96 + 88, 8192)));
    // 8192 is the last width accepted, next to the refused 8193 above.
    EXPECT_TRUE(target.LoadField(path));
    EXPECT_EQ(target.columns(1)[1].width, 8192);
    // A file may end right after its left columns: no centre and no right part.
    ASSERT_TRUE(writeAll(path, original.left(4 + 3 * 96)));
    EXPECT_TRUE(target.LoadField(path));
    EXPECT_EQ(target.columns(1).size(), 3u);
    EXPECT_TRUE(target.columns(0).empty());
    EXPECT_FALSE(target.LoadField(scratchPath("missing.dat")));
}

// The file itself is valid, so the refusal can come only from the busy switch. ClearAll has to
// refuse under the same switch.
TEST_F(ColumnFiles, LoadingWhileBusyChangesNothing)
{
    const std::u16string path = scratchPath("busy.dat");
    ASSERT_TRUE(engine.SaveField(path));
    QuoteListEngine target;
    target.AddColumn(column(u"Kept", 4, kPriceCell));
    target.sw.busy = true;
    EXPECT_FALSE(target.LoadField(path));
    EXPECT_EQ(target.columns(1).size(), 1u);
    EXPECT_FALSE(target.ClearAll());
}

TEST_F(ColumnFiles, TitlesTooLongForTheirFieldAreCutWithTheirTerminator)
{
    _FIELDN c;
    // Fills the whole array, so the loader must put in a terminator itself; 29 characters are left
    // before it. The file holds just one left record, which is enough to load.
    for (char16_t& ch : c.title)
        ch = u'W'; // no terminator at all
    QByteArray b = int32Bytes(1) + bytesOf(c);
    const std::u16string path = scratchPath("long.dat");
    ASSERT_TRUE(writeAll(path, b));
    QuoteListEngine target;
    ASSERT_TRUE(target.LoadField(path));
    EXPECT_EQ(fieldText(target.columns(1)[0].title).size(), 29u);
}

// Pins down the fixed parts of a report using a fresh engine instead of the fixture's. The total
// is 1 + 28 + 104 + 8 + 20 = 161 bytes.
TEST_F(ColumnFiles, ReportOfAnEmptyPanelHoldsHeaderColumnsAndZeroCounts)
{
    QuoteListEngine empty;
    const std::u16string path = scratchPath("report.dat");
    ASSERT_TRUE(empty.SaveReport(path));
    const QByteArray b = readAll(path);
    QByteArray want;
    want += char(1); // the T layout switch is on until a symbol list says otherwise
    for (int32_t v : {0, 0, 0, 0, 0, 0, 1})
        want += int32Bytes(v);
    // In a report both column counts come before the centre column, while a column file has the
    // centre between left and right.
    want += int32Bytes(0) + int32Bytes(0) + bytesOf(empty.centreColumn());
    want += int32Bytes(0) + int32Bytes(0);
    want += int32Bytes(0) + int32Bytes(0) + int32Bytes(0) + int32Bytes(0) + int32Bytes(0);
    EXPECT_EQ(b, want);
}

// Checks the size of each section for a single row holding a call and a put: 29 for the header,
// 680 for the columns, 280 for the symbols and 1060 for the cells, 2049 bytes in all.
TEST_F(ColumnFiles, ReportHoldsSymbolsAndEveryCellOfEveryRow)
{
    _SYMLISTA call, put;
    copyText(call.symbol, u"TXO18000C");
    call.hInfo = 11;
    copyText(put.symbol, u"TXO18000P");
    put.hInfo = 12;
    engine.AddRow(&call, &put, 0, 18000);
    const std::u16string path = scratchPath("report2.dat");
    ASSERT_TRUE(engine.SaveReport(path));
    const QByteArray b = readAll(path);
    const int header = 1 + 7 * 4;
    const int columns = 4 + 3 * 96 + 4 + 3 * 96 + 96;
    const int symbols = 4 + 136 + 4 + 136;
    const int cells = 8 + 6 * 80 + 8 + 6 * 80 + 4 + 80;
    // Asserted before the reads below, which take their offsets from these section sizes.
    ASSERT_EQ(b.size(), header + columns + symbols + cells);
    EXPECT_EQ(b.mid(header + columns + 4, 136), bytesOf(call));
    int32_t cellsPerRow = 0;
    // The cell section starts with the row count, so the cells per row follow 4 bytes in, at 993.
    // That offset is not aligned for an int32_t, hence the memcpy.
    std::memcpy(&cellsPerRow, b.constData() + header + columns + symbols + 4, 4);
    EXPECT_EQ(cellsPerRow, 6) << "three columns and the three reference cells";
    _QUOTEDATAN_S centre;
    // The centre cell is the last 80 bytes of the report and carries the strike given to AddRow.
    std::memcpy(&centre, b.constData() + b.size() - 80, 80);
    EXPECT_EQ(centre.value.price, 18000);
}
