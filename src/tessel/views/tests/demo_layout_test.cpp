// The demo's second screen layout as a trader meets it: charts and books beside the two order
// panes (the grid order window and the order report window of the real trading control),
// against the demo quote server of `make run` and a demo order server, with real timers, after
// the trading login. The detail book and the click-order book fill for each commodity picked in
// the quote list and keep following its quotes; a price double-clicked in the detail book goes
// to the grid order pane. A double click on a chart opens its data window on that chart.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "brokel/tests/demo_order_server.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/order_windows.h"
#include "ordaxis/grid/grid_ids.h"
#include "ordaxis/grid/nine_check_panel.h"
#include "ordaxis/grid/ok_code_dlg.h"
#include "penlet/linora_tool.h"
#include "platform/classtable.h"
#include "platform/registry.h"
#include "platform/tests/wait.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/quotelist/quotelist_engine.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/frm_view.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/option_selector.h"
#include "tessel/shell/register_order_windows.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/symbol_row.h"
#include "tessel/views/dedicated_view.h"
#include "tessel/views/detail_quote.h"
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/easy_kline_view.h"
#include "tessel/views/list_quote.h"
#include "tessel/views/news_html_view.h"
#include "tessel/views/tick_view.h"
#include "tessel/views/register_views.h"
#include "universe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDockWidget>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// How long each pick is watched.
constexpr qint64 kFollowMs = 10000;

class DemoLayoutTest : public MainFrameTest {
protected:
    // The demo quote server as `make run` starts it.
    QStringList simArguments() const override
    {
        return {"--market", "--today", "--market-day", "--session", "--clock", "now", "--time-every", "5"};
    }

    void SetUp() override
    {
        static const bool registered = [] {
            platform::ClassTable& classes = platform::ClassTable::process();
            ordaxis::OrdaxisRegisterClasses(classes);
            RegisterOrderWindows(ordaxis::OrderWindowFactories::process());
            plotrix::RegisterPlotrixClasses(classes);
            penlet::RegisterPenletClasses(classes);
            RegisterQuoteViews(ViewTypeTable::process());
            return true;
        }();
        (void)registered;
        MainFrameTest::SetUp();
        // The program's windows run on real timers.
        platform::TimerClock::setProcessDefault(nullptr);
        // The demo order server as `make run` starts it: heartbeats every 10 s, a match pass a second.
        orderSim = startDemoOrderServer(ordersim::SimOptions{});
        pointTradingAt(std::to_string(orderSim->port()));
        // The trading module is loaded once per process and reads its server at load: each test
        // has an order server of its own, so the module starts again as on a load.
        ordaxis::COrdaxisApp::instance().InitInstance();
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        orderSim.reset();
    }

    bool tradingLogin()
    {
        auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
        if (!control)
            return false;
        QAction* f3 = nullptr;
        for (QAction* a : frame->findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(Qt::Key_F3))
                f3 = a;
        // The menu's items are enabled as the frame's next update turn finds them.
        if (!f3 || !pump([f3] { return f3->isEnabled(); }))
            return false;
        f3->trigger();
        ordaxis::DlgLogIn* dialog = control->loginDialog();
        if (!dialog || !pump([dialog] { return dialog->isVisible(); }))
            return false;
        dialog->passwordEdit()->setText(QStringLiteral("demo1234"));
        dialog->OnLogin();
        return pump([] { return ordaxis::COrdaxisApp::instance().loggedIn; });
    }

    static plotrix::DetailQuoteEngine& engine(DetailQuote* view)
    {
        return *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control())->detailQuote();
    }

    // The first quote window in the first layout, the trading login when asked for, then the
    // second layout, in a full-size main window; the second layout's window (null when it did
    // not open).
    CChildFrame* openSecondLayout(bool trade = true)
    {
        if (!startFrame() || !login())
            return nullptr;
        // The layouts and the quote list's column files, as `make run` writes them.
        const QString folder = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
        const QString bin = QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR"));
        if (QProcess::execute(bin + "/demo-layouts", {folder}) != 0 || QProcess::execute(bin + "/column-files", {folder}) != 0)
            return nullptr;
        frame->resize(1920, 1080);
        frame->show();
        docs = QuoteDocuments::attach(*app, *frame);
        frame->OnCommand(ID_FILE_NEW);
        platform::testing::pumpFor(500);
        if (trade && !tradingLogin())
            return nullptr;
        docs->OnCommand(ID_LAYOUT_USER2);
        platform::testing::pumpFor(500);
        // The option bar's first month goes to the layout's quote list as a trader picks it, and
        // the list hands its first row to the charts and books: the months may have come before
        // the layout was open to take them.
        if (!optionMonthsShown())
            return nullptr;
        bars->optionSelector()->SelectMonth(0);
        return docs->activeChild();
    }

    std::unique_ptr<ordersim::OrderSimServer> orderSim;
    QuoteDocuments* docs = nullptr;
};

// A double click of the left button at `at`, the pointer moved there first.
void doubleClick(QWidget* w, QPoint at)
{
    for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButton button = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(t, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
}

} // namespace

TEST_F(DemoLayoutTest, BothBooksFillForEachPickedCommodityFollowItsQuotesAndHandADoubleClickedPriceToTheOrderPane)
{
    CChildFrame* child = openSecondLayout();
    ASSERT_NE(child, nullptr);

    std::map<int, DetailQuote*> books;
    int orderPanes = 0;
    for (QWidget* w : child->findChildren<QWidget*>()) {
        if (auto* d = dynamic_cast<DetailQuote*>(w))
            books[d->segmentType()] = d;
        else if (auto* f = dynamic_cast<FrmView*>(w); f && f->embedded())
            ++orderPanes;
    }
    ASSERT_EQ(orderPanes, 2) << "the grid order window and the order report window";
    auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->comOrder(), nullptr);
    QWidget* reports = control->comOrder()->reportWindow();
    ASSERT_NE(reports, nullptr);
    EXPECT_TRUE(pump([reports] { return reports->isEnabled(); })) << "the report pane is logged in";
    ASSERT_TRUE(books.contains(VT_DETAIL_TRADES));
    ASSERT_TRUE(books.contains(VT_QUICK_ORDER));

    // The option pane is a T-quote: each strike with its call's and its put's prices beside it,
    // live from the demo quote server.
    plotrix::QuoteListEngine* options = nullptr;
    ASSERT_TRUE(pump([&] {
        for (QWidget* w : child->findChildren<QWidget*>())
            if (auto* list = dynamic_cast<ListQuote*>(w); list && list->tLayout())
                options = static_cast<plotrix::CPlotrixCtrl*>(list->chart()->control())->quoteList();
        return options != nullptr;
    })) << "the option T-quote pane";
    EXPECT_FALSE(options->columns(1).empty()) << "call columns";
    EXPECT_FALSE(options->columns(0).empty()) << "put columns";
    for (std::uint8_t side : {std::uint8_t(1), std::uint8_t(0)})
        EXPECT_TRUE(pump([&] {
            for (const auto& row : options->cellRows(side))
                for (const auto& cell : row)
                    if (cell.kind == plotrix::kPriceCell && cell.value.price > 0 && !std::isnan(cell.value.price))
                        return true;
            return false;
        })) << "a live price on side " << int(side);

    // Three stocks and a future of the demo market, picked in the quote window one after another.
    const quotesim::Universe market{{.start = quotesim::TimeOfDate(quotesim::LastWeekday(QDate::currentDate()))}};
    std::vector<std::int64_t> picks;
    for (const quotesim::USymbol& u : market.symbols())
        if ((u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && picks.size() < 3) ||
            (u.kind == quotesim::SymbolKind::Future && picks.size() == 3)) {
            std::int64_t hInfo = 0;
            ASSERT_TRUE(pump([&] {
                std::int32_t index = 0;
                hInfo = frame->quote()->GetHInfo(std::uint16_t(u.exch), 0xFFFF, QString::fromLatin1(u.code).toStdU16String(), &index);
                return hInfo != 0;
            })) << "the data centre knows " << u.code.constData();
            picks.push_back(hInfo);
        }
    ASSERT_EQ(picks.size(), 4u);
    // Once filled, the quote list hands its first row to the window's views: the trader's picks
    // come after that.
    ASSERT_TRUE(pump([&] { return options->FindRow(engine(books[VT_QUICK_ORDER]).hInfo) != nullptr; }))
        << "the books show an option of the list";
    for (int wait = 0; wait < 10; ++wait) {   // until the list's choice has stayed for 3 s
        const std::int64_t shown = engine(books[VT_QUICK_ORDER]).hInfo;
        platform::testing::pumpFor(3000);
        if (engine(books[VT_QUICK_ORDER]).hInfo == shown)
            break;
    }
    const platform::HWND window = books[VT_QUICK_ORDER]->topWindow();
    for (std::size_t n = 0; n < picks.size(); ++n) {
        const std::int64_t hInfo = picks[n];
        SymbolChangeRecord r{hInfo, static_cast<std::int32_t>(platform::handleToInt(window))};
        platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(window)), nullptr);
        for (const auto& [type, view] : books) {
            if (type != VT_DETAIL_TRADES && type != VT_QUICK_ORDER)
                continue;
            EXPECT_EQ(engine(view).hInfo, hInfo) << "book of type " << type << ", symbol " << n;
            const auto& cells = engine(view).cells;
            EXPECT_TRUE(pump([&] { return !std::isnan(cells[12].value.price); })) << "book of type " << type << ", symbol " << n;
        }
        // The books follow the quotes: neither stands still for long.
        std::map<int, std::array<double, plotrix::DetailQuoteEngine::kCellCount>> last;
        std::map<int, qint64> changed, longestStill;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kFollowMs) {
            platform::testing::pumpFor(100);
            for (int type : {VT_DETAIL_TRADES, VT_QUICK_ORDER}) {
                std::array<double, plotrix::DetailQuoteEngine::kCellCount> now{};
                for (int i = 0; i < plotrix::DetailQuoteEngine::kCellCount; ++i)
                    now[size_t(i)] = engine(books[type]).cells[size_t(i)].value.price;
                if (!last.contains(type) || std::memcmp(&now, &last[type], sizeof now) != 0)
                    changed[type] = t.elapsed();
                longestStill[type] = std::max(longestStill[type], t.elapsed() - changed[type]);
                last[type] = now;
            }
        }
        for (int type : {VT_DETAIL_TRADES, VT_QUICK_ORDER})
            EXPECT_LT(longestStill[type], kFollowMs * 3 / 4) << "book of type " << type << " follows, symbol " << n;
        std::fprintf(stderr, "symbol %zu: longest still, detail book %lld ms, click-order book %lld ms\n", n,
                     static_cast<long long>(longestStill[VT_DETAIL_TRADES]), static_cast<long long>(longestStill[VT_QUICK_ORDER]));
    }

    // A double click on the detail book's best bid hands the commodity, the price and the buy
    // side to the layout's grid order pane, and opens no window of its own.
    DetailQuote* detail = books[VT_DETAIL_TRADES];
    auto* bookControl = static_cast<plotrix::CPlotrixCtrl*>(detail->chart()->control());
    QPoint bestBid;
    for (int y = 0; y < bookControl->height() && bestBid.isNull(); y += 2)
        for (int x = 0; x < bookControl->width() && bestBid.isNull(); x += 4) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y), bookControl->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bookControl, &move);
            if (engine(detail).highlight == 12)
                bestBid = QPoint(x, y);
        }
    ASSERT_FALSE(bestBid.isNull()) << "the best bid's cell";
    auto* grid = dynamic_cast<ordaxis::grid::COkCodeDlg*>(control->comOrder()->gridWindow());
    ASSERT_NE(grid, nullptr);
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown.push_back(w);
    // Now and then the demo market's best bid is a market-price order: the book shows the market
    // word there and a double click on it hands no price (the futures panel then leaves its price
    // empty). The click is on a priced bid, in the turn that shows it.
    ASSERT_TRUE(pump([&] {
        return !(engine(detail).marketFlags & plotrix::DetailQuoteEngine::kMarketBid) &&
               !std::isnan(engine(detail).cells[12].value.price);
    })) << "a priced best bid";
    const std::int64_t commodity = engine(detail).hInfo;
    const double price = engine(detail).cells[12].value.price;
    doubleClick(bookControl, bestBid);
    // The price reaches the pane through the event loop: on a loaded machine that takes a while.
    EXPECT_TRUE(platform::testing::pumpUntil([&] {
        return grid->currentHandle() == commodity && grid->currentPanel() &&
               grid->currentPanel()->itemText(ordaxis::grid::IDC_PRICE) == grid->FormatPrice(price);
    })) << "the clicked price in the grid order pane";
    platform::testing::pumpFor(300);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_TRUE(!w->isVisible() || std::find(shown.begin(), shown.end(), w) != shown.end())
            << "a window opened: " << w->metaObject()->className() << " at " << w->x() << "," << w->y();
    EXPECT_EQ(grid->currentHandle(), commodity);
    ASSERT_NE(grid->currentPanel(), nullptr);
    EXPECT_EQ(grid->currentPanel()->itemText(ordaxis::grid::IDC_PRICE), grid->FormatPrice(price));
    EXPECT_FALSE(grid->isWindow()) << "the grid order window stays in its pane";
    frame->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/demo_layout2.png", "PNG");
}

namespace {

// The second layout in a language of the interface.
class DemoLayoutLanguageTest : public DemoLayoutTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        qputenv("TESSEL_UI_LANGUAGE", GetParam());
        DemoLayoutTest::SetUp();
    }
    void TearDown() override
    {
        DemoLayoutTest::TearDown();
        qunsetenv("TESSEL_UI_LANGUAGE");
    }
};

} // namespace

// A double click on the layout's intraday chart and on its K-line chart opens each chart's data
// window on that chart, showing the values under the cursor, and leaves the main window's menu
// and toolbars uncovered.
TEST_P(DemoLayoutLanguageTest, ADoubleClickedChartsDataWindowOpensOnItsChartNotOverTheToolbar)
{
    CChildFrame* child = openSecondLayout(false);
    ASSERT_NE(child, nullptr);
    std::vector<plotrix::CPlotrixCtrl*> charts;
    for (QWidget* w : child->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<plotrix::CPlotrixCtrl*>(w); c && c->isVisible() && !c->detailQuote() && !c->quoteList())
            charts.push_back(c);
    ASSERT_FALSE(charts.empty());
    // The menu bar and the toolbars: everything above the quote windows' area.
    const int areaTop = frame->mdiArea()->mapToGlobal(QPoint(0, 0)).y();
    const QRect bars(frame->mapToGlobal(QPoint(0, 0)), QPoint(frame->mapToGlobal(QPoint(frame->width() - 1, 0)).x(), areaTop - 1));
    std::vector<plotrix::DrawDataDlg*> windows;
    for (plotrix::CPlotrixCtrl* chart : charts) {
        doubleClick(chart, QPoint(chart->width() / 2, chart->height() / 2));
        platform::testing::pumpFor(300);
        for (plotrix::DrawDataDlg* dlg : {chart->tickDataDlg(), chart->klineDataDlg()}) {
            if (!dlg)
                continue;
            windows.push_back(dlg);
            const QRect onScreen(chart->mapToGlobal(QPoint(0, 0)), chart->size());
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(dlg->pos(), onScreen.topLeft()) << "at its chart's top left corner";
            EXPECT_FALSE(dlg->geometry().intersects(bars)) << "over the menu and toolbars";
            EXPECT_TRUE(pump([dlg] { return !dlg->lines().empty(); })) << "the values under the cursor, once the chart has them";
            EXPECT_FALSE(dlg->windowTitle().isEmpty());
        }
    }
    EXPECT_EQ(windows.size(), 2u) << "the intraday chart's and the K-line chart's";
    // The main window with the data windows where they opened.
    QImage shot = frame->grab().toImage();
    QPainter painter(&shot);
    for (plotrix::DrawDataDlg* dlg : windows)
        painter.drawPixmap(frame->mapFromGlobal(dlg->pos()), dlg->grab());
    painter.end();
    shot.save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/demo_layout2_data_windows_" + GetParam() + ".png", "PNG");
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoLayoutLanguageTest, ::testing::Values("1033", "1028"));

namespace {

// A switch of layouts during a run: the commands given after the first layout showed a
// commodity, the last of them a layout's. kPickNext: the trader picks another option of the
// quote list.
constexpr int kPickNext = -1;
struct LayoutSwitch {
    const char* name;
    std::vector<int> commands;
};

void PrintTo(const LayoutSwitch& s, std::ostream* os) { *os << s.name; }

class LayoutSwitchTest : public DemoLayoutTest, public ::testing::WithParamInterface<LayoutSwitch> {
protected:
    // The panes of a quote window that show the window's commodity, each with the one it shows.
    static std::vector<std::pair<std::string, std::int64_t>> paneCommodities(QWidget& child)
    {
        std::vector<std::pair<std::string, std::int64_t>> panes;
        for (QWidget* w : child.findChildren<QWidget*>()) {
                    if (auto* book = dynamic_cast<DetailQuote*>(w))
                panes.emplace_back("detail quote of type " + std::to_string(book->segmentType()), book->commodity());
            else if (auto* board = dynamic_cast<DisTinctQuoteView*>(w))
                panes.emplace_back("distinct quote board", board->commodity());
            else if (auto* kline = dynamic_cast<EasyKLineView*>(w))
                panes.emplace_back("K-line", kline->symbol());
            else if (auto* tick = dynamic_cast<TickView*>(w))
                panes.emplace_back("intraday chart", tick->commodity());
            else if (auto* news = dynamic_cast<NewsHtmlView*>(w))
                panes.emplace_back("news", news->commodity());
        }
        return panes;
    }

    static plotrix::QuoteListEngine* listOf(QWidget& child)
    {
        for (QWidget* w : child.findChildren<QWidget*>())
            if (auto* list = dynamic_cast<ListQuote*>(w))
                return static_cast<plotrix::CPlotrixCtrl*>(list->chart()->control())->quoteList();
        return nullptr;
    }

    // True once every pane shows the commodity the window's title names, and the quote list
    // shows rows.
    bool showsWindowsCommodity(CChildFrame& child)
    {
        const std::int64_t commodity = app->currentCommodity;
        const plotrix::QuoteListEngine* list = listOf(child);
        if (commodity == 0 || !list || list->rowCount() == 0)
            return false;
        const auto panes = paneCommodities(child);
        const quonda::SymbolAuxDriver symbols(docs->viewContext().symbolAux);
        return !panes.empty() && child.windowTitle() == QString::fromStdU16String(quonda::ReadSymbolRow(symbols, commodity).name) &&
               std::all_of(panes.begin(), panes.end(), [commodity](const auto& pane) { return pane.second == commodity; });
    }

    void shoot(const QString& name)
    {
        frame->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name + ".png", "PNG");
    }
};

} // namespace

// Layout 3 or 4 switched to during a run, opened for the first time or again after another
// pick: every pane shows its own view of the commodity the window's title names (the books,
// the trade details, the price-volume list, the distinct quote board, the charts, the news),
// and the quote list the group the first layout's list showed, as when a run starts in that
// layout.
TEST_P(LayoutSwitchTest, EveryPaneOfTheLayoutSwitchedToShowsTheWindowsCommodity)
{
    const LayoutSwitch& step = GetParam();
    const bool orderMode = std::find(step.commands.begin(), step.commands.end(), ID_ORDER_MODE) != step.commands.end();
    ASSERT_TRUE(startFrame() && login());
    const QString folder = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
    const QString bin = QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR"));
    ASSERT_EQ(QProcess::execute(bin + "/demo-layouts", {folder}), 0);
    ASSERT_EQ(QProcess::execute(bin + "/column-files", {folder}), 0);
    frame->resize(1920, 1080);
    frame->show();
    docs = QuoteDocuments::attach(*app, *frame);
    frame->OnCommand(ID_FILE_NEW);
    if (orderMode) {
        ASSERT_TRUE(tradingLogin());
    }
    // The trader picks the option bar's first month in the first layout: its list and panes
    // show the chain and its chosen option.
    ASSERT_TRUE(optionMonthsShown());
    bars->optionSelector()->SelectMonth(0);
    CChildFrame* first = docs->activeChild();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pump([&] { return showsWindowsCommodity(*first); })) << "the first layout shows no commodity";

    std::int64_t windowCommodity = 0;
    for (int command : step.commands) {
        windowCommodity = app->currentCommodity;
        if (command == kPickNext) {
            CChildFrame* child = docs->activeChild();
            ASSERT_NE(child, nullptr);
            ASSERT_TRUE(pump([&] { return showsWindowsCommodity(*child); })) << "the layout gone back to";
            // The trader picks another option of the chain: the list hands it to the window.
            const std::int64_t before = app->currentCommodity;
            const plotrix::QuoteListEngine* list = listOf(*child);
            ASSERT_NE(list, nullptr);
            std::int64_t next = 0;
            for (int row = 0; row < list->rowCount() && next == 0; ++row)
                if (const auto* call = list->RowSymbols(row).first; call && call->hInfo != before)
                    next = call->hInfo;
            ASSERT_NE(next, 0);
            ListQuote* view = nullptr;
            for (QWidget* w : child->findChildren<QWidget*>())
                if (auto* l = dynamic_cast<ListQuote*>(w))
                    view = l;
            ASSERT_NE(view, nullptr);
            const platform::WPARAM window = static_cast<platform::WPARAM>(platform::handleToInt(view->topWindow()));
            SymbolChangeRecord pick{next, static_cast<std::int32_t>(window)};
            platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof pick, &pick};
            app->sendBusEvent(&event, window, nullptr);
            ASSERT_TRUE(pump([&] { return app->currentCommodity == next && showsWindowsCommodity(*child); }))
                << "the pick in every pane";
            continue;
        }
        docs->OnCommand(command);
        if (command != ID_ORDER_MODE)
            continue;
        // The order panes are lent to the order-mode window once the trading link is there.
        ASSERT_TRUE(pump([&] {
            CChildFrame* child = docs->activeChild();
            for (QWidget* w : child ? child->findChildren<QWidget*>() : QList<QWidget*>())
                if (auto* view = dynamic_cast<DedicatedView_1*>(w); view && view->embedded())
                    return true;
            return false;
        })) << "the order panes";
        shoot(QStringLiteral("layout_switch_%1_order_mode").arg(step.name));
    }
    CChildFrame* child = docs->activeChild();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(pump([&] { return showsWindowsCommodity(*child); }));
    const std::int64_t commodity = app->currentCommodity;
    EXPECT_EQ(commodity, windowCommodity) << "the window keeps the commodity it showed";
    for (const auto& [pane, shown] : paneCommodities(*child))
        EXPECT_EQ(shown, commodity) << pane;
    const plotrix::QuoteListEngine* list = listOf(*child);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->rowCount(), 0) << "the quote list";
    // The list's rows take their quotes as the new layout registers them.
    EXPECT_TRUE(pump([&] {
        for (std::uint8_t side : {std::uint8_t(1), std::uint8_t(0)})
            for (const auto& row : list->cellRows(side))
                for (const auto& cell : row)
                    if (cell.kind == plotrix::kPriceCell && cell.value.price > 0 && !std::isnan(cell.value.price))
                        return true;
        return false;
    })) << "a live price in the quote list";
    shoot(QStringLiteral("layout_switch_%1_1920x1080").arg(step.name));
    frame->resize(1366, 768);
    EXPECT_TRUE(pump([&] { return child->width() < 1366; }));
    shoot(QStringLiteral("layout_switch_%1_1366x768").arg(step.name));
}

INSTANTIATE_TEST_SUITE_P(Switches, LayoutSwitchTest,
                         ::testing::Values(LayoutSwitch{"first_to_third", {ID_LAYOUT_USER3}},
                                           LayoutSwitch{"order_mode_to_third", {ID_ORDER_MODE, ID_LAYOUT_USER3}},
                                           LayoutSwitch{"first_to_fourth", {ID_LAYOUT_USER4}},
                                           // Layout 3's panes keep the first commodity as it
                                           // closes; the trader picks another in layout 1.
                                           LayoutSwitch{"third_again_after_a_new_pick",
                                                        {ID_LAYOUT_USER3, ID_LAYOUT_USER1, kPickNext, ID_LAYOUT_USER3}}),
                         [](const ::testing::TestParamInfo<LayoutSwitch>& info) { return std::string(info.param.name); });
