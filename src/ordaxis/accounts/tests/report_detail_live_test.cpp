// The order detail of an order the demo order server fills in two parts. The control keeps one
// fill row per order and leg (the latest fill with the order's matched total), so the detail
// lists one fill whose total reads both parts.
#include "../../order-entry/tests/live_windows_fixture.h"
#include "stock_orders.h"

#include "ordaxis/accounts/dlg_report_detail.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_send.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"

#include <QLabel>

using namespace ordaxis;
using namespace ordertest;

namespace {

class ReportDetailLive : public LiveWindows {
protected:
    // A server that fills at most 1000 shares of an order a pass.
    ordersim::SimOptions simOptions() const override
    {
        ordersim::SimOptions options = LiveWindows::simOptions();
        options.maxLot = 1000;
        return options;
    }
    void SetUp() override
    {
        LiveWindows::SetUp();
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // orders go without a confirmation
        control->sendMessage(WM_ORDER_PRESETCHANGED);
    }
};

TEST_F(ReportDetailLive, AnOrderFilledInTwoPartsShowsItsFillWithBothPartsUnderItsReports)
{
    // A buy above the market: 1000 shares fill at once, the rest at the next pass.
    accountstest::sendStockLimit(*control, symbolOf(quotesim::SymbolKind::Stock, 1), 'B', "9990", 2000);
    const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
    ASSERT_TRUE(pump([&] { return rows.GetCount() == 1 && rows.GetAt(0)->merged == 1; }, 5000));
    const ListBase<tagORDERREPORT>& deals = control->kernel().DealRows;
    ASSERT_TRUE(pump([&] { return deals.GetCount() == 1 && deals.GetAt(0)->mqty == 1000; }, 5000));
    const tagORDERREPORT order = *rows.GetAt(0);
    Dlg_ReportDetail detail(*control, &order, Dlg_ReportDetail::IDD);
    ASSERT_EQ(detail.fills().GetItemCount(), 1);
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_FILLED), QString::fromUtf16(u"已成交數:1,000"));
    // The second part arrives while the window is open; a rebuild shows it without a second row.
    sim->matchNow(1000);
    ASSERT_TRUE(pump([&] { return deals.GetAt(0)->mqty == 2000; }, 5000));
    detail.Refresh();
    ASSERT_EQ(detail.fills().GetItemCount(), 1);
    EXPECT_EQ(detail.fills().GetItemText(0, 2), QStringLiteral("1,000")) << "the latest part";
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_FILLED), QString::fromUtf16(u"已成交數:2,000"));
    const int reports = detail.orders().GetItemCount();
    EXPECT_GE(reports, 1);
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_ORDER_CAPTION),
              QString::fromUtf16(u"委託明細(%1筆）").arg(reports));
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_FILL_CAPTION), QString::fromUtf16(u"成交明細(1筆)"));
    detail.resize(900, 420);
    detail.show();
    // The server sent no message with the order: no line for it, the cancelled count right under
    // the order list.
    const QLabel* message = detail.findChild<QLabel*>(QString::number(Dlg_ReportDetail::IDC_MESSAGE));
    const QLabel* cancelled = detail.findChild<QLabel*>(QString::number(Dlg_ReportDetail::IDC_CANCELLED));
    ASSERT_TRUE(message && cancelled);
    EXPECT_FALSE(message->isVisible()) << message->text().toStdString();
    EXPECT_EQ(cancelled->y(), detail.orders().geometry().bottom() + 1);
    shoot(&detail, "report_detail_partly_filled.png");
}

} // namespace
