#pragma once
// DrawStatic: a label that reports the pointer moving over it, as the signal hovered and as
// WM_CTRL_HOVER posted to the window it reports to.

#include "platform/wnd.h"

#include <QLabel>

namespace basic {

class DrawStatic : public QLabel {
    Q_OBJECT
public:
    explicit DrawStatic(QWidget* parent = nullptr);

    // Where WM_CTRL_HOVER goes; none: the parent's own window (platform::parentWindowOf).
    platform::HWND notifyWindow = nullptr;

signals:
    void hovered();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace basic
