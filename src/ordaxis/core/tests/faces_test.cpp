// The trading control's dispatch faces as outside callers see them: every member's number, name,
// kind and arguments and every event of the control, of the order object and of the script's
// order object, compared with the lists kept in faces/.
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "ordaxis/drivers/trade_script_ids.h"

#include "platform/tests/dispatch_face.h"

namespace {

using platform::testing::Face;

class FaceTest : public ::testing::TestWithParam<Face> {};

TEST_P(FaceTest, ListsTheKeptMembersAndEvents)
{
    ordaxistest::app();
    ordaxistest::useEdition("");
    platform::ClassTable table;
    ordaxis::OrdaxisRegisterClasses(table);
    const std::unique_ptr<platform::Dispatch> object = table.create(GetParam().clsid);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(platform::testing::faceMatches(*object, std::string("faces/") + GetParam().list + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Ordaxis, FaceTest,
                         ::testing::Values(Face{ordaxis::ctrl::kClsid, "OrdaxisCtrl"},
                                           Face{ordaxis::com_order::kClsid, "COMOrder"},
                                           Face{ordaxis::trade_script::kClsid, "CQVTradeScript"}),
                         [](const auto& info) { return std::string(info.param.list); });

// An outside caller's use of the three objects: members reached by number and by name alone.
TEST(TradingCaller, DrivesTheControlTheOrderObjectAndTheScriptObjectByNumberAndName)
{
    ordaxistest::app();
    ordaxistest::useEdition("");
    platform::ClassTable table;
    ordaxis::OrdaxisRegisterClasses(table);
    const std::unique_ptr<platform::Dispatch> ctrl = table.create(ordaxis::ctrl::kProgId);
    ASSERT_NE(ctrl, nullptr);
    const platform::Variant handle = ctrl->call(u"GetHandle");
    EXPECT_NE(handle.toInt64(), 0);
    EXPECT_EQ(ctrl->call(13).toInt64(), handle.toInt64());

    const std::unique_ptr<platform::Dispatch> order = table.create(ordaxis::com_order::kProgId);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->put(1, handle), platform::S_OK);
    platform::Variant back;
    EXPECT_EQ(order->invoke(order->idOfName(u"OcxHandle"), platform::InvokeKind::PropertyGet, {}, &back), platform::S_OK);
    EXPECT_EQ(back.toInt64(), handle.toInt64());

    const std::unique_ptr<platform::Dispatch> script = table.create(ordaxis::trade_script::kProgId);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->idOfName(u"put_OcxHandle"), 2);
    EXPECT_EQ(script->invoke(script->idOfName(u"put_OcxHandle"), platform::InvokeKind::Method, {&handle, 1}, nullptr),
              platform::S_OK);
    // Too few arguments for an order: refused by the face before the object sees it.
    EXPECT_EQ(script->invoke(1, platform::InvokeKind::Method, {&handle, 1}, nullptr), platform::DISP_E_BADPARAMCOUNT);
}

} // namespace
