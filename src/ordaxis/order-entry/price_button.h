#pragma once
// An owner-drawn one-click price button of the order windows (limit up, limit down, market):
// the cell-button face and its caption in bold, in the button's own colour.

#include "ordaxis/core/service_helpers.h"

#include <QPainter>
#include <QPushButton>

namespace ordaxis {

class PriceButton : public QPushButton {
public:
    PriceButton(const QString& text, QColor color, QWidget* parent) : QPushButton(text, parent), color_(color)
    {
        setAutoDefault(false);
    }
    QColor textColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawCellButton(this, painter, QString(), rect(), isDown());
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(isEnabled() ? color_ : palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

private:
    QColor color_;
};

} // namespace ordaxis
