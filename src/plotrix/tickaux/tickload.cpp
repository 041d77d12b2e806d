// The intraday facade's full loads: a symbol's minutes and averages from its TickAux into the
// main price pane, a reference symbol's minutes beside them, and what every other intraday
// pane takes of the main pane afterwards (arrays, counts, current minute, the drivers, the
// grid rows), ending in the ranges and a paint.

#include "plotrix/tickaux/drawtickaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/drawtickwall.h"
#include "quonda/drivers/record_reads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace plotrix {

namespace {

// Record times are in seconds, and a minute covers Time up to but not including Time + 60: at
// exactly Time + 60 it has ended.
constexpr int64_t kMinute = 60;
constexpr int kRefLead = 15; // minutes a reference that opens earlier (futures) leads by
// Whole-market indexes: their chart has no volume pane.
constexpr std::array<std::u16string_view, 14> kNoVolumeCodes = {
    u"899999", u"899998", u"9900", u"CO101", u"EMP99", u"GAME", u"GTSM50",
    u"TW50",   u"TWDP",   u"TWEI", u"TWINFE", u"TWIT", u"TWMC", u"TWTBI"};

// The reference price, else the last price, of a symbol.
double referenceOrLast(const quonda::TickAuxDriver& t)
{
    // A missing field reads as NaN, so the test is for NaN and not for 0. With both fields missing
    // the result is NaN as well.
    const double reference = t.GetData(kTickFieldReference);
    return std::isnan(reference) ? t.GetData(kTickFieldLast) : reference;
}

} // namespace

// The index of the last traded minute before the first gap: closes of 10, 11, NaN, 12 give 1. An
// untraded first minute gives 0, the same as when only minute 0 has traded. minutes[0] is read
// unchecked, so count must be at least 1; both loaders check that first.
int32_t CDrawTickAux::currentMinute(const _HISDATA* minutes, int32_t count)
{
    if (std::isnan(minutes[0].Close))
        return 0;
    for (int32_t i = 1; i < count; ++i)
        if (std::isnan(minutes[i].Close))
            return i - 1;
    return count - 1;
}

bool CDrawTickAux::isIndexVolume(const std::u16string& code) const
{
    return std::find(kNoVolumeCodes.begin(), kNoVolumeCodes.end(), code) != kNoVolumeCodes.end();
}

// Loads whichever symbol the registration belongs to, then hands the result to the other panes
// through share(). When a loader returns false, share() is skipped and the panes keep the arrays
// and counts they already have.
void CDrawTickAux::fullLoad(int64_t registration)
{
    DrawTick* m = main();
    if (m == nullptr || registration == 0)
        return;
    DrawTick* ref = ctrl_->charts().reference();
    if (registration == m->m_hRegTick) {
        if (!loadMain(*m))
            return;
    } else if (ref != nullptr && registration == ref->m_hRegTick) {
        if (!loadReference(*m, *ref, registration))
            return;
    }
    share(*m);
}

bool CDrawTickAux::loadMain(DrawTick& m)
{
    quonda::TickAuxDriver& t = m.m_MainTick;
    // The order matters: the driver is set to the registration, refreshed and asked for 60-second
    // minutes before the pointers and the count are read.
    t.SetHandle(m.m_hRegTick);
    t.UpDate();
    t.MakeMinute(60, 0);
    _HISDATA* minutes = fromAddress<_HISDATA>(t.MinutePtr());
    const double* averages = fromAddress<const double>(t.AvgPtr());
    const int32_t count = t.MinuteCount();
    const quonda::SymbolAuxDriver& symbolAux = ctrl_->symbolAux();
    const int64_t hInfo = t.HandleInfo();
    symbolAux.put_Handle(hInfo);
    // The old arrays stay whole (with their count) until the new ones are taken.
    if (minutes == nullptr || averages == nullptr)
        return false;
    if (symbolAux && m.m_View != nullptr) {
        KtFormatValue& f = m.m_View->PriceFormat.valueRecord;
        const quonda::PriceFormat read = quonda::readPriceFormat(symbolAux, hInfo);
        f.decimals = read.decimals;
        f.fractionDenominator = read.fractionDenominator;
        f.fractionDigits = read.fractionDigits;
    }
    if (count < 1)
        return false;

    // Noted before CopyMinutes, because afterwards m_MinData is set on a first load too and the
    // two cases look alike.
    const bool reload = m.m_MinData != nullptr;
    m.m_CurMinute = currentMinute(minutes, count);
    // The data centre's arrays are the symbol's own: the chart works on copies.
    m.CopyMinutes(count, minutes);
    m.CopyAverages(count, averages);
    m.m_BarCount = count;
    if (reload)
        fillPastMinutes(m);
    _HISDATA& first = m.m_MinData[0];
    // Taken before the untraded first minute is filled below, so on a first load m_FirstClose can
    // be NaN.
    m.m_FirstClose = first.Close;
    m.m_FirstTime = first.Time;
    const double reference = t.GetData(kTickFieldReference);
    if (std::isnan(first.Close)) {
        first.Open = first.High = first.Low = first.Close = reference;
        first.Volume = 0;
    }
    // The first bar is stretched to take in the reference price: with a reference of 100 and a bar
    // of 98 to 99, the high becomes 100. A NaN reference fails both comparisons and changes
    // nothing.
    if (reference > first.High)
        first.High = reference;
    if (reference < first.Low)
        first.Low = reference;
    // Minutes that have only a close, such as those fillPastMinutes filled, become flat bars
    // without volume. The current minute is left out.
    for (int32_t i = 1; i < m.m_CurMinute; ++i) {
        _HISDATA& r = m.m_MinData[i];
        if (std::isnan(r.Open)) {
            r.Open = r.High = r.Low = r.Close;
            r.Volume = 0;
        }
    }
    // Comes after all the filling above, so that the drawing lines copy the completed bars.
    rebuildDrawLines(m);
    DrawTick* ref = ctrl_->charts().reference();
    if (t.Symbol() == u"999999" && ref != nullptr && m.m_RefMinData != nullptr && m.m_RefTick.Symbol() != u"FITX")
        m.m_RefRatio = ref->m_RefRatio = 1; // an index against another index: drawn unscaled
    return true;
}

// Moves m_CurMinute (c is a reference to it) up to the exchange clock and carries the last close
// and average over minutes without a trade. With minute 5 at 09:05 and the clock at 09:08:10,
// empty minutes 6 and 7 are filled, c stops at 8, and an empty 8 is stepped back to 7. It needs
// the copied arrays and m_BarCount in place.
void CDrawTickAux::fillPastMinutes(DrawTick& m)
{
    const int64_t now = ctrl_->exchangeTime();
    _HISDATA* minutes = m.m_MinData;
    double* averages = m.m_AvgData;
    int32_t& c = m.m_CurMinute;
    while (now >= minutes[c].Time + kMinute) {
        if (std::isnan(minutes[c].Close)) {
            if (c == 0) {
                minutes[0].Close = averages[0] = referenceOrLast(m.m_MainTick);
            } else {
                minutes[c].Close = minutes[c - 1].Close;
                averages[c] = averages[c - 1];
            }
        }
        // Checked before the step, so c never leaves the arrays once the clock is past the last
        // minute.
        if (c >= m.m_BarCount - 1)
            break;
        ++c;
    }
    if (c > 0 && std::isnan(minutes[c].Close))
        --c; // the forming minute is not counted
}

void CDrawTickAux::rebuildDrawLines(const DrawTick& m)
{
    std::vector<DrawLineBar>& lines = ctrl_->m_BarCopy;
    lines.assign(size_t(m.m_BarCount), DrawLineBar{});
    for (int32_t i = 0; i < m.m_BarCount; ++i) {
        const _HISDATA& r = m.m_MinData[i];
        DrawLineBar& d = lines[size_t(i)];
        d = {r.Open, r.High, r.Low, r.Close, r.Time};
        // The previous line is already filled, so a close carries through a whole run of empty
        // minutes: 10, NaN, NaN becomes 10, 10, 10. Each bar keeps its own time.
        if (i > 0 && std::isnan(r.Close))
            d.Open = d.High = d.Low = d.Close = lines[size_t(i - 1)].Close;
    }
}

bool CDrawTickAux::loadReference(DrawTick& m, DrawTick& ref, int64_t registration)
{
    ref.m_RefTick = m.m_RefTick;
    quonda::TickAuxDriver& t = ref.m_RefTick;
    t.SetHandle(registration);
    t.UpDate();
    t.MakeMinute(60, 0);
    const _HISDATA* minutes = fromAddress<const _HISDATA>(t.MinutePtr());
    const int32_t count = t.MinuteCount();
    if (count < 1)
        return false;
    ref.m_BarCount = count;
    // A count without minutes still returns true, so share() runs with the ratio and the earlier
    // reference minutes unchanged.
    if (minutes == nullptr)
        return true;
    m.CopyRefMinutes(count, minutes);
    ref.m_RefMinData = m.m_RefMinData;
    ref.m_CurMinute = currentMinute(m.m_RefMinData, count);
    if (m.m_MinData != nullptr && m.m_BarCount > 0) {
        const double base = m.m_RefMinData[0].Close;
        if (std::isnan(m.m_MinData[0].Close))
            m.m_MinData[0].Close = m.m_MainTick.GetData(kTickFieldReference);
        // The factor that brings the reference's first close onto the main symbol's: 50 against
        // 20000 gives 0.0025.
        m.m_RefRatio = ref.m_RefRatio = m.m_MinData[0].Close / base;
    }
    return true;
}

// The panes hold pointers to the main pane's arrays, not copies, so this must run again whenever
// those arrays are replaced or grown.
void CDrawTickAux::shareArrays(DrawTick& m)
{
    for (DrawTickBase* p : ctrl_->charts().tickPanes())
        p->m_MinData = m.m_MinData;
    if (DrawTickBase* ind = pane(ChartPanes::TickInd))
        ind->m_AvgData = m.m_AvgData;
}

void CDrawTickAux::share(DrawTick& m)
{
    const std::vector<DrawTickBase*> others = ctrl_->charts().tickPanes();
    for (DrawTickBase* p : others) {
        p->m_MainTick = m.m_MainTick;
        p->m_BarCount = m.m_BarCount;
    }
    shareArrays(m);
    ctrl_->charts().ShareCurMinute();
    // Must follow the loop above, since it overrides the bar counts and the date bar's m_MainTick
    // set there.
    if (DrawTick* ref = ctrl_->charts().reference())
        shareReference(m, *ref);
    layoutGrid(m);
    if (ctrl_->m_DrawDef && m.m_MinData != nullptr) {
        fitRanges(m, true);
        ctrl_->m_LayoutReady = 1;
        ctrl_->Invalidate();
    }
}

void CDrawTickAux::shareReference(DrawTick& m, DrawTick& ref)
{
    const bool shown = ctrl_->m_RefActive != 0 && m.m_ShowLay != 0;
    if (!shown)
        m.CopyRefMinutes(0, nullptr);
    ref.m_MainTick = m.m_MainTick;
    ref.m_FirstClose = m.m_FirstClose;
    ref.m_FirstTime = m.m_FirstTime;
    const int32_t n = m.m_RefTick.MinuteCount();
    // The panes along the time axis: the reference's times when it has at least as many.
    const int32_t axisPanes[] = {ChartPanes::TickInd, ChartPanes::TickVol, ChartPanes::TickWall,
                                 ChartPanes::TickVolWall, ChartPanes::TickDateBar};
    int32_t count = n;
    if (n < m.m_BarCount || !shown) {
        // Counted from the driver, not from m_BarCount, which an earlier pass may have stretched
        // already: 270 minutes plus the lead give 285 each time, not 300 on the second load.
        count = m.m_MainTick.MinuteCount();
        if (m.m_RefMinData != nullptr && ctrl_->m_AutoExp && m.m_MinData != nullptr &&
            m.m_RefMinData[0].Time < m.m_MinData[0].Time)
            count += kRefLead;
        if (DrawTickBase* ind = pane(ChartPanes::TickInd))
            ind->m_RefTick = m.m_RefTick;
    }
    // A reference with more minutes (a longer session) or an earlier open stretches the axis
    // past the main symbol's own minutes: its arrays grow so that every pane can read them.
    if (m.ReserveMinutes(count))
        shareArrays(m);
    ref.m_MinData = m.m_MinData;
    // From here m_BarCount can exceed the symbol's own minutes. m_BarCopy is not resized with it,
    // so index that by its own size.
    m.m_BarCount = count;
    ref.m_BarCount = count;
    for (int32_t bit : axisPanes)
        if (DrawTickBase* p = pane(bit)) {
            p->m_BarCount = count;
            p->m_RefMinData = m.m_RefMinData;
        }
    for (int32_t bit : {ChartPanes::TickWall, ChartPanes::TickVolWall})
        if (DrawTickBase* p = pane(bit))
            p->m_RefTick = m.m_RefTick;
    if (DrawTickBase* times = pane(ChartPanes::TickDateBar))
        times->m_MainTick = m.m_RefTick; // its times come from the reference symbol
}

void CDrawTickAux::layoutGrid(DrawTick& m)
{
    if (m.m_CellGrid == nullptr)
        return;
    // Without volume the grid has one nested row, so code that asks for a cell of row 1 must allow
    // for its absence, as repaintStrips does.
    const bool volume = drawVol_ != 0 && !isIndexVolume(m.m_MainTick.Symbol());
    m.m_CellGrid->SetNestedRows(volume ? 2 : 1);
    m.m_CellGrid->Layout(RectL::of(ctrl_->rect()));
}

// Fits the main pane first, then the indicator and wall panes, then the reference. The tick path
// passes withVolume as false and leaves the volume range alone; a full load passes true.
void CDrawTickAux::fitRanges(DrawTick& m, bool withVolume)
{
    m.CalcRange(true);
    for (int32_t bit : {ChartPanes::TickInd, ChartPanes::TickWall})
        if (DrawTickBase* p = pane(bit))
            p->CalcRange(false);
    if (DrawTick* ref = ctrl_->charts().reference()) {
        // The reference works on the main pane's own view and range, so both lines share one price
        // scale.
        ref->m_View = m.m_View;
        ref->m_Range = m.m_Range;
        if (m.m_RefMinData != nullptr && m.m_ShowLay && ctrl_->m_RefActive) {
            ref->m_RefMinData = m.m_RefMinData;
            ref->m_TickType = m.m_TickType;
            ref->CalcRefRange();
        }
    }
    if (DrawTickBase* volume = pane(ChartPanes::TickVol); volume && withVolume)
        volume->CalcRange(true);
}

} // namespace plotrix
