#pragma once
// CWnStatic: a label on a light vertical gradient (white to a pale grey) inside a thin 3-D
// frame, its text right-aligned a few pixels inside the frame and vertically centred on one line.

#include <QLabel>

namespace basic {

class CWnStatic : public QLabel {
    Q_OBJECT
public:
    explicit CWnStatic(QWidget* parent = nullptr);
    static constexpr int kTextInset = 4;   // pixels between the text and each side of the frame

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace basic
