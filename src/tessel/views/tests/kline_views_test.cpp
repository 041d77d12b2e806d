// The K-line, indicator and easy K-line views inside a real main frame logged in to the demo
// quote server: what a fresh view shows, what each keeps per position and per period, how the
// charts of one window follow each other (and those of another window do not), and the hand-over
// from a technical-analysis window to the easy K-line views.
#include "quote_view_test.h"

#include "basic/ktregistry.h"
#include "platform/msg_wnd.h"
#include "plotrix/chartaux/barchartaux.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/panes/drawforeg.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/layout/seg_layout.h"
#include "tessel/views/chart_link_records.h"
#include "tessel/views/chart_periods.h"
#include "tessel/views/detail_quote.h"
#include "tessel/views/easy_kline_view.h"
#include "tessel/views/ind_view.h"
#include "tessel/views/kline_view.h"
#include "linora/lineinfo.h"
#include "tessel/views/drawline_aux_record.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

using namespace tessel;

namespace {

// stock() is called with 0 to 2 below, so the market has to hold at least three undeleted stocks
// on exchange 1. If it held fewer, stock() would return 0.
constexpr int kStocks5 = 30;
constexpr std::uint32_t kSeed5 = 34;

// The application's SymbolAux with the sub exchange of one handle replaced: a symbol the data
// centre keeps no K-line data for.
class SubExchangeOverride : public platform::Dispatch {
public:
    // `real` is borrowed, not owned. It must outlive this object, and this object must outlive
    // every view whose context points at it.
    SubExchangeOverride(platform::Dispatch* real, std::int64_t handle, std::uint16_t subExchange)
        : real_(real), handle_(handle), sub_(subExchange)
    {
        // The handle is remembered here as well as passed on, because the kSExch getter has to
        // know which symbol is selected. The put succeeds only if the real object accepts the
        // handle, though current_ has changed by then either way.
        addProperty(quonda::symbolaux::kHandle, [this] { return platform::Variant(current_); },
                    [this](const platform::Variant& v) {
                        current_ = v.toInt64();
                        return real_->put(quonda::symbolaux::kHandle, v) == platform::S_OK;
                    });
        // With `handle` selected this answers `subExchange`; for any other handle the real object
        // answers for the symbol just passed on to it. For example, the override built with
        // stock(1) and 5 gives 5 for that stock and leaves stock(0) as it was.
        addProperty(quonda::symbolaux::kSExch, [this] { return current_ == handle_ ? platform::Variant(sub_) : real_->get(quonda::symbolaux::kSExch); }, {});
        addProperty(quonda::symbolaux::kName, [this] { return real_->get(quonda::symbolaux::kName); }, {});
    }

private:
    platform::Dispatch* real_;
    // handle_ is the symbol to disguise and stays fixed; current_ is the handle last put, 0 until
    // the first put.
    std::int64_t handle_, current_ = 0;
    std::uint16_t sub_;
};

// Counts the linked-chart records of each type sent on the bus.
struct BusCounter {
    // The members are built before this body runs, so wnd already has its handle when it is
    // entered in the application's list. The destructor takes it out again before wnd is
    // destroyed.
    explicit BusCounter(TesselApp& app) : app_(app) { app_.addHWnd(wnd.handle()); }
    ~BusCounter() { app_.delHWnd(wnd.handle()); }
    TesselApp& app_;
    // Declared before wnd so that it is destroyed after it, since the window's callback writes
    // here. A type that never arrived reads as 0.
    std::map<std::int32_t, int> counts;
    // The bus passes the address of its event in the LPARAM. Only the type is read, during the
    // call itself, and no pointer is kept.
    platform::MsgWnd wnd{nullptr, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM l) -> platform::LRESULT {
        if (msg == platform::WM_BUSEVENT)
            ++counts[reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(l))->Type];
        return 0;
    }};
};

} // namespace

// Fixture for the chart views. open() builds a view in a segment of the shared layout,
// techContext() says which window it belongs to, and send() puts records on the bus in a window's
// name. Tests delete the views they open, and do so before the platform::Wnd objects whose handles
// the contexts carry go out of scope.
class KLineViewsTest : public QuoteViewTest {
protected:
    KLineViewsTest() : QuoteViewTest(kStocks5, kSeed5) {}

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // code below would run on a half-built frame.
        if (HasFatalFailure())
            return;
        // This is a static member and outlives a test. A period chosen in an earlier test would
        // otherwise become the starting period of the next test's indicator views.
        KLineView::lastPeriodCommand = 0;
        frame->resize(1280, 900);
        frame->show();
        // Symbols arrive from the server some time after login. Until then index() gives 0, and a
        // view opened that early would have no index to show.
        ASSERT_TRUE(pump([this] { return index() != 0; }));
    }

    std::int64_t index()
    {
        std::int32_t i = 0;
        return frame->quote()->GetHInfo(1, 0, u"999999", &i);
    }
    // The n-th undeleted stock of exchange 1 in market order, counted from 0. `n--` stands last in
    // the condition, so only matching symbols count: stock(2) passes over two matches and returns
    // the third. The result is 0 if there are too few.
    std::int64_t stock(int n)
    {
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && !u.deleted && u.exch == 1 && n-- == 0)
                return handleOf(u);
        return 0;
    }
    // A context of a technical-analysis window `w` whose linked records carry `top`.
    ViewContext techContext(int w, const platform::Wnd& top)
    {
        ViewContext c = docs->viewContext();
        // The key is part of the position that settings are stored under. Contexts with the same
        // key and segment share settings, while topWindow decides whose bus records a view
        // follows.
        c.techKey = w;
        c.topWindow = top.handle();
        return c;
    }
    // A view in segment `segment` (-1: in none) of a window's layout.
    template <class View>
    View* open(ViewContext context = {}, QSize size = QSize(900, 420), int segment = -1)
    {
        // A context without an application means "an ordinary quote window", so the easy K-line
        // tests can pass {}.
        if (!context.app)
            context = docs->viewContext();
        // Adds empty items until lastId() has passed `segment`, so that find() below has an item
        // to return. For segment 2 it stops once lastId() is 3; items added for earlier views
        // stay.
        while (layout.lastId() <= segment)
            layout.append(_SEGITEM{});
        context.layout = &layout;
        auto* view = new View(frame, context);
        // The context carries no segment number, only the layout. The item's window pointer ties
        // the view to its segment, so it has to be set before OnInitialUpdate() runs.
        if (segment >= 0)
            layout.find(segment)->window = view;
        view->resize(size);
        view->OnInitialUpdate();
        view->show();
        return view;
    }
    static plotrix::CPlotrixCtrl& control(plotrix::CDPlotrix* chart) { return *static_cast<plotrix::CPlotrixCtrl*>(chart->control()); }
    // A reference to the live view data, not a copy: PlotRect, CursorIndex and Length read through
    // it later show the chart's state at that time.
    static plotrix::_CHARTVIEW& chartView(plotrix::CDPlotrix* chart) { return *control(chart).charts().foreg()->m_View; }
    static plotrix::BarChartAux& facade(platform::Dispatch* aux) { return *dynamic_cast<plotrix::BarChartAux*>(aux); }
    // Both conditions are needed: the history can be reported as loaded while the series still has
    // no bars. Tests that compare bars, cursors or lines wait for this first.
    bool loaded(BarChartView* view)
    {
        return pump([&] { return facade(view->aux()).historyLoaded() && facade(view->aux()).series().count() > 0; });
    }
    void sendBus(platform::BusType type, const platform::Wnd& from) { send(platform::BusEvent{type, 0, nullptr}, from); }
    template <class Record>
    void sendBus(platform::BusType type, const platform::Wnd& from, Record& record)
    {
        send(platform::BusEvent{type, sizeof record, &record}, from);
    }
    // The sender's handle travels in the WPARAM. The linked views use it to tell their own
    // window's records from another's, so `from` matters as much as the event.
    void send(platform::BusEvent event, const platform::Wnd& from)
    {
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(from.handle())), nullptr);
    }
    // One layout serves all views of a test, whichever window they belong to, so views that are
    // open together need different segments.
    SegLayout layout;
    // An empty name gives the folder with its closing slash, the form IndicatorFile() and
    // HandOverIndicatorFile() are given below.
    std::u16string config(const char16_t* name) const
    {
        return QString::fromStdString(app->paths().dataRoot).toStdU16String() + u"Quote/Config/" + name;
    }
    static bool exists(const std::u16string& file) { return QFile::exists(QString::fromStdU16String(file)); }
    static void save(QWidget* view, const char* name)
    {
        const QString scratch = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH"));
        EXPECT_TRUE(view->grab().toImage().save(scratch + "/" + name));
    }
    // The item a pop-up menu shows marked while it is open; the menu is then dismissed.
    static void closeNextPopup(std::vector<int>& marked)
    {
        // Call this before opening the menu. The zero timer fires once the open menu processes
        // events; armed afterwards it would come too late to look at the menu or close it.
        // `marked` is held by reference and must live until then, and it stays empty if no menu
        // came up.
        QTimer::singleShot(0, [&marked] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    if (a->isChecked())
                        marked.push_back(a->data().toInt());
                menu->close();
            }
        });
    }
};

// Opens three views one after another: a fresh one at key 0, a second at the same position that
// must find the first one's settings, and one at key 1 that must not.
TEST_F(KLineViewsTest, AFreshKLineViewShowsTheIndexDayChartAndKeepsItsSettingsPerPosition)
{
    platform::Wnd top;
    auto* view = open<KLineView>(techContext(0, top), QSize(1000, 560));
    EXPECT_EQ(view->symbol(), index());
    EXPECT_EQ(view->period().cycle, kCycleDay);
    EXPECT_EQ(view->period().sub, 1);
    EXPECT_EQ(view->driver().GetKLineType(), 1);
    EXPECT_EQ(view->driver().GetIndLineType(), 1);
    EXPECT_TRUE(view->funcBar().menuItem(ChartFuncBar::MainIndicatorMenu, 50058)->isChecked());
    EXPECT_TRUE(view->funcBar().menuItem(ChartFuncBar::PeriodMenu, 50042)->isChecked());
    EXPECT_FALSE(view->showDown());
    // Opening a view already records its period here, without a period command having been given.
    EXPECT_EQ(KLineView::lastPeriodCommand, 50042);
    ASSERT_TRUE(loaded(view));
    advance(100);
    save(view, "kline_view.png");

    // Style, indicator, period and the deduction display come back at the same position.
    view->OnCommand(50013);
    // Main indicator types count up from 50058, which is type 1: 50063 - 50057 = 6, the type
    // expected from the reopened view. In the same way 50013 gives K-line type 2, and 50014 gives
    // type 3 in the hand-over test.
    view->OnCommand(50063);
    view->OnCommand(50028);
    view->OnCommand(50043);
    EXPECT_TRUE(view->funcBar().menuItem(ChartFuncBar::PeriodMenu, 50043)->isChecked());
    EXPECT_FALSE(view->funcBar().menuItem(ChartFuncBar::PeriodMenu, 50042)->isChecked());
    delete view;
    auto* again = open<KLineView>(techContext(0, top));
    EXPECT_EQ(again->symbol(), index());
    EXPECT_EQ(again->period().cycle, kCycleWeek);
    EXPECT_EQ(again->driver().GetKLineType(), 2);
    EXPECT_EQ(again->driver().GetIndLineType(), 6);
    EXPECT_TRUE(again->showDown());
    EXPECT_TRUE(again->funcBar().menuItem(ChartFuncBar::MainIndicatorMenu, 50063)->isChecked());
    EXPECT_TRUE(again->funcBar().menuItem(ChartFuncBar::KLineChartMenu, 50028)->isChecked());
    delete again;

    // Another position keeps its own settings; the pending symbol of a window opening wins.
    app->pendingTechSymbol = stock(0);
    // The pending symbol is read while the view opens, so it is set just before and cleared right
    // after; otherwise views opened later would start with it too.
    auto* other = open<KLineView>(techContext(1, top));
    app->pendingTechSymbol = 0;
    EXPECT_EQ(other->symbol(), stock(0));
    // Key 0 was left on the week chart, so the day period here shows that nothing leaked between
    // the positions.
    EXPECT_EQ(other->period().cycle, kCycleDay);
    delete other;
}

// Three stored counts differ only in the width of their value. The 8-byte 300 and the 2-byte 50
// are passed over and leave the default of 100, while the 4-byte 250 is taken.
TEST_F(KLineViewsTest, BarCountsAreReadOnlyFromFourByteValues)
{
    {
        // The inner block closes the key before Read() opens it.
        KtRegistry config(u"Tessel\\Config");
        config.WriteInt64(u"CountDay", 300);
        config.WriteInt(u"CountWeek", 250);
        config.WriteWord(u"CountMin", 50);
    }
    BarCounts counts;
    counts.Read();
    EXPECT_EQ(counts.day, 100);
    EXPECT_EQ(counts.week, 250);
    EXPECT_EQ(counts.minute, 100);
    EXPECT_EQ(counts.forCycle(kCycleWeek), 250);
    EXPECT_EQ(counts.forCycle(0), 100);
}

// A view keeps one indicator file per period and writes the file of the period it is leaving, not
// of the one it enters.
TEST_F(KLineViewsTest, EachPeriodKeepsItsOwnIndicatorFile)
{
    platform::Wnd top;
    auto* view = open<KLineView>(techContext(0, top));
    const std::u16string dir = config(u"");
    // The view's segment is -1 here: the numbers are separated by minus signs all the same.
    EXPECT_EQ(IndicatorFile(dir, 0, -1, {kCycleMinute, 5}), dir + u"IndData[0--1-15-5].dat");
    // The parts are window key, segment, cycle and multiplier. Here -1, 3, the day cycle 16 and 1
    // give [-1-3-16-1].
    EXPECT_EQ(IndicatorFile(dir, -1, 3, {kCycleDay, 1}), dir + u"IndData[-1-3-16-1].dat");
    const std::u16string day = IndicatorFile(dir, 0, -1, {kCycleDay, 1});
    const std::u16string fiveMinutes = IndicatorFile(dir, 0, -1, {kCycleMinute, 5});
    // Removed first so that finding it after the next command proves that the change of period
    // wrote it.
    QFile::remove(QString::fromStdU16String(day));
    view->OnCommand(50038);
    EXPECT_TRUE(exists(day)) << "leaving a period saves its file";
    EXPECT_FALSE(exists(fiveMinutes));
    EXPECT_EQ(view->period().cycle, kCycleMinute);
    EXPECT_EQ(view->period().sub, 5);
    // The number of bars asked for changes with the period: it is now the count kept for minute
    // charts.
    EXPECT_EQ(facade(view->aux()).GetHistLong(), std::uint32_t(view->barCounts().minute));
    view->OnCommand(50042);
    EXPECT_TRUE(exists(fiveMinutes));
    delete view;
}

// `kline` and `linked` share a key and a top window, while `stranger` has its own of both. Every
// change is checked twice: that it reached `linked` and that it did not reach `stranger`.
TEST_F(KLineViewsTest, LinkedChartsFollowOneWindowWithoutEcho)
{
    platform::Wnd top, otherTop;
    auto* kline = open<KLineView>(techContext(0, top), QSize(900, 420), 2);
    auto* linked = open<IndView>(techContext(0, top), QSize(900, 200), 3);
    auto* stranger = open<IndView>(techContext(1, otherTop), QSize(900, 200), 4);
    ASSERT_TRUE(loaded(kline) && loaded(linked) && loaded(stranger));
    advance(100);
    // Laid out as on screen: each chart's plot ends at its price axis.
    for (BarChartView* view : std::initializer_list<BarChartView*>{kline, linked, stranger})
        control(view->chart()).grab();
    // Created only after loading and the first paint, so the counts below start from zero with the
    // cursor move.
    BusCounter bus(*app);

    // A cursor move: one record out, applied by the linked chart without sending it back.
    plotrix::_CHARTVIEW& k = chartView(kline->chart());
    // The middle of the plot, well away from the price axis and the edges, so that the cursor
    // lands inside the chart.
    const int x = (k.PlotRect.left + k.PlotRect.right) / 2, y = (k.PlotRect.top + k.PlotRect.bottom) / 2;
    const int strangerCursor = chartView(stranger->chart()).CursorIndex;
    control(kline->chart()).TrackCursor(0, x, y);
    EXPECT_EQ(chartView(linked->chart()).CursorIndex, k.CursorIndex);
    EXPECT_EQ(chartView(stranger->chart()).CursorIndex, strangerCursor);
    // If the linked chart sent on what it received, the count would rise above 2.
    EXPECT_EQ(bus.counts[platform::BUS_CHARTDATA], 2) << "the cursor and the bar under it, once each";

    // A period, a zoom and an interval reach the linked chart only.
    kline->OnCommand(50043);
    EXPECT_EQ(linked->period().cycle, kCycleWeek);
    EXPECT_EQ(stranger->period().cycle, kCycleDay);
    EXPECT_EQ(bus.counts[platform::BUS_CHARTDATA2], 1);
    // The linked view's period changes at once, but its bars have to be fetched. Waiting until
    // both series have the same cycle keeps the length checks below from running on the old day
    // bars.
    ASSERT_TRUE(pump([&] { return facade(linked->aux()).series().cycle() == facade(kline->aux()).series().cycle(); }));
    // The second value is the number of bars to show, which the linked chart's Length must take
    // over.
    ChartIntervalRecord interval{2, 30};
    sendBus(platform::BUS_INTERVAL, top, interval);
    EXPECT_EQ(chartView(linked->chart()).Length, 30);
    EXPECT_NE(chartView(stranger->chart()).Length, 30);
    // Taken before the zoom, because equal lengths alone would also hold if 50004 had changed
    // nothing.
    const int before = chartView(linked->chart()).Length;
    kline->OnCommand(50004);
    EXPECT_EQ(chartView(linked->chart()).Length, chartView(kline->chart()).Length);
    EXPECT_NE(chartView(linked->chart()).Length, before);

    // A new indicator view starts in the period the K-line charts last chose.
    auto* late = open<IndView>(techContext(0, top), QSize(900, 200), 5);
    // The week comes from KLineView::lastPeriodCommand, set by 50043 above. SetUp() resets it, so
    // this does not depend on other tests.
    EXPECT_EQ(late->period().cycle, kCycleWeek);
    delete late;
    delete stranger;
    delete linked;
    delete kline;
}

// The symbol changes in both views while the bars stay those of the previous one. The message must
// come once for the window, not once for each view.
TEST_F(KLineViewsTest, ASymbolWithoutKLineDataIsKeptButNotShown)
{
    platform::Wnd top;
    const std::int64_t noChart = stock(1);
    // Declared before the views, which reach it through their context until they are deleted at
    // the end of the test.
    SubExchangeOverride symbols(docs->viewContext().symbolAux, noChart, 5);
    ViewContext context = techContext(0, top);
    context.symbolAux = &symbols;
    auto* kline = open<KLineView>(context, QSize(900, 420), 2);
    auto* ind = open<IndView>(context, QSize(900, 200), 3);
    ASSERT_TRUE(loaded(kline) && loaded(ind));
    const int bars = facade(kline->aux()).series().count();

    sendSymbol(noChart, frame->busWindow());
    EXPECT_EQ(kline->symbol(), index()) << "another window's symbol is not followed";
    // Compared as a difference, since the fixture's recorder may already hold messages from
    // opening the views.
    const auto shown = boxes.calls().size();
    sendSymbol(noChart, top.handle());
    EXPECT_EQ(kline->symbol(), noChart);
    EXPECT_EQ(ind->symbol(), noChart);
    ASSERT_EQ(boxes.calls().size(), shown + 1) << "only the K-line view tells the user";
    EXPECT_EQ(boxes.calls().back().text, u"This commodity without K chart");
    // Gives a wrongly started reload time to arrive; checked at once, the unchanged count would
    // prove little.
    advance(300);
    EXPECT_EQ(facade(kline->aux()).series().count(), bars) << "the chart keeps its data";
    sendSymbol(noChart, top.handle());
    EXPECT_EQ(boxes.calls().size(), shown + 1) << "the same symbol again does nothing";

    // A symbol with K-line data is followed again afterwards, so the refused one leaves nothing
    // blocked.
    sendSymbol(stock(0), top.handle());
    EXPECT_EQ(kline->symbol(), stock(0));
    delete ind;
    delete kline;
}

TEST_F(KLineViewsTest, AnIndicatorViewTakesItsSegmentsDefaultIndicatorAndOffersTheRest)
{
    platform::Wnd top;
    auto* view = open<IndView>(techContext(0, top), QSize(900, 300), 3);
    EXPECT_EQ(view->segmentNumber(), 3);
    // Sub-indicator types are the command less 50076: 50088 gives 12, the default of segment 3,
    // and 50097 below gives 21.
    EXPECT_EQ(view->driver().GetLineType(), 12);
    EXPECT_TRUE(view->funcBar().menuItem(ChartFuncBar::SubIndicatorMenu, 50088)->isChecked());
    ASSERT_TRUE(loaded(view));
    advance(100);
    save(view, "ind_view.png");

    // The right-click menu marks the current indicator; a chosen one stays at the position.
    view->OnCommand(50097);
    std::vector<int> marked;
    closeNextPopup(marked);
    view->OnContextMenu(QPoint(100, 100));
    EXPECT_EQ(marked, std::vector<int>{50097});
    delete view;
    auto* again = open<IndView>(techContext(0, top), QSize(900, 300), 3);
    EXPECT_EQ(again->driver().GetLineType(), 21);
    delete again;
}

// The hand-over goes through files and a bus event. Command 50074 in a technical-analysis view
// stores its period, style or indicator and copies its indicator files, and the open easy view
// reads them when the event comes. Nothing is pumped in between, so the effect has to be there
// when OnCommand() returns.
TEST_F(KLineViewsTest, TheHandOverReachesTheEasyKLineViewAtOnce)
{
    platform::Wnd top;
    auto* easy = open<EasyKLineView>({}, QSize(900, 100));
    EXPECT_EQ(easy->chart()->height(), 66);
    // The upper chart takes 66 of the 100 pixels and the lower one the remaining 34, starting
    // where the upper ends.
    EXPECT_EQ(easy->lowerChart()->height(), 34);
    EXPECT_EQ(easy->lowerChart()->y(), 66);
    EXPECT_EQ(easy->symbol(), 0) << "without a stored symbol the view stays empty";
    EXPECT_EQ(facade(easy->klineDriver().object()).series().count(), 0);

    auto* kline = open<KLineView>(techContext(0, top), QSize(900, 420), 2);
    auto* ind = open<IndView>(techContext(0, top), QSize(900, 200), 3);
    // Sent to the K-line view only. The indicator view has the same top window and follows to the
    // week, which is why its own hand-over below also gives kCycleWeek.
    kline->OnCommand(50043);
    kline->OnCommand(50014);
    kline->OnCommand(50060);
    ind->OnCommand(50087);
    kline->OnCommand(50074);
    EXPECT_EQ(easy->klineDriver().GetCycleType(), std::make_pair(std::uint8_t(kCycleWeek), std::uint8_t(1)));
    EXPECT_EQ(easy->klineDriver().GetKLineType(), 3);
    EXPECT_EQ(easy->klineDriver().GetIndLineType(), 3);
    ind->OnCommand(50074);
    EXPECT_EQ(easy->indicatorDriver().GetLineType(), 11);
    EXPECT_EQ(easy->indicatorDriver().GetCycleType().first, kCycleWeek);
    for (const ChartPeriod& p : kChartPeriods) {
        const std::u16string dir = config(u"");
        // Existence is compared rather than required: a period never used has no file on either
        // side. EK files match the K-line view's segment 2, EI files the indicator view's segment
        // 3.
        EXPECT_EQ(exists(HandOverIndicatorFile(dir, u"IndDataEK", p)), exists(IndicatorFile(dir, 0, 2, p)));
        EXPECT_EQ(exists(HandOverIndicatorFile(dir, u"IndDataEI", p)), exists(IndicatorFile(dir, 0, 3, p)));
    }
    // The comparison above would also hold if no file existed at all, so one is checked by name:
    // 17 is the week cycle, 1 its multiplier.
    EXPECT_TRUE(exists(config(u"IndDataEK[17-1].dat")));

    // A hand-over file without an indicator gives indicator 0.
    QFile::remove(QString::fromStdU16String(config(u"KToEk.dat")));
    // The old file goes first, or the indicator 11 handed over before would still be in it. The
    // new one holds the period alone.
    ASSERT_TRUE(HandOver::Write(config(u"KToEk.dat"), u"CycelType", kCycleMonth));
    // The event carries no record; it only tells the easy view to read the file again.
    sendBus(platform::BUS_CMD50074, top);
    EXPECT_EQ(easy->indicatorDriver().GetLineType(), 0);
    EXPECT_EQ(easy->klineDriver().GetCycleType().first, kCycleMonth);

    // The easy view follows its own quote window's symbol and writes its period back at the end.
    sendSymbol(stock(0), frame->busWindow());
    // The easy view was opened with the quote window's context, so it follows symbols sent from
    // the frame's bus window and not those sent from `top`.
    EXPECT_EQ(easy->symbol(), stock(0));
    easy->OnCommand(33180);
    EXPECT_EQ(easy->klineDriver().GetCycleType(), std::make_pair(std::uint8_t(kCycleMinute), std::uint8_t(5)));
    EXPECT_EQ(easy->indicatorDriver().GetCycleType(), easy->klineDriver().GetCycleType());
    delete easy;
    // Read only after the delete, because the view writes its period when it ends: the 5 is the
    // 5-minute period chosen by 33180, replacing the month written above.
    EXPECT_EQ(HandOver::Read(config(u"KToEk.dat")).sub, 5);
    delete ind;
    delete kline;
}

TEST_F(KLineViewsTest, AnEasyKLineViewShowsItsQuoteWindowsSymbolInBothCharts)
{
    auto* easy = open<EasyKLineView>({}, QSize(900, 540));
    sendSymbol(stock(2), frame->busWindow());
    // The two charts load separately, so both series are awaited.
    ASSERT_TRUE(pump([&] {
        return facade(easy->klineDriver().object()).series().count() > 0 &&
               facade(easy->indicatorDriver().object()).series().count() > 0;
    }));
    std::vector<int> marked;
    closeNextPopup(marked);
    easy->OnContextMenu(QPoint(100, 100));
    EXPECT_EQ(marked, std::vector<int>{33184}) << "the day period is marked";
    advance(100);
    save(easy, "easy_kline_view.png");
    delete easy;
    auto* again = open<EasyKLineView>({}, QSize(900, 540));
    // The symbol was stored by the first view. In the hand-over test nothing had been stored, and
    // the view stayed at 0.
    EXPECT_EQ(again->symbol(), stock(2));
    delete again;
}

TEST_F(KLineViewsTest, TheViewsAreEnteredInTheirWindowsViewTypes)
{
    ViewContext quoteWindow = docs->viewContext();
    ViewContext techWindow = quoteWindow;
    // The key alone makes this a technical-analysis window; otherwise the two contexts are equal.
    techWindow.techKey = 0;
    const struct {
        const ViewContext& context;
        int type;
        ViewClass want;
    } cases[] = {{techWindow, TVT_KLINE, &KLineView::create},
                 {techWindow, TVT_INDICATOR, &IndView::create},
                 {quoteWindow, VT_EASY_KLINE, &EasyKLineView::create},
                 {quoteWindow, VT_DETAIL_BOTH, &DetailQuote::create}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewClassForType(1, c.type, c.context), c.want) << c.type;
}

namespace {

// Marks every shown line placed, as the mouse would have left it.
void placeAll(const KLineView& view)
{
    // GetLineCount(3) counts the lines of the current chart. A line left unplaced would be
    // replaced by the next tool, so tests that gather several lines call this after every command.
    // The const_cast is needed because shownLine() gives read-only access.
    for (std::uint32_t i = 0; std::int32_t(i) < view.lines().GetLineCount(3); ++i)
        const_cast<linora::LineHeader*>(shownLine(view, i))->state = linora::kIdle;
}

} // namespace

// Checks the tools by line type and count: starting a tool adds a line of its type at once, even
// before it is placed, and the delete commands differ in which lines they take.
TEST_F(KLineViewsTest, TheDrawingCommandsStartTheirToolsAndDeleteLines)
{
    platform::Wnd top;
    auto* view = open<KLineView>(techContext(0, top), QSize(1000, 560));
    ASSERT_TRUE(loaded(view));
    const penlet::LinoraToolDriver& lines = view->lines();
    ASSERT_EQ(lines.GetLineCount(1), 9) << "the tool binds the program folder's library";
    // The line menu the view opens over a selected line.
    QMenu* lineMenu = frame->contextPopup(10);
    ASSERT_NE(lineMenu, nullptr);
    ASSERT_EQ(lineMenu->actions().size(), 2);
    EXPECT_EQ(lineMenu->actions()[0]->data().toInt(), 33023);
    EXPECT_EQ(lineMenu->actions()[1]->data().toInt(), 33017);
    EXPECT_TRUE(lineMenu->actions()[0]->isEnabled());
    EXPECT_TRUE(lineMenu->actions()[1]->isEnabled());

    // 50051 is the Fibonacci tool, 50052 the Gann fan; a new tool replaces a line still placed.
    view->OnCommand(50051);
    ASSERT_EQ(lines.GetLineCount(3), 1);
    EXPECT_EQ(shownLine(*view, 0)->type, 9u);
    // False while a line is still being placed; it is true again once no tool is active, as the
    // end of this test checks.
    EXPECT_FALSE(lines.PutIsDef());
    view->OnCommand(50052);
    ASSERT_EQ(lines.GetLineCount(3), 1);
    EXPECT_EQ(shownLine(*view, 0)->type, 8u);
    view->OnCommand(50055);
    EXPECT_EQ(lines.GetLineCount(3), 0) << "50055 only clears the line being placed";

    // 50053 removes every line but the texts, 50054 the texts.
    for (int command : {50007, 50045, 50007, 50049}) {
        // Alternates texts with other lines. The four lines are two of type 1 and two others, so
        // 50053 must leave exactly the two texts for 50054.
        view->OnCommand(command);
        placeAll(*view);
    }
    ASSERT_EQ(lines.GetLineCount(3), 4);
    view->OnCommand(50053);
    ASSERT_EQ(lines.GetLineCount(3), 2);
    EXPECT_EQ(shownLine(*view, 0)->type, 1u);
    EXPECT_EQ(shownLine(*view, 1)->type, 1u);
    view->OnCommand(50054);
    EXPECT_EQ(lines.GetLineCount(3), 0);

    // The Delete command removes the selected lines, 50008 and 50127 all of them.
    for (int command : {50045, 50046, 50047}) {
        view->OnCommand(command);
        placeAll(*view);
    }
    // The three lines have types 2, 3 and 4 in order of command. With the first two selected,
    // 33017 must leave only type 4.
    const_cast<linora::LineHeader*>(shownLine(*view, 0))->state = linora::kSelected;
    const_cast<linora::LineHeader*>(shownLine(*view, 1))->state = linora::kSelected;
    view->OnCommand(33017);
    ASSERT_EQ(lines.GetLineCount(3), 1);
    EXPECT_EQ(shownLine(*view, 0)->type, 4u);
    // The remaining line is not selected, which shows that 50127 does not depend on the selection.
    view->OnCommand(50127);
    EXPECT_EQ(lines.GetLineCount(3), 0);
    EXPECT_TRUE(lines.PutIsDef());
    delete view;
}

// First fills the day chart to the limit of 50 and tries one more tool, then clears it and shows
// that lines belong to the period they were drawn in.
TEST_F(KLineViewsTest, AtFiftyLinesNoToolStartsAndAPeriodShowsOnlyItsOwnLines)
{
    platform::Wnd top;
    auto* view = open<KLineView>(techContext(0, top), QSize(1000, 560));
    ASSERT_TRUE(loaded(view));
    const penlet::LinoraToolDriver& lines = view->lines();
    for (int i = 0; i < 50; ++i) {
        view->OnCommand(50046);
        placeAll(*view);
    }
    ASSERT_EQ(lines.GetLineCount(3), 50);
    int dialogs = 0;
    // A static hook in place of the dialog, so that nothing waits for input. It refers to the
    // local `dialogs` and therefore has to be cleared again before the test ends.
    KLineView::lineEditDialog = [&dialogs](KLineView&) { ++dialogs; };
    {
        // Hides the fixture's recorder of the same name for this block, so the count starts at 0
        // and must be exactly 1.
        platform::MessageBoxRecorder boxes;
        view->OnCommand(50050);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, u"Limit up, Please delete some saved line");
    }
    KLineView::lineEditDialog = nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(lines.GetLineCount(3), 50) << "no tool started";
    EXPECT_EQ(lines.GetLineCount(2), 50);

    // The lines belong to the day chart: the week chart has none, the day chart all of them.
    view->OnCommand(50008);
    view->OnCommand(50045);
    placeAll(*view);
    ASSERT_EQ(lines.GetLineCount(3), 1);
    view->OnCommand(50043);
    EXPECT_EQ(lines.GetLineCount(3), 0);
    // Drawn on the week chart with another tool, so the types tell the periods apart: type 3
    // belongs to the week and type 2 to the day.
    view->OnCommand(50046);
    placeAll(*view);
    EXPECT_EQ(lines.GetLineCount(3), 1);
    EXPECT_EQ(shownLine(*view, 0)->type, 3u);
    view->OnCommand(50042);
    ASSERT_EQ(lines.GetLineCount(3), 1);
    EXPECT_EQ(shownLine(*view, 0)->type, 2u);
    const auto* aux = reinterpret_cast<const DrawLineAuxRecord*>(
        static_cast<std::intptr_t>(lines.tool()->call(penlet::linoratool::kGetItemAuxInfo, {platform::Variant(0u), platform::Variant(3u)}).toInt64()));
    ASSERT_NE(aux, nullptr);
    EXPECT_EQ(std::u16string(aux->code), u"999999");
    EXPECT_EQ(aux->periodKind, kCycleDay);
    EXPECT_EQ(aux->multiplier, 1);
    EXPECT_EQ(aux->exch, 1);
    delete view;
}

TEST_F(KLineViewsTest, TheLinesOfAPositionComeBackWhenAViewOpensThereAgain)
{
    platform::Wnd top;
    auto* view = open<KLineView>(techContext(0, top), QSize(1000, 560));
    ASSERT_TRUE(loaded(view));
    for (int command : {50046, 50051}) {
        view->OnCommand(command);
        placeAll(*view);
    }
    ASSERT_EQ(view->lines().GetLineCount(3), 2);
    const QString file = QString::fromStdU16String(view->positionFile(u"KLineDraw"));
    // Key 0 and segment -1 give [0-1] here, with a single minus sign, whereas the indicator files
    // of the same position begin [0--1.
    EXPECT_TRUE(file.endsWith(QStringLiteral("Quote/Config/KLineDraw[0-1].dat"))) << file.toStdString();
    delete view;
    EXPECT_TRUE(QFile::exists(file));

    view = open<KLineView>(techContext(0, top), QSize(1000, 560));
    ASSERT_TRUE(loaded(view));
    ASSERT_EQ(view->lines().GetLineCount(3), 2);
    EXPECT_EQ(shownLine(*view, 0)->type, 3u);
    EXPECT_EQ(shownLine(*view, 1)->type, 9u);
    // With every line deleted the file goes too.
    view->OnCommand(50008);
    // The file of a position without lines is removed when its view goes, so an old file cannot
    // bring deleted lines back.
    delete view;
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(KLineViewsTest, LinesAreDrawnWithTheMouseOnTheLiveChart)
{
    platform::Wnd top;
    auto* view = open<KLineView>(techContext(0, top), QSize(1200, 640));
    ASSERT_TRUE(loaded(view));
    advance(100);
    plotrix::CPlotrixCtrl& chart = control(view->chart());
    chart.grab(); // the first full paint hands the tool its geometry
    const plotrix::RectL& r = chartView(view->chart()).PlotRect;
    // The top 16 pixels of the plot are left out, so the percentages used by at() refer to the
    // area below them.
    const QRect plot(r.left, r.top + 16, r.right - r.left, r.bottom - r.top - 16);
    ASSERT_GT(plot.width(), 400);
    const auto at = [&plot](int x, int y) { return plot.topLeft() + QPoint(plot.width() * x / 100, plot.height() * y / 100); };
    const auto send = [&chart](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(p), QPointF(chart.mapToGlobal(p)), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &e);
    };
    // A move comes first, as with a real mouse. On the release the button is named as the cause
    // but is no longer among those held down.
    const auto click = [&send](QPoint p) {
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    };
    struct Placing {
        int command;
        std::vector<QPoint> points;
    };
    // A text needs one click, 50049 and 50050 need three and the others two. Too few points would
    // leave a line unfinished, and the next command would replace it.
    const Placing lines[] = {
        {50007, {at(4, 6)}},
        {50045, {at(5, 80), at(20, 60)}},
        {50046, {at(25, 85), at(35, 75)}},
        {50047, {at(40, 10), at(50, 20)}},
        {50048, {at(45, 90), at(60, 70)}},
        {50049, {at(8, 30), at(20, 22), at(20, 40)}},
        {50050, {at(65, 55), at(78, 50), at(78, 62)}},
        {50052, {at(55, 95), at(70, 75)}},
        {50051, {at(82, 15), at(82, 45)}},
    };
    for (const Placing& p : lines) {
        view->OnCommand(p.command);
        for (QPoint point : p.points)
            click(point);
        // One more move after the last click: a finished line must stay as it is and not follow
        // the pointer.
        send(QEvent::MouseMove, p.points.back() + QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    }
    const penlet::LinoraToolDriver& tool = view->lines();
    ASSERT_EQ(tool.GetLineCount(3), 9);
    for (std::uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(shownLine(*view, i)->state, linora::kIdle) << i;
    EXPECT_TRUE(tool.PutIsDef());
    save(view, "kline_view_lines.png");

    // A click on the segment selects it; the Delete key removes it.
    const QPoint middle = (at(5, 80) + at(20, 60)) / 2;
    click(middle);
    EXPECT_EQ(shownLine(*view, 1)->state, linora::kSelected);
    view->OnCommand(33017);
    EXPECT_EQ(tool.GetLineCount(3), 8);
    delete view;
}

TEST_F(KLineViewsTest, ClicksTheWindowDeliversDrawALineAndAText)
{
    // The mouse as a trader's hand gives it: events reach the window, which hands them to the
    // widget under the pointer (not sent to the chart itself).
    platform::Wnd top;
    auto* view = open<KLineView>(techContext(0, top), QSize(760, 520));
    ASSERT_TRUE(loaded(view));
    advance(100);
    view->raise();
    plotrix::CPlotrixCtrl& chart = control(view->chart());
    chart.grab();
    QWidget* top_level = chart.window();
    QWindow* window = top_level->windowHandle();
    ASSERT_NE(window, nullptr);
    const plotrix::RectL& r = chartView(view->chart()).PlotRect;
    const QRect plot(r.left, r.top + 16, r.right - r.left, r.bottom - r.top - 16);
    const auto at = [&](int x, int y) {
        // Events sent to a window use the window's coordinates, so the chart position is mapped to
        // the top-level widget.
        return chart.mapTo(top_level, plot.topLeft() + QPoint(plot.width() * x / 100, plot.height() * y / 100));
    };
    // Something lying over the chart would take the clicks, and the counts below would then fail
    // without showing why.
    ASSERT_EQ(top_level->childAt(at(10, 70)), &chart) << "the chart is the widget under the pointer";
    const auto click = [&](QPoint p) {
        QTest::mouseMove(window, p);
        QTest::mouseClick(window, Qt::LeftButton, {}, p);
    };

    const penlet::LinoraToolDriver& tool = view->lines();
    for (int command : {50045, 50007}) {
        // The count before the command is also the index of the line it adds: 0 for the line, then
        // 1 for the text.
        const std::int32_t before = tool.GetLineCount(3);
        view->OnCommand(command);
        if (command == 50045) {
            click(at(10, 70));
            // A move between the two clicks, with no button held, passes through the state in
            // which the second point follows the pointer.
            QTest::mouseMove(window, at(25, 50));
            click(at(40, 30));
        } else {
            click(at(60, 20));
        }
        // Moves away before checking, so that a line still attached to the pointer would show up
        // as not idle.
        QTest::mouseMove(window, at(70, 60));
        ASSERT_EQ(tool.GetLineCount(3), before + 1) << command;
        EXPECT_EQ(shownLine(*view, std::uint32_t(before))->state, linora::kIdle) << command;
    }
    save(view, "kline_view_window_clicks.png");
    delete view;
}
