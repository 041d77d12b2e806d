#include "ordaxis/windows/caption_fit.h"

#include "basic/controls/wn_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <map>

namespace ordaxis {

namespace {

struct Span {
    QWidget* control;
    int left, right;   // right: one past the last column
};

bool sideBySide(const QWidget& a, const QWidget& b)
{
    return a.y() < b.y() + b.height() && b.y() < a.y() + a.height();
}

// The owner-drawn button: a check or radio box beside its text; a push button or a picture its
// text over the face with a little air.
int drawnButtonWidth(const basic::WnButton& button)
{
    if (button.text().trimmed().isEmpty())
        return 0;
    if (button.kind() != basic::WnButton::PushButton && !button.hasBitmap())
        return button.sizeHint().width();
    constexpr int kAir = 4;
    return button.fontMetrics().horizontalAdvance(button.text()) + 2 * kAir;
}

int pushButtonWidth(const QPushButton& button)
{
    if (button.text().isEmpty())
        return 0;
    // The text is drawn inside the button's contents rectangle, the frame and the style's
    // margins around it (a push button's size hint would add the style's minimum width).
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return button.fontMetrics().horizontalAdvance(button.text()) + button.width() - contents.width();
}

// A read-only box that titles a column ("Stop Loss/Trigger"): its text, the box's frame and the
// two-pixel margin a line edit keeps on each side. A box typed into holds data.
int titleBoxWidth(const QLineEdit& edit)
{
    if (!edit.isReadOnly() || edit.text().isEmpty())
        return 0;
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QMargins margins = edit.textMargins() + edit.contentsMargins();
    return edit.fontMetrics().horizontalAdvance(edit.text()) + 2 * frame + 2 * 2 + margins.left() + margins.right();
}

// A list shows whichever item is chosen: its field holds the widest, and the arrow and frame keep
// their width. A closed list draws its item one pixel in from each side of the field; a typed-into
// list's field is its line edit, whose text keeps two pixels from each side. A typed-into list's
// items are the entries chosen into it (a commodity's code and name) and show whole too; what is
// typed is data.
int listWidth(const QComboBox& list)
{
    if (list.count() == 0)
        return 0;
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    const int field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list).width();
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.itemText(i)) +
                                      (list.itemIcon(i).isNull() ? 0 : list.iconSize().width() + 4));
    const int inset = list.isEditable() ? 2 * 2 : 2;
    return list.width() - field + inset + widest;
}

// The width a control takes in the fitted form: its template width, or its caption's where that
// is wider. A label keeps a little air after its text, which would otherwise run on into the
// caption right of it (a label's text draws to its edge, a button's sits inside its frame).
int fittedWidth(const Span& s)
{
    constexpr int kLabelAir = 4;
    const int caption = CaptionWidth(*s.control);
    const int air = caption > 0 && qobject_cast<const QLabel*>(s.control) ? kLabelAir : 0;
    return std::max(s.right - s.left, caption + air);
}

} // namespace

int CaptionWidth(const QWidget& control)
{
    if (const auto* drawn = qobject_cast<const basic::WnButton*>(&control))
        return drawnButtonWidth(*drawn);
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return static_cast<const QAbstractButton&>(control).text().isEmpty() ? 0 : control.sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(&control))
        return pushButtonWidth(*button);
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text().trimmed().isEmpty() || label->wordWrap() ? 0 : label->sizeHint().width();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return titleBoxWidth(*edit);
    if (const auto* list = qobject_cast<const QComboBox*>(&control))
        return listWidth(*list);
    return 0;
}

int FitCaptions(const std::vector<QWidget*>& controls)
{
    // A control without a place (a list kept hidden at no size) is no part of the layout.
    std::vector<Span> spans;
    for (QWidget* w : controls)
        if (!w->size().isEmpty())
            spans.push_back({w, w->x(), w->x() + w->width()});
    if (spans.empty())
        return 0;
    // A label whose place runs on under the next control of its row (a row title over two
    // columns) ends where that one begins, and so does any control that reaches a pixel or two
    // into it; a wider overlap is a control that holds others (a group's frame).
    for (Span& a : spans)
        for (const Span& b : spans)
            if (&a != &b && sideBySide(*a.control, *b.control) && a.left < b.left && a.right > b.left &&
                (a.right - b.left <= 2 || qobject_cast<const QLabel*>(a.control)))
                a.right = b.left;
    // Each edge's new place: at least as far from the edge before it as in the template, and at
    // least a control's caption width from the control's left edge. Edges are visited left to
    // right, so a control's left edge is placed before its right one. O(edges x controls), about
    // 100 x 50 for the largest panel, once per layout change.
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
                place = std::max(place, placed.at(s.left) + fittedWidth(s));
        previous = edge;
        previousPlace = place;
    }
    for (const Span& s : spans) {
        const int left = placed.at(s.left), right = placed.at(s.right);
        s.control->setGeometry(left, s.control->y(), right - left, s.control->height());
    }
    return placed.rbegin()->second - placed.rbegin()->first;
}

void FitCaptions(QWidget& form)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            controls.push_back(w);
    const int growth = FitCaptions(controls);
    if (growth == 0)
        return;
    if (form.minimumWidth() == form.maximumWidth())
        form.setFixedWidth(form.width() + growth);
    else
        form.resize(form.width() + growth, form.height());
}

} // namespace ordaxis
