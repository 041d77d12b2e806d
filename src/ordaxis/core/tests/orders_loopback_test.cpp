// Orders placed, changed and cancelled through the trading control against the demo order
// server on loopback, with their reports merged and broadcast as an order window sees them.
#include "control_fixture.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "sim_server.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <algorithm>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

platform::Variant text(const char* t)
{
    return platform::Variant::byRef(const_cast<char*>(t));
}

class OrdersLoopback : public ControlTest {
protected:
    void SetUp() override
    {
        app();
        useEdition("");
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        makeControl();
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        const std::string folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/orders";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        control->SetOrderPath(folder.c_str());
        control->Init();
        control->AddHWnd(platform::handleToInt(window.handle()));
        ordersim::SimOptions options;
        options.heartbeatMs = 0;
        options.matchMs = 0;
        options.maxLot = 4;
        sim = std::make_unique<ordersim::OrderSimServer>(options);
        port = sim->start();
        ASSERT_NE(port, 0);
        login();
    }
    void TearDown() override
    {
        ControlTest::TearDown();   // the library closes with the control
        sim.reset();
    }
    void login()
    {
        const std::string id(ordersim::kDemoLoginId);
        ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", port), 0);
        ASSERT_TRUE(pumpUntil([this] { return control->kernel().AccountList.GetCount() == 3; }));
    }
    // New orders the server received.
    int ordersReceived() const
    {
        const auto bodies = sim->receivedBodies();
        return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const std::string& b) {
            return b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
        }));
    }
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
    const tagORDERREPORT* row() const
    {
        const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
        return rows.GetCount() ? rows.GetAt(rows.GetCount() - 1) : nullptr;
    }
    // Waits for a merged report (4113) with this report type.
    bool reportOf(std::int32_t type)
    {
        return pumpUntil([&] { return seenOf(BUS_ORD_REPORT, type) != nullptr; });
    }
    const BusWindow::Seen* seenOf(std::int32_t code, std::int32_t type) const
    {
        for (const auto& s : window.seen)
            if (s.code == code && s.reporttype == type)
                return &s;
        return nullptr;
    }
    static std::string big5(const char16_t* t) { return platform::toNarrow(t); }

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
    EXPECT_EQ(control->sentOrders().GetCount(), 1);
    ASSERT_TRUE(reportOf(528));
    EXPECT_EQ(ordersReceived(), 1);
    EXPECT_EQ(seenOf(BUS_ORD_REPORT, 528)->statustext, big5(u"委託成功"));
    EXPECT_TRUE(pumpUntil([this] { return control->sentOrders().GetCount() == 0; }));
    ASSERT_EQ(control->kernel().ReportRows.GetCount(), 1);

    const tagORDERREPORT* r = row();
    const std::string keyNo(r->KeyNo.view()), sheet(r->OrderSheet.view()), orderNo(r->OrderNo.view());
    const auto bdate = static_cast<std::uint32_t>(r->bdate);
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
    EXPECT_EQ(control->kernel().ReportRows.GetCount(), 1);

    // Another order, 4 of its 10 filled.
    EXPECT_EQ(buy("600", 10), 0);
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
    sim->failNextOrder("price out of range");
    EXPECT_EQ(buy("590", 1), 0);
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
    EXPECT_EQ(buy("500", 2), 0);
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().ReportRows.GetCount() == 2; }));

    sim->dropLinks();
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().Connected == 0; }));
    EXPECT_EQ(control->kernel().ReportRows.GetCount(), 0);
    window.clear();
    login();
    control->GetReport('T', "9A95", "0012345");   // as the order windows ask after a login
    // The server's history of both orders comes again; each order is one row.
    ASSERT_TRUE(pumpUntil([this] { return control->kernel().ReportRows.GetCount() == 2 && row()->Status == 'Y'; }));
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(control->kernel().ReportRows.GetCount(), 2);
    EXPECT_EQ(ordersReceived(), 2);   // nothing was sent again
}
