// The hosts' panel drivers against the real Aux objects: every typed call reaches a member the
// object has, of the kind it is, with the number and the types of arguments it binds. A wrong row,
// a method called as a property or an argument of another type would be refused by the object,
// and a window built on the driver would silently show nothing.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/panel_drivers.h"

#include "platform/classtable.h"
#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <vector>

namespace {

using platform::Args;
using platform::HRESULT;
using platform::InvokeKind;
using platform::MemberInfo;
using platform::Variant;

// Stands in front of a real object with the same face and passes every call on, keeping the
// object's answer to each.
class Forwarder : public platform::Dispatch {
public:
    explicit Forwarder(platform::Dispatch& object) : object_(object)
    {
        for (const MemberInfo& m : object.members()) {
            if (m.method)
                addMethod(m.id, m.name, m.paramCount, [this, id = m.id](Args a) { return pass(id, InvokeKind::Method, a); });
            if (m.get || m.put)
                addProperty(
                    m.id, m.name,
                    m.get ? std::function<Variant()>([this, id = m.id] { return pass(id, InvokeKind::PropertyGet, {}); })
                          : nullptr,
                    m.put ? std::function<bool(const Variant&)>([this, id = m.id](const Variant& v) {
                        pass(id, InvokeKind::PropertyPut, {&v, 1});
                        return answers.back() == platform::S_OK;
                    })
                          : nullptr);
        }
    }

    std::vector<HRESULT> answers;

private:
    Variant pass(platform::DISPID id, InvokeKind kind, Args args)
    {
        Variant result;
        answers.push_back(object_.invoke(id, kind, args, &result));
        return result;
    }

    platform::Dispatch& object_;
};

struct PanelCase {
    const char16_t* clsid;
    const char* name;
    // Drives every typed call of the panel's driver on the object; the number of calls made.
    std::function<int(platform::Dispatch*)> drive;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

const std::int64_t kHandles[2] = {0, 0};

// The calls every panel driver shares; a panel without one of them makes no call for it.
int driveShared(const plotrix::PanelAuxDriver& d, bool quotes, bool zoom, bool skins)
{
    d.put_OcxHandle(0);
    d.SetSymList(kHandles, 0);
    d.ItemChange(0);
    d.ZoomIn();
    d.ZoomOut();
    d.LoadColFont(u"");
    d.SaveColFont(u"");
    return 2 + (quotes ? 1 : 0) + (zoom ? 2 : 0) + (skins ? 2 : 0);
}

const PanelCase kCases[] = {
    {plotrix::DrawTickAuxDriver::kClsid, "DrawTickAux",
     [](platform::Dispatch* o) {
         const plotrix::DrawTickAuxDriver d(o);
         d.SetMaketSymList(kHandles, 0);
         d.TickChange(0, 0);
         d.SetLineType(1);
         d.GetLineType();
         d.put_DrawTickType(1);
         d.get_DrawTickType();
         d.AveLine();
         d.put_IsShowAve(d.get_IsShowAve());
         d.put_IsShowLay(d.get_IsShowLay());
         d.put_AutoExp(d.get_AutoExp());
         d.GetData(4);
         d.SetDrawDef(true);
         return 15 + driveShared(d, false, false, true);
     }},
    {plotrix::ContestAuxDriver::kClsid, "ContestAux",
     [](platform::Dispatch* o) {
         const plotrix::ContestAuxDriver d(o);
         d.TickChange(0, 0);
         return 1 + driveShared(d, false, false, true);
     }},
    {plotrix::DetailQuoteAuxDriver::kClsid, "DetailQuoteAux",
     [](platform::Dispatch* o) {
         const plotrix::DetailQuoteAuxDriver d(o);
         d.put_IType(d.get_IType());
         d.put_SubType(d.get_SubType());
         d.put_Page(1);
         d.MovePageUp();
         d.MovePageDown();
         d.AddTick(0, 0);
         d.SetTickList(0);
         return 9 + driveShared(d, true, true, true);
     }},
    {plotrix::DistinctQuoteAuxDriver::kClsid, "DistinctQuoteAux",
     [](platform::Dispatch* o) {
         const plotrix::DistinctQuoteAuxDriver d(o);
         d.put_IType(d.get_IType());
         return 2 + driveShared(d, true, true, true);
     }},
    {plotrix::IntensityAuxDriver::kClsid, "IntensityAux",
     [](platform::Dispatch* o) {
         const plotrix::IntensityAuxDriver d(o);
         d.MovePrev();
         d.MoveNext();
         d.MovePageUp();
         d.MovePageDown();
         return 4 + driveShared(d, true, true, true);
     }},
    {plotrix::SnatchPriceAuxDriver::kClsid, "SnatchPriceAux",
     [](platform::Dispatch* o) {
         const plotrix::SnatchPriceAuxDriver d(o);
         d.put_AutoRoll(d.get_AutoRoll());
         d.SetSize(10.5, 2, true);
         return 3 + driveShared(d, true, false, false);
     }},
    {plotrix::OptSelAuxDriver::kClsid, "OptSelAux",
     [](platform::Dispatch* o) { return driveShared(plotrix::OptSelAuxDriver(o), false, false, false); }},
};

class PanelDrivers : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelDrivers, EveryTypedCallIsOneTheObjectTakes)
{
    platform::testing::ensureGuiApp();
    platform::ClassTable table;
    plotrix::RegisterPlotrixClasses(table);
    const std::unique_ptr<platform::Dispatch> object = table.create(GetParam().clsid);
    ASSERT_NE(object, nullptr);
    Forwarder forwarder(*object);
    const int made = GetParam().drive(&forwarder);
    ASSERT_EQ(int(forwarder.answers.size()), made) << "a call missed the object's face or reached a member it lacks";
    for (std::size_t i = 0; i < forwarder.answers.size(); ++i)
        EXPECT_EQ(forwarder.answers[i], platform::S_OK) << "call " << i;
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelDrivers, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PanelDriverWithoutObject, CallsNothingAndAnswersEmpty)
{
    const plotrix::DrawTickAuxDriver tick;
    tick.SetSymList(kHandles, 1);
    EXPECT_EQ(tick.GetLineType(), 0);
    EXPECT_FALSE(tick.LoadColFont(u"skin.dat"));
    EXPECT_EQ(plotrix::DetailQuoteAuxDriver().get_IType(), 0);
}

} // namespace
