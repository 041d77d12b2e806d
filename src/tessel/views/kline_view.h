#pragma once
// KLineView: the K-line chart of a technical-analysis window (segment type 4). One chart
// control with the K-line, overlay-indicator, query-bar and date panes, driven by DrawKLineAux.
// The user picks the period, the bar style and the main-chart indicator from the function
// bar's menus (or the window's toolbars); the chart's cursor, keys and visible interval are
// shared with the other charts of the window. Per position it keeps its symbol, period, style,
// indicator, deduction-value display and skin, and per period its indicator parameters.
//
// Drawing lines: the view binds a drawing-line tool to its chart window and tells it, on every
// symbol and period change, which chart the lines belong to; the drawing commands start the
// tools (at most 50 lines a chart) and delete lines, the Delete key deletes the selected ones and
// a right click on a selected line opens the line menu.
//
// Command 50074 hands the window's period, styles and indicator parameters over to the easy
// K-line views of the quote windows.
//
// Command 50112 (the period bar's risk button) switches the risk light on and off: while it is
// on, every commodity the view shows is rated by the risk service and the light shows its level.

#include "basic/langtext.h"
#include "tessel/risk/dlg_risk_light.h"
#include "tessel/risk/risk_light_request.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/views/bar_chart_view.h"
#include "tessel/views/chart_lines.h"
#include "tessel/views/drawline_aux_record.h"

#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;

namespace tessel {

class KLineView : public BarChartView {
public:
    static constexpr std::int32_t kAppType = 0x3D0;
    // The last period command any K-line view ran (0 before the first): a new indicator view
    // starts in that period.
    static inline int lastPeriodCommand = 0;
    // Replaces the line list opened when a chart has too many lines (tests).
    static inline std::function<void(KLineView&)> lineEditDialog;

    // Drawing-line commands.
    enum : int {
        ID_LINE_TEXT = 50007, ID_LINE_DELETE_ALL = 50008, ID_LINE_TOOL_FIRST = 50045, ID_LINE_TOOL_LAST = 50052,
        ID_LINE_DELETE_LINES = 50053, ID_LINE_DELETE_TEXTS = 50054, ID_LINE_CLEAN_UP = 50055,
        ID_LINE_DELETE_ALL2 = 50127, ID_LINE_SETTINGS = 50128,
    };
    static constexpr int ID_RISK_LIGHT = 50112;

    KLineView(QWidget* parent, const ViewContext& context);
    ~KLineView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new KLineView(parent, context); }

    void OnInitialUpdate() override;
    bool OnCommand(int id) override;

    bool showDown() const { return showDown_; }
    const plotrix::DrawKLineAuxDriver& driver() const { return kline_; }
    const penlet::LinoraToolDriver& lines() const { return lines_; }
    // The tool's last idle answer, handed to the chart with each tick and history record.
    bool drawDef() const { return drawDef_; }
    // The risk light once the first command 50112 made it (null before).
    Dlg_RiskLight* riskLight() const { return riskLight_.data(); }
    // A right-button press on the chart at `at` (client coordinates).
    void OnChartRightButton(QPoint at);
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
    void toggleRiskLight();
    void requestRiskLevel();

    // Drawing lines (kline_drawing.cpp).
    void createDrawingTool();
    void applyDrawingDefaults();
    void applyLineSkin();
    void renewAuxRecord();
    bool OnDrawingCommand(int id);
    void startDrawing(int id);

    plotrix::DrawKLineAuxDriver kline_;
    KtLangText texts_;
    bool showDown_ = false;
    // The risk light's shown state as stored; the light's own once it exists.
    std::int32_t riskLightShown_ = 0;
    QPointer<Dlg_RiskLight> riskLight_;
    std::unique_ptr<RiskLightRequest> riskRequest_;
    ChartLines drawing_;
    const penlet::LinoraToolDriver& lines_ = drawing_.driver();
    DrawLineAuxRecord auxRecord_;
    bool drawDef_ = true;
};

} // namespace tessel
