#pragma once
// KtSnatchPriceList: the price ladder window, a child list of a chart control with one row per
// price tick. Each row shows a "Delete" button, the host's own buy quantity, the bid size, the
// price, the ask size, the host's own sell quantity and a second "Delete" button; the last
// trade's row is highlighted and, with auto-roll on, kept in the middle. Clicks are reported
// as click codes (button 4 left, 8 right, plus the part clicked) through `itemCheck`.
//
// Only the rows a repaint asks for are drawn (see RowListView).

#include "plotrix/common/rowlistview.h"
#include "plotrix/snatchprice/price_ladder.h"

#include "basic/langtext.h"
#include "basic/numberformat.h"
#include "platform/gdi.h"

#include <array>
#include <cstdint>
#include <functional>

namespace plotrix {

class KtSnatchPriceList : public RowListView {
public:
    static constexpr int kControlId = 0xFF01;
    static constexpr int kColorCount = 17;
    // Click codes: the button, then the part.
    enum Code : uint16_t {
        kLeftButton = 0x4, kRightButton = 0x8, kDeleteBuy = 0x11, kDeleteSell = 0x402,
        kOwnBuyColumn = 0x20, kBidColumn = 0x40, kPriceColumn = 0x80, kAskColumn = 0x100, kOwnSellColumn = 0x200,
    };

    explicit KtSnatchPriceList(QWidget* parent);

    // A click: the own quantity of a Delete button (0 for a column), the row's price, the code.
    std::function<void(int64_t quantity, double price, uint16_t code)> itemCheck;

    PriceLadder& ladder() { return ladder_; }
    const PriceLadder& ladder() const { return ladder_; }
    // The width of each Delete button and its caption in the interface language.
    int deleteButtonWidth() const { return button_; }
    QString deleteCaption() const { return QString::fromUtf16(const_cast<KtLangText&>(texts_).GetText(0)); }

    // A new tick table: empties the ladder.
    void SetPriceTable(const double* values, int count, int decimals);
    // Rebuilds, moves and refills the ladder from a quote (the limits, the depth, the last price).
    void Refresh(CellSource& source, bool force);
    // Sets an own working quantity and repaints its row.
    void SetOwnSize(double price, uint32_t size, bool buy);

    bool autoRoll = true;
    int64_t registration = 0;

    int currentRow() const { return current_; }
    const std::array<platform::COLORREF, kColorCount>& colors() const { return colors_; }
    int hoverPart() const { return hoverPart_; }

protected:
    int rowCount() const override { return ladder_.rowCount(); }
    void drawRow(QPainter& p, int row, const QRect& r) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void measure();
    void scrollToMiddle(int row);
    int partAt(int x) const;

    PriceLadder ladder_;
    KtNumberFormat nf_;
    KtLangText texts_;
    std::array<platform::COLORREF, kColorCount> colors_{};
    int m_ = 8;  // width of "W" in the row font
    int button_ = 16;  // width of a Delete button
    int h_ = 14; // its height
    int current_ = -1;
    int hoverPart_ = -1, hoverRow_ = -1;
};

} // namespace plotrix
