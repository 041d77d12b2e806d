#pragma once
// DetailQuote: the detail quote view (view types 2 to 7 and 10). One chart control with the
// detail quote panel, driven through its Aux object, in the display mode of its segment type:
// book and ticks, book and derived quotes, both, the tick list (or the trial-match ticks), the
// price-volume list, or the trading mode. It follows the commodity selected in its own window,
// keeps its commodity, mode and skin per position, pages its lists with a scroll bar, and
// orders at a double-clicked book price through the trading control.

#include "tessel/views/chart_view.h"

#include "basic/langtext.h"

#include <cstdint>
#include <QPointer>

#include <memory>
#include <string>

class QPushButton;
class QScrollBar;

namespace tessel {

class Dlg_Det;
class Dlg_DQqtebs;

// The detail view's commands (its "五档" menu and paging).
enum DetailQuoteCommand : int {
    ID_DQ_BOOK_TICKS = 32801,
    ID_DQ_BOOK_DERIVED = 32804,
    ID_DQ_BOOK_BOTH = 32805,
    ID_DQ_PRICE_VOLUME = 32808,
    ID_DQ_TRADING = 32829,
    ID_DQ_PAGE_UP = 32819,
    ID_DQ_PAGE_DOWN = 32820,
    ID_DQ_FIND_TIME = 61444,
};

class DetailQuote : public ChartView {
public:
    static constexpr std::int32_t kAppType = 0x4;
    static constexpr int kScrollBarId = 61443;
    // The list header strip above a tick list, and the width of the scroll bar and the button.
    static constexpr int kHeaderHeight = 24, kBarWidth = 18;

    DetailQuote(QWidget* parent, const ViewContext& context);
    ~DetailQuote() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new DetailQuote(parent, context); }

    void OnInitialUpdate() override;
    void OnCommand(int id);

    platform::Dispatch* aux() const { return aux_.object(); }
    std::int64_t commodity() const { return commodity_; }
    std::int32_t segmentType() const { return segType_; }
    bool tradingMode() const { return tradingMode_; }
    QScrollBar* scrollBar() const { return scrollBar_; }
    QPushButton* findButton() const { return findButton_; }
    // The click-order bar, shown in the trading mode.
    Dlg_Det* orderBar() const { return bar_; }
    Dlg_DQqtebs* brokerList() const;
    // The per-position and default skin files of the mode; empty outside the detail segments.
    const std::u16string& skinFile() const { return skinFile_; }
    const std::u16string& defaultSkinFile() const { return defaultSkinFile_; }

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sinkEvents();
    void createOrderBar();
    // The broker list of the commodity: made when none exists yet, handed each new commodity.
    void followBrokerList(QWidget* owner);
    // A single click on a price in the trading mode orders with the bar's defaults.
    void onItemCheck(std::int64_t hInfo, double price);
    // The display mode of a segment type, as its command sets it; false for other types.
    bool applySegmentMode(std::int32_t segType);
    void setMode(std::uint16_t type, int subType, bool tickControls, bool scrollBar, bool trading);
    void setCommodity(std::int64_t hInfo);
    void layOut();
    void onPageCommand(std::uint32_t sType, std::uint64_t data);
    void onScroll(int action);
    std::uint16_t iType() const;
    std::int32_t subType() const;

    plotrix::DetailQuoteAuxDriver aux_;
    std::int64_t commodity_ = 0;
    std::int32_t segType_ = -2;
    bool tradingMode_ = false;
    bool initialised_ = false;
    QScrollBar* scrollBar_ = nullptr;
    QPushButton* findButton_ = nullptr;
    Dlg_Det* bar_ = nullptr;
    QPointer<Dlg_DQqtebs> brokerList_;   // made by this view, which deletes it
    std::u16string skinFile_, defaultSkinFile_;
    KtLangText texts_;
};

} // namespace tessel
