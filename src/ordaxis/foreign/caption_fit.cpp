#include "ordaxis/foreign/caption_fit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <map>
#include <vector>

namespace ordaxis::foreign {

namespace {

struct Span {
    QWidget* control;
    int left, right;   // right: one past the last column
};

bool sideBySide(const QWidget& a, const QWidget& b)
{
    return a.y() < b.y() + b.height() && b.y() < a.y() + a.height();
}

} // namespace

int CaptionWidth(const QWidget& control)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(&control))
        return box->text().isEmpty() ? 0 : box->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (button->text().isEmpty())
            return 0;
        // The text is drawn inside the button's contents rectangle, the frame and the style's
        // margins around it (a push button's size hint would add the style's minimum width).
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return button->fontMetrics().horizontalAdvance(button->text()) + button->width() - contents.width();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text().isEmpty() ? 0 : label->sizeHint().width();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        // A read-only box that titles a column ("Stop Loss/Trigger"): its text, the box's frame and
        // the two-pixel margin a line edit keeps on each side.
        if (!edit->isReadOnly() || edit->text().isEmpty())
            return 0;
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins margins = edit->textMargins() + edit->contentsMargins();
        return edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * frame + 2 * 2 + margins.left() + margins.right();
    }
    return 0;
}

void FitCaptions(QWidget& form)
{
    std::vector<Span> spans;
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            spans.push_back({w, w->x(), w->x() + w->width()});
    if (spans.empty())
        return;
    // Template places in dialog units round to pixels apart, so a control can reach a pixel or
    // two into its right neighbour; it ends where the neighbour begins, or a widened caption
    // would slide under it.
    for (Span& a : spans)
        for (const Span& b : spans)
            if (&a != &b && sideBySide(*a.control, *b.control) && a.left < b.left && a.right > b.left &&
                a.right - b.left <= 2)
                a.right = b.left;
    // Each edge's new place: at least as far from the edge before it as in the template, and
    // at least a control's caption width from the control's left edge. Edges are visited left
    // to right, so a control's left edge is placed before its right one. O(edges x controls),
    // about 50 x 50 for these forms.
    std::map<int, int> placed;
    for (const Span& s : spans) {
        placed[s.left] = 0;
        placed[s.right] = 0;
    }
    int previous = placed.begin()->first, previousPlace = previous;
    for (auto& [edge, place] : placed) {
        place = previousPlace + (edge - previous);
        for (const Span& s : spans)
            if (s.right == edge)
                place = std::max(place, placed.at(s.left) + std::max(s.right - s.left, CaptionWidth(*s.control)));
        previous = edge;
        previousPlace = place;
    }
    const int growth = placed.rbegin()->second - placed.rbegin()->first;
    for (const Span& s : spans) {
        const int left = placed.at(s.left), right = placed.at(s.right);
        s.control->setGeometry(left, s.control->y(), right - left, s.control->height());
    }
    if (growth)
        form.setFixedWidth(form.width() + growth);
}

} // namespace ordaxis::foreign
