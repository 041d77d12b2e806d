/*
 * Draws and runs push buttons, check boxes and radio buttons in one of three looks: a three-frame
 * picture, the widget style's theme, or classic frames. Each paint takes a snapshot of the
 * button's state and hands it to the drawing method for its kind and look, which draws the face,
 * then the text, then the focus rectangle. The check state is this class's own number, changed by
 * clicks or by SetCheck, and a clicked radio button clears the others in its group.
 */
#include "basic/controls/wn_button.h"

#include "platform/dlg_item.h"
#include "platform/frame_control.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace basic {

using platform::Dc;
using platform::SysColor;
using platform::sysColor;
namespace dt = platform::dt;
namespace dfcs = platform::dfcs;

WnButton::WnButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind)
{
    setFocusPolicy(Qt::StrongFocus);
    // Our handler runs before the owner's, so an owner reading the check state sees the new one.
    connect(this, &QAbstractButton::clicked, this, &WnButton::onClicked);
}

WnButton::~WnButton() = default;

// A file that cannot be read gives a null image, which the overload below refuses, dropping any
// earlier picture as well.
bool WnButton::SetBitmap(const QString& path)
{
    return SetBitmap(QImage(path));
}

// The picture holds three frames side by side, so one less than 3 pixels wide has no whole frame.
// The old picture is cleared first: after a refusal the button is drawn without one.
bool WnButton::SetBitmap(const QImage& picture)
{
    bitmap_ = QImage();
    if (picture.isNull() || picture.width() < 3) {
        update();
        return false;
    }
    bitmap_ = picture;
    update();
    return true;
}

// Any width but -1, even one equal to the default, counts as custom, and paintEvent then draws the
// box in the classic look even when a theme is active.
void WnButton::SetStyle(short width)
{
    boxWidth_ = width == -1 ? kDefaultBoxWidth : width;
    customBox_ = width != -1;
    update();
}

// Any number is stored, but drawing shows only 1 as checked. The result is the value passed in,
// not the earlier state. No clicked signal is sent, so uncheckGroup can call this on other buttons
// without starting their click handling.
int WnButton::SetCheck(int check)
{
    check_ = check;
    update();
    return check;
}

unsigned WnButton::GetDlgCode() const
{
    return kind_ == RadioButton ? kDlgCodeButton | kDlgCodeRadio : kDlgCodeButton;
}

// Measured in the font set for the button, if there is one. For a box, the 3 is the same gap
// textArea leaves before the text: with a box 16 wide and a text of 40, the width is 16 + 3 + 40 +
// 4 = 63.
QSize WnButton::sizeHint() const
{
    const QFontMetrics metrics(m_hFont ? *m_hFont : font());
    const int textWidth = metrics.horizontalAdvance(text());
    if (kind_ == PushButton)
        return QSize(textWidth + 24, metrics.height() + 10);
    return QSize(boxWidth_ + 3 + textWidth + 4, std::max(metrics.height() + 4, boxWidth_ + 2));
}

void WnButton::onClicked()
{
    if (kind_ == CheckBox) {
        // Any state other than 1 turns into 1, so a box set to 2 becomes checked on the next
        // click.
        SetCheck(check_ == 1 ? 0 : 1);
    } else if (kind_ == RadioButton) {
        // The others are cleared before this one is set. Clicking a radio button that is already
        // on leaves it on.
        uncheckGroup();
        if (check_ == 0)
            SetCheck(1);
    }
}

void WnButton::uncheckGroup()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Order matters here, as it decides the groups. It is the order of the parent's child list,
    // which Qt changes when a widget is raised or lowered.
    std::vector<QWidget*> siblings;
    for (QObject* child : parent->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            siblings.push_back(widget);
    const auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return;
    // The group runs from the nearest group start at or before this button to the control
    // before the next group start.
    auto first = self;
    // With siblings A (group start), B, C (group start) and a click on B, this steps back to A and
    // the next loop stops at C, so only A and B are looked at. Without a group start the range
    // reaches the first or last sibling.
    while (first != siblings.begin() && !platform::isGroupStart(*first))
        --first;
    auto end = self + 1;
    while (end != siblings.end() && !platform::isGroupStart(*end))
        ++end;
    for (auto it = first; it != end; ++it) {
        // Other widgets in the range give null and are passed over; push buttons and check boxes
        // lack the radio bit.
        auto* button = qobject_cast<WnButton*>(*it);
        if (button && button != this && (button->GetDlgCode() & kDlgCodeRadio))
            button->SetCheck(0);
    }
}

void WnButton::focusInEvent(QFocusEvent* event)
{
    // Remembers whether focus came by keyboard, since paintEvent shows the focus rectangle only
    // then; a mouse click gives focus without one.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
}

void WnButton::focusOutEvent(QFocusEvent* event)
{
    keyboardFocus_ = false;
    QAbstractButton::focusOutEvent(event);
}

void WnButton::paintEvent(QPaintEvent*)
{
    Dc dc(this);
    // Themed text drawn by the style does not go through selectText, so this is the font set for
    // it.
    dc.setFont(font());
    // Everything drawn works from this one snapshot. Only the first 99 characters of the text are
    // shown.
    const ItemState item{rect(), text().left(99), !isEnabled(), isDown(), hasFocus() && keyboardFocus_};
    const bool themed = platform::visualStylesActive(this);
    // A picture comes before any other look. Without one, push buttons follow the theme, while
    // boxes do so only at the default box width.
    switch (kind_) {
    case PushButton:
        if (hasBitmap())
            DrawPushPicture(dc, item);
        else if (themed)
            DrawPushThemed(dc, item);
        else
            DrawPushClassic(dc, item);
        break;
    case CheckBox:
        if (hasBitmap())
            DrawCheckPicture(dc, item);
        else if (!themed || customBox_)
            DrawCheckClassic(dc, item);
        else
            DrawCheckThemed(dc, item);
        break;
    case RadioButton:
        if (hasBitmap())
            DrawRadioPicture(dc, item);
        else if (!themed || customBox_)
            DrawRadioClassic(dc, item);
        else
            DrawRadioThemed(dc, item);
        break;
    }
}

// A disabled button is grey whatever text colour was set; CLR_NONE means that none was set and the
// palette's colour is used.
void WnButton::selectText(Dc& dc, const ItemState& item) const
{
    dc.setBkMode(platform::BkMode::Transparent);
    if (item.disabled)
        dc.setTextColor(sysColor(SysColor::GrayText, palette()));
    else
        dc.setTextColor(m_crText != platform::CLR_NONE ? m_crText : sysColor(SysColor::ButtonText, palette()));
    dc.setFont(m_hFont ? *m_hFont : font());
}

QRect WnButton::boxRect(const ItemState& item) const
{
    return QRect(item.rect.left(), item.rect.top(), boxWidth_, item.rect.height());
}

// setLeft keeps the right edge, so the area gets narrower instead of moving: in a button 100 wide
// with a 13 wide box, the text starts at 16 and has 84 left.
QRect WnButton::textArea(const ItemState& item) const
{
    QRect area = item.rect;
    area.setLeft(item.rect.left() + boxWidth_ + 3);
    return area;
}

// Stretches one frame over the whole button. The division drops a remainder: a picture 62 wide has
// frames of 20, frame 2 starts at 40 and the last two columns are not used.
void WnButton::drawFrame(Dc& dc, const ItemState& item, int frame) const
{
    const int width = bitmap_.width() / 3;
    QPainter& painter = dc.painter();
    // Saved and restored so that the smoothing set for the picture does not carry over to the text
    // and focus drawn after it.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(item.rect, bitmap_, QRect(frame * width, 0, width, bitmap_.height()));
    painter.restore();
}

void WnButton::drawCentredText(Dc& dc, const ItemState& item) const
{
    selectText(dc, item);
    dc.drawText(item.text, item.pressed ? item.rect.translated(1, 1) : item.rect, dt::SingleLine | dt::VCenter | dt::Center);
}

void WnButton::drawBoxText(Dc& dc, const ItemState& item, bool themed) const
{
    const QRect area = textArea(item);
    // A disabled themed button takes this path even with its own font or colour set, so the style
    // decides how disabled text looks. The text is shortened first because drawItemText does not
    // do it.
    if (themed && (plainText() || item.disabled)) {
        // The style's own text colours, as the theme draws its text.
        const QString shown = QFontMetrics(font()).elidedText(item.text, Qt::ElideRight, area.width());
        style()->drawItemText(&dc.painter(), area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                              !item.disabled, shown, QPalette::ButtonText);
        return;
    }
    selectText(dc, item);
    dc.drawText(item.text, area, dt::SingleLine | dt::VCenter | dt::Left);
}

void WnButton::drawFocus(Dc& dc, const ItemState& item) const
{
    if (!item.focus)
        return;
    QRect focus;
    // Where the face fills the whole button, the rectangle sits 3 pixels inside its edge; a drawn
    // box gets it round the text only.
    if (kind_ == PushButton || hasBitmap()) {
        focus = item.rect.adjusted(3, 3, -3, -3);
    } else {
        // Round the text, measured in the font it is drawn in.
        const QFontMetrics metrics(m_hFont ? *m_hFont : font());
        const QRect area = textArea(item);
        const QSize text(metrics.horizontalAdvance(item.text), metrics.height());
        // Centres the text height in the area, then leaves one pixel on each side: in an area 20
        // high from 0, a text 14 high starts at 3, and the rectangle starts at 2 and is 16 high.
        const int top = area.top() + (area.height() - text.height()) / 2;
        focus = QRect(area.left() - 1, top - 1, text.width() + 2, text.height() + 2);
    }
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = focus;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &dc.painter(), this);
}

void WnButton::DrawPushClassic(Dc& dc, const ItemState& item)
{
    unsigned state = dfcs::ButtonPush;
    // Disabled is tested first, so a button disabled while held down is not drawn pushed.
    if (item.disabled)
        state |= dfcs::Inactive;
    else if (item.pressed)
        state |= dfcs::Pushed;
    platform::drawFrameControl(dc, item.rect, state, palette());
    drawCentredText(dc, item);
    drawFocus(dc, item);
}

void WnButton::DrawPushThemed(Dc& dc, const ItemState& item)
{
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = item.rect;
    // initFrom copies focus and hover from the widget. Both are taken out: focus is drawn by
    // drawFocus, and only after keyboard use, and hovering does not change the look.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (item.pressed)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    // Keyboard focus also shows as the style's default-button look, except while the button is
    // pressed.
    if (item.focus && !item.pressed)
        option.features |= QStyleOptionButton::DefaultButton;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &dc.painter(), this);
    if (plainText() || item.disabled) {
        const QString shown = QFontMetrics(font()).elidedText(item.text, Qt::ElideRight, item.rect.width());
        style()->drawItemText(&dc.painter(), item.rect, Qt::AlignCenter | Qt::TextSingleLine, palette(),
                              !item.disabled, shown, QPalette::ButtonText);
    } else {
        selectText(dc, item);
        dc.drawText(item.text, item.rect, dt::SingleLine | dt::VCenter | dt::Center);
    }
    drawFocus(dc, item);
}

void WnButton::DrawPushPicture(Dc& dc, const ItemState& item)
{
    // Frame 0 is the normal face, 1 the pressed one and 2 the disabled one, which wins over
    // pressed.
    drawFrame(dc, item, item.disabled ? 2 : (item.pressed ? 1 : 0));
    drawCentredText(dc, item);
    drawFocus(dc, item);
}

// `kind` picks the check or radio shape. Pressing does not change this look, only the checked and
// disabled states do.
void WnButton::drawClassicBox(Dc& dc, const ItemState& item, unsigned kind)
{
    unsigned state = kind;
    if (check_ == 1)
        state |= dfcs::Checked;
    if (item.disabled)
        state |= dfcs::Inactive;
    platform::drawFrameControl(dc, boxRect(item), state, palette());
    drawBoxText(dc, item, false);
    drawFocus(dc, item);
}

void WnButton::DrawCheckClassic(Dc& dc, const ItemState& item) { drawClassicBox(dc, item, dfcs::ButtonCheck); }

void WnButton::drawThemedBox(Dc& dc, const ItemState& item, bool radio)
{
    QStyleOptionButton option;
    option.initFrom(this);
    const QRect box = boxRect(item);
    // The indicator is the largest square that fits the box area, centred in height: for 13 by 20
    // the side is 13 and it starts 3 below the top.
    const int side = std::min(box.width(), box.height());
    option.rect = QRect(box.left(), box.top() + (box.height() - side) / 2, side, side);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.state |= check_ == 1 ? QStyle::State_On : QStyle::State_Off;
    if (item.pressed && !item.disabled)
        option.state |= QStyle::State_Sunken;
    style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option,
                           &dc.painter(), this);
    drawBoxText(dc, item, true);
    drawFocus(dc, item);
}

void WnButton::DrawCheckThemed(Dc& dc, const ItemState& item) { drawThemedBox(dc, item, false); }

void WnButton::DrawCheckPicture(Dc& dc, const ItemState& item)
{
    // Here frame 1 means checked, not pressed. Pressing shows only in the text, which
    // drawCentredText shifts by one pixel.
    drawFrame(dc, item, item.disabled ? 2 : (check_ == 1 ? 1 : 0));
    drawCentredText(dc, item);
    drawFocus(dc, item);
}

void WnButton::DrawRadioClassic(Dc& dc, const ItemState& item) { drawClassicBox(dc, item, dfcs::ButtonRadio); }

void WnButton::DrawRadioThemed(Dc& dc, const ItemState& item) { drawThemedBox(dc, item, true); }

// Radio pictures use the same frames as check pictures: normal, checked, disabled.
void WnButton::DrawRadioPicture(Dc& dc, const ItemState& item) { DrawCheckPicture(dc, item); }

} // namespace basic
