#pragma once
// ExpTickView: the intraday view of the six market symbols (view type 16 of a quote window): the
// market index, the over-the-counter index, the electronics and finance indexes, the index
// without both, and the continuous index future, chosen with a row of six buttons in a 25-pixel
// band above the chart. The overlay is always the continuous index future. The view does not
// follow other views' commodities.

#include "tessel/views/tick_chart_view.h"

#include "basic/langtext.h"

#include <array>
#include <cstdint>

class QPushButton;

namespace tessel {

class ExpTickView : public TickChartView {
public:
    static constexpr int kBand = 25;
    static constexpr int kMarkets = 6;
    // A market of the button row: its symbol on its exchanges.
    struct Market {
        const char16_t* symbol;
        std::uint16_t mainExch;
        std::uint16_t subExch;
    };
    static const std::array<Market, kMarkets> kMarketTable;

    ExpTickView(QWidget* parent, const ViewContext& context);
    ~ExpTickView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new ExpTickView(parent, context); }

    void OnInitialUpdate() override;
    bool OnCommand(int id) override;
    QMenu* PrepareContextMenu() override;

    QPushButton* marketButton(int n) const { return n >= 0 && n < kMarkets ? buttons_[std::size_t(n)] : nullptr; }
    // The market symbols as the data centre last resolved them (0: not found).
    const std::array<std::int64_t, kMarkets>& markets() const { return markets_; }

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void resolveMarkets();
    void layoutCharts();
    void chooseMarket(int n);
    // The continuous index future, which every market overlays.
    std::int64_t futureReference() const;

    std::array<std::int64_t, kMarkets> markets_{};
    std::array<QPushButton*, kMarkets> buttons_{};
    KtLangText texts_;
};

} // namespace tessel
