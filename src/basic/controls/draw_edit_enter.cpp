/*
 * Turns Enter and pointer moves in a line edit into signals, which its constructor connects to
 * posted messages.
 */
#include "basic/controls/draw_edit_enter.h"

#include "basic/controls/control_messages.h"
#include "platform/dlg_item.h"

#include <QKeyEvent>

namespace basic {

DrawEditEnter::DrawEditEnter(QWidget* parent) : QLineEdit(parent)
{
    // Without tracking, Qt reports moves only while a mouse button is held.
    setMouseTracking(true);
    const auto post = [this](platform::UINT message) {
        // The target is looked up at each post, so notifyWindow may be set after construction.
        platform::postMessage(platform::parentWindowOf(this, notifyWindow), message);
    };
    connect(this, &DrawEditEnter::enterPressed, this, [post] { post(WM_EDIT_ENTER); });
    connect(this, &DrawEditEnter::hovered, this, [post] { post(WM_CTRL_HOVER); });
}

void DrawEditEnter::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit enterPressed();
    QLineEdit::keyPressEvent(event);
}

void DrawEditEnter::mouseMoveEvent(QMouseEvent* event)
{
    emit hovered();
    QLineEdit::mouseMoveEvent(event);
}

} // namespace basic
