#include "ordaxis/order-entry/input_bar.h"

#include "platform/dc.h"
#include "platform/dc_shapes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ordaxis {

InputBar::InputBar(QWidget* parent) : QWidget(parent) {}

InputBar::~InputBar() = default;

void InputBar::watch(QWidget* control, int id)
{
    // A combo with an edit field keeps the focus itself (its edit's focus proxy).
    control->installEventFilter(this);
    watched_[control] = id;
}

bool InputBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (const auto it = watched_.find(watched); it != watched_.end())
            onFieldFocus(it->second, event->type() == QEvent::FocusIn);
    }
    return QWidget::eventFilter(watched, event);
}

void InputBar::DrawFocusFrame(QWidget* field)
{
    QWidget* w = field ? field : QApplication::focusWidget();
    while (w && w->parentWidget() != this)
        w = w->parentWidget();
    if (w == nullptr)
        return;
    const QRect around = w->geometry().adjusted(-2, -2, 2, 2);
    if (field) {
        if (framed_ && frame_ == around)
            framed_ = false;
        update(around);
        return;
    }
    if (framed_)
        update(frame_);
    frame_ = around;
    framed_ = true;
    update(frame_);
}

void InputBar::MarkFocusField()
{
    if (focusIndex_ < 0)
        return;
    if (QWidget* field = fieldOfIndex(focusIndex_))
        DrawFocusFrame(field);
}

void InputBar::setFrameIndex(int n)
{
    MarkFocusField();
    focusIndex_ = n;
    DrawFocusFrame();
}

void InputBar::setSurfaceColor(QColor color)
{
    surface_ = color;
    update();
}

platform::LRESULT InputBar::sendToHost(platform::UINT msg, platform::LPARAM lParam) const
{
    return platform::sendMessage(host_, msg, 0, lParam);
}

void InputBar::postToHost(platform::UINT msg) const
{
    platform::postMessage(host_, msg, 0, 0);
}

void InputBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), surface_);
    if (framed_) {
        platform::Dc dc(painter);
        platform::invertRect(dc, frame_);
    }
}

void InputBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setEnabled(true);
}

void InputBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    setEnabled(false);
}

void InputBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        onSurfacePressed();
    QWidget::mousePressEvent(event);
}

} // namespace ordaxis
