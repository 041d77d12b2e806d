#pragma once
// ChartView: what every quote view that hosts chart controls shares. A view sits in one pane of
// a quote window; its position (W, S) - the technical-analysis window it lives in (-1 for a
// quote window) and its segment id - keys the files and settings it keeps, so a view built
// again at the same place of the same layout comes back as it was left.
//
// The view creates its chart controls over its whole area, binds them to the data centre,
// creates the Aux objects that drive their panels, and receives the message bus through a
// message window of its own. Derived views do their saving in their destructor, which runs
// before the chart controls (child widgets) go. The web views share the position, the bus and
// the saved values, and show a browser where the others have chart controls.

#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/panel_drivers.h"
#include "tessel/frame/msg_wnd.h"
#include "tessel/shell/layout/seg_layout.h"

#include "platform/message_bus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessel {

class TesselApp;

class ChartView : public SegView {
public:
    ChartView(QWidget* parent, const ViewContext& context);
    ~ChartView() override;

    // W: the technical-analysis window (-1 in a quote window); S: the segment id (-1 outside one).
    std::int32_t windowNumber() const { return w_; }
    std::int32_t segmentNumber() const { return s_; }
    // The top-level window whose bus records about linked views this view follows.
    platform::HWND topWindow() const { return context_.topWindow; }
    platform::HWND handle() const { return wnd_.handle(); }
    plotrix::CDPlotrix* chart() const { return chart_; }

    // "<data root>Quote/Config/<name>[WS]<suffix>": W and S joined without a separator, as the
    // stored files are named (W -1, S 3 gives "[-13]").
    static std::u16string PositionFile(const std::string& dataRoot, std::u16string_view name, std::int32_t w,
                                       std::int32_t s, std::u16string_view suffix = u".dat");
    std::u16string positionFile(std::u16string_view name) const;
    // "<data root>Quote/Config/<name>".
    std::u16string configFile(std::u16string_view name) const;

protected:
    // Finds the view's segment and takes its position (W, S). Views without a chart control
    // (the web views) call only this.
    void locate();
    // Position, then the chart control over the client area ("A0001", 61442) with its
    // application type, bound to the data-centre window.
    void createChart(std::int32_t appType);
    // A view's second chart control ("A0002", 61443) over `area`, bound to the data centre.
    plotrix::CDPlotrix* createSecondChart(std::int32_t appType, const QRect& area);
    // Creates an Aux object by class id and binds it to the chart control (the first one
    // unless `chart` names another).
    std::unique_ptr<platform::Dispatch> createAux(std::u16string_view clsid, plotrix::CDPlotrix* chart = nullptr) const;
    // The same for a panel's driver: it holds the object, or nothing without the class or chart.
    void bindAux(plotrix::PanelAuxDriver& aux, const char16_t* clsid, plotrix::CDPlotrix* chart = nullptr) const;
    // Puts the view on the message bus (and takes it off in the destructor); a view whose chart
    // control shows quotes takes every quote, its control picks the registrations it holds.
    enum class BusQuotes { none, all };
    void registerOnBus(BusQuotes quotes = BusQuotes::none);
    void unregisterFromBus();
    // Shows the quote window maximised when the view is in one (with `always`, also when the
    // view sits in a technical-analysis window).
    void maximiseFrame(bool always = false);
    // The commodity a view opens on. In a quote window, the quote windows' one (which the
    // window's title names) before the pane's own: every pane of a layout switched to shows
    // what the trader was looking at, though the pane kept another when its layout was last
    // closed. Otherwise the pane's own, else the application's current one. 0 when none.
    std::int64_t startCommodity() const;

    // What every board view does alike with the bus: the zoom records zoom the panel, a skin
    // change or command 33000 loads the default skin file (unless it is empty). False for any
    // other record type.
    static bool PanelRecord(const plotrix::PanelAuxDriver& aux, std::int32_t type, const std::u16string& defaultSkin);

    // A bus record; wParam is the sender's choice (the top-level window for linked records).
    virtual void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) = 0;
    bool fromOwnWindow(platform::WPARAM wParam) const
    {
        return wParam == static_cast<platform::WPARAM>(platform::handleToInt(context_.topWindow));
    }
    TesselApp* app() const { return context_.app; }

    void resizeEvent(QResizeEvent* event) override;

private:
    plotrix::CDPlotrix* makeChart(std::u16string_view name, int id, std::int32_t appType, const QRect& area);
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    MsgWnd wnd_;
    plotrix::CDPlotrix* chart_ = nullptr;
    std::int32_t w_ = -1;
    std::int32_t s_ = -1;
    bool onBus_ = false;
};

} // namespace tessel
