#pragma once
// ConditionView: the market statistics view (view type 15). One chart control with the detail
// quote panel in its market-board mode, and above it a drop-down list of the market segments
// (listed or over-the-counter market, as a whole, funds, stocks, call and put warrants). The
// chosen segment is shared by every condition view; the skin is kept per position.

#include "tessel/views/chart_view.h"

#include "basic/langtext.h"

#include <cstdint>
#include <memory>

class QComboBox;

namespace tessel {

class ConditionView : public ChartView {
public:
    static constexpr std::int32_t kAppType = 0x4;
    static constexpr int kListId = 500;
    // The band above the board that holds the list.
    static constexpr int kBandHeight = 25;
    // The board the view starts with: one statistics group, chosen by the list.
    static constexpr std::uint16_t kGroupBoard = 0x840;

    ConditionView(QWidget* parent, const ViewContext& context);
    ~ConditionView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new ConditionView(parent, context); }

    void OnInitialUpdate() override;
    // The board commands 500 to 503: listed market, one group, over-the-counter market, both.
    void OnCommand(int id);

    QComboBox* list() const { return list_; }
    platform::Dispatch* aux() const { return aux_.object(); }
    // The sub type of list entry `index`: a heading takes the value of the entry below it.
    static std::int32_t SubTypeOfEntry(int index);

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySelection();
    std::u16string skinFile() const;

    plotrix::DetailQuoteAuxDriver aux_;
    QComboBox* list_ = nullptr;
    bool initialised_ = false;
};

} // namespace tessel
