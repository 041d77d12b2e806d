#pragma once
// CDrawTickAux: how a host drives the intraday chart of one chart control. It binds the chart
// to a symbol and a reference (market) symbol, turns the data centre's tick registrations into
// the minute arrays of the intraday panes, applies every live tick, and exposes the chart's
// switches (average line, reference line, axis mode, line style, volume pane), its skin and
// its data. It holds no chart data of its own: it works on the panes of its control.
//
// A live tick that widens no range repaints only what it changed, straight onto the control's
// window image; one that widens a range re-fits the ranges and repaints the chart. A tick of a
// minute the chart has not reached yet first moves the chart on to that minute.

#include "plotrix/control/panelaux.h"
#include "plotrix/drivers/drawtickaux_ids.h"
#include "quonda/drivers/registration_calls.h"

#include "quonda/history/hisrecords.h"

#include "platform/msg_wnd.h"

#include <cstdint>
#include <memory>
#include <set>

namespace plotrix {

// The tick fields of the last price and the reference price.
inline constexpr int16_t kTickFieldLast = 4, kTickFieldReference = 5;

class DrawTick;
class DrawTickBase;

class CDrawTickAux : public PanelAux {
public:
    static constexpr const char16_t* kClsid = drawtickaux::kClsid;
    static constexpr const char16_t* kProgId = drawtickaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = drawtickaux::kProgIdIndependent;

    // The last-price poll's period while a symbol has not traded yet.
    static constexpr unsigned kPollMs = 100;

    CDrawTickAux();
    ~CDrawTickAux() override;

    // list: the address of 64-bit symbol handles; only the first is used.
    void SetSymList(int64_t list, int32_t count);
    void SetMaketSymList(int64_t list, int32_t count);
    // A live tick of a registration (`tick` the address of one 88-byte record), or with `tick`
    // 0 a full load of the registration's minutes.
    void TickChange(int64_t registration, int64_t tick);
    // Replaces the main minutes by `count` records at `records`; no records, or fewer than the
    // chart's points, change nothing.
    void SetTickData(int64_t records, int32_t count);
    void SetLineType(uint8_t lineType);
    uint8_t GetLineType() const;
    uint8_t GetDrawTickType() const;
    void PutDrawTickType(uint8_t type);
    void AveLine();
    double GetData(int16_t field) const;
    void SetDrawDef(int64_t on);
    bool GetAutoExp() const;
    void PutAutoExp(bool on);
    bool LoadColFont(const platform::Bstr& path);
    bool SaveColFont(const platform::Bstr& path);
    // The colour and font editor, modal, over the window object at `parent`.
    void EditSkin(int64_t parent);
    // The main price pane's address, for another chart's put.
    int64_t GetRunData() const;
    // Copies the colours, fonts and symbol of the chart whose get gave `pane`: only the main
    // price pane of a chart some facade of this process drives is taken.
    void PutRunData(int64_t pane);

    bool drawVol() const { return drawVol_; }
    // The last-price poll runs.
    bool polling() const;

private:
    // Every facade of the process, for a RunData put to find the chart behind an address.
    static std::set<const CDrawTickAux*>& liveFacades();

    void attached() override;
    DrawTick* main() const;
    DrawTickBase* pane(int32_t bit) const;
    // The data centre's registration calls (none without a control or data centre).
    quonda::RegistrationCalls registrations() const;
    bool isIndexVolume(const std::u16string& code) const;
    void onPoll();

    // Full loads and sharing (tickload.cpp).
    void fullLoad(int64_t registration);
    // False when the data centre has nothing to load (the chart is left as it was).
    bool loadMain(DrawTick& m);
    bool loadReference(DrawTick& m, DrawTick& ref, int64_t registration);
    // Moves a reloaded chart's current minute past the minutes the exchange clock has ended,
    // an empty one taking the close (and average) before it.
    void fillPastMinutes(DrawTick& m);
    void rebuildDrawLines(const DrawTick& m);
    void share(DrawTick& m);
    // Hands the main pane's minute and average arrays to the panes that read them.
    void shareArrays(DrawTick& m);
    void shareReference(DrawTick& m, DrawTick& ref);
    void layoutGrid(DrawTick& m);
    void fitRanges(DrawTick& m, bool withVolume);
    // The index of the minute before the first one without a close (the last with none).
    static int32_t currentMinute(const _HISDATA* minutes, int32_t count);

    // Live ticks (ticklive.cpp).
    void applyTick(DrawTick& m, int64_t registration, const _HISDATA& tick);
    void repaintStrips(DrawTick& m);
    // The range sequence after a change of the axis mode or line style.
    void refit(DrawTick& m);

    // Skins (tickskin.cpp).
    void copySkin(const DrawTick& from, DrawTick& to);

    uint8_t drawVol_ = 1;
    std::unique_ptr<platform::MsgWnd> poll_;
};

} // namespace plotrix
