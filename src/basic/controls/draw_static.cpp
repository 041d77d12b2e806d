/*
 * Passes pointer moves over a label on as a signal, which the constructor connects to a posted
 * message.
 */
#include "basic/controls/draw_static.h"

#include "basic/controls/control_messages.h"
#include "platform/dlg_item.h"

namespace basic {

DrawStatic::DrawStatic(QWidget* parent) : QLabel(parent)
{
    // Makes moves arrive with no button held.
    setMouseTracking(true);
    connect(this, &DrawStatic::hovered, this,
            [this] { platform::postMessage(platform::parentWindowOf(this, notifyWindow), WM_CTRL_HOVER); });
}

void DrawStatic::mouseMoveEvent(QMouseEvent* event)
{
    emit hovered();
    QLabel::mouseMoveEvent(event);
}

} // namespace basic
