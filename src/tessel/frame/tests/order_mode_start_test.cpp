// A start after a session that ended in order mode: the quote window opens as the order-mode
// window before the trading login. No message box comes before or over the main window; the
// order-mode view says in itself that the trading login is needed, and the login fills it.
#include "order_mode_fixture.h"

#include "tessel/views/dedicated_view.h"

#include <QLabel>

namespace {

class OrderModeStartTest : public OrderModeFrameTest {};

} // namespace

TEST_P(OrderModeStartTest, TheOrderModeViewWaitsForTheTradingLoginInsideTheShownMainWindow)
{
    KtRegistry(u"Tessel\\Config").WriteByte(u"OrderMode", 1);
    ASSERT_TRUE(startFrame());
    tessel::QuoteDocuments* docs = tessel::QuoteDocuments::attach(*app, *frame);
    frame->resize(1600, 900);
    frame->show();
    ASSERT_TRUE(login());
    ASSERT_NE(docs->OnFileNew(), nullptr);   // the first quote window, as the program opens it
    // The view has no meta-object of its own: found by type.
    tessel::DedicatedView_1* view = nullptr;
    ASSERT_TRUE(pump([&] {
        for (QWidget* w : frame->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<tessel::DedicatedView_1*>(w))
                view = found;
        return view && view->isVisible();
    }));
    advance(200);
    EXPECT_TRUE(boxes.calls().empty()) << "a message box: " << QString::fromStdU16String(boxes.calls().front().text).toStdString();
    EXPECT_FALSE(view->embedded());
    ASSERT_TRUE(view->loginNotice()->isVisible());
    const std::map<std::string, QString> notices = {{"1033", QStringLiteral("Log in to trading (F3) to use the order panes")},
                                                    {"2052", QStringLiteral("登录交易（F3）后可使用下单窗格")},
                                                    {"1028", QStringLiteral("登入交易（F3）後可使用下單窗格")}};
    EXPECT_EQ(view->loginNotice()->text(), notices.at(GetParam()));
    saveShot(*frame, QStringLiteral("order_mode_start_before_trading_login"));

    // The trading login lends the panes to the view.
    control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
    ASSERT_NE(control, nullptr);
    const std::string id(ordersim::kDemoLoginId);
    ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", orderSim->port()), 0);
    control->module().loggedIn = true;
    ASSERT_TRUE(pump([&] { return view->embedded(); }));
    EXPECT_FALSE(view->loginNotice()->isVisible());
    EXPECT_TRUE(boxes.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderModeStartTest, ::testing::Values("1033", "2052", "1028"));
