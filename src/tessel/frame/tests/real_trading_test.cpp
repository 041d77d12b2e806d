// The main frame with the real trading control and order object against the demo quote server
// and the demo order server: F3 opens the trading login with the remembered ID, the login shows
// in the trading pane and the extra-account window, and an order placed, changed and cancelled
// through the control is listed by a window registered with it; the compact window's click
// orders reach the order server as their kept list has them.
#include "brokel/tests/demo_order_server.h"
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "demo_accounts.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/maccount_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/tests/sent_orders.h"
#include "platform/classtable.h"
#include "platform/registry.h"
#include "quonda/drivers/quonda_lookup.h"
#include "report_list_session.h"
#include "sim_server.h"
#include "tessel/compactwin/compact_feature.h"
#include "tessel/compactwin/compact_window.h"
#include "tessel/frame/pane_update.h"
#include "universe.h"
#include "watch_list_files.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>

#include <cstdlib>
#include <string>

using namespace tessel;

namespace {

void saveShot(QWidget& window, const char* name)
{
    EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name, "PNG"));
}

class RealTradingFrameTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            ordaxis::OrdaxisRegisterClasses(platform::ClassTable::process());
            return true;
        }();
        (void)registered;
        ::setenv("TESSEL_UI_LANGUAGE", "1028", 1);
        MainFrameTest::SetUp();
        orderSim = startDemoOrderServer();
        pointTradingAt(std::to_string(orderSim->port()));
    }
    void TearDown() override
    {
        MainFrameTest::TearDown();
        orderSim.reset();
        ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    }

    // Logs the control in to the demo order server with the demo login, as the login dialog
    // leaves it.
    bool tradingLogin(ordaxis::COrdaxisCtrl& control)
    {
        const std::string id(ordersim::kDemoLoginId);
        if (control.PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", orderSim->port()) != 0)
            return false;
        control.module().loggedIn = true;
        return pump([&] { return control.kernel().AccountList.GetCount() == 3; });
    }

    std::unique_ptr<ordersim::OrderSimServer> orderSim;
};

// A smaller demo market, so that its basics come in quickly.
class ClickOrderFrameTest : public RealTradingFrameTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "40"}; }
};

} // namespace

TEST_F(RealTradingFrameTest, F3LogsInToTradingAndAnOrderIsPlacedChangedAndCancelled)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->comOrder(), nullptr) << "the frame hands the control to its order object";

    // F3 is the menu's trading login.
    QAction* f3 = nullptr;
    for (QAction* a : frame->findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(Qt::Key_F3))
            f3 = a;
    ASSERT_NE(f3, nullptr);
    f3->trigger();
    ordaxis::DlgLogIn* dialog = control->loginDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pump([dialog] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->accountEdit()->text(), QStringLiteral("A123456789"));
    EXPECT_TRUE(dialog->rememberBox()->isChecked());
    saveShot(*dialog, "frame_trading_login.png");

    dialog->passwordEdit()->setText(QStringLiteral("demo1234"));
    dialog->OnLogin();
    EXPECT_EQ(dialog->statusText(), QStringLiteral("登錄中......"));
    ASSERT_TRUE(pump([&] { return control->kernel().AccountList.GetCount() == 3 && !dialog->isVisible(); }));
    EXPECT_EQ(dialog->statusText(), QStringLiteral("登錄成功"));
    ASSERT_TRUE(pump([this] { return frame->tradeLoginReady() == 0; }));
    // The pane says logged in, and names the server once the server's first heartbeat has
    // named it (on a busy machine that heartbeat may already have come).
    const QString loggedIn = QStringLiteral("交易:已登錄");
    const QString named = QStringLiteral("order-sim  連線");
    EXPECT_TRUE(frame->panes().text(PANE_TRADE_LINK) == loggedIn || frame->panes().text(PANE_TRADE_LINK) == named)
        << frame->panes().text(PANE_TRADE_LINK).toStdString();
    EXPECT_TRUE(pump([&] { return frame->panes().text(PANE_TRADE_LINK) == named; }))
        << frame->panes().text(PANE_TRADE_LINK).toStdString();

    // The demo accounts in the extra-account window, logged in with the main login.
    std::int64_t handle = 0;
    control->comOrder()->DlgMAccountSet(&handle);
    ASSERT_NE(handle, 0);
    ordaxis::Dlg_MAccountSet* accounts = control->comOrder()->accountWindow();
    ASSERT_NE(accounts, nullptr);
    ASSERT_EQ(accounts->list().GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(accounts->list().GetItemText(row, ordaxis::Dlg_MAccountSet::kColState), QStringLiteral("已登錄"));
    saveShot(*accounts, "frame_maccount_list.png");

    // Placed, changed and cancelled through the control; a registered window lists each report.
    ordaxistest::ReportListWindow orders;
    control->AddHWnd(platform::handleToInt(orders.handle()));
    ordaxistest::placeChangeAndCancel(*control, orders, [this](const std::function<bool()>& done) { return pump(done); });
    if (HasFatalFailure())
        return;
    orders.list.show();
    saveShot(orders.list, "frame_order_reports_list.png");
    control->DelHWnd(platform::handleToInt(orders.handle()));

    frame->resize(1280, 800);
    advance(100);
    saveShot(*frame, "frame_trading_logged_in.png");
}

// A click on a price of the compact window in trade mode reaches the order server byte for byte
// as kept: a stock at the click-order bar's defaults, then a future, for which the bar switches
// its layout in the same click.
TEST_F(ClickOrderFrameTest, ClickOrdersFromTheCompactWindowReachTheOrderServerAsKept)
{
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // sent at once, without the order form
    CompactWindow* compactFeature = nullptr;
    plugKept(compactFeature);
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(tradingLogin(*control));

    quotesim::UniverseOptions options;
    options.stocks = 40;
    const quotesim::Universe market(options);
    QByteArray stockCode, futureCode;
    for (const quotesim::USymbol& u : market.symbols()) {
        if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc < 0 && stockCode.isEmpty())
            stockCode = u.code;
        if (u.kind == quotesim::SymbolKind::Future && futureCode.isEmpty())
            futureCode = u.code;
    }
    const auto handleOf = [&](const QByteArray& code, std::uint16_t exch) {
        quonda::QuondaCommodityLookup lookup(*frame->quote(), frame->auxObject(u"SymbolAux"));
        return lookup.find(watchCommodity(QString::fromLatin1(code).toStdU16String(), exch));
    };
    std::int64_t stock = 0, future = 0;
    ASSERT_TRUE(pump([&] { return (stock = handleOf(stockCode, 1)) != 0; })) << stockCode.constData();
    ASSERT_TRUE(pump([&] { return (future = handleOf(futureCode, 2)) != 0; })) << futureCode.constData();

    frame->show();
    frame->OnCommand(ID_SHOW_COMPACT);
    Dlg_ZoomOut* compact = compactFeature->window();
    ASSERT_TRUE(compact->isVisible());
    compact->OnCommand(Dlg_ZoomOut::ID_TRADE_MODE);
    const auto ordersAtServer = [this] {
        const auto bodies = orderSim->receivedBodies();
        return std::count_if(bodies.begin(), bodies.end(), ordaxistest::isNewOrder);
    };
    compact->OnItemCheck(stock, 25.5);
    ASSERT_TRUE(pump([&] { return ordersAtServer() == 1; }));
    compact->OnItemCheck(future, 18000);
    ASSERT_TRUE(pump([&] { return ordersAtServer() == 2; }));
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*orderSim, "sent_orders/click_order.txt"));
}
