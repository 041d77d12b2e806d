/*
 * Shows a price ladder as rows of buttons, sizes and prices, and turns clicks into codes for the
 * host. The row data lives in ladder_; the widget itself keeps what concerns the view: colours,
 * font measures, the current row and the hovered part. SetPriceTable empties the ladder, and the
 * next Refresh builds the rows from the quote's limits, moves the depth and last-price rows and
 * fills in the market sizes, repainting single rows where it can. drawRow reads the ladder afresh
 * for each row it paints. current_ and hoverRow_ are row indexes, so they are reset when the rows
 * are replaced.
 */
#include "plotrix/snatchprice/ktsnatchpricelist.h"

#include "plotrix/common/quotetext.h"

#include "basic/langtext_rows.h"

#include "platform/dc.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace plotrix {

using platform::COLORREF;
using platform::rgb;
using platform::toQColor;

namespace {

constexpr COLORREF kDefaultColors[KtSnatchPriceList::kColorCount] = {
    rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255), rgb(170, 170, 255), rgb(255, 255, 255),
    rgb(238, 238, 238), rgb(255, 255, 255), rgb(238, 170, 0),   rgb(255, 0, 0),     rgb(0, 170, 0),
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(170, 170, 170), rgb(255, 170, 170), rgb(170, 255, 170),
    rgb(255, 255, 170), rgb(255, 255, 170),
};
// Indexes into colors_. By default kPriceTop and kPriceBottom hold the same colour, so the price
// gradient comes out flat.
enum : int { kRowLine = 11, kColumnLine = 12, kBidBack = 13, kAskBack = 14, kPriceTop = 15, kPriceBottom = 16 };

// Parts of a row under the pointer: the left Delete button, the five columns, the right one.
enum Part { kLeftDelete = 0, kBidPart = 2, kAskPart = 4, kRightDelete = 6 };

} // namespace

KtSnatchPriceList::KtSnatchPriceList(QWidget* parent) : RowListView(parent, QStringLiteral("KtSnatchPrice"))
{
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors_.begin());
    KtFillTexts(texts_, {{u"Del", u"删", u"刪"}});
    // The row font is the host's: the control's parent window, else Arial 16 of normal weight.
    QWidget* host = parent != nullptr ? parent->parentWidget() : nullptr;
    setFont(host != nullptr ? host->font() : platform::toQFont(PanelFont(16)));
    // Called directly as well, because setFont sends no FontChange when the font stays the same.
    // The caption must be in texts_ by now, as the button width depends on it.
    measure();
}

void KtSnatchPriceList::measure()
{
    const QFontMetrics fm(font());
    m_ = std::max(fm.horizontalAdvance(QLatin1Char('W')), 1);
    h_ = std::max(fm.height(), 1);
    // A Delete button is two "W"s wide, or wider where its caption needs it.
    button_ = std::max(2 * m_, fm.horizontalAdvance(deleteCaption()) + 6);
    // One and a half text heights: a height of 14 gives rows of 21, and 15 gives 23, since 22.5
    // rounds up.
    setRowHeight(int(std::lround(1.5 * h_)));
}

void KtSnatchPriceList::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        measure();
    RowListView::changeEvent(e);
}

void KtSnatchPriceList::scrollToMiddle(int row)
{
    // Half a page above the row becomes the top: row 100 with 30 visible rows gives top row 85,
    // while row 5 would give -10 and is held at 0.
    setTopRow(std::max(row - visibleRows() / 2, 0));
    current_ = row;
}

void KtSnatchPriceList::SetPriceTable(const double* values, int count, int decimals)
{
    ladder_.SetPriceTable(values, count, decimals);
    current_ = -1;
    hoverRow_ = -1;
    updateScrollRange();
    viewport()->update();
}

void KtSnatchPriceList::Refresh(CellSource& source, bool force)
{
    // This has to come first: the steps below look their prices up in the rows built here.
    if (ladder_.BuildRows(source.data(43), source.data(44))) {
        current_ = -1;
        hoverRow_ = -1;
        updateScrollRange();
        viewport()->update();
    }
    // The deepest levels shown: the fifth ask down to the first, else the bids' far end.
    double ask = std::nan(""), bid = std::nan("");
    // With asks on levels 1 to 3 only, 270 and 269 are NaN and 268 is taken. With no asks at all
    // the first bid stands in, so the range from ask row to bid row still covers the bids; an
    // empty bid side is handled the same way with the first ask.
    for (int16_t n = 270; n >= 266 && std::isnan(ask); --n)
        ask = source.data(n);
    for (int16_t n = 256; n <= 260 && std::isnan(ask); ++n)
        ask = source.data(n);
    for (int16_t n = 260; n >= 256 && std::isnan(bid); --n)
        bid = source.data(n);
    for (int16_t n = 266; n <= 270 && std::isnan(bid); ++n)
        bid = source.data(n);
    double last = source.data(4);
    if (std::isnan(last))
        last = source.data(5);
    const auto repaint = [this](int row) { repaintRow(row); };
    // The depth decides which rows show market sizes, so a move can touch rows far apart and the
    // whole view is repainted.
    if (ladder_.MoveDepth(ask, bid))
        viewport()->update();
    // MoveLast stands first in the condition so that the highlighted row moves even when no
    // scrolling is wanted.
    if (ladder_.MoveLast(force, last, repaint) && (autoRoll || force))
        scrollToMiddle(ladder_.lastRow());
    ladder_.SetMarketSizes(source, repaint);
}

void KtSnatchPriceList::SetOwnSize(double price, uint32_t size, bool buy)
{
    int row = -1;
    if (ladder_.SetOwnSize(price, size, buy, &row))
        repaintRow(row);
}

// Gives 0 for the left button, 1 to 5 for the columns and 6 for the right button. In a view 520
// wide with buttons of 30, a column is 460 / 5 = 92 wide, so x = 200 gives 1 + 170 / 92 = 2, the
// bid column. The upper bound of 5 takes in the pixels left over by the division.
int KtSnatchPriceList::partAt(int x) const
{
    const int right = viewport()->width();
    if (x < button_)
        return kLeftDelete;
    if (x > right - button_)
        return kRightDelete;
    const int column = std::max((right - 2 * button_) / 5, 1);
    return std::min(1 + (x - button_) / column, 5);
}

void KtSnatchPriceList::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int row = rowAt(pos.y());
    if (row < 0 || (e->button() != Qt::LeftButton && e->button() != Qt::RightButton))
        return;
    if (e->button() == Qt::LeftButton)
        current_ = row;
    const uint16_t code = e->button() == Qt::LeftButton ? kLeftButton : kRightButton;
    const PriceLadder::Sizes& s = ladder_.sizes(row);
    const double price = ladder_.price(row);
    const int a = button_;
    const int b = viewport()->width() - button_;
    const int x = pos.x();
    // Checked after current_ is set, so a left click selects the row even with no handler; calling
    // an empty std::function would throw.
    if (!itemCheck)
        return;
    if (x < a) {
        // The cast through int32_t restores the sign of a quantity that SetSize stored as
        // unsigned. A left click here reports 0x4 | 0x11 = 0x15. s refers into the ladder's rows,
        // so nothing may read it after the handler, which could have replaced them.
        if (s[PriceLadder::kOwnBuy] != 0)
            itemCheck(int64_t(int32_t(s[PriceLadder::kOwnBuy])), price, code | kDeleteBuy);
    } else if (x > b) {
        if (s[PriceLadder::kOwnSell] != 0)
            itemCheck(int64_t(int32_t(s[PriceLadder::kOwnSell])), price, code | kDeleteSell);
    } else if (x > a) {
        const int width = std::max(int((b - a) / 5.0 + 0.5), 1);
        const int column = std::min((x - a) / width, 4);
        // The column codes are consecutive bits, so a shift picks one: column 1 gives 0x20 << 1 =
        // 0x40, the bid column, and 0x44 with the left button.
        itemCheck(0, price, uint16_t(code | (kOwnBuyColumn << column)));
    }
}

void KtSnatchPriceList::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const int row = rowAt(pos.y());
    const int part = row >= 0 ? partAt(pos.x()) : -1;
    if (row == hoverRow_ && part == hoverPart_)
        return;
    const int old = hoverRow_;
    hoverRow_ = row;
    hoverPart_ = part;
    if (old >= 0)
        repaintRow(old);
    // When only the part changed within a row, the repaint of the old row above already covers it.
    if (row >= 0 && row != old)
        repaintRow(row);
}

void KtSnatchPriceList::leaveEvent(QEvent*)
{
    if (hoverRow_ >= 0)
        repaintRow(hoverRow_);
    hoverRow_ = hoverPart_ = -1;
}

void KtSnatchPriceList::drawRow(QPainter& p, int row, const QRect& r)
{
    const bool last = row == ladder_.lastRow();
    const PriceLadder::Sizes& sizes = ladder_.sizes(row);
    const QColor text = palette().color(last ? QPalette::HighlightedText : QPalette::Text);
    p.fillRect(r, palette().color(last ? QPalette::Highlight : QPalette::Base));
    p.setPen(toQColor(colors_[kRowLine]));
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    // The two Delete buttons.
    const QString del = deleteCaption();
    const QRect leftButton(r.left(), r.top() + 2, button_, r.height() - 4);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 to make the button end
    // flush with the row.
    const QRect rightButton(r.right() + 1 - button_, r.top() + 2, button_, r.height() - 4);
    for (const QRect& b : {leftButton, rightButton}) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = b;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised | (last ? QStyle::State_MouseOver : QStyle::State_None);
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        // The caption takes the whole button: the style's label margins would leave no room.
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(b, Qt::AlignCenter, del);
    }

    // Five columns between the buttons.
    const int columnWidth = (r.width() - 2 * button_ - 3) / 5;
    const int x0 = r.left() + button_ + 1;
    auto column = [&](int k) { return QRect(x0 + k * columnWidth, r.top(), columnWidth, r.height() - 1); };
    const QRect price = column(2), bid = column(1), ask = column(3);
    if (!last) {
        p.fillRect(bid, toQColor(colors_[kBidBack]));
        p.fillRect(ask, toQColor(colors_[kAskBack]));
    }
    // The first row is red and the final one green, even on the last trade's row, where the
    // highlight otherwise shows through.
    if (row == 0 || row == ladder_.rowCount() - 1) {
        p.fillRect(price, row == 0 ? QColor(255, 0, 0) : QColor(0, 255, 0));
    } else if (!last) {
        QLinearGradient g(price.topLeft(), price.bottomLeft());
        g.setColorAt(0, toQColor(colors_[kPriceTop]));
        g.setColorAt(1, toQColor(colors_[kPriceBottom]));
        p.fillRect(price, g);
    }
    p.setPen(toQColor(colors_[kColumnLine]));
    for (int k = 0; k < 5; ++k)
        p.drawLine(x0 + k * columnWidth, r.top(), x0 + k * columnWidth, r.bottom() - 1);
    p.drawLine(rightButton.left() - 2, r.top(), rightButton.left() - 2, r.bottom() - 1);

    // The "+" box at the bid column's left edge, the "-" box at the ask column's right edge.
    const QRect plus(bid.left() + 1, bid.top() + 2, m_ + 2, bid.height() - 4);
    // This box sits at the right edge, where sizes are aligned, so the ask size below is shifted
    // left by m_ + 3 to stay clear of it. The bid size needs no shift, its box being on the left.
    const QRect minus(ask.right() - m_ - 2, ask.top() + 2, m_ + 2, ask.height() - 4);
    for (const auto& [box, sign] : {std::pair{plus, QStringLiteral("+")}, std::pair{minus, QStringLiteral("-")}}) {
        p.fillRect(box, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(box, Qt::AlignCenter, sign);
    }

    p.setPen(text);
    _QUOTEDATAN_S cell;
    cell.value.price = ladder_.price(row);
    // The ladder clamps the decimals to 0 to 16, so the narrowing loses nothing.
    cell.decimals = uint8_t(ladder_.decimals());
    char16_t buffer[48];
    p.drawText(price, Qt::AlignCenter, QString::fromUtf16(FormatPrice(nf_, buffer, std::size(buffer), &cell)));
    auto size = [&](uint32_t v, QRect where) {
        if (v != 0)
            p.drawText(where.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    };
    size(sizes[PriceLadder::kOwnBuy], column(0));
    // Own quantities show on every row that has them, market sizes only between the deepest ask
    // and the deepest bid.
    if (ladder_.inDepth(row)) {
        size(sizes[PriceLadder::kBid], bid);
        size(sizes[PriceLadder::kAsk], ask.adjusted(0, 0, -(m_ + 3), 0));
    }
    size(sizes[PriceLadder::kOwnSell], column(4));

    if (row == hoverRow_) {
        QRect hot;
        if (hoverPart_ == kLeftDelete)
            hot = QRect(r.left(), r.top(), button_, r.height());
        else if (hoverPart_ == kBidPart)
            hot = bid;
        else if (hoverPart_ == kAskPart)
            hot = ask;
        else if (hoverPart_ == kRightDelete)
            hot = QRect(rightButton.left(), r.top(), button_, r.height());
        // Over the price and own-quantity columns hot stays empty and nothing is marked.
        if (!hot.isEmpty()) {
            p.save();
            // XOR with white inverts the cell, turning (255, 170, 170) into (0, 85, 85). The save
            // and restore keep this mode from leaking into rows drawn later with the same painter.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(hot, Qt::white);
            p.restore();
        }
    }
}

} // namespace plotrix
