/*
 * Draws one dot in the caller's colours and leaves its brush and last pen set on the painter.
 */
#include "plotrix/panes/sardot.h"

#include "platform/dc_shapes.h"

namespace plotrix {

void drawSarDot(platform::Dc& dc, QPoint c, bool wide, const QBrush& brush, const QPen& outline, const QPen& stroke)
{
    dc.painter().setBrush(brush);
    dc.painter().setPen(outline);
    if (!wide) {
        // Starting one pixel before c centres the 3-pixel square on it.
        platform::ellipse(dc, QRect(c.x() - 1, c.y() - 1, 3, 3));
        return;
    }
    platform::ellipse(dc, QRect(c.x() - 3, c.y() - 3, 6, 6));
    dc.painter().setPen(stroke);
    dc.line(QPoint(c.x(), c.y() + 1), QPoint(c.x() + 2, c.y() - 1));
}

} // namespace plotrix
