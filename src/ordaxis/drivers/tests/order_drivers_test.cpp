// The order object driven as a host drives it: through its driver and member table alone, over
// the real object made from the class table.
#include "ordaxis/core/order_windows.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/order_drivers.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include "platform/msg_wnd.h"

#include <QWidget>

#include <vector>

namespace {

TEST(ComOrderDriver, OpensTheGridAndReportWindowsInTheHostsWidgetAndAnswersTheirHandles)
{
    ordaxistest::app();
    ordaxistest::useEdition("");
    QWidget host;
    platform::MsgWnd hostWindow(&host, {});
    // Stand-ins for the two windows: a named widget with its message window, made where the object
    // asks.
    std::vector<QWidget*> made;
    auto& factories = ordaxis::OrderWindowFactories::process();
    const ordaxis::OrderWindowFactories saved = factories;
    const auto standIn = [&made](const char* name) {
        return [&made, name](ordaxis::COrdaxisCtrl&, QWidget* parent) -> QWidget* {
            auto* window = new QWidget(parent);
            window->setObjectName(QString::fromLatin1(name));
            new platform::MsgWnd(window, {});
            made.push_back(window);
            return window;
        };
    };
    factories.gridWindow = standIn("grid");
    factories.reportWindow = standIn("report");
    platform::ClassTable table;
    ordaxis::OrdaxisRegisterClasses(table);
    const std::unique_ptr<platform::Dispatch> control = table.create(ordaxis::ctrl::kClsid);
    factories = saved;   // the control took its copy
    const std::unique_ptr<platform::Dispatch> order = table.create(ordaxis::com_order::kClsid);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->put(ordaxis::com_order::kOcxHandle, control->call(ordaxis::ctrl::kGetHandle)), platform::S_OK);

    const ordaxis::ComOrderDriver driver(order.get());
    const std::int64_t hostHandle = platform::handleToInt(hostWindow.handle());
    const std::int64_t grid = driver.DlgNOrder(hostHandle);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->objectName(), QStringLiteral("grid"));
    EXPECT_EQ(made[0]->parentWidget(), &host);
    EXPECT_NE(grid, 0);
    EXPECT_EQ(grid, platform::handleToInt(platform::MessageWindowOf(made[0])));

    const std::int64_t report = driver.DlgNReport(hostHandle);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1]->objectName(), QStringLiteral("report"));
    EXPECT_EQ(made[1]->parentWidget(), &host);
    EXPECT_NE(report, grid);
    EXPECT_EQ(report, platform::handleToInt(platform::MessageWindowOf(made[1])));

    // Without its control the object opens nothing, and the driver answers no window.
    const std::unique_ptr<platform::Dispatch> unbound = table.create(ordaxis::com_order::kClsid);
    EXPECT_EQ(ordaxis::ComOrderDriver(unbound.get()).DlgNOrder(hostHandle), 0);
    EXPECT_EQ(made.size(), 2u);
}

} // namespace
