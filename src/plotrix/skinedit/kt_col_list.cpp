/*
 * Keeps the colours of a swatch list in vectors beside the widget's rows and draws each row from
 * them. Rows and vectors grow and are cleared together, so row i and element i stay the same
 * entry, and the mode says which vector is in use. The Add and Set methods update both sides;
 * Painter reads them back through colorAt, textOf and secondTextOf when the view paints a row.
 */
#include "plotrix/skinedit/kt_col_list.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>

namespace plotrix {

using platform::COLORREF;
using platform::toQColor;

// Draws an item: the swatch from 3 pixels in to twice the item height less 9, the texts 3
// pixels after it; a pair shows its gradient and both texts side by side. The selected item
// sits on the highlight colour with a small swatch of each colour of a pair beside its texts.
class KtColList::Painter : public QStyledItemDelegate {
public:
    explicit Painter(KtColList* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), list_->itemHeight()};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int i = index.row();
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = list_->palette();
        p->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        // A QRect made from two points includes both: a 24-pixel row at 0,0 gives x 3 to 39 and y
        // 3 to 20, a swatch of 37 by 18.
        const QRect swatch(QPoint(r.left() + 3, r.top() + 3), QPoint(r.left() + 2 * r.height() - 9, r.bottom() - 3));
        const bool pair = list_->mode_ == kPairs;
        if (pair) {
            QLinearGradient g(swatch.topLeft(), swatch.topRight());
            g.setColorAt(0, toQColor(list_->colorAt(i, 0)));
            g.setColorAt(1, toQColor(list_->colorAt(i, 1)));
            p->fillRect(swatch, g);
        } else {
            p->fillRect(swatch, toQColor(list_->colorAt(i)));
        }
        p->setPen(pal.color(QPalette::Window));
        // drawRect's outline reaches one pixel beyond the rectangle's width and height, so the
        // rectangle is shrunk to keep it within the swatch.
        p->drawRect(swatch.adjusted(0, 0, -1, -1));
        p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        int x = swatch.right() + 4;
        // Moves x on as it draws, so the second call lands right of the first; in a selected pair
        // row of 32 pixels the small swatch is 20 wide and takes 23 with its gap.
        const auto text = [&](const QString& t, COLORREF color) {
            if (selected && pair) {
                const int side = r.height() - 12;
                const QRect small(x, r.top() + 6, side, side);
                p->fillRect(small, toQColor(color));
                p->drawRect(small.adjusted(0, 0, -1, -1));
                x += side + 3;
            }
            const QRect box(x, r.top(), r.right() - x, r.height());
            p->drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, t);
            x += p->fontMetrics().horizontalAdvance(t) + 6;
        };
        text(list_->textOf(i), list_->colorAt(i, 0));
        if (pair)
            text(list_->secondTextOf(i), list_->colorAt(i, 1));
    }

private:
    KtColList* list_;
};

KtColList::KtColList(QWidget* parent) : QListWidget(parent)
{
    // The view does not own its delegate; the painter is freed as a child of this list.
    setItemDelegate(new Painter(this));
    // Holds because a list has one mode at a time, and itemHeight depends on nothing else.
    setUniformItemSizes(true);
}

// Six is a minimum width: 7 gives "C:000007", and a value above 0xFFFFFF would show more digits.
// toUpper touches the digits, not the prefix.
QString KtColList::ColorText(const char* prefix, COLORREF color)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(color, 6, 16, QLatin1Char('0')).toUpper();
}

void KtColList::AddColor(COLORREF color)
{
    if (mode_ == kPairs)
        return;
    mode_ = kSingle;
    colors_.push_back(color);
    addItem(ColorText("C:", color));
}

void KtColList::AddColorPair(COLORREF first, COLORREF second)
{
    if (mode_ == kSingle)
        return;
    mode_ = kPairs;
    pairs_.emplace_back(first, second);
    secondTexts_.push_back(ColorText("C2:", second));
    addItem(ColorText("C1:", first));
}

void KtColList::SetColor(int index, COLORREF color)
{
    if (mode_ != kSingle || index < 0 || index >= int(colors_.size()))
        return;
    colors_[size_t(index)] = color;
    item(index)->setText(ColorText("C:", color));
}

void KtColList::SetColorPair(int index, COLORREF first, COLORREF second)
{
    if (mode_ != kPairs || index < 0 || index >= int(pairs_.size()))
        return;
    pairs_[size_t(index)] = {first, second};
    secondTexts_[size_t(index)] = ColorText("C2:", second);
    item(index)->setText(ColorText("C1:", first));
}

// Use this rather than the inherited clear(), which removes the rows but leaves the vectors and
// the mode behind.
void KtColList::Clear()
{
    clear();
    colors_.clear();
    pairs_.clear();
    secondTexts_.clear();
    mode_ = kEmpty;
}

// For a pair, a which other than 0 means the second colour; a single colour answers to which 0
// alone.
COLORREF KtColList::colorAt(int index, int which) const
{
    if (index < 0)
        return 0;
    if (mode_ == kSingle && which == 0 && index < int(colors_.size()))
        return colors_[size_t(index)];
    if (mode_ == kPairs && index < int(pairs_.size()))
        return which == 0 ? pairs_[size_t(index)].first : pairs_[size_t(index)].second;
    return 0;
}

QString KtColList::textOf(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QString KtColList::secondTextOf(int index) const
{
    return index >= 0 && index < int(secondTexts_.size()) ? secondTexts_[size_t(index)] : QString();
}

int KtColList::selectedIndex() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.front());
}

} // namespace plotrix
