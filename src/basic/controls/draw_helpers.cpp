/*
 * Draws gradients, cells and wrapped text for other controls through the Dc they pass in. The
 * gradient functions form a chain that ends in the Dc's own fill. A cell's background comes from
 * the Qt style, painted with the Dc's painter, and its text is drawn over it by the Dc.
 */
#include "basic/controls/draw_helpers.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QWidget>

namespace basic {

using platform::BkMode;
using platform::Dc;
using platform::SysColor;
using platform::sysColor;
namespace dt = platform::dt;

void FillGradient(const QRect& r, Dc& dc, COLORREF from, COLORREF to, int direction)
{
    dc.fillGradient(r, from, to, direction != 0);
}

void FillGradientV(const QRect& r, Dc& dc, COLORREF top, COLORREF bottom) { FillGradient(r, dc, top, bottom, 1); }

void GradientFillRect(Dc& dc, int left, int top, int right, int bottom, COLORREF topColor, COLORREF bottomColor)
{
    // A QRect made from two points includes both, so the excluded edges are lowered by one: 0 to
    // 100 becomes 0 to 99, still 100 pixels.
    FillGradientV(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), dc, topColor, bottomColor);
}

namespace {

QStyle* styleOf(const QWidget* widget) { return widget ? widget->style() : QApplication::style(); }

} // namespace

void DrawHeaderCell(Dc& dc, const QRect& r, const QString& text, int flags, int pressState, unsigned format,
                    const QWidget* widget)
{
    const bool pressed = pressState == kPressDown;
    QStyle* style = styleOf(widget);
    const BkMode oldMode = dc.setBkMode(BkMode::Transparent);
    QRect textRect = r.adjusted(5, 0, -5, 0);
    // The kinds are tested in this order, so a cell with both Button and CheckBox set is drawn as
    // a button.
    if (flags & cellflag::Button) {
        QStyleOptionButton option;
        option.rect = r;
        option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &dc.painter(), widget);
        const COLORREF oldColor = dc.setTextColor(
            widget ? sysColor(SysColor::MenuText, widget->palette()) : sysColor(SysColor::MenuText));
        dc.drawText(text, textRect, format);
        dc.setTextColor(oldColor);
    } else if (flags & cellflag::CheckBox) {
        QStyleOptionButton option;
        // The box is 13 pixels square and centred in height: in a cell 21 high it starts 4 below
        // the top.
        option.rect = QRect(r.left(), r.top() + (r.height() - 13) / 2, 13, 13);
        option.state = QStyle::State_Enabled | ((flags & cellflag::Checked) ? QStyle::State_On : QStyle::State_Off);
        if (pressed)
            option.state |= QStyle::State_Sunken;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &dc.painter(), widget);
        // Leaves 3 pixels between the box and its text.
        textRect.setLeft(r.left() + 16);
        // Only the centre and right bits of the caller's format count here; the text is always one
        // line, centred in height.
        dc.drawText(text, textRect, dt::SingleLine | dt::VCenter | (format & (dt::Center | dt::Right)));
    } else if (flags & cellflag::HeaderLook) {
        QStyleOptionHeader option;
        option.rect = r;
        option.state = QStyle::State_Enabled | QStyle::State_Horizontal | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
        style->drawControl(QStyle::CE_HeaderSection, &option, &dc.painter(), widget);
        // Unlike a button's text, this is drawn in whatever text colour the Dc already has.
        dc.drawText(text, textRect, format);
    }
    dc.setBkMode(oldMode);
}

void DrawCenteredText(Dc& dc, const QString& text, const QRect& r)
{
    QRect measured = r;
    const int height = dc.drawText(text, measured, dt::Center | dt::WordBreak | dt::CalcRect);
    QRect target = r;
    // Text 40 high in a rectangle 100 high starts 30 down; text that fills the height or exceeds
    // it starts at the top.
    if (height < r.height())
        target.setTop(r.top() + (r.height() - height) / 2);
    dc.drawText(text, target, dt::Center | dt::WordBreak);
}

} // namespace basic
