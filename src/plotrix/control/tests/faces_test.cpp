// The chart control's dispatch faces as outside callers see them: every member's number, name,
// kind and arguments and every event of the control and of each Aux object, compared with the
// lists kept in faces/.
#include "plotrix/chartaux/drawindaux.h"
#include "plotrix/chartaux/drawklineaux.h"
#include "plotrix/contest/contestaux.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/ddeaux/ddeaux.h"
#include "plotrix/detailquote/detailquoteaux.h"
#include "plotrix/distinct/distinctquoteaux.h"
#include "plotrix/easyquote/easyquoteaux.h"
#include "plotrix/forexquote/forexquoteaux.h"
#include "plotrix/intensity/intensityaux.h"
#include "plotrix/optsel/optselaux.h"
#include "plotrix/quotelist/quotelistaux.h"
#include "plotrix/snatchprice/snatchpriceaux.h"
#include "plotrix/tickaux/drawtickaux.h"

#include "platform/classtable.h"
#include "platform/tests/dispatch_face.h"
#include "platform/tests/gui_test_app.h"

#include <gtest/gtest.h>

namespace {

using namespace plotrix;

using platform::testing::Face;

// Creates the chart classes through a class table filled by RegisterPlotrixClasses and looks at
// them only through the generic dispatch interface. The parameterised suite makes one object per
// listed class and compares its face with a text file. The caller test then uses live objects,
// taking a handle from the control and giving it to one Aux object after another. Each test fills
// a table of its own, after making sure the GUI application exists.
class FaceTest : public ::testing::TestWithParam<Face> {};

// The list name picks the file, so the DDEAux entry is compared with faces/DDEAux.txt. A changed
// member or event therefore needs its list changed with it, and a new class needs both an entry
// below and a file.
TEST_P(FaceTest, ListsTheKeptMembersAndEvents)
{
    platform::testing::ensureGuiApp();
    platform::ClassTable table;
    RegisterPlotrixClasses(table);
    const std::unique_ptr<platform::Dispatch> object = table.create(GetParam().clsid);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(platform::testing::faceMatches(*object, std::string("faces/") + GetParam().list + ".txt"));
}

// The list name also becomes the test's name suffix, so it must be unique and hold only characters
// GoogleTest accepts there; "PlotrixCtrl" gives
// Plotrix/FaceTest.ListsTheKeptMembersAndEvents/PlotrixCtrl.
INSTANTIATE_TEST_SUITE_P(Plotrix, FaceTest,
                         ::testing::Values(Face{CPlotrixCtrl::kClsid, "PlotrixCtrl"},
                                           Face{CQuoteListAux::kClsid, "QuoteListAux"},
                                           Face{CDetailQuoteAux::kClsid, "DetailQuoteAux"},
                                           Face{CEasyQuoteAux::kClsid, "EasyQuoteAux"},
                                           Face{CSnatchPriceAux::kClsid, "SnatchPriceAux"},
                                           Face{CForExcQuoteAux::kClsid, "ForExcQuoteAux"},
                                           Face{CContestAux::kClsid, "ContestAux"},
                                           Face{CDistinctQuoteAux::kClsid, "DistinctQuoteAux"},
                                           Face{CIntensityAux::kClsid, "IntensityAux"},
                                           Face{CDrawKLineAux::kClsid, "DrawKLineAux"},
                                           Face{CDrawIndAux::kClsid, "DrawIndAux"},
                                           Face{CDrawTickAux::kClsid, "DrawTickAux"},
                                           Face{COPTSelAux::kClsid, "OPTSelAux"},
                                           Face{CDDEAux::kClsid, "DDEAux"}),
                         [](const auto& info) { return std::string(info.param.list); });

// An outside caller's use of the control and of each Aux object: members reached by number and
// by name alone.
TEST(ChartCaller, DrivesTheControlAndItsAuxObjectsByNumberAndName)
{
    platform::testing::ensureGuiApp();
    platform::ClassTable table;
    RegisterPlotrixClasses(table);
    const std::unique_ptr<platform::Dispatch> ctrl = table.create(CPlotrixCtrl::kClsid);
    ASSERT_NE(ctrl, nullptr);
    // Puts the number by member number and reads it back by name and by member number.
    auto roundTrip = [](platform::Dispatch& o, platform::DISPID id, const char16_t* name, int64_t value) {
        // Checking the name against the number first ties the two together: the write below goes
        // by number and the first read by name, so both must reach the same member.
        EXPECT_EQ(o.idOfName(name), id);
        EXPECT_EQ(o.put(id, platform::Variant(value)), platform::S_OK);
        platform::Variant back;
        EXPECT_EQ(o.invoke(o.idOfName(name), platform::InvokeKind::PropertyGet, {}, &back), platform::S_OK);
        EXPECT_EQ(back.toInt64(), value);
        EXPECT_EQ(o.get(id).toInt64(), value);
    };
    // One value is followed along three routes: set by a method called by name, read by calling
    // member 3, and read again as the AppType property.
    ctrl->call(u"SetAppType", {platform::Variant(int32_t{0x3D0})});
    EXPECT_EQ(ctrl->call(3).toInt64(), 0x3D0);
    EXPECT_EQ(ctrl->get(ctrl->idOfName(u"AppType")).toInt64(), 0x3D0);
    const int64_t handle = ctrl->call(u"GetHandle").toInt64();
    // A zero handle would weaken the round trips below, since a property that ignored the write
    // and stayed at zero would still compare equal.
    ASSERT_NE(handle, 0);

    // Each Aux object takes the control by number and by name; some cannot read it back.
    struct Row {
        // The readable flag chooses between a full round trip and a check that reading is refused.
        // CDDEAux, though in the face suite above, has no row here.
        const char16_t* clsid;
        bool readable;
    };
    const Row rows[] = {
        {CQuoteListAux::kClsid, true},     {CDetailQuoteAux::kClsid, true}, {CEasyQuoteAux::kClsid, true},
        {CSnatchPriceAux::kClsid, false},  {CForExcQuoteAux::kClsid, true}, {CContestAux::kClsid, true},
        {CDistinctQuoteAux::kClsid, true}, {CIntensityAux::kClsid, true},   {CDrawKLineAux::kClsid, true},
        {CDrawIndAux::kClsid, true},       {CDrawTickAux::kClsid, true},    {COPTSelAux::kClsid, false},
    };
    for (const Row& row : rows) {
        // The Aux object is released at the end of each pass, while the control lives until the
        // test ends, so the handle stays valid for as long as an Aux object holds it.
        const std::unique_ptr<platform::Dispatch> aux = table.create(row.clsid);
        ASSERT_NE(aux, nullptr);
        // All rows share the same assertions, so the class name in the trace is what tells a
        // failing row apart. The lookup can be dereferenced because create has just succeeded for
        // this class.
        SCOPED_TRACE(QString::fromStdU16String(table.find(row.clsid)->name).toStdString());
        if (row.readable) {
            roundTrip(*aux, 1, u"OcxHandle", handle);
        } else {
            // The argument list is a pointer and a count, so the value needs a named variable that
            // lives through the call.
            const platform::Variant value(handle);
            EXPECT_EQ(aux->invoke(aux->idOfName(u"OcxHandle"), platform::InvokeKind::PropertyPut, {&value, 1}, nullptr),
                      platform::S_OK);
            // After the write by name has succeeded, a read of member 1 must answer "member not
            // found"; this pins the property as write-only, so making it readable fails here.
            EXPECT_EQ(aux->invoke(1, platform::InvokeKind::PropertyGet, {}, nullptr), platform::DISP_E_MEMBERNOTFOUND);
        }
    }
}

} // namespace
