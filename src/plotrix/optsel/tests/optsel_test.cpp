// The option list: series keys and their mirrored columns, strike rows, clicks and the header.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/optsel/optselaux.h"

#include "plotrix/common/tests/live_market.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace plotrix;

namespace {

using Option = KtOPTSelList::Option;

class OptSelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ctrl.resize(700, 400);
        ctrl.SetAppType(CPlotrixCtrl::kOptSel);
        events.on(plotrixctrl::event::kSymbolChange, [this](platform::Args a) {
            changes.push_back({a[0].toInt64(), int(a[1].toInt64())});
        });
        ctrl.advise(&events);
    }
    KtOPTSelList& list() { return ctrl.optSel()->list(); }
    // Three series (March, April, and week 2 of March) at strikes 9500 to 9700, in a scrambled
    // order; handle = strike + 10 x series number (+1 for puts). Week 2 has no put at 9600.
    std::vector<Option> chain()
    {
        std::vector<Option> out;
        const int32_t keys[] = {KtOPTSelList::SeriesKey(4, 0), KtOPTSelList::SeriesKey(3, 2), KtOPTSelList::SeriesKey(3, 0)};
        for (double strike : {9700.0, 9500.0, 9600.0})
            for (int s = 0; s < 3; ++s)
                for (bool put : {false, true})
                    if (!(put && s == 1 && strike == 9600))
                        out.push_back({int64_t(strike) + 10 * s + (put ? 1 : 0), strike, keys[s], put});
        return out;
    }
    void press(int row, int x)
    {
        const QPointF at(x, (row - list().topRow()) * list().rowHeight() + list().rowHeight() / 2);
        QWidget* v = list().viewport();
        QMouseEvent e(QEvent::MouseButtonPress, at, v->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    }
    CPlotrixCtrl ctrl;
    platform::EventSinkMap events;
    std::vector<std::pair<int64_t, int>> changes;
};

} // namespace

TEST_F(OptSelTest, SeriesKeysSortWeeksBeforeTheirMonthAndMirrorAroundTheStrikes)
{
    EXPECT_EQ(KtOPTSelList::SeriesKey(3, 0), 399);
    EXPECT_EQ(KtOPTSelList::SeriesKey(3, 2), 302);
    EXPECT_EQ(KtOPTSelList::SeriesLabel(302), "W2");
    EXPECT_EQ(KtOPTSelList::SeriesLabel(399), "3");
    EXPECT_EQ(KtOPTSelList::SeriesLabel(202404 * 100 + 99), "4") << "a month code prints its month";

    list().Fill(chain(), 0);
    EXPECT_EQ(list().series(), (std::vector<int32_t>{302, 399, 499}));
    EXPECT_EQ(list().strikes(), (std::vector<double>{9500, 9600, 9700}));
    EXPECT_EQ(list().StrikeText(9600), "9600");
    // Call columns from the left: April, March, week 2; put columns: week 2, March, April.
    const int w = list().columnWidth(), s = list().strikeWidth();
    const int row = 1; // 9600
    struct Case {
        int x;
        int64_t handle;
    };
    const Case cases[] = {
        {w / 2, 9600 + 0},             // April call
        {w + w / 2, 9600 + 20},        // March call
        {2 * w + w / 2, 9600 + 10},    // week 2 call
        {3 * w + s / 2, 0},            // the strike column
        {3 * w + s + w / 2, 0},        // week 2 has no put here
        {3 * w + s + w + w / 2, 9621}, // March put
        {3 * w + s + 2 * w + w / 2, 9601},
        {3 * w + s + 3 * w + w / 2, 0}, // right of the last put column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list().OptionAt(row, c.x), c.handle) << c.x;
        changes.clear();
        press(row, c.x);
        if (c.handle == 0) {
            EXPECT_TRUE(changes.empty()) << c.x;
        } else {
            ASSERT_EQ(changes.size(), 1u) << c.x;
            EXPECT_EQ(changes[0], std::make_pair(c.handle, 1));
        }
    }
}

TEST_F(OptSelTest, StrikesPrintWithTheirDecimalsAndALaterOptionOfOneCellWins)
{
    std::vector<Option> options = {{1, 12.5, 399, false}, {2, 12.5, 399, true}, {3, 12.5, 399, false}};
    list().Fill(options, 1);
    EXPECT_EQ(list().StrikeText(12.5), "12.5");
    EXPECT_EQ(list().cell(0, 0), 3);
    EXPECT_EQ(list().cell(0, 1), 2);
    list().Fill(options, 17);
    EXPECT_EQ(list().StrikeText(12.5), "12") << "decimals out of range print the whole number";
}

TEST_F(OptSelTest, HeaderShowsTheSeriesOrEmptyAndTheListSitsBelowIt)
{
    ctrl.show();
    QCoreApplication::processEvents();
    const int h = list().rowHeight();
    EXPECT_EQ(list().geometry().top(), 2 * h);
    EXPECT_EQ(list().geometry().height(), ctrl.height() - 2 * h);
    QImage empty = ctrl.grab().toImage();
    empty.save(plotrixtest::scratchPath("optsel_empty.png"));
    const QRect header(0, 0, ctrl.width(), 2 * h);
    // "empty" is centred in the header; nothing else is drawn in it.
    const QRect ink = platform::testing::colourBounds(empty, header.adjusted(4, 4, -4, -4), platform::rgb(0, 0, 0), 60);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(std::abs(ink.center().x() - header.center().x()), 4);

    list().Fill(chain(), 0);
    ctrl.update();
    QImage filled = ctrl.grab().toImage();
    filled.save(plotrixtest::scratchPath("optsel_filled.png"));
    const int w = list().columnWidth();
    // The call title is red over the call columns, the put title green over the put columns.
    EXPECT_TRUE(platform::testing::near(filled.pixel(2 + w, h - 3), platform::rgb(255, 0, 0), 40));
    const int putLeft = 3 * w + 2 + list().strikeWidth();
    EXPECT_TRUE(platform::testing::near(filled.pixel(putLeft + w, h - 3), platform::rgb(0, 153, 0), 40));
}
