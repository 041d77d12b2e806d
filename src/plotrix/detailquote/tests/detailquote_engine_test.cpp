// The detail quote engine on its own: price colours and fills, the size bars' common scale,
// the ratio bar, the hover, the zoom, the skin, the paged lists and the market board figures.
#include "plotrix/detailquote/detailquote_engine.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/fontzoom.h"
#include "plotrix/common/skinpayload.h"
#include "plotrix/common/tests/scratch_files.h"
#include "plotrix/detailquote/tests/fake_market.h"
#include "plotrix/panes/tests/chart_fixture.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;
using platform::testing::colourBounds;
using platform::testing::inkBounds;
using detailtest::tick;

namespace {

// The application the engine's fonts need, made before the engine.
struct GuiApp {
    GuiApp() { platform::testing::ensureGuiApp(); }
};

// 360 by 330: cells 60 wide, rows 30 high.
class DetailEngine : public ::testing::Test {
protected:
    // Runs after both members exist. 360 / 6 columns gives the 60 and 330 / 11 rows the 30 that
    // the pixel positions in these tests rely on.
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        e.SetSize(360, 330);
    }
    // Bid prices start at cell 12 and ask prices at 22, best level first; their sizes start at 17
    // and 27. A level that is never stored has no value.
    void set(int cell, double v) { e.StoreCell(cell, v); }
    // The crop is a copy of its own, so an image taken earlier keeps its pixels when a test draws
    // again.
    QImage draw()
    {
        e.SetSize(360, 330);
        e.Draw(false);
        return e.bitmap().copy(0, 0, 360, 330);
    }
    // The inside of grid cell (column, row).
    static QRect cell(int column, int row) { return QRect(column * 60 + 1, row * 30 + 1, 58, 28); }

    // Must stay declared before the engine: members are built in declaration order, and SetUp runs
    // too late to help the engine's constructor.
    GuiApp gui;
    DetailQuoteEngine e;
};

} // namespace

// Bids lie in column 2 and asks in column 3, with level 1 in row 1 below the header; the last
// price is in column 1 of row 7. With a reference of 50, 50.5 must rise and 49 must fall, while a
// price equal to a limit turns its whole cell into a fill.
TEST_F(DetailEngine, PricesAreColouredAgainstTheReferenceAndLimitsGetASolidFill)
{
    set(40, 50.0);  // reference
    set(8, 55.0);   // limit up
    set(11, 45.0);  // limit down
    set(12, 55.0);  // best bid at the limit up
    set(22, 45.0);  // best ask at the limit down
    set(13, 50.5);  // second bid above the reference
    set(0, 49.0);   // last below the reference
    const QImage image = draw();
    // Colour 13 is for rising, 14 for falling, and 0 is the text on a solid fill.
    const platform::COLORREF rise = e.colors()[13], fall = e.colors()[14], white = e.colors()[0];
    // Cell (2, 1) starts at (121, 31), so the probe reads pixel (123, 33): close enough to the
    // corner to meet the fill and not a digit.
    EXPECT_TRUE(platform::testing::near(image.pixel(cell(2, 1).topLeft() + QPoint(2, 2)), rise)) << "bid on a rise fill";
    EXPECT_FALSE(colourBounds(image, cell(2, 1), white, 30).isEmpty()) << "its text in colour 0";
    EXPECT_TRUE(platform::testing::near(image.pixel(cell(3, 1).topLeft() + QPoint(2, 2)), fall)) << "ask on a fall fill";
    // Each price is checked twice, for the expected colour and for the absence of the opposite
    // one, so a cell drawn in both would fail.
    EXPECT_FALSE(colourBounds(image, cell(2, 2), rise, 60).isEmpty()) << "a bid above the reference rises";
    EXPECT_TRUE(colourBounds(image, cell(2, 2), fall, 60).isEmpty());
    EXPECT_FALSE(colourBounds(image, cell(1, 7), fall, 60).isEmpty()) << "the last price below it falls";
    EXPECT_TRUE(colourBounds(image, cell(1, 7), rise, 60).isEmpty());
    panetest::saveArtefact(image, "detailquote_book_statistics.png");
}

// The largest size of either side, here 100, sets the scale, and 1.1 times that size would fill
// the column. The ask of 40 is therefore measured against 110, not against its own side's maximum.
TEST_F(DetailEngine, SizeBarsOfBothSidesShareOneScale)
{
    set(17, 100);
    set(18, 50);
    set(27, 40);
    const QImage image = draw();
    const platform::COLORREF bidBack = e.colors()[4], askBack = e.colors()[6];
    // Widths are truncated: 60 * 100 / 110 = 54.5 gives 54, and the 50 on the next level gives 27.
    EXPECT_EQ(inkBounds(image, QRect(0, 31, 60, 28), bidBack).width(), int(60 * 100 / 110.0)) << "100 fills 1/1.1";
    EXPECT_EQ(inkBounds(image, QRect(0, 61, 60, 28), bidBack).width(), int(60 * 50 / 110.0));
    const QRect ask = inkBounds(image, QRect(301, 31, 59, 28), askBack);
    EXPECT_EQ(ask.left(), 301) << "ask bars start at the left";
    // 59 * 40 / 110 = 21.45 gives 21. Scaled on its own side the same bar would be 53 wide, which
    // is how two separate scales would show up.
    EXPECT_EQ(ask.width(), int(59 * 40 / 110.0));
    EXPECT_TRUE(inkBounds(image, QRect(0, 91, 60, 28), bidBack).isEmpty()) << "a level without a size has no bar";
}

// The totals are in row 6, from y = 180. The bar splits the row by the summed sizes of both sides,
// so with no sizes there is no ratio to draw, yet the difference is still written as 0.
TEST_F(DetailEngine, TheRatioBarNeedsATotalAndTheDifferenceFallsAtZero)
{
    e.iType = DetailQuoteEngine::kBook | DetailQuoteEngine::kStatistics | DetailQuoteEngine::kRatioBar;
    const QRect totals(1, 181, 358, 28);
    QImage image = draw();
    // Only the top 9 lines of the row are searched (28 less 19), away from the middle where the
    // figures stand.
    EXPECT_TRUE(colourBounds(image, totals.adjusted(0, 0, 0, -19), e.colors()[11], 50).isEmpty()) << "no bar";
    // Zero counts as falling: the rise colour needs a difference above 0.
    EXPECT_FALSE(colourBounds(image, totals, e.colors()[14], 60).isEmpty()) << "difference 0 in the fall colour";

    set(17, 300);
    set(27, 100);
    image = draw();
    // The bid part takes three quarters of the row, its left end colour 0 and right end colour 11.
    const QRect bid = colourBounds(image, QRect(1, 182, 358, 8), e.colors()[11], 40);
    // The bar is a gradient, so only pixels near its right end match colour 11; the test uses
    // their right edge and ignores the left. 300 of 400 puts the edge at 1 + 268 = 269, with 12
    // pixels allowed for the blend.
    EXPECT_NEAR(bid.right(), 1 + 358 * 3 / 4, 12);
    EXPECT_FALSE(colourBounds(image, totals, e.colors()[13], 60).isEmpty()) << "a positive difference rises";
}

// A point maps to a cell by column x / 60 and row y / 30. (200, 140) is column 3, row 4, so the
// level 4 ask, 22 + 3 = 25. The compact layout has no header, so every level moves up one row:
// (200, 135) is row 4 again but level 5, cell 26.
TEST_F(DetailEngine, TheHoverFollowsTheBookRowsAndTheCompactLayout)
{
    e.iType = DetailQuoteEngine::kBook | DetailQuoteEngine::kHover;
    draw();
    struct Case {
        uint16_t extra;
        QPoint at;
        int cell;
    } cases[] = {
        {0, {150, 45}, 12},                           // level 1 bid
        {0, {200, 140}, 25},                          // level 4 ask
        {0, {150, 15}, -1},                           // the header
        {0, {30, 45}, -1},                            // a size column
        {DetailQuoteEngine::kCompact, {150, 15}, 12}, // compact: row 0 is level 1
        {DetailQuoteEngine::kCompact, {200, 135}, 26},
        {DetailQuoteEngine::kCompact, {150, 160}, -1}, // totals row
    };
    // The engine is shared by all cases, so a case expecting -1 also proves that leaving a price
    // clears the highlight: the header case comes right after cell 25.
    for (const Case& c : cases) {
        e.iType = DetailQuoteEngine::kBook | DetailQuoteEngine::kHover | c.extra;
        e.OnMouse(c.at.x(), c.at.y(), 0, false);
        EXPECT_EQ(e.highlight, c.cell) << c.at.x() << "," << c.at.y() << " mode " << c.extra;
    }
    // The derived prices share the totals row: y = 195 is row 6. The last case left the highlight
    // at -1, so 34 can only come from this move.
    e.iType = DetailQuoteEngine::kBook | DetailQuoteEngine::kStatistics | DetailQuoteEngine::kDerived;
    e.OnMouse(200, 195, 0, false);
    EXPECT_EQ(e.highlight, 34) << "the derived ask";
}

// A step changes the size, not the signed number, so -16 grows to -17. A step that would land on 0
// gives 1 instead, even from -1, because a height of 0 asks for a default size. A width of 0 stays
// 0 and keeps the font's natural proportions; any other width moves with the step.
TEST(DetailZoom, HeightsMoveAwayFromZeroAndNeverReachIt)
{
    struct Case {
        int height, width, step, heightAfter, widthAfter;
    } cases[] = {{1, 0, -1, 1, 0}, {-16, 0, 1, -17, 0}, {16, 0, -1, 15, 0}, {-1, 0, -1, 1, 0}, {12, 5, 1, 13, 6}};
    for (const Case& c : cases) {
        platform::LOGFONTW lf;
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        ZoomLogFont(lf, c.step);
        EXPECT_EQ(lf.lfHeight, c.heightAfter) << c.height << " by " << c.step;
        EXPECT_EQ(lf.lfWidth, c.widthAfter);
    }
    platform::testing::ensureGuiApp();
    DetailQuoteEngine e;
    const int before = e.lineHeight();
    // The first font starts at 16, so four steps give 20.
    e.ZoomFonts(4);
    EXPECT_EQ(e.logFonts()[0].lfHeight, 20);
    EXPECT_GT(e.lineHeight(), before) << "the list rows follow the font";
}

// A skin is taken whole or not at all. The engine is first given a recognisable colour 13, so that
// any part of a refused file that got in would show in the check after the three failures.
TEST_F(DetailEngine, ASkinShortOfColoursOrFontsIsRefusedWhole)
{
    const std::u16string path = plotrixtest::scratchPath("detailquote.skin");
    std::vector<platform::COLORREF> colors = e.colors();
    // Changes the copy only; the engine keeps its own colours, which the round trip at the end
    // depends on.
    colors[13] = platform::rgb(1, 2, 3);
    ASSERT_TRUE(ColFontFile::Save(path, ColourFontPayload(colors, e.logFonts())));
    DetailQuoteEngine loaded;
    ASSERT_TRUE(loaded.LoadColFont(path));
    EXPECT_EQ(loaded.colors()[13], platform::rgb(1, 2, 3));

    // One colour short of the 26 a skin needs.
    const std::vector<platform::COLORREF> few(25, platform::rgb(9, 9, 9));
    ASSERT_TRUE(ColFontFile::Save(path, ColourFontPayload(few, e.logFonts())));
    EXPECT_FALSE(loaded.LoadColFont(path));
    ASSERT_TRUE(ColFontFile::Save(path, ColourFontPayload(colors, {})));
    EXPECT_FALSE(loaded.LoadColFont(path));
    EXPECT_FALSE(loaded.LoadColFont(plotrixtest::scratchPath("no-such.skin")));
    EXPECT_EQ(loaded.colors()[13], platform::rgb(1, 2, 3)) << "the skin stays";

    // The saving engine never took (1, 2, 3), so equality proves that the load replaced the colour
    // kept so far.
    ASSERT_TRUE(e.SaveColFont(path));
    ASSERT_TRUE(loaded.LoadColFont(path));
    EXPECT_EQ(loaded.colors(), e.colors()) << "round trip";
}

namespace {

// The tick list with exactly `rows` rows per page.
class DetailLists : public ::testing::Test {
protected:
    // The header and the footer each take one line, hence the two extra. Every page number below
    // assumes 10 rows, so a different count stops the test here.
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        e.iType = DetailQuoteEngine::kTickList;
        e.SetSize(360, (rows + 2) * e.lineHeight());
        ASSERT_EQ(e.rowsPerPage(), rows);
    }
    // n ticks a minute apart from 9:00, running volume rising by 10.
    static std::vector<_HISDATA> day(int n)
    {
        // Running volumes are 10, 20, 30 and so on, so n ticks end at 10 * n; prices repeat 100,
        // 101, 102.
        std::vector<_HISDATA> v;
        for (int i = 0; i < n; ++i)
            v.push_back(tick(1700000000 + 60 * i, 100 + i % 3, 10, uint32_t(10 * (i + 1))));
        return v;
    }
    static constexpr int rows = 10;
    GuiApp gui;
    DetailQuoteEngine e;
};

} // namespace

// Ticks are stored oldest first and shown newest first. firstShown is the index of the top row: 24
// on page 1 and 24 - 2 * 10 = 4 on page 3. 25 ticks need three pages, the last one half full.
TEST_F(DetailLists, TicksArePagedNewestFirstAndFoundByTime)
{
    const std::vector<_HISDATA> ticks = day(25);
    e.SetTicks(ticks.data(), 25);
    EXPECT_EQ(e.pageCount(), 3);
    EXPECT_EQ(e.firstShown(), 24);
    EXPECT_FALSE(e.PageUp()) << "no page before the first";
    EXPECT_TRUE(e.PutPage(3));
    EXPECT_EQ(e.firstShown(), 4) << "page 3 shows ticks 4 down to 0";
    EXPECT_FALSE(e.PageDown());
    EXPECT_FALSE(e.PutPage(4)) << "above the count is ignored";
    EXPECT_EQ(e.page(), 3);
    EXPECT_TRUE(e.PutPage(0));
    EXPECT_EQ(e.firstShown(), 24) << "page 0 shows page 1";

    // Index 15 has nine newer ticks and closes page 1; index 14 has ten and opens page 2.
    EXPECT_EQ(e.FindPageOfTime(ticks[15].Time), 1) << "the 10th newest";
    EXPECT_EQ(e.FindPageOfTime(ticks[14].Time), 2) << "the 11th newest";
    EXPECT_EQ(e.FindPageOfTime(ticks[14].Time + 30), 2) << "between two ticks: the older";
    // 0 means that no tick is old enough; real pages count from 1.
    EXPECT_EQ(e.FindPageOfTime(ticks[0].Time - 1), 0) << "before the first";

    e.SetTicks(ticks.data(), 0);
    EXPECT_EQ(e.pageCount(), 0);
    EXPECT_EQ(e.firstShown(), -1);
    EXPECT_FALSE(e.PageDown());
}

// Sub type 0 keeps the ticks inside the running volume and 1 those flagged 0x04. The ticks are
// delivered again after each change of the sub type, so that the list is built for the new choice.
TEST_F(DetailLists, TheSubTypeChoosesTheTicksAndARepeatedDeliveryAddsNothing)
{
    std::vector<_HISDATA> ticks = day(6);
    ticks[2].Flags = ticks[4].Flags = 0x04; // outside the running volume
    e.SetTicks(ticks.data(), 6);
    EXPECT_EQ(e.ticks().size(), 4u);
    e.subType = 1;
    e.SetTicks(ticks.data(), 6);
    ASSERT_EQ(e.ticks().size(), 2u);
    EXPECT_EQ(e.ticks()[0].Time, ticks[2].Time);

    e.subType = 0;
    e.SetTicks(ticks.data(), 6);
    EXPECT_EQ(e.lastRunning(), 60u);
    // The running volume alone identifies a repeat: this tick has a new time but still brings 60,
    // the last total, and is dropped. The next one brings 65 and is added.
    e.AppendTick(tick(1800000000, 101, 5, 60), false);
    EXPECT_EQ(e.ticks().size(), 4u) << "the same running volume again";
    e.AppendTick(tick(1800000000, 101, 5, 65), false);
    ASSERT_EQ(e.ticks().size(), 5u);
    EXPECT_EQ(e.firstShown(), 4) << "the new tick heads page 1";
    EXPECT_EQ(e.lastRunning(), 65u);
}

// The runs of columns in `area` that differ from the background, read per line at column
// `blank` (the rows are shaded top to bottom): one run per glyph of a whole text.
int inkRuns(const QImage& image, const QRect& area, int blank)
{
    // Compares with the blank column on the same line, because the shading makes one background
    // colour for the whole area useless. That column must hold no text.
    const auto differs = [&](int x, int y) {
        const QColor a = image.pixelColor(x, y), b = image.pixelColor(blank, y);
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90;
    };
    int runs = 0;
    bool inRun = false;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool any = false;
        for (int y = area.top(); y <= area.bottom() && !any; ++y)
            any = differs(x, y);
        // Counts only the step from a blank column to an inked one: blank, ink, ink, blank, ink is
        // 2 runs. Glyphs that touch merge into one, so the result can fall below the number of
        // characters.
        runs += any && !inRun;
        inRun = any;
    }
    return runs;
}

TEST_F(DetailLists, ANarrowListShrinksItsTimesAndPricesRatherThanCuttingThem)
{
    // At a large font "10:13:20" and "12,345.50" need far more than the 44 pixels of a column.
    e.ZoomFonts(12);
    // Read after the zoom, since the row height follows the font.
    const int lh = e.lineHeight(), width = 300, cw = width / 6;
    // 36800 seconds are 10 hours, 13 minutes and 20 seconds, which gives the 8 characters counted
    // below.
    const std::vector<_HISDATA> ticks = {tick(36800, 12345.5, 7, 7)};
    e.SetSize(width, 4 * lh);
    e.SetTicks(ticks.data(), 1);
    e.Draw(false);
    const QImage image = e.bitmap().copy(0, 0, width, 4 * lh);
    panetest::saveArtefact(image, "detailquote_narrow_ticks.png");
    // The first row lies one line down, under the header. Both areas start one pixel right of the
    // column that serves as their blank.
    const QRect time(2, lh + 1, cw - 3, lh - 2), price(3 * cw + 2, lh + 1, cw - 3, lh - 2);
    EXPECT_EQ(inkRuns(image, time, 1), 8) << "every digit of the time and both colons";
    EXPECT_GE(inkRuns(image, price, 3 * cw + 1), 7) << "every digit of the price (the comma and the point may join one)";
}

TEST_F(DetailEngine, ABookCellTooNarrowForItsFigureShrinksItRatherThanCuttingItsLeadingDigits)
{
    // At a large font a day's volume of "1,105,850" and a last price of "12,345.50" need more
    // than the 58 pixels of a cell; right-aligned and clipped they would lose their first digits.
    e.ZoomFonts(12);
    set(40, 12000.0);
    set(1, 1105850);  // the day's volume
    set(0, 12345.5);  // the last price
    const QImage image = draw();
    panetest::saveArtefact(image, "detailquote_book_narrow.png");
    // The volume and the last price have 9 characters each, 7 of them digits. The area leaves out
    // the cell's first inner column, which serves as the blank.
    for (const QRect& r : {cell(3, 7), cell(1, 7)}) {
        EXPECT_GE(inkRuns(image, r.adjusted(1, 1, -1, -1), r.left()), 7) << "every digit shows (a comma may join a digit)";
    }
}

// 10.5 gathers 100 + 150 = 250 from two ticks and 10.0 gathers 150 from one. Prices are stored in
// ascending order, so the top row of the list is the last index.
TEST_F(DetailLists, PricesAddUpWithTheirShareOfTheDay)
{
    e.iType = DetailQuoteEngine::kPriceList;
    const std::vector<_HISDATA> ticks = {tick(1, 10.5, 100, 100), tick(2, 10.0, 150, 250), tick(3, 10.5, 150, 400),
                                         tick(4, 9.5, 999, 999, 0x04)};
    e.SetTicks(ticks.data(), int32_t(ticks.size()));
    ASSERT_EQ(e.prices().size(), 2u) << "a tick outside the running volume counts nowhere";
    EXPECT_EQ(e.prices()[1].price, 10.5);
    EXPECT_EQ(e.prices()[1].count, 2u);
    EXPECT_EQ(e.prices()[1].volume, 250u);
    EXPECT_EQ(e.firstShown(), 1) << "the highest price first";

    // With no ticks the day's volume is 0, and the share must not divide by it.
    e.SetTicks(ticks.data(), 0);
    EXPECT_EQ(e.shareText(PriceItem{10, 250, 2}), u"--") << "no running volume";
    const std::vector<_HISDATA> day = {tick(1, 10.0, 250, 250), tick(2, 11.0, 750, 1000)};
    e.SetTicks(day.data(), 2);
    // 250 of a running volume of 1000.
    EXPECT_EQ(e.shareText(e.prices()[0]), u"25.00");
    // 10.5 goes between 10.0 and 11.0, at index 1, and the next tick adds to that entry. Both
    // raise the running volume, so neither is taken for a repeat.
    e.AppendTick(tick(3, 10.5, 50, 1050), false);
    e.AppendTick(tick(4, 10.5, 50, 1100), false);
    ASSERT_EQ(e.prices().size(), 3u);
    EXPECT_EQ(e.prices()[1].price, 10.5) << "a new price is placed in order";
    EXPECT_EQ(e.prices()[1].count, 2u);
}

// The first argument picks the row: 0 buy, 2 matched, 3 difference, 4 ratio. The second picks the
// column: 0 listed, 1 over the counter, then the groups from 2. The third figure is lots per
// order, 3000 / 600 = 5 for buying and 1000 / 400 = 2.5 for selling.
TEST(DetailBoard, FiguresOfAMarketAndDivisionsByZero)
{
    platform::testing::ensureGuiApp();
    DetailQuoteEngine e;
    auto put = [&e](int cell, double v) { e.market[size_t(cell)].value.price = v; };
    put(3, 3000); // listed: pending buy lots, sell lots, buy orders, sell orders
    put(4, 1000);
    put(5, 600);
    put(6, 400);
    const DetailQuoteEngine::BoardRow buy = e.BoardFigures(0, 0);
    EXPECT_DOUBLE_EQ(buy.third, 5);
    const DetailQuoteEngine::BoardRow diff = e.BoardFigures(3, 0);
    EXPECT_DOUBLE_EQ(diff.lots, 2000);
    EXPECT_DOUBLE_EQ(diff.orders, 200);
    // The difference of the two averages, 5 - 2.5, and not 2000 / 200 = 10.
    EXPECT_DOUBLE_EQ(diff.third, 2.5);
    const DetailQuoteEngine::BoardRow ratio = e.BoardFigures(4, 0);
    EXPECT_DOUBLE_EQ(ratio.lots, 3);
    EXPECT_DOUBLE_EQ(ratio.orders, 1.5);
    EXPECT_DOUBLE_EQ(ratio.third, 2);
    // A division by zero yields NaN, which compares unequal even to itself and so needs isnan.
    EXPECT_TRUE(std::isnan(e.BoardFigures(2, 0).third)) << "no matched orders: no average";
    EXPECT_TRUE(std::isnan(e.BoardFigures(4, 1).lots)) << "no sell lots: no ratio";

    // Group 7 ("8999o3") reads cells 116 to 127: buy lots at 116, buy orders at 126.
    put(116, 800);
    put(126, 200);
    EXPECT_DOUBLE_EQ(e.BoardFigures(0, 2 + 7).third, 4);
}
