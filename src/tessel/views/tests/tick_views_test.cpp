// The two intraday views inside a real main frame logged in to the demo quote server: the strip
// and the side list, the commodity they follow, the switches and the commodity they keep per
// position, ordering at the last price, and the six markets of the market view.
#include "tessel/watchwin/add_user_com.h"
#include "quote_view_test.h"
#include "recording_com_order.h"

#include "plotrix/control/plotrixctrl.h"
#include "plotrix/intraday/drawtick.h"
#include "tessel/child/child_frame.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/tech_frames.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/layout/noset_view.h"
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/exp_tick_view.h"
#include "tessel/views/intensity_view.h"
#include "tessel/views/tick_side_list.h"
#include "tessel/views/tick_view.h"

#include "linora/lineinfo.h"
#include "platform/gdi.h"
#include "tessel/views/drawline_aux_record.h"
#include "quonda/drivers/dispids.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <typeinfo>

using namespace tessel;

namespace {

constexpr int kStocks4 = 30;
constexpr std::uint32_t kSeed4 = 23;

} // namespace

class TickViewsTest : public QuoteViewTest {
protected:
    TickViewsTest() : QuoteViewTest(kStocks4, kSeed4) {}

    // Quotes five times as often as the demo's. The market clock keeps the wall clock's pace from
    // the open: the line comes from the day's minute bars the server has, and a clock ten market
    // minutes a second ran through the day in two minutes, so a test that a loaded machine kept
    // that long past its server's start met the next day, whose index had no last price yet.
    QStringList simArguments() const override
    {
        return QuoteViewTest::simArguments() + QStringList{"--quote-rate", "20"};
    }

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        if (HasFatalFailure())
            return;
        frame->resize(1280, 900);
        frame->show();
        ASSERT_TRUE(pump([this] { return find(2, 2, u"FITX") != 0; }));
    }

    std::int64_t find(std::uint16_t exch, std::uint16_t sexc, const std::u16string& code)
    {
        std::int32_t index = 0;
        return frame->quote()->GetHInfo(exch, sexc, code, &index);
    }
    // The commodity's trading notes as a symbol object reads them: empty until the second
    // symbol records, which come after the first ones, have arrived.
    std::u16string tradingNotes(std::int64_t hInfo)
    {
        const std::unique_ptr<platform::Dispatch> symbol =
            platform::ClassTable::process().create(quonda::symbolaux::kClsid);
        if (!symbol)
            return {};
        symbol->put(quonda::symbolaux::kOcxHandle, platform::Variant(frame->quote()->GetHandle()));
        symbol->put(quonda::symbolaux::kHandle, platform::Variant(hInfo));
        return symbol->get(quonda::symbolaux::kSinf).toBstr();
    }
    static plotrix::DrawTick& tickChart(ChartView* view)
    {
        return *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control())->charts().tick();
    }
    // Quotes stream until the view's chart has a last price and `minutes` minutes of line.
    bool live(TickChartView* view, int minutes = 5)
    {
        sim.command("quotes start");
        return pump([&] {
            const plotrix::DrawTick& m = tickChart(view);
            return !std::isnan(view->tickAux()->call(9, {platform::Variant(std::int16_t(4))}).toDouble()) &&
                   m.m_MinData != nullptr && m.m_CurMinute >= minutes;
        });
    }
};

TEST_F(TickViewsTest, TheStripHoldsTheContestGaugeOnlyInItsEditionAndTheButtonOpensTheSideList)
{
    const struct {
        const char* edition;
        QRect contest;
    } cases[] = {{"Demo", QRect(0, 405, 0, 0)}, {"ZQ-Prime", QRect(0, 405, 860, 15)}};
    // The list shows what is known when the commodity changes: the future's notes first.
    ASSERT_TRUE(pump([this] { return !tradingNotes(find(2, 2, u"FITX")).empty(); }));
    for (const auto& c : cases) {
        writeConfigIni(std::string("[MenuInfo]\r\nType=") + c.edition + "\r\n");
        auto* view = open<TickView>(); // the first on a fresh profile, the second where it left off
        EXPECT_EQ(view->commodity(), &c == cases ? find(1, 0, u"999999") : find(2, 2, u"FITX"));
        EXPECT_EQ(view->chart()->geometry(), QRect(0, 0, 900, 405)) << c.edition;
        EXPECT_EQ(view->contestChart()->geometry(), c.contest) << c.edition;
        EXPECT_EQ(view->sideButton()->geometry(), QRect(860, 405, 40, 15)) << c.edition;
        EXPECT_EQ(view->sideButton()->text(), ">>");
        // Without the gauge the strip left of the button shows the menu colour.
        const QColor menu = platform::toQColor(platform::sysColor(platform::SysColor::Menu, view->palette()));
        EXPECT_EQ(view->grab().toImage().pixelColor(20, 412) == menu, c.contest.isEmpty()) << c.edition;

        view->sideButton()->click();
        ASSERT_NE(view->sideList(), nullptr);
        EXPECT_EQ(view->sideList()->geometry(), QRect(760, 0, 141, 420));
        EXPECT_EQ(view->chart()->geometry(), QRect(0, 0, 760, 405));
        EXPECT_EQ(view->sideButton()->geometry(), QRect(720, 405, 40, 15));
        EXPECT_EQ(view->sideList()->headerItem()->text(0), "Trading Info");
        if (&c == cases) {
            EXPECT_EQ(view->sideList()->rows(), QStringList{"--"}) << "the index has no trading notes";
            sendSymbol(find(2, 2, u"FITX"), frame->busWindow());
        }
        // The future's notes, one row per piece (in the interface's script).
        const QStringList rows = view->sideList()->rows();
        ASSERT_EQ(rows.size(), 3) << rows.join('|').toStdString();
        EXPECT_TRUE(rows[1].contains("200")) << rows[1].toStdString();
        // A list filled before the second symbol records came fills again when they arrive.
        view->sideList()->fill(u"");
        ASSERT_EQ(view->sideList()->rows(), QStringList{"--"});
        sendNotice(9, 17, 0);
        EXPECT_EQ(view->sideList()->rows(), rows);

        view->sideButton()->click();
        EXPECT_EQ(view->sideList(), nullptr);
        EXPECT_EQ(view->sideButton()->text(), "<<");
        EXPECT_EQ(view->chart()->geometry(), QRect(0, 0, 900, 405));
        delete view;
    }
}

TEST_F(TickViewsTest, TheTickViewFollowsOnlyItsOwnWindowAndComesBackWithItsSwitchesAndOverlay)
{
    auto* view = open<TickView>();
    const std::int64_t future = find(2, 2, u"FITX"), index = find(1, 0, u"999999"), sector = find(1, 0, u"2300");
    platform::Wnd other;
    sendSymbol(sector, other.handle());
    EXPECT_EQ(view->commodity(), index) << "another window's commodity is not shown";
    EXPECT_EQ(frame->currentCommodity(), sector) << "but becomes the application's current one";
    sendSymbol(future, frame->busWindow());
    EXPECT_EQ(view->commodity(), future);
    const std::int64_t registration = tickChart(view).m_hRegTick;
    ASSERT_NE(registration, 0);
    view->sideButton()->click();
    view->sideList()->clear();
    sendSymbol(future, frame->busWindow());
    EXPECT_EQ(view->sideList()->topLevelItemCount(), 0) << "the same commodity again reloads nothing";

    // The switches are the chart's; the overlay takes the future's related commodity, the index.
    const struct {
        int command;
        std::uint8_t lineType;
        std::uint8_t drawType;
    } switches[] = {{ID_TICK_LIMIT, 2, 0}, {ID_TICK_SYMMETRIC, 1, 0}, {ID_TICK_LINE, 1, 1}};
    for (const auto& s : switches) {
        EXPECT_TRUE(view->OnCommand(s.command));
        EXPECT_EQ(view->lineType(), s.lineType) << s.command;
        EXPECT_EQ(view->drawTickType(), s.drawType) << s.command;
    }
    const bool average = view->showAverage(), block = view->autoExp();
    view->OnCommand(ID_TICK_AVERAGE);
    view->OnCommand(ID_TICK_BLOCK);
    EXPECT_NE(view->showAverage(), average);
    EXPECT_NE(view->autoExp(), block);
    view->OnCommand(ID_TICK_OVERLAY);
    EXPECT_TRUE(view->showOverlay());
    EXPECT_EQ(view->reference(), index);
    ASSERT_NE(static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control())->charts().reference(), nullptr);

    // The tick menu shows the chart's state; what this program lacks is greyed.
    ASSERT_EQ(view->PrepareContextMenu(), view->funcBar().menu(ChartFuncBar::TickChartMenu));
    const auto marked = [&](unsigned id) {
        QAction* item = view->funcBar().menuItem(ChartFuncBar::TickChartMenu, id);
        return item && item->isChecked();
    };
    EXPECT_TRUE(marked(ID_TICK_SYMMETRIC));
    EXPECT_FALSE(marked(ID_TICK_ZOOMED));
    EXPECT_TRUE(marked(ID_TICK_LINE));
    EXPECT_FALSE(marked(ID_TICK_OHLC));
    EXPECT_TRUE(marked(ID_TICK_OVERLAY));
    EXPECT_EQ(marked(ID_TICK_AVERAGE), view->showAverage());
    EXPECT_TRUE(view->funcBar().menuItem(ChartFuncBar::TickChartMenu, 32998)->isEnabled()) << "Add to Portfolio";
    // It opens the add-to-watch-list dialog, modally.
    bool added = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &added] {
        if (auto* add = dynamic_cast<AddUserCom*>(QApplication::activeModalWidget())) {
            added = true;
            add->close();
            poll->deleteLater();
        }
    });
    poll->start(10);
    EXPECT_TRUE(view->OnCommand(32998));
    EXPECT_TRUE(added);
    EXPECT_TRUE(view->funcBar().menuItem(ChartFuncBar::TickChartMenu, ID_TICK_BUY)->isEnabled());

    // A right click pops the menu up at the click; a left click does not.
    QWidget* shown = nullptr;
    const auto clickWith = [&](int button) {
        shown = nullptr;
        QTimer::singleShot(0, [&] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        const std::vector<platform::Variant> args{platform::Variant(button), platform::Variant(0), platform::Variant(100),
                                                  platform::Variant(80)};
        view->chart()->events().invokeEvent(-605, args);
        QCoreApplication::processEvents();
    };
    clickWith(2);
    EXPECT_EQ(shown, view->funcBar().menu(ChartFuncBar::TickChartMenu));
    clickWith(1);
    EXPECT_EQ(shown, nullptr);

    // "K chart": the technical-analysis window is made on the shown commodity, which is then
    // no longer pending.
    const TechFrames::Factory previous = app->techFrames().createFrame;
    std::int64_t openedOn = 0;
    std::unique_ptr<QWidget> window;
    app->techFrames().createFrame = [&](TesselApp& a, int) {
        openedOn = a.pendingTechSymbol;
        window = std::make_unique<QWidget>();
        return window.get();
    };
    EXPECT_TRUE(view->OnCommand(ID_TICK_KCHART));
    EXPECT_EQ(openedOn, future);
    EXPECT_EQ(app->pendingTechSymbol, 0);
    app->techFrames().createFrame = previous;
    delete view;

    auto* again = open<TickView>();
    EXPECT_EQ(again->commodity(), future);
    EXPECT_EQ(again->reference(), index);
    EXPECT_EQ(again->lineType(), 1);
    EXPECT_EQ(again->drawTickType(), 1);
    EXPECT_TRUE(again->showOverlay());
    EXPECT_NE(again->showAverage(), average);
    EXPECT_NE(again->autoExp(), block);
    delete again;
}

TEST_F(TickViewsTest, MarketOrdersGoAtTheLastPriceAndAnIndexIsNotForTrade)
{
    RecordingComOrder order;
    ViewContext context = docs->viewContext();
    context.comOrder = &order;
    writeConfigIni("[MenuInfo]\r\nType=ZQ-Prime\r\n");
    auto* view = open<TickView>(context);
    const std::int64_t future = find(2, 2, u"FITX");
    sendSymbol(future, frame->busWindow());
    view->OnCommand(ID_TICK_OVERLAY);
    view->sideButton()->click();
    ASSERT_TRUE(live(view, 60));
    const double last = view->tickAux()->call(9, {platform::Variant(std::int16_t(4))}).toDouble();
    view->OnCommand(ID_TICK_BUY);
    view->OnCommand(ID_TICK_SELL);
    ASSERT_EQ(order.calls.size(), 2u);
    EXPECT_EQ(order.calls[0].hInfo, future);
    EXPECT_EQ(order.calls[0].side, 1u);
    EXPECT_EQ(order.calls[1].side, 2u);
    EXPECT_GT(order.calls[0].price, 0);
    EXPECT_NEAR(order.calls[0].price, last, std::abs(last) * 0.02) << "the last price as the order was asked";
    advance(300);
    view->grab().toImage().save(scratch("tick_view.png"));

    sendSymbol(find(1, 0, u"2300"), frame->busWindow());
    ASSERT_TRUE(live(view));
    order.calls.clear();
    view->OnCommand(ID_TICK_BUY);
    EXPECT_TRUE(order.calls.empty());
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"Not for trade");
    delete view;
}

TEST_F(TickViewsTest, TheMarketViewShowsItsSixMarketsAndReplacesAnotherSavedCommodity)
{
    app->state().saveHInfo(-1, -1, u"", handleOf(market.symbols().front()));
    auto* view = open<ExpTickView>();
    for (int n = 0; n < ExpTickView::kMarkets; ++n)
        EXPECT_NE(view->markets()[std::size_t(n)], 0) << n;
    EXPECT_EQ(view->commodity(), view->markets()[0]) << "a saved stock is not one of the six";
    EXPECT_EQ(view->chart()->geometry(), QRect(0, 25, 900, 380));
    EXPECT_EQ(view->contestChart()->geometry(), QRect(0, 405, 900, 15));
    const int lefts[] = {0, 37, 74, 111, 148, 210};
    for (int n = 0; n < ExpTickView::kMarkets; ++n)
        EXPECT_EQ(view->marketButton(n)->geometry(), QRect(lefts[n], 0, n == 4 ? 60 : 35, 25)) << n;
    EXPECT_EQ(view->marketButton(4)->text(), "TWINFE");
    EXPECT_EQ(view->grab().toImage().pixelColor(600, 12),
              platform::toQColor(platform::sysColor(platform::SysColor::Menu, view->palette())))
        << "the band beside the buttons";

    // Its own menu, the middle axis mode and the bars marked on a fresh profile.
    ASSERT_EQ(view->PrepareContextMenu(), view->funcBar().menu(ChartFuncBar::SecondTickChartMenu));
    for (const auto& [id, on] : {std::pair{ID_EXPTICK_ZOOMED, true}, std::pair{ID_EXPTICK_SYMMETRIC, false},
                                 std::pair{ID_EXPTICK_OHLC, true}, std::pair{ID_EXPTICK_OVERLAY, false}})
        EXPECT_EQ(view->funcBar().menuItem(ChartFuncBar::SecondTickChartMenu, unsigned(id))->isChecked(), on) << id;

    view->marketButton(2)->click();
    EXPECT_EQ(view->commodity(), find(1, 0, u"2300"));
    view->OnCommand(ID_EXPTICK_OVERLAY);
    EXPECT_TRUE(view->showOverlay());
    EXPECT_EQ(view->reference(), find(2, 2, u"FITX")) << "the overlay is always the continuous future";
    ASSERT_TRUE(live(view, 60));
    advance(300);
    view->grab().toImage().save(scratch("exp_tick_view.png"));
    delete view;

    auto* again = open<ExpTickView>();
    EXPECT_EQ(again->commodity(), find(1, 0, u"2300")) << "one of the six comes back";
    EXPECT_TRUE(again->showOverlay());
    delete again;
}

TEST_F(TickViewsTest, AMarketTheDataCentreCannotFindGivesTheRetryTextAndNoCommodity)
{
    ViewContext context = docs->viewContext();
    context.quondaWindow = 0; // no data centre to ask
    auto* view = open<ExpTickView>(context);
    EXPECT_EQ(view->commodity(), 0);
    view->marketButton(5)->click();
    EXPECT_EQ(view->commodity(), 0);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"Sorry, please try again later.");
    EXPECT_EQ(boxes.calls().back().type & platform::MB_ICONWARNING, platform::MB_ICONWARNING);
    delete view;
}

TEST_F(TickViewsTest, TheDemoLayoutOpensWithALiveTickPane)
{
    const QString folder = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
    ASSERT_EQ(QProcess::execute(QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + "/demo-layouts", {folder}), 0);
    CChildFrame* child = docs->OnFileNew();
    ASSERT_NE(child, nullptr);
    QCoreApplication::processEvents();
    std::vector<TickView*> ticks; // the views have no meta-object of their own: found by type
    for (QWidget* w : child->findChildren<QWidget*>())
        if (auto* tick = dynamic_cast<TickView*>(w))
            ticks.push_back(tick);
    ASSERT_EQ(ticks.size(), 1u) << "the first demo layout has one intraday pane";
    // A fresh profile shows the market index until the window chooses another commodity.
    EXPECT_EQ(ticks[0]->commodity(), find(1, 0, u"999999"));
    sendSymbol(find(2, 2, u"FITX"), frame->busWindow());
    ticks[0]->OnCommand(ID_TICK_OVERLAY);
    ASSERT_TRUE(live(ticks[0], 30));
    advance(300);
    frame->grab().save(scratch("demo_layout.png"));
}

// Every pane of the four demo layouts shows a view: the intensity bars, the distinct quote board
// and the six-market view among them, none a "No content" pane. A layout an earlier run wrote and
// the user left as it was takes the new default; one the user changed is kept.
TEST_F(TickViewsTest, EveryPaneOfTheDemoLayoutsShowsAView)
{
    const QString folder = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
    const QString tool = QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + "/demo-layouts";
    ASSERT_TRUE(QDir().mkpath(folder));
    // An earlier run's layout 4, all unset and untouched since; a layout 3 the user cut anew.
    const auto writeLayout = [](const QString& path, bool onePane) {
        SegLayout layout;
        if (!onePane) {
            layout.BuildStandardScreen();   // nine unset panes
            return layout.Save(path);
        }
        _SEGITEM root;
        root.parentId = -1;
        root.viewType = kSegContainer;
        root.rows = root.cols = 1;
        layout.append(root);
        _SEGITEM pane;
        pane.parentId = 0;
        pane.viewType = VT_LISTQUOTE;
        layout.append(pane);
        return layout.Save(path);
    };
    ASSERT_TRUE(writeLayout(folder + "/UserSeg4.dat", false) && writeLayout(folder + "/UserSeg4.dat.def", false));
    for (const char* f : {"/UserSeg4.dat.pt", "/UserSeg4.dat.pt.def"})
        QFile(folder + f).open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeLayout(folder + "/UserSeg3.dat", true));
    QFile userCut(folder + "/UserSeg3.dat");
    ASSERT_TRUE(userCut.open(QIODevice::ReadOnly));
    const QByteArray userBytes = userCut.readAll();
    userCut.close();
    ASSERT_EQ(QProcess::execute(tool, {folder}), 0);
    EXPECT_EQ([&] { QFile f(folder + "/UserSeg3.dat"); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }(), userBytes)
        << "the user's own layout 3 was replaced";
    // Restored to the defaults, every layout in turn.
    QFile::remove(folder + "/UserSeg3.dat");
    QFile::remove(folder + "/UserSeg3.dat.pt");
    ASSERT_EQ(QProcess::execute(tool, {folder}), 0);
    std::set<std::string> kinds;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        docs->OnCommand(std::array{ID_LAYOUT_USER1, ID_LAYOUT_USER2, ID_LAYOUT_USER3, ID_LAYOUT_USER4}[std::size_t(n - 1)]);
        CChildFrame* child = docs->activeChild();
        ASSERT_NE(child, nullptr);
        QCoreApplication::processEvents();
        int views = 0;
        for (QWidget* w : child->findChildren<QWidget*>()) {
            if (!dynamic_cast<SegView*>(w))
                continue;
            EXPECT_EQ(dynamic_cast<NoSet*>(w), nullptr) << "a \"No content\" pane";
            kinds.insert(typeid(*w).name());
            ++views;
        }
        EXPECT_EQ(views, 9);
        if (n >= 3) {
            advance(300);
            frame->grab().save(scratch(("demo_layout_" + std::to_string(n) + ".png").c_str()));
        }
    }
    for (const char* kind : {typeid(Intensity).name(), typeid(DisTinctQuoteView).name(), typeid(ExpTickView).name()})
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

namespace {

// The trading date a line's chart record carries.
std::int64_t dateOf(const TickView& view, std::uint32_t i, std::uint32_t list)
{
    const auto* aux = reinterpret_cast<const DrawLineAuxRecord*>(static_cast<std::intptr_t>(view.lines().GetItemAuxInfo(i, list)));
    return aux ? aux->appDate : -1;
}

} // namespace

TEST_F(TickViewsTest, LinesAreDrawnOnTheTickChartAndAnEarlierDaysLinesGoWhenTheTradingDateChanges)
{
    // New lines and labels take the application's drawing defaults.
    app->settings().drawing.lineWidth = 2;
    app->settings().drawing.textColor = platform::rgb(255, 255, 0);
    auto* view = open<TickView>();
    ASSERT_EQ(view->commodity(), find(1, 0, u"999999"));
    // An hour of minutes: every point placed below lies on a minute that has a bar.
    ASSERT_TRUE(live(view, 60));
    sim.command("quotes stop");
    plotrix::CPlotrixCtrl& chart = *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control());
    chart.grab(); // the full paint hands the tool its geometry
    const penlet::LinoraToolDriver& lines = view->lines();
    ASSERT_EQ(lines.GetLineCount(1), 9);
    const QRect plot = chart.rect().adjusted(80, 40, -80, -60);
    const auto at = [&plot](int x, int y) { return plot.topLeft() + QPoint(plot.width() * x / 100, plot.height() * y / 100); };
    const auto send = [&chart](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(p), QPointF(chart.mapToGlobal(p)), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(&chart, &e);
    };
    const auto click = [&send](QPoint p) {
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    };
    const auto draw = [&](int command, std::vector<QPoint> points) {
        EXPECT_TRUE(view->OnCommand(command));
        for (QPoint p : points)
            click(p);
        send(QEvent::MouseMove, points.back() + QPoint(1, 1), Qt::NoButton, Qt::NoButton);
    };

    // 50124 places a label, 50122 a straight line.
    // Within the first hour of the morning.
    draw(50124, {at(3, 10)});
    draw(50122, {at(3, 60), at(13, 40)});
    draw(50122, {at(5, 80), at(15, 75)});
    draw(50124, {at(5, 25)});
    ASSERT_EQ(lines.GetLineCount(3), 4);
    const std::uint32_t types[] = {1, 3, 3, 1};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shownLine(*view, i)->type, types[i]) << i;
        EXPECT_EQ(shownLine(*view, i)->state, linora::kIdle) << i;
    }
    EXPECT_TRUE(lines.PutIsDef());
    EXPECT_EQ(reinterpret_cast<const linora::TextLine*>(shownLine(*view, 0))->textColor, platform::rgb(255, 255, 0));
    EXPECT_EQ(reinterpret_cast<const linora::Line*>(shownLine(*view, 1))->width, 2);
    EXPECT_TRUE(view->grab().save(scratch("tick_view_lines.png")));

    // A right click on a selected line opens the line menu, elsewhere the tick menu.
    // The point of the line near the middle of its two clicks (they snapped to minutes).
    // The straight line selected (as a click on it leaves it), the mouse then looked for over
    // it outward from the middle of its two points (they snapped to minutes): the tool answers
    // for its selected line.
    const_cast<linora::LineHeader*>(shownLine(*view, 1))->state = linora::kSelected;
    std::optional<QPoint> onLine;
    const int half = (at(8, 70).y() - at(8, 30).y()) / 2;
    for (int dy = 0; dy <= half && !onLine; dy = dy > 0 ? -dy : 1 - dy) {
        send(QEvent::MouseMove, at(8, 50) + QPoint(0, dy), Qt::NoButton, Qt::NoButton);
        if (lines.PtInLine())
            onLine = at(8, 50) + QPoint(0, dy);
    }
    ASSERT_TRUE(onLine) << "the straight line crosses the middle band";
    QWidget* shown = nullptr;
    const auto rightClick = [&](QPoint p) {
        shown = nullptr;
        QTimer::singleShot(0, [&] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        QCoreApplication::processEvents();
    };
    rightClick(*onLine);
    EXPECT_EQ(shown, frame->contextPopup(10));
    rightClick(at(90, 95));
    EXPECT_EQ(shown, view->funcBar().menu(ChartFuncBar::TickChartMenu));
    EXPECT_TRUE(view->funcBar().menuItem(ChartFuncBar::TickChartMenu, 50122)->isEnabled());
    EXPECT_TRUE(view->funcBar().menu(ChartFuncBar::TickDrawingMenu)->menuAction()->isEnabled());

    // 33017 deletes the selected line, 50123 the straight lines only, 50125 the labels only.
    view->OnCommand(33017);
    ASSERT_EQ(lines.GetLineCount(3), 3);
    EXPECT_EQ(shownLine(*view, 1)->type, 3u);
    view->OnCommand(50123);
    ASSERT_EQ(lines.GetLineCount(3), 2);
    EXPECT_EQ(shownLine(*view, 0)->type, 1u);
    EXPECT_EQ(shownLine(*view, 1)->type, 1u);
    view->OnCommand(50125);
    EXPECT_EQ(lines.GetLineCount(3), 0);

    // The lines of a position come back with its next view.
    draw(50122, {at(3, 60), at(13, 40)});
    ASSERT_EQ(lines.GetLineCount(3), 1);
    const QString file = QString::fromStdU16String(view->positionFile(u"TickDraw"));
    delete view;
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    view = open<TickView>();
    ASSERT_EQ(view->lines().GetLineCount(3), 1);
    const std::int64_t yesterday = dateOf(*view, 0, 3);
    EXPECT_NE(yesterday, 0);
    // A line of another commodity of the same day, kept in the full list.
    const std::int64_t sector = find(1, 0, u"2300");
    sendSymbol(sector, frame->busWindow());
    ASSERT_EQ(view->commodity(), sector);
    view->lines().CreatLine(2);
    const_cast<linora::LineHeader*>(shownLine(*view, 0))->state = linora::kIdle;
    sendSymbol(find(1, 0, u"999999"), frame->busWindow());
    ASSERT_EQ(view->lines().GetLineCount(3), 1);
    ASSERT_EQ(view->lines().GetLineCount(2), 2);

    // The exchange moves to a new trading date: both lines of the day before go from the
    // chart; the shown commodity's is declined in the full list (its record is still the
    // chart's), the other commodity's is deleted there.
    const QByteArray body = "xxxx20301231rundate=20301231,clr=n,";
    QByteArray day;
    day.append(char(0xFF)).append(char(6 + body.size())).append(char(1)).append(char(10)).append(char(1)).append(body).append(char(0xFE));
    sim.command("raw " + day.toHex());
    ASSERT_TRUE(pump([&] { return view->lines().GetLineCount(3) == 0; }));
    EXPECT_EQ(view->lines().GetLineCount(2), 1);
    // A line of the new day carries it and stays through the next notice.
    view->lines().CreatLine(2);
    const_cast<linora::LineHeader*>(shownLine(*view, 0))->state = linora::kIdle;
    const std::int64_t today = dateOf(*view, 0, 3);
    EXPECT_NE(today, yesterday);
    EXPECT_EQ(today, frame->quote()->GetAppDate(view->commodity()));
    sendNotice(10, 1, 0);
    EXPECT_EQ(view->lines().GetLineCount(3), 1);
    delete view;
}
