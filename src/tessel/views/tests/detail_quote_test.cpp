// The detail quote and condition views inside a real main frame logged in to the demo quote
// server: the display mode of each segment type, following the window's commodity, paging
// events on the scroll bar, double-click orders, and the condition view's market segments.
#include "quote_view_test.h"
#include "recording_com_order.h"

#include "basic/numberformat.h"
#include "basic/tests/caption_check.h"
#include "brokerbook.h"
#include "platform/chinese.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/views/condition_view.h"
#include "tessel/views/detail_quote.h"
#include "tessel/views/register_views.h"
#include "tessel/watchwin/dlg_det.h"
#include "tessel/watchwin/dlg_dqqtebs.h"
#include "universe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <map>

using namespace tessel;

namespace {

constexpr int kStocks6 = 200;
constexpr std::uint32_t kSeed6 = 11;

// Segment id -> view type of the test layout.
const std::map<int, int> kPanes = {{5, VT_DETAIL_TRADES}, {6, VT_DETAIL_DERIVATIVE}, {7, VT_DETAIL_BOTH},
                                   {9, VT_TICKLIST},      {10, VT_PRICE_VOLUME},     {11, VT_QUICK_ORDER},
                                   {13, VT_TRIAL_MATCH},  {14, VT_CONDITION}};

} // namespace

class DetailViewTest : public QuoteViewTest {
protected:
    DetailViewTest() : QuoteViewTest(kStocks6, kSeed6) {}

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pump([this] { return stock(0) != 0; }));
        QDir().mkpath(QString::fromStdString(app->paths().dataRoot + "Quote/Config/"));
        SegLayout layout;
        layout.BuildStandardScreen();
        for (const auto& [id, type] : kPanes)
            layout.find(id)->viewType = std::int16_t(type);
        ASSERT_TRUE(layout.Save(userLayoutPath(app->paths().dataRoot, 1)));
        frame->resize(1400, 1000);
        frame->show();
    }

    std::int64_t stock(int n) { return symbol(quotesim::SymbolKind::Stock, n); }
    std::int64_t symbol(quotesim::SymbolKind kind, int n)
    {
        int seen = 0;
        for (const quotesim::USymbol& u : market.symbols()) {
            if (u.kind != kind || u.deleted)
                continue;
            if (seen++ < n)
                continue;
            return handleOf(u);
        }
        return 0;
    }

    // Opens the quote window; its views by segment id.
    std::map<int, ChartView*> openWindow()
    {
        frame->OnCommand(ID_FILE_NEW);
        advance(100);
        docs->OnCommand(ID_LAYOUT_AUTO);
        advance(100);
        std::map<int, ChartView*> views;
        if (CChildFrame* child = docs->activeChild())
            for (QWidget* w : child->findChildren<QWidget*>())
                if (auto* v = dynamic_cast<ChartView*>(w))
                    views[v->segmentNumber()] = v;
        return views;
    }
    void select(std::int64_t hInfo, platform::HWND from)
    {
        SymbolChangeRecord r{hInfo, static_cast<std::int32_t>(platform::handleToInt(from))};
        platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(from)), nullptr);
    }
    static plotrix::DetailQuoteEngine& engine(ChartView* view)
    {
        return *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control())->detailQuote();
    }

};

TEST_F(DetailViewTest, EachSegmentTypeHasItsModeControlsAndSkinFiles)
{
    const std::map<int, ChartView*> views = openWindow();
    ASSERT_EQ(views.size(), kPanes.size());
    const struct {
        int segment;
        std::uint16_t type;
        std::int32_t sub;
        bool scrollBar, button;
        const char16_t* skin;
    } cases[] = {
        {5, 263, 0, false, false, u"DQSkin[-15]1.dat"}, {6, 5, 0, false, false, u"DQSkin[-16]2.dat"},
        {7, 7, 0, false, false, u"DQSkin[-17]3.dat"},   {9, 8, 0, true, true, u"DQSkin[-19]4.dat"},
        {10, 16, 0, true, false, u"DQSkin[-110]5.dat"}, {11, 295, 0, false, false, u"DQSkin[-111]6.dat"},
        {13, 8, 1, true, true, u"DQSkin[-113]4.dat"},
    };
    for (const auto& c : cases) {
        auto* view = dynamic_cast<DetailQuote*>(views.at(c.segment));
        ASSERT_NE(view, nullptr) << c.segment;
        EXPECT_EQ(engine(view).iType, c.type) << c.segment;
        EXPECT_EQ(engine(view).subType, c.sub) << c.segment;
        EXPECT_EQ(view->scrollBar() != nullptr && !view->scrollBar()->isHidden(), c.scrollBar) << c.segment;
        EXPECT_EQ(view->findButton() != nullptr && !view->findButton()->isHidden(), c.button) << c.segment;
        if (c.button) { // the list starts below its header strip, the button at its top right
            EXPECT_EQ(view->findButton()->geometry(), QRect(view->width() - 18, 24, 18, 18)) << c.segment;
        }
        EXPECT_TRUE(view->skinFile().ends_with(c.skin)) << c.segment;
        EXPECT_EQ(view->tradingMode(), c.segment == 11);
    }
    auto* condition = dynamic_cast<ConditionView*>(views.at(14));
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(engine(condition).iType, ConditionView::kGroupBoard);

    // The list modes report their pages to the scroll bar.
    auto* ticks = dynamic_cast<DetailQuote*>(views.at(9));
    auto* ctrl = static_cast<plotrix::CPlotrixCtrl*>(ticks->chart()->control());
    ctrl->FireOnCommand(1, 25);
    EXPECT_EQ(ticks->scrollBar()->minimum(), 1);
    EXPECT_EQ(ticks->scrollBar()->maximum(), 25);
    ctrl->FireOnCommand(0, 7);
    EXPECT_EQ(ticks->scrollBar()->value(), 7);
    const std::vector<platform::Variant> other{platform::Variant(std::uint32_t(1)), platform::Variant(std::uint32_t(1)),
                                               platform::Variant(std::uint64_t(3)), platform::Variant(std::uint16_t(0))};
    ticks->chart()->events().invokeEvent(9, other);
    EXPECT_EQ(ticks->scrollBar()->maximum(), 25) << "another mType is ignored";

    // The commodity of the own window reaches every detail view, with live quotes and ticks.
    sim.command("quotes start");
    const std::int64_t h = stock(3);
    select(h, frame->busWindow());
    auto* book = views.at(7);
    EXPECT_EQ(engine(book).hInfo, h);
    ASSERT_TRUE(pump([&] { return !std::isnan(engine(book).cells[12].value.price); })) << "the book fills";
    EXPECT_NE(engine(ticks).regTick, 0) << "the tick list registers the commodity's ticks";
    ASSERT_TRUE(pump([&] { return !engine(ticks).ticks().empty(); })) << "the day's ticks";
    EXPECT_EQ(engine(ticks).hInfo, h);
    select(stock(4), nullptr);
    EXPECT_EQ(engine(book).hInfo, h) << "another window's selection";
    EXPECT_EQ(app->currentCommodity, stock(4)) << "is still the application's current commodity";
    // The day's average price lies within the day's range (statistics cells 7 high, 10 low).
    const auto& cells = engine(book).cells;
    ASSERT_TRUE(pump([&] { return !std::isnan(cells[5].value.price) && cells[5].value.price > 0; }));
    EXPECT_GE(cells[5].value.price, cells[10].value.price);
    EXPECT_LE(cells[5].value.price, cells[7].value.price);

    // A future's book carries the derived levels: the first at the best bid and ask.
    select(symbol(quotesim::SymbolKind::Future, 0), frame->busWindow());
    const auto& derived = engine(views.at(6)).cells;
    ASSERT_TRUE(pump([&] { return !std::isnan(derived[33].value.price) && derived[32].value.integer > 0; }))
        << "the derived rows fill";
    ASSERT_TRUE(pump([&] { return derived[33].value.price == derived[12].value.price; }));
    EXPECT_EQ(derived[34].value.price, derived[22].value.price);

    // The market board's statistics: the third group's counts add up to its 180 stocks, the
    // listed market's to 900, with orders and trades under way.
    auto& board = engine(condition);
    const int group = 32 + 12 * board.subType;
    const auto count = [&](int cell) { return board.market[size_t(cell)].value.price; };
    ASSERT_TRUE(pump([&] { return count(group + 2) > 0 && count(7) > 0 && count(9) > 0; })) << "the board fills";
    EXPECT_EQ(count(group + 4) + count(group + 5) + count(group + 6) + count(group + 7), 180);
    EXPECT_EQ(count(9) + count(10) + count(11) + count(12), 900);
    EXPECT_GT(count(group), count(group + 10)) << "pending buy lots above their orders";
    EXPECT_GE(count(group + 8), 1) << "limit-up stocks";
    EXPECT_LE(count(group + 8), count(group + 4)) << "within the rising ones";
    EXPECT_GT(count(5), 0);
    EXPECT_GE(count(7), count(8)) << "matched lots at least their orders";
    advance(500);
    const QImage shot = frame->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/detail_views.png"));
}

TEST_F(DetailViewTest, AReopenedQuoteWindowIsTitledWithTheCommodityItsDetailViewsKept)
{
    openWindow();
    const std::int64_t h = stock(5);
    select(h, frame->busWindow());
    EXPECT_EQ(app->currentCommodity, h);
    frame->OnCommand(ID_FILE_CLOSE);
    advance(100);
    select(stock(6), nullptr);
    ASSERT_EQ(app->currentCommodity, stock(6));

    openWindow();
    CChildFrame* child = docs->activeChild();
    ASSERT_NE(child, nullptr);
    quonda::SymbolAuxDriver symbols(frame->auxObject(u"SymbolAux"));
    symbols.put_Handle(h);
    const QString name = QString::fromStdU16String(symbols.get_Name());
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(child->windowTitle(), name) << "not the document's default title";
}

TEST_F(DetailViewTest, ADoubleClickOnTheBookOrdersWithTheSideOfItsField)
{
    RecordingComOrder order;
    ViewContext context = docs->viewContext();
    context.comOrder = &order;
    auto* view = new DetailQuote(frame, context);
    view->resize(400, 400);
    view->OnInitialUpdate();
    const std::int64_t h = stock(1);
    const auto& table = app->settings().fieldBs;
    const struct {
        std::uint16_t field;
        double price;
        std::int16_t side; // 0: no order
    } cases[] = {{256, 10.5, table[7].side}, {260, 10.4, table[7].side}, {306, 10.5, table[7].side},
                 {266, 10.6, table[8].side}, {308, 10.6, table[8].side}, {4, 10.5, 0},
                 {256, std::nan(""), 0}};
    for (const auto& c : cases) {
        order.calls.clear();
        const std::vector<platform::Variant> args{platform::Variant(h), platform::Variant(c.price), platform::Variant(c.field)};
        view->chart()->events().invokeEvent(3, args);
        if (c.side == 0) {
            EXPECT_TRUE(order.calls.empty()) << c.field;
            continue;
        }
        ASSERT_EQ(order.calls.size(), 1u) << c.field;
        EXPECT_EQ(order.calls[0].hInfo, h);
        EXPECT_EQ(order.calls[0].price, c.price);
        EXPECT_EQ(order.calls[0].side, std::uint32_t(c.side));
    }
    delete view;
}

TEST_F(DetailViewTest, TheConditionListStartsAtListedStocksAndHeadingsTakeTheNextEntry)
{
    const struct {
        int index;
        std::int32_t sub;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}, {5, 4}, {6, 5}, {9, 7}, {11, 9}, {12, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ConditionView::SubTypeOfEntry(c.index), c.sub) << c.index;

    const std::map<int, ChartView*> views = openWindow();
    auto* condition = dynamic_cast<ConditionView*>(views.at(14));
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->list()->currentIndex(), 3);
    EXPECT_EQ(engine(condition).subType, 2);
    condition->list()->setCurrentIndex(6);
    EXPECT_EQ(engine(condition).subType, 5) << "a heading: the entry below";
    condition->OnCommand(503);
    EXPECT_EQ(engine(condition).iType, 0x40);
    condition->OnCommand(504);
    EXPECT_EQ(engine(condition).iType, 0x40) << "not a board command";
    // Both markets' statistics stream in.
    sim.command("quotes start");
    const auto& market = engine(condition).market;
    ASSERT_TRUE(pump([&] { return market[7].value.price > 0 && market[22].value.price > 0 && market[24].value.price > 0; }));
    advance(300);
    const QImage shot = condition->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/condition_view.png"));
}

// A board set up while the data centre did not yet know the statistics symbols (a window opened
// before the symbol table arrived) registers them once the table is loaded.
TEST_F(DetailViewTest, TheConditionBoardRegistersItsSymbolsWhenTheSymbolTableArrives)
{
    const std::map<int, ChartView*> views = openWindow();
    auto* condition = dynamic_cast<ConditionView*>(views.at(14));
    ASSERT_NE(condition, nullptr);
    plotrix::DetailQuoteEngine& board = engine(condition);
    condition->aux()->put(4, platform::Variant(std::uint16_t(0))); // closes every registration
    board.iType = ConditionView::kGroupBoard;                       // the board, with nothing registered
    for (auto& cell : board.market)
        cell.value = {};
    sendNotice(9, 15, 0);
    EXPECT_EQ(board.marketRegs[0], 0) << "another basics table changes nothing";
    sendNotice(9, 16, 0);
    for (std::int64_t reg : board.marketRegs)
        EXPECT_NE(reg, 0);
    sim.command("quotes start");
    const auto& market = board.market;
    // The listed market's matched lots, the over-the-counter rising count and the chosen
    // group's (group 2, cell 60).
    EXPECT_TRUE(pump([&] { return market[7].value.price > 0 && market[24].value.price > 0 && market[60].value.price > 0; }));
}

TEST_F(DetailViewTest, TheTButtonOpensTheJumpToTimeDialogOverTheTickList)
{
    const std::map<int, ChartView*> views = openWindow();
    auto* view = dynamic_cast<DetailQuote*>(views.at(9));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->findButton()->isEnabled());
    select(stock(2), frame->busWindow());
    plotrix::DetailQuoteEngine& list = engine(view);
    ASSERT_TRUE(pump([&] { return list.pageCount() > 2; })) << "the demo's ticks arrive";
    const std::int64_t last = view->aux()->get(20).toInt64();
    ASSERT_GT(last, 0);
    // The demo's ticks lie seconds apart: a minute before the first one finds no page, and the
    // list stays where it is.
    const int page = list.page();
    QString shown;
    bool open = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        open = true;
        auto* time = dialog->findChild<QLineEdit*>(QStringLiteral("1085"));
        shown = time->text();
        dialog->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH") + "/detail_find_time.png");
        time->setText(QDateTime::fromSecsSinceEpoch(last - 120).toString(QStringLiteral("HHmm")));
        emit time->returnPressed();
        EXPECT_TRUE(dialog->isVisible()) << "a search keeps it open";
        dialog->reject();
    });
    view->findButton()->click();
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, QDateTime::fromSecsSinceEpoch(last).toString(QStringLiteral("HHmm")));
    EXPECT_EQ(list.page(), page);
}

// The demo quote server's brokers of a second-board stock: their rows come with the stock's
// registration, a "brokers" renewal refills the window, and a listed stock hides it again.
TEST_F(DetailViewTest, ASecondBoardStockShowsItsBrokersQuotesFromTheQuoteServer)
{
    openWindow();
    ASSERT_FALSE(market.brokerStocks().isEmpty());
    const QByteArray code = market.brokerStocks().front();
    const quotesim::USymbol* board = nullptr;
    const quotesim::USymbol* listed = nullptr;
    for (const quotesim::USymbol& u : market.symbols()) {
        if (u.code == code)
            board = &u;
        else if (!listed && u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc != 4)
            listed = &u;
    }
    ASSERT_TRUE(board && listed);
    quotesim::BrokerBook book(market);
    // The rows a side should show: broker, price, grouped lots and time.
    const auto expected = [&](bool ask) {
        QStringList rows;
        for (const quotesim::BrokerQuote& q : book.quotes(code)) {
            if (q.ask != ask)
                continue;
            QString broker;
            for (const quotesim::UQuoteId& id : market.quoteIds())
                if (id.code == code && id.qsid == q.sid)
                    broker = QString::fromStdU16String(platform::toWide(id.idna.toStdString(), 950));
            // The data centre may give the names in simplified characters: both sides compare so.
            broker = QString::fromStdU16String(platform::toSimplifiedChinese(broker.toStdU16String()));
            const QString time = QStringLiteral("%1:%2:%3").arg(q.hhmmss / 10000, 2, 10, QChar('0'))
                                     .arg(q.hhmmss / 100 % 100, 2, 10, QChar('0')).arg(q.hhmmss % 100, 2, 10, QChar('0'));
            rows << QStringList{broker, QString::fromStdU16String(KtNumberFormat::FormatFixed(2, q.price.toDouble())),
                                QString::fromStdU16String(KtNumberFormat::FormatFixed(0, double(q.lots))), time}
                        .join('|');
        }
        return rows;
    };
    const auto shown = [](const QTreeWidget* list) {
        QStringList rows;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = list->topLevelItem(r);
            const QString broker = QString::fromStdU16String(platform::toSimplifiedChinese(item->text(0).toStdU16String()));
            rows << QStringList{broker, item->text(1), item->text(2), item->text(3)}.join('|');
        }
        return rows;
    };
    Dlg_DQqtebs* brokers = nullptr;
    const auto showsBook = [&] {
        brokers = dynamic_cast<Dlg_DQqtebs*>(app->brokerList.data());
        return brokers && brokers->isVisible() && shown(brokers->buyList()) == expected(false) &&
               shown(brokers->sellList()) == expected(true);
    };
    select(handleOf(*board), frame->busWindow());
    ASSERT_TRUE(pump(showsBook)) << (brokers ? shown(brokers->buyList()).join(", ").toStdString() : "no window");
    EXPECT_TRUE(shown(brokers->buyList()).front().contains("1,234,567"));
    brokers->resize(640, 420);
    brokers->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/broker_list_live.png");

    sim.command("brokers " + code);
    ASSERT_FALSE(sim.waitForLine("brokers " + code).isEmpty());
    book.renew(code);
    EXPECT_TRUE(pump(showsBook)) << "the renewed quotes refill it";

    // A listed stock hides it; the window lets the board stock's registration go (the quote
    // window's list keeps its own, so the server need not hear of it).
    const std::int64_t boardRegistration = brokers->registration();
    select(handleOf(*listed), frame->busWindow());
    EXPECT_TRUE(pump([&] { return !brokers->isVisible(); }));
    EXPECT_NE(brokers->registration(), boardRegistration);
}

// Alt+Plus twice, then the default-font command (Alt+*, System > Reset): every book's fonts are
// what they were before the zoom, the program having no skin files of its own to start with.
TEST_F(DetailViewTest, TheDefaultFontCommandUndoesTheZoomOfEveryBook)
{
    const std::map<int, ChartView*> views = openWindow();
    ASSERT_FALSE(views.empty());
    std::map<int, int> heights;
    for (const auto& [segment, view] : views) {
        ASSERT_FALSE(engine(view).logFonts().empty()) << segment;
        heights[segment] = std::abs(engine(view).logFonts()[0].lfHeight);
    }
    const auto send = [this](std::int32_t type) {
        platform::BusEvent event{type, 0, nullptr};
        app->sendBusEvent(&event, 0, nullptr);
        advance(20);
    };
    send(platform::BUS_ZOOMIN);
    send(platform::BUS_ZOOMIN);
    for (const auto& [segment, view] : views)
        ASSERT_EQ(std::abs(engine(view).logFonts()[0].lfHeight), heights[segment] + 2) << segment;
    send(platform::BUS_CMD33000);
    for (const auto& [segment, view] : views)
        EXPECT_EQ(std::abs(engine(view).logFonts()[0].lfHeight), heights[segment]) << "pane " << segment << " kept its zoom";
    views.begin()->second->window()->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) +
                                                  "/detail_quote_default_font.png");
}

// The click-order bar of a short quick-order pane, zoomed step by step: the pane gives the bar's
// band the height its rows need at each font step, so none of them runs under the pane's edge.
TEST_F(DetailViewTest, AShortPaneGivesItsClickOrderBarTheHeightItsRowsNeedAtEveryFontStep)
{
    const std::map<int, ChartView*> views = openWindow();
    auto* view = dynamic_cast<DetailQuote*>(views.at(11));
    ASSERT_TRUE(view && view->orderBar());
    ASSERT_TRUE(view->tradingMode());
    view->setGeometry(0, 0, 560, 220);   // inside its pane, shorter than the layout made it
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const Dlg_Det& bar = *view->orderBar();
        EXPECT_EQ(bar.geometry().bottom(), view->height() - 1);
        EXPECT_GE(bar.height(), bar.childrenRect().bottom() + 1);
        EXPECT_EQ(captioncheck::cutCaptions(bar), std::vector<std::string>{});
        platform::BusEvent zoom{platform::BUS_ZOOMIN, 0, nullptr};
        app->sendBusEvent(&zoom, 0, nullptr);
        advance(20);
    }
    view->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/detail_quote_click_bar_zoomed.png");
}
