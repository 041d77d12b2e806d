// Positions as the order library announces and sends them, their risk grades, and the symbols
// the host learns when an answer is complete.
#include "control_fixture.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Fixture with a control that has one bus window and one quote site attached. The tests feed texts
// straight into the kernel through k(), then compare the rows it keeps with the notices the window
// collected in codes, whose order matters as much as their content.
class PositionsTest : public ControlTest {
protected:
    void SetUp() override
    {
        registerAuxStandIns();
        makeControl();
        control->AddHWnd(platform::handleToInt(window.handle()));
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    }
    TradeKernel& k() { return control->kernel(); }
    QuoteSiteStandIn site;
    BusWindow window;
};

} // namespace

TEST_F(PositionsTest, AnAnswerIsAnnouncedOnceItsLastPositionArrives)
{
    // The shared part carries no Cnt, so only the first text states how many are due. Three texts
    // satisfy Cnt@3 although they name just two symbols: the count runs over texts received, not
    // over distinct positions.
    const std::string head = "AccountType@T;BranchNo@9A95;Account@0012345;mExch@1;sExch@1;TranType@1;";
    k().OnOpenInterest(("Cnt@3;" + head + "Symbol@2330;StockBalanceToday@1000;").c_str());
    k().OnOpenInterest((head + "Symbol@2317;").c_str());
    // Two of the three due texts have come, so the window must still have heard nothing.
    EXPECT_TRUE(window.codes.empty());
    k().OnOpenInterest((head + "Symbol@2330;StockBalanceToday@3000;").c_str());   // the same position again
    k().OnOpenInterest((head + "Symbol@1101;").c_str());                          // not announced: ignored
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_RISK, BUS_ORD_RISKLIST1}));

    ASSERT_EQ(k().StockPositions.GetCount(), 2);
    EXPECT_EQ(k().StockPositionOrder.GetCount(), 2);
    EXPECT_EQ(k().StockPositionIndex.size(), 2u);
    const tagSETOPENINTERESTEVENTSTOCK* first = k().StockPositions.GetAt(0);
    // The repeated symbol overwrote 1000 with 3000 in its existing row, which is why the list, the
    // order and the index all stay at two.
    EXPECT_EQ(first->StockBalanceToday, 3000);
    EXPECT_EQ(first->kind, 2);
    EXPECT_EQ(first->hInfo, 0x2330);   // kept from the first text
    EXPECT_EQ(k().StockPositions.GetAt(1)->hInfo, 0);   // a symbol the data centre does not know

    // The host learns the known symbols of the answer.
    const auto mains = log.of(ordaxis::ctrl::kOnMainEvent);
    ASSERT_EQ(mains.size(), 1u);
    EXPECT_EQ(mains[0].args[0].toInt64(), 4117);
    EXPECT_EQ(mains[0].args[3].toInt64(), 1);
}

TEST_F(PositionsTest, ForeignFuturesPositionsHaveTheirOwnListButShareTheIndex)
{
    // Account type S goes to FuturesPositionsS and F to FuturesPositions, yet both count towards
    // the same Cnt@2, so the second text completes the answer and sets off a single pair of
    // announcements.
    k().OnOpenInterest("Cnt@2;AccountType@S;BranchNo@F000000;Account@9805678;mExch@9;Symbol@CLF4;OILongToday@2;");
    k().OnOpenInterest("AccountType@F;BranchNo@F000000;Account@9801234;mExch@2;Symbol@TXFA4;OIShortToday@3;");
    EXPECT_EQ(k().FuturesPositionsS.GetCount(), 1);
    EXPECT_EQ(k().FuturesPositionOrderS.GetCount(), 1);
    ASSERT_EQ(k().FuturesPositions.GetCount(), 1);
    EXPECT_EQ(k().FuturesPositionIndex.size(), 2u);
    EXPECT_EQ(k().FuturesPositions.GetAt(0)->kind, 3);
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_RISK, BUS_ORD_RISKLIST2}));

    // A later update keeps the pending closing quantity the report merge set.
    k().FuturesPositions.GetAt(0)->pendingqty = 2;
    // A new answer for the position already held: OIShortToday falls from 3 to 1 in the same row,
    // while pendingqty, which no text carries, must survive the overwrite.
    k().OnOpenInterest("Cnt@1;AccountType@F;BranchNo@F000000;Account@9801234;mExch@2;Symbol@TXFA4;OIShortToday@1;");
    EXPECT_EQ(k().FuturesPositions.GetCount(), 1);
    EXPECT_EQ(k().FuturesPositions.GetAt(0)->OIShortToday, 1);
    EXPECT_EQ(k().FuturesPositions.GetAt(0)->pendingqty, 2);
}

TEST_F(PositionsTest, RiskGradesMarkThePositionNamesAndTheLastAnswerIsAnnounced)
{
    k().OnOpenInterest("Cnt@1;AccountType@T;BranchNo@9A95;Account@0012345;mExch@1;sExch@1;Symbol@2330;");
    k().OnOpenInterest("Cnt@2;AccountType@F;BranchNo@F000000;Account@9801234;mExch@2;Symbol@TXFA4;");
    k().OnOpenInterest("AccountType@F;BranchNo@F000000;Account@9801234;mExch@2;Symbol@MXFA4;");
    k().RiskAnswersDue = 4;   // four queries went out (the test has no order server to answer them)
    // Drops the announcements made while the positions were loaded, so that codes holds only what
    // the risk answers cause.
    window.clear();

    k().OnActive(R"({"mExch":"1","Symbol":"2330","Risk":"2"})", 520);
    k().OnActive(R"({"mExch":"2","Symbol":"TXFA4","Risk":"3"})", 520);
    k().OnActive(R"({"mExch":"2","Symbol":"MXFA4","Risk":"1"})", 520);
    // Grade 2 adds one star and grade 3 two, while grade 1 leaves the name as it was. A futures
    // row without a name, still "--", takes its symbol before the stars, hence "TXFA4**".
    EXPECT_EQ(k().StockPositions.GetAt(0)->Name.view(), "2330 Demo Electronics*");
    EXPECT_EQ(k().FuturesPositions.GetAt(0)->Name.view(), "TXFA4**");
    EXPECT_EQ(k().FuturesPositions.GetAt(1)->Name.view(), "--");
    EXPECT_EQ(window.codes, std::vector<std::int32_t>(3, BUS_ORD_ACTIVE));

    // An unreadable answer must count down too, or the lists would never be announced. It is the
    // fourth of four, so both list notices go out, ahead of the notice for the answer itself.
    k().OnActive("{not json", 520);   // still an answer
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_ACTIVE, BUS_ORD_ACTIVE, BUS_ORD_ACTIVE,
                                                       BUS_ORD_RISKLIST1, BUS_ORD_RISKLIST2, BUS_ORD_ACTIVE}));
}

TEST_F(PositionsTest, AnOrderErrorEndsItsSentRowAsAnErrorReport)
{
    tagORDERREPORT* sent = control->sentOrders().Add();
    // The ordsn of an error notice is matched against this text. "H999" finds no row and leaves
    // the list alone; the full text finds this one.
    sent->OrderInfo.Assign("H202075 93745");
    sent->BranchNo.Assign("9A95");
    sent->Account.Assign("0012345");
    sent->Symbol.Assign("2330");
    sent->TranType = 'E';
    sent->bdate = 20240105;
    sent->ReportFlag = 3;
    sent->tqty = sent->uqty = 5;
    sent->mqty = 0;
    k().OnActive(R"({"ordsn":"H999","emesg":"other"})", 531);
    EXPECT_EQ(control->sentOrders().GetCount(), 1);
    // The match takes the row out of the sent orders and puts it among the reports with Status 'E'
    // and the emesg as its Msg. The unmatched notice before it caused only BUS_ORD_ACTIVE.
    k().OnActive(R"({"ordsn":"H202075 93745","emesg":"price out of range"})", 531);

    EXPECT_EQ(control->sentOrders().GetCount(), 0);
    ASSERT_EQ(k().ReportRows.GetCount(), 1);
    const tagORDERREPORT* row = k().ReportRows.GetAt(0);
    EXPECT_EQ(row->Status, 'E');
    EXPECT_EQ(row->Msg.view(), "price out of range");
    EXPECT_EQ(row->reporttype, 1024 + 16);
    EXPECT_EQ(k().OrderDetailRows.GetCount(), 1);
    // The control merges it before the windows hear of the notice.
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_ACTIVE, BUS_ORD_REPORT, BUS_ORD_ACTIVE}));
}
