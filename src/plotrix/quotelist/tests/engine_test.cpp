// The quote list panel: cell updates and their change marks, cell texts, drawing (colours,
// limit marks, only changed cells, flashing cells not drawn again alike), flash end (at once or
// with the paint a row waits for), paging counter, toolbar commands, zoom, skins.
#include "engine_fixture.h"

#include "plotrix/common/colfontfile.h"

#include "platform/language.h"
#include "platform/tests/image_probe.h"

#include <QFile>

#include <cfloat>
#include <cstdlib>
#include <functional>

using namespace quotelisttest;
using platform::rgb;
using platform::testing::colourBounds;

namespace {

std::string utf8(const std::u16string& s)
{
    return QString::fromStdU16String(s).toStdString();
}

} // namespace

// One source is fed to the same row four times, and `cells` keeps referring to that row, so each
// feed is judged against the value the one before it left there.
TEST_F(ListFixture, UpdatesMarkRisesAndFallsAndMissingValues)
{
    MapSource src = quote(101);
    QuoteListEngine::Cells& cells = feed(1, src);
    EXPECT_EQ(cells[kLast].value.price, 101);
    EXPECT_EQ(cells[kLast].chState, kRose);
    // The marks are cleared by hand because nothing is drawn or ended in this test. A rise mark
    // left from the first feed would otherwise be mistaken for a result of the second one.
    for (_QUOTEDATAN_S& c : cells)
        c.chState = kUnchanged;

    // Last goes from 101 to 100.5, a fall. The bid stays at the 100.5 that quote(101) worked out,
    // since changing field 4 in the map does not compute field 6 again.
    src.values[4] = 100.5;
    src.values[8] = std::nan(""); // the volume goes missing
    feed(1, src);
    EXPECT_EQ(cells[kLast].chState, kFell);
    EXPECT_EQ(cells[kVol].value.integer, kNoInteger);
    EXPECT_EQ(cells[kVol].chState, kRose) << "a value that went missing counts as changed";
    EXPECT_EQ(cells[kBid].chState, kUnchanged) << "the same bid is no change";
    // The source gives the time as the number 93000, read as hours, minutes and seconds: 9, 30 and
    // 00.
    EXPECT_EQ(cells[kTime].value.time.wHour, 9);
    EXPECT_EQ(cells[kTime].value.time.wMinute, 30);
    EXPECT_EQ(cells[kCode].nFieldID, 331);
    EXPECT_EQ(fieldText(cells[kName].value.text), u"Alpha");
    // The reference cells behind the columns: limit up, limit down, previous close.
    EXPECT_EQ(cells[cells.size() - 3].value.price, 110);
    EXPECT_EQ(cells[cells.size() - 1].value.price, 100);

    // The same field can carry a date, and the size of the number decides: 20240517 is split into
    // year 2024, month 05 and day 17, while 240000 further down still falls on the time side and
    // leaves the year at 0.
    src.values[15] = 20240517;
    feed(1, src);
    EXPECT_EQ(cells[kTime].value.time.wYear, 2024);
    EXPECT_EQ(cells[kTime].value.time.wDay, 17);
    src.values[15] = 240000;
    feed(1, src);
    EXPECT_EQ(cells[kTime].value.time.wYear, 0) << "240000 is still a time of day";
}

TEST_F(ListFixture, BestBidIsAMarketPriceOnlyUnderTheFlagWithAnEqualSize)
{
    struct Case {
        double flags38, size36, bidSize11;
        bool market;
    };
    // Two conditions must hold together: flag 0x10 or 0x20 is set, and fields 36 and 11 are equal
    // and not zero. So {0x10, 5, 5} passes, {0x10, 0, 0} fails although the sizes agree, {0x10, 5,
    // 6} fails on the sizes, and 0x40 or a NAN flag value fails on the flag.
    const Case cases[] = {
        {0x10, 5, 5, true}, {0x20, 7, 7, true}, {0x30, 5, 5, true}, {0x40, 5, 5, false},
        {0x10, 0, 0, false}, {0x10, 5, 6, false}, {NAN, 5, 5, false},
    };
    for (const Case& c : cases) {
        MapSource src = quote(101);
        src.values[38] = c.flags38;
        src.values[36] = c.size36;
        src.values[11] = c.bidSize11;
        // All cases reuse row 2, so the first case that expects no market price also proves that
        // the mark left by the three before it is replaced by the plain bid.
        QuoteListEngine::Cells& cells = feed(2, src);
        EXPECT_EQ(cells[kBid].value.price == kMarketPrice, c.market) << c.flags38 << " " << c.size36 << " " << c.bidSize11;
        EXPECT_EQ(cells[kLast].value.price, 101) << "only bid and ask cells";
    }
}

TEST_F(ListFixture, CellTextsByKind)
{
    const _SYMLISTA symbol = makeSymbol(u"2330", 1);
    struct Case {
        uint8_t kind;
        int32_t field;
        uint8_t arrow;
        double price;
        int64_t integer;
        uint8_t decimals;
        std::string want;
    };
    // Arrow mode puts the sign into the triangle and prints the bare amount, so -1.5 with one
    // decimal reads ▼1.5, and a zero gets no triangle. Zero is treated differently by kind: a
    // price of 0 is a real value and prints 0.0, while an integer 0 prints the same dashes as
    // kNoInteger.
    const Case cases[] = {
        {kPriceCell, 4, 0, DBL_MAX, 0, 2, "--"},        // a market price under 1033
        {kPriceCell, 4, 0, NAN, 0, 2, "--"},
        {kPriceCell, 4, 1, -1.5, 0, 1, "▼1.5"},
        {kPriceCell, 4, 1, 1.5, 0, 1, "▲1.5"},
        {kPriceCell, 4, 1, 0, 0, 1, "0.0"},
        {kPriceCell, 4, 0, 12.05, 0, 2, "12.05"},
        {kIntegerCell, 8, 0, 0, 0, 0, "--"},
        {kIntegerCell, 8, 0, 0, kNoInteger, 0, "--"},
        {kIntegerCell, 8, 0, 0, 1234567, 0, "1,234,567"},
        {kIntegerCell, 8, 1, 0, -25, 0, "▼25"},
    };
    for (const Case& c : cases) {
        _QUOTEDATAN_S cell;
        cell.kind = c.kind;
        cell.nFieldID = c.field;
        cell.decimals = c.decimals;
        // Price and integer share storage in a union, so only the member that the cell's kind
        // reads may be set. Writing both would leave the first one overwritten.
        if (c.kind == kPriceCell)
            cell.value.price = c.price;
        else
            cell.value.integer = c.integer;
        _FIELDN col = makeColumn(u"x", c.field, c.kind, 0, c.arrow);
        EXPECT_EQ(utf8(engine.CellText(cell, col, &symbol)), c.want) << c.price << " " << c.integer;
    }
    _QUOTEDATAN_S time;
    time.kind = kTimeCell;
    time.value.time = SystemTime{}; // the union's default zeroes only its first member
    time.value.time.wHour = 9;
    time.value.time.wMinute = 30;
    // The expected text is built with platform::formatTime, so the test follows that function's
    // format instead of fixing one of its own.
    EXPECT_EQ(engine.CellText(time, makeColumn(u"t", 15, kTimeCell), &symbol),
              platform::formatTime(2052, QTime(9, 30, 0)));
    // The hour and minute still hold 9 and 30 here, which shows that the year marker alone makes
    // the time count as missing.
    time.value.time.wYear = kNoTimeYear;
    EXPECT_EQ(utf8(engine.CellText(time, makeColumn(u"t", 15, kTimeCell), &symbol)), "--");
    _QUOTEDATAN_S volume;
    volume.kind = kIntegerCell;
    volume.value.integer = 5;
    EXPECT_TRUE(engine.CellText(volume, makeColumn(u"v", 8, kIntegerCell), nullptr).empty()) << "no symbol, no text";
}

TEST(QuoteListTexts, MarketPriceShowsTheMarketWordInSimplifiedChinese)
{
    platform::testing::ensureGuiApp();
    // The variable has to be set before the engine is constructed. It is removed again straight
    // afterwards and the text below still comes out in Chinese, so the language is settled in the
    // constructor. Removing it also keeps the setting from reaching later tests in this process.
    setenv("TESSEL_UI_LANGUAGE", "2052", 1);
    QuoteListEngine engine;
    unsetenv("TESSEL_UI_LANGUAGE");
    _QUOTEDATAN_S cell;
    cell.nFieldID = 6;
    cell.value.price = kMarketPrice;
    // The symbol is null, yet the market word is returned, unlike the integer cell without a
    // symbol in the test above, whose text is empty.
    EXPECT_EQ(engine.CellText(cell, makeColumn(u"b", 6, kPriceCell), nullptr), u"市价");
}

TEST_F(ListFixture, DrawsRiseAndFallColoursAndTheLimitUpFill)
{
    // With the close at 100 and the limits at 110 and 90 that quote() supplies, the three rows
    // show a rise, a fall and a price exactly on the upper limit.
    MapSource up = quote(101), down = quote(99), limit = quote(110);
    feed(1, up);
    feed(2, down);
    feed(3, limit);
    engine.Paint(&panel, false);
    engine.Paint(&panel, false); // the first pass widened the columns to their values
    const QImage image = engine.bitmap().copy(panel);
    image.save(scratchDir() + "/quotelist_colours.png");

    const platform::COLORREF red = rgb(255, 0, 0), green = rgb(0, 0xAA, 0);
    // An empty rectangle means that no pixel in the cell came near the colour. The match has a
    // tolerance because the smoothed edges of letters blend with the background.
    EXPECT_FALSE(colourBounds(image, cellRect(1, kLast), red, 60).isEmpty()) << "101 over 100 in the rise colour";
    EXPECT_TRUE(colourBounds(image, cellRect(1, kLast), green, 60).isEmpty());
    EXPECT_FALSE(colourBounds(image, cellRect(2, kLast), green, 60).isEmpty()) << "99 under 100 in the fall colour";
    // Limit up: a solid rise-colour cell with its text in the cell colour.
    const QRect limitCell = cellRect(3, kLast);
    // The sample is taken three pixels from the left edge at half height, to hit the fill and not
    // the text.
    EXPECT_TRUE(platform::testing::near(image.pixel(limitCell.left() + 3, limitCell.center().y()), red, 10));
    // Two pixels are trimmed from each side so that the dark pixels found belong to the text and
    // not to the cell's edge.
    EXPECT_FALSE(colourBounds(image, limitCell.adjusted(2, 2, -2, -2), rgb(0, 0, 0), 80).isEmpty());
    // Arrow mode on the change column: the fall of row 2 is drawn in the fall colour.
    EXPECT_FALSE(colourBounds(image, cellRect(2, kChg), green, 60).isEmpty());
}

TEST_F(ListFixture, AnUpdateDrawsOnlyItsChangedCellsAndTheFlashEndsPlain)
{
    MapSource src = quote(101);
    paintWithRowOne(src);

    // Last, bid and change get new values while volume, time and the texts stay as they were, so
    // exactly three rectangles are expected, in column order.
    src.values[4] = 102;
    src.values[6] = 101.5;
    src.values[18] = 2;
    feed(1, src);
    // No row number is passed: the call works on the current row, which feed() has just set
    // through FindRow.
    engine.DrawRow(nullptr, true, false, false);
    const std::vector<QRect> want = {cellRect(1, kLast), cellRect(1, kBid), cellRect(1, kChg)};
    EXPECT_EQ(shown, want);
    EXPECT_EQ(engine.flashQueueSize(), 1);
    const QuoteListEngine::Cells& cells = engine.cellRows(1)[1];
    // Drawing moves the mark from kRose to kRoseShown. The cell is no longer waiting to be drawn,
    // but it remembers that its flash still has to end.
    EXPECT_EQ(cells[kLast].chState, kRoseShown);
    // The flashing cell wears the rose background.
    const QImage flashing = engine.bitmap().copy(panel);
    // The corner sample, two pixels in from the left and bottom edges, reads the background and
    // keeps clear of the digits.
    EXPECT_TRUE(platform::testing::near(flashing.pixel(cellRect(1, kLast).left() + 2, cellRect(1, kLast).bottom() - 2),
                                        0xAAAAFF, 40));

    // Cleared so that the list below holds only what the end of the flash draws.
    shown.clear();
    engine.EndFlash(true);
    EXPECT_EQ(shown, want) << "the same three cells, once more";
    EXPECT_EQ(cells[kLast].chState, kUnchanged);
    EXPECT_EQ(engine.flashQueueSize(), 0);
    const QImage plain = engine.bitmap().copy(panel);
    EXPECT_FALSE(platform::testing::near(plain.pixel(cellRect(1, kLast).left() + 2, cellRect(1, kLast).bottom() - 2),
                                         0xAAAAFF, 10));
}

TEST_F(ListFixture, AFlashingCellNotChangedSinceIsNeitherDrawnNorMarkedAgainUntilItsLookChanges)
{
    MapSource src = quote(101);
    paintWithRowOne(src);
    // The engine announces queued rows through this callback. An empty one leaves the paint to the
    // test, which calls DrawQueuedRows itself and can look at the queue beforehand.
    engine.rowsQueued = [] {};
    // An update of row 1 as the control takes it: queued, its cells marked, drawn at the paint.
    const auto update = [&](MapSource& s) {
        // The order matters: feed() makes row 1 current, QueueCurrentRow records its cells, and
        // the marked region must be read before DrawQueuedRows, which empties the queue. `shown`
        // is cleared just before the draw so it holds that draw alone.
        feed(1, s);
        engine.QueueCurrentRow();
        const QRegion marked = engine.queuedCells();
        shown.clear();
        engine.DrawQueuedRows();
        return marked;
    };
    const QRect last = cellRect(1, kLast), bid = cellRect(1, kBid), vol = cellRect(1, kVol), chg = cellRect(1, kChg);
    src.values[4] = 102;
    src.values[6] = 101.5;
    src.values[18] = 2;
    EXPECT_EQ(update(src), QRegion(last).united(bid).united(chg));
    EXPECT_EQ(shown, (std::vector<QRect>{last, bid, chg}));
    // Only the volume changes: the flashing cells are asked for once more and stand as drawn.
    src.values[8] = 1300;
    // Two results are told apart here: the region the screen is asked to copy has all four cells,
    // while only the volume is actually painted into the bitmap. From the next update on, the
    // region shrinks to the volume as well.
    EXPECT_EQ(update(src), QRegion(last).united(bid).united(vol).united(chg));
    EXPECT_EQ(shown, std::vector<QRect>{vol});
    src.values[8] = 1400;
    EXPECT_EQ(update(src), QRegion(vol)) << "flashing cells standing as drawn are not copied again";
    EXPECT_EQ(shown, std::vector<QRect>{vol});
    EXPECT_EQ(engine.flashQueueSize(), 1) << "a row flashed at every paint waits once for its flash's end";

    // Drawn again from scratch (a new pixel ratio forgets what was drawn), no pixel changes.
    const QImage standing = engine.bitmap().copy(panel);
    // With the memory of drawn cells gone, the next draw has to paint all four flashing cells, the
    // volume now among them.
    engine.setPixelRatio(1.0);
    shown.clear();
    engine.DrawRow(nullptr, true, false, false);
    EXPECT_EQ(shown, (std::vector<QRect>{last, bid, vol, chg}));
    // An identical picture proves that the cells skipped earlier already stood in the bitmap
    // exactly as a full draw would leave them.
    EXPECT_EQ(engine.bitmap().copy(panel), standing);

    // A new close above the unchanged price turns its ink to the fall colour: drawn again.
    src.values[5] = 105;
    // Last is still 102 but now lies under the close of 105, so its colour changes although its
    // value does not. Skipping a cell must therefore depend on its whole look and not just on its
    // number.
    update(src);
    // Only the presence of the cell is checked, since the bid of 101.5 is compared with the close
    // too and may be drawn along with it.
    EXPECT_NE(std::find(shown.begin(), shown.end(), last), shown.end());
    EXPECT_FALSE(colourBounds(engine.bitmap().copy(panel), last, rgb(0, 0xAA, 0), 60).isEmpty());
}

// The flash of a row that waits for the paint ends in that paint: the row is drawn once, its
// ended cells plain and its new change flashing, and the screen is asked for all of them.
TEST_F(ListFixture, AFlashEndingOnARowQueuedForThePaintIsDrawnByThatPaint)
{
    MapSource src = quote(101);
    paintWithRowOne(src);
    engine.rowsQueued = [] {};
    const QRect last = cellRect(1, kLast), bid = cellRect(1, kBid), vol = cellRect(1, kVol), chg = cellRect(1, kChg);
    src.values[4] = 102;
    src.values[6] = 101.5;
    src.values[18] = 2;
    feed(1, src);
    engine.QueueCurrentRow();
    engine.DrawQueuedRows();
    // Everything below needs a flash already running on the row, so the test stops here if the
    // first draw did not start one.
    ASSERT_EQ(engine.flashQueueSize(), 1);

    src.values[8] = 1300; // the volume changes; the row waits for the paint
    feed(1, src);
    engine.QueueCurrentRow();
    // Kept to show that ending the flash leaves the bitmap alone while the row is queued: the old
    // rose background stays until the paint.
    const QImage before = engine.bitmap().copy(panel);
    shown.clear();
    engine.EndFlash(true);
    EXPECT_TRUE(shown.empty()) << "nothing drawn before the paint";
    EXPECT_EQ(engine.bitmap().copy(panel), before);
    EXPECT_EQ(engine.flashQueueSize(), 0);
    // The region must cover the three ended cells beside the volume. If it held the volume alone,
    // the paint would leave their rose background standing on the screen.
    EXPECT_EQ(engine.queuedCells(), QRegion(last).united(bid).united(vol).united(chg));

    engine.DrawQueuedRows();
    // Each cell appears once, so ending the old flash and showing the new change happen in one
    // pass over the row.
    EXPECT_EQ(shown, (std::vector<QRect>{last, bid, vol, chg}));
    const QuoteListEngine::Cells& cells = engine.cellRows(1)[1];
    EXPECT_EQ(cells[kLast].chState, kUnchanged);
    EXPECT_EQ(cells[kVol].chState, kRoseShown);
    EXPECT_EQ(engine.flashQueueSize(), 1) << "the volume's flash ends at the next end";
    const QImage after = engine.bitmap().copy(panel);
    const auto rose = [&after](const QRect& r) {
        return platform::testing::near(after.pixel(r.left() + 2, r.bottom() - 2), 0xAAAAFF, 40);
    };
    EXPECT_FALSE(rose(last));
    EXPECT_TRUE(rose(vol));

    // Not queued: the flash ends at once.
    shown.clear();
    // DrawQueuedRows has emptied the queue, so this time no paint is coming that could take over
    // the work and the volume is redrawn here.
    engine.EndFlash(true);
    EXPECT_EQ(shown, std::vector<QRect>{vol});
    EXPECT_FALSE(platform::testing::near(engine.bitmap().copy(panel).pixel(vol.left() + 2, vol.bottom() - 2), 0xAAAAFF, 10));
}

TEST_F(ListFixture, AValueWiderThanItsColumnWidensItAndRepaintsThePanel)
{
    engine.Paint(&panel, false);
    const int before = engine.columns(1)[kLast].width;
    // The value needs far more digits than the title or an empty cell, so the width measured by
    // the first paint cannot hold it.
    MapSource src = quote(123456789.25);
    feed(1, src);
    // No Paint follows the feed: drawing the single row is enough to find the text too wide and
    // widen the column.
    engine.DrawRow(nullptr, false, false, false);
    EXPECT_GT(engine.columns(1)[kLast].width, before);
    engine.ZoomFonts(1);
    // A width of 0 stands for not measured yet. The old width belonged to the old font size, so
    // the next paint has to work it out anew.
    EXPECT_EQ(engine.columns(1)[kLast].width, 0) << "a zoom measures again";
}

TEST_F(ListFixture, PageCounterAndTitleRowClick)
{
    QuoteListEngine empty;
    // The counter has a short and a long form, chosen by the width last painted: 400 pixels give
    // the short one, 800 the long one. Without rows it still says page 1, of 0.
    QRect narrow(0, 0, 400, 200);
    empty.Paint(&narrow, false);
    EXPECT_EQ(utf8(empty.PageCounterText()), "1/0 #0");
    QRect wide(0, 0, 800, 200);
    empty.Paint(&wide, false);
    EXPECT_EQ(utf8(empty.PageCounterText()), "Page 1/0 Commodities: 0");
    empty.setClassName(u"Semiconductors");
    EXPECT_EQ(utf8(empty.PageCounterText()), "Page 1/0 Commodities: 0  [Semiconductors]");

    engine.Paint(&panel, false);
    EXPECT_EQ(engine.pageCount(), 1);
    EXPECT_EQ(engine.selectedRow(), 0);
    // Half a row height down lies in the title row, and a click there takes the selection away,
    // hence -1.
    engine.MouseAt(20, engine.rowHeight() / 2, 1, false);
    EXPECT_EQ(engine.selectedRow(), -1);
    // The title takes the first row height and data row 0 the second, so two row heights plus 2
    // pixels is just inside data row 1.
    engine.MouseAt(20, engine.rowHeight() * 2 + 2, 1, false);
    EXPECT_EQ(engine.selectedRow(), 1) << "a click on a data row selects it";
}

TEST_F(ListFixture, APageCommandBeforeThePaintPagesThroughTheRowsJustLoaded)
{
    // Laid out with its few rows: one page. Then a class of many rows comes in, and a page
    // command comes before the panel has painted them.
    engine.Paint(&panel, false);
    // The rows per page are known only once a paint has measured the panel, and the row counts
    // below are built from them.
    const int perPage = engine.rowsPerPage();
    ASSERT_GT(perPage, 0);
    ASSERT_EQ(engine.pageCount(), 1);
    engine.ClearRows();
    // Exactly four full pages, so the count must be 4 with no empty page after them. The rows
    // share one code but have different handles.
    for (int i = 0; i < 4 * perPage; ++i) {
        const _SYMLISTA s = makeSymbol(u"R", 2000 + i);
        engine.AddRow(&s, nullptr, 0, 0);
    }
    EXPECT_EQ(engine.pageCount(), 4);
    // Pages count from 0: coming from page 0 this goes to page 1, whose first row is number
    // perPage. The page count must come from the rows present now, as the one from the last paint
    // would still be 1 and stop the move.
    engine.MoveToPage(engine.currentPage() + 1, false, true);
    EXPECT_EQ(engine.firstRow(), perPage) << "the page menu's and the Page Down key's way";

    engine.ClearRows();
    // One row beyond two full pages opens a third, so the count rounds up: with 8 rows a page, 17
    // rows give 3 pages.
    for (int i = 0; i < 2 * perPage + 1; ++i) {
        const _SYMLISTA s = makeSymbol(u"R", 3000 + i);
        engine.AddRow(&s, nullptr, 0, 0);
    }
    EXPECT_EQ(engine.pageCount(), 3);
    engine.ToolBarCommand(QuoteListEngine::kNext, false);
    EXPECT_EQ(engine.currentPage(), 1) << "the panel's own next-page button";
    EXPECT_EQ(engine.firstRow(), perPage);
    engine.ClearRows();
    EXPECT_EQ(engine.pageCount(), 0);
    engine.MoveToPage(1, false, true);
    EXPECT_EQ(engine.firstRow(), 0) << "no rows, no page to go to";
}

TEST_F(ListFixture, LeftNeverHidesTheFixedColumnsAndRightShowsThemBack)
{
    engine.Paint(&panel, false);
    // Ten presses are more than the five columns that can be hidden, so the later ones find
    // nothing left and must not touch the first two.
    for (int i = 0; i < 10; ++i)
        engine.ToolBarCommand(QuoteListEngine::kLeft, false);
    // Hidden columns stay in the list with their flag set, which is why the indexes still match
    // the Col values.
    for (size_t c = 0; c < engine.columns(1).size(); ++c)
        EXPECT_EQ(engine.columns(1)[c].hidden, c >= 2 ? 1 : 0) << c;
    engine.ToolBarCommand(QuoteListEngine::kRight, false);
    EXPECT_EQ(engine.columns(1)[kTime].hidden, 0) << "the last hidden one comes back first";
    EXPECT_EQ(engine.columns(1)[kChg].hidden, 1);
}

TEST_F(ListFixture, ZoomKeepsFontsAtLeastOnePixelHigh)
{
    engine.ZoomFonts(0);
    const int h0 = engine.logFonts()[0].lfHeight;
    engine.ZoomFonts(1);
    EXPECT_EQ(engine.logFonts()[0].lfHeight, h0 + 1);
    // In a LOGFONT a height of 0 asks for a default size and a negative one is measured
    // differently, so stepping past 1 would make the text jump in size instead of shrinking.
    for (int i = 0; i < 40; ++i)
        engine.ZoomFonts(-1);
    EXPECT_EQ(engine.logFonts()[0].lfHeight, 1);
}

TEST_F(ListFixture, SkinRoundTripsAndADamagedSkinIsRefused)
{
    const std::u16string path = (scratchDir() + "/QuoteListSkin.dat").toStdU16String();
    ASSERT_TRUE(engine.SaveColFont(path));
    QuoteListEngine other;
    // The extra pair makes this panel differ from the saved one, so equal counts after loading
    // show that the skin replaces the pairs and is not added to them.
    other.AddBackgroundPair(1, 2);
    ASSERT_TRUE(other.LoadColFont(path));
    EXPECT_EQ(other.pairs().size(), engine.pairs().size());
    EXPECT_EQ(other.logFonts().size(), 2u);

    QFile f(QString::fromStdU16String(path));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Only the last digit of the version text in the file's head is changed and the rest stays
    // valid, so the version alone causes the refusal.
    f.seek(35);
    f.write("2"); // "v1.2"
    // Closing writes out what QFile still buffers, so LoadColFont reads the changed byte.
    f.close();
    // Another pair is added so that the count differs from the file's, and a skin taken over in
    // spite of the refusal would show.
    other.AddBackgroundPair(3, 4);
    const size_t pairs = other.pairs().size();
    EXPECT_FALSE(other.LoadColFont(path));
    EXPECT_EQ(other.pairs().size(), pairs) << "the panel keeps its skin";
    other.sw.busy = true;
    EXPECT_FALSE(other.LoadColFont(path));
}

// Skins whose fonts are beyond what a font can be (the changed fonts were once scaled from them
// into int unchecked): refused whole, the panel keeps its colours and fonts.
TEST_F(ListFixture, ASkinWithAFontBeyondWhatAFontCanBeIsRefusedWhole)
{
    const std::u16string path = (scratchDir() + "/QuoteListBadFont.dat").toStdU16String();
    const std::vector<platform::LOGFONTW> kept = engine.logFonts();
    const std::vector<platform::COLORREF> keptColors = engine.textColors();
    // Each case puts one measure out of range and leaves the others ordinary. The height of 4097
    // shows that the bound lies far below what an int can hold.
    const struct {
        const char* what;
        int32_t height, width, weight;
    } cases[] = {
        {"height INT_MAX", INT32_MAX, 0, 400},
        {"height 4097", 4097, 0, 400},
        {"width INT_MIN", -16, INT32_MIN, 400},
        {"weight INT_MAX", -16, 0, INT32_MAX},
    };
    for (const auto& c : cases) {
        std::vector<platform::LOGFONTW> fonts = kept;
        fonts[0].lfHeight = c.height;
        fonts[0].lfWidth = c.width;
        fonts[0].lfWeight = c.weight;
        std::vector<uint8_t> payload;
        // The colour list comes first in the payload and differs from the panel's own, so a load
        // that took the colours before reaching the bad font would be caught by the colour check
        // below.
        plotrix::appendList(payload, std::vector<platform::COLORREF>{rgb(1, 2, 3)});
        plotrix::appendList(payload, engine.pairs());
        plotrix::appendList(payload, fonts);
        // Saving through ColFontFile gives the file a valid frame, so the refusal can only come
        // from the font values inside.
        ASSERT_TRUE(plotrix::ColFontFile::Save(path, payload));
        EXPECT_FALSE(engine.LoadColFont(path)) << c.what;
        EXPECT_EQ(engine.textColors(), keptColors) << c.what;
        ASSERT_EQ(engine.logFonts().size(), kept.size());
        EXPECT_EQ(engine.logFonts()[0].lfHeight, kept[0].lfHeight) << c.what;
    }
}

TEST(QuoteListT, StrikesCentreOnTheNearestStrikeByTrueDistance)
{
    platform::testing::ensureGuiApp();
    struct Case {
        std::vector<double> strikes;
        double price;
        int want;
    };
    // The nearest strike wins: 99.5 is 0.5 from 100 and 4.5 from 95, giving row 1, while 99.4 is
    // 0.4 from 99 and 0.6 from 100, giving row 0. The ends differ: a price below all strikes gives
    // row 0, one above all of them gives -1.
    const Case cases[] = {
        {{95, 100}, 99.5, 1}, {{99, 100}, 99.4, 0}, {{90, 95, 100}, 200, -1}, {{90, 95, 100}, 10, 0}, {{90, 95, 100}, 95, 1},
    };
    for (const Case& c : cases) {
        QuoteListEngine engine;
        engine.AddColumn(makeColumn(u"Last", 4, kPriceCell));
        for (size_t i = 0; i < c.strikes.size(); ++i) {
            // Calls and puts take their handles from separate ranges, so a handle names one side
            // of one row.
            const _SYMLISTA call = makeSymbol(u"C", int64_t(10 + i)), put = makeSymbol(u"P", int64_t(100 + i));
            engine.AddRow(&call, &put, 0, c.strikes[i]);
        }
        EXPECT_EQ(engine.CentreOnPrice(c.price), c.want) << c.price;
        EXPECT_EQ(engine.atTheMoneyRow(), c.want);
    }
    QuoteListEngine list;
    // The engine starts in the T layout, so a plain list has to switch it off, as the fixture also
    // does.
    list.sw.tLayout = false;
    EXPECT_EQ(list.CentreOnPrice(100), -1) << "only the T layout centres";
}

TEST(QuoteListT, CallsLeftStrikeInTheMiddlePutsMirrored)
{
    platform::testing::ensureGuiApp();
    QuoteListEngine engine;
    engine.AddColumn(makeColumn(u"Last", 4, kPriceCell));
    engine.AddColumn(makeColumn(u"Vol", 8, kIntegerCell));
    for (int i = 0; i < 3; ++i) {
        const _SYMLISTA call = makeSymbol(u"C", 10 + i), put = makeSymbol(u"P", 100 + i);
        engine.AddRow(&call, &put, 0, 95 + 5 * i);
    }
    const QRect tPanel(0, 0, 500, 200);
    engine.Paint(&tPanel, false);
    engine.bitmap().copy(tPanel).save(scratchDir() + "/quotelist_tquote.png");
    ASSERT_EQ(engine.cellRows(0).size(), 3u);
    // Side 0 holds the puts and side 1 the calls. Handle 101 is the second put, and finding it
    // also makes it the current item, with its side.
    EXPECT_EQ(engine.FindRow(101), &engine.cellRows(0)[1]);
    EXPECT_EQ(engine.currentItem().side, 0);
}

// The strike column keeps its place when a row is drawn before the panel has measured itself
// again: after new rows (centring on the underlying selects one at once) or a new skin.
TEST(QuoteListT, ARowDrawnBeforeThePaintKeepsTheStrikeColumn)
{
    platform::testing::ensureGuiApp();
    const QRect tPanel(0, 0, 600, 200);
    const QString skin = scratchDir() + "/quotelist_strike_skin.dat";
    const auto addRows = [](QuoteListEngine& engine) {
        for (int i = 0; i < 3; ++i) {
            const _SYMLISTA call = makeSymbol(u"C", 10 + i), put = makeSymbol(u"P", 100 + i);
            engine.AddRow(&call, &put, 0, 17200 + 100 * i);
        }
    };
    struct Case {
        const char* what;
        std::function<void(QuoteListEngine&)> reset;
    };
    const Case cases[] = {
        {"new rows", [&addRows](QuoteListEngine& e) { e.ClearRows(); addRows(e); }},
        {"new skin", [&skin](QuoteListEngine& e) { ASSERT_TRUE(e.LoadColFont(skin.toStdU16String())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuoteListEngine engine;
        engine.AddColumn(makeColumn(u"Volume", 8, kIntegerCell));
        engine.AddColumn(makeColumn(u"Open Interest", 50, kIntegerCell));
        addRows(engine);
        engine.Paint(&tPanel, false);
        ASSERT_TRUE(engine.SaveColFont(skin.toStdU16String()));
        // The reset falls between the paint and SelectRow on purpose: the row is then drawn while
        // the widths from the last paint are no longer valid.
        c.reset(engine);
        engine.SelectRow(1, false);
        engine.Paint(&tPanel, false);
        // The calls fill the left part, so the widths of side 1 added up give the left edge of the
        // strike column.
        int strikeLeft = tPanel.left();
        for (const _FIELDN& col : engine.columns(1))
            strikeLeft += col.width;
        // The T layout has two header rows, so two and a half row heights is the middle of the
        // first data row.
        const int rowY = tPanel.top() + engine.rowHeight() * 5 / 2;
        // Two pixels to either side of the edge are enough to notice a strike column that has
        // moved or lost its width.
        EXPECT_TRUE(engine.IsOnDataCell(strikeLeft - 2, rowY));
        EXPECT_FALSE(engine.IsOnDataCell(strikeLeft + 2, rowY)) << "the strike lies between the calls and the puts";
        engine.bitmap().copy(tPanel).save(scratchDir() + "/quotelist_strike_after_" + QString(c.what).replace(' ', '_') + ".png");
    }
}

// An option board handed a group without options (a futures month, a stock's warrants) says
// so under its headers, in the interface's language; a plain list without rows stays blank.
TEST(QuoteListT, AnOptionBoardWithoutOptionsSaysSo)
{
    platform::testing::ensureGuiApp();
    const QRect panel(0, 0, 683, 300);
    for (const char* language : {"1033", "2052", "1028"}) {
        // Set before the engine is constructed, since that is when it takes its language.
        setenv("TESSEL_UI_LANGUAGE", language, 1);
        for (const bool tLayout : {true, false}) {
            SCOPED_TRACE(std::string(language) + (tLayout ? " option board" : " list"));
            QuoteListEngine engine;
            engine.sw.tLayout = tLayout;
            engine.AddColumn(makeColumn(u"Last", 4, kPriceCell));
            engine.AddColumn(makeColumn(u"Open Interest", 50, kIntegerCell));
            engine.Paint(&panel, false);
            const QImage image = engine.bitmap().copy(panel);
            const int top = (tLayout ? 2 : 1) * engine.rowHeight();
            // The header rows and the tool bar have ink of their own, so both are cut off and
            // anything found must be the message.
            const QRect rows(0, top, panel.width(), panel.height() - engine.toolBarHeight() - top);
            const QRect ink = platform::testing::inkBounds(image, rows, engine.pairs()[0].first);
            if (!tLayout) {
                EXPECT_TRUE(ink.isEmpty());
                continue;
            }
            ASSERT_FALSE(ink.isEmpty()) << "the board says why it is empty";
            // The centre may be off by 2 pixels, which leaves room for rounding and for uneven
            // space around the letters.
            EXPECT_NEAR(ink.center().x(), panel.center().x(), 2);
            EXPECT_GT(ink.width(), 60);
            image.save(scratchDir() + "/quotelist_no_options_" + language + ".png");
        }
    }
    unsetenv("TESSEL_UI_LANGUAGE");
}

TEST_F(ListFixture, CommandsReachTheirOperations)
{
    // A symbol handle is an address: the row lookup takes all 64 bits of it.
    const _SYMLISTA far = makeSymbol(u"FAR", int64_t(0x7F12'0000'1234));
    engine.AddRow(&far, nullptr, 0, 0);
    // Cut to 32 bits this handle would be 0x1234, which belongs to no row, so the lookup succeeds
    // only with the full value.
    const int64_t handle = far.hInfo;
    QuoteListEngine::Cells* found = nullptr;
    // DoCommand takes plain integers, so both arguments are addresses: the first of the handle to
    // look for, the second of the pointer that receives the cells.
    engine.DoCommand(QuoteListEngine::kFindRow, int64_t(reinterpret_cast<intptr_t>(&handle)),
                     int64_t(reinterpret_cast<intptr_t>(&found)));
    EXPECT_EQ(found, &engine.cellRows(1).back());
    // The fixture's rows are numbered 0 to rows - 1, so the added one has the index `rows`.
    EXPECT_EQ(engine.currentItem().row, rows);

    struct Month {
        int32_t command;
        char16_t in, want;
    };
    // Option months use A to L for calls and M to X for puts, twelve letters apart: A becomes M,
    // and X goes back to L. A letter already on the wanted side has no counterpart and gives a
    // null character.
    for (const Month& m : {Month{QuoteListEngine::kPutMonth, u'A', u'M'}, Month{QuoteListEngine::kPutMonth, u'L', u'X'},
                           Month{QuoteListEngine::kPutMonth, u'M', u'\0'}, Month{QuoteListEngine::kCallMonth, u'X', u'L'},
                           Month{QuoteListEngine::kCallMonth, u'A', u'\0'}}) {
        // Preset to a character that no case expects, so a command that leaves it untouched fails,
        // even where the result is null.
        char16_t out = u'?';
        engine.DoCommand(m.command, int64_t(reinterpret_cast<intptr_t>(&m.in)), int64_t(reinterpret_cast<intptr_t>(&out)));
        EXPECT_EQ(out, m.want) << char(m.in);
    }
    const int32_t height = 40;
    EXPECT_EQ(engine.DoCommand(QuoteListEngine::kRowHeight, int64_t(reinterpret_cast<intptr_t>(&height)), 0), 1);
    EXPECT_EQ(engine.rowHeight(), 40);
    EXPECT_EQ(engine.DoCommand(0x12345, 0, 0), 0) << "an unknown command does nothing";
}
