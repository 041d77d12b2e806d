#pragma once
// DrawEditEnter: a one-line edit that reports Enter (enterPressed, and WM_EDIT_ENTER posted)
// and the pointer moving over it (hovered, and WM_CTRL_HOVER posted) to the window it reports
// to. Every key then gets the edit's own handling.

#include "platform/wnd.h"

#include <QLineEdit>

namespace basic {

class DrawEditEnter : public QLineEdit {
    Q_OBJECT
public:
    explicit DrawEditEnter(QWidget* parent = nullptr);

    // Where the messages go; none: the parent's own window (platform::parentWindowOf).
    platform::HWND notifyWindow = nullptr;

signals:
    void enterPressed();
    void hovered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace basic
