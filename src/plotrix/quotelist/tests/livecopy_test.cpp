// The live copy: the clipboard follows the titles and the first five shown rows of the list.
#include "engine_fixture.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

using namespace quotelisttest;

namespace {

// The copy is prepared by a worker and reaches the clipboard through the event loop, so the tests
// read it through clipboardText, which waits for both.
class LiveCopyTest : public ListFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, so that it builds the list with this many rows.
        rows = 30;
        ListFixture::SetUp();
        const QRect wide(0, 0, 900, 400);
        engine.Paint(&wide, false);
        // Six shown rows are needed so that one exists beyond the five copied, and fewer than all
        // 30 so that there is a second page to move to.
        ASSERT_GE(engine.rowsPerPage(), 6);
        ASSERT_LT(engine.rowsPerPage(), rows);
        // Each row's code cell names its row.
        for (int r = 0; r < rows; ++r) {
            MapSource src = quote(100);
            src.texts[331] = u"R" + QString::number(r).toStdU16String();
            feed(r, src);
        }
    }
    // Switching off first and then draining the events keeps a late hand-over from reaching the
    // next test's clipboard.
    void TearDown() override { engine.SetLiveCopy(false), clipboardText(); }

    // The clipboard once the worker has handed over everything given to it.
    static QString clipboardText(QuoteListEngine& e)
    {
        // The order matters: once the worker is idle its texts are handed over, and processing
        // events then brings them to the clipboard. The check allows a call with the copy off.
        if (e.liveCopy())
            e.liveCopy()->WaitIdle();
        QCoreApplication::processEvents();
        return QGuiApplication::clipboard()->text();
    }
    QString clipboardText() { return clipboardText(engine); }
    // The text ends with a line break, so the split gives one empty item at the end: six lines
    // make seven items.
    QStringList lines() { return clipboardText().split(QStringLiteral("\r\n")); }
    void update(int row, MapSource src)
    {
        feed(row, src);
        engine.DrawRow(nullptr, false, false, false);
    }
};

TEST_F(LiveCopyTest, TheClipboardHoldsTheTitlesAndFiveRowsTabSeparated)
{
    engine.SetLiveCopy(true);
    const QString text = clipboardText();
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 7) << text.toStdString();   // titles, five rows, and the empty rest
    EXPECT_EQ(l[0], QStringLiteral("Code\tName\tLast\tBid\tVolume\tChg\tTime"));
    // Six tabs separate seven cells, one for each title.
    EXPECT_EQ(l[1].count(u'\t'), 6);
    EXPECT_TRUE(l[6].isEmpty());
}

TEST_F(LiveCopyTest, AnUpdateRewritesItsRowAndAnIntegerZeroIsCopiedAsZero)
{
    engine.SetLiveCopy(true);
    MapSource src = quote(101.5);
    src.values[8] = 0;
    update(2, src);
    // Item 0 holds the titles, so row 2 stands at index 3.
    const QStringList cells = lines()[3].split(u'\t');
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(cells[kCode], QStringLiteral("R2"));
    EXPECT_EQ(cells[kLast], QStringLiteral("101.50"));
    EXPECT_EQ(cells[kVol], QStringLiteral("0"));
    // A missing integer has its own marker value and is copied as "--", which keeps it apart from
    // a real 0.
    EXPECT_EQ(LiveCopy::CellText([] {
                  _QUOTEDATAN_S c;
                  c.kind = kIntegerCell;
                  c.value.integer = kNoInteger;
                  return c;
              }()),
              u"--");

    // The sixth shown row is not copied: its update leaves the text as it was.
    const QString before = clipboardText();
    // Rows count from 0, so row 5 is the sixth.
    update(5, quote(120));
    EXPECT_EQ(clipboardText(), before);
}

TEST_F(LiveCopyTest, SwitchingOffLeavesAnEmptyText)
{
    engine.SetLiveCopy(true);
    ASSERT_FALSE(clipboardText().isEmpty());
    engine.SetLiveCopy(false);
    EXPECT_TRUE(clipboardText().isEmpty());
    // Destroying a list whose copy is on empties the clipboard too.
    {
        // The inner scope destroys this list with its copy still on; the events processed after it
        // deliver the emptied text.
        QuoteListEngine other;
        other.AddColumn(makeColumn(u"Code", 331, kTextCell));
        other.SetLiveCopy(true);
        ASSERT_FALSE(clipboardText(other).isEmpty());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(LiveCopyTest, PagingRebuildsTheTextAtTheRepaint)
{
    engine.SetLiveCopy(true);
    ASSERT_TRUE(lines()[1].startsWith(QStringLiteral("R0\t")));
    engine.MoveToPage(1, false, true);
    ASSERT_GT(engine.firstRow(), 0);
    // The move alone does not have to change the text; the paint after it does.
    engine.Paint(nullptr, false);
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 7);
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("R%1\t").arg(engine.firstRow()))) << l[1].toStdString();
}

// Adds, updates, pages, paints and clears rows 300 times with the copy on, so that the rows change
// while the worker may still be busy with an earlier text. The only result checked is the empty
// clipboard at the end.
TEST_F(LiveCopyTest, RowsChangingWhileTheWorkerRunsAreSafe)
{
    engine.SetLiveCopy(true);
    for (int i = 0; i < 300; ++i) {
        const std::u16string code = u"N" + std::u16string(1, char16_t(u'A' + i % 26));
        const _SYMLISTA s = makeSymbol(code.c_str(), 5000 + i);
        engine.AddRow(&s, nullptr, 0, 0);
        // FindRow picks the row that UpdateCurrentRow then fills, so the update must not run when
        // nothing was found, as can happen once ClearRows has removed the fixture's rows.
        if (engine.FindRow(1000 + i % rows) != nullptr) {
            MapSource src = quote(100 + i);
            engine.UpdateCurrentRow(src);
            engine.DrawRow(nullptr, false, false, false);
        }
        if (i % 7 == 0)
            engine.MoveToPage(i % 3, false, true);
        engine.Paint(nullptr, false);
        if (i % 50 == 49)
            engine.ClearRows();
        QCoreApplication::processEvents();
    }
    engine.SetLiveCopy(false);
    EXPECT_TRUE(clipboardText().isEmpty());
}

} // namespace
