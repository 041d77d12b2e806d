// The segment table: the two files (round trip and damaged files), the windows built from the
// standard screen, and the shares that keep the panes' proportions.
#include "tessel/shell/layout/noset_view.h"
#include "tessel/shell/layout/seg_layout.h"

#include "platform/tests/gui_test_app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tessel {
namespace {

// Checks the segment table from three sides: the bytes it writes and accepts, the windows it
// builds, and the shares it keeps across resizes. The small helpers read a saved file, patch its
// header or one field and write it back, so a damaged file differs from a good one only where a
// case says so. The fixture gives each test a temporary directory and a frame, and build() places
// the standard screen in that frame at a known size. A test's layout is a local object, so it goes
// before the frame that holds its splitters.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failed open ends only this helper and not the
// calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::vector<std::int32_t> ids(const SegLayout& layout)
{
    std::vector<std::int32_t> out;
    for (const _SEGITEM& s : layout.items())
        out.push_back(s.id);
    return out;
}

SegFileHeader headerOf(const QByteArray& file)
{
    // The array must hold at least the 24 header bytes, as nothing here checks its length.
    SegFileHeader h;
    std::memcpy(&h, file.constData(), sizeof h);
    return h;
}

// Takes the file by value, so the caller's good copy stays unchanged and can serve the next case.
QByteArray withHeader(QByteArray file, const SegFileHeader& h)
{
    file.replace(0, sizeof h, QByteArray(reinterpret_cast<const char*>(&h), sizeof h));
    return file;
}

// A copy of a file with one 32-bit field of one record (at its byte offset) set.
QByteArray withField(QByteArray file, int record, int offset, std::int32_t value)
{
    // Skips the 24-byte header and the 48-byte records before the wanted one. The row of record 5
    // lies at 24 + 5 * 48 + 16 = 280.
    std::memcpy(file.data() + 24 + record * 48 + offset, &value, 4);
    return file;
}
// Byte offsets within SegItemRecord; they must follow any change to its fields.
constexpr int kColumnAt = 12, kRowAt = 16, kRowsAt = 40, kColsAt = 44;

// The widget application comes before the fixture's widgets.
struct GuiFirst {
    // Runs as a base class constructor, thus before the fixture's members: a QWidget cannot be
    // constructed without an application object.
    GuiFirst() { platform::testing::ensureGuiApp(); }
};

// Bases are constructed in the order listed and members after them, so the application exists
// before frame does.
class SegLayoutTest : public ::testing::Test, GuiFirst {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("UserSeg1.dat"));
    }

    // The standard screen built inside a frame of the given size.
    void build(SegLayout& layout, QSize size)
    {
        frame.resize(size);
        ViewContext context;
        context.layout = &layout;
        context.defaultView = &NoSet::create;
        // The callback knows only the unset type; for any other it returns null and the layout
        // falls back to the context's default, here the same placeholder.
        ASSERT_TRUE(layout.CreateWindows(&frame, context, [](int, int type, const ViewContext&) -> ViewClass {
            return type == kSegUnset ? &NoSet::create : nullptr;
        }));
        // Shares are measured against the root splitter's own rectangle, so it is given the exact
        // size here instead of relying on the frame.
        layout.root()->setGeometry(QRect(QPoint(), size));
        layout.RecalcAll();
    }

    QTemporaryDir dir;
    QString path;
    QWidget frame;
};

TEST_F(SegLayoutTest, StandardScreenIsSixteenRecordsAndBuildsFourSplittersAndNinePlaceholders)
{
    SegLayout layout;
    layout.BuildStandardScreen();
    ASSERT_EQ(layout.items().size(), 16u);
    ASSERT_TRUE(layout.Save(path));
    // 16 records of 48 bytes and the 24-byte header make 792.
    EXPECT_EQ(readAll(path).size(), 792);

    const SegFileHeader h = headerOf(readAll(path));
    EXPECT_EQ(h.firstMark, kSegFirstMark);
    EXPECT_EQ(h.secondMark, kSegSecondMark);
    EXPECT_EQ(h.count, 16);
    EXPECT_EQ(h.totalSize, 792);

    // Bands 1 to 3 are cell containers; 4, 8 and 12 their 1 x 3 splitters; the rest panes.
    for (std::int32_t band : {1, 2, 3})
        EXPECT_TRUE(layout.find(band)->isContainer() && !layout.find(band)->isSplitterContainer());
    for (std::int32_t split : {4, 8, 12}) {
        // Splitters 4, 8 and 12 lie in bands 1, 2 and 3, hence the division by 4.
        EXPECT_EQ(layout.find(split)->parentId, split / 4);
        EXPECT_EQ(layout.find(split)->cols, 3);
    }

    build(layout, QSize(900, 801));
    EXPECT_EQ(layout.splitters().size(), 4u);
    int placeholders = 0;
    for (std::int32_t pane : {5, 6, 7, 9, 10, 11, 13, 14, 15}) {
        auto* view = dynamic_cast<NoSet*>(layout.GetSplitter(pane));
        ASSERT_NE(view, nullptr) << pane;
        // Shows that OnInitialUpdate ran after the view was stored in its entry; otherwise the id
        // would still be -1.
        EXPECT_EQ(view->segmentId(), pane);
        // Each nested splitter has a single row, so row 0 and the pane's column, the first of the
        // pair, must lead back to the same view.
        EXPECT_EQ(layout.splitterOf(layout.GetParentId(pane))->GetPane(0, layout.GetCellPos(pane).first), view);
        ++placeholders;
    }
    EXPECT_EQ(placeholders, 9);
    // A second build is refused before the empty context and callback are looked at, and the
    // splitters stay as they are.
    EXPECT_FALSE(layout.CreateWindows(&frame, {}, {}));
    EXPECT_EQ(layout.splitters().size(), 4u);

    // Saves a picture of the screen only when the environment variable names a directory; the test
    // checks nothing about it.
    if (const char* scratch = std::getenv("TESSEL_TEST_SCRATCH")) {
        frame.show();
        QDir().mkpath(scratch);
        frame.grab().save(QString::fromLocal8Bit(scratch) + QStringLiteral("/layout_nine_placeholders.png"));
    }
}

TEST_F(SegLayoutTest, SaveAndLoadRoundTripByteForByte)
{
    SegLayout first;
    first.BuildStandardScreen();
    // Two values that differ from the defaults, so the round trip cannot pass on freshly built
    // entries alone.
    first.find(6)->viewType = 8;
    first.find(10)->width = 317;
    ASSERT_TRUE(first.Save(path));

    SegLayout second;
    ASSERT_TRUE(second.Load(path));
    // After loading, lastId() is the last id in use, 15, while the table that was built by
    // appending stands at 16.
    EXPECT_EQ(second.lastId(), 15);
    EXPECT_EQ(second.find(6)->viewType, 8);
    const QString again = dir.filePath(QStringLiteral("again.dat"));
    ASSERT_TRUE(second.Save(again));
    // Equal bytes also require that the fields with no meaning on disk are written the same way
    // each time.
    EXPECT_EQ(readAll(again), readAll(path));
}

TEST_F(SegLayoutTest, EmptyFileOfTwentyFourBytesLoadsAsAnEmptyTable)
{
    SegLayout empty;
    ASSERT_TRUE(empty.Save(path));
    // With no records the total is 0 * 48 + 24, so the header alone is a complete file.
    ASSERT_EQ(readAll(path).size(), 24);

    SegLayout layout;
    layout.BuildStandardScreen();
    const std::int32_t before = layout.lastId();
    ASSERT_TRUE(layout.Load(path));
    EXPECT_TRUE(layout.items().empty());
    // An empty table has no last id to take over, so the counter keeps the 16 it had after the
    // standard screen.
    EXPECT_EQ(layout.lastId(), before);
}

TEST_F(SegLayoutTest, DamagedFilesAreRefusedAndTheTableStays)
{
    SegLayout source;
    source.BuildStandardScreen();
    ASSERT_TRUE(source.Save(path));
    const QByteArray good = readAll(path);
    SegFileHeader h = headerOf(good);

    // A proportion file of the same table.
    SegLayout withShares;
    withShares.BuildStandardScreen();
    const QString sharesPath = path + QStringLiteral(".pt");
    {
        QWidget host;
        ViewContext context;
        context.defaultView = &NoSet::create;
        // An empty callback gives every pane the default view.
        withShares.CreateWindows(&host, context, {});
        withShares.root()->setGeometry(0, 0, 600, 600);
        // Has to run while host is alive, because the shares are read from the live splitters.
        // host then takes the splitters with it, and withShares is left with null pointers to
        // them.
        ASSERT_TRUE(withShares.SaveProportions(sharesPath));
    }

    SegFileHeader totalOff = h;
    // One byte less than the right total: 791 instead of 792.
    totalOff.totalSize = h.count * 48 + 23;
    SegFileHeader markOff = h;
    // The marks are compared for exact equality, so a change in the last decimal is enough for a
    // refusal.
    markOff.firstMark = 6783.8988;
    SegFileHeader secondOff = h;
    secondOff.secondMark = 928767.88;
    SegFileHeader negative = h;
    negative.count = -1;
    // -1 * 48 + 24 is -24, so the total agrees with the count and only the check for a negative
    // count can refuse this file.
    negative.totalSize = -24;
    QByteArray unordered = good;
    std::int32_t sameId = 3;
    // The id is at offset 20 of the record, here byte 24 + 240 + 20 = 284. Record 4 has id 4, so a
    // 3 after it breaks the ascending order.
    std::memcpy(unordered.data() + 24 + 5 * 48 + 20, &sameId, 4);   // record 5 claims id 3

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"total of count x 48 + 23", withHeader(good, totalOff)},
        {"first mark differs in its last digit", withHeader(good, markOff)},
        {"second mark differs", withHeader(good, secondOff)},
        {"negative count", withHeader(good, negative)},
        {"shorter than its stated total", good.left(good.size() - 1)},
        {"records cut after the header", good.left(24 + 48 * 3)},
        {"shorter than the header", good.left(23)},
        {"empty", QByteArray()},
        {"ids out of order", unordered},
        {"a proportion file", readAll(sharesPath)},
        // Pane 5 of the first band's splitter and that splitter (record 4) out of the grid.
        {"a cell in row 16", withField(good, 5, kRowAt, 16)},
        {"a cell in row 2^27 (its pane id overflows)", withField(good, 5, kRowAt, 1 << 27)},
        {"a cell in column -1", withField(good, 5, kColumnAt, -1)},
        {"a band in column INT_MAX", withField(good, 1, kColumnAt, INT32_MAX)},
        {"a splitter of 17 rows", withField(good, 4, kRowsAt, 17)},
        {"a splitter of -3 columns", withField(good, 4, kColsAt, -3)},
    };
    const QString damaged = dir.filePath(QStringLiteral("damaged.dat"));
    for (const auto& c : cases) {
        writeAll(damaged, c.bytes);
        SegLayout layout;
        layout.BuildStandardScreen();
        // Marks the table: a standard screen loaded over it would set pane 7 back to unset, so the
        // 1 proves that nothing was replaced.
        layout.find(7)->viewType = 1;
        EXPECT_FALSE(layout.Load(damaged)) << c.what;
        EXPECT_FALSE(layout.lastError().isEmpty()) << c.what;
        EXPECT_EQ(layout.items().size(), 16u) << c.what;
        EXPECT_EQ(layout.find(7)->viewType, 1) << c.what;
        // Refusing a file must not alter it on disk either.
        EXPECT_EQ(readAll(damaged), c.bytes) << c.what;
    }
    SegLayout layout;
    // A file that does not exist is reported as a failure and not taken for an empty table.
    EXPECT_FALSE(layout.Load(dir.filePath(QStringLiteral("missing.dat"))));

    // The grid's last row and column and a splitter of the grid's size are a layout's own.
    writeAll(damaged, withField(withField(withField(good, 5, kRowAt, 15), 5, kColumnAt, 15), 4, kRowsAt, 16));
    ASSERT_TRUE(layout.Load(damaged)) << layout.lastError().toStdString();
    // Rows and columns count from 0, so 15 is the last cell of a 16 x 16 grid, while a splitter
    // may have 16 rows.
    EXPECT_EQ(layout.GetCellPos(5), std::make_pair(15, 15));
}

TEST_F(SegLayoutTest, SharesOutsideZeroToHundredAreRefusedAndTheSharesStay)
{
    // Builds a file with a correct header and a valid first record, so only the second record's
    // shares can cause a refusal. The total is 24 + 2 * 24 = 72.
    const auto shareFile = [](double width, double height) {
        SegFileHeader h{kSegFirstMark, 24 + 2 * 24, 2, kSegSecondMark};
        const SegProRecord records[] = {{1, 0, 100.0, 50.0}, {2, 0, width, height}};
        QByteArray bytes(reinterpret_cast<const char*>(&h), sizeof h);
        bytes.append(reinterpret_cast<const char*>(records), sizeof records);
        return bytes;
    };
    const QString pt = path + QStringLiteral(".pt");
    // Both ends of the range are allowed: 0 for the width and 100 for the height.
    writeAll(pt, shareFile(0, 100));
    SegLayout layout;
    ASSERT_TRUE(layout.LoadProportions(pt)) << layout.lastError().toStdString();
    ASSERT_EQ(layout.proportions().size(), 2u);

    const struct {
        // Just above and just below the range, a huge finite number, NaN and minus infinity; NaN
        // is caught because every comparison with it is false.
        double width, height;
    } cases[] = {{100.5, 50}, {-0.5, 50}, {50, 1e300}, {50, std::nan("")}, {-INFINITY, 50}};
    for (const auto& c : cases) {
        writeAll(pt, shareFile(c.width, c.height));
        EXPECT_FALSE(layout.LoadProportions(pt)) << c.width << " " << c.height;
        // The wording shows that the range check refused the file and not an earlier check of the
        // header.
        EXPECT_TRUE(layout.lastError().contains(QStringLiteral("not 0 to 100"))) << layout.lastError().toStdString();
        ASSERT_EQ(layout.proportions().size(), 2u);
        // Entry 1 still has the 0 and 100 of the good file, so the valid first record of the
        // refused file was not taken over alone.
        EXPECT_EQ(layout.proportions()[1].widthShare, 0);
        EXPECT_EQ(layout.proportions()[1].heightShare, 100);
    }
}

TEST_F(SegLayoutTest, FailedWriteReportsAndCreatesNothing)
{
    SegLayout layout;
    layout.BuildStandardScreen();
    const QString blocked = dir.filePath(QStringLiteral("file-in-the-way"));
    writeAll(blocked, "x");
    // The path treats a regular file as a directory, so no file can be created there on any run.
    EXPECT_FALSE(layout.Save(blocked + QStringLiteral("/UserSeg1.dat")));
    EXPECT_TRUE(layout.lastError().contains(QStringLiteral("cannot write")));
    EXPECT_EQ(readAll(blocked), QByteArray("x"));
}

TEST_F(SegLayoutTest, HalfShareOfAnEightHundredOnePixelRootGivesFourHundred)
{
    SegLayout layout;
    layout.BuildStandardScreen();
    build(layout, QSize(900, 801));
    // Shares written by hand: band 1 at 50 % of the height.
    const QString pt = path + QStringLiteral(".pt");
    // Band 1 is row 0 of the root; the root has one column, so its width share is 100.
    SegProRecord rec{1, 0, 100.0, 50.0};
    SegFileHeader h{kSegFirstMark, 48, 1, kSegSecondMark};
    QByteArray bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(&rec), sizeof rec);
    writeAll(pt, bytes);
    ASSERT_TRUE(layout.LoadProportions(pt));
    layout.ApplyProportions();
    int height = 0, min = 0;
    layout.root()->GetRowInfo(0, height, min);
    // 801 * 50 / 100 is 400.5, and the conversion to int drops the half.
    EXPECT_EQ(height, 400);
    // ApplyProportions sets a minimum of 10 pixels along with the size.
    EXPECT_EQ(min, 10);
}

TEST_F(SegLayoutTest, PanesKeepTheirSharesAfterADragAndAResize)
{
    SegLayout layout;
    layout.BuildStandardScreen();
    build(layout, QSize(1000, 801));
    // A drag: band 1 made small, the first column of band 2 made wide.
    layout.root()->SetRowInfo(0, 150, 10);
    // Splitter 8 belongs to band 2, and 500 of the root's 1000 pixels make a share of 50 per cent.
    layout.splitterOf(8)->SetColumnInfo(0, 500, 10);
    layout.RecalcAll();
    // The shares are taken once, before the resizes. The loop only applies them, so rounding does
    // not build up from one size to the next.
    layout.ComputeProportions(0);
    ASSERT_FALSE(layout.proportions().empty());

    for (QSize size : {QSize(1400, 1001), QSize(640, 480)}) {
        layout.root()->setGeometry(QRect(QPoint(), size));
        layout.ApplyProportions();
        for (const _SEGPROITEM& p : layout.proportions()) {
            const _SEGITEM* s = layout.find(p.id);
            // Not null here, because ComputeProportions records a share only for an entry whose
            // parent has a splitter.
            basic::KtSplitter* split = layout.splitterOf(s->parentId);
            int cur = 0, min = 0;
            if (s->row + 1 < split->GetRowCount()) {   // the last row takes what remains
                split->GetRowInfo(s->row, cur, min);
                // Whole pixels may lie up to one below the exact product, hence the tolerance of
                // 1.
                EXPECT_NEAR(cur, size.height() * p.heightShare / 100, 1.0) << p.id;
            }
            if (s->column + 1 < split->GetColumnCount()) {
                split->GetColumnInfo(s->column, cur, min);
                EXPECT_NEAR(cur, size.width() * p.widthShare / 100, 1.0) << p.id;
            }
        }
    }
    int band1 = 0, min = 0;
    layout.root()->GetRowInfo(0, band1, min);
    // The 150 pixels dragged at a height of 801 come to about 89.9 at 480, even after the larger
    // size in between.
    EXPECT_NEAR(band1, 480 * 150 / 801.0, 1.0);
}

TEST_F(SegLayoutTest, MinimisedRootKeepsTheLastGoodShares)
{
    SegLayout layout;
    layout.BuildStandardScreen();
    build(layout, QSize(900, 600));
    layout.ComputeProportions(0);
    // A copy, since proportions() returns a reference to the vector that SaveProportions may
    // update.
    const std::vector<_SEGPROITEM> good = layout.proportions();
    ASSERT_FALSE(good.empty());

    // An empty rectangle stands in for a minimised frame; dividing by its width or height would
    // give infinite or NaN shares.
    layout.root()->setGeometry(0, 0, 0, 0);
    const QString pt = path + QStringLiteral(".pt");
    ASSERT_TRUE(layout.SaveProportions(pt));
    SegLayout reread;
    ASSERT_TRUE(reread.LoadProportions(pt));
    ASSERT_EQ(reread.proportions().size(), good.size());
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Exact equality is right here: the shares are stored as binary doubles and were not
        // computed again.
        EXPECT_EQ(reread.proportions()[i].widthShare, good[i].widthShare);
        EXPECT_EQ(reread.proportions()[i].heightShare, good[i].heightShare);
        EXPECT_TRUE(std::isfinite(reread.proportions()[i].heightShare));
    }
}

TEST_F(SegLayoutTest, PanesUnderMissingOrWindowlessParentsGetNoView)
{
    SegLayout layout;
    _SEGITEM root;
    // The parent id is left at its default of -1, which makes this entry the root.
    root.viewType = kSegContainer;
    root.rows = 1;
    root.cols = 2;
    layout.append(root);                          // 0
    _SEGITEM orphan;
    orphan.parentId = 42;
    layout.append(orphan);                        // 1: parent names no entry
    _SEGITEM top;
    top.parentId = -1;
    layout.append(top);                           // 2: a pane with parent -1
    _SEGITEM nested;
    nested.viewType = kSegContainer;
    nested.parentId = 1;                          // its cell is a pane, whose parent is missing
    nested.rows = nested.cols = 1;
    layout.append(nested);                        // 3
    _SEGITEM under;
    under.parentId = 3;
    layout.append(under);                         // 4: under a windowless container
    _SEGITEM placed;
    placed.parentId = 0;
    placed.column = 1;
    layout.append(placed);                        // 5

    ViewContext context;
    context.defaultView = &NoSet::create;
    // Entries that cannot be placed are passed over, so the call still succeeds and pane 5 gets
    // its view.
    ASSERT_TRUE(layout.CreateWindows(&frame, context, {}));
    // Only the root counts: nested entry 3 looks for an outer splitter through entry 1, whose
    // parent 42 does not exist.
    EXPECT_EQ(layout.splitters().size(), 1u);
    for (std::int32_t id : {1, 2, 3, 4})
        EXPECT_EQ(layout.GetSplitter(id), nullptr) << id;
    EXPECT_NE(dynamic_cast<NoSet*>(layout.GetSplitter(5)), nullptr);
    // Skipped entries stay in the table; building windows removes none of them.
    EXPECT_EQ(ids(layout), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
}

} // namespace
} // namespace tessel
