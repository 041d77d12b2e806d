// The intensity bars inside a chart control: the value range, what a changed value redraws,
// the column lookup by registration, the paging inputs and the skin.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/intensity/intensityaux.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/skinpayload.h"
#include "plotrix/common/tests/scratch_files.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace plotrix;
using platform::testing::colourBounds;
using platform::testing::near;

namespace {

// Each test drives the engine of a chart control directly and then reads back its getters, the
// pixels of its bitmap or the rectangles it reported through `show`. `fill` is the usual start: it
// replaces the list, sets the client size, draws into the bitmap and then empties `shown`, so what
// a test finds there comes from its own calls. Tests that need their own registrations or names
// call SetItems themselves and must repeat the setClient and Draw steps before they look at
// pixels.
class IntensityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ctrl.resize(900, 400);
        // The panel kind is chosen before the first engine() call, because engine() dereferences
        // ctrl.intensity() without a check.
        ctrl.SetAppType(CPlotrixCtrl::kIntensity);
        // This takes the place of any handler already in `show`, so rectangles drawn to the target
        // are recorded here in drawing order.
        engine().show = [this](const QRect& r) { shown.push_back(r); };
    }
    IntensityEngine& engine() { return *ctrl.intensity(); }
    // n commodities "N0", "N1", ... with registrations 1000 + i and the given values.
    void fill(const std::vector<double>& values)
    {
        std::vector<int64_t> regs;
        std::vector<std::u16string> names;
        for (size_t i = 0; i < values.size(); ++i) {
            // Registrations rise with the position, so column i can be addressed as 1000 + i and
            // the list is already in sorted order.
            regs.push_back(1000 + int64_t(i));
            names.push_back(u"N" + QString::number(i).toStdU16String());
        }
        engine().SetItems(regs, names, values);
        // The page and the plot height follow from the client size, so it has to be set before the
        // draw and before any yOf or columnStrip.
        engine().setClient(ctrl.size());
        engine().Draw(false);
        shown.clear();
    }
    const QImage& image() { return engine().bitmap(); }
    // An x inside the bar of shown column k, near its right edge (where its gradient is deepest).
    int barX(int k) { return engine().columnStrip(k).right() - 1; }

    CPlotrixCtrl ctrl;
    std::vector<QRect> shown;
};

TEST_F(IntensityTest, TheRangeAlwaysHoldsTheZeroLineAndCanBeMadeSymmetric)
{
    // In the symmetric cases the larger magnitude sets both ends: 3 and -1 give 3 and -3, while 1
    // and -4 give 4 and -4.
    const struct {
        std::vector<double> values;
        bool symmetric;
        double maximum, minimum;
    } cases[] = {
        {{1, 2, 3}, false, 3, 0},
        {{-1, -2, -3}, false, 0, -3},
        {{3, -1}, false, 3, -1},
        {{3, -1}, true, 3, -3},
        {{1, -4}, true, 4, -4},
        {{2, std::nan(""), -1}, false, 2, -1}, // a value the data centre lacks moves nothing
    };
    for (const auto& c : cases) {
        // The setter only stores the flag. The range is computed when the list is set, so the flag
        // must come before fill.
        engine().setSymmetric(c.symmetric);
        fill(c.values);
        EXPECT_DOUBLE_EQ(engine().maximum(), c.maximum);
        EXPECT_DOUBLE_EQ(engine().minimum(), c.minimum);
    }
}

// Changed values one by one, extremes among them moving in and out and becoming NaN: the
// range is what all the values give at every step.
TEST_F(IntensityTest, TheRangeFollowsEveryChangedValue)
{
    // The fixed seed gives the same sequence in every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(84);
    for (const bool symmetric : {false, true}) {
        engine().setSymmetric(symmetric);
        std::vector<double> values(40);
        // Gives -10.0 to 9.9 in steps of 0.1: a remainder of 150 becomes 50 and then 5.0. With so
        // few distinct values ties are frequent, also among the extremes.
        for (double& v : values)
            v = double(int(random() % 200) - 100) / 10;
        fill(values);
        for (int step = 0; step < 4000; ++step) {
            const int i = int(random() % values.size());
            const int pick = int(random() % 10);
            // Now and then an extreme moves inwards or goes missing, or two values tie.
            const auto [low, high] = std::minmax_element(values.begin(), values.end(), [](double a, double b) {
                // NaN orders below every number, which keeps this a valid ordering for
                // minmax_element; a plain < would not be one. `high` is therefore a number as long
                // as one is left, and `low` is the first NaN when there is one.
                return !std::isnan(b) && (std::isnan(a) || a < b);
            });
            // Pick 0 changes the largest entry, pick 1 the lowest in the order above, and the
            // others a random one. With `at` equal to i, pick 3 below hands the engine the value
            // it already has.
            const int at = pick == 0 ? int(high - values.begin()) : pick == 1 ? int(low - values.begin()) : i;
            const double v = pick == 2 ? std::nan("") : pick == 3 ? values[size_t(i)] : double(int(random() % 200) - 100) / 10;
            // The local copy takes the same change as the engine, because the expected range is
            // worked out from it afresh.
            values[size_t(at)] = v;
            engine().SetValue(at, v, false);
            // The expected extremes come from a full scan, independent of how the engine keeps its
            // own. Starting at the far ends lets the first number replace both, and NaN fails both
            // comparisons, so it takes no part.
            double largest = -std::numeric_limits<double>::max(), smallest = std::numeric_limits<double>::max();
            for (double x : values) {
                if (x > largest)
                    largest = x;
                if (x < smallest)
                    smallest = x;
            }
            // Without symmetry, zero is pulled into the range: values from 2 to 5 give 5 and 0.
            double maximum = std::max(largest, 0.0), minimum = std::min(smallest, 0.0);
            if (symmetric) {
                // With symmetry the larger magnitude wins: 3 and -7.5 give 7.5 and -7.5, while 9.9
                // and -4 give 9.9 and -9.9.
                maximum = std::fabs(smallest) < std::fabs(largest) ? std::fabs(largest) : std::fabs(smallest);
                minimum = std::fabs(smallest) < std::fabs(largest) ? -std::fabs(largest) : smallest;
            }
            // A fatal assertion stops at the first difference, so the step names the change that
            // caused it and not a later consequence.
            ASSERT_DOUBLE_EQ(engine().maximum(), maximum) << "step " << step;
            ASSERT_DOUBLE_EQ(engine().minimum(), minimum) << "step " << step;
        }
    }
}

TEST_F(IntensityTest, AllRisingValuesPutTheZeroLineAtTheBottomMarginAndFallingOnesAtTheTop)
{
    fill({1, 2, 3});
    const int bottom = engine().plotBottom();
    const int zero = engine().yOf(0);
    // The 5% margin below the zero line: a few pixels above the plot's bottom.
    EXPECT_GT(zero, bottom - engine().rowHeight());
    // Pixel rows grow downwards, so the zero line above the plot's bottom has the smaller number.
    EXPECT_LT(zero, bottom);
    // Column 2 holds the value 3, so two rows above the zero line lies well inside its bar.
    EXPECT_TRUE(near(image().pixel(barX(2), zero - 2), platform::rgb(255, 0, 0), 90))
        << "the rising bar ends on the zero line";
    fill({-1, -2, -3});
    // With a range of 0 to -3 only the upper margin lies above the zero line, so it must fall
    // within the first two text rows.
    EXPECT_LT(engine().yOf(0), engine().rowHeight() * 2);
}

TEST_F(IntensityTest, ANarrowRangeDrawsNoScaleLinesButStillItsBars)
{
    const platform::COLORREF grid = engine().colors()[IntensityEngine::Grid];
    const auto zeroLineDrawn = [&] {
        // Between two columns, on the zero line's row.
        const int x = engine().columnStrip(0).right() + 3;
        // Three pixels past the strip no bar is drawn, so the grid colour here can only come from
        // the line itself.
        return near(image().pixel(x, engine().yOf(0)), grid, 20);
    };
    fill({2, -1});
    EXPECT_TRUE(zeroLineDrawn());
    // The range is now 0 to 0.02, against 2 to -1 before.
    fill({0.02, 0.01});
    EXPECT_FALSE(zeroLineDrawn());
    const QRect bar = colourBounds(image(), engine().columnStrip(0), platform::rgb(255, 0, 0), 90);
    EXPECT_FALSE(bar.isEmpty()) << "the bars are drawn all the same";
}

TEST_F(IntensityTest, AChangedValueRedrawsItsStripInsideTheRangeAndTheWholePanelOutsideIt)
{
    // The range is 2 to -1. Column 2 can change between these without moving it, and column 1
    // holds the minimum.
    fill({2, -1, 1, 0.5});
    EXPECT_FALSE(engine().SetValue(2, 1, true)) << "an equal value draws nothing";
    EXPECT_TRUE(shown.empty());

    ASSERT_TRUE(engine().SetValue(2, 1.5, true));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], engine().columnStrip(2));
    // The old bar for 1 ended at a lower row, so red just under the row of 1.5 shows that the
    // strip was really redrawn.
    const int top = engine().yOf(1.5);
    EXPECT_TRUE(near(image().pixel(barX(2), top + 2), platform::rgb(255, 0, 0), 90));

    shown.clear();
    ASSERT_TRUE(engine().SetValue(1, -3, true));
    // The whole panel is reported once, with no separate rectangle for the changed strip.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QRect(QPoint(0, 0), ctrl.size())) << "a new minimum redraws everything";
    EXPECT_DOUBLE_EQ(engine().minimum(), -3);
}

TEST_F(IntensityTest, AColumnOffThePageStoresItsValueAndDrawsNothing)
{
    std::vector<double> values(80, 1.0);
    // The 5 holds the maximum. With all values at 1, the later 2 would move the range and redraw
    // the whole panel, and the test would no longer be about the page.
    values[0] = 5;
    fill(values);
    ASSERT_LT(engine().page(), 80);
    EXPECT_TRUE(engine().SetValue(79, 2, true));
    EXPECT_TRUE(shown.empty());
    EXPECT_DOUBLE_EQ(engine().value(79), 2);
}

TEST_F(IntensityTest, RegistrationsSharingTheirLow32BitsFindTheirOwnColumnsAlsoAfterAZoom)
{
    // Both a and b have 5 as their low half, so a lookup that compared only 32 bits would confuse
    // them.
    const int64_t a = (int64_t(1) << 32) | 5, b = (int64_t(2) << 32) | 5, c = 7;
    // The list order b, c, a differs from the sorted order c, a, b, so Find must translate an
    // index entry back to its column.
    engine().SetItems({b, c, a}, {u"B", u"C", u"A"}, {1, 2, 3});
    for (int step : {0, 1, -1}) {
        engine().ZoomFonts(step, false);
        EXPECT_EQ(engine().Find(a), 2);
        EXPECT_EQ(engine().Find(b), 0);
        EXPECT_EQ(engine().Find(c), 1);
        // 5 equals the low half of two registrations but is none itself.
        EXPECT_EQ(engine().Find(5), -1);
    }
}

TEST_F(IntensityTest, AControlTooNarrowForOneColumnDrawsNoColumns)
{
    fill({2, 3});
    // Three column widths and ten pixels are used up by the scale at the left and the room kept
    // for the last name.
    ctrl.resize(engine().columnWidth() * 3 + 10, 300);
    engine().setClient(ctrl.size());
    engine().Draw(false);
    EXPECT_EQ(engine().page(), 0);
    const QRect bars = colourBounds(image(), QRect(QPoint(0, 0), ctrl.size()), platform::rgb(255, 0, 0), 60);
    EXPECT_TRUE(bars.isEmpty());
}

TEST_F(IntensityTest, KeysAndTheWheelPageTheColumnsAndCtrlWheelZooms)
{
    fill(std::vector<double>(60, 1.0));
    const int page = engine().page();
    ASSERT_GT(page, 2);
    // sendEvent calls the control's handler before it returns, so the effect can be checked at
    // once without an event loop.
    const auto key = [&](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&ctrl, &e);
    };
    const auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(50, 50), ctrl.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&ctrl, &e);
    };
    // From 0, a page down gives page, two single steps page + 2, and one wheel notch up page + 1.
    // Page up then leaves 1 and the left key 0.
    key(Qt::Key_PageDown);
    EXPECT_EQ(engine().top(), page);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(engine().top(), page + 2);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(engine().top(), page + 1);
    key(Qt::Key_PageUp);
    key(Qt::Key_Left);
    engine().Draw(false);
    EXPECT_EQ(engine().top(), 0) << "a full draw clamps the first column";

    const int width = engine().columnWidth();
    wheel(120, Qt::ControlModifier);
    EXPECT_GT(engine().columnWidth(), width);
}

TEST_F(IntensityTest, SkinsRoundTripAndShortOnesAreRefused)
{
    const std::u16string path = plotrixtest::scratchPath("intensity-skin.dat");
    std::vector<platform::COLORREF> colors = engine().colors();
    colors[IntensityEngine::RiseRight] = platform::rgb(200, 0, 200);
    engine().setSkin(colors, engine().fonts());
    ASSERT_TRUE(engine().SaveColFont(path));
    // Every colour is blacked out first, so the marker colour checked below can only have come
    // back from the file.
    engine().setSkin(std::vector<platform::COLORREF>(9, 0), engine().fonts());
    ASSERT_TRUE(engine().LoadColFont(path));
    EXPECT_EQ(engine().colors()[IntensityEngine::RiseRight], platform::rgb(200, 0, 200));

    const std::u16string shortSkin = plotrixtest::scratchPath("intensity-short.dat");
    colors.resize(8);
    // The file is written directly, since the engine's own skin has the full nine colours.
    ASSERT_TRUE(ColFontFile::Save(shortSkin, ColourFontPayload(colors, engine().fonts())));
    EXPECT_FALSE(engine().LoadColFont(shortSkin));
    // This time the colours are complete, so the missing font alone must cause the refusal.
    const std::vector<platform::LOGFONTW> oneFont = {engine().fonts()[0]};
    ASSERT_TRUE(ColFontFile::Save(shortSkin, ColourFontPayload(engine().colors(), oneFont)));
    EXPECT_FALSE(engine().LoadColFont(shortSkin));
    EXPECT_EQ(engine().colors().size(), 9u);
    EXPECT_EQ(engine().fonts().size(), 2u);

    // A font height of INT_MIN (its pixel size was once negated in int): the whole skin is
    // refused, colours too.
    std::vector<platform::LOGFONTW> damaged = engine().fonts();
    damaged[1].lfHeight = INT32_MIN;
    std::vector<platform::COLORREF> otherColors = engine().colors();
    // A colour unlike the current one would show if the colours were taken over before the fonts
    // were checked.
    otherColors[IntensityEngine::RiseRight] = platform::rgb(1, 1, 1);
    ASSERT_TRUE(ColFontFile::Save(shortSkin, ColourFontPayload(otherColors, damaged)));
    EXPECT_FALSE(engine().LoadColFont(shortSkin));
    EXPECT_EQ(engine().colors()[IntensityEngine::RiseRight], platform::rgb(200, 0, 200));
    EXPECT_NE(engine().fonts()[1].lfHeight, INT32_MIN);
}

TEST_F(IntensityTest, TheSkinEditorsEditsComeBackThroughAPrivateFile)
{
    CIntensityAux aux;
    // Until the handle is bound the Aux object has no engine, so this must come before
    // skinAccess().
    aux.PutOcxHandle(ctrl.GetHandle());
    // The callback acts on the dialog in place of a user and returns Accepted, as closing it with
    // OK would.
    const bool taken = EditSkinRoundTrip(nullptr, aux.skinAccess(), [](Dlg_DefSkinEdit& dlg) {
        std::vector<platform::COLORREF> colors = dlg.colors();
        // The colours were copied out before the list is emptied, so the full set with one edit
        // can be put back.
        dlg.SetColorList({});
        colors[IntensityEngine::BackTop] = platform::rgb(1, 2, 3);
        dlg.SetColorList(colors);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(engine().colors()[IntensityEngine::BackTop], platform::rgb(1, 2, 3));
}

// Slanted CJK names, as the demo's sector classes have them: below the plot they take the
// band their slanted lines need and no more, and in a short pane (one of a nine-pane screen) the
// bars keep at least half the height.
TEST_F(IntensityTest, SlantedNamesTakeTheirOwnHeightAndLeaveAShortPaneItsBars)
{
    const std::vector<double> values = {3.5, -2.0, 1.2, 4.0, -3.1, 0.6};
    std::vector<int64_t> regs;
    std::vector<std::u16string> names;
    for (size_t i = 0; i < values.size(); ++i) {
        regs.push_back(700 + int64_t(i));
        names.push_back(i % 2 ? u"和碩生技" : u"永豐電子");
    }
    const platform::COLORREF text = engine().colors()[IntensityEngine::Text];
    for (const QSize size : {QSize(900, 400), QSize(240, 130)}) {
        ctrl.resize(size);
        engine().SetItems(regs, names, values);
        engine().setClient(size);
        engine().Draw(false);
        const int bottom = engine().plotBottom();
        EXPECT_GE(bottom, size.height() / 2) << size.height();
        const QRect rising = colourBounds(image(), engine().columnStrip(0), platform::rgb(255, 0, 0), 90);
        // The values span 7.1 from 4.0 to -3.1, so a bar of 3.5 takes almost half the plot before
        // margins. A third, less one text row, leaves slack for them.
        EXPECT_GE(rising.height(), (bottom - engine().rowHeight()) / 3) << size.height() << ": the 3.5% bar of a 4% range";
        // In the short pane names may be cut at the bottom edge, so the check of the band beneath
        // them has no meaning there.
        if (size.height() < 200)
            continue;
        const QRect label = colourBounds(image(), QRect(0, bottom + 2, size.width(), size.height()), text, 60);
        ASSERT_FALSE(label.isEmpty());
        // QRect::bottom() is the last row inside, so the difference counts the empty rows: a label
        // ending at row 395 of 400 leaves 4.
        EXPECT_LT(size.height() - 1 - label.bottom(), engine().rowHeight()) << "no empty band under the names";
    }
    ctrl.show();
    ctrl.grab().toImage().save(QString::fromStdU16String(plotrixtest::scratchPath("intensity_short.png")));
}

TEST_F(IntensityTest, TheBoardAsATraderSeesIt)
{
    std::vector<double> values;
    // The values swing between -3.5 and 4.5, so the board has both rising and falling bars.
    for (int i = 0; i < 30; ++i)
        values.push_back(std::sin(i * 0.7) * 4 + 0.5);
    std::vector<int64_t> regs;
    std::vector<std::u16string> names;
    for (int i = 0; i < 30; ++i) {
        regs.push_back(500 + i);
        names.push_back(i % 3 == 0 ? u"台積電" : u"Demo " + QString::number(2300 + i).toStdU16String());
    }
    engine().SetItems(regs, names, values);
    ctrl.show();
    // Nothing here calls setClient or Draw: grabbing the shown control makes it paint, so this
    // covers the control's own paint path.
    const QImage shot = ctrl.grab().toImage();
    shot.save(QString::fromStdU16String(plotrixtest::scratchPath("intensity.png")));
    EXPECT_FALSE(colourBounds(shot, shot.rect(), platform::rgb(0, 170, 0), 60).isEmpty()) << "falling bars";
    EXPECT_FALSE(colourBounds(shot, shot.rect(), platform::rgb(255, 0, 0), 60).isEmpty()) << "rising bars";
}

} // namespace
