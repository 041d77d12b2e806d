// The distinct quote board inside a chart control: the two layouts, the texts and colours of
// its cells, the derived values of the lower block, the hover over the book, what an update
// redraws, the font zoom and the skin.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/distinct/distinctquoteaux.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/skinpayload.h"
#include "plotrix/common/tests/map_source.h"
#include "plotrix/common/tests/scratch_files.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace plotrix;
using platform::rgb;
using platform::testing::near;

namespace {

constexpr platform::COLORREF kRise = rgb(255, 0, 0), kFall = rgb(0, 170, 0), kText = rgb(0, 0, 0),
                             kWhite = rgb(255, 255, 255);

// Runs the engine inside a real control but feeds it directly from a map of field values, without
// a data centre. `shown` collects the rectangles the engine reports, which is how the tests see
// what was redrawn. At 600 by 360 a cell is 100 by 30 pixels.
class DistinctTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ctrl.resize(600, 360);
        // The app type comes first: engine() dereferences the board that the control has for this
        // type.
        ctrl.SetAppType(CPlotrixCtrl::kDistinctQuote);
        engine().SetSize(600, 360);
        // This replaces any callback set before, so the rectangles go to the test and a test that
        // changes the board after showing the control calls Invalidate() itself.
        engine().show = [this](const QRect& r) { shown.push_back(r); };
    }
    DistinctQuoteEngine& engine() { return *ctrl.distinctQuote(); }
    // A futures day: limits 90 and 110, reference 100, a five-level book and the statistics.
    plotrixtest::MapSource futuresDay()
    {
        plotrixtest::MapSource s;
        // The keys are field ids. The tests rely on 4 as the price, 5 as the reference, 43 and 44
        // as the upper and lower limit, and 2 and 3 as the high and low. Fields 55, 31 and 50 are
        // compared with 56, 32 and 51.
        s.values = {{44, 90}, {43, 110}, {5, 100}, {4, 101}, {18, 1}, {19, 1}, {48, 5000}, {9, 0},
                    {1, 99}, {2, 102}, {3, 98}, {8, 1200}, {53, 0}, {28, 20261218},
                    {55, 300}, {31, 0}, {50, 7}, {56, 200}, {32, 4}, {51, 8}};
        // Prices move away from the spread as k grows: level 1 is 100.9 for 10 against 101 for 20,
        // level 5 is 100.5 for 14 against 101.4 for 24.
        for (int k = 0; k < 5; ++k) {
            s.values[int16_t(256 + k)] = 100.9 - k * 0.1;
            s.values[int16_t(261 + k)] = 10 + k;
            s.values[int16_t(266 + k)] = 101 + k * 0.1;
            s.values[int16_t(271 + k)] = 20 + k;
        }
        return s;
    }
    // LookOf does not derive anything, so a derived cell shows what the last update or draw left
    // in it.
    QString text(int item) { return engine().LookOf(item).label; }

    CPlotrixCtrl ctrl;
    std::vector<QRect> shown;
};

TEST_F(DistinctTest, BeforeTheFirstUpdateEveryPriceSitsAtTheLimitUpInTheFuturesLayout)
{
    EXPECT_TRUE(engine().futures());
    // No update has brought a limit yet. The result agrees with the tie rule tested below, where a
    // price equal to both limits counts as limit up.
    const DistinctQuoteEngine::Look look = engine().LookOf(24);
    EXPECT_EQ(look.text, kWhite);
    EXPECT_EQ(look.fillTop, kRise);
    EXPECT_EQ(look.fillBottom, kRise);
}

TEST_F(DistinctTest, PricesTakeTheirColourFromTheReferenceAndTheLimits)
{
    plotrixtest::MapSource day = futuresDay();
    engine().Update(day, 2, 2, false);
    // A fill of 0 means the fill is not compared; the two limit cases are the ones that expect a
    // solid fill.
    const struct {
        double price;
        platform::COLORREF text, fill;
    } cases[] = {
        {101, kRise, 0}, {99, kFall, 0}, {100, kText, 0}, {110, kWhite, kRise}, {90, kWhite, kFall},
    };
    for (const auto& c : cases) {
        day.values[4] = c.price;
        engine().Update(day, 2, 2, false);
        const DistinctQuoteEngine::Look look = engine().LookOf(24);
        EXPECT_EQ(look.text, c.text) << c.price;
        if (c.fill != 0) {
            EXPECT_EQ(look.fillTop, c.fill) << c.price;
        }
    }
    // A price equal to both limits counts as limit up.
    day.values[43] = 95;
    day.values[44] = 95;
    day.values[4] = 95;
    engine().Update(day, 2, 2, false);
    // 95 is also below the reference of 100, so the limit has to win over the plain comparison,
    // which would make it a fall.
    EXPECT_EQ(engine().LookOf(24).fillTop, kRise);
}

TEST_F(DistinctTest, IntegerCellsShowDashesByTheirGroupsRules)
{
    plotrixtest::MapSource day = futuresDay();
    // The same value reads differently by group: 0 is a dash in items 5 and 53 but a number in
    // item 29. The large value for item 5 is 33 bits wide, and a double still holds it exactly.
    const struct {
        int item;
        double value;
        uint16_t exchange;
        const char* text;
    } cases[] = {
        {5, 0, 2, "--"}, {5, -3, 2, "--"}, {5, double(0x1FFFFFFFFLL), 2, "--"}, {5, 12, 2, "12"},
        {29, 0, 2, "0"},  {29, std::nan(""), 2, "--"}, // futures OI: 0 is a value
        {53, 0, 1, "--"}, {53, 40, 1, "40"},            // securities Prev Vol: 0 is none
        {65, std::nan(""), 1, "--"},                    // odd-lot volume the data centre lacks
    };
    for (const auto& c : cases) {
        day.values[int16_t(engine().item(c.item).nFieldID)] = c.value;
        // NaN in the table stands for a field the source does not have, so the entry is taken out
        // again before the update.
        if (std::isnan(c.value))
            day.values.erase(int16_t(engine().item(c.item).nFieldID));
        engine().Update(day, c.exchange, 2, false);
        EXPECT_EQ(text(c.item), QString::fromLatin1(c.text)) << "item " << c.item << " value " << c.value;
    }
}

TEST_F(DistinctTest, TheLowerBlockDerivesAveragesAndDifferences)
{
    plotrixtest::MapSource day = futuresDay(); // bid lots 300 in 0 orders, ask lots 200 in 4
    engine().Update(day, 2, 2, false);
    // An average is lots divided by orders, with 0 orders giving 0 instead of a division: 300 / 0
    // shows 0 and 200 / 4 shows 50. The differences are bid minus ask: 0 - 50 = -50, 300 - 200 =
    // 100 and 0 - 4 = -4.
    EXPECT_EQ(text(38), "0.000") << "no bid orders: a bid average of 0";
    EXPECT_EQ(text(42), "50.000");
    EXPECT_EQ(text(46), "-50.000");
    EXPECT_EQ(text(44), "100");
    EXPECT_EQ(text(45), "-4");
    // 7 - 8 gives -1, the same number as kNoInteger, so a derived difference cannot use that value
    // as its sign for "none".
    EXPECT_EQ(text(47), "-1") << "a difference of -1 is a value, not a dash";
    day.values[31] = 3;
    engine().Update(day, 2, 2, false);
    EXPECT_EQ(text(38), "100.000");
    EXPECT_EQ(text(45), "-1");
}

TEST_F(DistinctTest, ChangesCarryArrowsAndTheAmplitudeNeedsAReference)
{
    plotrixtest::MapSource day = futuresDay();
    day.values[18] = -1.5;
    engine().Update(day, 2, 2, false);
    EXPECT_EQ(text(25), "▼-1.50");
    EXPECT_EQ(engine().LookOf(25).text, kFall);
    EXPECT_EQ(text(26), "1.00%");

    day.values[5] = 0; // securities, no previous close
    engine().Update(day, 1, 2, false);
    // Drawing the item brings its derived value up to date before text() reads it. With a
    // reference of 0 there is nothing to divide by, hence the dashes.
    engine().DrawItem(59, false);
    EXPECT_EQ(text(59), "--");
    day.values[5] = 100;
    engine().Update(day, 1, 2, false);
    EXPECT_EQ(text(59), "4.00%") << "(high 102 - low 98) of 100, redrawn with the previous close";
    // (103 - 98) / 100 is 5%. Only the high changes here, so the update has to carry that change
    // on to the amplitude.
    day.values[2] = 103;
    engine().Update(day, 1, 2, false);
    EXPECT_EQ(text(59), "5.00%") << "a new high moves the amplitude";
}

TEST_F(DistinctTest, AnotherExchangeSwitchesToTheSecuritiesLayoutAndRedrawsAll)
{
    plotrixtest::MapSource day = futuresDay();
    engine().Update(day, 2, 2, true);
    // Drops the rectangles of the first update, so that the front entry below belongs to the
    // layout change.
    shown.clear();
    engine().Update(day, 1, 2, true);
    EXPECT_FALSE(engine().futures());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), QRect(0, 0, 600, 360));
    // The right-hand items of the other layout draw nothing.
    shown.clear();
    engine().DrawItem(30, true);
    EXPECT_TRUE(shown.empty());
    engine().DrawItem(55, true);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(DistinctTest, AnUpdateRedrawsOnlyTheCellsThatChanged)
{
    plotrixtest::MapSource day = futuresDay();
    engine().Update(day, 2, 2, true);
    shown.clear();
    engine().Update(day, 2, 2, true);
    EXPECT_TRUE(shown.empty()) << "nothing changed";
    day.values[262] = 99; // bid size level 2
    day.values[2] = 103;  // high
    engine().Update(day, 2, 2, true);
    // Exactly two, in item order. The amplitude, which also depends on the high, belongs to the
    // securities layout and adds no rectangle here.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], engine().ItemRect(6));
    EXPECT_EQ(shown[1], engine().ItemRect(31));
}

TEST_F(DistinctTest, HoveringTheBookPricesLightsThemAndNothingRightOfColumn0)
{
    // Rows are 30 pixels high and column 0 ends at x = 99. The asks run upwards from item 10 in
    // row 6 to item 14 in row 2, the bids downwards from item 0 in row 7 to item 4 in row 11. x =
    // 150 is already column 1.
    const int h = 360 / 12;
    const struct {
        int x, y, item;
    } cases[] = {{10, 5, 22}, {10, h + 5, 20}, {10, 2 * h + 5, 14}, {10, 6 * h + 5, 10}, {10, 7 * h + 5, 0},
                 {10, 11 * h + 5, 4}, {150, 5, -1}, {400, 7 * h + 5, -1}, {-1, -1, -1}};
    for (const auto& c : cases) {
        engine().HitTest(c.x, c.y, false);
        EXPECT_EQ(engine().hot(), c.item) << c.x << "," << c.y;
    }
    // The last case left nothing lit, so this draws a plain board and the colour probed below can
    // only come from the next HitTest. Pixel (40, 15) lies inside the cell of item 22.
    engine().Draw(false);
    engine().HitTest(10, 5, false);
    EXPECT_TRUE(engine().LookOf(22).highlighted);
    EXPECT_TRUE(near(engine().bitmap().pixel(40, 15), rgb(164, 164, 84), 20));
    shown.clear();
    engine().HitTest(10, h + 5, true);
    ASSERT_EQ(shown.size(), 2u) << "the old row plain again, the new one lit";
    EXPECT_EQ(shown[0], engine().ItemRect(22));
    EXPECT_EQ(shown[1], engine().ItemRect(20));
}

TEST_F(DistinctTest, ZoomingOutEndsAtHeight1AndCtrlWheelZooms)
{
    // More steps than the height needs, to show that it stops at 1 and does not pass through 0.
    // Both fonts are zoomed, also the one that is not drawn with.
    for (int i = 0; i < 40; ++i)
        engine().ZoomFonts(-1, false);
    EXPECT_EQ(engine().fonts()[0].lfHeight, 1);
    EXPECT_EQ(engine().fonts()[1].lfHeight, 1);
    // An angle delta of 120 is one notch of a common wheel, so the height goes up by one step,
    // from 1 to 2.
    QWheelEvent e(QPointF(50, 50), ctrl.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&ctrl, &e);
    EXPECT_EQ(engine().fonts()[0].lfHeight, 2);
}

TEST_F(DistinctTest, SkinsRoundTripAndShortOnesAreRefused)
{
    const std::u16string path = plotrixtest::scratchPath("distinct-skin.dat");
    std::vector<platform::COLORREF> colors = engine().colors();
    colors[10] = rgb(200, 0, 200);
    engine().setSkin(colors, engine().fonts());
    ASSERT_TRUE(engine().SaveColFont(path));
    // Blackens every colour first, so that the colour checked after loading can only have come
    // from the file.
    engine().setSkin(std::vector<platform::COLORREF>(26, 0), engine().fonts());
    ASSERT_TRUE(engine().LoadColFont(path));
    EXPECT_EQ(engine().colors()[10], rgb(200, 0, 200));
    EXPECT_EQ(engine().fonts().size(), 2u);

    colors.resize(25);
    // Written with ColFontFile directly, which makes a file one colour short without giving the
    // engine such a skin.
    ASSERT_TRUE(ColFontFile::Save(path, ColourFontPayload(colors, engine().fonts())));
    EXPECT_FALSE(engine().LoadColFont(path));
    ASSERT_TRUE(ColFontFile::Save(path, ColourFontPayload(engine().colors(), {})));
    EXPECT_FALSE(engine().LoadColFont(path));
    EXPECT_EQ(engine().colors().size(), 26u);
}

TEST_F(DistinctTest, TheBoardAsATraderSeesIt)
{
    plotrixtest::MapSource day = futuresDay();
    day.values[18] = 1;
    engine().Update(day, 2, 2, false);
    ctrl.show();
    const QImage futures = ctrl.grab().toImage();
    futures.save(QString::fromStdU16String(plotrixtest::scratchPath("distinct_futures.png")));
    day.values[10] = 12;
    day.values[40] = 800;
    day.values[41] = 900;
    day.values[27] = 100.4;
    engine().Update(day, 1, 2, false);
    // The update ran with target false and reported nothing to the control, so the repaint is
    // asked for here.
    ctrl.Invalidate();
    const QImage securities = ctrl.grab().toImage();
    securities.save(QString::fromStdU16String(plotrixtest::scratchPath("distinct_securities.png")));
    EXPECT_NE(futures, securities);
    // The book's rows keep their place: the ask level 1 cell is ask-coloured in both layouts.
    const QPoint ask1 = engine().ItemRect(10).topLeft() + QPoint(2, 2);
    EXPECT_TRUE(near(futures.pixel(ask1), rgb(238, 242, 255), 12));
    EXPECT_TRUE(near(securities.pixel(ask1), rgb(238, 242, 255), 12));
}

} // namespace
