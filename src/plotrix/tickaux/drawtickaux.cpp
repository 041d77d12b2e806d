// The intraday facade's binding: its dispatch table, binding the symbols, the last-price poll
// and the chart's switches.

#include "plotrix/tickaux/drawtickaux.h"
#include "quonda/drivers/dispids.h"

#include "plotrix/common/address.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/drawtickind.h"
#include "plotrix/intraday/drawtickwall.h"

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::Variant;

namespace {

// Binds the intraday chart of one control to a main and a reference symbol and exposes its
// switches through a dispatch table. Binding closes the old registration, opens a new one and
// hands it to TickChange with tick 0, which loads the minutes. State lives in the control and its
// panes, so the methods first fetch the chart through main() or pane() and do nothing, or return a
// neutral value, while there is none. A symbol without a last price also starts a timer that
// repaints the chart once a price arrives.
constexpr platform::UINT_PTR kPollTimer = 1;

// A boolean argument: true when its low 16 bits are not 0.
bool lowWord(const Variant& v) { return (v.toInt64() & 0xFFFF) != 0; }

} // namespace

CDrawTickAux::CDrawTickAux() : PanelAux(kSymbolAuxOnly)
{
    // The callback captures this, so the window must not outlive the facade; owning it through
    // poll_ ensures that.
    poll_ = std::make_unique<platform::MsgWnd>(nullptr, [this](platform::UINT msg, platform::WPARAM id, platform::LPARAM) {
        if (msg == platform::WM_TIMER && id == kPollTimer)
            onPoll();
        return platform::LRESULT(0);
    });
    // This first call also creates the set before the constructor ends, so even a facade with
    // static lifetime is destroyed before the set it erases itself from.
    liveFacades().insert(this);
    bindOcxHandle(drawtickaux::kOcxHandle, true);
    // Both file calls succeed as dispatch calls and report false, whatever the argument.
    addMethod(drawtickaux::kSaveFile, 1, [](platform::Args) { return Variant(false); });
    addMethod(drawtickaux::kLoadFile, 1, [](platform::Args) { return Variant(false); });
    bindMethod(drawtickaux::kSetSymList, &CDrawTickAux::SetSymList);
    bindMethod(drawtickaux::kSetLineType, &CDrawTickAux::SetLineType);
    bindMethod(drawtickaux::kTickChange, &CDrawTickAux::TickChange);
    bindMethod(drawtickaux::kAveLine, &CDrawTickAux::AveLine);
    bindMethod(drawtickaux::kSetMaketSymList, &CDrawTickAux::SetMaketSymList);
    bindMethod(drawtickaux::kGetData, &CDrawTickAux::GetData);
    bindMethod(drawtickaux::kEditSkin, &CDrawTickAux::EditSkin);
    bindMethod(drawtickaux::kLoadColFont, &CDrawTickAux::LoadColFont);
    bindMethod(drawtickaux::kSaveColFont, &CDrawTickAux::SaveColFont);
    addProperty(
        drawtickaux::kIsShowAve,
        [this] {
            const auto* ind = static_cast<const DrawTickInd*>(pane(ChartPanes::TickInd));
            return Variant(ind != nullptr && ind->IsShowAve != 0);
        },
        [this](const Variant& v) {
            // Only the flag is stored; AveLine is the call that also asks for a repaint.
            if (auto* ind = static_cast<DrawTickInd*>(pane(ChartPanes::TickInd)))
                ind->IsShowAve = lowWord(v) ? 1 : 0;
            return true;
        });
    addProperty(
        drawtickaux::kIsShowLay, [this] { return Variant(main() != nullptr && main()->m_ShowLay != 0); },
        [this](const Variant& v) {
            if (DrawTick* m = main()) {
                m->m_ShowLay = lowWord(v) ? 1 : 0;
                ctrl_->Invalidate();
            }
            return true;
        });
    bindMethod(drawtickaux::kGetLineType, &CDrawTickAux::GetLineType);
    addProperty(
        drawtickaux::kDrawTickType, [this] { return Variant(GetDrawTickType()); },
        [this](const Variant& v) {
            // Only the low 8 bits are kept, so 257 arrives as 1.
            PutDrawTickType(uint8_t(v.toInt64()));
            return true;
        });
    bindMethod(drawtickaux::kSetDrawDef, &CDrawTickAux::SetDrawDef);
    bindMethod(drawtickaux::kSetTickData, &CDrawTickAux::SetTickData);
    addProperty(
        drawtickaux::kAutoExp, [this] { return Variant(GetAutoExp()); },
        [this](const Variant& v) {
            PutAutoExp(lowWord(v));
            return true;
        });
    addProperty(
        drawtickaux::kRunData, [this] { return Variant(GetRunData()); },
        [this](const Variant& v) {
            PutRunData(v.toInt64());
            return true;
        });
    addProperty(
        drawtickaux::kDrawVol, [this] { return Variant(drawVol_ != 0); },
        [this](const Variant& v) {
            // Kept in the facade, not in a pane, so a host can set it before a control is
            // attached.
            drawVol_ = lowWord(v) ? 1 : 0;
            return true;
        });
}

// The poll's timer goes with its window: a released facade is never called back.
CDrawTickAux::~CDrawTickAux() { liveFacades().erase(this); }

std::set<const CDrawTickAux*>& CDrawTickAux::liveFacades()
{
    static std::set<const CDrawTickAux*> facades; // the window thread's only
    return facades;
}

// The clock is set even when there is no usable chart; only the driver handles depend on main().
void CDrawTickAux::attached()
{
    // The poll runs on the control's timer clock.
    poll_->setClock(&ctrl_->timerWindow().clock());
    DrawTick* m = main();
    if (m == nullptr)
        return;
    for (quonda::TickAuxDriver* driver : {&m->m_MainTick, &m->m_RefTick})
        driver->SetOcxHandle(ctrl_->dataCentreHandle());
}

// Gate for the other methods: a non-null result also proves ctrl_ is non-null, which is why
// callers use ctrl_ without testing it again.
DrawTick* CDrawTickAux::main() const
{
    DrawTick* m = ctrl_ != nullptr ? ctrl_->charts().tick() : nullptr;
    // A chart without its symbol's TickAux object cannot load: every call leaves it alone.
    return m != nullptr && m->m_MainTick.object() != nullptr ? m : nullptr;
}

// Null when the chart is unusable or lacks that pane, so callers test the result. The casts to a
// derived pane are unchecked: the bit must match the type.
DrawTickBase* CDrawTickAux::pane(int32_t bit) const
{
    return main() != nullptr ? static_cast<DrawTickBase*>(ctrl_->charts().pane(bit)) : nullptr;
}

quonda::RegistrationCalls CDrawTickAux::registrations() const
{
    return quonda::RegistrationCalls(ctrl_ != nullptr ? ctrl_->dataCentre() : nullptr);
}

// A null list or a zero first handle returns before anything is closed, so the current symbol
// stays bound.
void CDrawTickAux::SetSymList(int64_t list, int32_t)
{
    DrawTick* m = main();
    const int64_t* handles = fromAddress<const int64_t>(list);
    if (m == nullptr || handles == nullptr || handles[0] == 0)
        return;
    const quonda::RegistrationCalls calls = registrations();
    calls.CloseHistoryData(m->m_hRegTick);
    m->m_hRegTick = calls.RegTick2(handles[0]);
    ctrl_->m_BarClockOn = 0;
    DrawDataDlg* dataDlg = ctrl_->tickDataDlg();
    if (dataDlg != nullptr)
        dataDlg->m_NotIndex = 1;
    m->m_CurMinute = 0;
    ctrl_->StartChartTimer(CPlotrixCtrl::kMinuteTimer);
    // Must come before Symbol() and GetData() below, which have to answer for the new symbol.
    m->m_MainTick.SetHandle(m->m_hRegTick);
    // Written as 0 or 1 on each bind, so changing from an index to a stock also clears the flag in
    // the three panes.
    const uint8_t index = GetIndexSymbolType(m->m_MainTick.Symbol()) == 2 ? 1 : 0;
    for (int32_t bit : {ChartPanes::TickVolLBar, ChartPanes::TickVolRBar, ChartPanes::TickCapBar})
        if (DrawTickBase* p = pane(bit))
            p->m_VolumeX1000 = index;
    if (dataDlg != nullptr && index) // an index's volumes are in thousands
        dataDlg->m_NotIndex = 0;
    ctrl_->m_DrawDef = 1;
    ctrl_->m_RefActive = 0;
    // A missing last price reads as NaN. A poll left running by the previous symbol needs no stop
    // here: its next tick finds the price, repaints once and ends.
    if (std::isnan(m->m_MainTick.GetData(kTickFieldLast)))
        poll_->setTimer(kPollTimer, kPollMs);
    TickChange(m->m_hRegTick, 0);
}

bool CDrawTickAux::polling() const { return poll_->hasTimer(kPollTimer); }

void CDrawTickAux::onPoll()
{
    // The chart can disappear while the timer runs, so it is looked up again on each tick.
    DrawTick* m = main();
    if (m == nullptr) {
        poll_->killTimer(kPollTimer);
        return;
    }
    if (std::isnan(m->m_MainTick.GetData(kTickFieldLast)))
        return; // not traded yet: poll on
    ctrl_->Invalidate();
    poll_->killTimer(kPollTimer);
}

// Unlike SetSymList, a zero first handle is not ignored: the old reference is closed and none is
// registered or loaded.
void CDrawTickAux::SetMaketSymList(int64_t list, int32_t)
{
    DrawTick* m = main();
    const int64_t* handles = fromAddress<const int64_t>(list);
    if (m == nullptr || handles == nullptr)
        return;
    const quonda::RegistrationCalls calls = registrations();
    if (DrawTick* old = ctrl_->charts().reference()) {
        calls.CloseHistoryData(old->m_hRegTick);
        // Cleared so that a closed registration cannot be loaded by the test at the end.
        old->m_hRegTick = 0;
    }
    ctrl_->AddHandle(0);
    // Looked up again because there may have been no reference before AddHandle.
    DrawTick* ref = ctrl_->charts().reference();
    if (ref == nullptr)
        return;
    ref->m_ShowLay = m->m_ShowLay;
    ref->m_RefTick = m->m_RefTick;
    if (handles[0] != 0)
        ref->m_hRegTick = calls.RegTick2(handles[0]);
    ref->m_TickType = m->m_TickType;
    ctrl_->m_RefActive = 1;
    // The load sets the ratio to the main symbol's first close over the reference's: 500 against
    // 16000 gives 0.03125. Main symbol 999999 is drawn unscaled, so its ratio is not reset.
    if (m->m_MainTick.Symbol() != u"999999")
        ref->m_RefRatio = 0; // until the reference's load sets it
    if (ref->m_hRegTick != 0)
        TickChange(ref->m_hRegTick, 0);
}

double CDrawTickAux::GetData(int16_t field) const
{
    const DrawTick* m = main();
    return m != nullptr ? m->m_MainTick.GetData(field) : std::nan("");
}

// Needs only a control, not a loaded chart. The low 16 bits decide, so 0x10000 counts as off.
void CDrawTickAux::SetDrawDef(int64_t on)
{
    if (ctrl_ != nullptr)
        ctrl_->m_DrawDef = (on & 0xFFFF) != 0 ? 1 : 0;
}

bool CDrawTickAux::GetAutoExp() const
{
    const DrawTick* m = main();
    return m != nullptr && m->m_MainTick.AutoExp();
}

void CDrawTickAux::PutAutoExp(bool on)
{
    DrawTick* m = main();
    if (m == nullptr)
        return;
    m->m_MainTick.SetAutoExp(on);
    ctrl_->m_AutoExp = on ? 1 : 0;
    // The setting can change the number of minutes on the axis, so a full reload is needed: 300
    // minutes with a reference opening 15 minutes earlier become 315.
    TickChange(m->m_hRegTick, 0);
}

void CDrawTickAux::AveLine()
{
    if (auto* ind = static_cast<DrawTickInd*>(pane(ChartPanes::TickInd))) {
        ind->IsShowAve = ind->IsShowAve ? 0 : 1;
        ctrl_->Invalidate();
    }
}

// SetLineType writes the same value to the wall and both bars, so the wall answers for all three.
uint8_t CDrawTickAux::GetLineType() const
{
    const DrawTickBase* wall = pane(ChartPanes::TickWall);
    return wall != nullptr ? wall->m_LineType : 0;
}

void CDrawTickAux::SetLineType(uint8_t lineType)
{
    DrawTick* m = main();
    if (m == nullptr)
        return;
    for (int32_t bit : {ChartPanes::TickWall, ChartPanes::TickLBar, ChartPanes::TickRBar})
        if (DrawTickBase* p = pane(bit))
            p->m_LineType = lineType;
    refit(*m);
}

uint8_t CDrawTickAux::GetDrawTickType() const
{
    const DrawTick* m = main();
    return m != nullptr ? m->m_TickType : 0;
}

void CDrawTickAux::PutDrawTickType(uint8_t type)
{
    DrawTick* m = main();
    if (m == nullptr)
        return;
    m->m_TickType = type;
    for (int32_t bit : {ChartPanes::TickWall, ChartPanes::TickLBar, ChartPanes::TickRBar})
        if (DrawTickBase* p = pane(bit))
            p->m_TickType = type;
    // A hidden reference keeps its old type; SetMaketSymList copies the main chart's type when a
    // reference is bound.
    if (DrawTick* ref = ctrl_->charts().reference(); ref && ref->m_ShowLay)
        ref->m_TickType = type;
    refit(*m);
}

// With 270 points on the axis, 100 records are refused and 270 accepted. The lower bound of 1
// refuses zero or negative counts while the chart is still empty.
void CDrawTickAux::SetTickData(int64_t records, int32_t count)
{
    DrawTick* m = main();
    const _HISDATA* source = fromAddress<const _HISDATA>(records);
    // The panes read m_BarCount minutes (the count stays): a shorter array would send them
    // past its end.
    if (m == nullptr || source == nullptr || count < std::max(1, m->m_BarCount))
        return;
    m->CopyMinutes(count, source);
    // The panes hold plain pointers to the main pane's minutes, so they are handed the current one
    // after the copy, before anything reads or paints them.
    for (DrawTickBase* p : ctrl_->charts().tickPanes())
        p->m_MinData = m->m_MinData;
    ctrl_->charts().ShareCurMinute();
    // Ranges are fitted after sharing and before the repaint, volume included, since the new
    // records replace volumes as well as prices.
    fitRanges(*m, true);
    ctrl_->Invalidate();
}

} // namespace plotrix
