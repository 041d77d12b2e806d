// The order windows and the main window's exit, with the real trading control against both demo
// servers, under the sanitizers: every page of every order window is clicked as a trader clicks
// it (the click takes the keyboard focus), then the exit question takes the activation and the
// main window closes. A window the order-mode quote window lent back must take the focus it had
// with it: the main window may not remember a widget that is no longer inside it.
#include "demo_order_server.h"
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "ordaxis/foreign/register_foreign.h"
#include "ordaxis/grid/register_grid.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/register_order_entry.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/order-report/register_order_report.h"
#include "ordaxis/strategy/register_strategy.h"
#include "platform/classtable.h"
#include "quonda/drivers/quonda_lookup.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/views/register_views.h"
#include "universe.h"
#include "watch_list_files.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>

using namespace tessel;

namespace {

using ordaxis::DlgMoneyQuery;

constexpr int kMoneyPages[] = {DlgMoneyQuery::IDC_PAGE_REPORTS, DlgMoneyQuery::IDC_PAGE_POSITIONS,
                               DlgMoneyQuery::IDC_PAGE_ACCOUNT, DlgMoneyQuery::IDC_PAGE_ESTIMATE,
                               DlgMoneyQuery::IDC_PAGE_QUOTA};
constexpr int kReportPages[] = {ordaxis::COrderReportDlg::IDC_PAGE_REPORTS, ordaxis::COrderReportDlg::IDC_PAGE_POSITIONS,
                                ordaxis::COrderReportDlg::IDC_PAGE_ACCOUNT, ordaxis::COrderReportDlg::IDC_PAGE_PROFIT};

// The UI language of a run.
class OrderWindowsExitTest : public MainFrameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            ordaxis::OrdaxisRegisterClasses(platform::ClassTable::process());
            auto& factories = ordaxis::OrderWindowFactories::process();
            ordaxis::RegisterOrderEntryWindows(factories);
            ordaxis::RegisterForeignWindows(factories);
            ordaxis::RegisterStrategyWindows(factories);
            ordaxis::RegisterAccountWindows(factories);
            ordaxis::RegisterOrderReportWindows(factories);
            ordaxis::RegisterGridWindows(factories);
            RegisterQuoteViews(ViewTypeTable::process());
            return true;
        }();
        (void)registered;
        ::setenv("TESSEL_UI_LANGUAGE", GetParam(), 1);
        MainFrameTest::SetUp();
        orderSim = startDemoOrderServer();
        pointTradingAt(std::to_string(orderSim->port()));
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        orderSim.reset();
        ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    }
    QStringList simArguments() const override { return {"--stocks", "40"}; }

    // The frame as the program makes it, logged in to quotes and trading, with one stock of the
    // demo stock account bought and filled, so that the position and estimate pages have a row.
    void startTrading()
    {
        ASSERT_TRUE(startFrame());
        QuoteDocuments::attach(*app, *frame);
        ASSERT_TRUE(login());
        control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
        ASSERT_NE(control, nullptr);
        const std::string id(ordersim::kDemoLoginId);
        ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", orderSim->port()), 0);
        control->module().loggedIn = true;
        ASSERT_TRUE(pump([this] { return control->kernel().AccountList.GetCount() == 3; }));
        buyOneStock();
        frame->resize(1600, 900);
        frame->show();
        frame->activateWindow();
    }
    void buyOneStock()
    {
        quotesim::UniverseOptions options;
        options.stocks = 40;
        const quotesim::Universe market(options);
        QByteArray code;
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc < 0 && code.isEmpty())
                code = u.code;
        ASSERT_TRUE(pump([&] {
            quonda::QuondaCommodityLookup lookup(*frame->quote(), frame->auxObject(u"SymbolAux"));
            return lookup.find(watchCommodity(QString::fromLatin1(code).toStdU16String(), 1)) != 0;
        }));
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // sent without a confirmation
        control->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
        const auto text = [](const char* t) { return platform::Variant::byRef(const_cast<char*>(t)); };
        control->call(ordaxis::ctrl::kSendStockOrder,
                      {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"), platform::Variant(std::uint16_t{1}),
                       platform::Variant(std::uint16_t{0}), text(code.constData()), platform::Variant(std::int8_t{'C'}),
                       platform::Variant(std::int8_t{'0'}), platform::Variant(std::int8_t{'B'}), text("9999"),
                       platform::Variant(std::uint32_t{1})});
        ASSERT_TRUE(pump([this] { return control->kernel().ReportRows.GetCount() >= 1; }));
        orderSim->setPrice(code.toStdString(), 1);   // fills the order
        advance(500);
        control->GetOpenInterest('T', "9A95", "0012345");
        ASSERT_TRUE(pump([this] { return control->kernel().StockPositions.GetCount() == 1; }));
    }
    // Ctrl+O: the active quote window becomes the order-mode window, which lends the quick-order
    // and the order-and-account windows.
    void openOrderMode()
    {
        QAction* ctrlO = nullptr;
        for (QAction* a : frame->findChildren<QAction*>())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_O))
                ctrlO = a;
        ASSERT_NE(ctrlO, nullptr);
        ctrlO->trigger();
        ASSERT_TRUE(pump([this] { return money() && frame->isAncestorOf(money()); }));
    }
    DlgMoneyQuery* money() const { return dynamic_cast<DlgMoneyQuery*>(control->comOrder()->moneyQueryWindow()); }
    // A click as the trader's: the pressed widget takes the focus.
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        advance(100);
    }
    void clickMoneyPages(DlgMoneyQuery& window)
    {
        for (int page : kMoneyPages) {
            click(window.button(page));
            if (page == DlgMoneyQuery::IDC_PAGE_ESTIMATE) {
                EXPECT_EQ(window.positionList().GetItemCount(), 1) << "the bought stock";
            }
        }
        click(window.button(DlgMoneyQuery::IDC_PAGE_ESTIMATE));
    }
    void clickQuickOrderTabs(QWidget* quick)
    {
        auto* window = dynamic_cast<ordaxis::DlgQuickOrder*>(quick);
        ASSERT_NE(window, nullptr);
        QTabBar* bar = window->tabs()->tabBar();
        for (int i = bar->count() - 1; i >= 0; --i)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        advance(100);
    }
    // The exit question takes the activation from the main window, as the real one does.
    void askToExit()
    {
        question = std::make_unique<QWidget>();
        question->setWindowTitle(QStringLiteral("exit?"));
        question->show();
        question->activateWindow();
        ASSERT_TRUE(pump([this] { return question->isActiveWindow(); }));
    }
    void exitAndSettle()
    {
        closeFrame();
        delete frame.data();
        question.reset();
        advance(300);   // what is left to paint is painted
    }
    void saveShot(QWidget& window, const QString& name)
    {
        EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name + "_" +
                                           GetParam() + ".png",
                                       "PNG"));
    }

    std::unique_ptr<ordersim::OrderSimServer> orderSim;
    ordaxis::COrdaxisCtrl* control = nullptr;
    std::unique_ptr<QWidget> question;
};

} // namespace

// The walk of the fault: the estimate page of the order-mode window, the exit question, Exit.
// The quote window lent the order windows back (hidden, without a parent) while the main window
// was not active, so Qt left the main window remembering the clicked page button as its focus;
// the order object then deleted the button, and the main window's next focus change (its
// trading control leaving) read the deleted widget.
TEST_P(OrderWindowsExitTest, AWindowLentBackTakesItsFocusWithItAndExitAfterTheEstimatePageIsClean)
{
    startTrading();
    if (HasFatalFailure())
        return;
    openOrderMode();
    if (HasFatalFailure())
        return;
    DlgMoneyQuery* window = money();
    click(window->button(DlgMoneyQuery::IDC_PAGE_ESTIMATE));
    ASSERT_EQ(frame->focusWidget(), window->button(DlgMoneyQuery::IDC_PAGE_ESTIMATE));
    saveShot(*window, QStringLiteral("order_mode_estimate"));

    askToExit();
    frame->OnCommand(ID_FILE_CLOSE);   // the order-mode window goes and gives the windows back
    ASSERT_TRUE(pump([&] { return !frame->isAncestorOf(window); }));
    QWidget* remembered = frame->focusWidget();
    EXPECT_TRUE(remembered == nullptr || frame->isAncestorOf(remembered))
        << "the main window remembers a focus that left with the order-and-account window";
    exitAndSettle();
}

// Every page of every order window the order object opens, clicked, then Exit.
TEST_P(OrderWindowsExitTest, EveryPageOfEveryOrderWindowThenExit)
{
    startTrading();
    if (HasFatalFailure())
        return;
    openOrderMode();
    if (HasFatalFailure())
        return;
    ordaxis::CCOMOrder* com = control->comOrder();
    clickQuickOrderTabs(com->quickOrderWindow());
    clickMoneyPages(*money());
    saveShot(*frame, QStringLiteral("order_mode_pages"));

    // The order report window of its own, and the other order windows.
    std::int64_t handle = 0;
    com->DlgNReport(0, &handle);
    auto* report = dynamic_cast<ordaxis::COrderReportDlg*>(com->reportWindow());
    ASSERT_NE(report, nullptr);
    report->show();
    for (int page : kReportPages)
        click(report->control(page));
    saveShot(*report, QStringLiteral("order_report_pages"));
    com->DlgNOrder(0, &handle);
    com->DlgSOrder();
    com->DlgStrategyOrder(&handle);
    com->DlgForeign(&handle);
    com->FuturesOrderDlg();
    com->DlgMAccountSet(&handle);
    advance(300);
    for (QWidget* w : {com->gridWindow(), com->simpleOrderWindow()})
        if (w && w->isVisible())
            click(w);
    // The order-and-account window of its own, in place of the lent one.
    com->DlgMQuery(&handle);
    ASSERT_NE(money(), nullptr);
    clickMoneyPages(*money());

    askToExit();
    exitAndSettle();
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderWindowsExitTest, ::testing::Values("1033", "2052", "1028"));
