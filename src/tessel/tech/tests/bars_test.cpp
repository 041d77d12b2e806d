// The function bars, side bars and chart rows of a technical-analysis window.
#include "tech_fixture.h"

#include "basic/controls/tooltip_ctrl.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QDockWidget>
#include <QToolBar>

#include <algorithm>

using namespace tessel;

namespace {

// The layout file has six chart rows although a first opening shows four, so the fifth and sixth
// exist already and the row commands have something to reveal.
class BarsTest : public TechWindowTest {
protected:
    BarsTest() : TechWindowTest(6) {}
    QToolBar* bar(ChartFuncBar::Bar b) { return w->funcBar().toolBar(b); }
    // Triggers the window's own Space action instead of sending a key event, so the outcome does
    // not hang on which child has the keyboard focus. The action is found by its shortcut, not by
    // its position among the actions.
    void pressSpace()
    {
        w->activateWindow();
        for (QAction* a : w->actions())
            if (a->shortcut() == QKeySequence(Qt::Key_Space))
                a->trigger();
    }
    // Rows count from 0, so rowHeight(5) is the sixth row. GetRowInfo also fills in a minimum,
    // which is dropped here.
    int rowHeight(int row)
    {
        int height = 0, min = 0;
        w->layout().root()->GetRowInfo(row, height, min);
        return height;
    }
};

} // namespace

TEST_F(BarsTest, AFirstOpeningShowsFourChartRowsAndEveryBar)
{
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->funcBar().visibleRows(), 4);
    EXPECT_FALSE(w->funcBar().segmentRect().isEmpty()) << "the rows were divided";
    EXPECT_TRUE(w->barOShown());
    EXPECT_TRUE(w->barTShown());
    EXPECT_TRUE(bar(ChartFuncBar::ToolBar)->isVisible());
    EXPECT_TRUE(bar(ChartFuncBar::PeriodBar)->isVisible());
}

TEST_F(BarsTest, TheStyleBarHasItsWholeWidthAndFillsItsRow)
{
    QToolBar* tools = bar(ChartFuncBar::ToolBar);
    QToolBar* styles = bar(ChartFuncBar::StyleBar);
    // A window narrower than both bands: the style bar's buttons all show, the tool bar keeps
    // the rest of the row; a wide one: both whole, the style bar to the row's end.
    for (const int width : {700, 1600}) {
        w->showNormal();
        w->resize(width, 600);
        // The second pass takes up layout work that handling the resize in the first pass may have
        // posted; the geometry is read after both.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(tools->y(), styles->y()) << width << ": one row";
        EXPECT_GE(styles->width(), styles->sizeHint().width()) << width;
        // QRect::right() is left + width - 1, so in a window 700 wide a bar that reaches the edge
        // has its right at 699.
        EXPECT_EQ(styles->geometry().right(), w->width() - 1) << width << ": to the row's end";
        // The tool bar gives way, not the style bar. Were the style bar 300 wide, the tool bar
        // would get 400 of the 700, or its own hint if that is smaller.
        EXPECT_EQ(tools->width(), std::min(tools->sizeHint().width(), w->width() - styles->width())) << width;
        screenshot(w, QStringLiteral("tech_window_rebar_%1.png").arg(width));
    }
}

TEST_F(BarsTest, SpaceHidesEveryBarWhileOneShowsAndThenShowsThemAll)
{
    // Starts from a mixed state, tool bar hidden and period bar shown. That tells one common
    // switch from a flip of each bar by itself, which would bring the tool bar back at the first
    // Space.
    w->OnCommand(ID_TECH_HIDE_BARO);
    ASSERT_FALSE(bar(ChartFuncBar::ToolBar)->isVisible());
    ASSERT_TRUE(bar(ChartFuncBar::PeriodBar)->isVisible());

    pressSpace();
    EXPECT_FALSE(bar(ChartFuncBar::ToolBar)->isVisible());
    EXPECT_FALSE(bar(ChartFuncBar::StyleBar)->isVisible());
    EXPECT_FALSE(bar(ChartFuncBar::PeriodBar)->isVisible());
    EXPECT_FALSE(w->catalogBar()->isVisible());
    EXPECT_FALSE(w->listBar()->isVisible());
    EXPECT_FALSE(w->barOShown());
    EXPECT_FALSE(w->barTShown());

    // With nothing showing, the second Space brings back the tool bar too, although it was hidden
    // by its own command before the first.
    pressSpace();
    EXPECT_TRUE(bar(ChartFuncBar::ToolBar)->isVisible());
    EXPECT_TRUE(bar(ChartFuncBar::StyleBar)->isVisible());
    EXPECT_TRUE(bar(ChartFuncBar::PeriodBar)->isVisible());
    EXPECT_TRUE(w->catalogBar()->isVisible());
    EXPECT_TRUE(w->listBar()->isVisible());
    EXPECT_TRUE(w->barOShown() && w->barTShown());

    // The system menu marks what shows.
    for (QAction* a : w->systemMenu()->actions())
        if (a->data().toInt() == ID_TECH_SHOW_BARO || a->data().toInt() == ID_TECH_SHOW_BART) {
            EXPECT_TRUE(a->isChecked()) << a->data().toInt();
        }
}

TEST_F(BarsTest, EachLayoutCommandShowsItsNumberOfChartRowsAndTellsEveryWindow)
{
    for (int rows = 1; rows <= 6; ++rows) {
        // Emptied before each command, so the count below belongs to this row number alone.
        other.seen.clear();
        // Relies on the six row commands having consecutive ids: rows = 3 sends ID_TECH_ROWS_1 +
        // 2.
        w->OnCommand(ID_TECH_ROWS_1 + rows - 1);
        EXPECT_EQ(w->funcBar().visibleRows(), rows);
        int intervals = 0;
        for (const BusRecorder::Seen& s : other.seen)
            if (s.event.Type == platform::BUS_INTERVAL) {
                ++intervals;
                ASSERT_EQ(s.data.size(), 8u);
                // The interval record is eight zero bytes whatever the number of rows, so a
                // receiver learns that something changed but not the new count.
                EXPECT_EQ(s.data, std::vector<std::uint8_t>(8, 0));
            }
        EXPECT_EQ(intervals, 1) << rows;
    }
    // The loop ended on six rows, so the last row, index 5, must now have a height.
    EXPECT_GT(rowHeight(5), 0) << "six rows show the sixth";
}

TEST_F(BarsTest, TheToggleButtonsFlipTheirStateAndTellTheOtherWindows)
{
    const struct {
        int command;
        std::int32_t busType;
    } cases[] = {{ID_TECH_MINUTE, platform::BUS_BARTOGGLE1},
                 {ID_TECH_CURSOR, platform::BUS_BARTOGGLE2},
                 {ID_TECH_DRD, platform::BUS_BARTOGGLE3}};
    for (const auto& c : cases) {
        // The first press reports 0 and the second 1, so the three toggles start switched on, and
        // the pair of presses leaves them as they were. The single byte sent is the state after
        // the press.
        for (std::uint8_t expected : {0, 1}) {
            other.seen.clear();
            w->OnCommand(c.command);
            // Exactly one record may go out: a second one, of any type, fails here before its
            // contents are looked at.
            ASSERT_EQ(other.seen.size(), 1u) << c.command;
            EXPECT_EQ(other.seen[0].event.Type, c.busType);
            ASSERT_EQ(other.seen[0].data.size(), 1u);
            EXPECT_EQ(other.seen[0].data[0], expected) << c.command;
        }
    }
}

TEST_F(BarsTest, PeriodAndStyleButtonsReachTheActiveChartViewAndWindowButtonsDoNot)
{
    // Raises the bars' command signal directly, without a mouse click. The period command goes
    // first, and the expected list below keeps that order.
    w->funcBar().toolBar(ChartFuncBar::PeriodBar)->commandTriggered(50043);
    w->funcBar().toolBar(ChartFuncBar::StyleBar)->commandTriggered(50011);
    w->funcBar().toolBar(ChartFuncBar::ToolBar)->commandTriggered(ID_TECH_MINUTE);
    std::vector<int> passed;
    int receivers = 0;
    for (RecordingView* v : views(w)) {
        receivers += v->commands.empty() ? 0 : 1;
        // Joining the lists view by view keeps the order of the commands because a single view
        // received them, which the receivers count proves. ID_TECH_MINUTE must be missing from the
        // result, as the window handles it itself.
        passed.insert(passed.end(), v->commands.begin(), v->commands.end());
    }
    EXPECT_EQ(receivers, 1) << "one view, the active one, takes the bar's commands";
    EXPECT_EQ(passed, (std::vector<int>{50043, 50011}));
}

TEST_F(BarsTest, TheWindowsKeysGoToTheActiveChartViewItsTipsAreTheBarsTextsAndItsTimerRuns)
{
    // The order of the table matters: the keys are triggered in it, and the commands that arrive
    // are compared with it as one sequence.
    const struct {
        QKeySequence key;
        int command;
    } keys[] = {{QKeySequence(Qt::Key_F8), 33015},          {QKeySequence(Qt::CTRL | Qt::Key_O), 33037},
                {QKeySequence(Qt::CTRL | Qt::Key_1), 32783}, {QKeySequence(Qt::CTRL | Qt::Key_4), 33243},
                {QKeySequence(Qt::ALT | Qt::Key_Z), 32845},  {QKeySequence(Qt::ALT | Qt::Key_Plus), 32954},
                {QKeySequence(Qt::ALT | Qt::Key_Asterisk), 33000}, {QKeySequence(Qt::ALT | Qt::Key_Minus), 32955},
                {QKeySequence(Qt::Key_F7), 33196}};
    w->activateWindow();
    for (const auto& k : keys) {
        QAction* found = nullptr;
        for (QAction* a : w->actions())
            if (a->shortcut() == k.key)
                found = a;
        ASSERT_NE(found, nullptr) << k.command;
        // With a window shortcut the key works wherever the focus is inside the window, in a chart
        // pane as well as in the tree or the list.
        EXPECT_EQ(found->shortcutContext(), Qt::WindowShortcut);
        found->trigger();
    }
    std::vector<int> passed;
    for (RecordingView* v : views(w))
        passed.insert(passed.end(), v->commands.begin(), v->commands.end());
    std::vector<int> expected;
    for (const auto& k : keys)
        expected.push_back(k.command);
    EXPECT_EQ(passed, expected) << "every key but Space is the active view's";
    EXPECT_TRUE(w->barOShown()) << "no key hid the bars";

    // The tips: the tool bar's by its text numbers, the style bar's from text 10, the period
    // bar's from text 15 but for its last two buttons.
    const auto tip = [this](ChartFuncBar::Bar b, int i) { return w->funcBar().toolBar(b)->tipOf(i).toStdString(); };
    // Buttons count from 0, so Print at 10 is the last of the tool bar's 11 and Day at 6 the last
    // of the period bar's 7.
    EXPECT_EQ(tip(ChartFuncBar::ToolBar, 0), "Commodity");
    EXPECT_EQ(tip(ChartFuncBar::ToolBar, 4), "XD/XR");
    EXPECT_EQ(tip(ChartFuncBar::ToolBar, 5), "Crosshair");
    EXPECT_EQ(tip(ChartFuncBar::ToolBar, 10), "Print");
    EXPECT_EQ(tip(ChartFuncBar::StyleBar, 0), "Solid K");
    EXPECT_EQ(tip(ChartFuncBar::PeriodBar, 0), "00--59");
    EXPECT_EQ(tip(ChartFuncBar::PeriodBar, 6), "Day");
    EXPECT_EQ(w->toolTips(0)->GetToolCount(), 11);
    EXPECT_EQ(w->toolTips(1)->GetToolCount(), 5);
    EXPECT_EQ(w->toolTips(2)->GetToolCount(), 7);
    for (ChartFuncBar::Bar b : {ChartFuncBar::ToolBar, ChartFuncBar::StyleBar, ChartFuncBar::PeriodBar}) {
        // The value of the Bar enumerator doubles as the index of the tooltip control, so
        // reordering the enumerators would pair bars with the wrong tips.
        EXPECT_EQ(w->funcBar().toolBar(b)->GetToolTips(), w->toolTips(int(b)));
        EXPECT_TRUE(w->funcBar().toolBar(b)->testAttribute(Qt::WA_AlwaysShowToolTips)) << "always-tip controls";
    }

    EXPECT_EQ(w->messageWindow().timerInterval(kTechTimer), kTechTimerMs);
}
