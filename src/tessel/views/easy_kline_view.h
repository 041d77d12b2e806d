#pragma once
// EasyKLineView: the compact K-line chart of a quote window (segment type 12): a K-line chart
// over two thirds of the view and an indicator chart below it, coupled to each other directly
// (cursor, keys, cross line). It follows the symbol of its quote window and takes its period,
// styles and indicator parameters from a technical-analysis window through the hand-over file,
// applied at start and whenever a window hands them over (bus type 31). A right click on the
// K-line chart offers the eight periods.

#include "tessel/views/bar_chart_view.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class QMenu;

namespace tessel {

class EasyKLineView : public ChartView {
public:
    static constexpr std::int32_t kKLineAppType = 0x3D0;
    static constexpr std::int32_t kIndicatorAppType = 0x160;

    EasyKLineView(QWidget* parent, const ViewContext& context);
    ~EasyKLineView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new EasyKLineView(parent, context); }

    void OnInitialUpdate() override;
    bool OnCmdMsg(int id) override { return OnCommand(id); }
    bool OnCommand(int id);

    std::int64_t symbol() const { return symbol_.hInfo; }
    plotrix::CDPlotrix* lowerChart() const { return lower_; }
    const plotrix::DrawKLineAuxDriver& klineDriver() const { return kline_; }
    const plotrix::DrawIndAuxDriver& indicatorDriver() const { return ind_; }
    // The period pop-up with the current period marked (the application's "KLineTime" menu
    // when there is a main frame); the chosen command is run.
    void OnContextMenu(const QPoint& globalPos);
    QMenu* periodMenu();
    // The hand-over file: period, styles, indicator, bar counts, indicator parameters.
    void ApplyHandOver();

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createIndicatorChart();
    void sinkEvents();
    void applyBarCounts();
    void loadHandOverIndicators();
    void layOut();

    plotrix::CDPlotrix* lower_ = nullptr;
    std::unique_ptr<platform::Dispatch> klineAux_, indAux_;
    plotrix::DrawKLineAuxDriver kline_;
    plotrix::DrawIndAuxDriver ind_;
    BarCounts counts_;
    BarChartView::Symbol symbol_;
    QPointer<QMenu> ownMenu_;
    bool initialised_ = false;
};

} // namespace tessel
