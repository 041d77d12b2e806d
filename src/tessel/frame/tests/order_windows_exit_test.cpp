// The order windows and the main window's exit, with the real trading control against both demo
// servers, under the sanitizers: every page of every order window is clicked as a trader clicks
// it (the click takes the keyboard focus), then the exit question takes the activation and the
// main window closes. A window the order-mode quote window lent back must take the focus it had
// with it: the main window may not remember a widget that is no longer inside it.
#include "order_mode_fixture.h"

#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "tessel/shell/frame_commands.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace tessel;

namespace {

using ordaxis::DlgMoneyQuery;

constexpr int kMoneyPages[] = {DlgMoneyQuery::IDC_PAGE_REPORTS, DlgMoneyQuery::IDC_PAGE_POSITIONS,
                               DlgMoneyQuery::IDC_PAGE_ACCOUNT, DlgMoneyQuery::IDC_PAGE_ESTIMATE,
                               DlgMoneyQuery::IDC_PAGE_QUOTA};
constexpr int kReportPages[] = {ordaxis::COrderReportDlg::IDC_PAGE_REPORTS, ordaxis::COrderReportDlg::IDC_PAGE_POSITIONS,
                                ordaxis::COrderReportDlg::IDC_PAGE_ACCOUNT, ordaxis::COrderReportDlg::IDC_PAGE_PROFIT};

class OrderWindowsExitTest : public OrderModeFrameTest {
protected:
    // With one stock of the demo stock account bought, so that the position and estimate pages
    // have a row.
    void startTrading() override
    {
        OrderModeFrameTest::startTrading();
        if (!HasFatalFailure())
            buyOneStock();
    }
    // The estimate page shows the bought stock: at once from the positions the control holds,
    // or, where a market-state notice had the control ask for them again, once they are back.
    void clickMoneyPages(DlgMoneyQuery& window)
    {
        for (int page : kMoneyPages) {
            click(window.button(page));
            if (page == DlgMoneyQuery::IDC_PAGE_ESTIMATE) {
                pump([&window] { return window.positionList().GetItemCount() == 1; });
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
    if (!startInOrderMode())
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
    if (!startInOrderMode())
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
