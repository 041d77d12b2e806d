#pragma once
// The order forms against the demo servers: one demo quote server and data centre for the whole
// test binary, and per test a trading control bound to the data centre and logged in to its own
// demo order server, with the server's date and time set on the server, which its heartbeats say.

#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "plotrix/common/tests/live_market.h"

#include "basic/ktregistry.h"
#include "brokel/brokel.h"
#include "brokel/tests/demo_order_server.h"
#include "demo_accounts.h"
#include "reference_feed.h"
#include "sim_server.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace ordertest {

// The last trading date as the form shows it, "--" when the symbol has none.
inline std::string lastDateOf(const quotesim::USymbol& u)
{
    if (u.ldate == 0)
        return "--";
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", u.ldate / 10000, u.ldate / 100 % 100, u.ldate % 100);
    return text;
}

using namespace ordaxistest;

// The demo order server's trading date (today) as the forms show it.
inline std::string tradingDateText()
{
    const int d = ordersim::TradingDate();
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    return text;
}

inline std::string scratchFolder(const std::string& name)
{
    const std::string folder =
        qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()).toStdString() + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

// The tags of an order body ("tag=value;" pairs).
inline std::map<int, std::string> tagsOf(const std::string& body)
{
    std::map<int, std::string> tags;
    std::size_t at = 0;
    while (at < body.size()) {
        const std::size_t end = body.find(';', at);
        const std::string pair = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (const std::size_t eq = pair.find('='); eq != std::string::npos)
            tags[std::atoi(pair.substr(0, eq).c_str())] = pair.substr(eq + 1);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return tags;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One demo market for every suite of the program, closed after the last.
inline plotrixtest::LiveMarket* market = nullptr;
struct MarketEnvironment : ::testing::Environment {
    void TearDown() override
    {
        delete market;
        market = nullptr;
    }
};
inline const bool marketEnvironment = (::testing::AddGlobalTestEnvironment(new MarketEnvironment), true);

class LiveOrders : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        setenv("TESSEL_UI_LANGUAGE", "1028", 1);
        if (market)
            return;
        market = new plotrixtest::LiveMarket(40, 11);
        // The server sends its time every two seconds, as a live server does: the data centre
        // takes a link that stays silent for ten seconds for dead, and a test that registers
        // nothing would leave it silent. Its price service is there for an order server that
        // fills at its prices.
        ASSERT_TRUE(market->start({"--time-every", "2", "--price-port", "0"}, "registry-order-entry.dat"));
        const QByteArray line = market->sim.waitForLine("price-port ");
        pricePort = static_cast<std::uint16_t>(line.mid(11).toUInt());
        ASSERT_NE(pricePort, 0);
    }
    // The quote server's price service (tools/quote-sim/priceservice.h).
    static inline std::uint16_t pricePort = 0;

protected:
    void SetUp() override
    {
        ASSERT_NE(market, nullptr);
        // A quote link an earlier test lost is made again, as the program's host does.
        ASSERT_TRUE(market->reconnect()) << "the quote link was lost and the data centre did not log in again";
        dropsBefore = market->linkDrops;
        useEdition(edition());
        // No message of an earlier test is up: its Enter is no longer awaited.
        ordaxis::COrdaxisApp::instance().sendMessageFlag = 0;
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        control = std::make_unique<ordaxis::COrdaxisCtrl>();
        control->SetQuoteOcxHandle(market->dataCentreWindow());
        control->SetOrderPath(scratchFolder("orders").c_str());
        control->Init();
        control->AddHWnd(platform::handleToInt(window.handle()));
        sim = startDemoOrderServer(simOptions());
        const std::uint16_t port = sim->port();
        const std::string id(ordersim::kDemoLoginId);
        ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", port), 0);
        ASSERT_TRUE(pump([this] { return control->kernel().AccountList.GetCount() == 3; }));
        ASSERT_TRUE(pump([this] { return control->kernel().ExchInfoList.GetCount() >= 2; }));
        // The markets' order-type and fill-type lists come after the login with the reference
        // tables; a window opened before them shows empty lists.
        ASSERT_TRUE(pump([] {
            const char* types = MV_GetOTypeString(30, 2);
            const char* fills = MV_GetFordtString(30, 2);
            return types != nullptr && *types != 0 && fills != nullptr && *fills != 0;
        }));
    }
    void TearDown() override
    {
        control.reset();
        sim.reset();
        // The quote server is never silent for long and no test closes its link: a lost link
        // is a fault of its own, named here even when the test did not need the link.
        if (market) {
            EXPECT_EQ(market->linkDrops, dropsBefore) << market->dropNote(dropsBefore);
        }
    }
    // Runs the event loop until done() holds; a wait that fails says whether the quote link
    // dropped during the test.
    bool pump(const std::function<bool()>& done, int timeoutMs = platform::testing::kPatienceMs)
    {
        if (market->pump(done, timeoutMs))
            return true;
        if (const std::string note = market->dropNote(dropsBefore); !note.empty())
            ADD_FAILURE() << note;
        return false;
    }
    // The program's edition (Config.ini [MenuInfo] Type) the control is made in.
    virtual std::string edition() const { return {}; }
    // The order server of a test: heartbeats as a live server's, orders matched only when
    // placed or when told.
    virtual ordersim::SimOptions simOptions() const { return demoOrderServerOptions(); }
    // The server's date and time, which its heartbeats say from now on, once the order library
    // has taken them.
    bool serverClock(int date, int time)
    {
        return serverClockTaken(*sim, date, time, [this](const std::function<bool()>& done) { return pump(done); });
    }
    // Once it holds, what the order library sent so far has reached the server.
    bool sentSoFarArrived()
    {
        return ::sentSoFarArrived(*sim, [this](const std::function<bool()>& done) { return pump(done); });
    }
    // New orders the server received.
    int ordersReceived() const
    {
        const auto bodies = sim->receivedBodies();
        return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const std::string& b) {
            return b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
        }));
    }
    // The first live symbol of a kind on an exchange: its code and name (as stored).
    static const quotesim::USymbol& symbolOf(quotesim::SymbolKind kind, std::uint16_t exch)
    {
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.kind == kind && u.exch == exch && !u.deleted)
                return u;
        throw std::runtime_error("no such symbol in the demo market");
    }
    // The demo market's calendar spread of a futures exchange (2 or 12).
    static const quotesim::USymbol& spreadOf(std::uint16_t exch)
    {
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.exch == exch && (u.sexc == 5 || u.sexc == 7) && !u.deleted)
                return u;
        throw std::runtime_error("no spread of that exchange in the demo market");
    }
    // The demo market's symbol of a code (the emerging board's gold is "AU01").
    static const quotesim::USymbol& symbolCoded(const QByteArray& code)
    {
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.code == code && !u.deleted)
                return u;
        throw std::runtime_error("no such symbol in the demo market");
    }
    // The last new order the server received, as sent and by tag (a query may have come after it).
    std::string lastOrderBody() const
    {
        const auto bodies = sim->receivedBodies();
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it)
            if (it->rfind("1=1;", 0) == 0 && it->find(";6=I;") != std::string::npos)
                return *it;
        return {};
    }
    std::map<int, std::string> lastOrder() const
    {
        const std::string body = lastOrderBody();
        return body.empty() ? std::map<int, std::string>{} : tagsOf(body);
    }
    std::string logPath(const std::string& name) const { return control->sendDataFolder() + "/" + name; }

    // The holder name the forms show: of the first account of one of these kinds.
    std::string holderOf(std::string_view kinds) const
    {
        const ordaxis::AccountEventList& accounts = control->kernel().AccountList;
        for (int i = 0; i < accounts.GetCount(); ++i)
            if (kinds.find(accounts.GetAt(i)->AccountType) != std::string_view::npos)
                return std::string(accounts.GetAt(i)->Name.view());
        return {};
    }

    BusWindow window;
    std::unique_ptr<ordaxis::COrdaxisCtrl> control;
    std::unique_ptr<ordersim::OrderSimServer> sim;
    platform::MessageBoxRecorder boxes;
    int dropsBefore = 0; // quote links lost before this test
};

} // namespace ordertest
