// Orders placed, changed and cancelled through the trading control against the demo order
// server on loopback, with their reports merged and broadcast as an order window sees them.
#include "control_fixture.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "reference_feed.h"
#include "brokel/tests/demo_order_server.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <algorithm>
#include <map>
#include <set>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Wraps a C string as the by-reference argument that call() receives. The const_cast only
// satisfies the parameter type: the tests pass string literals and c_str() buffers, so nothing
// behind the call may write through the pointer.
platform::Variant text(const char* t)
{
    return platform::Variant::byRef(const_cast<char*>(t));
}

// Fixture with a real control logged in to a demo order server. Reports arrive asynchronously, so
// a test sends, pumps messages until the awaited broadcast or row shows up, and only then checks.
// The bus window holds what an order window would see, the server holds what really arrived.
class OrdersLoopback : public ControlTest {
protected:
    void SetUp() override
    {
        app();
        useEdition("");
        // Has to come before makeControl(): the control keeps the value it has read until
        // WM_ORDER_PRESETCHANGED. With 1, stock and futures sends go straight out instead of
        // waiting for a confirmation nobody here would answer.
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        makeControl();
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        const std::string folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/orders";
        // Emptied for each test, so that no order file left by an earlier one is picked up by
        // Init().
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        control->SetOrderPath(folder.c_str());
        control->Init();
        // Registers the recording window for the control's broadcasts. This is done before the
        // login so that none of the session's reports is missed.
        control->AddHWnd(platform::handleToInt(window.handle()));
        ordersim::SimOptions options = demoOrderServerOptions();
        // Sets up both fill cases: when the price crosses, an order for 10 is filled for 4 and
        // reported as partial, while an order for 3 fits within the limit and is filled whole.
        options.maxLot = 4;
        sim = startDemoOrderServer(options);
        // The port is known only once the server runs, so the server has to be started before
        // login() uses it.
        port = sim->port();
        login();
    }
    // The order matters: the control goes first, while its server is still there, and the server
    // is released only afterwards.
    void TearDown() override
    {
        ControlTest::TearDown();   // the library closes with the control
        sim.reset();
    }
    // Also used to log in again after a lost link. It has to return void, because the ASSERT
    // macros leave the function with a plain return.
    void login()
    {
        const std::string id(ordersim::kDemoLoginId);
        // A result of 0 only means that the login was started; the accounts and the logged-in
        // state follow while messages are pumped, hence the two waits.
        ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", port), 0);
        ASSERT_TRUE(pumpUntil([this] { return control->kernel().AccountList.GetCount() == 3; }));
        // A login through the control's own member lets orders through as the login dialog's does.
        ASSERT_TRUE(pumpUntil([this] { return control->module().loggedIn; }));
    }
    // New orders the server received.
    int ordersReceived() const
    {
        const auto bodies = sim->receivedBodies();
        // rfind with position 0 is a starts-with test. The semicolon before "6=I" keeps a longer
        // tag number ending in 6, such as 16, from matching. Changes and cancels are not counted.
        return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const std::string& b) {
            return b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
        }));
    }
    // Sends a cash buy of 2330 and returns the control's result, 0 when the order went out. Only
    // eleven arguments are given: the trailing texts of the member (time in force, price kind,
    // order info and info) are left out. The quantity is in shares, not lots.
    std::int32_t buy(const char* price, std::uint32_t qty)
    {
        // As the host sends it.
        return static_cast<std::int32_t>(
            control
                ->call(ordaxis::ctrl::kSendStockOrder,
                       {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"),
                        platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), text("2330"),
                        platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                        platform::Variant(std::int8_t{'B'}), text(price), platform::Variant(qty)})
                .toInt64());
    }
    // The last merged report row, or null when there is none. The pointer leads into the control's
    // own list, so fetch it again after pumping rather than keep it.
    const tagORDERREPORT* row() const
    {
        const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
        return rows.GetCount() ? rows.GetAt(rows.GetCount() - 1) : nullptr;
    }
    // Waits for a merged report (4113) with this report type.
    bool reportOf(std::int32_t type)
    {
        // Looks through everything recorded since the last window.clear(), so a type already seen
        // returns true at once. Clear the window before waiting for the same type again.
        return pumpUntil([&] { return seenOf(BUS_ORD_REPORT, type) != nullptr; });
    }
    // Finds the first matching broadcast, not the latest. The pointer leads into window.seen and
    // is meant to be used before more messages are pumped or the window is cleared.
    const BusWindow::Seen* seenOf(std::int32_t code, std::int32_t type) const
    {
        for (const auto& s : window.seen)
            if (s.code == code && s.reporttype == type)
                return &s;
        return nullptr;
    }
    // Status texts are broadcast in the narrow encoding, so the expected text is converted the
    // same way before comparing.
    static std::string big5(const char16_t* t) { return platform::toNarrow(t); }
    // The next new order the server receives after `from` bodies, by tag; the clock tags and
    // the order tag (which carries the time) left out.
    std::map<int, std::string> nextOrder(std::size_t from)
    {
        // Stays empty when no order arrives in time; callers check for that before reading tags.
        std::map<int, std::string> tags;
        const auto isOrder = [](const std::string& b) {
            return b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
        };
        if (!pumpUntil([&] {
                const auto bodies = sim->receivedBodies();
                // The clamp keeps the start iterator inside the list even if `from` were larger
                // than the number of bodies.
                return std::any_of(bodies.begin() + std::min(from, bodies.size()), bodies.end(), isOrder);
            }))
            return tags;
        const auto bodies = sim->receivedBodies();
        // Needs no clamp: the wait above has already found an order at or after `from`.
        const std::string body = *std::find_if(bodies.begin() + from, bodies.end(), isOrder);
        // Splits "tag=value;" fields: for "1=1;11=0;" the first pass finds '=' at 1 and ';' at 3,
        // stores tag 1 as "1" and goes on at 4. A field without '=' or without its ';' ends the
        // parse, and a repeated tag keeps its last value.
        for (std::size_t at = 0; at < body.size();) {
            const std::size_t eq = body.find('=', at), end = body.find(';', at);
            if (eq == std::string::npos || end == std::string::npos || eq > end)
                break;
            const int tag = std::atoi(body.substr(at, eq - at).c_str());
            // These differ from one send to the next; leaving them out lets two sends of the same
            // order be compared as whole maps.
            if (tag != 124 && tag != 224 && tag != 195)
                tags[tag] = body.substr(eq + 1, end - eq - 1);
            at = end + 1;
        }
        return tags;
    }

    // 1028 is the Windows language id of Traditional Chinese (Taiwan). The expected status texts
    // are in that language, so it is set before SetUp makes the control.
    ScopedUiLanguage traditional{"1028"};
    BusWindow window;
    std::unique_ptr<ordersim::OrderSimServer> sim;
    std::uint16_t port = 0;
    platform::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(OrdersLoopback, AnOrderIsPlacedChangedCancelledAndAnotherPartlyFilled)
{
    EXPECT_EQ(buy("590", 10), 0);
    // Checked before any messages are pumped: the sent row stands in for the order until the
    // server's report arrives.
    EXPECT_EQ(control->sentOrders().GetCount(), 1);
    ASSERT_TRUE(reportOf(528));
    EXPECT_EQ(ordersReceived(), 1);
    EXPECT_EQ(seenOf(BUS_ORD_REPORT, 528)->statustext, big5(u"委託成功"));
    // Once the report is merged the sent row goes, so the order is not listed twice.
    EXPECT_TRUE(pumpUntil([this] { return control->sentOrders().GetCount() == 0; }));
    ASSERT_EQ(control->kernel().ReportRows.GetCount(), 1);

    const tagORDERREPORT* r = row();
    // Copied out of the row, because the change and the cancel below still need these values after
    // pumping has updated the list.
    const std::string keyNo(r->KeyNo.view()), sheet(r->OrderSheet.view()), orderNo(r->OrderNo.view());
    const auto bdate = static_cast<std::uint32_t>(r->bdate);
    // Without this, the search for BUS_ORD_REPORTSTATE below would find the broadcast of the
    // placement instead of the change.
    window.clear();
    EXPECT_EQ(control
                  ->call(ordaxis::ctrl::kChangeOrder,
                         {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"), text(keyNo.c_str()),
                          text(sheet.c_str()), text(orderNo.c_str()), platform::Variant(bdate), text(""), text("LMT"),
                          text(""), text(""), text(""), platform::Variant(std::uint32_t{2}),
                          platform::Variant(std::int8_t{' '})})
                  .toInt64(),
              0);
    ASSERT_TRUE(reportOf(544));
    // The state broadcast has to come directly before the report itself. Both end checks are
    // needed before state + 1 is read.
    const auto state = std::find(window.codes.begin(), window.codes.end(), BUS_ORD_REPORTSTATE);
    ASSERT_NE(state, window.codes.end());
    ASSERT_NE(state + 1, window.codes.end());
    EXPECT_EQ(*(state + 1), BUS_ORD_REPORT);
    EXPECT_EQ(seenOf(BUS_ORD_REPORT, 544)->statustext, big5(u"改單成功"));

    EXPECT_EQ(control
                  ->call(ordaxis::ctrl::kCancelOrder,
                         {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"), text(keyNo.c_str()),
                          text(sheet.c_str()), text(orderNo.c_str()), platform::Variant(bdate)})
                  .toInt64(),
              0);
    ASSERT_TRUE(reportOf(576));
    EXPECT_EQ(seenOf(BUS_ORD_REPORT, 576)->statustext, big5(u"刪單成功"));
    // Changing and cancelling update the order's row; neither adds one.
    EXPECT_EQ(control->kernel().ReportRows.GetCount(), 1);

    // Another order, 4 of its 10 filled.
    EXPECT_EQ(buy("600", 10), 0);
    // A market of 580 is below the 600 bid, so the order fills. The first order, at 590, would
    // cross as well but has been cancelled.
    sim->setPrice("2330", 580);
    ASSERT_TRUE(reportOf(4));
    EXPECT_EQ(seenOf(BUS_ORD_REPORT, 4)->statustext, big5(u"部分成交"));
    EXPECT_EQ(control->kernel().ReportRows.GetCount(), 2);
    EXPECT_EQ(ordersReceived(), 2);
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(OrdersLoopback, AFullFillAndAnEntrustError)
{
    EXPECT_EQ(buy("600", 3), 0);
    sim->setPrice("2330", 580);
    ASSERT_TRUE(reportOf(8));
    EXPECT_EQ(seenOf(BUS_ORD_REPORT, 8)->statustext, big5(u"全部成交"));

    window.clear();
    // Set before the send it is to hit. buy() still returns 0, since the order does leave the
    // control; the refusal comes back later as a report.
    sim->failNextOrder("price out of range");
    EXPECT_EQ(buy("590", 1), 0);
    // The sent row of a refused order goes too, and the order then has a report row of its own
    // carrying the server's message.
    ASSERT_TRUE(pumpUntil([this] { return control->sentOrders().GetCount() == 0; }));
    ASSERT_EQ(control->kernel().ReportRows.GetCount(), 2);
    const tagORDERREPORT* error = row();
    EXPECT_EQ(error->Status, 'E');
    EXPECT_EQ(error->Msg.view(), "price out of range");
    EXPECT_EQ(error->statustext.view(), big5(u"委託錯誤"));
}

TEST_F(OrdersLoopback, ALostLinkAndANewLoginRebuildEachOrderOnce)
{
    EXPECT_EQ(buy("590", 10), 0);
    ASSERT_TRUE(reportOf(528));
    sim->setPrice("2330", 580);
    ASSERT_TRUE(reportOf(4));
    // A bid of 500 stays below the 580 market, so this order remains unfilled beside the partly
    // filled one.
    EXPECT_EQ(buy("500", 2), 0);
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().ReportRows.GetCount() == 2; }));

    sim->dropLinks();
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().Connected == 0; }));
    // Losing the link empties the rows, so those counted after the new login must come from the
    // server's history.
    EXPECT_EQ(control->kernel().ReportRows.GetCount(), 0);
    window.clear();
    login();
    control->GetReport('T', "9A95", "0012345");   // as the order windows ask after a login
    // The server's history of both orders comes again; each order is one row.
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().ReportRows.GetCount() == 2 && row()->Status == 'Y'; }));
    // A heartbeat after the history: once the library has taken it, it has read the history.
    ASSERT_TRUE(serverClockTaken(*sim, ordersim::TradingDate(), 93005));
    // Counted again after the heartbeat: the wait above ends as soon as there are two rows, and a
    // duplicate could still have been on its way.
    EXPECT_EQ(control->kernel().ReportRows.GetCount(), 2);
    // Makes sure that whatever the control has sent has reached the server; otherwise a repeated
    // order might be missed by the count.
    ASSERT_TRUE(sentSoFarArrived(*sim));
    EXPECT_EQ(ordersReceived(), 2);   // nothing was sent again
}

// A ticket reaches the order server with the letters and texts each window sends, and the
// positional members (the dispatch interface's) send the same bytes for the same order.
TEST_F(OrdersLoopback, ATicketGoesOutAsThePositionalSendOfTheSameOrder)
{
    const auto stock = [] {
        OrderTicket t;
        t.accountType = 'T';
        t.branch = "9A95";
        t.account = "0012345";
        t.exch = 1;
        t.symbol = "2330";
        t.price = "590";
        t.info = "AA";
        return t;
    };
    const auto futures = [] {
        OrderTicket t;
        t.accountType = 'F';
        t.branch = "F000000";
        t.account = "9801234";
        t.exch = 2;
        t.subExch = 2;
        t.symbol = "TXFA7";
        t.board = Board::Futures;
        t.price = "17850";
        t.info = "AB";
        return t;
    };
    struct Case {
        const char* name;
        OrderTicket ticket;
        std::map<int, std::string> tags;   // a tag missing here is not sent
    };
    std::vector<Case> cases;
    {
        OrderTicket t = stock();
        t.openClose = OpenClose::Cash;
        t.timeInForce = TimeInForce::ROD;
        t.lots = 2;
        t.lotSize = 1000;
        // Tag 14 carries shares, 2 lots x 1000 = 2000, and the plain price "590" goes out as
        // "S590". Prices given as "S0" or "T0" in later cases go out unchanged.
        cases.push_back({"stock regular lots", t,
                         {{11, "0"}, {12, "C"}, {13, "2330"}, {14, "2000"}, {16, "S590"}, {17, "B"}, {51, "1"},
                          {52, "0"}, {101, "ROD"}, {106, "0"}, {111, "N"}, {181, "LMT"}, {188, "AA"}}});
    }
    {
        OrderTicket t = stock();
        t.board = Board::OddLot;
        t.openClose = OpenClose::DayTradeSell;
        t.side = Side::Sell;
        t.timeInForce = TimeInForce::IOC;
        t.lots = 37;
        cases.push_back({"stock odd shares", t,
                         {{11, "7"}, {12, "D"}, {13, "2330"}, {14, "37"}, {16, "S590"}, {17, "S"}, {51, "1"},
                          {52, "0"}, {101, "IOC"}, {106, "0"}, {111, "N"}, {181, "LMT"}, {188, "AA"}}});
    }
    {
        OrderTicket t = stock();
        t.openClose = OpenClose::Margin;
        t.priceKind = PriceKind::Market;
        t.price = "S0";
        t.timeInForce = TimeInForce::ROD;
        t.lots = 3;   // of 1,000 shares, as a window counts them
        t.lotSize = 1000;
        cases.push_back({"stock at market", t,
                         {{11, "1"}, {12, "C"}, {13, "2330"}, {14, "3000"}, {16, "S0"}, {17, "B"}, {51, "1"},
                          {52, "0"}, {101, "ROD"}, {106, "0"}, {111, "N"}, {181, "MKT"}, {188, "AA"}}});
    }
    {
        OrderTicket t = futures();
        t.openClose = OpenClose::DayTrade;
        t.dayTrade = DayTrade::Yes;
        t.timeInForce = TimeInForce::IOC;
        t.lots = 2;
        // In the expected values of tag 102 the second character follows the day-trade letter, the
        // sixth the open-close letter and the seventh the combination, blank when there is none:
        // here Y, 2 and blank.
        cases.push_back({"futures day trade", t,
                         {{11, "2"}, {12, "T"}, {13, "TXFA7"}, {14, "2"}, {16, "S17850"}, {17, "B"}, {51, "2"},
                          {52, "2"}, {100, "F"}, {101, "IOC"}, {102, "IYPSS2 001"}, {106, "0"}, {111, "Y"},
                          {181, "LMT"}, {188, "AB"}}});
    }
    {
        OrderTicket t = futures();
        t.openClose = OpenClose::Automatic;
        t.dayTrade = DayTrade::No;
        t.side = Side::Sell;
        t.side2 = Side::Buy;
        t.combination = '2';
        t.legs = 1;
        t.priceKind = PriceKind::MarketRange;
        t.price = "T0";
        t.lots = 1;
        // No time in force is set, so tag 101 must be absent. Tag 103, with the second leg's side
        // B, is expected in this case only.
        cases.push_back({"futures spread in a range", t,
                         {{11, "9"}, {12, "T"}, {13, "TXFA7"}, {14, "1"}, {16, "T0"}, {17, "S"}, {51, "2"},
                          {52, "2"}, {100, "F"}, {102, "INPSS92011"}, {103, "F__B_1"}, {106, "0"}, {111, "N"},
                          {181, "MTL"}, {188, "AB"}}});
    }
    {
        OrderTicket t = futures();
        t.board = Board::Options;
        t.subExch = 3;
        t.symbol = "TXO17800A7";
        t.openClose = OpenClose::Open;
        t.dayTrade = DayTrade::No;
        t.timeInForce = TimeInForce::FOK;
        t.priceKind = PriceKind::Market;
        t.price = "S0";
        t.lots = 4;
        cases.push_back({"options at market", t,
                         {{11, "0"}, {12, "O"}, {13, "TXO17800A7"}, {14, "4"}, {16, "S0"}, {17, "B"}, {51, "2"},
                          {52, "3"}, {100, "O"}, {101, "FOK"}, {102, "INPSS0 001"}, {106, "0"}, {111, "N"},
                          {181, "MKT"}, {188, "AB"}}});
    }
    // The tags held against the table. Others may be present without failing here, but they still
    // count in the comparison of the two sends below.
    const std::set<int> checked = {11, 12, 13, 14, 16, 17, 51, 52, 100, 101, 102, 103, 106, 111, 181, 188};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderTicket& t = c.ticket;
        // Taken before the send, so that nextOrder() cannot pick up an order of an earlier case.
        std::size_t from = sim->receivedBodies().size();
        ASSERT_EQ(control->Send(t), 0);
        const std::map<int, std::string> sent = nextOrder(from);
        ASSERT_FALSE(sent.empty());
        for (int tag : checked) {
            const auto expected = c.tags.find(tag);
            const auto got = sent.find(tag);
            // The message reads got->second safely: it is evaluated only on failure, and then
            // `got` is not the end.
            if (expected == c.tags.end())
                EXPECT_EQ(got, sent.end()) << "tag " << tag << " = " << got->second;
            else if (got == sent.end())
                ADD_FAILURE() << "tag " << tag << " missing";
            else
                EXPECT_EQ(got->second, expected->second) << "tag " << tag;
        }

        // Has to be taken anew: with the old value nextOrder() would return the ticket's own order
        // and the comparison would prove nothing.
        from = sim->receivedBodies().size();
        const std::string tif = WireText(t.timeInForce), kind = WireText(t.priceKind);
        // The stock member takes shares, so 3 lots of 1000 go in as 3000; the futures member takes
        // the lots as they are.
        const std::int32_t result =
            t.stock() ? control->SendStockOrder(t.accountType, t.branch.c_str(), t.account.c_str(), t.exch, t.subExch,
                                                t.symbol.c_str(), WireLetter(t.board), WireLetter(t.openClose),
                                                WireLetter(t.side), t.price.c_str(), t.shares(), tif.c_str(),
                                                kind.c_str(), "H", t.info.c_str())
                      : control->SendFutureOrder(t.accountType, t.branch.c_str(), t.account.c_str(), t.exch,
                                                 t.subExch, t.symbol.c_str(), WireLetter(t.board),
                                                 WireLetter(t.openClose), WireLetter(t.side), tif.c_str(), kind.c_str(),
                                                 WireLetter(t.dayTrade), t.price.c_str(), t.lots, "",
                                                 WireLetter(t.side2), t.combination, t.legs, "H", t.info.c_str());
        ASSERT_EQ(result, 0);
        // Compares whole maps, so a tag that only one of the two paths sends fails as well as a
        // differing value.
        EXPECT_EQ(nextOrder(from), sent);
    }
    EXPECT_TRUE(boxes.calls().empty());
}
