#pragma once
// BarChartAux: the part of the K-line and indicator chart facades that is the same for both:
// the symbol and cycle registrations at the data centre, the full loads of history and the
// minute rebuilds into the chart's bars (BarSeries), the live records and ticks between loads
// (LiveBars), the bar clock on the control's bar timer, the window and cursor calls, and the
// colour, font and parameter files. What a facade adds is which pane is its own (the K-line
// pane or the sub-chart pane), which panes read the bars, and its texts.
//
// The bars live in the facade; each full load is published into the price frame's array,
// which the panes share, and a live update copies only the bars it changed.

#include "plotrix/bars/barpublisher.h"
#include "plotrix/bars/barseries.h"
#include "plotrix/bars/datacentrequotes.h"
#include "plotrix/bars/livebars.h"
#include "plotrix/chartaux/chartauxbase.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plotrix {

class DrawKLine;
class IndParamSet;
struct ParamDefault;
struct _INDCAP;

class BarChartAux : public ChartAuxBase {
public:
    ~BarChartAux() override;

    // hInfoList: the address of `count` symbol handles; the first is registered and loaded.
    void SetSymList(int64_t hInfoList, int32_t count);
    void SetCycleType(uint8_t cycle, uint8_t gap);
    // With `record` 0 a full load of the history registration, else one live record of it.
    void HistoryData(int64_t registration, int64_t record);
    // With `tick` 0 a rebuild of the minute bars from the tick registration, else one live tick.
    void DataChange(int64_t registration, int64_t tick);
    // Type 3 moves the cursor as another chart's did (its OnData record); other types do nothing.
    void SetData(int64_t data, int32_t type, int32_t size);
    void GetCycleType(uint8_t* cycle, uint8_t* gap) const;
    uint32_t GetMinInfo() const { return minInfo_; }
    void PutMinInfo(uint32_t seconds);
    uint16_t GetDrdType() const { return drdType_; }
    void PutDrdType(uint16_t type);
    // The visible window (kept when `length` is 0), then ranges and repaint.
    void InterValBig(int32_t start, int32_t length);
    void SetStartLength(int32_t start, int32_t length);
    // A copy of `count` bars at `bars` shared with every pane; nothing for a null address.
    void SetKLineData(int64_t bars, int32_t count);
    // The colour and font editor over the price frame, as a child of the window at `parent`.
    void EditSkin(int64_t parent);
    void LoadColFont(const platform::Bstr& file, int32_t* ok);
    void SaveInd(const platform::Bstr& file, int32_t* ok);
    void LoadInd(const platform::Bstr& file, int32_t* ok);

    const BarSeries& series() const { return series_; }
    bool historyLoaded() const { return historyLoaded_; }

protected:
    BarChartAux(Readers readers, LiveBars::RecordRule rule);

    // The members both facades have with the same body beyond those at the same numbers: each
    // facade's own rows of them (the history limit is "HistLong" in one and "HisLong" in the other).
    struct SharedIds {
        platform::DispMember editSkin, loadColFont, saveColFont, histLong, getCycleType, minInfo, setBtnMove, drdType,
            interValBig, saveInd, loadInd;
    };
    void bindShared(const SharedIds& ids);

    // The facade's own pane (it holds the registrations and the kept window); null without it.
    virtual DrawKLine* mainPane() const = 0;
    // The panes that read the bars, around the price frame and the main pane.
    virtual BarPublisher publisher() const = 0;
    // The overlay or sub-chart pane's parameter store; null without the pane.
    virtual IndParamSet* paramStore() const = 0;
    // The default table a loaded parameter file is checked against.
    virtual std::span<const ParamDefault> paramDefaults() const = 0;
    // The pane whose indicator the parameter dialog picks (the overlay or sub-chart pane) and
    // its caption list; null without the pane.
    virtual DrawKLine* indicatorPane() const = 0;
    virtual const std::vector<_INDCAP>* indicatorCaptions() const = 0;
    // The symbol's trading unit: where the facade keeps it.
    virtual void storeUnit(int32_t unit) = 0;
    virtual int32_t unit() const = 0;
    // The line types of the date axis and query bar for a cycle (the K-line chart's).
    virtual void showCycle(int32_t cycle) { (void)cycle; }
    // A new symbol or cycle is about to load.
    virtual void symbolChanging() {}
    virtual void cycleChanged() {}
    // The symbol's texts after a load: from the history reader (`fromTicks` false) or the
    // tick reader of a minute rebuild.
    virtual void showSymbol(const std::u16string& name, const std::u16string& code, bool fromTicks) = 0;
    // Runs right after a full load's records are read (the second-kind records).
    virtual void historyRead() {}
    // After a publish: the bars [from, to) changed; `whole` after a load.
    virtual void barsChanged(int32_t from, int32_t to, bool whole) { (void)from, (void)to, (void)whole; }
    // After a full load from history.
    virtual void historyPublished() {}
    // Where the price frame's colours were loaded from a file.
    virtual void colFontLoaded() {}
    // A live tick of the chart's registration arrived (before it is merged).
    virtual void tickArrived() {}
    // An indicator chart stretches the frame over the client area before a window change.
    virtual void fitFrame(bool bottomOnly) { (void)bottomOnly; }
    // Whether a change of the last close recomputes the ranges.
    virtual bool rangesFollowClose() const;

    bool ready() const;
    void rangesAndRepaint();
    // The indicator parameter dialog over the indicator pane: a double-clicked indicator
    // becomes the pane's; the ranges are recomputed and the chart repainted either way.
    void runParamDialog();

    int32_t cycle_ = 0;
    int64_t hInfo_ = 0;
    // The commodity the SymbolAux objects were last bound to (the history registration's).
    int64_t symbolInfo_ = 0;
    bool historyLoaded_ = false;
    uint32_t minInfo_ = 0;
    uint16_t drdType_ = 0;
    bool keepWindow_ = false;

private:
    DataCentreQuotes quotes() const;
    void closeRegistrations();
    void bindSymbol();
    void startBarClock();
    void fullLoad(int64_t registration);
    void rebuildMinutes(int64_t registration);
    // Reads the history registration again (after a DrdType or cycle change); 0 records: none.
    const ChartHisRecord* readHistory(int64_t registration, int32_t& n);
    void loadEmpty(bool fromTicks);
    void prepareSeries(const std::u16string& code, bool fromTicks);
    SymbolNotation notation(bool fromTicks) const;
    void publish(bool fromTicks);
    // A new window (kept when `length` is 0), then ranges and repaint; with `totals` the frame
    // is stretched to the client bottom and the panes' totals become their bar counts.
    void showWindow(int32_t start, int32_t length, bool totals);
    // A live update: the bars the clock opened come into view, the changed ones into the panes.
    void applyLive(const LiveBars::Change& change, int32_t before, bool tick);
    // The bar clock's step (the control's bar timer); false once no empty slot is left.
    bool fillBars(bool force);

    BarSeries series_;
    LiveBars live_;
};

} // namespace plotrix
