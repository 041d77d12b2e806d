// Opening, building, closing and reopening technical-analysis windows.
#include "tech_fixture.h"

#include "plotrix/chartaux/barchartaux.h"
#include "plotrix/control/plotrixctrl.h"
#include "tessel/child/view_types.h"
#include "tessel/shell/layout/noset_view.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/chart_periods.h"
#include "tessel/views/ind_view.h"
#include "tessel/views/kline_view.h"

#include <QApplication>
#include <QFileInfo>

#include <cmath>

using namespace tessel;

namespace {

// Drives technical-analysis windows through the frame's commands and the application's open calls,
// then checks the windows, their templates and the files they leave. Layout tests write a shared
// TechSeg.dat before opening slot 0, because the views are built from the layout during the open.
// Closing such a window writes TechSeg[0].dat and its .pt shares file, and later opens read that
// numbered file instead of the shared one. Slots count from 0 while titles count from 1, so slot 2
// is titled "K Chart - 3".
constexpr int kTechWindow1 = 33166;

// Matches by object name among the top-level widgets and skips hidden ones, so a window that is
// closed but not yet destroyed does not count as a duplicate.
int windowsOfIndex(int index)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TechnicalAnalysisFrm%1").arg(index) && !w->isHidden())
            ++n;
    return n;
}

} // namespace

TEST_F(TechTest, OpeningAWindowTwiceBringsTheSameWindowForwardAndMakesItsTemplateOnce)
{
    // Window commands run consecutively from the first, so adding 2 addresses slot 2.
    frame->OnCommand(kTechWindow1 + 2);
    TechnicalAnalysisFrm* first = window(2);
    ASSERT_NE(first, nullptr);
    // Kept so that the same address after the second command shows the template was not made
    // again.
    const TechTemplate* slot = app->techFrames().slot(2);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("K Chart - 3"));

    frame->OnCommand(kTechWindow1 + 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window(2), first);
    EXPECT_EQ(app->techFrames().slot(2), slot);
    EXPECT_EQ(windowsOfIndex(2), 1);
    EXPECT_EQ(app->FindTechFrame(first), 2);
    EXPECT_EQ(app->FindTechFrame(frame), -1);

    // The slots end at 4, so 5 is the first index past them. Of the negative indexes, -1 has a
    // meaning of its own, reopening window one, so -2 is the one tried here.
    EXPECT_FALSE(app->OpenTechFrame(5));
    EXPECT_FALSE(app->OpenTechFrame(-2));
    EXPECT_EQ(app->techFrames().slot(5), nullptr);
}

TEST_F(TechTest, WithoutAnyLayoutTheWindowShowsThePlaceholderAndWritesNoEmptyLayout)
{
    TechnicalAnalysisFrm* w = open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->layoutLoaded());
    const QList<QWidget*> children = w->findChildren<QWidget*>();
    EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](QWidget* c) { return dynamic_cast<NoSet*>(c); }));
    closeWindow(0);
    // Once a numbered file exists it is read in place of the shared layout, so a window that never
    // had a layout must leave none behind.
    EXPECT_FALSE(QFileInfo::exists(configFile(QStringLiteral("TechSeg[0].dat"))));
}

TEST_F(TechTest, AFirstRunBuildsFromTheSharedLayoutAndClosingWritesFilesThatReadBackTheSame)
{
    writeChartLayout(configFile(QStringLiteral("TechSeg.dat")), 4);
    TechnicalAnalysisFrm* w = open(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->layoutLoaded());
    std::vector<int> types;
    for (RecordingView* v : views(w))
        types.push_back(v->type());
    // Sorted because findings may come in any child order; four rows give one view of type 4 and
    // three of type 5.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int>{4, 5, 5, 5}));
    EXPECT_TRUE(w->isMaximized());   // no placement saved yet
    screenshot(w, QStringLiteral("tech_window_four_rows.png"));

    closeWindow(0);
    const QString numbered = configFile(QStringLiteral("TechSeg[0].dat"));
    // Read before the window is reopened, since the second close writes to the same two paths.
    const QByteArray layout = bytesOf(numbered), shares = bytesOf(numbered + QStringLiteral(".pt"));
    ASSERT_FALSE(layout.isEmpty());
    ASSERT_FALSE(shares.isEmpty());
    std::uint8_t barO = 9, barT = 9;
    EXPECT_TRUE(app->state().loadAuxData(1, u"m_IsShowBarO", 0, 0, &barO));
    EXPECT_TRUE(app->state().loadAuxData(1, u"m_IsShowBarT", 0, 0, &barT));
    // Starts at 0 so that the 1 expected below can come only from the saved record, matching the
    // maximised state seen above.
    std::int32_t zoomed = 0;
    EXPECT_TRUE(app->state().loadAuxData(4, u"Zoomed", 0, -1, &zoomed));
    EXPECT_EQ(zoomed, 1);

    // The numbered file is read from now on, and written back unchanged.
    ASSERT_NE(open(0), nullptr);
    EXPECT_TRUE(app->techFrames().layoutPath().endsWith(QStringLiteral("TechSeg[0].dat")));
    closeWindow(0);
    EXPECT_EQ(bytesOf(numbered), layout);
    EXPECT_EQ(bytesOf(numbered + QStringLiteral(".pt")), shares);
}

TEST_F(TechTest, ReopeningWindowOneClosesItSavingItsLayoutAndBuildsItFromItsOwnFile)
{
    writeChartLayout(configFile(QStringLiteral("TechSeg.dat")), 3);
    // A QPointer, because reopening closes this window and may delete it; it then reads as null
    // rather than dangling in the comparison below.
    QPointer<TechnicalAnalysisFrm> first = open(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(app->OpenTechFrame(-1));
    QCoreApplication::processEvents();
    TechnicalAnalysisFrm* second = window(0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    // The test itself wrote only the shared file, so this one comes from closing the first window,
    // and the second window is built from it.
    EXPECT_TRUE(QFileInfo::exists(configFile(QStringLiteral("TechSeg[0].dat"))));
    EXPECT_TRUE(app->techFrames().layoutPath().endsWith(QStringLiteral("TechSeg[0].dat")));
    EXPECT_EQ(views(second).size(), 3u);
    EXPECT_EQ(windowsOfIndex(0), 1);

    // Opened on a chosen commodity, the new window's views take it; it is pending no longer.
    const std::int64_t chosen = 0x1234;
    ASSERT_TRUE(app->techFrames().OpenOn(chosen));
    QCoreApplication::processEvents();
    ASSERT_NE(window(0), nullptr);
    for (RecordingView* v : views(window(0)))
        EXPECT_EQ(v->pendingSymbol(), chosen);
    EXPECT_EQ(app->pendingTechSymbol, 0);
    // Zero means no commodity, the same value the pending symbol returns to once it is consumed,
    // so there is nothing to open on.
    EXPECT_FALSE(app->techFrames().OpenOn(0));
}

TEST_F(TechTest, AWindowClosedWhileMinimisedKeepsItsLastGoodSizesAndShares)
{
    writeChartLayout(configFile(QStringLiteral("TechSeg.dat")), 4);
    ASSERT_NE(open(0), nullptr);
    closeWindow(0);
    const QString numbered = configFile(QStringLiteral("TechSeg[0].dat"));
    // The reference comes from an ordinary close, so any size taken from the minimised window
    // would show up as a difference.
    const QByteArray layout = bytesOf(numbered);

    TechnicalAnalysisFrm* w = open(0);
    ASSERT_NE(w, nullptr);
    w->showMinimized();
    QCoreApplication::processEvents();
    closeWindow(0);
    EXPECT_EQ(bytesOf(numbered), layout);
    SegLayout saved;
    ASSERT_TRUE(saved.LoadProportions(numbered + QStringLiteral(".pt")));
    ASSERT_FALSE(saved.proportions().empty());
    for (const _SEGPROITEM& p : saved.proportions()) {
        // The finite check rejects the NaN or infinity that dividing by an empty size gives, and
        // the comparison rejects panes collapsed to zero.
        EXPECT_TRUE(std::isfinite(p.widthShare) && p.widthShare > 0) << p.id;
        EXPECT_TRUE(std::isfinite(p.heightShare) && p.heightShare > 0) << p.id;
    }
}

TEST_F(TechTest, TheWindowCannotBeMadeSmallerThan640By480)
{
    TechnicalAnalysisFrm* w = open(1);
    ASSERT_NE(w, nullptr);
    // A window without a saved placement opens maximised, so it is restored first for the resize
    // to act on its normal size.
    w->showNormal();
    w->resize(300, 200);
    EXPECT_GE(w->width(), 640);
    EXPECT_GE(w->height(), 480);
}

TEST_F(TechTest, TheTitleIsTheWindowsNameAndNumberInTheUsersLanguage)
{
    const struct {
        const char* language;
        int index;
        const char16_t* title;
    } cases[] = {{"1033", 0, u"K Chart - 1"}, {"2052", 1, u"技术分析 - 2"}, {"1028", 4, u"技術分析 - 5"}};
    for (const auto& c : cases) {
        // Set before the open, because the title is expected in the language current at that
        // moment.
        qputenv("TESSEL_UI_LANGUAGE", c.language);
        TechnicalAnalysisFrm* w = open(c.index);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf16(c.title)) << c.language;
        closeWindow(c.index);
    }
    qunsetenv("TESSEL_UI_LANGUAGE");
}

// The layout the demo installs: a K-line chart over indicator charts, with the real chart views.
TEST_F(TechTest, AChartWindowShowsItsKLineChartOverIndicatorChartsAndItsPeriodButtonsMoveThem)
{
    // The real views must be registered before the window opens, as that is when the layout's
    // entries become views.
    ViewTypeTable::techFrame().registerClass(TVT_KLINE, &KLineView::create);
    ViewTypeTable::techFrame().registerClass(TVT_INDICATOR, &IndView::create);
    writeChartLayout(configFile(QStringLiteral("TechSeg.dat")), 6);
    // The charts open on the market index once the data centre lists it.
    ASSERT_TRUE(pump([this] {
        std::int32_t i = 0;
        return frame->quote()->GetHInfo(1, 0, u"999999", &i) != 0;
    }));
    TechnicalAnalysisFrm* w = open(0);
    ASSERT_NE(w, nullptr);
    std::vector<KLineView*> klines;
    std::vector<IndView*> indicators;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        if (auto* k = dynamic_cast<KLineView*>(child))
            klines.push_back(k);
        if (auto* i = dynamic_cast<IndView*>(child))
            indicators.push_back(i);
    }
    ASSERT_EQ(klines.size(), 1u);
    EXPECT_EQ(indicators.size(), 5u);
    // Waits for the history and at least one bar; a missing or different aux object counts as not
    // loaded yet, so polling goes on.
    auto loaded = [this](BarChartView* v) {
        return pump([v] {
            auto* aux = dynamic_cast<plotrix::BarChartAux*>(v->aux());
            return aux && aux->historyLoaded() && aux->series().count() > 0;
        });
    };
    ASSERT_TRUE(loaded(klines[0]));
    EXPECT_EQ(klines[0]->period().cycle, kCycleDay);

    // Stands for a press of the weekly button. Only the K-line is looked at first, then every
    // indicator, to show the change reaches the linked charts.
    w->funcBar().toolBar(ChartFuncBar::PeriodBar)->commandTriggered(50043);
    EXPECT_EQ(klines[0]->period().cycle, kCycleWeek);
    for (IndView* i : indicators)
        EXPECT_EQ(i->period().cycle, kCycleWeek) << "linked charts follow the period";
    ASSERT_TRUE(loaded(klines[0]));
    advance(200);
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/tech_window_charts.png"));

    // One click on "m1" is enough: the K-line shows one-minute bars of the day once they came.
    auto* aux = dynamic_cast<plotrix::BarChartAux*>(klines[0]->aux());
    ASSERT_NE(aux, nullptr);
    w->funcBar().toolBar(ChartFuncBar::PeriodBar)->commandTriggered(50037);
    EXPECT_EQ(klines[0]->period().cycle, kCycleMinute);
    EXPECT_EQ(klines[0]->period().sub, 1);
    // The weekly bars may still be in place right after the switch, so the cycle is checked as
    // well as the count. More than one bar is needed because the last two are compared below: with
    // 5 bars, indexes 4 and 3.
    ASSERT_TRUE(pump([aux] { return aux->series().cycle() == plotrix::BarSeries::MinuteCycle && aux->series().count() > 1; }));
    EXPECT_EQ(aux->series().gap(), 1);
    EXPECT_EQ(aux->series().barStart(aux->series().count() - 1) - aux->series().barStart(aux->series().count() - 2), 60);
    advance(200);
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/tech_window_m1.png"));
}
