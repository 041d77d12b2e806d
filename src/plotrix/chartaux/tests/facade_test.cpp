// The chart facades' calls that need no market: binding to the control, the window and cursor
// calls, bars handed over by the host, texts, skins and parameter files. Everything goes
// through the dispatch interface, as a host calls it.
#include "facade_fixture.h"

#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/indicators/overlay.h"
#include "plotrix/indicators/subchart.h"
#include "plotrix/paramdlg/indsetdlg.h"
#include "plotrix/panes/drawind.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"
#include "plotrix/subchart/indicators.h"

#include "plotrix/common/tests/scratch_files.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace chartauxtest;
using plotrix::CDrawIndAux;
using plotrix::CDrawKLineAux;

namespace {

using KLineChart = FacadeChart<CDrawKLineAux>;
using IndChart = FacadeChart<CDrawIndAux>;

// Declared ahead of its definition because the cross-line test below already needs it.
void answerParamDialog(int pick);

// Goes through three states in order: a facade with no control, a control without a data centre,
// and a control with one. The drawing hooks may appear only in the last.
TEST(ChartFacade, BindsHooksOnlyOnceTheControlHasItsDataCentre)
{
    platform::testing::ensureGuiApp();
    quonda::RegisterAuxClasses(platform::ClassTable::process());
    platform::ManualClock clock;
    quonda::CQuondaCtrl dataCentre(&clock);
    plotrix::CPlotrixCtrl ctrl;
    ctrl.SetAppType(kKLineChart);
    CDrawKLineAux aux;

    // Before OcxHandle nothing has a control to work on.
    uint8_t cycle = 99, gap = 99;
    // The starting value 99 shows which outputs are written: the cycle is set to 0, while the gap
    // stays 99.
    aux.call(plotrix::drawklineaux::kGetCycleType, {Variant::byRef(&cycle), Variant::byRef(&gap)});
    EXPECT_EQ(cycle, 0);
    EXPECT_EQ(gap, 99) << "no control: its gap is not read";
    const int64_t list[] = {1};
    // These two calls have no control to act on and must simply return.
    aux.call(plotrix::drawklineaux::kSetSymList, {Variant(addr(list)), Variant(1)});
    aux.call(plotrix::drawklineaux::kInterValBig, {Variant(0), Variant(10)});
    EXPECT_EQ(aux.get(plotrix::drawklineaux::kOcxHandle).toInt64(), 0);

    aux.put(plotrix::drawklineaux::kOcxHandle, Variant(ctrl.GetHandle()));
    EXPECT_EQ(aux.get(plotrix::drawklineaux::kOcxHandle).toInt64(), ctrl.GetHandle()) << "the address is kept whole";
    EXPECT_EQ(ctrl.charts().foreg()->m_DrawItemProc, nullptr);
    EXPECT_EQ(ctrl.charts().kline()->m_DrawItemProc, nullptr);

    // The control gets its data centre after it was bound, so the same handle is put again below
    // to run the binding a second time.
    ctrl.SetQuoteOcxHandle(addr(static_cast<platform::Dispatch*>(&dataCentre)));
    aux.put(plotrix::drawklineaux::kOcxHandle, Variant(ctrl.GetHandle()));
    EXPECT_NE(ctrl.charts().foreg()->m_DrawItemProc, nullptr);
    EXPECT_NE(ctrl.charts().kline()->m_DrawItemProc, nullptr);
    aux.call(plotrix::drawklineaux::kGetCycleType, {Variant::byRef(&cycle), Variant::byRef(&gap)});
    EXPECT_EQ(cycle, 0);
    // With a control in place the gap is now written, and it equals the control's own.
    EXPECT_EQ(gap, ctrl.m_CycleGap);

    // A new facade is created by its class id like any other.
    plotrix::RegisterPlotrixClasses(platform::ClassTable::process());
    // Two entries are class ids and the last is a readable name, so both ways of asking the class
    // table are covered.
    for (const char16_t* id : {CDrawKLineAux::kClsid, CDrawIndAux::kClsid, u"Plotrix.DrawIndAux"})
        EXPECT_NE(platform::ClassTable::process().create(id), nullptr) << QString::fromStdU16String(id).toStdString();
}

TEST(ChartFacade, DrawnBarsReachTheHostAsDrawItemEvents)
{
    KLineChart f(kKLineChart);
    controltest::Recorder events;
    // The recorder listens from before the load, which itself paints.
    f.ctrl->advise(&events);
    f.load(60, 10, 40);
    // Events from the load's own paint are thrown away, so the counts below belong to one paint.
    events.events.clear();
    f.paint();
    int bars = 0, frames = 0;
    // The first argument is the address of the item's record and must not be 0; the second is the
    // class type, 0 for a bar and 1 for a frame drawing.
    for (const controltest::Fired& e : events.of(plotrix::plotrixctrl::event::kOnDrawItem)) {
        ASSERT_NE(e.args[0].toInt64(), 0);
        (e.args[1].toInt64() == 0 ? bars : frames) += 1;
    }
    // The window of 40 slots from bar 10 covers bars 10 to 49, all within the 60 loaded, so no
    // slot is empty.
    EXPECT_EQ(bars, 40) << "one per visible bar";
    EXPECT_GE(frames, 1);
}

TEST(ChartFacade, WindowCallsKeepTheWindowForLengthZeroButRecomputeTheRanges)
{
    // InterValBig (21) and SetStartLength (25) alike, on both facades' charts.
    struct Case {
        const char* name;
        platform::DISPID kline, ind;
    };
    // InterValBig has number 21 on the K-line facade but 23 on the indicator facade, while
    // SetStartLength is 25 on both; hence two ids per case.
    for (const Case& c : {Case{"InterValBig", 21, 23}, Case{"SetStartLength", 25, 25}}) {
        SCOPED_TRACE(c.name);
        KLineChart k(kKLineChart);
        IndChart i(kIndicatorChart);
        // The frame's address also tells the two charts apart inside the loop.
        for (auto [chart, id] : {std::pair<plotrix::DrawForeg*, platform::DISPID>(&k.frame(), c.kline),
                                 std::pair<plotrix::DrawForeg*, platform::DISPID>(&i.frame(), c.ind)}) {
            platform::Dispatch& aux = chart == &k.frame() ? static_cast<platform::Dispatch&>(*k.aux) : *i.aux;
            if (chart == &k.frame())
                k.load(100, 20, 50);
            else
                i.load(100, 20, 50);
            // A visible bar far above the rest: the K-line chart by its high, the sub-chart's
            // VOLUME by its volume.
            const bool kline = chart == &k.frame();
            // The volume peak of 50,000,000 fits the 32-bit volume field.
            const double peak = kline ? 500.0 : 5e7;
            if (kline)
                chart->m_BarData[30].High = peak;
            else
                chart->m_BarData[30].Volume = uint32_t(peak);
            // With length 0 the start of 70 is ignored as well, so the window stays at bars 20 to
            // 69. Bar 30 was changed directly in the frame's bars, so the maximum can reach the
            // peak only if this call works the ranges out again.
            aux.call(id, {Variant(70), Variant(0)});
            EXPECT_EQ(chart->m_View->StartIndex, 20);
            EXPECT_EQ(chart->m_View->Length, 50);
            EXPECT_GE(chart->m_Range->Max, peak) << "the ranges follow the bars";
            // The new window covers bars 35 to 94. Bar 30 lies to its left, so the maximum must
            // fall below the peak.
            aux.call(id, {Variant(35), Variant(60)});
            EXPECT_EQ(chart->m_View->StartIndex, 35);
            EXPECT_EQ(chart->m_View->Length, 60);
            EXPECT_LT(chart->m_Range->Max, peak) << "bar 30 left the window";
        }
    }
}

// Length 0 keeps the bar window, yet both calls must still fit the frame to the 700 by 300
// control.
TEST(ChartFacade, IndicatorChartStretchesTheFrameToTheClientArea)
{
    IndChart f(kIndicatorChart, QSize(700, 300));
    f.load(80, 0, 80);
    f.view().PaneRect.bottom = 120;
    // The bottom edge was pulled up to 120 and must return to the client height of 300.
    f.aux->call(plotrix::drawindaux::kSetStartLength, {Variant(5), Variant(0)});
    EXPECT_EQ(f.view().PaneRect.bottom, 300);
    f.view().PaneRect = {10, 10, 100, 100};
    // All four edges were moved this time, and the whole rectangle must come back.
    f.aux->call(plotrix::drawindaux::kInterValBig, {Variant(5), Variant(0)});
    EXPECT_EQ(f.view().PaneRect, (plotrix::RectL{0, 0, 700, 300}));
}

TEST(ChartFacade, BarsFromTheHostAreSharedByEveryPane)
{
    KLineChart f(kKLineChart);
    f.load(40, 0, 40);
    plotrix::ChartPanes& panes = f.ctrl->charts();
    // These bits add up to kKLineChart: 0x10 + 0x40 + 0x80 + 0x100 + 0x200 = 0x3D0, so each pane
    // of the chart is checked.
    for (int32_t bit : {0x10, 0x40, 0x80, 0x100, 0x200}) {
        // Addresses are compared, not contents: the panes must point at one array rather than at
        // equal copies.
        EXPECT_EQ(panes.pane(bit)->m_BarData, f.frame().m_BarData) << bit;
        EXPECT_EQ(panes.pane(bit)->m_BarCount, 40) << bit;
    }
    EXPECT_NE(f.frame().m_BarData, f.bars.data()) << "the frame keeps its own copy";

    // A null address changes nothing; an address with no bars empties every pane.
    f.aux->call(plotrix::drawklineaux::kSetKLineData, {Variant(int64_t(0)), Variant(10)});
    EXPECT_EQ(f.frame().m_BarCount, 40);
    f.aux->call(plotrix::drawklineaux::kSetKLineData, {Variant(addr(f.bars.data())), Variant(0)});
    for (int32_t bit : {0x10, 0x40, 0x80, 0x100, 0x200})
        EXPECT_EQ(panes.pane(bit)->m_BarCount, 0) << bit;

    IndChart i(kIndicatorChart);
    i.load(30, 0, 30);
    // The same check for the indicator chart, whose bits 0x20 + 0x40 + 0x100 make 0x160.
    for (int32_t bit : {0x20, 0x40, 0x100})
        EXPECT_EQ(i.ctrl->charts().pane(bit)->m_BarData, i.frame().m_BarData) << bit;
}

TEST(ChartFacade, CursorFromAnotherChartMovesThisOneAndOtherTypesDoNothing)
{
    KLineChart f(kKLineChart);
    f.load(200, 50, 100);
    struct Record {
        // Five 32-bit numbers in the order the call reads them; firstVisible is the other chart's
        // first bar, not a cursor position.
        int32_t x, y, keys, unused, firstVisible;
    } r{300, 200, 0, 0, 80};
    // Type 3 is left out because it is the one that carries a cursor; the others must move neither
    // the window nor the flag.
    for (int32_t type : {0, 1, 2, 4}) {
        f.aux->call(plotrix::drawklineaux::kSetData, {Variant(addr(&r)), Variant(type), Variant(int32_t(sizeof r))});
        EXPECT_EQ(f.view().StartIndex, 50) << type;
        EXPECT_EQ(f.ctrl->m_ExtCursor, 0) << type;
    }
    // The right type with a null address must change nothing either.
    f.aux->call(plotrix::drawklineaux::kSetData, {Variant(int64_t(0)), Variant(3), Variant(0)});
    EXPECT_EQ(f.view().StartIndex, 50);
    f.aux->call(plotrix::drawklineaux::kSetData, {Variant(addr(&r)), Variant(3), Variant(int32_t(sizeof r))});
    // The window starts at the record's bar 80 instead of 50. With 200 bars loaded, 100 slots from
    // there still fit.
    EXPECT_EQ(f.view().StartIndex, 80);
    EXPECT_EQ(f.ctrl->m_ExtCursor, 1);
    EXPECT_EQ(f.view().CursorX, 300) << "the cursor follows the other chart's point";
    EXPECT_EQ(f.view().CursorY, 200);

    // Keys go to the control's key handling: the right arrow moves the cursor one bar on.
    const int before = f.view().CursorIndex;
    // The call takes the address of the key code, not the code itself, so the key needs a
    // variable.
    const int32_t right = plotrix::CPlotrixCtrl::kVkRight;
    f.aux->call(plotrix::drawklineaux::kKeyDown, {Variant(addr(&right))});
    EXPECT_EQ(f.view().CursorIndex, before + 1);
    // A null address is no key, so the cursor stays where the arrow left it.
    f.aux->call(plotrix::drawklineaux::kKeyDown, {Variant(int64_t(0))});
    EXPECT_EQ(f.view().CursorIndex, before + 1);
}

TEST(ChartFacade, KLineTextsFlagsAndTypes)
{
    KLineChart f(kKLineChart);
    f.load(60, 0, 60);
    // 0x80 is the overlay pane's bit, the pane that holds the symbol's texts.
    auto* overlay = static_cast<plotrix::DrawInd*>(f.ctrl->charts().pane(0x80));
    // Laid out like the record SetSymBolInfo reads: code at byte 0, name at 520 and decimals at
    // 1040. The initialisers fill the rest of each text with zeros.
    struct {
        char16_t code[260] = u"2330";
        char16_t name[260] = u"TSMC";
        uint8_t decimals = 3;
    } info;
    f.aux->call(plotrix::drawklineaux::kSetSymBolInfo, {Variant(addr(&info))});
    EXPECT_EQ(std::u16string(overlay->m_SymbolCode), u"2330");
    EXPECT_EQ(std::u16string(overlay->m_SymbolName), u"TSMC");
    EXPECT_EQ(f.view().PriceFormat.valueRecord.decimals, 3);

    // The two types differ, so a swap between the K-line pane and the overlay would show in the
    // answers below.
    f.aux->call(plotrix::drawklineaux::kSetLineType, {Variant(uint8_t(2)), Variant(uint8_t(5))});
    uint8_t kline = 0, ind = 0;
    f.aux->call(plotrix::drawklineaux::kGetKLineType, {Variant::byRef(&kline)});
    f.aux->call(plotrix::drawklineaux::kGetIndLineType, {Variant::byRef(&ind)});
    EXPECT_EQ(kline, 2);
    EXPECT_EQ(ind, 5);

    f.aux->put(plotrix::drawklineaux::kIsShowDown, Variant(true));
    // Setting the property must reach both the overlay and the query bar, though reading it asks
    // only the overlay.
    EXPECT_EQ(overlay->m_IsShowDown, 1);
    EXPECT_EQ(f.ctrl->charts().querybar()->m_IsShowDown, 1);
    EXPECT_TRUE(f.aux->get(plotrix::drawklineaux::kIsShowDown).toBool());
    f.aux->call(plotrix::drawklineaux::kSetDrawDef, {Variant(false)});
    EXPECT_EQ(f.ctrl->m_DrawDef, 0);
    f.aux->call(plotrix::drawklineaux::kSetBtnMove, {Variant(true)});
    EXPECT_EQ(f.ctrl->m_BtnMove, 1);
    f.aux->put(plotrix::drawklineaux::kHistLong, Variant(uint32_t(640)));
    EXPECT_EQ(f.ctrl->m_HistLong, 640u);
    EXPECT_EQ(f.aux->get(plotrix::drawklineaux::kHistLong).toInt64(), 640);

    // The 77 must survive, since DrawLinePtr accepts its argument and writes nothing. The call
    // goes through invoke() so that its status can be checked too.
    int64_t untouched = 77;
    EXPECT_EQ(f.aux->invoke(plotrix::drawklineaux::kDrawLinePtr, platform::InvokeKind::Method, std::vector<Variant>{Variant::byRef(&untouched)}, nullptr),
              platform::S_OK);
    EXPECT_EQ(untouched, 77);
}

TEST(ChartFacade, IndicatorChartCrossLineStaysOnTheSharedImage)
{
    IndChart f(kIndicatorChart);
    f.load(60, 0, 60);
    plotrix::DrawQuerybar& q = *f.ctrl->charts().querybar();
    // The switch is passed as the address of a byte, so it needs a variable.
    const uint8_t on = 1;
    f.aux->call(plotrix::drawindaux::kSetCrossLine, {Variant(addr(&on))});
    // The flag changes at once, before the paint that draws the cross-hair.
    EXPECT_EQ(q.m_CrossLine, 1);
    f.paint();
    EXPECT_TRUE(q.m_MemDC == nullptr || q.m_MemDC == f.frame().m_MemDC) << "the query bar never keeps a window's DC";
    f.aux->call(plotrix::drawindaux::kSetCrossLine, {Variant(int64_t(0))});
    // A null address is not the same as off: the switch stays on.
    EXPECT_EQ(q.m_CrossLine, 1);

    f.aux->call(plotrix::drawindaux::kSetLineType, {Variant(uint8_t(11))});
    // Starting at 0 makes sure the 11 comes from the call.
    uint8_t type = 0;
    f.aux->call(plotrix::drawindaux::kGetLineType, {Variant::byRef(&type)});
    EXPECT_EQ(type, 11);

    // SetInd: TRUE makes the pane's parameters the ones being edited; FALSE only clears the flag.
    answerParamDialog(-1);
    // The parameter dialog opens inside this call, so its answer had to be queued on the line
    // before.
    f.aux->call(plotrix::drawindaux::kSetInd, {Variant(true)});
    EXPECT_TRUE(f.aux->get(plotrix::drawindaux::kIsShowInd).toBool());
    auto* pane = static_cast<plotrix::Indicators*>(f.ctrl->charts().pane(0x20));
    // The addresses are compared because the dialog must edit the pane's own parameters, not a
    // copy.
    EXPECT_EQ(f.ctrl->m_CurParams, &pane->params());
    f.aux->call(plotrix::drawindaux::kSetInd, {Variant(false)});
    EXPECT_FALSE(f.aux->get(plotrix::drawindaux::kIsShowInd).toBool());
    // Clearing the flag leaves the edited parameters where they were.
    EXPECT_EQ(f.ctrl->m_CurParams, &pane->params());
    // Writing the property sets the flag alone and opens no dialog, so no answer is queued here.
    f.aux->put(plotrix::drawindaux::kIsShowInd, Variant(true));
    EXPECT_EQ(f.ctrl->m_ShowInd, 1);
}

TEST(ChartFacade, ColourFilesAndParameterFilesRoundTrip)
{
    KLineChart k(kKLineChart);
    IndChart i(kIndicatorChart);
    k.load(50, 0, 50);
    i.load(50, 0, 50);
    const std::u16string skin = plotrixtest::scratchPath("facade-skin.clf");
    const std::u16string params = plotrixtest::scratchPath("facade-params.ind");
    const std::u16string missing = plotrixtest::scratchPath("facade-missing");
    // The two facades number these members differently, so each case carries its own ids and one
    // loop body serves both.
    struct Facade {
        platform::Dispatch& aux;
        plotrix::DrawForeg& frame;
        platform::DispMember loadCol, saveCol, loadInd, saveInd;
    };
    namespace kline = plotrix::drawklineaux;
    namespace ind = plotrix::drawindaux;
    for (Facade f : {Facade{*k.aux, k.frame(), kline::kLoadColFont, kline::kSaveColFont, kline::kLoadInd, kline::kSaveInd},
                     Facade{*i.aux, i.frame(), ind::kLoadColFont, ind::kSaveColFont, ind::kLoadInd, ind::kSaveInd}}) {
        int32_t ok = 0;
        (*f.frame.m_ColList)[1][3] = 0x123456;
        // The outcome comes back through the last argument: -1 for success and 0 for failure.
        f.aux.call(f.saveCol, {Variant(skin), Variant::byRef(&ok)});
        EXPECT_EQ(ok, -1);
        (*f.frame.m_ColList)[1][3] = 0;
        // The colour was set to 0 after saving, so 0x123456 can return only from the file.
        f.aux.call(f.loadCol, {Variant(skin), Variant::byRef(&ok)});
        EXPECT_EQ(ok, -1);
        EXPECT_EQ((*f.frame.m_ColList)[1][3], 0x123456u);
        // The variable still holds -1 from the load before, so the 0 below must have been written
        // by this call.
        f.aux.call(f.loadCol, {Variant(missing), Variant::byRef(&ok)});
        EXPECT_EQ(ok, 0);
        EXPECT_EQ((*f.frame.m_ColList)[1][3], 0x123456u) << "a failed load changes nothing";

        f.aux.call(f.saveInd, {Variant(params), Variant::byRef(&ok)});
        EXPECT_EQ(ok, -1);
        f.aux.call(f.loadInd, {Variant(params), Variant::byRef(&ok)});
        EXPECT_EQ(ok, -1);
        f.aux.call(f.loadInd, {Variant(missing), Variant::byRef(&ok)});
        EXPECT_EQ(ok, 0);
    }
    auto* overlay = static_cast<plotrix::DrawInd*>(k.ctrl->charts().pane(0x80));
    // The overlay still has its parameters after the last load, which failed.
    EXPECT_GT(overlay->params().allCount(), 0);
}

// Answers the skin editor the next time it opens: OK after changing colour 5, or Cancel.
void answerSkinEditor(bool accept)
{
    // A zero timer fires once an event loop runs, and here that is the loop of the modal dialog.
    // It must therefore be set before the call that opens the dialog.
    QTimer::singleShot(0, [accept] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* editor = dynamic_cast<plotrix::Dlg_DefSkinEdit*>(dlg);
        ASSERT_NE(editor, nullptr);
        if (!accept) {
            editor->reject();
            return;
        }
        std::vector<platform::COLORREF> colors = editor->colors();
        // A position in the flat colour list: 5 less the 4 colours of group 0 gives entry 1 of
        // group 1.
        colors[5] = 0x00ABCDEF;
        editor->SetColorList(colors);
        editor->accept();
    });
}

TEST(ChartFacade, SkinEditorChangesNothingOnCancelAndKeepsNoFileBehind)
{
    KLineChart f(kKLineChart);
    f.load(50, 0, 50);
    const std::filesystem::path cwd = std::filesystem::current_path();
    // Counts each entry of a folder, subfolders included, without going into them.
    auto filesIn = [](const std::filesystem::path& d) {
        size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(d); it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    };
    const size_t before = filesIn(cwd);
    // A copy and not a reference, so that a change made by a cancelled edit would show.
    const plotrix::ColorGroups colours = *f.frame().m_ColList;
    answerSkinEditor(false);
    // The first edit passes the control's address and the second passes 0; the editor must open
    // for both.
    f.aux->call(plotrix::drawklineaux::kEditSkin, {Variant(addr(f.ctrl.get()))});
    EXPECT_EQ(*f.frame().m_ColList, colours);

    // Colour 5 is entry 1 of group 1 (groups of 4, 8, ...).
    answerSkinEditor(true);
    f.aux->call(plotrix::drawklineaux::kEditSkin, {Variant(int64_t(0))});
    EXPECT_EQ((*f.frame().m_ColList)[1][1], 0x00ABCDEFu);
    // A new colour alone would not change the lines drawn, since the pens hold colours of their
    // own.
    EXPECT_EQ(f.frame().m_PenList->at(1).at(1).color(), platform::toQColor(0x00ABCDEF)) << "pens made again";
    EXPECT_EQ(filesIn(cwd), before) << "no file left in the current folder";
}

// Answers the parameter dialog the next time it opens: a double click on the indicator with
// id `pick`, or Esc (-1).
void answerParamDialog(int pick)
{
    QTimer::singleShot(0, [pick] {
        auto* dlg = dynamic_cast<plotrix::IndSetDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        if (pick < 0) {
            dlg->reject();
            return;
        }
        QListWidget* list = dlg->indicatorList();
        for (int row = 0; row < list->count(); ++row) {
            // The row's data is an index into the captions, so the match does not depend on the
            // order of the rows.
            const size_t i = list->item(row)->data(Qt::UserRole).toULongLong();
            if ((*dlg->m_pCaptions)[i].Id == pick) {
                // The row is made current first because OnDblClkInd() is given no row of its own.
                list->setCurrentRow(row);
                dlg->OnDblClkInd();
                return;
            }
        }
        ADD_FAILURE() << "indicator " << pick << " not offered";
        // The dialog must be closed even when the indicator is missing, otherwise the call that
        // opened it would never return.
        dlg->reject();
    });
}

TEST(ChartFacade, ParameterDialogPicksTheIndicatorOfEitherChart)
{
    KLineChart k(kKLineChart);
    k.load(80, 0, 80);
    plotrix::DrawKLine& overlay = *k.ctrl->charts().pane(0x80);
    // The type is copied before the dialog opens, to compare with after Esc.
    const uint8_t shown = overlay.m_LineType;
    k.aux->call(plotrix::drawklineaux::kSetInd, {Variant(false)}); // no dialog (one would wait here for an answer)
    answerParamDialog(-1);
    k.aux->call(plotrix::drawklineaux::kSetInd, {Variant(true)});
    EXPECT_EQ(overlay.m_LineType, shown) << "Esc keeps the indicator";
    // Each answer serves one opening of the dialog, so a new one is queued before each call that
    // opens it.
    answerParamDialog(plotrix::OvBBI);
    k.aux->call(plotrix::drawklineaux::kSetInd, {Variant(true)});
    EXPECT_EQ(overlay.m_LineType, plotrix::OvBBI);

    IndChart i(kIndicatorChart);
    i.load(80, 0, 80);
    answerParamDialog(plotrix::ScMACD);
    i.aux->call(plotrix::drawindaux::kSetInd, {Variant(true)});
    // In this chart the pick goes to the sub-chart pane, bit 0x20, and not to an overlay.
    EXPECT_EQ(i.ctrl->charts().pane(0x20)->m_LineType, plotrix::ScMACD);
    EXPECT_TRUE(i.aux->get(plotrix::drawindaux::kIsShowInd).toBool());
}

// Follows the data window from opening to closing, with a colour file loaded while it is open.
TEST(ChartFacade, DataWindowOpensFromTheFacadeAndTakesLoadedColours)
{
    KLineChart f(kKLineChart);
    f.load(80, 0, 80);
    f.aux->call(plotrix::drawklineaux::kCheckPrLine, {});
    plotrix::DrawDataDlg* dlg = f.ctrl->klineDataDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_Shown, 1);

    const std::u16string skin = plotrixtest::scratchPath("facade-datawin.clf");
    int32_t ok = 0;
    (*f.frame().m_ColList)[2][4] = 0x00345678;
    f.aux->call(plotrix::drawklineaux::kSaveColFont, {Variant(skin), Variant::byRef(&ok)});
    (*f.frame().m_ColList)[2][4] = 0;
    // Emptied so that the size checked below proves the load filled the list again.
    dlg->m_Colors.clear();
    f.aux->call(plotrix::drawklineaux::kLoadColFont, {Variant(skin), Variant::byRef(&ok)});
    ASSERT_EQ(ok, -1);
    // The window holds one flat list, so its size is the count over all groups.
    ASSERT_EQ(dlg->m_Colors.size(), size_t(plotrix::kColorCount));
    EXPECT_EQ(dlg->m_Colors[4 + 8 + 4], 0x00345678u) << "colour (2, 4) in group order";

    // The same call that opened the window now closes it.
    f.aux->call(plotrix::drawklineaux::kCheckPrLine, {});
    EXPECT_EQ(dlg->m_Shown, 0);
}

} // namespace
