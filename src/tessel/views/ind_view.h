#pragma once
// IndView: an indicator sub-chart of a technical-analysis window (segment type 5). One chart
// control with the sub-chart pane, driven by DrawIndAux, that follows the K-line chart of its
// window: symbol, period, cursor, keys and visible interval. A right click offers the thirty
// indicators. Per position it keeps its symbol, period, indicator and skin, and per period its
// indicator parameters.

#include "tessel/views/bar_chart_view.h"

#include <cstdint>

namespace tessel {

class IndView : public BarChartView {
public:
    static constexpr std::int32_t kAppType = 0x160;
    static constexpr int kIndicatorCount = 30;

    IndView(QWidget* parent, const ViewContext& context);
    ~IndView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new IndView(parent, context); }

    void OnInitialUpdate() override;
    bool OnCommand(int id) override;

    const plotrix::DrawIndAuxDriver& driver() const { return ind_; }
    // The indicator menu with the current indicator marked; the chosen command is run.
    void OnContextMenu(const QPoint& globalPos);

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;

private:
    void sinkEvents();
    void runPeriodCommand(int id);
    void setIndicator(std::uint8_t indicator);
    void handOver();

    plotrix::DrawIndAuxDriver ind_;
};

} // namespace tessel
