// The chart control's dispatch interface: application types, commands, registration, events.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/quotelist/quotelistaux.h"

#include "platform/messagebox.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plotrix;
using platform::Variant;

namespace {

// The control is a widget, and widgets need a GUI application object, so SetUp makes sure one
// exists before a test body constructs its first control.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureGuiApp(); }
};

} // namespace

// Runs both ways of reading the type, the property and the method, against the same expected
// value, with a new control per case so that no engine carries over from the case before.
TEST_F(ControlTest, SetAppTypeKeepsOnePanelOrTheChartPanes)
{
    struct Case {
        int32_t mask, want;
    };
    // 0x12 is 0x10 | 0x2 and leaves 0x2; 0x3 leaves 0x1; 0x30000000 leaves its lower bit,
    // 0x10000000. 0x3D0 keeps all five of its bits. 0x100000 and the sign bit alone select nothing
    // and give 0.
    const Case cases[] = {
        {0x12, 0x2},           {0x4000004, 0x4},   {0x2 | 0x10, 0x2},     {0x3D0, 0x3D0},
        {0x100000, 0},         {int32_t(0x80000000u), 0},    {0x30000000, 0x10000000}, {0x8 | 0x800000, 0x8},
        {0x1 | 0x2, 0x1},
    };
    for (const Case& c : cases) {
        // The recorder exists before the control, so a box raised at any point of the case would
        // be counted.
        platform::MessageBoxRecorder boxes;
        CPlotrixCtrl ctrl;
        ctrl.call(plotrix::plotrixctrl::kSetAppType, {Variant(c.mask)});
        EXPECT_EQ(ctrl.get(plotrix::plotrixctrl::kAppType).toInt64(), c.want) << std::hex << c.mask;
        EXPECT_EQ(ctrl.call(plotrix::plotrixctrl::kGetAppType).toInt64(), c.want);
        EXPECT_TRUE(boxes.calls().empty()) << "SetAppType never shows a message";
        // The quote list engine exists exactly when the type that remains is 0x2, so the mask 0x12
        // creates it as well.
        EXPECT_EQ(ctrl.quoteList() != nullptr, c.want == 0x2);
    }
}

// The property put treats a mask that selects nothing differently from the SetAppType method: it
// shows an error box and the type becomes 1, where the method stays silent and gives 0.
TEST_F(ControlTest, PuttingAnAppTypeThatSelectsNothingWarnsAndKeepsTheEngines)
{
    struct Case {
        const char* ui;
        std::u16string text;
    };
    for (const Case& c : {Case{"1033", u"Invalid attribute set!"}, Case{"2052", u"属性设置无效！"}}) {
        // The language is set before the control is made, and the last argument lets the second
        // pass overwrite the value of the first.
        setenv("TESSEL_UI_LANGUAGE", c.ui, 1);
        platform::MessageBoxRecorder boxes;
        CPlotrixCtrl ctrl;
        ctrl.SetAppType(0x2);
        // The address is kept to prove below that the very same engine survives the put, not an
        // equal one made anew.
        QuoteListEngine* engine = ctrl.quoteList();
        ASSERT_NE(engine, nullptr);
        // The put reports success although it shows an error, so a host learns of the rejected
        // mask from the box and the type, not from the result.
        EXPECT_EQ(ctrl.put(plotrix::plotrixctrl::kAppType, Variant(int32_t(0x100000))), platform::S_OK);
        EXPECT_EQ(ctrl.GetAppType(), 1);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, c.text);
        EXPECT_EQ(boxes.calls()[0].caption, u"Plotrix ");
        EXPECT_EQ(boxes.calls()[0].type, platform::MB_OK | platform::MB_ICONERROR);
        EXPECT_EQ(ctrl.quoteList(), engine) << "the old engine stays";
    }
    // The environment belongs to the whole process, so the variable is removed before later tests
    // run.
    unsetenv("TESSEL_UI_LANGUAGE");
}

TEST_F(ControlTest, TheApplicationTypePersistsThroughTheHostsState)
{
    QVariantMap state;
    {
        CPlotrixCtrl ctrl;
        EXPECT_FALSE(ctrl.IsModified());
        ctrl.SetAppType(0x2);
        EXPECT_TRUE(ctrl.IsModified());
        // The second argument gives the direction: false writes the control's properties into the
        // map, true reads them from it. Both directions end with the modified flag cleared.
        platform::PropExchange save(state, false);
        ctrl.DoPropExchange(save);
        EXPECT_FALSE(ctrl.IsModified());
    }
    EXPECT_EQ(state.value("m_AppType").toInt(), 0x2);

    // Loading applies the stored type as a put does; a missing or unreadable key gives 1.
    struct Case {
        QVariant stored;
        int32_t want;
    };
    // A stored 0x12 is reduced to 0x2 as a put would do. The text "abc" is no number and 1 << 40
    // does not fit in 32 bits, so both fall back to 1.
    const Case cases[] = {{QVariant(0x2), 0x2},        {QVariant(0x12), 0x2},  {QVariant(), 1},
                          {QVariant("abc"), 1},         {QVariant(qlonglong(1) << 40), 1}};
    for (const Case& c : cases) {
        platform::MessageBoxRecorder boxes;
        QVariantMap loaded;
        // An invalid QVariant stands for a missing key, so nothing is inserted and the control
        // loads from an empty map.
        if (c.stored.isValid())
            loaded.insert("m_AppType", c.stored);
        CPlotrixCtrl ctrl;
        platform::PropExchange load(loaded, true);
        ctrl.DoPropExchange(load);
        EXPECT_EQ(ctrl.GetAppType(), c.want) << c.stored.toString().toStdString();
        EXPECT_EQ(ctrl.quoteList() != nullptr, c.want == 0x2);
        EXPECT_FALSE(ctrl.IsModified());
        EXPECT_TRUE(boxes.calls().empty());
    }
}

TEST_F(ControlTest, UnknownMembersAndOtherEnginesCommandsDoNothing)
{
    CPlotrixCtrl ctrl;
    ctrl.SetAppType(0x2);
    Variant result;
    const Variant arg(int64_t(1));
    EXPECT_EQ(ctrl.invoke(13, platform::InvokeKind::Method, platform::Args(&arg, 1), &result),
              platform::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(ctrl.idOfName(u"SetWnQuoteHandle"), platform::DISPID_UNKNOWN);

    // Type 4 (detail quote) reaches nothing; type 2 reaches the quote list.
    uint8_t off = 0;
    // The command takes its input as an address packed into an integer, so the variable has to
    // outlive both calls below.
    const int64_t in = int64_t(reinterpret_cast<intptr_t>(&off));
    // Both calls return 0, so only the tool bar switch tells whether the command arrived: it is
    // still on after type 4 and off after type 2.
    EXPECT_EQ(ctrl.call(plotrix::plotrixctrl::kSendCommand, {Variant(int32_t(4)), Variant(int32_t(16)), Variant(in), Variant(int64_t(0))}).toInt64(), 0);
    EXPECT_TRUE(ctrl.quoteList()->sw.showToolBar);
    EXPECT_EQ(ctrl.call(plotrix::plotrixctrl::kSendCommand, {Variant(int32_t(2)), Variant(int32_t(16)), Variant(in), Variant(int64_t(0))}).toInt64(), 0);
    EXPECT_FALSE(ctrl.quoteList()->sw.showToolBar);
    EXPECT_EQ(ctrl.call(plotrix::plotrixctrl::kGetHandle).toInt64(), ctrl.GetHandle());
    EXPECT_EQ(ctrl.call(plotrix::plotrixctrl::kGetBkColor).toInt64(), 0) << "no chart pane, no background colour";
}

TEST_F(ControlTest, ClassTableKnowsTheControlAndTheQuoteListAuxByIdAndProgramId)
{
    platform::ClassTable table;
    RegisterPlotrixClasses(table);
    for (const char16_t* key : {u"{5CC98B75-F00A-42DA-95B7-C0D614A99420}", u"PLOTRIX.PlotrixCtrl.1", u"PLOTRIX.PlotrixCtrl"}) {
        std::unique_ptr<platform::Dispatch> object = table.create(key);
        // The cast gives null for a wrong class and for an empty result alike, so a key the table
        // does not know fails here too.
        EXPECT_NE(dynamic_cast<CPlotrixCtrl*>(object.get()), nullptr);
    }
    for (const char16_t* key : {u"{a8aa2f2f-7c5f-4dc8-9213-2bbe3576f366}", u"Plotrix.QuoteListAux.1", u"Plotrix.QuoteListAux"}) {
        std::unique_ptr<platform::Dispatch> object = table.create(key);
        EXPECT_NE(dynamic_cast<CQuoteListAux*>(object.get()), nullptr);
    }
}

TEST_F(ControlTest, SymbolChangeFiresOnlyForAHandle)
{
    CPlotrixCtrl ctrl;
    std::vector<int64_t> fired;
    platform::EventSinkMap sink;
    sink.on(plotrixctrl::event::kSymbolChange, [&](platform::Args a) { fired.push_back(a[0].toInt64()); });
    ctrl.advise(&sink);
    ctrl.FireSymbolChange(0, false);     // a null registration: nothing
    ctrl.FireSymbolChange(0x1234, true); // already a symbol handle: as it is
    ctrl.FireItemCheckEx(0x55, 4, true, 1.5, 7); // an event number other than 2 or 3: nothing
    // The vector holds one element, which shows that the first and third calls added nothing.
    EXPECT_EQ(fired, std::vector<int64_t>{0x1234});
}

TEST_F(ControlTest, EmptyControlPaintsWhiteWithAFocusFrame)
{
    CPlotrixCtrl ctrl;
    // At 120 by 60 the pixel (60, 30) is the centre, well away from the frame.
    ctrl.resize(120, 60);
    const QImage image = ctrl.grab().toImage();
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    image.save(dir + "/plotrix_empty.png");
    EXPECT_TRUE(platform::testing::near(image.pixel(60, 30), platform::rgb(255, 255, 255)));
    // The frame is dotted, so a given edge pixel may fall in a gap; of two neighbours one has to
    // be dark, within a tolerance of 60.
    EXPECT_TRUE(platform::testing::near(image.pixel(0, 30), platform::rgb(0, 0, 0), 60)
                || platform::testing::near(image.pixel(0, 31), platform::rgb(0, 0, 0), 60))
        << "dotted frame on the left edge";
}
