// The mass cancels against the demo order server on loopback (it reports each cancellation it
// takes), and the list's button cells.
#include "report_window_fixture.h"

#include "basic/controls/draw_helpers.h"
#include "demo_accounts.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trading_bus.h"
#include "brokel/tests/demo_order_server.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <mutex>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// The const_cast is needed because byRef takes a mutable char pointer. The characters belong to
// the caller, and the callers here pass string literals, which outlive the call.
platform::Variant text(const char* t)
{
    return platform::Variant::byRef(const_cast<char*>(t));
}

// Runs the real control against a demo order server and records each request line that starts with
// "cancel ". A test logs in first, which also opens the window, then sends orders, waits with
// reportsIn until the reports are complete, presses a window button and compares cancels() with
// lines built by cancelOf. Reports are addressed by their index in the control's list, not by
// their row on screen.
class ReportCancels : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ReportWindowTest::SetUp();
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // orders go without a confirmation
        // The control already exists at this point, so it is told of the registry value just
        // written.
        control->sendMessage(WM_ORDER_PRESETCHANGED);
        // Without the scratch variable the orders folder goes under /tmp. create_directories makes
        // missing parents and accepts a folder that is already there.
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        const std::string folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/orders";
        std::filesystem::create_directories(folder);
        control->SetOrderPath(folder.c_str());
        control->Init();
        ordersim::SimOptions options = demoOrderServerOptions();
        options.onRequest = [this](const std::string& line) {
            // The callback and the test body share cancelLines, so both take this mutex.
            std::lock_guard<std::mutex> lock(cancelsMutex);
            // Searching backwards from position 0 can match only at the start of the line, so
            // "cancel " further along does not count.
            if (line.rfind("cancel ", 0) == 0)
                cancelLines.push_back(line);
        };
        sim = startDemoOrderServer(options);
        // The port is taken from the running server, so login must come after this.
        port = sim->port();
    }
    void TearDown() override
    {
        // The window refers to the control, so it goes before the base class takes its turn. The
        // base called below is ControlTest, as the steps of ReportWindowTest::TearDown are done
        // here already.
        window.reset();
        control->module().loggedIn = false;
        ControlTest::TearDown();
        // The server's callback uses the mutex and the line list. Left to member destruction the
        // server would go after them, being declared before them; resetting it here ends it while
        // both still exist.
        sim.reset();
    }
    // Logs in and waits until the control holds exactly this many accounts and at least two
    // markets, and only then opens the window, so that it is built over filled lists. The ASSERT
    // macros return from the function they stand in, hence the void result.
    void login(std::string_view id, int accounts)
    {
        ASSERT_EQ(control->PraLogIn(0, "", std::string(id).c_str(), "demo1234", "127.0.0.1", port), 0);
        ASSERT_TRUE(pumpUntil([&] {
            return control->kernel().AccountList.GetCount() == accounts && control->kernel().ExchInfoList.GetCount() >= 2;
        }));
        open();
    }
    // An account for both markets sends with its own kind.
    void stock(const char* account, char side, const char* price, char kind = 'T')
    {
        // The casts fix the width of each argument, so a character travels as an 8-bit integer and
        // the counts as 16 or 32 bits. A result of 0 counts as accepted; the report itself arrives
        // later, which is why tests go on to reportsIn.
        ASSERT_EQ(control
                      ->call(ordaxis::ctrl::kSendStockOrder,
                             {platform::Variant(std::int8_t(kind)), text("9A95"), text(account),
                              platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), text("2330"),
                              platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                              platform::Variant(std::int8_t(side)), text(price), platform::Variant(std::uint32_t{1})})
                      .toInt64(),
                  0);
    }
    // Only the account, the side and the account kind vary. Contract, price and quantity are
    // fixed, so two calls that differ in side give orders that a buy or sell cancel can tell
    // apart.
    void futures(const char* account, char side, char kind = 'F')
    {
        ASSERT_EQ(control
                      ->call(ordaxis::ctrl::kSendFutureOrder,
                             {platform::Variant(std::int8_t(kind)), text("9A95"), text(account),
                              platform::Variant(std::uint16_t{2}), platform::Variant(std::uint16_t{2}), text("TXFA4"),
                              platform::Variant(std::int8_t{'T'}), platform::Variant(std::int8_t{'0'}),
                              platform::Variant(std::int8_t(side)), text("ROD"), text("LMT"),
                              platform::Variant(std::int8_t{'N'}), text("100"), platform::Variant(std::int32_t{1}),
                              text(""), platform::Variant(std::int8_t{' '}), platform::Variant(std::int8_t{' '}),
                              platform::Variant(std::int32_t{0})})
                      .toInt64(),
                  0);
    }
    // Waits until the control holds this many reports, each with its order number.
    bool reportsIn(int count)
    {
        // The count has to match exactly, so leftover or surplus reports make the wait fail
        // instead of passing unnoticed.
        return pumpUntil([&] {
            const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
            if (rows.GetCount() != count)
                return false;
            // A report whose OrderNo still reads "--" has no order number yet, and one such report
            // keeps the wait going.
            for (int i = 0; i < count; ++i)
                if (rows.GetAt(i)->OrderNo.view() == "--")
                    return false;
            return true;
        });
    }
    // Refers to the control's own entry. Index 0 is the first report in the list, while the window
    // shows the newest on top: with three reports, index 0 is on row 2.
    const tagORDERREPORT& reportAt(int i) { return *control->kernel().ReportRows.GetAt(i); }
    // Returns a copy made under the lock, so a test can compare or sort it while the server goes
    // on adding lines.
    std::vector<std::string> cancels()
    {
        std::lock_guard<std::mutex> lock(cancelsMutex);
        return cancelLines;
    }
    // Builds the line the server is expected to log. For account 0012345 and a report whose KeyNo
    // is K1 it gives "cancel 9A95-0012345 K1 ok".
    std::string cancelOf(const tagORDERREPORT& r, const char* account)
    {
        return "cancel 9A95-" + std::string(account) + " " + std::string(r.KeyNo.view()) + " ok";
    }
    // The id must be that of a push button, since the cast is unchecked. click() runs the handler
    // before it returns, so the message boxes can be examined straight after.
    void press(int id) { static_cast<QPushButton*>(window->control(id))->click(); }

    std::unique_ptr<ordersim::OrderSimServer> sim;
    std::uint16_t port = 0;
    std::mutex cancelsMutex;
    std::vector<std::string> cancelLines;
};

} // namespace

// The orders are a stock buy, a futures buy and a futures sell, in that order, so the expected
// line is the one for report 1. The stock buy shows that side alone does not select an order.
TEST_F(ReportCancels, CancelAllBuyWithABothMarketsAccountTakesItsFuturesBuyOrdersOnly)
{
    login(ordersim::kDemoBothLoginId, 1);
    ASSERT_EQ(window->accounts().size(), 1u);
    ASSERT_EQ(window->accounts()[0].kind, 'M');
    stock("0077777", 'B', "500", 'M');
    futures("0077777", 'B', 'M');
    futures("0077777", 'S', 'M');
    ASSERT_TRUE(reportsIn(3));
    press(COrderReportDlg::IDC_CANCEL_BUY);
    // One press asks one question, however many orders it covers.
    ASSERT_EQ(boxes.calls().size(), 1u);
    const std::u16string caption = boxes.calls()[0].caption;
    EXPECT_TRUE(caption == u"Prompt(AP)" || caption == u"提示(AP)") << "the control's message caption";
    EXPECT_EQ(boxes.calls()[0].type, platform::MB_YESNO);
    ASSERT_TRUE(pumpUntil([&] { return !cancels().empty(); }));
    EXPECT_TRUE(sim->waitForBody([](const std::string& b) { return b.find(";6=D;") != std::string::npos; }, 5000));
    EXPECT_EQ(cancels(), std::vector<std::string>{cancelOf(reportAt(1), "0077777")});
}

// The first buy is filled before any button is pressed. That leaves reports 1 and 2 as the ones
// that can still be cancelled.
TEST_F(ReportCancels, AFilledOrderIsNeverCancelledAndNoOrCancelCancelsNothing)
{
    login(ordersim::kDemoLoginId, 3);
    stock("0012345", 'B', "900");   // fills at the next match
    stock("0012345", 'S', "900");
    stock("0012345", 'B', "100");
    ASSERT_TRUE(reportsIn(3));
    sim->matchNow(0);
    // The match reaches the control as a new report, so the test waits for status 8 on report 0
    // before it relies on the fill.
    ASSERT_TRUE(pumpUntil([&] { return reportAt(0).reporttype == 8; }));
    EXPECT_FALSE(control->CanChangeOrder(reportAt(0)));

    // No and Cancel in the boxes send nothing.
    boxes.setAnswer(platform::IDNO);
    for (int id : {COrderReportDlg::IDC_CANCEL_BUY, COrderReportDlg::IDC_CANCEL_SELL, COrderReportDlg::IDC_CANCEL_ALL})
        press(id);
    boxes.setAnswer(platform::IDCANCEL);
    // A row is ticked first, so it is the Cancel answer and not an empty selection that holds the
    // orders back.
    list().SetCellStyle(0, 0, basic::cellflag::CheckBox | basic::cellflag::Checked);
    press(COrderReportDlg::IDC_CANCEL_CHECKED);
    // Three presses answered No and one answered Cancel make four boxes. The last, at index 3, is
    // the checked-rows question, which offers OK and Cancel instead of Yes and No.
    EXPECT_EQ(boxes.calls().size(), 4u);
    EXPECT_EQ(boxes.calls()[3].type, platform::MB_OKCANCEL);

    boxes.setAnswer(platform::IDYES);
    press(COrderReportDlg::IDC_CANCEL_ALL);
    // The recorded list was never cleared, so exactly two lines here also shows that the four
    // refused questions sent nothing.
    ASSERT_TRUE(pumpUntil([&] { return cancels().size() == 2; }));
    std::vector<std::string> expected{cancelOf(reportAt(1), "0012345"), cancelOf(reportAt(2), "0012345")};
    std::vector<std::string> seen = cancels();
    // Both lists are sorted because the order in which the two cancels arrive does not matter
    // here.
    std::sort(expected.begin(), expected.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected) << "the filled order is left alone";
}

// Covers two column layouts in one session: with the check column a ticked row is cancelled, and
// without it the same button must do nothing.
TEST_F(ReportCancels, CancelCheckedTakesTheCheckedRowsOnScreenAndNothingWithoutTheCheckColumn)
{
    login(ordersim::kDemoLoginId, 3);
    stock("0012345", 'B', "100");
    stock("0012345", 'B', "101");
    stock("0012345", 'S', "900");
    ASSERT_TRUE(reportsIn(3));
    window->ShowReportsPage();
    ASSERT_EQ(list().GetItemCount(), 3);
    // With three reports the middle one has index 1 counted from either end, so list index and
    // screen row agree here.
    ASSERT_EQ(window->rowReport(1), &reportAt(1));
    // A click on the check box of the middle row.
    const QRect box = list().GetSubItemRect(1, window->listColumnOf(0));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, box.center());
    // The tick is a bit of its own beside CheckBox, so a ticked cell carries both.
    EXPECT_EQ(list().GetCellInfo(1, 0, false)->flags, basic::cellflag::CheckBox | basic::cellflag::Checked);
    shot("report_window_checked.png");
    boxes.setAnswer(platform::IDOK);
    press(COrderReportDlg::IDC_CANCEL_CHECKED);
    ASSERT_TRUE(pumpUntil([&] { return cancels().size() == 1; }));
    EXPECT_EQ(cancels()[0], cancelOf(reportAt(1), "0012345"));

    // The column editor hides the check column: the first column has no check boxes.
    control->yesList().RemoveAll(true);
    // Lists types 1 to 17 at positions 0 to 16, so type 1 becomes the first column and type 0, the
    // check column, is left out.
    for (std::int32_t type = 1; type < 18; ++type) {
        const std::int32_t entry[3] = {type, type - 1, 0};
        std::memcpy(control->yesList().Add()->bytes, entry, sizeof entry);
    }
    // The page is shown again after the column list changed, so that the rows are laid out in the
    // new columns.
    window->ShowReportsPage();
    list().SetCellStyle(0, 0, basic::cellflag::Button);
    press(COrderReportDlg::IDC_CANCEL_CHECKED);
    // The sell cancel that follows on the same link comes next: nothing went before it.
    press(COrderReportDlg::IDC_CANCEL_SELL);
    // Two lines means one from the ticked row before and one from the sell button. Had the
    // checked-rows button sent anything, it would stand at index 1 in place of the sell order.
    ASSERT_TRUE(pumpUntil([&] { return cancels().size() == 2; }));
    EXPECT_EQ(cancels()[1], cancelOf(reportAt(2), "0012345"));
}

// Replaces two entries of the process-wide window table with recorders, so a click on a button
// cell leaves a record of its arguments and opens no dialog.
class ReportButtons : public ReportWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowFactories& table = OrderWindowFactories::process();
        // A full copy is kept because the table is shared by the whole process and has to be put
        // back in TearDown.
        saved = table;
        // Makes one recording function per entry, each with its own word, so a test can tell which
        // of the two was called.
        auto recorder = [this](const char* what) {
            return [this, what](COrdaxisCtrl& owner, QWidget* parent, tagORDERREPORT& report, int row) {
                calls.push_back({what, &owner, parent, &report, row});
            };
        };
        table.changePrice = recorder("change");
        table.reportDetail = recorder("detail");
        // The control takes over the table when it is made, and this call makes it, so the
        // recorders must be in place before it.
        ReportWindowTest::SetUp();
        account('T', "9A95", "0012345");
        marketsOpen();
    }
    void TearDown() override
    {
        ReportWindowTest::TearDown();
        // The recorders hold a pointer to this fixture and must not stay in the table once it is
        // gone.
        OrderWindowFactories::process() = saved;
    }
    // Takes a column type, not a column number, and clicks the middle of the cell in viewport
    // coordinates.
    void click(int row, int type)
    {
        const QRect cell = list().GetSubItemRect(row, window->listColumnOf(type));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Keeps the addresses that were passed, not copies, so a test can check that the very same
    // control, window and report came through.
    struct Call {
        std::string what;
        COrdaxisCtrl* control;
        QWidget* parent;
        tagORDERREPORT* report;
        int row;
    };
    std::vector<Call> calls;
    OrderWindowFactories saved;
};

// The newest report is on top, so row 1 is the first report and row 0 the second. The clicks go to
// both rows to show that each cell opens its own report.
TEST_F(ReportButtons, TheChangeCellOpensThePriceChangeAndTheStatusCellTheDetail)
{
    tagORDERREPORT& first = report("A0001", 'B');
    tagORDERREPORT& second = report("A0002", 'S');
    open();
    shot("report_window_buttons.png");
    click(1, 1);
    click(0, 2);
    click(0, 3);   // a text cell opens nothing
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "change");
    EXPECT_EQ(calls[0].report, &first);
    EXPECT_EQ(calls[0].row, 1);
    EXPECT_EQ(calls[0].control, control.get());
    EXPECT_EQ(calls[0].parent, window.get());
    EXPECT_EQ(calls[1].what, "detail");
    EXPECT_EQ(calls[1].report, &second);
    EXPECT_EQ(calls[1].row, 0);
}
