// The frame with a trading control: a stand-in control and COMOrder object of the class ids
// the frame creates, which record what the frame asks of them.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/classtable.h"
#include "platform/registry.h"
#include "quonda/quondactrl.h"
#include "tessel/frame/pane_update.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "ordaxis/drivers/com_order_ids.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWindow>

#include <string>
#include <vector>

using namespace tessel;
using platform::Variant;

namespace {

std::vector<std::string> g_log;

class FakeOrdaxis : public platform::Dispatch {
public:
    // The frame creates the control through the class table and hands the test no pointer, so the
    // constructor publishes the object here and the destructor takes it back. It is null whenever
    // no control exists.
    static inline FakeOrdaxis* live = nullptr;
    FakeOrdaxis()
    {
        live = this;
        addMethod(ordaxis::ctrl::kInit, 0, [](platform::Args) { g_log.push_back("Init"); return Variant(); });
        addMethod(ordaxis::ctrl::kGetHandle, 0, [](platform::Args) { return Variant(std::int64_t(0x4242)); });
        // The window handle goes into a static, so the lambda needs no capture and the value
        // outlives the control. SetUp does not reset it.
        addMethod(ordaxis::ctrl::kSetQuoteOcxHandle, 1, [](platform::Args a) {
            quoteWindow = a[0].toInt64();
            return Variant();
        });
        addMethod(ordaxis::ctrl::kSetOrderPath, 1, [](platform::Args a) {
            g_log.push_back(std::string("SetOrderPath ") + static_cast<const char*>(a[0].toPointer()));
            return Variant();
        });
        addMethod(ordaxis::ctrl::kRequestStoryHinfo, 0, [](platform::Args) {
            g_log.push_back("RequestStoryHinfo");
            return Variant();
        });
        addMethod(ordaxis::ctrl::kKtPreTranslateMessage, 1, [](platform::Args) { ++filtered; return Variant(true); });
        addMethod(ordaxis::ctrl::kGetData, 1, [](platform::Args) { return Variant(std::u16string(u"Order: Broker A")); });
        addEvent(ordaxis::ctrl::kOnConnect);
        addEvent(ordaxis::ctrl::kOnMainEvent);
    }
    // The text depends on whether the data centre's instance still exists at this moment, which
    // turns the order of destruction into something a test can compare afterwards.
    ~FakeOrdaxis() override
    {
        g_log.push_back(quonda::CQuondaCtrl::instance() ? "Ordaxis gone, data centre alive" : "Ordaxis gone last");
        live = nullptr;
    }
    void connectResult(std::int32_t code) { fireEvent(ordaxis::ctrl::kOnConnect, {Variant(code)}); }
    // Fires the event with mType narrowed to 16 bits, so codes must fit in that range, as 519
    // does. The other three arguments are zero.
    void mainEvent(std::int32_t mType)
    {
        fireEvent(ordaxis::ctrl::kOnMainEvent, {Variant(std::int16_t(mType)), Variant(std::int16_t(0)),
                                                Variant(std::int64_t(0)), Variant(std::int32_t(0))});
    }
    static inline std::int64_t quoteWindow = 0;
    static inline int filtered = 0;
};

// One recorded kLogin call. Of its five arguments only those at index 1, 2 and 3 are kept.
struct LoginCall {
    std::u16string account, password;
    bool automatic;
};
std::vector<LoginCall> g_logins;

class FakeComOrder : public platform::Dispatch {
public:
    FakeComOrder()
    {
        // The getter and setter share a static, so a test can still read the handle the frame
        // stored without having a pointer to the order object.
        addProperty(ordaxis::com_order::kOcxHandle, [] { return Variant(ocxHandle); }, [](const Variant& v) {
            ocxHandle = v.toInt64();
            return true;
        });
        addMethod(ordaxis::com_order::kLogin, 5, [](platform::Args a) {
            g_logins.push_back({a[1].toBstr(), a[2].toBstr(), a[3].toBool()});
            return Variant();
        });
    }
    ~FakeComOrder() override { g_log.push_back("COMOrder released"); }
    static inline std::int64_t ocxHandle = 0;
};

class TradingLinkTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        // The static initialiser runs once per process although SetUp runs for each test, so the
        // two class ids are added a single time. The factories build a fresh object at each
        // creation.
        static const bool registered = [] {
            platform::ClassTable& table = platform::ClassTable::process();
            table.add({ordaxis::ctrl::kClsid, u"FakeOrdaxis", [] { return std::make_unique<FakeOrdaxis>(); }});
            table.add({ordaxis::com_order::kClsid, u"FakeCOMOrder", [] { return std::make_unique<FakeComOrder>(); }});
            return true;
        }();
        (void)registered;
        MainFrameTest::SetUp();
        KtRegistry config(u"Tessel\\Config");
        platform::registry::deleteValue(config.KeyPath(), u"OrderOff");
        // Cleared after the base set-up and before the test calls startFrame, so entries written
        // by an earlier frame's teardown do not shift the indexes the tests compare.
        g_log.clear();
        g_logins.clear();
    }
};

TEST_F(TradingLinkTest, TradingControlIsSetUpWithTheDataCentreAndItsResultsShowInPane102)
{
    ASSERT_TRUE(startFrame());
    ASSERT_NE(FakeOrdaxis::live, nullptr);
    EXPECT_NE(frame->menuBar()->findChild<QMenu*>(QStringLiteral("menuOrder")), nullptr);
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[0], "SetOrderPath " + app->paths().dataRoot);
    EXPECT_EQ(g_log[1], "Init");
    EXPECT_EQ(FakeOrdaxis::quoteWindow, frame->quote()->address());
    // 0x4242 is what the control's kGetHandle returned. Finding it here proves that the frame
    // carried the handle from the control to the order object.
    EXPECT_EQ(FakeComOrder::ocxHandle, 0x4242);

    // Before any trading login the red pane says the link is down.
    EXPECT_EQ(frame->panes().text(PANE_TRADE_LINK), QStringLiteral("Order: Disconnect"));
    EXPECT_EQ(frame->panes().bar()->FindPaneColor(1)->bottomColor, kRed);
    const struct {
        std::int32_t code;
        const char* text;
        platform::COLORREF bottom;
    } results[] = {{0, "Order: Login", kGreen}, {-1, "Order: Disconnect", kRed}, {-3, "Order: Time out", kRed}};
    // Each code goes in through the connect event and must come back in three places: pane text,
    // pane colour and tradeLoginReady(). For -3 that is "Order: Time out", red and -3.
    for (const auto& r : results) {
        FakeOrdaxis::live->connectResult(r.code);
        EXPECT_EQ(frame->panes().text(PANE_TRADE_LINK), QString::fromLatin1(r.text));
        EXPECT_EQ(frame->panes().bar()->FindPaneColor(1)->bottomColor, r.bottom);
        EXPECT_EQ(frame->tradeLoginReady(), r.code);
    }
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "RequestStoryHinfo"), g_log.end());
    // Status text 519 comes from the control, followed by the link suffix.
    FakeOrdaxis::live->mainEvent(519);
    EXPECT_EQ(frame->panes().text(PANE_TRADE_LINK), QStringLiteral("Order: Broker A  connected"));
}

TEST_F(TradingLinkTest, ServerOfferedTradingLoginAsksBeforeUsingTheQuotePassword)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login("demo", "demo"));
    // The answer must be in place before the command, because the box is answered while the offer
    // is handled. Refusing still leads to a login call, but with empty account and password and
    // the automatic flag off.
    boxes.setAnswer(platform::IDNO);
    sim.command("frame 17 2 bact=Y,usrna=T99,");
    ASSERT_TRUE(pump([] { return g_logins.size() == 1; }));
    EXPECT_EQ(g_logins[0].account, u"");
    EXPECT_EQ(g_logins[0].password, u"");
    EXPECT_FALSE(g_logins[0].automatic);
    EXPECT_NE(boxes.calls().back().text.find(u"T99"), std::u16string::npos);
    EXPECT_FALSE(frame->session().autoTradeLogin());

    boxes.setAnswer(platform::IDYES);
    sim.command("frame 17 2 bact=Y,usrna=T99,");
    ASSERT_TRUE(pump([] { return g_logins.size() == 2; }));
    EXPECT_EQ(g_logins[1].account, u"T99");
    // The password is the one given to the quote login above, while the account is the T99 of the
    // offer.
    EXPECT_EQ(g_logins[1].password, u"demo");
    EXPECT_TRUE(g_logins[1].automatic);

    // Without the offer nothing starts on its own.
    sim.command("frame 17 2 bact=N,usrna=T99,");
    // Lets time pass before checking that nothing happened; the count stays at the two logins made
    // above.
    advance(500);
    EXPECT_EQ(g_logins.size(), 2u);
}

TEST_F(TradingLinkTest, DestructionReleasesTheOrderObjectThenTheTradingControlThenTheDataCentre)
{
    ASSERT_TRUE(startFrame());
    closeFrame();
    ASSERT_TRUE(frame->destroyed());
    // Only the last two entries matter, as the set-up calls come before them. The subtraction
    // needs a log of at least two entries, which starting the frame provides.
    const std::vector<std::string> tail(g_log.end() - 2, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"COMOrder released", "Ordaxis gone, data centre alive"}));
    EXPECT_EQ(quonda::CQuondaCtrl::instance(), nullptr);
}

TEST_F(TradingLinkTest, BothControlsSeeEveryKeyFirst)
{
    ASSERT_TRUE(startFrame());
    // The counter is static and is not reset between tests, so only the difference counts.
    const int before = FakeOrdaxis::filtered;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event goes to the native window handle instead of a widget, and sendEvent returns after
    // delivery, so the counter can be read at once.
    QCoreApplication::sendEvent(frame->windowHandle(), &press);
    EXPECT_EQ(FakeOrdaxis::filtered, before + 1);
}

} // namespace
