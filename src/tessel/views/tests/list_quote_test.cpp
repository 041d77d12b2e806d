// The quote list view inside a real main frame logged in to the demo quote server: a quote
// window of one layout whose first pane is a list view, fed by class-tree group records.
#include "quote_view_test.h"
#include "recording_com_order.h"

#include "bus_recorder.h"

#include "ordaxis/drivers/order_kinds.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "platform/calc_conversation.h"
#include "platform/classtable.h"
#include "basic/tests/caption_check.h"
#include "platform/tests/recording_conversation.h"
#include "plotrix/drivers/ddeaux_ids.h"
#include "plotrix/drivers/plotrixctrl_ids.h"
#include "platform/tests/image_probe.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/quotelist/column_catalogue.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/classtree/class_node.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/frame/pane_update.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchwin/add_user_com.h"
#include "tessel/watchwin/dlg_user_com.h"
#include "tessel/watchwin/dlg_sock_plus.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "rankingserver.h"
#include <QComboBox>
#include <QTreeWidget>
#include "tessel/frame/bus_records.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/views/list_quote.h"
#include "plotrix/quotelist/field_edit_dlg.h"
#include "tessel/views/register_views.h"
#include "universe.h"
#include "platform/bus_record.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QTimer>
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QMouseEvent>

#include <cmath>
#include <deque>
#include <map>
#include <cstring>
#include <tuple>
#include <QFile>

using namespace tessel;

namespace {

// The market size passed to the base fixture is also the number of stocks that SetUp insists on
// and the row count the first group test expects, so changing it changes all three together.
constexpr int kStocks1 = 3000;
constexpr std::uint32_t kSeed1 = 7;

} // namespace

// The fixture stores a screen layout whose pane 5 is a list view before a window is opened. A test
// then usually calls openList, feeds the view with sendGroup and checks the result through engine;
// two pointers gone stale are the usual trap, the view and its engine, after closeList.
class ListQuoteTest : public QuoteViewTest {
protected:
    ListQuoteTest() : QuoteViewTest(kStocks1, kSeed1) {}

    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here. Without the check the rest would run on an application or frame
        // that may not have been set up.
        QuoteViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The data centre has the stocks the tests use once it has the last of them.
        const std::vector<const quotesim::USymbol*> used = stockSymbols(kStocks1);
        // The count is asserted before the next line takes used.back(), which is undefined on an
        // empty vector.
        ASSERT_EQ(int(used.size()), kStocks1);
        // A handle of 0 means that the symbol is not known yet. The test waits for the last stock,
        // not the first, so that a later stocks(n) does not pick up zeros.
        ASSERT_TRUE(pump([&] { return handleOf(*used.back()) != 0; }));
        // The option bar shows its first month in the quote window then active once the months
        // come; at a busy start they came after a test's own list and replaced it.
        ASSERT_TRUE(optionMonthsShown());
        const std::string config = app->paths().dataRoot + "Quote/Config/";
        QDir().mkpath(QString::fromStdString(config));
        // 1033 is the locale number of US English, so the column titles on disk are English. The
        // test of the Chinese interface at the end of the list tests depends on this.
        ASSERT_TRUE(plotrix::WriteColumnFiles(QString::fromStdString(config).toStdU16String(), 1033));
        SegLayout layout;
        layout.BuildStandardScreen();
        // Pane 5 becomes the list. The same number comes back as the view's segment number and as
        // the second number in the name of its skin file, so the tests that expect 5 or "-1, 5"
        // follow from this line.
        layout.find(5)->viewType = VT_LISTQUOTE;
        ASSERT_TRUE(layout.Save(userLayoutPath(app->paths().dataRoot, 1)));
        frame->resize(1280, 900);
        frame->show();
    }

    // The first n stocks of the demo market, in market order.
    std::vector<const quotesim::USymbol*> stockSymbols(int n) const
    {
        // The pointers lead into the market's own symbol list and hold as long as that list is
        // unchanged. If the market has fewer than n stocks that are not deleted, the result is
        // simply shorter, so a caller that needs exactly n checks the size.
        std::vector<const quotesim::USymbol*> out;
        for (const quotesim::USymbol& u : market.symbols()) {
            if (int(out.size()) >= n)
                break;
            if (u.kind == quotesim::SymbolKind::Stock && !u.deleted)
                out.push_back(&u);
        }
        return out;
    }
    // Their handles.
    std::vector<std::int64_t> stocks(int n)
    {
        // The handles come in the order of stockSymbols, so entry i here and entry i there are the
        // same stock. The spreadsheet test relies on that when it feeds handles to the list and
        // compares codes in the sheet.
        std::vector<std::int64_t> out;
        for (const quotesim::USymbol* u : stockSymbols(n))
            out.push_back(handleOf(*u));
        return out;
    }

    // Opens a quote window from the stored layout and returns the first list view found among the
    // widgets of the active child, at whatever depth. The result is null when no window or no list
    // came up, which is why callers assert on it. With two lists in the layout the caller has to
    // tell them apart itself.
    ListQuote* openList()
    {
        frame->OnCommand(ID_FILE_NEW);
        advance(100);
        // The stored layout holds no shares: the panes are fitted to the window.
        docs->OnCommand(ID_LAYOUT_AUTO);
        advance(100);
        CChildFrame* child = docs->activeChild();
        if (!child)
            return nullptr;
        for (QWidget* w : child->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<ListQuote*>(w))
                return view;
        return nullptr;
    }
    void closeList()
    {
        frame->OnCommand(ID_FILE_CLOSE);
        // Widgets given to deleteLater are destroyed when their deferred delete event is handled.
        // Sending those events now makes the closing complete before the test goes on to look at
        // files or to open the next window. Pointers and references taken from the old view must
        // not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        advance(100);
    }

    void sendGroup(const std::vector<std::int64_t>& handles, std::uint8_t kind, platform::HWND from)
    {
        // The event carries a bare pointer to this local node, so the record is good during
        // sendBusEvent and gone when sendGroup returns. Tests read the row count straight
        // afterwards, so the views have to take the handles within the call.
        _CLASSTREE node;
        node.kind = kind;
        node.handles = handles;
        platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), &node};
        // The sender's window travels as wParam. A list takes a group that carries its own main
        // frame's window and ignores one from another top-level window, so tests pass
        // frame->busWindow() unless they want the record ignored.
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(from)), nullptr);
    }
    static plotrix::QuoteListEngine& engine(ListQuote* view)
    {
        // The cast is unchecked: the view's chart must hold a CPlotrixCtrl. The reference belongs
        // to that control, so it has to be fetched again for a view opened after closeList.
        return *static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control())->quoteList();
    }

};

TEST_F(ListQuoteTest, PositionFilesJoinTheWindowAndSegmentNumbers)
{
    // The two numbers are written one after the other without a separator or padding: window -1
    // and segment 3 give [-13], window 0 and segment 12 give [012]. A changed format would leave
    // the files already saved unfound.
    const struct {
        std::int32_t w, s;
        const char16_t* name;
    } cases[] = {{-1, 3, u"/d/Quote/Config/QLSkin[-13].dat"}, {0, 12, u"/d/Quote/Config/QLSkin[012].dat"},
                 {-1, -1, u"/d/Quote/Config/QLSkin[-1-1].dat"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChartView::PositionFile("/d/", u"QLSkin", c.w, c.s), c.name) << c.w << " " << c.s;
}

TEST_F(ListQuoteTest, AGroupOfThreeThousandFillsTheListAndPricesMove)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    // A window opened by ID_FILE_NEW has the number -1 and the list sits in pane 5, so its
    // settings go to QLSkin[-15].dat, the file that the test of the restored list looks for.
    EXPECT_EQ(view->windowNumber(), -1);
    EXPECT_EQ(view->segmentNumber(), 5);
    const std::vector<std::int64_t> all = stocks(kStocks1);
    ASSERT_EQ(int(all.size()), kStocks1);
    sim.command("quotes start");
    sendGroup(all, kMarketGroup, frame->busWindow());
    EXPECT_EQ(engine(view).rowCount(), kStocks1);
    EXPECT_FALSE(view->tLayout());

    // Quotes of the shown rows arrive and change their cells.
    plotrix::QuoteListEngine& list = engine(view);
    // Collects the prices of the rows on the current page, from the first shown row to the end of
    // the page or of the list, whichever comes first. With 3000 rows, off-screen rows could
    // otherwise hide that the visible ones stand still.
    const auto shownPrices = [&list] {
        std::vector<double> prices;
        for (int r = list.firstRow(); r < list.firstRow() + list.rowsPerPage() && r < list.rowCount(); ++r)
            for (const auto& cell : list.cellRows(1)[std::size_t(r)])
                if (cell.kind == plotrix::kPriceCell)
                    prices.push_back(cell.value.price);
        return prices;
    };
    // Until the control has been laid out a page may hold too few rows, and the first snapshot
    // would then have little or nothing to compare with later ones.
    ASSERT_TRUE(pump([&list] { return list.rowsPerPage() > 5; })) << list.rowsPerPage();
    const std::vector<double> first = shownPrices();
    ASSERT_TRUE(pump([&] {
        const std::vector<double> now = shownPrices();
        // NaN compares unequal even to itself, so two missing prices would look like a change;
        // that pair is left out, while a step from NaN to a number does count. The loop stops at
        // the shorter snapshot because the page size may change between the two.
        for (std::size_t i = 0; i < now.size() && i < first.size(); ++i)
            if (now[i] != first[i] && !(std::isnan(now[i]) && std::isnan(first[i])))
                return true;
        return false;
    }));
    advance(300);
    const QImage shot = frame->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/list_quote_view.png"));
}

TEST_F(ListQuoteTest, ThePageMenuPagesTheActiveViewOfTheActiveWindow)
{
    // Two lists side by side in one window.
    SegLayout layout;
    layout.BuildStandardScreen();
    layout.find(5)->viewType = VT_LISTQUOTE;
    layout.find(6)->viewType = VT_LISTQUOTE;
    // This replaces the layout stored by SetUp, so it has to come before openList, which builds
    // the window from the stored file.
    ASSERT_TRUE(layout.Save(userLayoutPath(app->paths().dataRoot, 1)));
    ASSERT_NE(openList(), nullptr);
    ListQuote* left = nullptr;
    ListQuote* right = nullptr;
    // openList returns a single view, so both lists are looked up here. The conditional picks
    // which pointer is assigned: segment 5 goes to left, another list to right. The assertion
    // after the loop catches a missing one.
    for (QWidget* w : docs->activeChild()->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<ListQuote*>(w))
            (view->segmentNumber() == 5 ? left : right) = view;
    ASSERT_TRUE(left && right);
    sendGroup(stocks(300), kMarketGroup, frame->busWindow());
    plotrix::QuoteListEngine& l = engine(left);
    plotrix::QuoteListEngine& r = engine(right);
    // Both lists laid out at the size the window gives them, with the rows in.
    const auto laidOut = [](ListQuote* view) {
        const auto* ctrl = static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control());
        const plotrix::QuoteListEngine& e = *ctrl->quoteList();
        // Equal rectangles mean that the engine was laid out at the control's present size. More
        // than two pages are needed because the right list is paged down twice; with 300 rows and
        // 20 on a page there would be 15.
        return e.panel() == ctrl->rect() && e.rowsPerPage() > 2 && e.pageCount() > 2;
    };
    ASSERT_TRUE(pump([&] { return laidOut(left) && laidOut(right); }));
    // One group record fills both lists, because both belong to the window it names.
    ASSERT_EQ(r.rowCount(), 300);
    // A menu item: the view pages before the item returns, and the checks follow in the same
    // turn, so that a relayout of the window (its menu bar hidden once the window is active)
    // cannot come between a page and its check.
    const auto page = [this](int id) {
        // The item is looked up by the command stored in its data, not by its caption. The
        // assertion leaves just this lambda when it fails, so the calling test would carry on with
        // its next check.
        QAction* item = nullptr;
        for (QAction* a : docs->pageMenu()->actions())
            if (a->data().toInt() == id)
                item = a;
        ASSERT_NE(item, nullptr) << id;
        item->trigger();
    };

    // A click on a list gives it the focus, and with it the window's paging.
    const auto click = [this](ListQuote* view) {
        // Focus is set directly instead of by a simulated mouse press, which could also select a
        // row and upset the row counts checked below. The short wait lets the focus change be
        // handled before a page command is sent.
        static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control())->setFocus(Qt::MouseFocusReason);
        advance(20);
    };
    click(left);
    page(ID_VIEW_PAGE_DOWN);
    // One page down from row 0 puts the first row at exactly one page's length, with no
    // overlapping row.
    EXPECT_EQ(l.firstRow(), l.rowsPerPage());
    EXPECT_EQ(r.firstRow(), 0);
    const int leftFirst = l.firstRow();

    click(right);
    page(ID_VIEW_PAGE_DOWN);
    page(ID_VIEW_PAGE_DOWN);
    // With 20 rows on a page, two steps down give first row 40 and the step up that follows gives
    // 20.
    EXPECT_EQ(r.firstRow(), 2 * r.rowsPerPage());
    page(ID_VIEW_PAGE_UP);
    EXPECT_EQ(r.firstRow(), r.rowsPerPage());
    // The line commands are measured against the selection and not the first row, since they move
    // the selected row: two forward and one back leave it one below where it began.
    const int selected = r.selectedRow();
    page(ID_VIEW_NEXT_LINE);
    page(ID_VIEW_NEXT_LINE);
    EXPECT_EQ(r.selectedRow(), selected + 2);
    page(ID_VIEW_PREV_LINE);
    EXPECT_EQ(r.selectedRow(), selected + 1);
    EXPECT_EQ(l.firstRow(), leftFirst) << "the other list stays where it was";

    // With no quote window the commands reach nothing.
    closeList();
    // The menu outlives the quote window, so its item is still found and can be triggered. The
    // references l and r belong to the closed lists by now, so this part asks for nothing but the
    // absence of an active child.
    page(ID_VIEW_PAGE_DOWN);
    EXPECT_EQ(docs->activeChild(), nullptr);
}

TEST_F(ListQuoteTest, GroupRecordsOfItsOwnWindowReplaceTheList)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    const std::vector<std::int64_t> some = stocks(12);
    sendGroup({some.begin(), some.begin() + 4}, kMarketGroup, frame->busWindow());
    ASSERT_EQ(engine(view).rowCount(), 4);

    // Another top-level window's group changes nothing.
    platform::Wnd other;
    sendGroup(some, kMarketGroup, other.handle());
    EXPECT_EQ(engine(view).rowCount(), 4);
    EXPECT_EQ(view->symbols().size(), 4u);

    // An empty group empties the list; the option board kind switches to the T layout.
    sendGroup({}, kOptionMonth, frame->busWindow());
    EXPECT_EQ(engine(view).rowCount(), 0);
    EXPECT_TRUE(view->symbols().empty());
    EXPECT_TRUE(view->tLayout());
    EXPECT_TRUE(engine(view).sw.tLayout);
}

TEST_F(ListQuoteTest, TheListSelectionLayoutTitleAndSkinComeBackInTheNextWindow)
{
    // The flag is cleared before opening so that finding it set afterwards proves that the new
    // view did it. The same reset before the second window proves the opposite, that a view with a
    // saved skin leaves it alone.
    app->skinFallback = false;
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    // No skin of its own yet: the default one, and the frame is asked to re-apply the set.
    EXPECT_TRUE(app->skinFallback);
    const std::vector<std::int64_t> some = stocks(6);
    sendGroup(some, kMarketGroup, frame->busWindow());
    // From the first row, two steps select row 2. Any row other than 0 would do; row 0 is where a
    // fresh list starts and would not show that the selection was restored.
    view->OnCommand(ID_LIST_NEXT);
    view->OnCommand(ID_LIST_NEXT);
    // A screener title longer than the panel keeps is cut to 49 characters.
    std::u16string title(120, u'T');
    platform::BusEvent screener = platform::textEvent(platform::BUS_SCREENER, title);
    app->sendBusEvent(&screener, 0, nullptr);
    EXPECT_EQ(engine(view).className(), std::u16string(49, u'T'));
    view->OnCommand(ID_LIST_UNDERLINE);
    // The number is copied out now because the engine goes away with the window.
    const int selected = engine(view).selectedRow();
    EXPECT_EQ(selected, 2);
    closeList();
    EXPECT_TRUE(QFile::exists(QString::fromStdU16String(ChartView::PositionFile(app->paths().dataRoot, u"QLSkin", -1, 5))));

    app->skinFallback = false;
    view = openList();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(app->skinFallback);
    // The handles are compared as a sequence, so the order of the rows has to come back as well as
    // the set of symbols. No group is sent to the second window before this check, so they can
    // come only from what was stored.
    EXPECT_EQ(view->symbols(), some);
    EXPECT_EQ(engine(view).rowCount(), 6);
    EXPECT_EQ(engine(view).selectedRow(), selected);
    EXPECT_EQ(engine(view).className(), std::u16string(49, u'T'));
    // These two flags are what ID_LIST_UNDERLINE sets, as the table in the context menu test
    // shows: the change bar on, flashing not suppressed.
    EXPECT_TRUE(view->changeBar());
    EXPECT_FALSE(view->noFlash());
}

TEST_F(ListQuoteTest, SelectionsGoToTheLinkedViewsOfItsWindow)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    BusRecorder recorder;
    app->addHWnd(recorder.handle());
    const std::int64_t h = stocks(3)[2];
    // Both control events must lead to the same bus record. Clearing the recorder at the start of
    // each round keeps the first event's record from counting for the second.
    for (platform::DISPID event : {1, 2}) {   // SymbolChange, ItemCheck
        recorder.seen.clear();
        const std::vector<platform::Variant> args{platform::Variant(h), platform::Variant(1.5), platform::Variant(std::uint16_t(4))};
        view->chart()->events().invokeEvent(event, args);
        ASSERT_EQ(recorder.seen.size(), 1u) << event;
        const BusRecorder::Seen& seen = recorder.seen[0];
        EXPECT_EQ(seen.event.Type, platform::BUS_SYMBOLCHANGE);
        EXPECT_EQ(seen.event.Size, 16);
        // The frame's window appears twice, as wParam and inside the record, and both have to name
        // the sender's frame, because receivers use it to tell their own window's records from
        // another's.
        EXPECT_EQ(seen.wParam, static_cast<platform::WPARAM>(platform::handleToInt(frame->busWindow())));
        SymbolChangeRecord r{};
        // The recorder keeps the record as raw bytes, so they are copied into a typed record
        // before the fields are read.
        std::memcpy(&r, seen.data.data(), sizeof r);
        EXPECT_EQ(r.firstHandle, h);
        EXPECT_EQ(r.window, static_cast<std::int32_t>(platform::handleToInt(frame->busWindow())));
    }
    EXPECT_EQ(app->lastListView, view);
    // The recorder is a local, so its handle leaves the application's list before the recorder is
    // destroyed; otherwise a later event could be sent to a window that no longer exists.
    app->delHWnd(recorder.handle());
}

TEST_F(ListQuoteTest, ADoubleClickOrdersAtThePriceWithTheSideOfTheClickedField)
{
    RecordingComOrder order;
    ViewContext context = docs->viewContext();
    context.comOrder = &order;
    // A view opened through the frame would use the documents' own context, so this one is built
    // by hand with the recording order in it. No quote window drives it, so the test gives it a
    // size and calls OnInitialUpdate itself.
    auto* view = new ListQuote(frame, context);
    view->resize(600, 400);
    view->OnInitialUpdate();
    const std::int64_t h = stocks(1)[0];
    const struct {
        std::uint16_t field;
        double price;
        std::uint32_t side; // 0: no order
    } cases[] = {{6, 10.5, 1}, {7, 10.6, 2}, {99, 10.5, 0}, {6, std::nan(""), 0}};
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
        EXPECT_EQ(order.calls[0].side, c.side);
    }
    // The context points at the local order recorder. Deleting the view here ends that use before
    // the recorder goes out of scope, instead of leaving the view to go later with the frame.
    delete view;
}

TEST_F(ListQuoteTest, TheContextMenuMarksThePriceChangeDisplayAndHandsItToThePanel)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    const struct {
        int command;
        int marked;
        bool changeBar, noFlash;
    } cases[] = {{ID_LIST_UNDERLINE, ID_LIST_UNDERLINE, true, false},
                 {ID_LIST_NO_MARK, ID_LIST_NO_MARK, false, true},
                 {ID_LIST_BACKGROUND, ID_LIST_BACKGROUND, false, false}};
    for (const auto& c : cases) {
        view->OnCommand(c.command);
        // Nothing reaches the panel before the menu is prepared again.
        QMenu* menu = view->PrepareContextMenu();
        ASSERT_NE(menu, nullptr);
        // The menu is one shared by the application and filled for the view that asks, so the
        // caller neither deletes it nor expects it to stay as it was after another call.
        EXPECT_EQ(menu, app->listQuoteMenu.data());
        QMenu* change = menu->findChild<QMenu*>("priceChgSetting");
        ASSERT_NE(change, nullptr);
        // The submenu may also hold entries that are not display choices; those with a smaller
        // number, including entries without data, which read as 0, are passed over. Among the rest
        // just the chosen command may be ticked.
        for (QAction* a : change->actions())
            if (a->data().toInt() >= ID_LIST_NO_MARK) {
                EXPECT_EQ(a->isChecked(), a->data().toInt() == c.marked) << c.command << " " << a->data().toInt();
            }
        EXPECT_EQ(engine(view).sw.foChDspLine, c.changeBar) << c.command;
        EXPECT_EQ(engine(view).sw.foChNoFlash, c.noFlash) << c.command;
    }
    // The command flips the view's own flag and leaves the engine's at true. Preparing the menu
    // hands it over, so the two checks before and after that call are meant to differ.
    view->OnCommand(ID_LIST_BOLD);
    EXPECT_TRUE(engine(view).sw.foChFontCh) << "the flag reaches the panel only with the menu";
    view->PrepareContextMenu();
    EXPECT_FALSE(engine(view).sw.foChFontCh);
}

TEST_F(ListQuoteTest, WatchListItemsFollowTheGroupShownAndRemovalTellsTheFrame)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(watchLists(), nullptr);
    UserCom& lists = watchLists()->watchUserCom();
    // Four groups have the indexes 0 to 3, which makes 3 the last one, the positions group used in
    // the table below.
    ASSERT_EQ(lists.GroupCount(), 4);
    const std::vector<std::int64_t> shown = stocks(3);
    sendGroup(shown, kWatchGroup, frame->busWindow());
    advance(100);

    // By the current group g: none, the positions (last) group, another group.
    const struct {
        std::int32_t group;
        bool add, remove;
    } cases[] = {{-1, true, false}, {3, false, false}, {1, false, true}};
    // The order of the cases matters: the last leaves group 1 current, and the removal further
    // down acts on that group.
    for (const auto& c : cases) {
        watchLists()->setWatchUserComIndex(c.group);
        QMenu* menu = view->PrepareContextMenu();
        std::map<int, bool> enabled;
        // Entries without data are stored under 0 and do no harm. The at calls below throw when a
        // command is missing, so an absent item fails the test instead of reading as disabled.
        for (QAction* a : menu->actions())
            enabled[a->data().toInt()] = a->isEnabled();
        EXPECT_EQ(enabled.at(ID_LIST_USERCOM_ADD), c.add) << c.group;
        EXPECT_EQ(enabled.at(ID_LIST_USERCOM_DEL), c.remove) << c.group;
        EXPECT_TRUE(enabled.at(ID_LIST_USERCOM_EDIT)) << c.group;
    }

    // 32999 removes the hot row's commodity from group g (the first such item only) and says so.
    // The mouse over the list's rows makes one the hot row.
    auto* chart = static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control());
    // The pointer is moved down the list in steps of 10 pixels until a row reports a commodity.
    // The sweep is repeated by pump because the rows may not have been laid out on the first
    // attempt, and then no position hits one.
    ASSERT_TRUE(pump([&] {
        for (int y = 10; y < 120 && !view->HotSelhInfo(); y += 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(40, y), chart->mapToGlobal(QPointF(40, y)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart, &move);
        }
        return view->HotSelhInfo() != 0;
    }));
    const std::int64_t hot = view->HotSelhInfo();
    ASSERT_TRUE(std::find(shown.begin(), shown.end(), hot) != shown.end());
    // A second commodity from the same list, certain to differ from the hot one, gives the removal
    // something that it must leave alone.
    const std::int64_t notHot = hot == shown[0] ? shown[1] : shown[0];
    quonda::SymbolAuxDriver symbols(frame->auxObject(u"SymbolAux"));
    const quonda::SymBaseW ref = SymbolsOfHandles(symbols, &hot, 1).front();
    const quonda::SymBaseW other = SymbolsOfHandles(symbols, &notHot, 1).front();
    // The hot commodity is offered twice with the other in between. The repeat is turned down, so
    // group 1 holds two items, and after the removal the one left must be the other.
    for (const quonda::SymBaseW* s : {&ref, &other, &ref})
        lists.AddSymbol(s, 1, true);
    ASSERT_EQ(lists.Symbols(1).size(), 2u) << "no duplicate is added";
    BusRecorder bus;
    // The recorder listens just while the command runs, so that records from the setup above do
    // not mix with those of the removal.
    app->addHWnd(bus.handle());
    view->OnCommand(ID_LIST_USERCOM_DEL);
    app->delHWnd(bus.handle());
    ASSERT_EQ(lists.Symbols(1).size(), 1u);
    EXPECT_EQ(lists.Symbols(1)[0].symbol(), other.symbol());
    // Records of other types are dropped, but the order of these two is kept and compared: first
    // the change, naming the view as its sender, then the saved notice with 0.
    std::vector<std::pair<std::int32_t, platform::WPARAM>> records;
    for (const BusRecorder::Seen& seen : bus.seen)
        if (seen.event.Type == platform::BUS_USERCOMCHANGED || seen.event.Type == platform::BUS_USERCOMSAVED)
            records.emplace_back(seen.event.Type, seen.wParam);
    const std::vector<std::pair<std::int32_t, platform::WPARAM>> expected = {
        {platform::BUS_USERCOMCHANGED, static_cast<platform::WPARAM>(platform::handleToInt(view->handle()))},
        {platform::BUS_USERCOMSAVED, 0}};
    EXPECT_EQ(records, expected);
    // Not in the group: nothing removed, the records all the same.
    watchLists()->setWatchUserComIndex(2);
    view->OnCommand(ID_LIST_USERCOM_DEL);
    EXPECT_EQ(lists.Symbols(1).size(), 1u);

    // 32833 opens the editor, 32998 the add dialog proposing the hot commodity; both modal.
    QString proposed;
    // OnCommand does not return until the modal dialog closes, so the closing is arranged
    // beforehand: a timer fires inside the dialog's own event loop, looks every 10 ms and does
    // nothing until one of the two expected dialogs is up. The text it leaves behind tells which
    // dialog it was.
    const auto closeModal = [&proposed] {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, &proposed] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* add = dynamic_cast<AddUserCom*>(modal))
                proposed = add->commodityCombo()->currentText();
            else if (!dynamic_cast<Dlg_UserCom*>(modal))
                return;
            // The object name is added after a bar, so the editor, which proposes nothing, leaves
            // "|138", and the add dialog leaves the proposed commodity followed by "|114".
            proposed += "|" + modal->objectName();
            modal->close();
            poll->deleteLater();
        });
        poll->start(10);
    };
    closeModal();
    view->OnCommand(ID_LIST_USERCOM_EDIT);
    EXPECT_EQ(proposed, QStringLiteral("|138")) << "the editor";
    proposed.clear();
    closeModal();
    // Read before the dialog opens, since the hot row may change while the dialog has the mouse
    // and the focus.
    const std::int64_t hotNow = view->HotSelhInfo();
    view->OnCommand(ID_LIST_USERCOM_ADD);
    // The driver answers for whichever handle was set last, so the handle is put first and the
    // symbol and name are read from it. The dialog shows the two separated by two spaces.
    symbols.put_Handle(hotNow);
    EXPECT_EQ(proposed, QString::fromStdU16String(symbols.get_Symbol() + u"  " + symbols.get_Name()) + "|114");
}

TEST_F(ListQuoteTest, EditedColumnsShowAtOnce)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    sendGroup(stocks(3), kMarketGroup, frame->busWindow());
    // The size is copied before the edit; a reference to the columns would show the new count on
    // both sides of the comparison.
    const std::size_t before = engine(view).columns(1).size();
    // The editor runs modally: add the first offered column and apply.
    bool edited = false;
    // The shot is queued now and runs once the modal editor spins its event loop. It tries a
    // single time: if some other widget is modal, edited stays false and the assertion after the
    // command reports it.
    QTimer::singleShot(0, [&edited] {
        auto* dlg = dynamic_cast<plotrix::FieldEditDlg*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        dlg->allColumns()->item(0)->setSelected(true);
        dlg->Add();
        dlg->accept();
        edited = true;
    });
    view->OnCommand(ID_LIST_COLUMNS);
    ASSERT_TRUE(edited);
    // One more column and still three rows: the edit takes effect in the open list without a new
    // group record and without losing the rows it shows.
    EXPECT_EQ(engine(view).columns(1).size(), before + 1);
    EXPECT_EQ(engine(view).rowCount(), 3);
}

TEST_F(ListQuoteTest, TheScreenersStartListsTheCommoditiesBothScreensShare)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    // The ranking keys come from the server after the start. The screener is opened when they are
    // there, because its class and screen boxes are then chosen by index.
    ASSERT_TRUE(pump([this] { return watchLists()->watchTopReqKeys().GetCount() > 0; }));
    frame->OnCommand(ID_SCREENER);
    auto* dlg = dynamic_cast<Dlg_SockPlus*>(watchLists()->screener());
    ASSERT_NE(dlg, nullptr);
    // The demo server's screen class is the third heading; its two screens share a fixed few.
    for (const auto& [side, screen] : {std::pair{Dlg_SockPlus::kLeft, 0}, std::pair{Dlg_SockPlus::kRight, 1}}) {
        // Class and screen are set in this order because the screens offered depend on the class.
        // The handlers are called directly after the index changes, so the test does not depend on
        // the signal of the combo box.
        dlg->classCombo(side)->setCurrentIndex(2);
        dlg->OnClassChange(side);
        dlg->screenCombo(side)->setCurrentIndex(screen);
        dlg->OnKeySelChange(side);
    }
    // Each side is asked for separately and the answers may come at different times. Taking the
    // common part before both lists are full would give too few commodities.
    ASSERT_TRUE(pump([dlg] {
        return dlg->resultList(Dlg_SockPlus::kLeft)->topLevelItemCount() == quotesim::RankingServer::kListSize &&
               dlg->resultList(Dlg_SockPlus::kRight)->topLevelItemCount() == quotesim::RankingServer::kListSize;
    }));
    // The expected list is worked out from the rows in the dialog before the start, and its length
    // is checked against the server's constant. The view is then compared with it in order.
    std::vector<std::int64_t> common = CommonCommodities(dlg->rows(Dlg_SockPlus::kLeft), dlg->rows(Dlg_SockPlus::kRight));
    ASSERT_EQ(common.size(), std::size_t(quotesim::RankingServer::kSharedScreenSymbols));
    dlg->OnStart();
    dlg->hide();
    EXPECT_EQ(view->symbols(), common);
    EXPECT_EQ(engine(view).rowCount(), quotesim::RankingServer::kSharedScreenSymbols);
    advance(200);
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    frame->grab().save(folder + "/screener_result_list_en.png");
}

// The installation's column files were written in English: in a Chinese interface the list
// shows the catalogue's titles in Chinese, and its context menu is Chinese too.
TEST_F(ListQuoteTest, InChineseTheColumnsWrittenInEnglishAndTheContextMenuReadChinese)
{
    ::setenv("TESSEL_UI_LANGUAGE", "2052", 1);
    // The language is set just while the window is opened and removed at once, so that later tests
    // are not affected. The menu, prepared after that, must still be Chinese, so the view has to
    // keep the language it was opened with.
    ListQuote* view = openList();
    ::unsetenv("TESSEL_UI_LANGUAGE");
    ASSERT_NE(view, nullptr);
    sendGroup(stocks(3), kMarketGroup, frame->busWindow());
    ASSERT_TRUE(pump([&] { return engine(view).rowCount() == 3; }));
    const std::vector<plotrix::_FIELDN>& columns = engine(view).columns(1);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(plotrix::fieldText(columns[0].title), u"代码");
    // Each title needs at least one Han character; the column's number is printed to find the one
    // without a translation.
    for (const plotrix::_FIELDN& c : columns) {
        EXPECT_TRUE(captioncheck::hasHan(QString::fromStdU16String(std::u16string(plotrix::fieldText(c.title)))))
            << c.fieldId;
    }
    QMenu* menu = view->PrepareContextMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> english;
    // The captions without a Han character are gathered and compared with an empty list, so a
    // failure names all the untranslated entries at once together with where they are.
    for (const captioncheck::Caption& c : captioncheck::captionsOf(*menu))
        if (!c.text.isEmpty() && !captioncheck::hasHan(c.text))
            english.push_back(c.where + " " + c.text.toStdString());
    EXPECT_EQ(english, std::vector<std::string>());
    advance(200);
    EXPECT_TRUE(view->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/list_quote_2052.png"));
}

namespace {

// Stands in for the trading control: records every sheet order, null texts as null, and answers
// each with the next of `results` (Taken once they run out).
class PointOrderRecorder : public platform::Dispatch {
public:
    // The fields follow the nine arguments in order. nullTexts is added because a null text is
    // stored as an empty string, and the two could not be told apart afterwards.
    struct Call {
        std::int64_t hInfo;
        char tran, oType, side;
        std::string price;
        std::uint32_t qty;
        std::string fordt, prcml;
        char dayTrade;
        bool nullTexts;
    };
    PointOrderRecorder()
    {
        // The handler captures this, so the recorder must stay where it is and outlive the view
        // that calls it. Tests declare it before the view and delete the view before the recorder
        // goes.
        addMethod(ordaxis::ctrl::kSheetOrder, 9, [this](platform::Args a) {
            const auto text = [](const platform::Variant& v) {
                const auto* s = static_cast<const char*>(v.toPointer());
                return s ? std::string(s) : std::string();
            };
            // nullTexts is true when both of the last two texts are null; one null and one given
            // counts as false.
            calls.push_back({a[0].toInt64(), char(a[1].toInt64()), char(a[2].toInt64()), char(a[3].toInt64()), text(a[4]),
                             std::uint32_t(a[5].toInt64()), text(a[6]), text(a[7]), char(a[8].toInt64()),
                             a[6].toPointer() == nullptr && a[7].toPointer() == nullptr});
            ordaxis::SheetOrderResult result = ordaxis::SheetOrderResult::Taken;
            if (!results.empty()) {
                // An answer is used up by its call, so the order in results is the order of the
                // expected calls. Leftover entries would answer a later part of the test.
                result = results.front();
                results.pop_front();
            }
            return platform::Variant(std::int32_t(result));
        });
    }
    std::vector<Call> calls;
    std::deque<ordaxis::SheetOrderResult> results;
};

} // namespace

TEST_F(ListQuoteTest, StartTheDdeLaysTheListOutInACopyOfTheTemplateAndKeepsItCurrent)
{
    // The recording sheet takes the spreadsheet's place, so it has to exist before the start
    // command opens the conversation.
    platform::testing::RecordingSheet sheet;
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    const std::vector<const quotesim::USymbol*> shown = stockSymbols(3);
    sendGroup(stocks(3), kMarketGroup, frame->busWindow());
    ASSERT_TRUE(pump([&] { return engine(view).rowsPerPage() > 3; }));

    // From the list's right-click menu, as a trader starts it.
    QMenu* menu = view->PrepareContextMenu();
    QAction* start = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == ID_LIST_DDE_START)
            start = a;
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("Start the DDE"));
    // The command number is taken from the menu entry itself, so the test covers what a click on
    // that entry would run.
    view->OnCommand(start->data().toInt());

    const QString copy = QString::fromStdString(app->paths().dataRoot) + "DDeFile.xls";
    EXPECT_EQ(sheet->opened, copy.toStdU16String());
    QFile workbook(copy);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly)) << "the template's copy";
    EXPECT_TRUE(workbook.read(8).startsWith("\xD0\xCF\x11\xE0")) << "an Excel 97 workbook";
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_EQ(sheet->at(1, 1), u"CODE[101]");
    // Row 1 of the sheet holds the headings, so list row r stands in sheet row r + 2: the first
    // stock is in row 2. The code is written with an apostrophe behind it.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(sheet->at(r + 2, 1), QString::fromLatin1(shown[std::size_t(r)]->code + "'").toStdU16String()) << r;

    // The quotes the frame hears of reach the sheet.
    sim.command("quotes start");
    // Starting already writes the headings and codes, so the pokes so far are counted first. More
    // than three further ones have to follow from the quotes alone.
    const int written = sheet->count(u"poke");
    ASSERT_TRUE(pump([&] { return sheet->count(u"poke") > written + 3; }));
}

TEST_F(ListQuoteTest, AMissingTemplateOrSpreadsheetIsToldInTheViewsTexts)
{
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    {
        // No conversation can be made: the spreadsheet program is missing.
        const platform::dde::Factory previous = platform::dde::setFactory([] { return nullptr; });
        view->OnCommand(ID_LIST_DDE_START);
        platform::dde::setFactory(previous);
    }
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"Boot failure: system may not be installed LibreOffice Calc!");

    platform::testing::RecordingSheet sheet;
    // The template lies in the program folder, apart from the copy made in the data root. With it
    // gone the start has a spreadsheet to talk to but nothing to copy, so no file may be opened.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(app->paths().programFolder) + "DDeSrcFile.dat"));
    view->OnCommand(ID_LIST_DDE_START);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[1].text, u"Boot failure: DDE file cannot be used, may need to close the current LibreOffice Calc first!");
    EXPECT_TRUE(sheet->opened.empty());

    // What the spreadsheet tells after the start, in the view's words.
    const platform::dde::FailureHandler told = platform::dde::setFailureHandler(nullptr);
    ASSERT_TRUE(told) << "the view listens for the spreadsheet's failures";
    const struct {
        platform::dde::Error error;
        std::u16string_view text;
    } cases[] = {
        {platform::dde::Error::Lost, u"The DDE link has ended: LibreOffice Calc or the DDE file was closed."},
        {platform::dde::Error::NoWindows,
         u"Boot failure: LibreOffice Calc is installed without windows; install the package libreoffice-calc!"},
        {platform::dde::Error::StartFailed, u"Boot failure: system may not be installed LibreOffice Calc!"},
        {platform::dde::Error::NoWorkbook,
         u"Boot failure: DDE file cannot be used, may need to close the current LibreOffice Calc first!"},
        {platform::dde::Error::Timeout, u"The DDE link has ended: LibreOffice Calc stopped answering."},
    };
    for (const auto& c : cases) {
        told(c.error, u"detail");
        EXPECT_EQ(boxes.calls().back().text, c.text) << int(c.error);
        // It comes by itself, maybe while a row's confirmation stays on top: above every window.
        EXPECT_NE(boxes.calls().back().type & platform::MB_TOPMOST, 0u) << int(c.error);
    }
}

// A Calc that cannot keep up with the quotes is said over the list the sheet follows, in the
// interface's language, until it has caught up.
TEST_F(ListQuoteTest, ASheetBehindTheMarketIsSaidOverItsList)
{
    // Both languages run through the full cycle of open, start, lag and close. The language is set
    // just around openList, so the line shown later has to use the one the window was opened with.
    for (const char* language : {"1033", "2052"}) {
        ::setenv("TESSEL_UI_LANGUAGE", language, 1);
        ListQuote* view = openList();
        ::unsetenv("TESSEL_UI_LANGUAGE");
        ASSERT_NE(view, nullptr);
        sendGroup(stocks(3), kMarketGroup, frame->busWindow());
        ASSERT_TRUE(pump([&] { return engine(view).rowCount() == 3; }));
        platform::testing::RecordingSheet sheet;
        view->OnCommand(ID_LIST_DDE_START);
        const platform::dde::LagHandler told = platform::dde::setLagHandler(nullptr);
        ASSERT_TRUE(told) << "the view listens for the sheet's lag";
        // The label does not exist until the first report of lag, so a sheet that keeps up adds
        // nothing to the view.
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("sheetBehind")), nullptr);
        told(true);
        auto* line = view->findChild<QLabel*>(QStringLiteral("sheetBehind"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), std::string(language) == "1033"
                                    ? QStringLiteral("LibreOffice Calc cannot keep up: the sheet's prices are late.")
                                    : QStringLiteral("LibreOffice Calc跟不上行情：表格中的价格已延迟。"));
        // The wanted width must fit in the width given, or the end of the sentence would be cut
        // off. This matters for both languages, whose texts differ in length.
        EXPECT_LE(line->sizeHint().width(), line->width()) << "the whole line shows";
        EXPECT_TRUE(view->rect().contains(line->geometry())) << "inside the list's view";
        advance(200);
        EXPECT_TRUE(frame->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/sheet_behind_" +
                                       language + ".png"));
        told(false);
        // Catching up hides the label and does not destroy it, so the pointer may still be asked
        // here. It goes with the window that is closed next.
        EXPECT_FALSE(line->isVisible());
        closeList();
    }
}

TEST_F(ListQuoteTest, AnOrderRowFromTheSheetGoesToTheTradingControlAsItsMarketWants)
{
    PointOrderRecorder orders;
    ViewContext context = docs->viewContext();
    context.orderControl = &orders;
    auto* view = new ListQuote(frame, context);
    view->resize(600, 400);
    view->OnInitialUpdate();
    std::int64_t stock = 0, future = 0, foreign = 0;
    for (const quotesim::USymbol& u : market.symbols()) {
        // Picks the slot for the first usable symbol of each market: exchange 1 needs a stock,
        // exchanges 2 and 3 take whatever kind comes first. Deleted symbols and other exchanges
        // get no slot and are skipped.
        std::int64_t* slot = u.deleted                                            ? nullptr
                             : u.exch == 1 && u.kind == quotesim::SymbolKind::Stock ? &stock
                             : u.exch == 2                                         ? &future
                             : u.exch == 3                                         ? &foreign
                                                                                   : nullptr;
        if (slot != nullptr && *slot == 0) {
            // The handle is written to the slot by the condition itself, so the wait ends with the
            // slot filled, and the check for 0 above then passes over later symbols of that
            // market.
            ASSERT_TRUE(pump([&] { return (*slot = handleOf(u)) != 0; })) << u.code.constData();
        }
    }
    ASSERT_TRUE(stock && future && foreign);
    // The answer the link reads back: what the trading control did with the row.
    const auto fire = [&](std::int64_t hInfo, std::uint16_t exch, const char16_t* type = u"ROD") {
        // The last argument is a reference to this variable, which the view fills while the event
        // is handled. The start value of -1 stays if the view does not answer, and so does not
        // pass for a row dealt with.
        std::int32_t answer = -1;
        const std::vector<platform::Variant> args{platform::Variant(hInfo), platform::Variant(exch), platform::Variant(u"B"),
                                                  platform::Variant(type), platform::Variant(u"123.5"),
                                                  platform::Variant(std::int32_t(1000)), platform::Variant::byRef(&answer)};
        view->chart()->events().invokeEvent(plotrix::plotrixctrl::event::kOnDDETrading, args);
        return plotrix::ddeaux::OrderAnswer(answer);
    };
    using plotrix::ddeaux::OrderAnswer;
    using ordaxis::SheetOrderResult;
    // Three answers are queued for the three calls that follow, one per market, so each shows both
    // the order that was sent and how the result is translated for the sheet.
    orders.results = {SheetOrderResult::Taken, SheetOrderResult::Waiting, SheetOrderResult::BadPrice};
    EXPECT_EQ(fire(stock, 1), OrderAnswer::Taken);
    EXPECT_EQ(fire(future, 2), OrderAnswer::Wait);
    EXPECT_EQ(fire(foreign, 3), OrderAnswer::BadPrice);
    ASSERT_EQ(orders.calls.size(), 3u);
    const auto& s = orders.calls[0];
    // For a stock the type ROD arrives as the single letter R, the quantity stays 1000, and the
    // two texts that matter to futures are passed as null, not as empty strings.
    EXPECT_EQ((std::tuple{s.hInfo, s.tran, s.oType, s.side, s.price, s.qty, s.nullTexts, s.dayTrade}),
              (std::tuple{stock, 'C', 'R', 'B', std::string("123.5"), 1000u, true, char(0)}));
    const auto& f = orders.calls[1];
    // For a future the type travels as text in fordt, while oType is fixed at '9'. The price kind
    // LMT and the day trade flag N are filled in by the view, since the row does not give them.
    EXPECT_EQ((std::tuple{f.tran, f.oType, f.side, f.qty, f.fordt, f.prcml, f.dayTrade}),
              (std::tuple{'T', '9', 'B', 1000u, std::string("ROD"), std::string("LMT"), 'N'}));
    // A foreign commodity orders one unit, ROD and limit, whatever the sheet says.
    const auto& o = orders.calls[2];
    EXPECT_EQ((std::tuple{o.hInfo, o.tran, o.oType, o.side, o.qty, o.fordt, o.prcml, o.dayTrade}),
              (std::tuple{foreign, 'S', '9', 'B', 1u, std::string("ROD"), std::string("LMT"), 'N'}));
    orders.results = {SheetOrderResult::BadQuantity, SheetOrderResult::BadType, SheetOrderResult::Refused};
    EXPECT_EQ(fire(stock, 1), OrderAnswer::BadVolume);
    EXPECT_EQ(fire(stock, 1), OrderAnswer::BadType);
    EXPECT_EQ(fire(stock, 1), OrderAnswer::Refused);
    // A futures row's type is its time in force: a stock's type (ST, MT, SS pass as 0, 3, 4)
    // is refused there and nothing goes to the trading control.
    for (const char16_t* stockType : {u"0", u"3", u"4"})
        EXPECT_EQ(fire(future, 2, stockType), OrderAnswer::BadType);
    // Three calls from the first part and three from the second make six. The count is unchanged
    // by the refused types, so those rows were stopped in the view.
    EXPECT_EQ(orders.calls.size(), 6u);
    // A stock of a market that takes no sheet orders is marked, not tried at every quote.
    EXPECT_EQ(fire(stock, 12), OrderAnswer::NotForTrade);
    EXPECT_EQ(orders.calls.size(), 6u);
    delete view;
}

// The trader types in the sheet meanwhile: a row that waits, or that the trading control refuses,
// takes no focus from the window the trader is in, and the status bar says why.
TEST_F(ListQuoteTest, ASheetRowThatWaitsOrIsRefusedTakesNoFocusAndTheStatusBarSaysWhy)
{
    PointOrderRecorder orders;
    ViewContext context = docs->viewContext();
    context.orderControl = &orders;
    auto* view = new ListQuote(frame, context);
    view->resize(600, 400);
    view->OnInitialUpdate();
    const quotesim::USymbol& u = *stockSymbols(1)[0];
    std::int64_t stock = 0;
    ASSERT_TRUE(pump([&] { return (stock = handleOf(u)) != 0; }));
    QWidget elsewhere;   // the window the trader types into
    elsewhere.show();
    elsewhere.activateWindow();
    // Activation is up to the window system and comes later, so the test waits for it. Otherwise
    // the focus check below could pass or fail on the state before the switch.
    ASSERT_TRUE(pump([&] { return QApplication::activeWindow() == &elsewhere; }));
    using ordaxis::SheetOrderResult;
    const struct {
        SheetOrderResult result;
        QString said;
    } cases[] = {
        {SheetOrderResult::WaitingForLogin, QStringLiteral("A spreadsheet order waits for the trading login; its S/B cell says so in red.")},
        {SheetOrderResult::WaitingForConfirmation, QStringLiteral("A spreadsheet order waits until the open order confirmation is answered.")},
        {SheetOrderResult::BadQuantity, QStringLiteral("A spreadsheet order was refused; the cell in red says why.")},
    };
    for (const auto& c : cases) {
        // Clearing the bar keeps the message of the former case from being taken for that of this
        // one.
        frame->statusBar()->clearMessage();
        // The same row is fired three times, as repeated quotes would do. The answer is queued
        // afresh in each round, because the recorder would otherwise reply Taken from the second
        // on.
        for (int quote = 0; quote < 3; ++quote) {
            orders.results = {c.result};
            std::int32_t answer = -1;
            const std::vector<platform::Variant> args{platform::Variant(stock), platform::Variant(std::uint16_t(1)),
                                                      platform::Variant(u"B"), platform::Variant(u"0"),
                                                      platform::Variant(u"21"), platform::Variant(std::int32_t(1)),
                                                      platform::Variant::byRef(&answer)};
            view->chart()->events().invokeEvent(plotrix::plotrixctrl::event::kOnDDETrading, args);
        }
        advance(200);
        EXPECT_EQ(QApplication::activeWindow(), &elsewhere) << int(c.result) << ": the row took the focus";
        EXPECT_EQ(frame->statusBar()->currentMessage(), c.said) << int(c.result);
        EXPECT_EQ(frame->panes().text(PANE_SUPPLIER), c.said) << int(c.result) << ": the bar's panes hide the message";
    }
    EXPECT_TRUE(frame->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/sheet_row_waits.png"));
    delete view;
}

// The chain switched to a group without options (a stock's warrants) is kept so at the close; in
// the next window it is painted empty before the option bar hands it a month again. The underlying's
// price, known by then, selects a row at once: the chain still shows its strikes between the calls
// and the puts.
TEST_F(ListQuoteTest, AChainEmptiedByWarrantsShowsItsStrikesInTheNextWindow)
{
    const auto handlesOf = [this](quotesim::SymbolKind kind) {
        std::vector<std::int64_t> out;
        const quotesim::USymbol* first = nullptr;
        for (const quotesim::USymbol& u : market.symbols()) {
            if (u.kind != kind || u.deleted)
                continue;
            // The first symbol of the kind sets the class and month; the rest are kept when both
            // agree with it. Taking options of several months would not make one chain.
            if (!first)
                first = &u;
            // The options of one class and month, as the option bar hands them.
            if (u.comn == first->comn && u.setm == first->setm)
                out.push_back(handleOf(u));
        }
        return out;
    };
    const std::vector<std::int64_t> options = handlesOf(quotesim::SymbolKind::Option);
    const std::vector<std::int64_t> warrants = handlesOf(quotesim::SymbolKind::Warrant);
    ASSERT_FALSE(options.empty());
    ASSERT_FALSE(warrants.empty());
    ListQuote* view = openList();
    ASSERT_NE(view, nullptr);
    sendGroup(options, kOptionMonth, frame->busWindow());
    // A row at the money is reported as 0 or more once the underlying's price is known. Waiting
    // for it here means that the price is there already when the second window opens, which is the
    // situation under test.
    ASSERT_TRUE(pump([&] { return engine(view).atTheMoneyRow() >= 0; })) << "the underlying's price centres the chain";
    // The warrants are sent under the option kind on purpose: the chain can place none of them and
    // ends with no rows, and that empty state is what closing the window keeps.
    sendGroup(warrants, kOptionMonth, frame->busWindow());
    ASSERT_EQ(engine(view).rowCount(), 0);
    closeList();

    view = openList();
    ASSERT_NE(view, nullptr);
    // The second window must start in the T layout with no rows, or the chain would not be painted
    // empty before the options arrive.
    ASSERT_TRUE(view->tLayout());
    ASSERT_EQ(engine(view).rowCount(), 0);
    sendGroup(options, kOptionMonth, frame->busWindow());
    const plotrix::QuoteListEngine& chain = engine(view);
    ASSERT_GT(chain.rowCount(), 0);
    advance(100);
    // The left edge of the strike column is the panel's left plus the widths of the visible
    // columns before it. With a left of 0 and widths of 60, 50 hidden and 70 it lies at 130.
    int strikeLeft = chain.panel().left();
    for (const plotrix::_FIELDN& col : chain.columns(1))
        strikeLeft += col.hidden ? 0 : col.width;
    // Two and a half row heights below the top falls in the middle of a row, away from its
    // borders: with a height of 20 that is 50.
    const int rowY = chain.panel().top() + chain.rowHeight() * 5 / 2;
    // Two pixels to the left of the edge is still the last column of the first block, and two to
    // the right is the strike. If the strike column had no width, the second point would hit a
    // data cell of the other block.
    EXPECT_TRUE(chain.IsOnDataCell(strikeLeft - 2, rowY));
    EXPECT_FALSE(chain.IsOnDataCell(strikeLeft + 2, rowY)) << "the strike lies between the calls and the puts";
    EXPECT_TRUE(view->grab().save(scratch("list_quote_chain_after_warrants.png")));
}
