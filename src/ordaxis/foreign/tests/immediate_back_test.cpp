// The foreign ticket's reports and positions window and its OCO form against the demo servers:
// report cells, filters, row heights and live reports; the search; the positions with their
// quotes; the clicks on a report's cells; the layout; the OCO form's texts, steppers, colours,
// stored rectangle and send.
#include "foreign_fixture.h"
#include "caption_room.h"

#include "basic/controls/draw_edit_enter.h"
#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/accounts/dlg_deal_info.h"
#include "ordaxis/accounts/dlg_report_detail.h"
#include "ordaxis/accounts/notice_records.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/foreign/immediate_back.h"
#include "ordaxis/foreign/oco_order.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QTime>
#include <QTreeWidget>
#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>

using namespace foreigntest;
using ordaxis::CImmediateBack;
using ordaxis::OcoOrder;
using ordaxis::tagORDERREPORT;

namespace {

// The values in which one test report differs from the next; addReport fills in the rest. The
// tests write these as bare brace lists, so the order of the fields is part of the interface:
// swapping two of the quantities still compiles and shifts the expected cells.
struct ReportFields {
    const char* key;
    std::int16_t mExch;
    const char* symbol;
    // Column 7 shows cqty and tqty - cqty, column 8 shows mqty and what is left. With 10, 0, 4
    // that gives "0/10" and "4/6"; with 5, 5, 0 column 7 gives "5/0". The state goes into
    // reporttype, by which the filter boxes sort the reports.
    std::int32_t tqty, cqty, mqty, state;
    // Either a plain number or a letter with 0: "M0" and "D0" are shown as words, and "S0" as one
    // of two words, which differ between the mExch 30 and mExch 2 reports below.
    const char* price;
    // A time of day as the number hhmmssmmm: 101530456 is shown as 10:15:30"456. With 0 the cell
    // shows "--".
    std::int32_t fillTime;
    char status;   // 'W': a reserve order, which the control lets change
};

// A stand-in for the foreign window that owns a reports window.
struct RecordingOwner : ordaxis::ImmediateBackOwner {
    // Keeps the calls in order, so that a test can check both how often the window asked for a
    // refresh and with which commodity.
    void ShowPosition(const std::string& symbol, std::uint16_t mExch) override { shown.emplace_back(symbol, mExch); }
    std::string currentSymbol() const override { return "OEI2612"; }
    std::uint16_t currentExch() const override { return 30; }
    std::vector<std::pair<std::string, std::uint16_t>> shown;
};

// Puts recorders in place of the process-wide factories for the change and detail windows, so a
// click in the list leaves an entry in runs and opens no dialog. It also builds report rows
// straight in the control's kernel, without the order server.
class ImmediateWindow : public ForeignTicket {
protected:
    void SetUp() override
    {
        // The copy has to be taken before the two assignments below, because they overwrite the
        // shared factories that later tests also use.
        saved = ordaxis::OrderWindowFactories::process();
        // Gives one closure per name. The name is held as a pointer, which is fine for string
        // literals; the report is kept by address, so a test can compare it with the very record
        // in the list.
        auto recorder = [this](const char* what) {
            return [this, what](ordaxis::COrdaxisCtrl&, QWidget*, tagORDERREPORT& report, int row) {
                runs.push_back({what, &report, row});
            };
        };
        ordaxis::OrderWindowFactories::process().changePrice = recorder("change");
        ordaxis::OrderWindowFactories::process().reportDetail = recorder("detail");
        ForeignTicket::SetUp();
    }
    void TearDown() override
    {
        // The base goes down while the recorders are still in place. The originals come back after
        // it and before the fixture is gone, since the closures hold its address.
        ForeignTicket::TearDown();
        ordaxis::OrderWindowFactories::process() = saved;
    }
    // Appends one foreign report to the kernel's list and returns the record itself, so a caller
    // can still change fields such as the status text. It tells no window: tests call it before
    // opening the ticket, or would need a refresh. The default account is the one whose reports
    // the window shows; a report with another account stays in the kernel but not in the list.
    tagORDERREPORT& addReport(const ReportFields& f, const char* account = "9805678")
    {
        tagORDERREPORT& r = *control->kernel().ReportRowsS.Add();
        r.merged = 1;
        r.lType = r.TranType = 'S';
        r.BranchNo.Assign("F000000");
        r.Account.Assign(account);
        // The same key goes into both numbers, so column 13 identifies a row in every test that
        // uses these reports.
        r.KeyNo.Assign(f.key);
        r.OrderNo.Assign(f.key);
        r.Symbol.Assign(f.symbol);
        r.symbol2.Assign("--");
        r.statustext.Assign("Queued");
        r.BuySell = 'B';
        r.Fordt.Assign("ROD");
        r.tprice.Assign(f.price);
        r.scoden.Assign("AT");
        r.mExch = f.mExch;
        r.sExch = 2;
        r.tqty = f.tqty;
        r.cqty = f.cqty;
        r.mqty = f.mqty;
        r.reporttype = f.state;
        // 9:30:15.123 as hhmmssmmm. Being a number it has no leading zero; the cell must supply it
        // and read 09:30:15"123.
        r.ktime = 93015123;
        r.ttime = f.fillTime;
        r.kdate = r.bdate = 20261211;
        r.Status = f.status;
        r.valid = 'N';
        return r;
    }
    // The parameter named control is the id of the ticket's button and hides the fixture's member
    // of the same name, so the kernel cannot be reached through it in here. The id decides which
    // tab comes up.
    CImmediateBack* openReports(DlgForeignOrder& t, int control = DlgForeignOrder::IDC_REPORTS)
    {
        t.OnImmediate(control);
        return t.immediateWindow();
    }
    static QStringList rowTexts(const CImmediateBack& w, int row)
    {
        QStringList out;
        // Stops before the closing column. The texts start at column 0, so an index into the
        // result is also the column's number.
        for (int c = 0; c < w.list()->GetColumnCount() - 1; ++c)
            out << w.list()->GetItemText(row, c);
        return out;
    }
    static QString cell(const CImmediateBack& w, int row, int column) { return w.list()->GetItemText(row, column); }

    struct Run {
        std::string what;
        tagORDERREPORT* report;
        int row;
    };
    // One entry for each call of a replaced factory, oldest first. The report pointers refer to
    // records of the control's list and are not owned here.
    std::vector<Run> runs;
    ordaxis::OrderWindowFactories saved;
};

} // namespace

// Calls QuoteCells directly, without a window or a server. First case: 101 - 100.5 = 0.50, times 2
// lots times 50 = 50.00. For a short position the sign turns: 101.25 - 100 = 1.25, times 1 times
// 50 = 62.50. A price of 0 still gives a difference, -100.50, but the profit stays "--"; so does a
// profit of exactly 0.
TEST(ImmediateCells, APriceRewritesTheDifferencesAndTheFloatingProfit)
{
    struct Case {
        double longCost, shortCost;
        int longs, shorts;
        double price;
        // A nullptr means the cell must be left unset, which is not the same as holding an empty
        // text.
        const char *buyDiff, *sellDiff, *profit;
        platform::COLORREF buyColour, profitColour;
    } cases[] = {
        {100.5, 0, 2, 0, 101, "0.50", nullptr, "50.00", CImmediateBack::kUp, CImmediateBack::kUp},
        {100.5, 0, 2, 0, 100, "-0.50", nullptr, "-50.00", CImmediateBack::kDown, CImmediateBack::kDown},
        {0, 101.25, 0, 1, 100, nullptr, "1.25", "62.50", platform::CLR_NONE, CImmediateBack::kUp},
        {100.5, 0, 2, 0, 0, "-100.50", nullptr, "--", CImmediateBack::kDown, platform::CLR_NONE},
        {100.5, 0, 2, 0, 100.5, "0.00", nullptr, "--", platform::CLR_NONE, platform::CLR_NONE},
    };
    for (const Case& c : cases) {
        ordaxis::tagSETOPENINTERESTEVENTOPTION p;
        p.MatchLongPrice = c.longCost;
        p.MatchShortPrice = c.shortCost;
        p.OILongToday = c.longs;
        p.OIShortToday = c.shorts;
        // New for each case. Otherwise a difference written for a long position would still stand
        // in the short case, which expects none.
        CImmediateBack::PositionCells cells;
        CImmediateBack::QuoteCells(p, 2, 50, c.price, cells, QStringLiteral("x"));
        SCOPED_TRACE(c.price);
        EXPECT_EQ(cells.text[11], QStringLiteral("x"));
        EXPECT_EQ(cells.text[14], c.buyDiff ? std::optional<QString>(c.buyDiff) : std::nullopt);
        EXPECT_EQ(cells.text[15], c.sellDiff ? std::optional<QString>(c.sellDiff) : std::nullopt);
        EXPECT_EQ(cells.text[16], QString::fromLatin1(c.profit));
        // Without longs there is no buy difference, so the buyColour given in the short case is
        // not compared.
        if (c.buyDiff) {
            EXPECT_EQ(cells.colour[14], c.buyColour);
        }
        EXPECT_EQ(cells.colour[16], c.profitColour);
    }
}

TEST_F(ImmediateWindow, EveryButtonOfTheTicketAndTheImmediateWindowHasAnEnglishCaption)
{
    // The language is set before the ticket is opened, so the ticket and the window it makes are
    // both built under it. It stays in force until the end of the test, which the pictures need
    // too.
    ScopedUiLanguage english("1033");
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    // Comparing with an empty list rather than testing for emptiness makes a failure print the
    // captions concerned.
    EXPECT_EQ(ordaxistest::uncaptionedButtons(*t), std::vector<std::string>());
    EXPECT_EQ(ordaxistest::chineseCaptionedButtons(*t), std::vector<std::string>());
    CImmediateBack* w = openReports(*t);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ordaxistest::uncaptionedButtons(*w), std::vector<std::string>());
    EXPECT_EQ(ordaxistest::chineseCaptionedButtons(*w), std::vector<std::string>());
    shoot(t, QStringLiteral("foreign-ticket-english.png"));
    shoot(w, QStringLiteral("immediate-english.png"));
}

TEST_F(ImmediateWindow, EveryCaptionOfTheTicketShowsWholeInEnglishAndInChinese)
{
    // "Stop Loss/Trigger" ran past its template place in English.
    for (const char* language : {"1033", "2052", "1028"}) {
        // One scope per round: the language is chosen before the ticket is built and given back
        // before the next round picks its own.
        ScopedUiLanguage chosen(language);
        DlgForeignOrder* t = openTicket();
        ASSERT_NE(t, nullptr);
        EXPECT_GE(foreigntest::expectCaptionsWhole(*t, language), 20) << language;
        // The quick commodities span their table, widened or not: no empty column after them.
        const QTableWidget& quick = *t->quickCells();
        int spanned = 0;
        for (int c = 0; c < quick.columnCount(); ++c)
            spanned += quick.columnWidth(c);
        // Columns of equal whole-pixel width can leave a remainder, which is smaller than the
        // number of columns. A gap of that many pixels or more would mean the columns no longer
        // fill the table.
        EXPECT_LT(quick.viewport()->width() - spanned, DlgForeignOrder::kQuickColumns) << language;
        shoot(t, QStringLiteral("foreign-ticket-captions-%1.png").arg(QString::fromLatin1(language)));
        t->close();
    }
}

// Five reports of the account cover the ways a cell can be written, and a sixth belongs to another
// account. The rows come out in reverse order of adding, K5 in row 0 down to K1 in row 4, so the
// row numbers below count back from the last addReport.
TEST_F(ImmediateWindow, TheReportsTabShowsTheAccountsReportsThroughItsFilters)
{
    const quotesim::USymbol& domestic = symbolOf(quotesim::SymbolKind::Future, 2);
    addReport({"K1", 30, "OEI2612", 10, 0, 4, 2, "4500.25", 0, 'W'});
    addReport({"K2", 30, "OEI2612", 10, 0, 10, 8, "S0", 101530456, ' '}).statustext.Assign("Fully Filled");
    addReport({"K3", 2, domestic.code.constData(), 5, 5, 0, 0x420, "S0", 0, ' '});
    addReport({"K4", 30, "OTN2612", 3, 0, 0, 1, "M0", 0, ' '});
    addReport({"K5", 30, "OEI2612", 0, 0, 0, 1, "D0", 0, ' '});
    addReport({"K9", 30, "OEI2612", 1, 0, 0, 1, "4500", 0, ' '}, "1111111");   // another account
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    CImmediateBack* w = openReports(*t);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->normalTemplate());
    ASSERT_EQ(w->list()->GetColumnCount(), 15);   // 14 and the closing column
    EXPECT_EQ(w->list()->header().GetItemText(0), QString::fromUtf16(u"刪/改"));
    ASSERT_EQ(w->list()->GetItemCount(), 5);
    // Newest on top.
    EXPECT_EQ(cell(*w, 0, 13), QStringLiteral("K5"));
    EXPECT_EQ(cell(*w, 4, 13), QStringLiteral("K1"));
    const QStringList first = rowTexts(*w, 4);
    EXPECT_EQ(first.mid(0, 2), (QStringList{QString::fromUtf16(u"刪/改"), QStringLiteral("Queued")}));
    // Compares the beginning alone, because the cell may carry more than the code.
    EXPECT_TRUE(first[3].startsWith(QStringLiteral("OEI2612")));
    EXPECT_EQ(first[4], QString::fromUtf16(u"買"));
    // K1 traced: 4500.25 gains its thousands comma, 0 of 10 gives "0/10", 4 filled of 10 leaves
    // "4/6", and the missing fill time gives "--".
    EXPECT_EQ(first.mid(5), (QStringList{"ROD", "4,500.25", "0/10", "4/6", "AT", "09:30:15\"123", "--", "2026/12/11", "K1"}));
    // The flags are masked, so other bits set on the cell do not disturb the check.
    EXPECT_EQ(w->list()->GetCellInfo(4, 0, false)->flags & basic::cellflag::Button, basic::cellflag::Button);
    // Not changeable: no button, no text.
    EXPECT_TRUE(cell(*w, 3, 0).isEmpty());
    // With false as the last argument the cell may have no record at all. A null pointer therefore
    // counts as no button, and the flags are read only after that test.
    EXPECT_FALSE(w->list()->GetCellInfo(3, 0, false) && (w->list()->GetCellInfo(3, 0, false)->flags & basic::cellflag::Button));
    EXPECT_EQ(cell(*w, 3, 6), QString::fromUtf16(u"定盤價"));
    // Nothing is left of 10, and that side reads "--". The 0 in K3's "5/0" below is printed as a
    // number, so the two columns do not treat a zero alike.
    EXPECT_EQ(cell(*w, 3, 8), QStringLiteral("10/--"));
    EXPECT_EQ(cell(*w, 3, 1), QStringLiteral("Fully Filled")) << "an English status shows whole";
    EXPECT_EQ(cell(*w, 3, 11), QStringLiteral("10:15:30\"456"));
    // K3 has the same "S0" as K2 but mExch 2 instead of 30, and reads as a market price.
    EXPECT_EQ(cell(*w, 2, 6), QString::fromUtf16(u"市價"));
    EXPECT_EQ(cell(*w, 2, 7), QStringLiteral("5/0"));
    EXPECT_EQ(cell(*w, 1, 6), QString::fromUtf16(u"漲停"));
    EXPECT_EQ(cell(*w, 0, 6), QString::fromUtf16(u"跌停"));
    // Both quantities are 0, and then both sides of the cell turn into dashes.
    EXPECT_EQ(cell(*w, 0, 7), QStringLiteral("--/--"));
    EXPECT_EQ(w->list()->rowHeight(), 20);
    shoot(w, QStringLiteral("immediate-reports-427.png"));

    // Each filter leaves out its own states: filled 4 and 8, errors 0x400-0x440, the rest pending.
    const auto keys = [&] {
        QStringList k;
        for (int row = 0; row < w->list()->GetItemCount(); ++row)
            k << cell(*w, row, 13);
        return k;
    };
    // The toggles build on each other. Filled off drops K2 (state 8), error off drops K3 (0x420),
    // pending off drops K5, K4 and K1 (states 1, 1 and 2). Filled on again brings back K2 alone.
    w->toggleFilter(CImmediateBack::IDC_FILLED);
    EXPECT_EQ(keys(), (QStringList{"K5", "K4", "K3", "K1"}));
    EXPECT_FALSE(w->filterBox(CImmediateBack::IDC_FILLED)->isChecked());
    w->toggleFilter(CImmediateBack::IDC_ERROR);
    EXPECT_EQ(keys(), (QStringList{"K5", "K4", "K1"}));
    w->toggleFilter(CImmediateBack::IDC_PENDING);
    EXPECT_TRUE(keys().isEmpty());
    w->toggleFilter(CImmediateBack::IDC_FILLED);
    EXPECT_EQ(keys(), (QStringList{"K2"}));
    EXPECT_EQ(control->kernel().ReportRowsS.GetCount(), 6);   // the control keeps every report

    // The quick-order panel size decides the rows' height.
    std::uint8_t large = 0;
    platform::BusEvent e{platform::BUS_QUICKPANEL, 1, &large};
    control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    w->RefreshReports();
    EXPECT_EQ(w->list()->rowHeight(), 32);
}

// The second report differs from the first in each searched column except status and exchange.
// Being the newer one it is in row 0, from where the loop takes its search texts.
TEST_F(ImmediateWindow, TheSearchKeepsTheRowsWhoseColumnEqualsTheText)
{
    addReport({"K1", 30, "OEI2612", 10, 0, 4, 2, "4500.25", 0, 'W'});
    tagORDERREPORT& two = addReport({"K2", 30, "OTN2612", 3, 0, 3, 8, "S0", 101530456, ' '});
    two.BuySell = 'S';
    two.Fordt.Assign("IOC");
    two.scoden.Assign("WEB");
    two.ktime = 101010000;
    two.bdate = 20261212;
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    CImmediateBack* w = openReports(*t);
    ASSERT_EQ(w->list()->GetItemCount(), 2);
    // Item k of the combo searches its column: the text of K2's cell leaves K2 alone.
    for (int item = 0; item < 10; ++item) {
        w->searchColumn()->setCurrentIndex(item);
        const int column = CImmediateBack::kSearchedColumns[item];
        // The text is read from the cell instead of being written out here, so the loop tests the
        // search and does not depend on how a column is formatted.
        const QString wanted = cell(*w, 0, column);
        SCOPED_TRACE(item);
        ASSERT_EQ(cell(*w, 0, 13), QStringLiteral("K2"));
        w->searchEdit()->setText(wanted);
        w->Search();
        // Items 0 and 1 match both rows, so they prove that the search keeps all equal rows and
        // not just the first.
        if (item <= 1)   // both orders show the same status and exchange
            EXPECT_EQ(w->list()->GetItemCount(), 2);
        else
            EXPECT_EQ(w->rowRecords(), (std::vector<const void*>{&two}));
        w->searchEdit()->setText(QString());
        // A search narrows the rows until the next refresh. Without this call the next item would
        // start from one row and the count below would fail.
        w->RefreshReports();   // the next refresh shows them all again
        ASSERT_EQ(w->list()->GetItemCount(), 2);
    }
    // Exact and case-sensitive; Enter in the edit searches.
    w->searchColumn()->setCurrentIndex(2);   // commodity
    // Lower case differs from the cell in case alone, so an empty result shows that the comparison
    // is exact.
    w->searchEdit()->setText(cell(*w, 0, 3).toLower());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w->searchEdit(), &enter);
    // The result is waited for instead of read at once, as the search need not have run when
    // sendEvent returns.
    ASSERT_TRUE(pump([&] { return w->list()->GetItemCount() == 0; }));
    EXPECT_TRUE(w->searchEdit()->text().isEmpty());
    // A search without a match empties the edit, unticks all three boxes, clears the three flags
    // behind them and shows the message. The boxes and the flags are checked separately because
    // they must not drift apart.
    for (int box : {CImmediateBack::IDC_FILLED, CImmediateBack::IDC_PENDING, CImmediateBack::IDC_ERROR})
        EXPECT_FALSE(w->filterBox(box)->isChecked());
    EXPECT_FALSE(w->filled() || w->pending() || w->errors());
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"請輸入正確的查詢條件!");
    EXPECT_TRUE(boxes.calls().back().caption.empty());
}

TEST_F(ImmediateWindow, TheClicksOpenTheChangeAndTheHistoryAndTheLoginIsChecked)
{
    tagORDERREPORT& r = addReport({"K1", 30, "OEI2612", 10, 0, 4, 2, "4500.25", 0, 'W'});
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    CImmediateBack* w = openReports(*t);
    ASSERT_EQ(w->list()->GetItemCount(), 1);
    // The column alone picks the action: 0 asks for the change, 1 for the detail, and the others
    // tried here do nothing. The size is asserted before runs is indexed.
    w->onListCommand(0, 0);
    w->onListCommand(0, 1);
    w->onListCommand(0, 5);   // not a button
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].what, "change");
    EXPECT_EQ(runs[1].what, "detail");
    // Compares addresses: the detail must receive the control's own record and not a copy.
    EXPECT_EQ(runs[1].report, &r);
    EXPECT_EQ(runs[1].row, 0);

    // Positions rows do not react; not logged in: the message and nothing shown.
    t->OnImmediate(DlgForeignOrder::IDC_POSITIONS);
    w->onListCommand(0, 0);
    EXPECT_EQ(runs.size(), 2u);
    ordaxis::COrdaxisApp::instance().loggedIn = false;
    w->ShowReports();
    // The flag belongs to the whole process, so it is put back before the first ASSERT, which
    // would leave the test early and let later tests run logged out.
    ordaxis::COrdaxisApp::instance().loggedIn = true;
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"請先登錄!");
    EXPECT_EQ(boxes.calls().back().caption, std::u16string(control->texts().GetText(14)));
}

TEST_F(ImmediateWindow, ALiveOrderAddsItsRowOnTopAndItsHistoryIsAskedFor)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    CImmediateBack* w = openReports(*t);
    ASSERT_EQ(w->list()->GetItemCount(), 0);
    // A failed ASSERT inside the helper ends only the helper. This wrapper ends the test as well,
    // so it does not go on to wait for an order that was never sent.
    ASSERT_NO_FATAL_FAILURE(buyTwoThroughTheTicket(*t));
    // The order server's report: one row on top, updated in place by the next reports.
    ASSERT_TRUE(pump([&] { return w->list()->GetItemCount() == 1; }));
    EXPECT_TRUE(cell(*w, 0, 3).startsWith(QStringLiteral("OEI2612")));
    EXPECT_EQ(cell(*w, 0, 7), QStringLiteral("0/2"));
    // A heartbeat after the reports the server sent so far: once the library has taken it, it
    // has read them.
    ASSERT_TRUE(serverClock(20261211, 93006));
    EXPECT_EQ(w->list()->GetItemCount(), 1);

    // The status cell asks the order server for the order's history and its fills.
    const auto* report = static_cast<const tagORDERREPORT*>(w->rowRecords().front());
    const std::string key(report->KeyNo.view());
    w->onListCommand(0, 1);
    const auto asked = [&](const char* sub) {
        // rfind from position 0 is a test for a prefix: the body must begin with "1=2;2=19;" or
        // "1=2;2=21;" and carry this order's key somewhere, so requests for other orders do not
        // count.
        for (const std::string& b : sim->receivedBodies())
            if (b.rfind(std::string("1=2;2=") + sub + ";", 0) == 0 && b.find(key) != std::string::npos)
                return true;
        return false;
    };
    // Both requests must have arrived, in whichever order. The recorder stands in for the detail
    // window, so the click itself must have caused them.
    EXPECT_TRUE(pump([&] { return asked("19") && asked("21"); }));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].what, "detail");
    // The order server answers with the order's steps, which fill the history list afresh.
    EXPECT_TRUE(pump([&] { return control->kernel().OrderDetailRowsS.GetCount() > 0; }));
    EXPECT_EQ(w->list()->GetItemCount(), 1);
}

TEST_F(ImmediateWindow, AFillOfTheForeignAccountComesBackAsItsPositionOnThePositionsTab)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    ASSERT_NO_FATAL_FAILURE(buyTwoThroughTheTicket(*t));
    ASSERT_TRUE(pump([&] { return control->kernel().ReportRowsS.GetCount() == 1; }));
    // The order server's price falls under the limit (if its own prices have not filled the
    // order already): the fill makes the library ask for the account's positions again, and the
    // answer lands in the foreign list.
    sim->setPrice("OEI2612", 4000);
    const auto& positions = control->kernel().FuturesPositionsS;
    // The count is tested first, so GetAt(0) is not reached on an empty list. Waiting for 2 lots
    // also sits out a fill that arrives in parts.
    ASSERT_TRUE(pump([&] { return positions.GetCount() == 1 && positions.GetAt(0)->OILongToday == 2; }));
    const ordaxis::tagSETOPENINTERESTEVENTOPTION& p = *positions.GetAt(0);
    EXPECT_EQ(p.AccountType, 'S');
    EXPECT_EQ(p.Symbol.view(), "OEI2612");
    EXPECT_EQ(p.Currency.view(), "USD");
    EXPECT_EQ(p.MatchLong, 2);
    // The exact price is left open, since the order may have been filled at one of the server's
    // own prices.
    EXPECT_GT(p.MatchLongPrice, 0);
    EXPECT_EQ(control->kernel().FuturesPositions.GetCount(), 0);   // nothing in the domestic list
    CImmediateBack* w = openReports(*t, DlgForeignOrder::IDC_POSITIONS);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->list()->GetItemCount(), 1);
    const QStringList row = rowTexts(*w, 0);
    EXPECT_EQ(row[6], QStringLiteral("2"));   // bought today
    EXPECT_EQ(row[9], QStringLiteral("2"));   // long today
    EXPECT_EQ(row[12], QString::number(p.MatchLongPrice, 'f', 2));
    EXPECT_EQ(row[17], QStringLiteral("USD"));
}

// The milliseconds of the day of a time hhmmssmmm.
static int msOfDay(std::int64_t hhmmssmmm)
{
    // Splits the digits: 101530456 gives 10 hours, 15 minutes and 30456 ms, together 36930456.
    // Seconds and milliseconds need no separate step, because the last five digits already are a
    // number of milliseconds.
    return static_cast<int>(hhmmssmmm / 10000000 * 3600000 + hhmmssmmm / 100000 % 100 * 60000 + hhmmssmmm % 100000);
}

TEST_F(ImmediateWindow, AForeignFillReadsAsOneTimeInTheReportsThePopUpAndTheDetail)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    CImmediateBack* w = openReports(*t);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(buyTwoThroughTheTicket(*t));
    const auto& reports = control->kernel().ReportRowsS;
    ASSERT_TRUE(pump([&] { return reports.GetCount() == 1; }));
    sim->setPrice("OEI2612", 1000);   // under the buy: filled
    // Both conditions are needed: all lots filled, and the fill time present, since the rest of
    // the test works with that time.
    ASSERT_TRUE(pump([&] { return reports.GetAt(0)->mqty == 2 && reports.GetAt(0)->ttime != 0; }));
    const tagORDERREPORT& filled = *reports.GetAt(0);
    // The order server's fill time, kept in milliseconds: a moment ago by this machine's clock.
    EXPECT_LE(std::abs(msOfDay(filled.ttime) - QTime::currentTime().msecsSinceStartOfDay()), 10000) << filled.ttime;
    // The fill time cut to whole seconds. The pop-up and the detail must show exactly this, while
    // the reports list adds the milliseconds after it.
    const QString seconds = QTime::fromMSecsSinceStartOfDay(msOfDay(filled.ttime)).toString(QStringLiteral("hh:mm:ss"));
    // The order detail reads the order's fills the order server gives for it.
    w->onListCommand(0, 1);
    // The fills must have arrived before the detail window is built below, because it reads them
    // from the kernel.
    ASSERT_TRUE(pump([&] { return control->kernel().DealRowsS.GetCount() > 0; }));

    const ordaxis::tagSETACCOUNTEVENT* foreign = nullptr;
    for (int i = 0; i < control->kernel().AccountList.GetCount(); ++i)
        if (control->kernel().AccountList.GetAt(i)->AccountType == 'S')
            foreign = control->kernel().AccountList.GetAt(i);
    ASSERT_NE(foreign, nullptr);
    for (const char* language : {"1028", "1033"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage chosen(language);
        // A window of its own without a parent, made inside the language scope so that its texts
        // are in that language. It needs an account before ShowReports, which lists that account's
        // reports.
        CImmediateBack list(*control, true, nullptr);
        list.setAccount(foreign);
        list.ShowReports();
        ASSERT_EQ(list.list()->GetItemCount(), 1);
        EXPECT_EQ(cell(list, 0, 11), QString::fromStdU16String(ordaxis::FormatTimeHmsMs(static_cast<std::uint32_t>(filled.ttime))));
        // The line above compares with the shared formatter. This one compares with the time
        // worked out by msOfDay, so an error in the formatter would not go unnoticed.
        EXPECT_TRUE(cell(list, 0, 11).startsWith(seconds + QLatin1Char('"'))) << cell(list, 0, 11).toStdString();

        ordaxis::Dlg_DealInfo popUp(*control);
        ASSERT_TRUE(popUp.ShowDeal(ordaxis::MakeDealNotice(filled)));
        ASSERT_EQ(popUp.list()->topLevelItemCount(), 1);
        EXPECT_EQ(popUp.list()->topLevelItem(0)->text(6), seconds);

        ordaxis::Dlg_ReportDetail detail(*control, &filled, ordaxis::Dlg_ReportDetail::IDD, nullptr, true);
        // Two lots may be filled in one deal or in several, so at least one row is asked for and
        // the first is checked.
        ASSERT_GE(detail.fills().GetItemCount(), 1);
        EXPECT_EQ(detail.fills().GetItemText(0, 3), seconds);

        const QString suffix = QString::fromLatin1(language) + QStringLiteral(".png");
        list.resize(900, 240);
        shoot(&list, QStringLiteral("foreign-fill-time-reports-") + suffix);
        shoot(&popUp, QStringLiteral("foreign-fill-time-popup-") + suffix);
        detail.resize(900, 420);
        shoot(&detail, QStringLiteral("foreign-fill-time-detail-") + suffix);
    }
}

TEST_F(ImmediateWindow, ThePositionsTabShowsPricesAndFollowsQuotesAndRefreshes)
{
    // Placed in the kernel before the ticket opens, so the first display of the tab already has a
    // row. The reference is kept because later steps read what the window wrote into the record
    // and change it in place.
    ordaxis::tagSETOPENINTERESTEVENTOPTION& p = *control->kernel().FuturesPositionsS.Add();
    p.AccountType = 'S';
    p.mExch = 30;
    p.serno = -1;
    p.mttype = static_cast<char>(0xFF);
    p.BranchNo.Assign("F000000");
    p.Account.Assign("9805678");
    p.Symbol.Assign("OEI2612");
    p.Currency.Assign("USD");
    p.OILongToday = 2;
    p.MatchLong = 2;
    p.MatchLongPrice = 4400;
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    CImmediateBack* w = openReports(*t, DlgForeignOrder::IDC_POSITIONS);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->currentTab(), 1);
    EXPECT_FALSE(w->searchEdit()->isEnabled());
    ASSERT_EQ(w->list()->GetColumnCount(), 19);
    ASSERT_EQ(w->list()->GetItemCount(), 1);
    // Opening the tab must have given the position a quote registration. The quote event below
    // uses this number to reach the row.
    EXPECT_NE(p.hQuote, 0);
    const QStringList row = rowTexts(*w, 0);
    EXPECT_FALSE(row[1].trimmed().isEmpty());   // the contract's name
    // Only the quantities that are not 0.
    EXPECT_EQ(row.mid(2, 9), (QStringList{"", "", "", "", "2", "", "", "2", ""}));
    EXPECT_EQ(row[12], QStringLiteral("4400.00"));
    EXPECT_EQ(row[17], QStringLiteral("USD"));
    const basic::_KTLCITEMTYPE* currency = w->list()->GetCellInfo(0, 17, false);
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->backTop, CImmediateBack::kCurrencyFill);
    EXPECT_EQ(currency->backBottom, CImmediateBack::kCurrencyFill);
    // A quote of the contract rewrites its price, difference and profit from the data centre.
    ASSERT_NE(p.lastPrice, 0);
    // Both cells are emptied first, so whatever they show afterwards must come from the quote
    // event.
    w->list()->SetItemText(0, 11, QString());
    w->list()->SetItemText(0, 16, QString());
    // Two 32-bit numbers followed by a 64-bit one, with no gap between them. The event says that a
    // quote changed and for which registration, but carries no price; the window fetches that
    // itself.
    struct {
        std::int32_t kind, field;
        std::int64_t registration;
    } quote{1, 0, p.hQuote};
    platform::BusEvent e{platform::BUS_QUOTE, sizeof quote, &quote};
    platform::sendMessage(w->messageWindow(), platform::WM_BUSEVENT, 0,
                          static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    EXPECT_FALSE(cell(*w, 0, 11).isEmpty());
    EXPECT_DOUBLE_EQ(cell(*w, 0, 14).toDouble(), std::round((p.lastPrice - 4400) * 100) / 100);
    EXPECT_DOUBLE_EQ(cell(*w, 0, 16).toDouble(), std::round((p.lastPrice - 4400) * 2 * 50 * 100) / 100);
    shoot(w, QStringLiteral("immediate-positions-427.png"));

    // 4115: the tab reloads and the owner refreshes its own display.
    RecordingOwner owner;
    w->setOwner(&owner);
    // Changing the record redraws nothing. The new quantity must reach the cell through the
    // broadcast that follows.
    p.OILongToday = 3;
    control->BroadcastBus(ordaxis::BUS_ORD_RISKLIST2, 0, 0);
    EXPECT_EQ(cell(*w, 0, 9), QStringLiteral("3"));
    ASSERT_EQ(owner.shown.size(), 1u);
    EXPECT_EQ(owner.shown[0], (std::pair<std::string, std::uint16_t>{"OEI2612", 30}));
    // The owner is a local variable, so the window must let go of it before the test ends.
    w->setOwner(nullptr);
}

TEST_F(ImmediateWindow, TheLayoutFollowsTheWindowFromItsSecondSize)
{
    // Large print: the large template and the tall rows.
    std::uint8_t large = 0;
    // Two separate settings: the order panel size picks the template, the quick-order panel size
    // the row height. They are sent before the ticket opens, as the template is settled when the
    // window is made.
    for (const std::int32_t panel : {platform::BUS_ORDERPANEL, platform::BUS_QUICKPANEL}) {
        platform::BusEvent e{panel, 1, &large};
        control->sendMessage(platform::WM_BUSEVENT, 0,
                             static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    addReport({"K1", 30, "OEI2612", 10, 0, 4, 2, "4500.25", 0, 'W'});
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    t->OnImmediate(DlgForeignOrder::IDC_REPORTS);   // made with the ticket: its size was the first
    CImmediateBack* w = t->immediateWindow();
    EXPECT_FALSE(w->normalTemplate());
    EXPECT_EQ(w->list()->rowHeight(), 32);
    shoot(w, QStringLiteral("immediate-reports-338.png"));
    // The list keeps fixed margins of 38 and 150 pixels, giving 762 by 350 here, while the edit
    // and the boxes keep their distance from the bottom edge.
    w->resize(800, 500);
    EXPECT_EQ(w->list()->size(), QSize(800 - 38, 500 - 150));
    EXPECT_EQ(w->searchEdit()->y(), 500 - 80);
    EXPECT_EQ(w->filterBox(CImmediateBack::IDC_ERROR)->y(), 500 - 75);
    // Below the smallest size the window does not follow: 300 by 100 ends up as 600 by 250.
    w->resize(300, 100);
    EXPECT_EQ(w->size(), QSize(600, 250));
    t->OnImmediate(DlgForeignOrder::IDC_POSITIONS);
    shoot(w, QStringLiteral("immediate-positions-338.png"));
}

TEST_F(ImmediateWindow, TheOcoFormStartsFromTheTicketAndStepsItsCounts)
{
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    chooseContract(*t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    // Puts a price into the ticket first, so that the form's limit price has something to take
    // over.
    t->takePrice(DlgForeignOrder::IDC_TAKE_BUY);
    t->edit(DlgForeignOrder::IDC_QUANTITY)->setText(QStringLiteral("4"));
    t->conditions()->setCurrentIndex(t->conditions()->findText(QStringLiteral("OCO")));
    t->button(DlgForeignOrder::IDC_OCO)->click();
    OcoOrder* oco = t->ocoForm();
    ASSERT_NE(oco, nullptr);
    EXPECT_TRUE(oco->isModal());
    EXPECT_EQ(oco->label(OcoOrder::IDC_CODE)->text(), QStringLiteral("OEI2612"));
    EXPECT_EQ(oco->label(OcoOrder::IDC_NAME)->text(), t->label(DlgForeignOrder::IDC_NAME)->text());
    EXPECT_EQ(oco->edit(OcoOrder::IDC_LIMIT)->text(), t->priceText());
    EXPECT_EQ(oco->formFont().pixelSize(), 20);
    // Reads a pixel near the lower left corner, where the form's background shows. The background
    // colour tells the side: blue for buy, pink for sell.
    EXPECT_EQ(QColor(oco->grab().toImage().pixel(2, oco->height() - 2)), QColor(141, 177, 226));
    shoot(oco, QStringLiteral("oco-332.png"));
    oco->selectSide(false);
    EXPECT_EQ(QColor(oco->grab().toImage().pixel(2, oco->height() - 2)), QColor(255, 153, 255));
    // The button of the chosen side is switched off, so the side in force cannot be chosen again.
    EXPECT_FALSE(oco->button(OcoOrder::IDC_SELL)->isEnabled());

    // The take-profit value from empty: 1, 2, 3; the next form's quantity starts there.
    for (const char* expected : {"1", "2", "3"}) {
        oco->stepCount(OcoOrder::IDC_PROFIT, true);
        EXPECT_EQ(oco->edit(OcoOrder::IDC_PROFIT)->text(), QLatin1String(expected));
    }
    oco->button(OcoOrder::IDC_QTY_500)->click();
    EXPECT_EQ(oco->edit(OcoOrder::IDC_QUANTITY)->text(), QStringLiteral("500"));
    // One above the upper limit. The check runs while setText is being handled: the message
    // appears and the field goes back to 1 before the call returns.
    oco->edit(OcoOrder::IDC_LOSS)->setText(QStringLiteral("10000"));
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"數量為1~9999");
    EXPECT_EQ(boxes.calls().back().caption, std::u16string(ordaxis::COrdaxisApp::instance().Text(0)));
    EXPECT_EQ(oco->edit(OcoOrder::IDC_LOSS)->text(), QStringLiteral("1"));
    t->OnOco();
    // The pointer is fetched again, since opening the form a second time may have replaced it. The
    // quantity is the 3 stepped to above, neither the ticket's 4 nor the earlier form's 500, and
    // the side is back to buy.
    oco = t->ocoForm();
    EXPECT_EQ(oco->edit(OcoOrder::IDC_QUANTITY)->text(), QStringLiteral("3"));
    EXPECT_TRUE(oco->buySide());

    // Leaving "OCO" destroys it, which stores its rectangle (left, top, right, bottom).
    KtRegistry(u"Order").DeleteKey(u"Order\\Oco");
    oco->move(40, 30);
    // Taken before the condition changes, because the form no longer exists after that.
    const QRect frame = oco->frameGeometry();
    t->conditions()->setCurrentIndex(t->conditions()->findText(QStringLiteral("ROD")));
    EXPECT_EQ(t->ocoForm(), nullptr);
    std::int32_t stored[4] = {};
    ASSERT_TRUE(KtRegistry(u"Order\\Oco").ReadBinary(u"Position", stored, sizeof stored));
    EXPECT_EQ(stored[0], frame.left());
    EXPECT_EQ(stored[1], frame.top());
    // The stored right edge is left plus width. QRect::right() is one less: with left 40 and width
    // 332 the stored value is 372 and right() is 371, so the edges are compared through their
    // differences.
    EXPECT_EQ(stored[2] - stored[0], frame.width());
    EXPECT_EQ(stored[3] - stored[1], frame.height());
}

TEST_F(ImmediateWindow, TheOcoFormSendsTheTicketsOcoOrderWithItsSideQuantityAndPrice)
{
    std::uint8_t large = 0;
    platform::BusEvent e{platform::BUS_ORDERPANEL, 1, &large};
    control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    DlgForeignOrder* t = openTicket();
    ASSERT_NE(t, nullptr);
    chooseContract(*t, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    t->conditions()->setCurrentIndex(t->conditions()->findText(QStringLiteral("OCO")));
    t->OnOco();
    OcoOrder* oco = t->ocoForm();
    ASSERT_NE(oco, nullptr);
    // The order panel size sent above reaches the form too: the large variant with a font of 30
    // pixels where the normal one has 20.
    EXPECT_FALSE(oco->normalSize());
    EXPECT_EQ(oco->formFont().pixelSize(), 30);
    oco->selectSide(false);
    oco->edit(OcoOrder::IDC_QUANTITY)->setText(QStringLiteral("7"));
    oco->edit(OcoOrder::IDC_LIMIT)->setText(QStringLiteral("4498.5"));
    // One step moves the price by a whole point and keeps the fraction: 4498.5 becomes 4499.5.
    oco->stepLimit(1);
    EXPECT_EQ(oco->edit(OcoOrder::IDC_LIMIT)->text(), QStringLiteral("4499.5"));
    // Both values lie within 1 to 9999, so no message interrupts the sending.
    oco->edit(OcoOrder::IDC_PROFIT)->setText(QStringLiteral("12"));
    oco->edit(OcoOrder::IDC_LOSS)->setText(QStringLiteral("8"));
    shoot(oco, QStringLiteral("oco-428.png"));
    oco->OnSend();
    // The form's send goes through the same confirmation as the ticket's own orders. Nothing is
    // expected at the server until it has been answered.
    ASSERT_NO_FATAL_FAILURE(confirmForeign());
    ASSERT_TRUE(pump([&] { return ordersReceived() == 1; }));
    // The ticket's commodity and condition with the form's side, quantity and limit price.
    const std::map<int, std::string> order = lastOrder();
    EXPECT_EQ(order.at(13), "OEI2612");
    EXPECT_EQ(order.at(12), "S");
    EXPECT_EQ(order.at(101), "OCO");
    EXPECT_EQ(order.at(17), "S");
    EXPECT_EQ(order.at(14), "7");
    // The price the server gets is the stepped one with an S in front, not the 4498.5 first typed.
    EXPECT_EQ(order.at(16), "S4499.5");
}
