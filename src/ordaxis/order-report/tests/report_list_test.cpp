// The report list: which reports get rows and where, their cell texts and colours, the filters
// and the column order.
#include "report_window_fixture.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/wn_button.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-report/report_cells.h"
#include "ordaxis/order-report/report_texts.h"

#include "platform/codepage.h"

#include <QLabel>
#include <QTest>

#include <algorithm>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// The values are the column types the window uses, so the order of the names matters: kCheck is 0,
// kLots 9 and kKeyNo 17. A type stays the same wherever its column stands; listColumnOf turns it
// into the present column.
enum Type { kCheck, kChange, kStatus, kSymbol, kCombination, kSheet, kSide, kFordt, kPrice, kLots, kCancelled,
            kFillPrice, kFilled, kSource, kSend, kMatched, kExpire, kKeyNo };

// Tests put reports into the control's list, open the window and read the cells back by column
// type. A report added once the window is open appears after a broadcast, or when the page is
// shown or reloaded.
class ReportList : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        // Branch and number are those that report() fills in, so its reports belong to the
        // selected account unless a test changes them.
        account('T', "9A95", "0012345");
        marketsOpen();
    }
    // Reads the key column from the top row down, which gives both the choice and the order of
    // rows in one comparison. A spread's key appears twice, once for each leg.
    QStringList keys()
    {
        QStringList k;
        for (int row = 0; row < list().GetItemCount(); ++row)
            k << cell(row, kKeyNo);
        return k;
    }
    // The colour in the middle of a cell of the list, on screen.
    QRgb fillOf(const QImage& image, int row, int type)
    {
        // The sample lies 2 pixels in from the right edge and 3 below the top. The point is mapped
        // to the window because the image shows the whole window, and the mask drops the alpha
        // byte.
        const QRect r = list().GetSubItemRect(row, window->listColumnOf(type));
        const QPoint at = list().viewport()->mapTo(window.get(), QPoint(r.right() - 2, r.top() + 3));
        return image.pixel(at) & 0xFFFFFF;
    }
    // A COLORREF keeps red in its lowest byte, while QRgb keeps blue there. So 0x0000FF, pure red,
    // becomes 0xFF0000.
    static QRgb rgbOf(platform::COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF) & 0xFFFFFF; }
    // As a member it takes effect before SetUp runs, so control and window are made with
    // Traditional Chinese texts. Tests that need another language put their own scope inside this
    // one.
    ScopedUiLanguage traditional{"1028"};
};

} // namespace

// Checks the account filter twice: on the reports present when the window opens, and on reports
// broadcast to the open window.
TEST_F(ReportList, OnlyTheSelectedAccountsReportsNewestOnTopFilledBySide)
{
    report("A0001", 'B');
    report("A0002", 'S');
    report("A0003", 'B').Account.Assign("0099999");
    open();
    // A0003 belongs to another account and gets no row. The other two stand in reverse order of
    // arrival.
    EXPECT_EQ(keys(), (QStringList{"A0002", "A0001"}));

    tagORDERREPORT& newest = report("A0004", 'B');
    broadcast(newest);
    tagORDERREPORT& other = report("A0005", 'S');
    other.Account.Assign("0099999");
    broadcast(other);
    EXPECT_EQ(keys(), (QStringList{"A0004", "A0002", "A0001"}));
    // The row leads back to the entry in the control's list itself, not to a copy.
    EXPECT_EQ(window->rowReport(0), &newest);

    const QImage image = shot("report_window_list.png");
    // Rows 0 to 2 are a buy, a sell and a buy. Three different columns are sampled, to show that
    // the fill is not limited to one cell.
    EXPECT_EQ(fillOf(image, 0, kSymbol), rgbOf(COrderReportDlg::kBuyFill));
    EXPECT_EQ(fillOf(image, 1, kSide), rgbOf(COrderReportDlg::kSellFill));
    EXPECT_EQ(fillOf(image, 2, kSheet), rgbOf(COrderReportDlg::kBuyFill));
}

// The older report is the one updated, because on row 1 it would show if an update moved a row to
// the top.
TEST_F(ReportList, AnUpdateRewritesItsRowInPlaceWithTheCheckBoxCleared)
{
    tagORDERREPORT& first = report("A0001", 'B');
    report("A0002", 'B');
    open();
    ASSERT_EQ(keys(), (QStringList{"A0002", "A0001"}));
    EXPECT_EQ(flags(1, kCheck), basic::cellflag::CheckBox);
    list().SetCellStyle(1, window->listColumnOf(kCheck), basic::cellflag::CheckBox | basic::cellflag::Checked);

    // Of 10 ordered, 6 are filled and 4 remain. tqty stays 10, and that is what the lots cell must
    // go on showing.
    first.uqty = 4;
    first.mqty = 6;
    // The digits read as hour, minute, second and thousandths: 100000500 is 10:00:00 and 500.
    first.ttime = 100000500;
    first.reporttype = 4;
    broadcast(first);
    EXPECT_EQ(keys(), (QStringList{"A0002", "A0001"}));
    EXPECT_EQ(cell(1, kLots), QStringLiteral("10")) << "the quantity ordered, whatever remains of it";
    EXPECT_EQ(cell(1, kFilled), QStringLiteral("6"));
    EXPECT_EQ(cell(1, kMatched), QStringLiteral("10:00:00\"500"));
    // The tick set above is gone, so a row that has just changed must be ticked again before it
    // can be cancelled by the check box.
    EXPECT_EQ(flags(1, kCheck), basic::cellflag::CheckBox);
    EXPECT_EQ(list().GetItemCount(), 2);
}

// Three cases side by side: a spread whose second leg is known, a spread whose second leg is not,
// and a single order in an unknown commodity.
TEST_F(ReportList, ASpreadGetsASecondRowFromTheCommodityColumnAndAnUnknownLegStaysOut)
{
    tagORDERREPORT& spread = report("A0001", 'B');
    spread.symbol2.Assign("2330");
    spread.buysell2 = 'S';
    spread.tqty2 = 3;
    spread.price2.Assign("12.5");
    spread.mttype = '1';
    tagORDERREPORT& unknownLeg = report("A0002", 'B');
    unknownLeg.symbol2.Assign("9999");
    report("A0003", 'S').Symbol.Assign("1101");
    open();
    ASSERT_EQ(keys(), (QStringList{"A0003", "A0001", "A0001"}));
    EXPECT_EQ(cell(0, kSymbol), QStringLiteral("1101 NULL"));
    EXPECT_EQ(cell(1, kSymbol), QStringLiteral("2330 Demo Electronics"));
    EXPECT_EQ(cell(1, kCombination), QStringLiteral("價格價差"));
    EXPECT_EQ(cell(1, kSide), QStringLiteral("普通現買"));
    EXPECT_EQ(flags(1, kCheck), basic::cellflag::CheckBox);
    EXPECT_EQ(flags(1, kChange), basic::cellflag::Button);
    EXPECT_EQ(flags(1, kStatus), basic::cellflag::Button);
    // The second leg.
    for (int type : {kCheck, kChange, kStatus})
        EXPECT_EQ(cell(2, type), QString()) << "type " << type;
    // The second leg has no check box, so the order can be ticked only on its first row.
    EXPECT_EQ(flags(2, kCheck), 0);
    EXPECT_EQ(cell(2, kSymbol), QStringLiteral("2330 Demo Electronics"));
    EXPECT_EQ(cell(2, kSide), QStringLiteral("普通現賣"));
    // The second row reads the fields ending in 2: 3 lots, a price of 12.5 and the opposite side.
    EXPECT_EQ(cell(2, kLots), QStringLiteral("3"));
    EXPECT_EQ(cell(2, kFillPrice), QStringLiteral("12.5"));
    EXPECT_EQ(cell(2, kCombination), QStringLiteral("價格價差"));
    const QImage image = shot("report_window_spread.png");
    // Each leg takes the colour of its own side, so one order shows both fills.
    EXPECT_EQ(fillOf(image, 1, kSymbol), rgbOf(COrderReportDlg::kBuyFill));
    EXPECT_EQ(fillOf(image, 2, kSymbol), rgbOf(COrderReportDlg::kSellFill));

    // An order that names another sub-market than its commodity's (a script's, say) still
    // shows the commodity's name.
    site.subMarket = 0;
    tagORDERREPORT& script = report("A0004", 'B');
    script.sExch = 7;
    broadcast(script);
    EXPECT_EQ(cell(0, kSymbol), QStringLiteral("2330 Demo Electronics"));
}

// Words that would run together keep a blank between them: a code and a Latin name, the English
// parts of the order's kind; Chinese parts stay joined as they read.
TEST_F(ReportList, ACodeAndANameAndTheKindsWordsDoNotRunTogether)
{
    // The buy text is expected on row 1 and the odd-lot margin sell on row 0, where the commodity
    // is read too.
    struct Case {
        const char* language;
        const char16_t *buy, *margin, *commodity;
    };
    for (const Case& c : {Case{"1033", u"General Stock Buy", u"Odd Margin Sell", u"2330 Demo Electronics"},
                          Case{"2052", u"普通现买", u"零股资卖", u"2330 Demo Electronics"},
                          Case{"1028", u"普通現買", u"零股資賣", u"2330 Demo Electronics"}}) {
        // Lasts for one pass of the loop; the fixture's language returns at its end.
        ScopedUiLanguage ui(c.language);
        // The fixture lives through all passes, so the reports of the previous language are
        // removed first.
        control->kernel().ReportRows.RemoveAll(true);
        report("A0001", 'B');
        tagORDERREPORT& odd = report("A0002", 'S');
        odd.TranType = 'D';
        odd.oType = '1';
        // A new window is made in each pass, so that its texts come from the language just set.
        open();
        EXPECT_EQ(cell(1, kSide), QString::fromUtf16(c.buy)) << c.language;
        EXPECT_EQ(cell(0, kSide), QString::fromUtf16(c.margin)) << c.language;
        EXPECT_EQ(cell(0, kSymbol), QString::fromUtf16(c.commodity)) << c.language;
        shot((std::string("report_window_words_") + c.language + ".png").c_str());
    }
}

// A live report whose status outgrows its column ("OK" becoming "Fully Filled") widens the column
// as far as a reload would, so the status button shows its whole text.
TEST_F(ReportList, AStatusThatOutgrowsItsColumnWidensIt)
{
    struct Case {
        const char* language;
        const char16_t* filled;
    };
    for (const Case& c : {Case{"1033", u"Fully Filled"}, Case{"2052", u"全部成交"}, Case{"1028", u"全部成交"}}) {
        ScopedUiLanguage ui(c.language);
        control->kernel().ReportRows.RemoveAll(true);
        tagORDERREPORT& r = report("A0001", 'B');
        open();
        const int column = window->listColumnOf(kStatus);
        // The report holds narrow text, so the expected wide string is converted before it is
        // stored.
        r.statustext.Assign(platform::toNarrow(c.filled).c_str());
        r.uqty = 0;
        r.mqty = 10;
        r.reporttype = 8;
        broadcast(r);
        ASSERT_EQ(cell(0, kStatus), QString::fromUtf16(c.filled));
        // The width has to be read before the reload below, which may set it anew and would hide a
        // broadcast that left the column too narrow.
        const int updated = list().header().GetItemWidth(column);
        shot((std::string("report_window_filled_") + c.language + ".png").c_str());
        window->ReloadReports();
        EXPECT_GE(updated, list().header().GetItemWidth(column)) << c.language;
    }
}

// Seven reports, one set of filters after another. Two reports with status 528 differ from W528 in
// one field each: X528 in valid, G528 in OrderInfo.
TEST_F(ReportList, TheFourFiltersAndTheOrderKindChooseTheRows)
{
    // Key: status word; the filled one can no longer be changed.
    report("F8", 'B', 8).valid = 'N';
    report("R1040", 'B', 1040).valid = 'N';
    report("R1056", 'B', 1056).valid = 'N';
    report("R1088", 'B', 1088).valid = 'N';
    report("W528", 'B', 528);
    report("X528", 'B', 528).valid = 'N';
    report("G528", 'B', 528).OrderInfo.Assign("A77");
    open();
    struct Case {
        bool filled, unfilled, error, orders;
        char kind;
        QStringList shown;
    };
    // Orders takes all three reports with status 528, while unfilled leaves out X528, whose valid
    // is 'N'. Errors takes 1040, 1056 and 1088. A report that two filters match, such as W528 with
    // everything ticked, still gets one row. Kind 'A' lets every kind through, 'T' leaves G528
    // with its OrderInfo of A77, and 'G' the others.
    const Case cases[] = {
        {false, false, false, false, 'A', {}},
        {true, false, false, false, 'A', {"F8"}},
        {false, false, true, false, 'A', {"R1088", "R1056", "R1040"}},
        {false, false, false, true, 'A', {"G528", "X528", "W528"}},
        {false, true, false, false, 'A', {"G528", "W528"}},
        {true, true, true, true, 'G', {"X528", "W528", "R1088", "R1056", "R1040", "F8"}},
        {true, true, true, true, 'T', {"G528"}},
    };
    for (const Case& c : cases) {
        // Puts the expected keys into the message of a failing case, since all cases share the
        // same check.
        SCOPED_TRACE(c.shown.join(',').toStdString());
        window->filterBox(COrderReportDlg::IDC_FILLED).SetCheck(c.filled);
        window->filterBox(COrderReportDlg::IDC_UNFILLED).SetCheck(c.unfilled);
        window->filterBox(COrderReportDlg::IDC_ERRORS).SetCheck(c.error);
        window->filterBox(COrderReportDlg::IDC_ORDERS).SetCheck(c.orders);
        // The entry is found by the data it carries, so its place in the combo and its wording do
        // not matter.
        window->orderKindCombo().setCurrentIndex(window->orderKindCombo().findData(QVariant(int(c.kind))));
        window->ShowReportsPage();
        EXPECT_EQ(keys(), c.shown);
    }
    // The filled report has neither check box nor change button.
    window->filterBox(COrderReportDlg::IDC_FILLED).SetCheck(1);
    // The last case left the kind at 'T', which hides F8, so the first entry is chosen before the
    // row is looked up.
    window->orderKindCombo().setCurrentIndex(0);
    window->ShowReportsPage();
    const int row = static_cast<int>(keys().indexOf("F8"));
    // indexOf gives -1 for a missing key, and the checks below need a real row.
    ASSERT_GE(row, 0);
    EXPECT_EQ(flags(row, kCheck), 0);
    EXPECT_EQ(flags(row, kChange), 0);
    EXPECT_EQ(cell(row, kChange), QString());
}

TEST_F(ReportList, CellTextsFollowTheReportsFields)
{
    // The change is a plain function pointer, so the lambdas in the table must not capture
    // anything.
    struct Case {
        const char* name;
        void (*change)(tagORDERREPORT&);
        int type;
        QString text;
    };
    // Each case starts from the report that the fixture fills in and changes only the fields
    // named. The fill price of a spread is the difference of the two legs: 20.5 less 1.25 gives
    // 19.25, and without price2 it is "--". S0 reads differently on exchange 1 and 2. "no fill
    // time" has a ttime but nothing filled, so the cell stays at "--".
    const Case cases[] = {
        {"limit up", [](tagORDERREPORT& r) { r.tprice.Assign("M0"); }, kPrice, "漲停"},
        {"limit down", [](tagORDERREPORT& r) { r.tprice.Assign("D0"); }, kPrice, "跌停"},
        {"market on exchange 1 with LMT", [](tagORDERREPORT& r) { r.tprice.Assign("S0"); }, kPrice, "定盤價"},
        {"market on exchange 2 with LMT", [](tagORDERREPORT& r) { r.tprice.Assign("S0"); r.mExch = 2; r.lType = 'F'; }, kPrice, "市價"},
        {"range", [](tagORDERREPORT& r) { r.tprice.Assign("T0"); }, kPrice, "範圍市價"},
        {"MTL with a number", [](tagORDERREPORT& r) { r.Prcml.Assign("MTL"); }, kPrice, "範圍市價"},
        {"grouped price", [](tagORDERREPORT& r) { r.tprice.Assign("12345.5"); }, kPrice, "12,345.5"},
        {"grouped lots", [](tagORDERREPORT& r) { r.tqty = 1234567; }, kLots, "1,234,567"},
        {"negative lots", [](tagORDERREPORT& r) { r.tqty = -1234; }, kLots, "-1,234"},
        {"unset lots", [](tagORDERREPORT& r) { r.tqty = -999; }, kLots, "-999"},
        {"filled order's lots", [](tagORDERREPORT& r) { r.tqty = 1000; r.uqty = 0; r.mqty = 1000; }, kLots, "1,000"},
        {"no cancelled lots", [](tagORDERREPORT&) {}, kCancelled, "--"},
        {"send time", [](tagORDERREPORT&) {}, kSend, "09:30:15\"123"},
        {"no fill time", [](tagORDERREPORT& r) { r.ttime = 93100000; }, kMatched, "--"},
        {"expiry", [](tagORDERREPORT&) {}, kExpire, "2026/12/14"},
        {"spread fill price", [](tagORDERREPORT& r) { r.TranType = 'T'; r.ftimes.Assign("01"); r.price2.Assign("20.5"); r.aprice.Assign("1.25"); }, kFillPrice, "19.25"},
        {"spread fill price unknown", [](tagORDERREPORT& r) { r.TranType = 'T'; r.ftimes.Assign("01"); r.aprice.Assign("1.25"); }, kFillPrice, "--"},
        {"average fill price", [](tagORDERREPORT& r) { r.aprice.Assign("1234.5"); }, kFillPrice, "1,234.5"},
        {"odd-lot margin sell", [](tagORDERREPORT& r) { r.TranType = 'D'; r.oType = '3'; r.BuySell = 'S'; }, kSide, "零股資賣"},
        {"block short", [](tagORDERREPORT& r) { r.TranType = 'F'; r.oType = '4'; }, kSide, "定盤券買"},
        {"new position", [](tagORDERREPORT& r) { r.TranType = 'O'; r.DayTrade = 'N'; r.lType = 'F'; r.mExch = 2; }, kSide, "新倉買"},
        {"day trade", [](tagORDERREPORT& r) { r.TranType = 'O'; r.oType = '2'; r.lType = 'F'; r.mExch = 2; }, kSide, "當沖買"},
        {"close", [](tagORDERREPORT& r) { r.TranType = 'O'; r.oType = '1'; r.BuySell = 'S'; r.lType = 'F'; r.mExch = 2; }, kSide, "平倉賣"},
        {"automatic", [](tagORDERREPORT& r) { r.TranType = 'O'; r.oType = '9'; r.lType = 'F'; r.mExch = 2; }, kSide, "自動買"},
        {"status text", [](tagORDERREPORT& r) { r.statustext.Assign(platform::toNarrow(u"委託成功").c_str()); }, kStatus, "委託成功"},
    };
    // An account for both markets takes the place of the one from SetUp, which is at index 0, so
    // that stock and futures cases can share one window.
    account('M', "9A95", "0012345");
    control->kernel().AccountList.RemoveAt(0);
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->kernel().ReportRows.RemoveAll(true);
        // Exactly one report exists in each case, so row 0 is the one that was changed.
        c.change(report("A0001", 'B'));
        // The window shows one market at a time, so the combo must follow the report: 'T' for
        // futures, 'S' for the rest. On the wrong market the row would be missing.
        const char market = control->kernel().ReportRows.GetAt(0)->lType == 'F' ? 'T' : 'S';
        window->marketCombo().setCurrentIndex(window->marketCombo().findData(QVariant(int(market))));
        window->ShowReportsPage();
        ASSERT_EQ(list().GetItemCount(), 1);
        EXPECT_EQ(cell(0, c.type), c.text);
    }
    // In English a market order's price is the market's word, as its confirmation says it.
    ScopedUiLanguage english{"1033"};
    control->kernel().ReportRows.RemoveAll(true);
    tagORDERREPORT& market = report("A0002", 'B');
    market.tprice.Assign("S0");
    market.mExch = 2;
    market.lType = 'F';
    // The window is opened again under the English scope, since the one above was made in Chinese.
    open();
    window->marketCombo().setCurrentIndex(window->marketCombo().findData(QVariant(int('T'))));
    window->ShowReportsPage();
    ASSERT_EQ(list().GetItemCount(), 1);
    // These are the same fields as in the exchange 2 case above, which reads 市價 in Chinese.
    EXPECT_EQ(cell(0, kPrice), QStringLiteral("Mkt"));
}

// Runs on the manual clock, so the notice ends when the test advances the time and not after a
// real wait.
TEST_F(ReportList, TheLoadingNoticeEndsAtATickThatFindsTheCountSettled)
{
    report("A0001", 'B');
    open();
    auto* loading = window->control(COrderReportDlg::IDC_LOADING);
    // isVisible is true only if the parents are shown as well, so the window itself has to be
    // shown first.
    window->show();
    window->ShowReportsPage();
    EXPECT_TRUE(loading->isVisible());
    EXPECT_TRUE(list().isHidden());
    clock.advance(1000);
    EXPECT_FALSE(loading->isVisible());
    EXPECT_FALSE(list().isHidden());
}

// Checks both directions: the control's column list lays out the window, and the window writes its
// own layout back to the list.
TEST_F(ReportList, ColumnsFollowTheColumnListAndTheirOrderIsKeptByType)
{
    // Shown: Lots (9), the empty-titled sheet (5), the cancelled lots (10), the key (17), in that order.
    auto put = [this](std::int32_t type, std::int32_t position) {
        // An entry holds the column type, its position and a zero, copied as raw bytes.
        const std::int32_t entry[3] = {type, position, 0};
        std::memcpy(control->yesList().Add()->bytes, entry, sizeof entry);
    };
    // The entries go in last position first, so the test can tell that the position field decides
    // the layout and not the place in the list.
    put(17, 3);
    put(10, 2);
    put(5, 1);
    put(9, 0);
    ScopedUiLanguage english{"1033"};
    report("A0001", 'B').cqty = 2;
    open();
    ASSERT_EQ(list().GetColumnCount(), 5);
    EXPECT_EQ(window->columnType(0), 9);
    EXPECT_EQ(window->columnType(1), 5);
    EXPECT_EQ(window->columnType(2), 10);
    EXPECT_EQ(window->columnType(3), 17);
    EXPECT_EQ(list().header().GetItemText(0), QStringLiteral("Order Qty (sh/lots)"));
    EXPECT_EQ(list().header().GetItemText(2), QStringLiteral("Del Qty (sh/lots)"));
    // Column 2 is the cancelled lots, which shows the cqty of 2 set above.
    EXPECT_EQ(list().GetItemText(0, 2), QStringLiteral("2"));
    EXPECT_EQ(list().GetItemText(0, 1), QStringLiteral("A0001"));

    window->SaveColumnOrder();
    // The list is replaced by a shorter one in another order while the window keeps its four
    // columns, so the next save has something to correct.
    control->yesList().RemoveAll(true);
    put(17, 0);
    put(10, 1);
    window->SaveColumnOrder();
    // Only type and position are kept, flattened into pairs: 9 at 0, 5 at 1, 10 at 2, 17 at 3.
    // That is the window's layout, and nothing of the two entries put in before the save is left.
    std::vector<std::int32_t> saved;
    for (int i = 0; i < control->yesList().GetCount(); ++i) {
        std::int32_t entry[3];
        std::memcpy(entry, control->yesList().GetAt(i)->bytes, sizeof entry);
        saved.push_back(entry[0]);
        saved.push_back(entry[1]);
    }
    EXPECT_EQ(saved, (std::vector<std::int32_t>{9, 0, 5, 1, 10, 2, 17, 3}));
}

// The bus code goes out when the window closes, not when the editor returns, and only if the
// editor ran.
TEST_F(ReportList, AColumnEditorRunFromTheListsRightClickSendsTheColumnsCodeWhenTheWindowCloses)
{
    OrderWindowFactories& table = OrderWindowFactories::process();
    const OrderWindowFactories saved = table;
    int edits = 0;
    table.columnEditor = [&edits](COrdaxisCtrl&, QWidget*) { ++edits; };
    // The window goes before the control it refers to. The table was changed after SetUp made the
    // first control, so a second one is needed to pick up the counting editor.
    window.reset();
    control.reset();
    makeControl();   // the control takes the process's window table when it is made
    // The new control starts without what SetUp gave the first one, so the quote site, the login
    // flag and the account are set again.
    control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    control->module().loggedIn = true;
    account('T', "9A95", "0012345");
    // Collects the bus codes the control sends, once its handle has been added below.
    BusWindow bus;
    control->AddHWnd(platform::handleToInt(bus.handle()));
    open();
    QTest::mouseClick(list().viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(edits, 1);
    EXPECT_TRUE(window->columnOrderChanged());
    // Closing is done by destroying the window, and the code is expected as soon as that is over.
    window.reset();
    EXPECT_NE(std::find(bus.codes.begin(), bus.codes.end(), BUS_ORD_DLGCLOSED), bus.codes.end());

    // Without a change nothing goes out.
    bus.clear();
    open();
    window.reset();
    EXPECT_EQ(std::find(bus.codes.begin(), bus.codes.end(), BUS_ORD_DLGCLOSED), bus.codes.end());
    // The counting editor refers to a local variable, so it must leave the process's table before
    // the test ends. EXPECT does not return on failure, so this line is still reached.
    table = saved;
}
