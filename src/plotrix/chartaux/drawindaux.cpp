/*
 * Answers a host's calls for a chart control whose main pane is an indicator sub-chart. The
 * constructor ties dispatch numbers to methods, and the overrides hand the shared base class this
 * chart's pane, parameter store, captions and bar readers. Panes are looked up through the control
 * on each call rather than kept, so a facade without a control finds null. The overrides that use
 * pane() or frame() directly need a bound control with its panes in place.
 */
#include "plotrix/chartaux/drawindaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/indicators/subchart.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/subchart/indicators.h"

#include "quonda/history/dailystats.h"

#include <algorithm>

namespace plotrix {

using platform::Variant;

namespace {

// The second-kind history of a day chart: one daily market-data record per bar.
constexpr uint16_t kDailyStats = 1;

} // namespace

CDrawIndAux::CDrawIndAux() : BarChartAux(Readers::ChartAndQuote, LiveBars::RecordRule::Indicator)
{
    using namespace drawindaux;
    bindShared({.editSkin = kEditSkin, .loadColFont = kLoadColFont, .saveColFont = kSaveColFont, .histLong = kHisLong,
                .getCycleType = kGetCycleType, .minInfo = kMinInfo, .setBtnMove = kSetBtnMove, .drdType = kDrdType,
                .interValBig = kInterValBig, .saveInd = kSaveInd, .loadInd = kLoadInd});
    bindMethod(kSetLineType, &CDrawIndAux::SetLineType);
    bindMethod(kSetCrossLine, &CDrawIndAux::SetCrossLine);
    bindMethod(kGetLineType, &CDrawIndAux::GetLineType);
    addProperty(kIsShowInd, [this] { return Variant(GetIsShowInd()); },
                setter<bool>([this](bool on) { PutIsShowInd(on); }));
    bindMethod(kSetInd, &CDrawIndAux::SetInd);
}

Indicators* CDrawIndAux::pane() const
{
    // The cast relies on the SubChart slot holding an Indicators pane.
    return ctrl() != nullptr ? static_cast<Indicators*>(ctrl()->charts().pane(ChartPanes::SubChart)) : nullptr;
}

DrawQuerybar* CDrawIndAux::querybar() const
{
    return ctrl() != nullptr ? ctrl()->charts().querybar() : nullptr;
}

DrawKLine* CDrawIndAux::mainPane() const { return pane(); }

DrawKLine* CDrawIndAux::indicatorPane() const { return pane(); }

const std::vector<_INDCAP>* CDrawIndAux::indicatorCaptions() const
{
    const Indicators* p = pane();
    return p != nullptr ? &p->m_Captions : nullptr;
}

BarPublisher CDrawIndAux::publisher() const
{
    // The frame and the sub-chart pane are dereferenced here, so both must exist. The third
    // argument is the date axis, which this facade passes as null; the query bar joins only when
    // there is one.
    BarPublisher pub(*frame(), *pane(), nullptr);
    if (DrawQuerybar* q = querybar())
        pub.addReader(*q);
    return pub;
}

IndParamSet* CDrawIndAux::paramStore() const
{
    Indicators* p = pane();
    return p != nullptr ? &p->params() : nullptr;
}

std::span<const ParamDefault> CDrawIndAux::paramDefaults() const { return subChartDefaults(); }

void CDrawIndAux::symbolChanging() { pane()->m_CycleType = cycle_; }

void CDrawIndAux::cycleChanged() { pane()->m_CycleType = cycle_; }

void CDrawIndAux::showSymbol(const std::u16string& name, const std::u16string& code, bool fromTicks)
{
    (void)name;
    // A tick leaves the stored code as it is.
    if (fromTicks)
        return;
    Indicators& p = *pane();
    // At most 259 characters are taken so the last of the 260 places stays a terminator: a
    // 300-character code is cut to 259 and one zero follows, a 4-character code is followed by 256
    // zeros.
    const size_t n = std::min(code.size(), size_t(259));
    std::copy_n(code.data(), n, p.m_SymbolCode);
    std::fill(p.m_SymbolCode + n, p.m_SymbolCode + 260, u'\0');
}

void CDrawIndAux::historyRead()
{
    int32_t count = 0;
    // NDataPtr sets count to 0 when it has no records, so the pane then gets a null address with a
    // zero count and drops the previous symbol's data.
    const auto* records = fromAddress<const _NHISDATA>(history_.NDataPtr(kDailyStats, count));
    pane()->m_MarketData.Set(records, count);
}

void CDrawIndAux::fitFrame(bool bottomOnly)
{
    _CHARTVIEW& v = *frame()->m_View;
    const RectL client = RectL::of(ctrl()->rect());
    // With bottomOnly the left, top and right edges stay as they were.
    if (bottomOnly)
        v.PaneRect.bottom = client.bottom;
    else
        v.PaneRect = client;
}

void CDrawIndAux::SetLineType(uint8_t type)
{
    if (!ready())
        return;
    pane()->m_LineType = type;
    rangesAndRepaint();
}

void CDrawIndAux::GetLineType(uint8_t* type) const
{
    if (type != nullptr && pane() != nullptr)
        *type = pane()->m_LineType;
}

void CDrawIndAux::SetCrossLine(int64_t data)
{
    const auto* on = fromAddress<const uint8_t>(data);
    DrawQuerybar* q = querybar();
    // A null address leaves the switch as it is; it does not mean off.
    if (on == nullptr || q == nullptr || frame() == nullptr)
        return;
    // The cross-hair is drawn over the control's screen copy by its next paint; the query bar
    // keeps drawing through the chart's shared memory image and never holds a window's DC.
    q->m_CrossLine = *on;
    ctrl()->update();
}

bool CDrawIndAux::GetIsShowInd() const
{
    return ctrl() != nullptr && ctrl()->m_ShowInd != 0;
}

void CDrawIndAux::PutIsShowInd(bool on)
{
    if (ctrl() != nullptr)
        ctrl()->m_ShowInd = on ? 1 : 0;
}

void CDrawIndAux::SetInd(bool show)
{
    if (ctrl() == nullptr)
        return;
    // Turning the flag off needs no ready chart and leaves m_CurParams pointing where it did.
    if (!show) {
        ctrl()->m_ShowInd = 0;
        return;
    }
    if (!ready())
        return;
    ctrl()->m_ShowInd = 1;
    // This is the address of the pane's own parameter set, not a copy, and it is in place before
    // the dialog opens.
    ctrl()->m_CurParams = paramStore();
    runParamDialog();
}

} // namespace plotrix
