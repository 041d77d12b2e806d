#pragma once
// TickView: the general intraday view (view type 11 of a quote window, 3 of a technical-analysis
// window). The intraday chart fills the view above a 15-pixel strip; the strip holds the contest
// gauge (only in the edition that has it) and, at its right end, the button that opens the
// 140-pixel "Trading Info" list at the right edge. The view follows the commodity chosen in its
// own window, can overlay a reference commodity (the first related one, else the market
// index), and orders at the last price from its menu.
//
// Drawing lines: the view binds a drawing-line tool to the intraday chart and keeps its lines
// per position; lines of an earlier trading day are dropped when the commodity or the
// exchange's trading date changes.

#include "tessel/views/chart_lines.h"
#include "tessel/views/drawline_aux_record.h"
#include "tessel/views/tick_chart_view.h"

#include "basic/langtext.h"

#include <memory>

class QPushButton;

namespace tessel {

class TickSideList;

class TickView : public TickChartView {
public:
    // The side-list button's width in the strip.
    static constexpr int kButtonWidth = 40;

    TickView(QWidget* parent, const ViewContext& context);
    ~TickView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new TickView(parent, context); }

    void OnInitialUpdate() override;
    bool OnCommand(int id) override;
    QMenu* PrepareContextMenu() override;

    bool contestShown() const { return edition() == kContestEdition; }
    QPushButton* sideButton() const { return button_; }
    // The side list while it is shown, else null.
    TickSideList* sideList() const { return list_; }
    const penlet::LinoraToolDriver& lines() const { return drawing_.driver(); }

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool OnChartRightClick() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutChildren();
    void toggleSideList();
    void fillSideList();
    void onSymbolChange(const platform::BusEvent& event, platform::WPARAM wParam);
    // The reference for the overlay: the first related commodity, else the market index.
    std::int64_t chooseReference() const;
    // The first related commodity of the shown one (0 when it has none).
    std::int64_t firstRelated() const;
    void order(std::uint32_t side);
    void refresh();
    std::int32_t skinType() const;
    bool OnDrawingCommand(int id);
    // The chart record for the tool (the shown commodity's tick chart and trading date).
    void renewAuxRecord();
    // Drops the lines of other trading days than the commodity's current one.
    void purgeEarlierDays();

    quonda::SymbolAuxDriver symbol_;
    QPushButton* button_ = nullptr;
    TickSideList* list_ = nullptr;
    KtLangText texts_;
    ChartLines drawing_;
    DrawLineAuxRecord auxRecord_;
};

} // namespace tessel
