#pragma once
// TickChartView: what the two intraday views share. Each hosts the intraday chart ("A0001",
// driven by DrawTickAux) over a 15-pixel contest strip ("A0002", driven by ContestAux), shows
// one commodity with an optional reference (overlay) commodity, and keeps per position its two
// skins, the commodity, the reference and the chart's switches (axis mode, bars or line, the
// average line, the overlay and the block-trade switch). The switches are kept by the chart
// itself; the view reads them back when it saves and when it marks its menu.

#include "tessel/views/chart_func_bar.h"
#include "tessel/views/chart_view.h"

#include "tessel/frame/bus_records.h"

#include "basic/langtext.h"
#include "plotrix/drivers/panel_drivers.h"
#include "quonda/drivers/aux_drivers.h"

#include <QRect>

class QMenu;

#include <cstdint>
#include <memory>
#include <string>

namespace quonda {
class CDQuonda;
}

namespace tessel {

class CMainFrame;

class TickChartView : public ChartView {
public:
    static constexpr std::int32_t kTickAppType = 0xFFC08;
    static constexpr std::int32_t kContestAppType = 0x8000000;
    // The contest strip at the bottom.
    static constexpr int kStrip = 15;
    // The only edition that shows the contest strip in the general intraday view.
    static constexpr char16_t kContestEdition[] = u"ZQ-Prime";

    // The chart switches both views offer, under numbers of their own.
    struct SwitchCommands {
        int symmetric, zoomed, limit, block, average, ohlc, line;
    };

    // Price-axis modes of the chart.
    enum LineType : std::uint8_t { kZoomed = 0, kSymmetric = 1, kLimit = 2 };

    ~TickChartView() override;

    std::int64_t commodity() const { return commodity_[0]; }
    std::int64_t reference() const { return reference_; }
    platform::Dispatch* tickAux() const { return tick_.object(); }
    platform::Dispatch* contestAux() const { return contest_.object(); }
    plotrix::CDPlotrix* contestChart() const { return contestChart_; }

    // The chart's switches as the chart holds them.
    std::uint8_t lineType() const;
    std::uint8_t drawTickType() const;
    bool showAverage() const;
    bool showOverlay() const;
    bool autoExp() const;

    // A command of the view's menu (or of a button); false when the view has no such command.
    virtual bool OnCommand(int id) = 0;
    // The view's context menu (the function bar's), its items marked from the chart's state.
    virtual QMenu* PrepareContextMenu() = 0;
    ChartFuncBar& funcBar() { return funcBar_; }

protected:
    TickChartView(QWidget* parent, const ViewContext& context);

    // The two controls (the second on `contestArea`) and their Aux objects.
    void createCharts(const QRect& contestArea);
    // Hands the commodity to both Aux objects (nothing without one).
    void showCommodity();
    // Sets the commodity (and the rest of its symbol-change record) without showing it.
    void setCommodity(std::int64_t hInfo, std::int32_t rest = 0);
    // Refresh: the data centre loads the commodity's ticks anew and both panels take them.
    void reloadCommodity();
    void showReference();
    void setReference(std::int64_t hInfo) { reference_ = hInfo; }
    // The per-position skins, else the defaults (the application re-applies its skin once).
    void loadSkins();
    void loadDefaultSkins();
    // The stored switches; `referenceName` names the stored reference, `takeReference` says
    // whether a stored reference is shown with the switch.
    void loadSettings(std::u16string_view referenceName, bool takeReference);
    // Skins, commodity, reference and switches, as destruction saves them.
    void saveState(std::u16string_view referenceName);
    // A live tick (or a completed load, with pTickData 0) of a tick registration.
    void tickChange(const HisRecord& r) const;

    // Applies `id` when it is one of the switches; false when it is not.
    bool switchCommand(int id, const SwitchCommands& ids) const;

    void setLineType(std::uint8_t type) const;
    void putDrawTickType(std::uint8_t type) const;
    void toggleAutoExp() const;
    void toggleAverage() const;
    void putOverlay(bool on) const;
    void setDrawDef(bool on) const;
    // The last price of the shown commodity (NaN when not traded).
    double lastPrice() const;

    // The data-centre window, the main frame (null in tests without one) and the edition.
    quonda::CDQuonda* dataCentre() const;
    CMainFrame* mainFrame() const;
    std::int64_t findSymbol(std::uint16_t mainExch, std::uint16_t subExch, const std::u16string& code) const;
    const std::u16string& edition() const { return edition_; }
    // The application's SymbolAux object (a driver of nothing without one).
    quonda::SymbolAuxDriver appSymbols() const { return quonda::SymbolAuxDriver(context_.symbolAux); }
    // The main exchange of a commodity, through the application's SymbolAux.
    std::uint16_t mainExchangeOf(std::int64_t hInfo) const;
    // Titles the view's quote window with the commodity's name.
    void titleWithCommodity() const;

    // A right click on the chart pops the context menu up at the click and runs its command,
    // unless the view handles the click itself.
    void popUpMenuOnRightClick();
    virtual bool OnChartRightClick() { return false; }
    // Marks the switches in `menu`: the axis modes (their commands in the order symmetric,
    // zoomed, limit), the block, average and overlay checks and the bars/line pair.
    void markSwitches(ChartFuncBar::Menu menu, const SwitchCommands& ids, int overlay);

    // Fills the top band or the bottom strip with the menu colour.
    void fillMenuColour(const QRect& area);

    bool initialised_ = false;

private:
    ChartFuncBar funcBar_;
    plotrix::DrawTickAuxDriver tick_;
    plotrix::ContestAuxDriver contest_;
    plotrix::CDPlotrix* contestChart_ = nullptr;
    // The commodity and the 8 bytes that came with it in its symbol-change record.
    std::int64_t commodity_[2] = {0, 0};
    std::int64_t reference_ = 0;
    std::u16string edition_;
};

// The commands of the two views' context menus and buttons.
enum TickCommand : int {
    ID_TICK_KCHART = 40018,
    ID_TICK_REFRESH = 50056,
    ID_TICK_BUY = 50111,
    ID_TICK_SELL = 50112,
    ID_TICK_SYMMETRIC = 50114,
    ID_TICK_ZOOMED = 50115,
    ID_TICK_LIMIT = 50116,
    ID_TICK_BLOCK = 50117,
    ID_TICK_AVERAGE = 50118,
    ID_TICK_OVERLAY = 50119,
    ID_TICK_OHLC = 50120,
    ID_TICK_LINE = 50121,
    ID_EXPTICK_SYMMETRIC = 50129,
    ID_EXPTICK_ZOOMED = 50130,
    ID_EXPTICK_LIMIT = 50131,
    ID_EXPTICK_BLOCK = 50132,
    ID_EXPTICK_AVERAGE = 50133,
    ID_EXPTICK_OVERLAY = 50134,
    ID_EXPTICK_OHLC = 50135,
    ID_EXPTICK_LINE = 50136,
    // The side-list button of the general view, the first market button of the market view.
    ID_TICK_SIDE_LIST = 45057,
};

} // namespace tessel
