// The trading control made through the class table and driven by DISPID through its host
// window, logged in to the demo order server on loopback.
#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/drivers/cdordaxis.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "platform/classtable.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "platform/tests/wait.h"
#include "quonda/drivers/cdquonda.h"
#include "quonda/quondaregister.h"
#include "brokel/tests/demo_order_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using platform::testing::pumpUntil;

// An order window as the bus shows it: every record's code, and the connect record's content.
class OrderWindow : public platform::Wnd {
public:
    // Every bus record in order of arrival. The test never clears it, so count() covers the whole
    // run, across both logins.
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> connectCodes;
    // One text per account record, as type/account/id_cmt, for example "F/9801234/2".
    std::vector<std::string> accounts;
    std::vector<std::int32_t> noticeTypes;   // account notices and their message texts (4105)
    int count(std::int32_t code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }

protected:
    // Runs while the sender's record is still valid. It copies out what the test needs and keeps
    // no pointer into e->Data.
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        // Other messages are none of the test's concern and get 0.
        if (msg != platform::WM_BUSEVENT)
            return 0;
        EXPECT_EQ(wParam, 0u);
        const auto* e = reinterpret_cast<const platform::BusEvent*>(lParam);
        codes.push_back(e->Type);
        if (e->Type == ordaxis::BUS_ORD_CONNECT) {
            EXPECT_EQ(e->Size, 516);
            const auto* r = static_cast<const ordaxis::ConnectRecord*>(e->Data);
            EXPECT_EQ(r->text[0], u'\0');
            connectCodes.push_back(r->code);
        }
        if (e->Type == ordaxis::BUS_ORD_ACTIVE) {
            const auto* r = static_cast<const ordaxis::ActiveEventRecord*>(e->Data);
            // Other active records still count in codes; they are left out here because their
            // number would make the exact list comparisons fail.
            if (r->Type == 1 || (r->Type >= 512 && r->Type <= 518))
                noticeTypes.push_back(r->Type);
        }
        if (e->Type == ordaxis::BUS_ORD_ACCOUNT) {
            const auto* a = static_cast<const ordaxis::tagSETACCOUNTEVENT*>(e->Data);
            accounts.push_back(std::string(1, a->AccountType) + "/" + std::string(a->Account.view()) + "/" +
                               std::to_string(a->id_cmt));
        }
        return 0;
    }
};

// Today's-orders queries (2-8) the server received.
int reportQueries(const ordersim::OrderSimServer& sim)
{
    int n = 0;
    // rfind with position 0 matches only at the start of the body, and the comparison adds 0 or 1.
    // The server's list spans all logins, so the total is cumulative: 3 after the first login, 6
    // after the second.
    for (const std::string& body : sim.receivedBodies())
        n += body.rfind("1=2;2=8;", 0) == 0;
    return n;
}

// Passes a narrow text by reference, the form the control's methods take. Nothing is copied, so
// the text must outlive the call; the cast only drops const and does not mean that the text may be
// written.
platform::Variant text(const char* t)
{
    return platform::Variant::byRef(const_cast<char*>(t));
}

} // namespace

// Takes one trading control through its life: set-up, login, host records, account notices, a lost
// link and a second login. The steps build on one another, and the lists and counters filled early
// are compared again later, so moving or adding a step changes the expected values below.
TEST(RealOrdaxis, HostOrderLoginAccountsBusAndALostLink)
{
    // QApplication keeps references to argc and argv, so both must live at least as long as it
    // does.
    static int argc = 1;
    static char name[] = "tessel_shell_ordaxis_tests";
    static char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    platform::MessageBoxRecorder boxes;
    const std::string scratch = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/";
    std::filesystem::create_directories(scratch + "program");
    // Type is left empty here; the PWB test below fills it to get that edition. The file and the
    // environment variable are set before the control is created.
    std::ofstream(scratch + "program/Config.ini") << "[MenuInfo]\nType=\n";
    setenv("TESSEL_PROGRAM_DIR", (scratch + "program").c_str(), 1);
    platform::ClassTable& classes = platform::ClassTable::process();
    quonda::QuondaRegisterClasses(classes);
    ordaxis::OrdaxisRegisterClasses(classes);

    const auto sim = startDemoOrderServer();
    const std::uint16_t port = sim->port();

    quonda::CDQuonda quote;
    ASSERT_TRUE(quote.Create(u"", false, QRect(), nullptr, quonda::CDQuonda::kControlId));
    ordaxis::CDOrdaxis order;
    ASSERT_TRUE(order.Create(u"", false, QRect(0, 0, 10, 10), nullptr, ordaxis::CDOrdaxis::kControlId));
    auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(order.control());
    ASSERT_NE(control, nullptr);
    auto* controlWindow = dynamic_cast<platform::Wnd*>(order.control());
    ASSERT_NE(controlWindow, nullptr);
    platform::WindowRegistry hostBus;
    // Puts the control's own window on the host's bus, so that a record sent there reaches the
    // control, which passes it on to the order windows.
    hostBus.addHWnd(controlWindow->handle());

    std::vector<std::int64_t> apiData;
    std::vector<std::pair<std::int32_t, std::u16string>> connects;
    std::vector<std::thread::id> connectThreads;
    std::vector<std::int64_t> mainTypes;
    order.events().on(4, [&](platform::Args a) { apiData.push_back(a[0].toInt64()); });
    order.events().on(3, [&](platform::Args a) {
        // Reference data also arrive as active events after a login: only account notices count.
        const std::int64_t type = a[0].toInt64();
        if (type == 1 || (type >= 512 && type <= 518))
            mainTypes.push_back(type);
    });
    order.events().on(2, [&](platform::Args a) {
        // The second argument is the address of a text, sent as a number. The string is built at
        // once, inside the handler, so the list holds its own copy.
        connects.emplace_back(static_cast<std::int32_t>(a[0].toInt64()),
                              reinterpret_cast<const char16_t*>(static_cast<std::intptr_t>(a[1].toInt64())));
        // Kept for the check after the link is lost, that no connect event was delivered on
        // another thread.
        connectThreads.push_back(std::this_thread::get_id());
    });

    // The host's order: folder, Init, the data centre (twice), then a login.
    order.SetOrderPath((scratch + "missing/\x01").c_str());
    EXPECT_EQ(apiData, (std::vector<std::int64_t>{6}));
    std::filesystem::create_directories(scratch + "order");
    order.SetOrderPath((scratch + "order").c_str());
    order.Init();
    EXPECT_EQ(apiData.back(), 7);
    order.SetQuoteOcxHandle(quote.address());
    platform::Dispatch* symbolAux = control->symbolAux();
    ASSERT_NE(symbolAux, nullptr);
    order.SetQuoteOcxHandle(quote.address());
    // The second call must keep the existing object; a new one would leave the pointer taken above
    // stale.
    EXPECT_EQ(control->symbolAux(), symbolAux);
    EXPECT_EQ(order.GetHandle(), control->GetHandle());

    OrderWindow window;
    // Added twice on purpose: the bus lists a window once, which is also why a single kDelHWnd at
    // the end empties the list.
    order.control()->call(ordaxis::ctrl::kAddHWnd, {platform::Variant(platform::handleToInt(window.handle()))});
    order.control()->call(ordaxis::ctrl::kAddHWnd, {platform::Variant(platform::handleToInt(window.handle()))});
    EXPECT_EQ(control->bus().windows().size(), 1u);

    const std::string id(ordersim::kDemoLoginId);
    // Returns the method's own result. A 0 only says that the login has started; its outcome
    // arrives later as events and bus records.
    auto login = [&] {
        return order.control()
            ->call(ordaxis::ctrl::kPraLogIn, {platform::Variant(0), text(""), text(id.c_str()), text("demo1234"),
                                              text("127.0.0.1"), platform::Variant(static_cast<std::int32_t>(port))})
            .toInt64();
    };
    ASSERT_EQ(login(), 0);
    // Runs the event loop until the refresh record arrives. The checks below read the connect and
    // account lists straight away, so they rely on the refresh coming after those records.
    ASSERT_TRUE(pumpUntil([&] { return window.count(ordaxis::BUS_ORD_REFRESH) >= 1; }));
    ASSERT_FALSE(connects.empty());
    EXPECT_EQ(connects[0], (std::pair<std::int32_t, std::u16string>{0, u"Login Success."}));
    EXPECT_EQ(window.connectCodes, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(window.accounts, (std::vector<std::string>{"T/0012345/131072", "F/9801234/2", "S/9805678/4"}));
    EXPECT_EQ(window.count(ordaxis::BUS_ORD_REFRESH), 1);
    ordaxis::TradeKernel& kernel = control->kernel();
    ASSERT_EQ(kernel.AccountList.GetCount(), 3);
    EXPECT_EQ(kernel.Connected, 1);

    // Host records reach the order windows through the control; 29 and 30 set its switches.
    std::uint8_t size = 0;
    // A record with one data byte, of value 0, which orderPanel() must then return.
    platform::BusEvent panel{platform::BUS_ORDERPANEL, 1, &size};
    // Delivery happens within this call: the next lines check the result without pumping events.
    hostBus.sendBusEvent(&panel, 0x77, nullptr);
    EXPECT_EQ(control->bus().orderPanel(), 0);
    EXPECT_EQ(window.codes.back(), platform::BUS_ORDERPANEL);

    // An account removed by the server leaves the list.
    sim->sendBody(ordersim::accountNoticeBody(ordersim::AccountNotice::Removed, *ordersim::findDemoAccount("9805678"), {}));
    ASSERT_TRUE(pumpUntil([&] { return !window.noticeTypes.empty(); }));
    EXPECT_EQ(kernel.AccountList.GetCount(), 2);

    // Account notices on the server's command reach the host and the order windows.
    mainTypes.clear();
    const ordersim::DemoAccount& stock = *ordersim::findDemoAccount("0012345");
    sim->sendBody(ordersim::accountNoticeBody(ordersim::AccountNotice::FirstLogin, stock, {}));
    sim->sendBody(ordersim::accountNoticeBody(ordersim::AccountNotice::Message, stock, "Server closes at 13:30"));
    ASSERT_TRUE(pumpUntil([&] { return mainTypes.size() >= 4; }));
    EXPECT_EQ(mainTypes, (std::vector<std::int64_t>{516, 1, 515, 1}));   // each message text follows as type 1
    EXPECT_EQ(window.noticeTypes, (std::vector<std::int32_t>{518, 516, 1, 515, 1}));

    // Each account that joined asked for its orders of the day (before the link goes, which drops
    // what is still queued).
    EXPECT_TRUE(pumpUntil([&] { return reportQueries(*sim) >= 3; }));
    // The wait above ends at 3 or more; this rules out a fourth query. The account removed
    // meanwhile still counts, since it had joined.
    EXPECT_EQ(reportQueries(*sim), 3);

    // The link drops: the connect event comes from the library's thread, OnConnect runs here.
    sim->dropLinks();
    ASSERT_TRUE(pumpUntil([&] { return window.connectCodes.size() >= 2; }));
    EXPECT_EQ(window.connectCodes.back(), -1);
    // Covers the connect events of the login as well as the one for the lost link.
    for (const auto thread : connectThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(kernel.Connected, 0);
    // One sum for five lists: it is 0 only when the lost link has emptied all of them.
    EXPECT_EQ(kernel.AccountList.GetCount() + kernel.ExchInfoList.GetCount() + kernel.ReportRows.GetCount() +
                  kernel.DealRowsS.GetCount() + kernel.OrderDetailRowsS.GetCount(),
              0);

    // The next login from the stored values (the control's Login; the ID as the login dialog writes
    // it, 40 bytes): each account is listed once again, with one 4128 each.
    {
        KtRegistry stored(u"Order\\Login");
        // 20 characters of 2 bytes give the 40 bytes of the stored ID; host and branch take 200
        // bytes each. The arrays start zeroed, so the unused tail is written as zeros.
        char16_t host[100] = u"127.0.0.1", branch[100] = {}, storedId[20] = {};
        // Widens each char to char16_t. The ID must be shorter than 20 characters to fit with its
        // terminator.
        std::copy(id.begin(), id.end(), storedId);
        stored.WriteBinary(u"HostIP", host, sizeof host);
        stored.WriteBinary(u"BranchNo", branch, sizeof branch);
        stored.WriteBinary(u"ID", storedId, sizeof storedId);
        stored.WriteInt(u"Port", port);
        stored.WriteInt(u"LogType", 0);
    }
    // The stored values above contain no password, so the control must be given it before kLogin.
    control->setLoginPassword(u"demo1234");
    // Emptied so that the comparison below sees only the accounts of the second login.
    window.accounts.clear();
    ASSERT_EQ(order.control()->call(ordaxis::ctrl::kLogin).toInt64(), 0);
    ASSERT_TRUE(pumpUntil([&] { return window.count(ordaxis::BUS_ORD_REFRESH) >= 3; }));
    EXPECT_EQ(window.accounts, (std::vector<std::string>{"T/0012345/131072", "F/9801234/2", "S/9805678/4"}));
    EXPECT_EQ(kernel.AccountList.GetCount(), 3);
    // window is declared after order and is therefore destroyed first, so it leaves the control's
    // bus while its handle is still valid.
    order.control()->call(ordaxis::ctrl::kDelHWnd, {platform::Variant(platform::handleToInt(window.handle()))});
    EXPECT_TRUE(control->bus().windows().empty());
    // And each at the new login.
    EXPECT_TRUE(pumpUntil([&] { return reportQueries(*sim) >= 6; }));
    EXPECT_EQ(reportQueries(*sim), 6);
}

// Repeats the login with Type=PWB and without a data centre or an order window. The only evidence
// is what the server received: one query for each of the three accounts.
TEST(RealOrdaxis, ThePwbEditionAsksForTheReportsOfEachNewAccount)
{
    static int argc = 1;
    static char name[] = "tessel_shell_ordaxis_tests";
    static char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    platform::MessageBoxRecorder boxes;
    const std::string scratch = std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/";
    std::filesystem::create_directories(scratch + "pwb");
    std::ofstream(scratch + "pwb/Config.ini") << "[MenuInfo]\nType=PWB\n";
    // The last argument, 1, overwrites a value left by the test above when both run in one
    // process.
    setenv("TESSEL_PROGRAM_DIR", (scratch + "pwb").c_str(), 1);
    ordaxis::OrdaxisRegisterClasses(platform::ClassTable::process());

    const auto sim = startDemoOrderServer();
    const std::uint16_t port = sim->port();
    ordaxis::CDOrdaxis order;
    ASSERT_TRUE(order.Create(u"", false, QRect(0, 0, 10, 10), nullptr, ordaxis::CDOrdaxis::kControlId));
    auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(order.control());
    ASSERT_NE(control, nullptr);
    // Confirms that the Type in Config.ini was taken up; otherwise the test would be checking the
    // other edition.
    EXPECT_EQ(control->edition(), u"PWB");
    order.SetOrderPath((scratch + "order").c_str());
    order.Init();
    const std::string id(ordersim::kDemoLoginId);
    ASSERT_EQ(
        order.control()
            ->call(ordaxis::ctrl::kPraLogIn, {platform::Variant(0), text(""), text(id.c_str()), text("demo1234"),
                                              text("127.0.0.1"), platform::Variant(static_cast<std::int32_t>(port))})
            .toInt64(),
        0);
    // The queries go out after the login call has returned, so the event loop must run before they
    // can be counted.
    EXPECT_TRUE(pumpUntil([&] { return reportQueries(*sim) >= 3; }));
    EXPECT_EQ(reportQueries(*sim), 3);
}
