#pragma once
// What a host sees of the data-centre control when it shows the control's window: a push-button
// frame with the control's face picture at (3, 3), sized by the picture; and its about box.

#include <QDialog>
#include <QImage>
#include <QWidget>

namespace quonda {

// The face picture: a small candle chart on a dark ground, drawn once.
const QImage& FaceBitmap();

// The frame and picture over `bounds`.
void DrawFace(QPainter& painter, const QRect& bounds);

// The control's visible window.
class QuondaFaceWindow : public QWidget {
public:
    explicit QuondaFaceWindow(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The about box: the face, the control's name and version.
class QuondaAboutDialog : public QDialog {
public:
    explicit QuondaAboutDialog(QWidget* parent = nullptr);
};

} // namespace quonda
