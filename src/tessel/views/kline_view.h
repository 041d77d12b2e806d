#pragma once
// KLineView: the K-line chart of a technical-analysis window (segment type 4). One chart
// control with the K-line, overlay-indicator, query-bar and date panes, driven by DrawKLineAux.
// The user picks the period, the bar style and the main-chart indicator from the function
// bar's menus (or the window's toolbars); the chart's cursor, keys and visible interval are
// shared with the other charts of the window. Per position it keeps its symbol, period, style,
// indicator, deduction-value display and skin, and per period its indicator parameters.
//
// Command 50074 hands the window's period, styles and indicator parameters over to the easy
// K-line views of the quote windows.

#include "basic/langtext.h"
#include "tessel/views/bar_chart_view.h"

#include <cstdint>

namespace tessel {

class KLineView : public BarChartView {
public:
    static constexpr std::int32_t kAppType = 0x3D0;
    // The last period command any K-line view ran (0 before the first): a new indicator view
    // starts in that period.
    static inline int lastPeriodCommand = 0;

    KLineView(QWidget* parent, const ViewContext& context);
    ~KLineView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new KLineView(parent, context); }

    void OnInitialUpdate() override;
    bool OnCommand(int id) override;

    bool showDown() const { return showDown_; }
    const DrawKLineAuxDriver& driver() const { return kline_; }
    // The chart's right-click menu with its items marked; the chosen command is run.
    void OnContextMenu(const QPoint& globalPos);

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;

private:
    void sinkEvents();
    void onSymbolChange(platform::WPARAM wParam, const platform::BusEvent& event);
    void runPeriodCommand(int id);
    void markPeriod();
    void setStyle(std::uint8_t style);
    void setMainIndicator(std::uint8_t indicator);
    void toggleShowDown();
    void handOver();

    DrawKLineAuxDriver kline_;
    KtLangText texts_;
    bool showDown_ = false;
    // The risk light's stored shown state, written back as it was read.
    std::int32_t riskLightShown_ = 0;
};

} // namespace tessel
