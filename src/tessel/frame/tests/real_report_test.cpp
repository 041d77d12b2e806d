// The order report window in the main frame: the demo layout's report pane asks the real order
// object for it before the trading login and embeds it; after F3 it lists the demo order
// server's orders.
#include "brokel/tests/demo_order_server.h"
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/order-report/register_order_report.h"
#include "platform/classtable.h"
#include "platform/registry.h"
#include "sim_server.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/frm_view.h"
#include "tessel/child/quote_documents.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QLineEdit>
#include <QProcess>

#include <cstdlib>
#include <string>

using namespace tessel;

namespace {

// Adds the real order classes and a demo order server to the main-frame fixture. The server is
// started before trading is pointed at it, because its port is known only from the running object.
class RealReportFrameTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        // The initialiser of a function-local static runs once per process, so a further test in
        // this class would not register the same classes again.
        static const bool registered = [] {
            ordaxis::OrdaxisRegisterClasses(platform::ClassTable::process());
            ordaxis::RegisterOrderReportWindows(ordaxis::OrderWindowFactories::process());
            return true;
        }();
        (void)registered;
        ::setenv("TESSEL_UI_LANGUAGE", "1028", 1);
        MainFrameTest::SetUp();
        orderSim = startDemoOrderServer();
        pointTradingAt(std::to_string(orderSim->port()));
        // The demo's second layout: charts beside the order panes.
        KtRegistry(u"Tessel\\UserData").WriteString(u"SegFileName", u"Quote\\Config\\UserSeg2.dat");
    }
    void TearDown() override
    {
        // The base teardown runs while the order server still exists; the server goes after it,
        // the reverse of the order in SetUp.
        MainFrameTest::TearDown();
        orderSim.reset();
        ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    }

    std::unique_ptr<ordersim::OrderSimServer> orderSim;
};

} // namespace

TEST_F(RealReportFrameTest, TheDemoLayoutsReportPaneEmbedsTheWindowWhichListsTheOrdersAfterF3)
{
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
    ASSERT_NE(control, nullptr);
    ordaxis::CCOMOrder* com = control->comOrder();
    ASSERT_NE(com, nullptr);
    const QString folder = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
    // execute() blocks until the tool has ended, so the layout files are in the folder before
    // OnFileNew opens a window from them. A tool that cannot start or crashes returns a negative
    // code and fails here too.
    ASSERT_EQ(QProcess::execute(QString::fromLocal8Bit(std::getenv("TESSEL_BIN_DIR")) + "/demo-layouts", {folder}), 0);

    CChildFrame* child = QuoteDocuments::attach(*app, *frame)->OnFileNew();
    ASSERT_NE(child, nullptr);
    QCoreApplication::processEvents();
    FrmView* pane = nullptr;
    // Panes are told apart by C++ type and by the window they hold, not by position in the layout.
    // Two nulls could also compare equal, which the check of the cast window below rules out.
    for (QWidget* w : child->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<FrmView*>(w); view && FrmView::widgetOfHandle(view->embedded()) == com->reportWindow())
            pane = view;
    ASSERT_NE(pane, nullptr) << "a pane embeds the window DlgNReport made";
    auto* window = dynamic_cast<ordaxis::COrderReportDlg*>(com->reportWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pane->scrollArea()->widget(), window);
    EXPECT_EQ(pane->embedded(), window->handle());
    EXPECT_FALSE(window->isEnabled()) << "before the trading login";

    // F3, the remembered ID and the password.
    QAction* f3 = nullptr;
    // Found by its key rather than its text, which depends on the interface language.
    for (QAction* a : frame->findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(Qt::Key_F3))
            f3 = a;
    ASSERT_NE(f3, nullptr);
    // The trigger has to return with the dialog still open, since this same thread then fills in
    // the password and presses login.
    f3->trigger();
    ordaxis::DlgLogIn* dialog = control->loginDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pump([dialog] { return dialog->isVisible(); }));
    dialog->passwordEdit()->setText(QStringLiteral("demo1234"));
    dialog->OnLogin();
    // The login's answer arrives through the event loop, so the account texts are read after both
    // entries are there.
    ASSERT_TRUE(pump([&] { return window->isEnabled() && window->accountCombo().count() == 2; }));
    EXPECT_EQ(window->accountCombo().itemText(0), QStringLiteral("證券9A95-0012345"));

    // The literals lose their const for the call, so nothing may write through these pointers;
    // they outlive the lambda, being static storage.
    const auto text = [](const char* t) { return platform::Variant::byRef(const_cast<char*>(t)); };
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // sent without a confirmation
    // Sent after the registry write, so that the new value is already stored when the control
    // hears of the change.
    control->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
    // The two orders differ in price alone, 590 and then 591, which gives two separate reports.
    for (const char* price : {"590", "591"})
        control->call(ordaxis::ctrl::kSendStockOrder,
                      {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"),
                       platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), text("2330"),
                       platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                       platform::Variant(std::int8_t{'B'}), text(price), platform::Variant(std::uint32_t{1})});
    ASSERT_TRUE(pump([&] { return window->reportList().GetItemCount() == 2 && !window->reportList().isHidden(); }));
    // Stored rows count from 0, so with two reports index 1 is the last stored, and the list shows
    // it as row 0.
    EXPECT_EQ(window->rowReport(0), control->kernel().ReportRows.GetAt(1)) << "newest on top";
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);

    frame->resize(1280, 800);
    advance(200);
    EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/frame_report_pane.png", "PNG"));
    EXPECT_TRUE(frame->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/frame_report_layout.png", "PNG"));
}
