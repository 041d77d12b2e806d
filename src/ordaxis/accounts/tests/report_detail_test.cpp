// The order detail over hand-made grouped lists: the header, the order rows of both passes, a
// spread's two rows, the price and time texts, the fills newest first with the filled total of
// foreign orders, a rebuild on 4130 without duplicates, and the windows with nothing to list.
#include "ordaxis/core/tests/control_fixture.h"

#include "ordaxis/accounts/dlg_change_price.h"
#include "ordaxis/accounts/dlg_report_detail.h"
#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"

#include "basic/controls/kt_listctrl.h"

#include <QDir>
#include <QLabel>

namespace {

using ordaxis::Dlg_ReportDetail;
using ordaxis::tagORDERREPORT;

// A report of order K1 (book date 20240105) of stock 2330 as the grouped lists hold it.
tagORDERREPORT detailRecord(char tranType, int reportFlag)
{
    // One complete record, so a test sets just the fields its case is about. The two arguments are
    // the fields the tests vary most.
    tagORDERREPORT r;
    r.KeyNo.Assign("K1");
    r.OrderSheet.Assign("S0001");
    r.OrderNo.Assign("N0001");
    r.BranchNo.Assign("9A95");
    r.Account.Assign("0012345");
    r.Symbol.Assign("2330");
    r.symbol2.Assign("--");
    r.Msg.Assign("accepted by the exchange");
    r.statustext.Assign("working");
    r.Fordt.Assign("ROD");
    r.Prcml.Assign("LMT");
    // Order rows show tprice and fill rows show mprice: a cancelled record below has "--" in
    // mprice and its order row still reads 1,250.
    r.tprice.Assign("1250");
    r.mprice.Assign("1250");
    r.price2.Assign("--");
    r.scoden.Assign("AT");
    r.OrderInfo.Assign("H1");
    r.ftimes.Assign("00");
    r.lType = 'T';
    r.TranType = tranType;
    r.oType = '0';
    r.BuySell = 'B';
    r.DayTrade = 'N';
    r.Status = 'Y';
    r.mExch = 1;
    r.sExch = 0;
    r.uqty = 3000;
    r.ocqty = 0;
    r.cqty = 0;
    r.eqty = 0;
    r.mqty = 0;
    r.sqty = 0;
    r.kdate = 20240105;
    // Times pack hhmmssmmm into one number without a leading zero: 93005123 is 09:30:05 and 123
    // ms.
    r.ktime = 93005123;
    r.bdate = 20240105;
    r.ttime = 93006000;
    r.tmno = 1;
    r.ReportFlag = reportFlag;
    r.reporttype = 4;
    return r;
}

class ReportDetail : public ordaxistest::ControlTest {
protected:
    void SetUp() override
    {
        ordaxistest::registerAuxStandIns();
        makeControl();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    }
    static QString cell(const basic::KtListCtrl& list, int row, int column) { return list.GetItemText(row, column); }
    void saveDetailShot(QWidget* w, const char* name)
    {
        // Saving a pixmap does not create missing directories, so mkpath has to run first. A
        // failed save fails the test.
        const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
        QDir().mkpath(folder);
        w->show();
        EXPECT_TRUE(w->grab().save(folder + "/" + name));
    }
    // Members are constructed before SetUp runs, so this language is already set when the control
    // is made. The expected captions are Traditional Chinese and depend on it.
    ordaxistest::ScopedUiLanguage traditional{"1028"};
    ordaxistest::QuoteSiteStandIn site;
};

TEST_F(ReportDetail, AForeignOrderFilledTwiceListsItsFillsNewestFirstAndA4130RebuildsWithoutDuplicates)
{
    // The foreign dialog reads OrderDetailRowsS and DealRowsS, so the records go there and not
    // into the lists the other tests fill.
    ordaxis::TradeKernel& k = control->kernel();
    *k.OrderDetailRowsS.Add() = detailRecord('S', 0);
    tagORDERREPORT other = detailRecord('S', 0);
    other.KeyNo.Assign("K2");   // another order: not listed
    *k.OrderDetailRowsS.Add() = other;
    // The fills are added oldest first: 1,250 at 09:31:00, then 1,255 at 09:31:01. Row 0 showing
    // 1,255 therefore proves that the dialog reorders them.
    for (int i = 0; i < 2; ++i) {
        tagORDERREPORT fill = detailRecord('S', 1);
        fill.mqty = 1000;
        // For i = 1 this gives 93101 * 1000 + 250 = 93101250, which the fill list shows as
        // 09:31:01, without the 250 ms.
        fill.ttime = (93100 + i) * 1000 + 250;   // hhmmssmmm, as every fill
        fill.mprice.Assign(i ? "1255" : "1250");
        *k.DealRowsS.Add() = fill;
    }
    // This record is not an element of the lists, so the dialog has to find its rows by field
    // values and not by address.
    const tagORDERREPORT selected = detailRecord('S', 0);
    Dlg_ReportDetail detail(*control, &selected, Dlg_ReportDetail::IDD, nullptr, true);
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_SHEET), QStringLiteral("S0001"));
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_ACCOUNT), QStringLiteral("9A95-0012345"));
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_KEY), QStringLiteral("K1"));
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_SYMBOL), QStringLiteral("2330 Demo Electronics"));
    ASSERT_EQ(detail.orders().GetItemCount(), 1);
    // The status text is "working" and the message "accepted by the exchange", so "accepted" can
    // only come from the message.
    EXPECT_EQ(cell(detail.orders(), 0, 0), QStringLiteral("accepted")) << "a foreign order's status: its message";
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_ORDER_CAPTION), QString::fromUtf16(u"委託明細(1筆）"));
    ASSERT_EQ(detail.fills().GetItemCount(), 2);
    EXPECT_EQ(cell(detail.fills(), 0, 1), QStringLiteral("1,255")) << "the newer fill first";
    EXPECT_EQ(cell(detail.fills(), 0, 3), QStringLiteral("09:31:01"));
    EXPECT_EQ(cell(detail.fills(), 1, 1), QStringLiteral("1,250"));
    EXPECT_EQ(cell(detail.fills(), 0, 4), QStringLiteral("2024/01/05"));
    // The selected order has mqty 0; the total is the sum of the two listed fills, 1000 + 1000.
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_FILLED), QString::fromUtf16(u"已成交數:2,000"));
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_FILL_CAPTION), QString::fromUtf16(u"成交明細(2筆)"));

    // The bus carries the record as its size and its address in an integer. The checks follow
    // without pumping events, so the rebuild has to happen within this call.
    control->BroadcastBus(ordaxis::BUS_ORD_REPORTGROUP, sizeof selected,
                          static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&selected)));
    // A rebuild that did not clear the lists first would show 2 orders and 4 fills here, and a
    // total of 4,000.
    EXPECT_EQ(detail.orders().GetItemCount(), 1);
    EXPECT_EQ(detail.fills().GetItemCount(), 2);
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_FILLED), QString::fromUtf16(u"已成交數:2,000")) << "the total did not grow";
    detail.resize(900, 420);
    saveDetailShot(&detail, "report_detail_standard.png");
}

TEST_F(ReportDetail, OrderRowsShowPricesTimesSidesAndASpreadsSecondLeg)
{
    ordaxis::TradeKernel& k = control->kernel();
    tagORDERREPORT range = detailRecord('C', 3);
    range.Prcml.Assign("MTL");
    // With ttime at 0 the time column falls back on ktime, hence the expected 09:30:05 with 123
    // ms.
    range.ttime = 0;
    range.ocqty = 2000;
    *k.OrderDetailRows.Add() = range;
    tagORDERREPORT cancelled = detailRecord('C', 4);   // list B: a cancelled rest
    // ocqty stays 0 in this record, so the 1,000 expected in column 5 cannot come from the field
    // that gives the first row its 2,000.
    cancelled.reporttype = 1;
    cancelled.cqty = 1000;
    cancelled.mprice.Assign("--");
    cancelled.eqty = 1000;
    *k.DealPriceRows.Add() = cancelled;
    const tagORDERREPORT selected = detailRecord('C', 3);
    Dlg_ReportDetail detail(*control, &selected, Dlg_ReportDetail::IDD_LARGE);
    // The row of OrderDetailRows comes first and the one of DealPriceRows second; the row numbers
    // below rely on that order.
    ASSERT_EQ(detail.orders().GetItemCount(), 2);
    // MTL replaces the price by the words for a range market order, so the 1250 in tprice must not
    // appear in column 3.
    const QStringList first = {QStringLiteral("working"), QString::fromUtf16(u"普通現買"), QStringLiteral("ROD"),
                               QString::fromUtf16(u"範圍市價"), QStringLiteral("3,000"), QStringLiteral("2,000"),
                               QStringLiteral("AT"), QStringLiteral("--"), QStringLiteral("2024/01/05 09:30:05\"123")};
    for (int c = 0; c < first.size(); ++c)
        EXPECT_EQ(cell(detail.orders(), 0, c), first[c]) << "column " << c;
    EXPECT_EQ(cell(detail.orders(), 1, 3), QStringLiteral("1,250"));
    EXPECT_EQ(cell(detail.orders(), 1, 5), QStringLiteral("1,000")) << "second pass, cancelled state: cqty";
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_CANCELLED), QString::fromUtf16(u"總取消數:1,000"));
    detail.resize(760, 320);
    saveDetailShot(&detail, "report_detail_large.png");

    // A futures spread takes two rows, the second with the second leg's side.
    k.OrderDetailRows.RemoveAll(true);
    // Both lists are emptied so that the rows counted next come from the spread alone.
    k.DealPriceRows.RemoveAll(true);
    // One record yields both rows: BuySell 'B' gives the first its side and buysell2 'S' the
    // second. detailRecord leaves symbol2 at "--", which stands for no second leg.
    tagORDERREPORT spread = detailRecord('T', 3);
    spread.mExch = 2;
    spread.symbol2.Assign("2330");
    spread.buysell2 = 'S';
    spread.oType = '0';
    spread.DayTrade = 'N';
    *k.OrderDetailRows.Add() = spread;
    Dlg_ReportDetail legs(*control, &spread, Dlg_ReportDetail::IDD);
    ASSERT_EQ(legs.orders().GetItemCount(), 2);
    EXPECT_EQ(cell(legs.orders(), 0, 1), QString::fromUtf16(u"新倉買"));
    EXPECT_EQ(cell(legs.orders(), 1, 1), QString::fromUtf16(u"新倉賣"));
    // Both legs use the same symbol, so the label repeats the name, one line per leg.
    EXPECT_EQ(legs.labelText(Dlg_ReportDetail::IDC_SYMBOL), QStringLiteral("2330 Demo Electronics\n2330 Demo Electronics"));
}

// The list holds a record before the first dialog opens, so its empty list is due to the null
// order and not to a lack of data.
TEST_F(ReportDetail, WithoutAnOrderOrAKnownCommodityTheListsStayEmpty)
{
    *control->kernel().OrderDetailRows.Add() = detailRecord('C', 3);
    Dlg_ReportDetail none(*control, nullptr, Dlg_ReportDetail::IDD);
    EXPECT_EQ(none.orders().GetItemCount(), 0);
    EXPECT_TRUE(none.labelText(Dlg_ReportDetail::IDC_KEY).isEmpty());

    // This record is in the list and is also the selected order, so key and symbol match. The rows
    // are still left out because 9999 is no known commodity, while the header shows the key.
    tagORDERREPORT unknown = detailRecord('C', 3);
    unknown.Symbol.Assign("9999");
    *control->kernel().OrderDetailRows.Add() = unknown;
    Dlg_ReportDetail detail(*control, &unknown, Dlg_ReportDetail::IDD);
    EXPECT_EQ(detail.labelText(Dlg_ReportDetail::IDC_KEY), QStringLiteral("K1"));
    EXPECT_EQ(detail.orders().GetItemCount(), 0);
    EXPECT_EQ(detail.fills().GetItemCount(), 0);
}

} // namespace

// Which template the change dialog and the order detail open in, by who opens them and the
// control's two panel switches: a foreign report (kind 'S') follows the quick-panel switch and its
// detail reads the foreign lists; the others follow the order-panel switch in the order-and-account
// window and are standard in the report window.
TEST(ReportDialogChoice, ForeignReportsTakeTheQuickPanelSwitchAndTheForeignLists)
{
    using ordaxis::DlgChangePrice;
    // The first four fields are the inputs of both choice functions, the rest the expected
    // results. The change dialog and the detail have separate template ids but take the same size
    // in each case.
    struct Case {
        char kind;
        bool fromAccounts, orderPanel, quickPanel;
        int change, detail;
        bool foreign, changeWithoutParent;
    };
    // The first two cases swap the switches: 'S' is standard with only the quick panel on and
    // large with only the order panel on. The next two show the reverse for orders opened from the
    // accounts window. The last has both switches off and is still standard.
    const Case cases[] = {
        {'S', false, false, true, DlgChangePrice::IDD, Dlg_ReportDetail::IDD, true, false},
        {'S', false, true, false, DlgChangePrice::IDD_LARGE, Dlg_ReportDetail::IDD_LARGE, true, false},
        {'F', true, true, false, DlgChangePrice::IDD, Dlg_ReportDetail::IDD, false, true},
        {'T', true, false, true, DlgChangePrice::IDD_LARGE, Dlg_ReportDetail::IDD_LARGE, false, true},
        {'F', false, false, false, DlgChangePrice::IDD, Dlg_ReportDetail::IDD, false, false},
    };
    // The inputs are streamed into the template checks, so a failure tells which case it was.
    for (const Case& c : cases) {
        const auto change = ordaxis::ChangePriceChoice(c.kind, c.fromAccounts, c.orderPanel, c.quickPanel);
        const auto detail = ordaxis::ReportDetailChoice(c.kind, c.fromAccounts, c.orderPanel, c.quickPanel);
        EXPECT_EQ(change.templateId, c.change) << c.kind << c.fromAccounts << c.orderPanel << c.quickPanel;
        EXPECT_EQ(change.withoutParent, c.changeWithoutParent) << c.kind << c.fromAccounts;
        EXPECT_EQ(detail.templateId, c.detail) << c.kind << c.fromAccounts << c.orderPanel << c.quickPanel;
        EXPECT_EQ(detail.foreign, c.foreign) << c.kind;
    }
}
