/*
 * Answers a host's calls for a K-line chart control and keeps the control's helpers in step with
 * the chart. The base class drives symbol, cycle, history and tick changes through the overrides,
 * which pass them on to the overlay pane, date axis, query bar, data window and the control's copy
 * of the bars. Helpers are looked up on each call, and those that may be missing are checked for
 * null. Overrides that use ctrl() directly need a bound control.
 */
#include "plotrix/chartaux/drawklineaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/indicators/overlay.h"
#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/panes/drawind.h"

#include <algorithm>
#include <cstring>

namespace plotrix {

using platform::Variant;

namespace {

// The symbol record of SetSymBolInfo.
struct SymbolInfoRecord {
    char16_t code[260];
    char16_t name[260];
    uint8_t decimals;
};
// The host's record is read in place through a cast, so the layout must match byte for byte: 260
// two-byte characters put name at 520, and 260 more put decimals at 1040.
static_assert(offsetof(SymbolInfoRecord, name) == 520 && offsetof(SymbolInfoRecord, decimals) == 1040);

// The per-bar hooks: each bar the K-line pane draws (class type 0) and each frame drawing (1)
// reach the host as OnDrawItem of the control whose address is the hook's data.
bool reportBar(DrawItemInfo* info, uint64_t control)
{
    // The hook's data is the control's address as stored by bound(), so the control must still
    // exist whenever a pane draws.
    fromAddress<CPlotrixCtrl>(int64_t(control))->FireDrawItem(*info, 0);
    return true;
}

bool reportFrame(DrawItemInfo* info, uint64_t control)
{
    fromAddress<CPlotrixCtrl>(int64_t(control))->FireDrawItem(*info, 1);
    return true;
}

void copyText(char16_t (&to)[260], const std::u16string& text)
{
    // Taking the array by reference fixes its size at 260. One place is kept for the terminator,
    // and the rest is zeroed so no tail of a longer earlier text remains: "2330" copies 4
    // characters and clears 256.
    const size_t n = std::min(text.size(), size_t(259));
    std::copy_n(text.data(), n, to);
    std::fill(to + n, to + 260, u'\0');
}

} // namespace

CDrawKLineAux::CDrawKLineAux() : BarChartAux(Readers::Chart, LiveBars::RecordRule::KLine)
{
    using namespace drawklineaux;
    bindShared({.editSkin = kEditSkin, .loadColFont = kLoadColFont, .saveColFont = kSaveColFont, .histLong = kHistLong,
                .getCycleType = kGetCycleType, .minInfo = kMinInfo, .setBtnMove = kSetBtnMove, .drdType = kDrdType,
                .interValBig = kInterValBig, .saveInd = kSaveInd, .loadInd = kLoadInd});
    bindMethod(kSetLineType, &CDrawKLineAux::SetLineType);
    bindMethod(kCheckPrLine, &CDrawKLineAux::CheckPrLine);
    // DrawLinePtr writes nothing: the caller's variable stays as it was.
    addMethod(kDrawLinePtr, 1, [](platform::Args) { return Variant(); });
    bindMethod(kGetKLineType, &CDrawKLineAux::GetKLineType);
    bindMethod(kGetIndLineType, &CDrawKLineAux::GetIndLineType);
    addProperty(kIsShowDown, [this] { return Variant(GetIsShowDown()); },
                setter<bool>([this](bool on) { PutIsShowDown(on); }));
    bindMethod(kSetDrawDef, &CDrawKLineAux::SetDrawDef);
    bindMethod(kSetSymBolInfo, &CDrawKLineAux::SetSymBolInfo);
    bindMethod(kSetInd, &CDrawKLineAux::SetInd);
}

DrawKLine* CDrawKLineAux::mainPane() const
{
    return ctrl() != nullptr ? ctrl()->charts().kline() : nullptr;
}

DrawInd* CDrawKLineAux::overlay() const
{
    return ctrl() != nullptr ? static_cast<DrawInd*>(ctrl()->charts().pane(ChartPanes::Overlay)) : nullptr;
}

DrawDateBar* CDrawKLineAux::dateBar() const
{
    return ctrl() != nullptr ? ctrl()->charts().dateBar() : nullptr;
}

DrawQuerybar* CDrawKLineAux::querybar() const
{
    return ctrl() != nullptr ? ctrl()->charts().querybar() : nullptr;
}

BarPublisher CDrawKLineAux::publisher() const
{
    // The frame and the K-line pane are dereferenced and must exist. The date axis is passed as a
    // pointer and may be null, and the overlay and query bar are added only when present.
    BarPublisher pub(*frame(), *mainPane(), dateBar());
    if (DrawInd* o = overlay())
        pub.addReader(*o, true);
    if (DrawQuerybar* q = querybar())
        pub.addReader(*q);
    return pub;
}

IndParamSet* CDrawKLineAux::paramStore() const
{
    DrawInd* o = overlay();
    return o != nullptr ? &o->params() : nullptr;
}

std::span<const ParamDefault> CDrawKLineAux::paramDefaults() const { return overlayDefaults(); }

void CDrawKLineAux::storeUnit(int32_t unit)
{
    // The unit lives in the control, where unit() reads it back; an existing data window gets its
    // own copy.
    ctrl()->m_SymbolUnit = unit;
    if (DrawDataDlg* dlg = ctrl()->klineDataDlg())
        dlg->m_Unit = unit;
}

DrawKLine* CDrawKLineAux::indicatorPane() const { return overlay(); }

const std::vector<_INDCAP>* CDrawKLineAux::indicatorCaptions() const
{
    const DrawInd* o = overlay();
    return o != nullptr ? &o->m_Captions : nullptr;
}

void CDrawKLineAux::historyPublished()
{
    // The data window shows the new bars; an index's window has no turnover line.
    if (DrawDataDlg* dlg = ctrl()->klineDataDlg())
        dlg->m_NotIndex = series().isIndex() ? 0 : 1;
    // The refresh comes after the index flag, so the window is refreshed with the flag of the new
    // series.
    ctrl()->RefreshDataDlg();
}

void CDrawKLineAux::colFontLoaded()
{
    // The data window takes the K-line pane's colours and shows the cursor's bar again.
    DrawDataDlg* dlg = ctrl()->klineDataDlg();
    const DrawKLine* k = mainPane();
    if (dlg == nullptr || k == nullptr || k->m_ColList == nullptr)
        return;
    // The groups are joined end to end in their own order. With leading groups of 4 and 8 colours,
    // entry 4 of group 2 lands at 4 + 8 + 4 = 16.
    dlg->m_Colors.clear();
    for (const auto& group : *k->m_ColList)
        dlg->m_Colors.insert(dlg->m_Colors.end(), group.begin(), group.end());
    ctrl()->TrackCursor(0, 0, 0);
}

void CDrawKLineAux::tickArrived()
{
    if (DrawDataDlg* dlg = ctrl()->klineDataDlg())
        dlg->m_Change = ticks_.GetData(quotefield::Change);
}

void CDrawKLineAux::SetInd(bool show)
{
    if (show)
        runParamDialog();
}

void CDrawKLineAux::CheckPrLine()
{
    if (ready())
        ctrl()->OnLButtonDblClk(0, 0);
}

int32_t CDrawKLineAux::unit() const { return ctrl()->m_SymbolUnit; }

void CDrawKLineAux::bound()
{
    // The per-bar hooks go in only once the chart has its data centre (as the readers do).
    CPlotrixCtrl& c = *ctrl();
    // Both hooks carry the same control address as a plain number. Binding again overwrites these
    // fields, so a repeated bind adds no second hook.
    const uint64_t data = uint64_t(addressOf(&c));
    if (DrawForeg* f = frame()) {
        f->m_DrawItemProc = reportFrame;
        f->m_DrawItemData = data;
    }
    if (DrawKLine* k = mainPane()) {
        k->m_DrawItemProc = reportBar;
        k->m_DrawItemData = data;
    }
}

void CDrawKLineAux::showCycle(int32_t cycle)
{
    uint8_t type = 0;
    // The date axis and the query bar get the same type, so both treat the bars as the same kind
    // of period.
    switch (cycle) {
    case BarSeries::MinuteCycle: type = DrawDateBar::Minutes; break;
    case BarSeries::DayCycle: type = DrawDateBar::Days; break;
    case BarSeries::WeekCycle: type = DrawDateBar::Weeks; break;
    case BarSeries::MonthCycle: type = DrawDateBar::Months; break;
    default: return; // another code leaves the axis as it is
    }
    if (DrawDateBar* d = dateBar()) {
        d->m_LineType = type;
        // Only minute bars take the control's gap, cut to 16 bits; the other cycles leave the
        // earlier sub-type in place.
        if (cycle == BarSeries::MinuteCycle)
            d->m_SubLineType = uint16_t(ctrl()->m_CycleGap);
    }
    if (DrawQuerybar* q = querybar())
        q->m_LineType = type;
}

void CDrawKLineAux::symbolChanging()
{
    // The new symbol's history has not been read yet, so the mark left by the previous symbol must
    // go.
    historyLoaded_ = false;
    // A symbol change sets this back to 1 even if the host cleared it with SetDrawDef;
    // cycleChanged does the same.
    ctrl()->m_DrawDef = 1;
    // The new symbol counts as no index until historyPublished() can ask the series.
    if (DrawDataDlg* dlg = ctrl()->klineDataDlg())
        dlg->m_NotIndex = 1;
}

void CDrawKLineAux::cycleChanged()
{
    ctrl()->m_DrawDef = 1;
}

void CDrawKLineAux::showSymbol(const std::u16string& name, const std::u16string& code, bool fromTicks)
{
    DrawInd* o = overlay();
    if (o == nullptr)
        return;
    copyText(o->m_SymbolName, name);
    // A tick may renew the name but keeps the code already shown.
    if (!fromTicks)
        copyText(o->m_SymbolCode, code);
}

void CDrawKLineAux::barsChanged(int32_t from, int32_t to, bool whole)
{
    // The drawing lines' copy of the bars follows the bars.
    std::vector<DrawLineBar>& copy = ctrl()->m_BarCopy;
    const std::vector<_DRAWLINEDATA>& lines = series().drawLines();
    // A whole change blanks the copy first, so entries outside the given range cannot keep values
    // of the old bars.
    if (whole)
        copy.assign(lines.size(), DrawLineBar{});
    // This step only grows the copy. After a partial change, a copy longer than the series keeps
    // its extra entries.
    copy.resize(std::max(copy.size(), lines.size()));
    // The range is clipped at both ends: from -1 to 5 over 3 bars copies entries 0, 1 and 2.
    // Starting at 0 or above also keeps the conversion to size_t valid.
    for (int32_t i = std::max(from, 0); i < to && size_t(i) < lines.size(); ++i) {
        const _DRAWLINEDATA& d = lines[size_t(i)];
        copy[size_t(i)] = {d.Open, d.High, d.Low, d.Close, d.Time};
    }
}

void CDrawKLineAux::SetLineType(uint8_t kline, uint8_t overlayType)
{
    if (!ready())
        return;
    // Both types are set before the single rangesAndRepaint() call, so the ranges are worked out
    // for the new pair together.
    mainPane()->m_LineType = kline;
    if (DrawInd* o = overlay())
        o->m_LineType = overlayType;
    rangesAndRepaint();
}

void CDrawKLineAux::GetKLineType(uint8_t* type) const
{
    // With no pane the caller's variable keeps its value.
    if (type != nullptr && mainPane() != nullptr)
        *type = mainPane()->m_LineType;
}

void CDrawKLineAux::GetIndLineType(uint8_t* type) const
{
    if (type != nullptr && overlay() != nullptr)
        *type = overlay()->m_LineType;
}

bool CDrawKLineAux::GetIsShowDown() const
{
    // The overlay's flag alone is read, although PutIsShowDown() also writes the query bar's;
    // without an overlay the answer is false.
    const DrawInd* o = overlay();
    return o != nullptr && o->m_IsShowDown != 0;
}

void CDrawKLineAux::PutIsShowDown(bool on)
{
    if (DrawInd* o = overlay())
        o->m_IsShowDown = on ? 1 : 0;
    if (DrawQuerybar* q = querybar())
        q->m_IsShowDown = on ? 1 : 0;
}

void CDrawKLineAux::SetDrawDef(bool on)
{
    if (ctrl() != nullptr)
        ctrl()->m_DrawDef = on ? 1 : 0;
}

void CDrawKLineAux::SetSymBolInfo(int64_t info)
{
    const auto* r = fromAddress<const SymbolInfoRecord>(info);
    if (r == nullptr || !ready())
        return;
    if (DrawInd* o = overlay()) {
        std::copy_n(r->name, 260, o->m_SymbolName);
        std::copy_n(r->code, 260, o->m_SymbolCode);
        // The copies take all 260 characters as they come, so a terminator is forced into the last
        // place in case the host filled the whole field.
        o->m_SymbolName[259] = o->m_SymbolCode[259] = u'\0';
    }
    // The decimals go to the frame's view, so they are applied even when there is no overlay pane.
    frame()->m_View->PriceFormat.valueRecord.decimals = r->decimals;
}

} // namespace plotrix
