/*
 * Runs the symbol, cycle, load and live-update logic that two kinds of bar chart share. SetSymList
 * and SetCycleType open registrations at the data centre and then call HistoryData and DataChange
 * with a zero record, which leads to a full load or a minute rebuild into series_, and from there
 * through publish into the panes. The same two calls with a record address, and the bar timer
 * through fillBars, change series_ by way of live_, and applyLive copies only the touched bars
 * onward. Handlers test ready() first, because the helpers below them dereference the control,
 * frame and main pane without checking.
 */
#include "plotrix/chartaux/barchartaux.h"
#include "plotrix/drivers/barchart_ids.h"

#include "plotrix/common/address.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/indicators/ind_param.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/paramdlg/indsetdlg.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/record_reads.h"

#include <algorithm>
#include <functional>

namespace plotrix {

using platform::Variant;

namespace {

// Every history registration asks for all the records the data centre holds.
constexpr int16_t kAllRecords = -1;

// The record a chart's OnData event passes for a cursor move (type 3).
struct CursorRecord {
    // Position and key state go unchanged to the control's TrackCursor.
    int32_t x;
    int32_t y;
    int32_t keys;
    int32_t unused;
    // Becomes this chart's StartIndex before the cursor is placed, so that the position refers to
    // the same first bar.
    int32_t firstVisible;
};
// The record is read straight from a raw address, so the layout must stay five 4-byte fields
// without padding: 5 * 4 = 20.
static_assert(sizeof(CursorRecord) == 20);

} // namespace

// live_ is constructed from series_, so series_ must stay declared before it in the class: members
// are built in declaration order, not in the order written here.
BarChartAux::BarChartAux(Readers readers, LiveBars::RecordRule rule) : ChartAuxBase(readers), live_(series_, rule) {}

// Rows taken from barchart:: have one number in both facades, while rows from `ids` are supplied
// by the derived facade. A writable property goes through setter<T>, so a value that does not
// convert is refused and its Put method is not called.
void BarChartAux::bindShared(const SharedIds& ids)
{
    bindOcxHandle(barchart::kOcxHandle);
    bindMethod(barchart::kSetSymList, &BarChartAux::SetSymList);
    bindMethod(barchart::kDataChange, &BarChartAux::DataChange);
    bindMethod(barchart::kHistoryData, &BarChartAux::HistoryData);
    bindMethod(barchart::kSetCycleType, &BarChartAux::SetCycleType);
    bindMethod(barchart::kSetData, &BarChartAux::SetData);
    bindMethod(barchart::kKeyDown, &BarChartAux::KeyDown);
    bindMethod(ids.editSkin, &BarChartAux::EditSkin);
    bindMethod(ids.loadColFont, &BarChartAux::LoadColFont);
    bindMethod(ids.saveColFont, &BarChartAux::SaveColFont);
    addProperty(ids.histLong, [this] { return Variant(GetHistLong()); },
                setter<uint32_t>([this](uint32_t v) { PutHistLong(v); }));
    bindMethod(ids.getCycleType, &BarChartAux::GetCycleType);
    addProperty(ids.minInfo, [this] { return Variant(GetMinInfo()); },
                setter<uint32_t>([this](uint32_t v) { PutMinInfo(v); }));
    bindMethod(ids.setBtnMove, &BarChartAux::SetBtnMove);
    addProperty(ids.drdType, [this] { return Variant(GetDrdType()); },
                setter<uint16_t>([this](uint16_t v) { PutDrdType(v); }));
    bindMethod(ids.interValBig, &BarChartAux::InterValBig);
    bindMethod(barchart::kSetKLineData, &BarChartAux::SetKLineData);
    bindMethod(barchart::kSetStartLength, &BarChartAux::SetStartLength);
    bindMethod(ids.saveInd, &BarChartAux::SaveInd);
    bindMethod(ids.loadInd, &BarChartAux::LoadInd);
}

BarChartAux::~BarChartAux()
{
    // The control's m_BarFill captures `this`, so it must not outlive the facade. It is cleared
    // only while this facade is still the owner, since another one on the same control may have
    // installed its own since. ctrl() is null when the control was destroyed first.
    if (CPlotrixCtrl* c = ctrl(); c != nullptr && c->m_BarFillOwner == this) {
        c->m_BarFill = nullptr;
        c->m_BarFillOwner = nullptr;
    }
}

// A true result also proves that ctrl() is not null, because frame() returns a frame only through
// an attached control. Callers rely on this and use ctrl(), m_View and mainPane() without further
// checks.
bool BarChartAux::ready() const
{
    const DrawForeg* f = frame();
    return f != nullptr && f->m_View != nullptr && mainPane() != nullptr;
}

// Needs an attached control; applyLive asks it only after its callers have passed ready().
bool BarChartAux::rangesFollowClose() const
{
    return ctrl()->m_DrawDef != 0;
}

void BarChartAux::rangesAndRepaint()
{
    if (!ready())
        return;
    // Ranges come first, so that the repaint draws with the new ones.
    publisher().recalc();
    ctrl()->Invalidate();
}

DataCentreQuotes BarChartAux::quotes() const
{
    // A minute chart reads the quote through its tick registration, any other through its history.
    if (cycle_ == BarSeries::MinuteCycle)
        return DataCentreQuotes(&ticks_, history_, symbolAux_);
    return DataCentreQuotes(nullptr, history_, symbolAux_);
}

void BarChartAux::runParamDialog()
{
    DrawKLine* pane = indicatorPane();
    if (!ready() || pane == nullptr)
        return;
    IndSetDlg dlg(ctrl());
    dlg.m_pParams = paramStore();
    dlg.m_pCaptions = indicatorCaptions();
    dlg.m_CurInd = pane->m_LineType;
    // A rejected dialog, or one accepted with no selection (-1), leaves the pane's line type as it
    // was.
    if (dlg.exec() == QDialog::Accepted && dlg.m_SelInd != -1)
        pane->m_LineType = uint8_t(dlg.m_SelInd);
    rangesAndRepaint();
}

// ---- registrations -------------------------------------------------------------------------

void BarChartAux::closeRegistrations()
{
    // Both callers have tested ready(), so the main pane exists here.
    DrawKLine& main = *mainPane();
    const quonda::RegistrationCalls calls = ctrl()->registrations();
    calls.CloseHistoryData(main.m_hRegTick);
    // Zeroing the handle matters as much as closing it: HistoryData and DataChange compare against
    // these fields and ignore 0, so late events of the closed registration no longer match.
    main.m_hRegTick = 0;
    calls.CloseHistoryData(main.m_hRegHis);
    main.m_hRegHis = 0;
}

void BarChartAux::SetSymList(int64_t hInfoList, int32_t count)
{
    const int64_t* handles = fromAddress<const int64_t>(hInfoList);
    // `count` serves only as a validity test. A null list, a zero first handle or a chart that is
    // not ready leaves the current symbol and its registrations untouched.
    if (handles == nullptr || count < 1 || handles[0] == 0 || !ready())
        return;
    CPlotrixCtrl& c = *ctrl();
    DrawKLine& main = *mainPane();
    const quonda::RegistrationCalls calls = c.registrations();
    // The old window has no meaning for the new symbol's bars, so publish is told not to keep it.
    keepWindow_ = false;
    main.m_DrawStart = main.m_DrawLength = 0;
    closeRegistrations();
    hInfo_ = handles[0];
    if (c.dataCentre() != nullptr) {
        // Both values must be set to register the chosen cycle. A minute chart whose gap is still
        // 0 therefore also takes the day-bar branch and has its cycle_ changed.
        if (cycle_ != 0 && c.m_CycleGap != 0) {
            if (cycle_ == BarSeries::MinuteCycle)
                main.m_hRegTick = calls.RegTick2(hInfo_);
            main.m_hRegHis = calls.RegHistoryData2(hInfo_, int16_t(cycle_), int16_t(c.m_CycleGap), kAllRecords);
        } else {
            // A chart without a cycle shows day bars.
            main.m_hRegHis = calls.RegHistoryData2(hInfo_, int16_t(BarSeries::DayCycle), 1, kAllRecords);
            cycle_ = BarSeries::DayCycle;
            showCycle(cycle_);
        }
    }
    // These steps must precede the load below: bindSymbol supplies the unit and price format that
    // prepareSeries reads.
    symbolChanging();
    startBarClock();
    bindSymbol();
    // History goes first, so that the minute rebuild after it can merge today's minutes behind the
    // loaded records. Without a data centre the handle is 0 and HistoryData returns at once.
    HistoryData(main.m_hRegHis, 0);
    if (main.m_hRegTick != 0)
        DataChange(main.m_hRegTick, 0);
}

void BarChartAux::startBarClock()
{
    CPlotrixCtrl& c = *ctrl();
    // Installing the callback replaces that of any other facade on this control; the owner field
    // lets the destructor and rebuildMinutes tell whose callback it is.
    c.m_BarFill = [this](bool force) { return fillBars(force); };
    c.m_BarFillOwner = this;
    c.StartChartTimer(CPlotrixCtrl::kBarTimer);
}

void BarChartAux::bindSymbol()
{
    // The handle must be set before HandleInfo is asked, as the commodity is derived from the
    // history registration. The facade's own symbol reader and the control's are then bound to the
    // same commodity.
    history_.SetHandle(mainPane()->m_hRegHis);
    symbolInfo_ = history_.HandleInfo();
    symbolAux_.put_Handle(symbolInfo_);
    ctrl()->symbolAux().put_Handle(symbolInfo_);
    storeUnit(int32_t(symbolAux_.get_Unit()));
}

// Keeps the symbol in hInfo_ and replaces only its registrations, so unlike SetSymList it neither
// rebinds the symbol nor restarts the bar clock.
void BarChartAux::SetCycleType(uint8_t cycle, uint8_t gap)
{
    if (!ready())
        return;
    CPlotrixCtrl& c = *ctrl();
    DrawKLine& main = *mainPane();
    closeRegistrations();
    if (c.dataCentre() != nullptr) {
        const quonda::RegistrationCalls calls = c.registrations();
        if (cycle == BarSeries::MinuteCycle)
            main.m_hRegTick = calls.RegTick2(hInfo_);
        main.m_hRegHis = calls.RegHistoryData2(hInfo_, int16_t(cycle), int16_t(gap), kAllRecords);
    }
    // Cycle and gap must be stored before the loads below, which use them to decide on the minute
    // merge and the bar spacing.
    cycle_ = cycle;
    c.m_CycleGap = gap;
    keepWindow_ = false;
    main.m_DrawStart = main.m_DrawLength = 0;
    showCycle(cycle_);
    cycleChanged();
    HistoryData(main.m_hRegHis, 0);
    if (main.m_hRegTick != 0)
        DataChange(main.m_hRegTick, 0);
}

// Either output may be null. Without a control, `gap` is left unwritten.
void BarChartAux::GetCycleType(uint8_t* cycle, uint8_t* gap) const
{
    if (cycle != nullptr)
        *cycle = uint8_t(cycle_);
    if (gap != nullptr && ctrl() != nullptr)
        *gap = uint8_t(ctrl()->m_CycleGap);
}

void BarChartAux::PutDrdType(uint16_t type)
{
    drdType_ = type;
    // Stays in force for later publishes until SetSymList or SetCycleType resets it, so a reload
    // of the same bars does not move the view.
    keepWindow_ = true;
    if (!ready())
        return;
    // The reload picks up the new type in readHistory. Before the chart is ready the value is only
    // stored, and the first load uses it.
    HistoryData(mainPane()->m_hRegHis, 0);
    if (cycle_ == BarSeries::MinuteCycle)
        DataChange(mainPane()->m_hRegTick, 0);
}

void BarChartAux::PutMinInfo(uint32_t seconds)
{
    // Stored even when no tick registration exists; the next rebuild passes it to MakeMinute.
    minInfo_ = seconds;
    if (ready() && mainPane()->m_hRegTick != 0)
        DataChange(mainPane()->m_hRegTick, 0);
}

// ---- full loads ----------------------------------------------------------------------------

void BarChartAux::HistoryData(int64_t registration, int64_t record)
{
    // Drops events of a registration that has since been closed or replaced.
    if (!ready() || registration == 0 || registration != mainPane()->m_hRegHis)
        return;
    if (const auto* r = fromAddress<const ChartHisRecord>(record)) {
        // Taken before the record is applied, since applying it may add bars; applyLive needs the
        // old count to find them.
        const int32_t before = series_.curBarCount;
        DataCentreQuotes q = quotes();
        applyLive(live_.applyRecord(*r, q), before, false);
        return;
    }
    fullLoad(registration);
}

const ChartHisRecord* BarChartAux::readHistory(int64_t registration, int32_t& n)
{
    // Handle and type must be set before UpDate reads the records. The returned pointer belongs to
    // history_, so it has to be fetched again after a merge.
    history_.SetHandle(registration);
    history_.SetDrdType(drdType_);
    history_.UpDate(false, 0, ctrl()->m_HistLong);
    n = history_.Count();
    return fromAddress<const ChartHisRecord>(history_.DataPtr());
}

void BarChartAux::fullLoad(int64_t registration)
{
    int32_t n = 0;
    const ChartHisRecord* records = readHistory(registration, n);
    historyRead();
    if (n < 1) {
        showSymbol(history_.Name(), history_.Symbol(), false);
        loadEmpty(false);
        // An empty answer counts as loaded too: later minute rebuilds then ask for history again
        // and fall back to today's minutes alone.
        historyLoaded_ = true;
        return;
    }
    int32_t todayMinutes = 0;
    // Widened to 64 bits for the comparison with `n`; a limit above INT32_MAX is passed to
    // loadHistory as INT32_MAX.
    const int64_t histLong = ctrl()->m_HistLong;
    if (cycle_ == BarSeries::MinuteCycle) {
        // Minute history ends yesterday: today's minutes are merged behind it.
        todayMinutes = ticks_.MinuteCount();
        if (records != nullptr && n <= histLong) {
            history_.MinuteMerge(ticks_.MinutePtr(), todayMinutes, false);
            records = fromAddress<const ChartHisRecord>(history_.DataPtr());
            n = history_.Count();
        }
    }
    // Cycle, gap, unit and price format have to be in the series before loadHistory builds bars
    // from the records.
    prepareSeries(history_.Symbol(), false);
    DataCentreQuotes q = quotes();
    // A load whose bars cannot be had is refused: the chart keeps the bars it shows.
    if (!series_.loadHistory(records, n, todayMinutes, int32_t(std::min<int64_t>(histLong, INT32_MAX)), q))
        return;
    // Reached only with accepted bars, so the symbol texts and the historyPublished hook follow
    // bars that are already in the panes.
    publish(false);
    showSymbol(history_.Name(), history_.Symbol(), false);
    historyLoaded_ = true;
    historyPublished();
}

void BarChartAux::DataChange(int64_t registration, int64_t tick)
{
    // Charts of other cycles have a tick handle of 0, so ticks do not reach them.
    if (!ready() || registration == 0 || registration != mainPane()->m_hRegTick)
        return;
    if (const auto* t = fromAddress<const ChartHisRecord>(tick)) {
        tickArrived();
        // A minute chart whose loads came back empty (asked before the day's first trade)
        // starts from the ticks: a live tick only changes bars that are there.
        if (cycle_ == BarSeries::MinuteCycle && series_.count() == 0) {
            rebuildMinutes(registration);
            return;
        }
        const int32_t before = series_.curBarCount;
        DataCentreQuotes q = quotes();
        applyLive(live_.applyTick(*t, q), before, true);
        return;
    }
    rebuildMinutes(registration);
}

void BarChartAux::rebuildMinutes(int64_t registration)
{
    CPlotrixCtrl& c = *ctrl();
    ticks_.SetHandle(registration);
    ticks_.UpDate();
    // The gap is kept in minutes and passed multiplied by 60: a gap of 5 becomes 300.
    ticks_.MakeMinute(int16_t(c.m_CycleGap * 60), int16_t(minInfo_));
    const int32_t m = ticks_.MinuteCount();
    const auto* minutes = fromAddress<const ChartHisRecord>(ticks_.MinutePtr());
    // Without a single minute from the ticks the chart is emptied, and the texts come from the
    // history reader.
    if (m < 1) {
        showSymbol(history_.Name(), history_.Symbol(), false);
        loadEmpty(true);
        return;
    }
    // Once the history is in, today's minutes are merged behind it; before, they stand alone.
    const ChartHisRecord* records = minutes;
    int32_t n = m;
    if (minutes != nullptr && historyLoaded_) {
        records = readHistory(mainPane()->m_hRegHis, n);
        if (n < 1) {
            // No minutes before today (the day's first trades, or a new listing): today's
            // minutes stand alone, as before the history is in.
            records = minutes;
            n = m;
        } else if (records != nullptr && int64_t(n) <= int64_t(c.m_HistLong)) {
            history_.MinuteMerge(addressOf(minutes), m, false);
            records = fromAddress<const ChartHisRecord>(history_.DataPtr());
            n = history_.Count();
        }
    }
    prepareSeries(ticks_.Symbol(), true);
    DataCentreQuotes q = quotes();
    // As with history, refused bars leave the current chart in place.
    if (!series_.loadMinutes(records, n, q))
        return;
    publish(true);
    showSymbol(ticks_.Name(), {}, true);
    showCycle(BarSeries::MinuteCycle);
    c.m_LastBarTime = series_.lastBarTime;
    // The clock stops once fillBars reports no empty slot, so a rebuild that brings bars starts it
    // again, provided this facade still owns the callback.
    if (series_.count() > 0 && c.m_BarFillOwner == this && !c.m_BarClockOn)
        c.StartChartTimer(CPlotrixCtrl::kBarTimer);
}

void BarChartAux::loadEmpty(bool fromTicks)
{
    (void)fromTicks;
    // The facade's bars, the panes and the control's count are emptied together, so none of them
    // refers to bars the others no longer have.
    series_.clear();
    publisher().publishEmpty();
    ctrl()->m_CurBarCount = 0;
    barsChanged(0, 0, true);
    ctrl()->Invalidate();
}

void BarChartAux::prepareSeries(const std::u16string& code, bool fromTicks)
{
    // Only minute charts use the control's gap, and at least 1: a minute gap of 0 gives 1, and a
    // day chart with a stored gap of 5 also gives 1.
    const int32_t gap = cycle_ == BarSeries::MinuteCycle ? std::max(ctrl()->m_CycleGap, 1) : 1;
    series_.setCycle(cycle_, gap);
    series_.setSymbol(double(unit()), GetIndexSymbolType(code) == 2, notation(fromTicks).format());
}

SymbolNotation BarChartAux::notation(bool fromTicks) const
{
    SymbolNotation n;
    // Without a symbol reader the default notation is used.
    if (!symbolAux_)
        return n;
    const quonda::PriceFormat f = quonda::readPriceFormat(symbolAux_, symbolInfo_);
    // A minute rebuild takes its decimals from the tick reader when there is one; the fraction
    // fields come from the symbol either way.
    n.decimals = fromTicks && ticks_.object() ? uint8_t(ticks_.DeciamlPoint()) : f.decimals;
    // A denominator of 0 means no fraction notation, so the base falls back to 10; a denominator
    // of 32 gives base 32.
    n.base = f.fractionDenominator == 0 ? 10 : f.fractionDenominator;
    n.fractionDigits = f.fractionDigits;
    return n;
}

void BarChartAux::publish(bool fromTicks)
{
    CPlotrixCtrl& c = *ctrl();
    // The panes get the bars before the counts and the barsChanged hook, so whatever the hook
    // computes can read the new bars.
    publisher().publish(series_, keepWindow_, notation(fromTicks));
    c.m_CurBarCount = series_.curBarCount;
    c.m_LastBarTime = series_.lastBarTime;
    c.m_LayoutReady = 1;
    barsChanged(0, series_.count(), true);
    c.Invalidate();
}

// ---- live updates --------------------------------------------------------------------------

void BarChartAux::applyLive(const LiveBars::Change& change, int32_t before, bool tick)
{
    // No bar touched, none added and no earlier bar changed: nothing to copy or repaint.
    if (change.bar < 0 && change.added == 0 && change.first < 0)
        return;
    CPlotrixCtrl& c = *ctrl();
    _CHARTVIEW& view = *frame()->m_View;
    // Bars the clock opened come into view one by one, as the control's own fill shows them.
    for (int32_t i = before; i < series_.curBarCount; ++i)
        CPlotrixCtrl::ShowNewBar(view, i);
    // The copy starts no later than the last old bar. With before = 100, a change to bar 102 after
    // the clock opened bars 100 to 102 gives min(102, 99) = 99; with before = 0 the result is held
    // at 0.
    int32_t from = std::max(0, change.bar >= 0 ? std::min(change.bar, before - 1) : before - 1);
    // A change reaching further back widens the copy: first = 95 moves the start from 99 to 95.
    if (change.first >= 0)
        from = std::min(from, change.first);
    // `to` is exclusive. With 103 bars and a change to bar 102 it is 103.
    const int32_t to = std::max(series_.curBarCount, change.bar + 1);
    // Recomputing ranges is limited to new bars, or to a changed close where the facade asks for
    // it; other ticks only copy values.
    const bool ranges = change.added > 0 || (change.closeChanged && rangesFollowClose());
    publisher().sync(series_, from, to, ranges);
    c.m_CurBarCount = series_.curBarCount;
    c.m_LastBarTime = series_.lastBarTime;
    barsChanged(from, to, false);
    bool repaint = ranges;
    // A cursor on or right of the changed bar forces a repaint even when the ranges stay as they
    // are. With the cursor left of it and no new ranges, the tick causes no repaint here.
    if (change.bar >= 0 && view.CursorIndex >= change.bar) {
        // A trade in the current bar brings a cursor that stood past it back onto it.
        if (tick && change.bar == series_.curBarCount - 1)
            view.CursorIndex = change.bar;
        repaint = true;
    }
    if (repaint)
        c.Invalidate();
}

bool BarChartAux::fillBars(bool force)
{
    if (!ready())
        return false;
    // Must be read before addEmptyBars, which raises the count; the difference is what applyLive
    // brings into view.
    const int32_t before = series_.curBarCount;
    const LiveBars::Change change = live_.addEmptyBars(force, quotes().exchangeTime());
    // Passed as no tick, so opening empty bars does not pull the cursor back.
    applyLive(change, before, false);
    return series_.clockOn;
}

// ---- window and cursor ---------------------------------------------------------------------

void BarChartAux::SetData(int64_t data, int32_t type, int32_t size)
{
    (void)size;
    const auto* r = fromAddress<const CursorRecord>(data);
    if (type != 3 || r == nullptr || !ready())
        return;
    CPlotrixCtrl& c = *ctrl();
    frame()->m_View->StartIndex = r->firstVisible;
    c.m_ExtCursor = 1;
    c.TrackCursor(unsigned(r->keys), r->x, r->y);
}

void BarChartAux::InterValBig(int32_t start, int32_t length) { showWindow(start, length, false); }

void BarChartAux::SetStartLength(int32_t start, int32_t length) { showWindow(start, length, true); }

void BarChartAux::showWindow(int32_t start, int32_t length, bool totals)
{
    if (!ready())
        return;
    // The frame is sized before the window changes, so the ranges and the repaint at the end use
    // the final area.
    fitFrame(totals);
    if (length != 0) {
        frame()->m_View->StartIndex = start;
        frame()->m_View->Length = length;
    }
    // SetStartLength also lets the cursor and the drag reach every bar the panes hold.
    if (totals)
        frame()->m_TotalCount = mainPane()->m_TotalCount = mainPane()->m_BarCount;
    rangesAndRepaint();
}

void BarChartAux::SetKLineData(int64_t bars, int32_t count)
{
    const auto* records = fromAddress<const _KLINEDATA>(bars);
    // A count of 0 with a valid address is accepted and passes an empty array on.
    if (records == nullptr || count < 0 || !ready())
        return;
    DrawForeg& f = *frame();
    // Goes straight to the frame and leaves series_ alone, so the next full load publishes the
    // facade's own bars over these.
    f.SetBars(count, records);
    BarPublisher pub = publisher();
    // Must follow SetBars, so that the panes share the array just filled.
    pub.shareArray(count);
    ctrl()->m_LayoutReady = 1;
}

// ---- colours, fonts and parameters ---------------------------------------------------------

void BarChartAux::EditSkin(int64_t parent)
{
    DrawForeg* f = frame();
    if (f == nullptr || f->m_ColList == nullptr || f->m_FontList == nullptr)
        return;
    // The colour groups are flattened into one list for the editor; `apply` walks the groups in
    // the same order to put them back. With groups of 3 and 2 colours, entry 3 of the list is the
    // first colour of the second group.
    SkinAccess access;
    for (const auto& group : *f->m_ColList)
        access.colors.insert(access.colors.end(), group.begin(), group.end());
    for (const PaneFont& font : *f->m_FontList)
        access.fonts.push_back(font.logFont);
    access.apply = [f](const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts) {
        size_t next = 0;
        for (auto& group : *f->m_ColList)
            for (platform::COLORREF& c : group)
                if (next < colors.size())
                    c = colors[next++];
        for (size_t i = 0; i < fonts.size() && i < f->m_FontList->size(); ++i)
            (*f->m_FontList)[i] = makePaneFont(fonts[i]);
    };
    access.save = [f](const std::u16string& file) { return f->SaveColFont(file); };
    access.load = [f](const std::u16string& file) { return f->LoadColFont(file); };
    // A parent of 0 makes the control itself the dialog's parent.
    auto* owner = fromAddress<QWidget>(parent);
    if (!EditSkinRoundTrip(owner != nullptr ? owner : ctrl(), access))
        return;
    // The editor writes into the colour lists in place, so the pens are rebuilt from them before
    // the repaint.
    f->RebuildPens();
    ctrl()->Invalidate();
}

void BarChartAux::LoadColFont(const platform::Bstr& file, int32_t* ok)
{
    DrawForeg* f = frame();
    const bool loaded = f != nullptr && f->LoadColFont(file);
    // Written before the frame is tested, so the caller gets an answer even when there is no
    // frame.
    if (ok != nullptr)
        *ok = boolResult(loaded);
    if (f == nullptr)
        return;
    colFontLoaded();
    if (loaded)
        ctrl()->Invalidate();
}

void BarChartAux::SaveInd(const platform::Bstr& file, int32_t* ok)
{
    // The store is asked for only with a control attached; without one the call reports failure
    // and writes no file.
    const IndParamSet* store = ctrl() != nullptr ? paramStore() : nullptr;
    const bool saved = store != nullptr && store->SaveFile(std::filesystem::path(file));
    if (ok != nullptr)
        *ok = boolResult(saved);
}

void BarChartAux::LoadInd(const platform::Bstr& file, int32_t* ok)
{
    IndParamSet* store = ctrl() != nullptr ? paramStore() : nullptr;
    const bool loaded = store != nullptr && store->LoadFile(std::filesystem::path(file), paramDefaults());
    if (ok != nullptr)
        *ok = boolResult(loaded);
    // Runs after a failed load too, as long as there is a store; rangesAndRepaint checks for
    // itself that the chart is ready.
    if (store != nullptr)
        rangesAndRepaint();
}

} // namespace plotrix
