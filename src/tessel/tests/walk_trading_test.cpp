// The trading windows read in English and both Chinese interfaces, on the frame as the program
// assembles it against the demo servers: the windows only a toolbar button opens, the order-mode
// window with its panes, the grid order and order report windows page by page, the screen layout
// with both order panes, the foreign ticket and price ladder, and the dialogs these open (order
// change, order detail, column editor, the order confirmations).
#include "ways_in_fixture.h"

#include "basic/controls/wn_button.h"
#include "basic/ktregistry.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/grid/dlg_nine_check_bond.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "ordaxis/grid/dlg_nine_check_futures.h"
#include "ordaxis/grid/grid_ids.h"
#include "ordaxis/grid/ok_code_dlg.h"
#include "ordaxis/order-entry/confirmation_form.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_simple_order.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "platform/chinese.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/snatchprice/ktsnatchpricelist.h"
#include "quonda/drivers/aux_drivers.h"
#include "platform/codepage.h"
#include "tessel/frame/menu_table.h"
#include "tessel/shell/frame_commands.h"
#include "universe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace tessel;

namespace {

using ordaxis::COrderReportDlg;
using ordaxis::DlgMoneyQuery;

// The book's first bid and first ask in the data centre's fields.
constexpr std::int16_t kFirstBid = 256, kFirstAsk = 266;

// A page of a window, by the name the walk gives it and the way a trader turns to it.
using Page = std::pair<std::string, std::function<void()>>;

class WalkTradingTest : public WaysInTest {
protected:
    // A generated market, so that the orders are for commodities the data centre knows.
    QStringList simArguments() const override { return {"--stocks", "40"}; }
    void SetUp() override
    {
        WaysInTest::SetUp();
        quotesim::UniverseOptions options;
        options.stocks = 40;
        const quotesim::Universe market(options);
        for (const quotesim::USymbol& u : market.symbols()) {
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc < 0 && stock.isEmpty())
                stock = u.code, stockPrice = u.eprc, names.push_back(u.name);
            if (u.kind == quotesim::SymbolKind::Future && future.isEmpty()) {
                future = u.code, futurePrice = u.eprc, names.push_back(u.name);
                futureExch = {std::uint16_t(u.exch), std::uint16_t(u.sexc)};
            }
        }
        ASSERT_FALSE(stock.isEmpty() || future.isEmpty());
    }
    QByteArray stock, stockPrice, future, futurePrice;
    std::vector<QByteArray> names;   // Big5
    std::pair<std::uint16_t, std::uint16_t> futureExch;

    ordaxis::CCOMOrder& orders() const { return *trading()->comOrder(); }

    // Reads `window` on each of its pages, under opener/page.
    void lookAtPages(CaptionWalk& walk, const std::string& opener, QWidget& window, const std::vector<Page>& pages)
    {
        for (const auto& [name, turn] : pages) {
            turn();
            advance(100);
            walk.look(window, opener + "-" + name);
        }
    }
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        advance(100);
    }
    std::vector<Page> moneyPages(DlgMoneyQuery& money)
    {
        std::vector<Page> pages;
        for (const auto& [name, id] : {std::pair{"reports", DlgMoneyQuery::IDC_PAGE_REPORTS},
                                       {"positions", DlgMoneyQuery::IDC_PAGE_POSITIONS},
                                       {"account", DlgMoneyQuery::IDC_PAGE_ACCOUNT},
                                       {"estimate", DlgMoneyQuery::IDC_PAGE_ESTIMATE},
                                       {"quota", DlgMoneyQuery::IDC_PAGE_QUOTA}})
            pages.emplace_back(name, [this, &money, id = id] { click(money.button(id)); });
        return pages;
    }

    // The stock and futures confirmations, each read and cancelled; then orders sent without
    // one, so that the report lists have rows.
    void confirmationsThenOrders(CaptionWalk& walk)
    {
        QStringList shown;
        // In both scripts: the English interface shows a name as the data centre gives it.
        for (const QByteArray& name : names) {
            const std::u16string traditional = platform::toWide(name.toStdString(), 950);
            shown << QString::fromStdU16String(traditional) << QString::fromStdU16String(platform::toSimplifiedChinese(traditional));
        }
        walk.data = [shown](const QString& text) {
            return std::any_of(shown.begin(), shown.end(), [&](const QString& name) { return text.contains(name); });
        };
        // Both known to the data centre first: a confirmation names the commodity.
        for (const auto& [code, exch] : {std::pair{stock, std::uint16_t(1)}, {future, futureExch.first}})
            ASSERT_TRUE(pump([&] {
                std::int32_t index = 0;
                return frame->quote()->GetHInfo(exch, 0xFFFF, QString::fromLatin1(code).toStdU16String(), &index) != 0;
            })) << code.constData();
        const auto stockOrder = [this] {
            trading()->SendStockOrder('T', "9A95", "0012345", 1, 0, stock.constData(), 'C', '0', 'B', stockPrice.constData(), 1, "ROD", "LMT", "H", "AT");
        };
        // The stock form asks the server for the commodity's day-trade risk and shows its warning
        // once the answer comes: it is read with it.
        const auto stockForm = [&] {
            stockOrder();
            pump([this] {
                const auto* form = dynamic_cast<ordaxis::ConfirmationForm*>(trading()->confirmationOf(ordaxis::kConfirmStock));
                return form && !form->warningStatic()->text().trimmed().isEmpty();
            });
        };
        const auto futuresOrder = [this] {
            trading()->SendFutureOrder('F', "F000000", "9801234", futureExch.first, futureExch.second, future.constData(), 'T', '1',
                                       'S', "ROD", "LMT", 'N', futurePrice.constData(), 1, "", 'B', ' ', 0, "H", "AT");
        };
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);   // a confirmation for each order, as the program starts
        trading()->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
        openAndLook(walk, "confirm-stock", stockForm);
        openAndLook(walk, "confirm-futures", futuresOrder);
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // sent without a confirmation
        trading()->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
        // A fill or order notice that pops up is read as the window it is.
        openAndLook(walk, "sent", [&] {
            stockOrder();
            futuresOrder();
            EXPECT_TRUE(pump([this] { return trading()->kernel().ReportRows.GetCount() >= 2; })) << "the reports of both orders";
            advance(1000);   // the notices of the reports and fills
        });
    }

    // The order report window of its own, each page, and the dialogs its list opens.
    void reportWindow(CaptionWalk& walk)
    {
        std::int64_t handle = 0;
        orders().DlgNReport(0, &handle);
        auto* report = dynamic_cast<COrderReportDlg*>(orders().reportWindow());
        ASSERT_NE(report, nullptr);
        report->resize(1000, 400);
        report->show();
        std::vector<Page> pages;
        for (const auto& [name, id] : {std::pair{"positions", COrderReportDlg::IDC_PAGE_POSITIONS},
                                       {"account", COrderReportDlg::IDC_PAGE_ACCOUNT},
                                       {"profit", COrderReportDlg::IDC_PAGE_PROFIT},
                                       {"reports", COrderReportDlg::IDC_PAGE_REPORTS}})
            pages.emplace_back(name, [this, report, id = id] { click(report->control(id)); });
        lookAtPages(walk, "report", *report, pages);
        // The change and detail columns of the first row, and the column editor.
        for (const auto& [name, type] : {std::pair{"change", 1}, {"detail", 2}})
            if (const int column = report->listColumnOf(type); column >= 0)
                openAndLook(walk, std::string("report-") + name, [report, column] { report->OnListCommand(0, column); });
        openAndLook(walk, "report-columns", [report] { report->OnColumnEditor(); });
        report->hide();
    }

    // The grid order window of its own, each market's tab.
    void gridWindow(CaptionWalk& walk)
    {
        std::int64_t handle = 0;
        orders().DlgNOrder(0, &handle);
        auto* grid = dynamic_cast<ordaxis::grid::COkCodeDlg*>(orders().gridWindow());
        ASSERT_NE(grid, nullptr);
        grid->show();
        lookAtPages(walk, "grid", *grid,
                    {{"securities", [grid] { grid->OnSecuritiesTab(); }},
                     {"emerging", [grid] { grid->OnEmergingTab(); }},
                     {"futures", [grid] { grid->OnFuturesTab(); }},
                     {"options", [grid] { grid->OnOptionsTab(); }}});
        grid->hide();
    }

    // Ctrl+O on a quote window: the order-mode window lends the quick-order window and the
    // order-and-account window; each tab and page is read on the main window.
    void orderMode(CaptionWalk& walk)
    {
        frame->resize(1600, 900);
        frame->OnCommand(ID_FILE_NEW);
        ASSERT_TRUE(pump([this] { return docs->activeChild() != nullptr; }));
        QAction* ctrlO = itemIn(frame->menuAt(MenuPlace::Layout), ID_ORDER_MODE);
        ASSERT_TRUE(pump([ctrlO] { return ctrlO->isEnabled(); }));   // enabled once the frame sees the quote window
        ctrlO->trigger();
        DlgMoneyQuery* money = nullptr;
        ASSERT_TRUE(pump([&] { return (money = dynamic_cast<DlgMoneyQuery*>(orders().moneyQueryWindow())) && frame->isAncestorOf(money); }))
            << (boxes.calls().empty() ? std::string("no message") : QString::fromStdU16String(boxes.calls().back().text).toStdString());
        auto* quick = dynamic_cast<ordaxis::DlgQuickOrder*>(orders().quickOrderWindow());
        ASSERT_NE(quick, nullptr);
        std::vector<Page> pages;
        for (int i = 0; i < quick->tabs()->count(); ++i)
            pages.emplace_back("quick" + std::to_string(i), [quick, i] { quick->tabs()->setCurrentIndex(i); });
        for (auto& page : moneyPages(*money))
            pages.push_back(page);
        lookAtPages(walk, "order-mode", *frame, pages);
        quickLadder(walk, *quick);
        frame->OnCommand(ID_FILE_CLOSE);
        advance(300);
    }

    // The stock handed to the quick-order window: its ladder's rows with the book in, each row's
    // Delete buttons read at the ladder's font.
    void quickLadder(CaptionWalk& walk, ordaxis::DlgQuickOrder& quick)
    {
        quick.tabs()->setCurrentIndex(0);
        ordaxis::_KT_SYMINFO entry;
        entry.Symbol = QString::fromLatin1(stock).toStdU16String();
        entry.Exch = 1;
        entry.sExch = 0xFFFF;
        entry.hInfo = frame->quote()->GetHInfo(1, 0xFFFF, entry.Symbol, nullptr);
        quick.TakeSymbol(entry);
        auto* chart = dynamic_cast<plotrix::CPlotrixCtrl*>(quick.stockPanel()->chart()->control());
        ASSERT_NE(chart, nullptr);
        plotrix::KtSnatchPriceList& ladder = *chart->snatchPrice();
        EXPECT_TRUE(pump([&ladder] { return ladder.ladder().bidRow() > 0 && ladder.ladder().askRow() > 0; }))
            << "the stock's book never reached the ladder";
        const QString del = ladder.deleteCaption();
        const int needed = ladder.fontMetrics().horizontalAdvance(del) + 2;
        walk.lookAtDrawn(ladder, "order-mode-ladder",
                         {{"row's buy Delete", del, ladder.deleteButtonWidth(), needed},
                          {"row's sell Delete", del, ladder.deleteButtonWidth(), needed}});
        walk.look(*frame, "order-mode-ladder");
    }

    // The strategy window on the future, with a touch strategy on its ladder, and every dialog its
    // buttons open.
    void strategyDialogs(CaptionWalk& walk)
    {
        std::int64_t handle = 0;
        orders().DlgStrategyOrder(&handle);
        ASSERT_FALSE(orders().strategyWindows().empty());
        auto* w = dynamic_cast<ordaxis::CDlgStrategyPrice*>(orders().strategyWindows().back().get());
        ASSERT_NE(w, nullptr);
        w->resize(1100, 820);
        w->show();
        openAndLook(walk, "strategy-symbols", [w, this] {
            QLineEdit* typed = w->commodityBox()->lineEdit();
            typed->setText(QString::fromLatin1(future));
            emit typed->textEdited(typed->text());
        });
        // The future with the futures account, as its quick-symbol button picks it; the window
        // reads itself inside the session (the demo opens its futures on a trading day of its own).
        for (int i = 0; i < w->accountBox()->count(); ++i)
            if (reinterpret_cast<const ordaxis::tagSETACCOUNTEVENT*>(w->accountBox()->itemData(i).value<quintptr>())->AccountType == 'F')
                w->OnAccountChange(i);
        ordaxis::_KT_SYMINFO entry;
        entry.Symbol = QString::fromLatin1(future).toStdU16String();
        entry.Exch = futureExch.first;
        entry.sExch = futureExch.second;
        entry.hInfo = frame->quote()->GetHInfo(entry.Exch, 0xFFFF, entry.Symbol, nullptr);
        w->ChangeCommodity(entry);
        w->setSessionReader([] { return true; });
        w->OnTimer();
        const auto lastRow = [w] { return w->ladder().RowOfText(w->ladder().lastPriceText()); };
        if (pump([&] { return lastRow() > 2 && lastRow() + 2 < w->ladder().rowCount(); })) {
            w->OnKindRadio(1);   // touch
            const int last = lastRow();
            w->OnLadderClick(last - 2, ordaxis::StrategyLadder::kBuyStrategies);
            w->OnLadderClick(last + 2, ordaxis::StrategyLadder::kSellStrategies);
            advance(200);
        }
        walk.look(*w, "strategy-ladder");
        const ordaxis::StrategyControls& c = w->controls();
        for (const auto& [name, button] : {std::pair{"quick-symbols", c.quickSetup}, {"log", c.logViewer}, {"holdings", c.holdings},
                                           {"help", c.help}, {"tree", c.treePick}, {"quick-order", c.quickOrder},
                                           {"quantities", c.setQuantities}})
            if (button && button->isVisible() && button->isEnabled())
                openAndLook(walk, std::string("strategy-") + name, [button = button] { button->click(); });
        w->DeleteAllStrategies();
        trailingClose(walk, *w);
        w->hide();
    }

    // The trailing close offers the window's position: the futures sell sent before is filled,
    // the account's positions asked for, and the dialog opened once the window shows the lots.
    // A touch strategy the moving market reached sent its order, and the window takes no new
    // strategy until that order's report is back (its ready light): the click waits for it.
    void trailingClose(CaptionWalk& walk, ordaxis::CDlgStrategyPrice& w)
    {
        orderSim->setPrice(future.toStdString(), futurePrice.toDouble());
        QLabel* shortLots = w.controls().margin.right;
        ASSERT_TRUE(pump([&] {
            trading()->GetOpenInterest('F', "F000000", "9801234");
            return pump([shortLots] { return shortLots->text() != QLatin1String("--"); }, 1000);
        })) << "the filled futures sell never reached the strategy window";
        ASSERT_TRUE(pump([&w] { return w.strategyReady(); })) << "a strategy's order never came back to the window";
        openAndLook(walk, "strategy-trailing-close", [&w] { w.controls().trailingClose->click(); });
        EXPECT_TRUE(walk.opened("strategy-trailing-close"));
    }

    // The grid order window's pickers: the symbol list under a typed code, the class tree, the
    // bid/ask price pop-up of an entered commodity; then the options tab's multi-leg kinds.
    void gridPickers(CaptionWalk& walk)
    {
        std::int64_t handle = 0;
        orders().DlgNOrder(0, &handle);
        auto* grid = dynamic_cast<ordaxis::grid::COkCodeDlg*>(orders().gridWindow());
        ASSERT_NE(grid, nullptr);
        grid->show();
        const auto type = [grid](ordaxis::grid::NineCheckPanel& panel, const QByteArray& code) {
            grid->typedSymbol = true;
            panel.edit(ordaxis::grid::IDC_SYMBOL)->setText(QString::fromLatin1(code));
        };
        grid->OnSecuritiesTab();
        ordaxis::grid::NineCheckPanel& bond = *grid->securitiesPanel();
        // The start of the code lists its matches; the whole code is then taken.
        openAndLook(walk, "grid-symbols", [&] { type(bond, stock.left(stock.size() - 1)); });
        type(bond, stock);
        advance(300);
        if (grid->symbolList()->isVisible())
            platform::sendMessage(grid->messageWindow(), ordaxis::grid::WM_SYM_PICKED);
        ASSERT_TRUE(pump([&bond] { return bond.symbol.hInfo != 0; }));
        // Each pop-up read with its book in: its price column as wide as its prices.
        const auto bidAskWithBook = [grid, this](const QByteArray& code) {
            grid->OnBidAsk();
            const QTableWidget* book = grid->bidAskList()->list();
            EXPECT_TRUE(pump([book] { return book->item(4, 1)->text() != QLatin1String("--") && book->item(5, 1)->text() != QLatin1String("--"); }))
                << "the book of " << code.constData() << " never reached the pop-up";
        };
        openAndLook(walk, "grid-bid-ask", [&] { bidAskWithBook(stock); });
        grid->OnFuturesTab();
        ordaxis::grid::NineCheckPanel& futures = *grid->futuresPanel();
        type(futures, future);
        advance(300);
        if (grid->symbolList()->isVisible())
            platform::sendMessage(grid->messageWindow(), ordaxis::grid::WM_SYM_PICKED);
        ASSERT_TRUE(pump([&futures] { return futures.symbol.hInfo != 0; }));
        openAndLook(walk, "grid-bid-ask-future", [&] { bidAskWithBook(future); });
        grid->OnSecuritiesTab();
        openAndLook(walk, "grid-tree", [&bond] { bond.button(ordaxis::grid::IDC_PICK)->click(); });
        grid->OnOptionsTab();
        ordaxis::grid::CDlgNineCheckChoice& options = *grid->optionsPanel();
        options.button(ordaxis::grid::CDlgNineCheckChoice::IDC_COMBO)->click();
        advance(100);
        walk.look(*grid, "grid-multi-leg");
        openAndLook(walk, "grid-options-tree", [&options] { options.button(ordaxis::grid::IDC_PICK)->click(); });
        grid->hide();
    }

    // Registers the commodity's book in the data centre and waits for its best bid and ask.
    std::int64_t holdBook(std::uint16_t exch, const QByteArray& code)
    {
        const std::int64_t book = frame->quote()->RegSymbol(exch, 0xFFFF, QString::fromLatin1(code).toStdU16String(), 1);
        quonda::QuoteAuxDriver quote;
        EXPECT_TRUE(quote.bind(frame->quote()->control()));
        quote.put_Handle(book);
        EXPECT_TRUE(pump([&quote] { return !std::isnan(quote.GetData(kFirstBid)) && !std::isnan(quote.GetData(kFirstAsk)); }))
            << "the book of " << code.constData() << " never reached the data centre";
        return book;
    }

    // The simple order window on each market, with its symbol picker, and on the stock and the
    // future (as a quote window hands them over) the price list its "Q" button opens.
    void simpleOrderPickers(CaptionWalk& walk)
    {
        openAndLook(walk, "simple", [this] { orders().DlgSOrder(); });
        auto* simple = dynamic_cast<ordaxis::DlgSimpleOrder*>(orders().simpleOrderWindow());
        ASSERT_NE(simple, nullptr);
        simple->show();
        const std::pair<QByteArray, std::uint16_t> commodities[] = {{stock, 1}, {future, futureExch.first}, {{}, 0}};
        for (int market = 0; market < simple->marketList()->count() && market < 3; ++market) {
            simple->marketList()->setCurrentIndex(market);
            emit simple->marketList()->activated(market);
            advance(100);
            const std::string name = "simple-" + std::to_string(market);
            openAndLook(walk, name + "-tree", [simple] { platform::sendMessage(simple->messageWindow(), ordaxis::WM_BAR_SYMTREE); });
            if (const auto& [code, exch] = commodities[market]; !code.isEmpty()) {
                struct {
                    std::int64_t hInfo;
                    std::int32_t window;
                } change{frame->quote()->GetHInfo(exch, 0xFFFF, QString::fromLatin1(code).toStdU16String(), nullptr),
                         static_cast<std::int32_t>(platform::handleToInt(simple->messageWindow()))};
                platform::BusEvent e{platform::BUS_SYMBOLCHANGE, sizeof change, &change};
                platform::sendMessage(simple->messageWindow(), platform::WM_BUSEVENT, 0,
                                      static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
                advance(300);
                // The price list reads the book the data centre holds when it opens.
                const std::int64_t book = holdBook(exch, code);
                openAndLook(walk, name + "-q", [simple] { platform::sendMessage(simple->messageWindow(), ordaxis::WM_BAR_DETAIL); });
                frame->quote()->CloseSymbol(book, 1);
            }
            walk.look(*simple, name);
        }
        simple->hide();
    }

    // The foreign ticket's report and position lists, and the confirmation of an order for the
    // first contract of its class tree.
    void foreignTicketDialogs(CaptionWalk& walk)
    {
        std::int64_t handle = 0;
        orders().DlgForeign(&handle);
        auto* ticket = dynamic_cast<ordaxis::DlgForeignOrder*>(orders().foreignTicket());
        ASSERT_NE(ticket, nullptr);
        ticket->show();
        for (const auto& [name, id] : {std::pair{"reports", ordaxis::DlgForeignOrder::IDC_REPORTS},
                                       {"positions", ordaxis::DlgForeignOrder::IDC_POSITIONS}})
            openAndLook(walk, std::string("foreign-") + name, [ticket, id = id] { ticket->OnImmediate(id); });
        QTreeWidgetItem* leaf = ticket->classTree()->topLevelItemCount() ? ticket->classTree()->topLevelItem(0) : nullptr;
        while (leaf && leaf->childCount())
            leaf = leaf->child(0);
        ASSERT_NE(leaf, nullptr);
        ticket->classTree()->setCurrentItem(leaf);
        ASSERT_TRUE(pump([ticket] { return !ticket->classCommodities().empty() && ticket->symbolList()->topLevelItemCount() > 0; }));
        ticket->chooseListRow(0);
        pump([ticket] {
            const QString buy = ticket->edit(ordaxis::DlgForeignOrder::IDC_BUY_PRICE)->text();
            return !buy.isEmpty() && buy != QLatin1String("--");
        });
        ticket->takePrice(ordaxis::DlgForeignOrder::IDC_TAKE_BUY);
        ticket->edit(ordaxis::DlgForeignOrder::IDC_QUANTITY)->setText(QStringLiteral("1"));
        openAndLook(walk, "foreign-confirm", [ticket] { ticket->OnSend(); });
        ticket->hide();
    }

    // The second screen layout of the demo, with the grid order pane and the order report pane,
    // each market's tab of the grid pane: opened on a large screen, then the frame made as small
    // as a laptop's screen, as a trader moving the program there does.
    void secondLayout(CaptionWalk& walk)
    {
        ASSERT_TRUE(writeDemoFiles());
        frame->resize(1920, 1080);
        frame->OnCommand(ID_FILE_NEW);
        advance(300);
        docs->OnCommand(ID_LAYOUT_USER2);
        advance(1000);
        auto* grid = dynamic_cast<ordaxis::grid::COkCodeDlg*>(orders().gridWindow());
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(frame->isAncestorOf(grid));
        for (const QSize screen : {QSize(1920, 1080), QSize(1366, 768)}) {
            frame->resize(screen);
            advance(300);
            lookAtPages(walk, "layout2-" + std::to_string(screen.width()) + "x" + std::to_string(screen.height()), *frame,
                        {{"securities", [grid] { grid->OnSecuritiesTab(); }},
                         {"emerging", [grid] { grid->OnEmergingTab(); }},
                         {"futures", [grid] { grid->OnFuturesTab(); }},
                         {"options", [grid] { grid->OnOptionsTab(); }}});
        }
    }
};

// The market in session, so that the ladders and price lists have prices to show.
class WalkTradingDialogsTest : public WalkTradingTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "40", "--market-day", "--session"}; }
};

} // namespace

TEST_F(WalkTradingDialogsTest, TheStrategyGridAndSimpleOrderDialogsAndPickersShowTheirCaptionsWholeInOneLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) {
        confirmationsThenOrders(walk);
        strategyDialogs(walk);
        gridPickers(walk);
        simpleOrderPickers(walk);
    });
}

TEST_F(WalkTradingTest, EveryTradingWindowAndItsDialogsShowTheirCaptionsWholeInOneLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) {
        // The menu the toolbar's order button drops.
        frame->OnCommand(ID_ORDER_MENU);
        QMenu* orderMenu = frame->menuAt(MenuPlace::Order);
        ASSERT_TRUE(pump([orderMenu] { return orderMenu->isVisible(); }));
        walk.look(*orderMenu, "order-button");
        orderMenu->hide();
        openAndLook(walk, "strategy", [this] { frame->OnCommand(ID_STRATEGY_ORDER); });
        confirmationsThenOrders(walk);
        reportWindow(walk);
        gridWindow(walk);
        auto* money = dynamic_cast<DlgMoneyQuery*>(orders().makeMoneyQuery(true));
        ASSERT_NE(money, nullptr);
        money->show();
        lookAtPages(walk, "accounts", *money, moneyPages(*money));
        money->hide();
        orderMode(walk);
        secondLayout(walk);
    });
}

// The foreign edition's ticket and price ladder, each in its standard and big size.
TEST_F(WalkTradingTest, TheForeignTicketAndLadderShowTheirCaptionsWholeInOneLanguage)
{
    writeConfigIni("[MenuInfo]\r\nType=BRYX\r\n");
    walkEveryLanguage([this](CaptionWalk& walk) {
        emit frame->menuAt(MenuPlace::Order)->aboutToShow();
        for (const auto& [popup, id] : {std::pair{MenuPlace::OrderPanel, ID_FOREIGN_STANDARD}, {MenuPlace::OrderPanel, ID_FOREIGN_BIG},
                                        {MenuPlace::QuickOrder, ID_LADDER_STANDARD}, {MenuPlace::QuickOrder, ID_LADDER_BIG}}) {
            QAction* item = itemIn(frame->menuAt(popup), id);
            ASSERT_NE(item, nullptr) << id;
            openAndLook(walk, std::to_string(id), [item] { item->trigger(); });
        }
        foreignTicketDialogs(walk);
    });
}
