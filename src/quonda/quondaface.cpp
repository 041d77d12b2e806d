/*
 * Paints the control's small picture in code and shows it in two places, a framed window and the
 * about dialog. FaceBitmap draws the picture once and both share it; the window's size follows
 * from the picture plus the inset on each side.
 */
#include "quonda/quondaface.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace quonda {

namespace {

constexpr int kFaceSize = 28;
// DrawFace shifts the picture by this much and sizeHint adds it twice, which keeps the border
// even.
constexpr int kInset = 3;

QImage drawFaceBitmap()
{
    QImage image(kFaceSize, kFaceSize, QImage::Format_RGB32);
    image.fill(QColor(16, 24, 48));
    QPainter p(&image);
    // Three candles: up, down, up; wicks first, then bodies.
    struct Candle {
        int x, high, low, open, close;
    } candles[] = {{5, 6, 22, 18, 10}, {13, 4, 20, 8, 16}, {21, 3, 17, 13, 5}};
    for (const Candle& c : candles) {
        // The first candle opens at row 18 and closes at row 10, so it is up and drawn red.
        const bool up = c.close < c.open;   // rows grow downwards
        const QColor colour = up ? QColor(230, 40, 40) : QColor(40, 200, 90);
        p.setPen(colour);
        p.drawLine(c.x, c.high, c.x, c.low);
        // A QRect made from two points includes both, so the first body covers columns 3 to 7 and
        // rows 10 to 18. The min and max put the upper row first for up and down candles alike.
        p.fillRect(QRect(QPoint(c.x - 2, std::min(c.open, c.close)), QPoint(c.x + 2, std::max(c.open, c.close))),
                   colour);
    }
    return image;
}

} // namespace

const QImage& FaceBitmap()
{
    static const QImage face = drawFaceBitmap();
    return face;
}

void DrawFace(QPainter& painter, const QRect& bounds)
{
    // The raised frame of a push button, then the picture inside it.
    painter.fillRect(bounds, QColor(212, 208, 200));
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(bounds.topLeft(), bounds.topRight());
    painter.drawLine(bounds.topLeft(), bounds.bottomLeft());
    painter.setPen(QColor(64, 64, 64));
    // The dark lines come after the white ones and so own the two shared corners, bottom left and
    // top right.
    painter.drawLine(bounds.bottomLeft(), bounds.bottomRight());
    painter.drawLine(bounds.topRight(), bounds.bottomRight());
    // The picture is not scaled: bounds larger than 34 by 34 show more grey at the right and
    // bottom.
    painter.drawImage(bounds.topLeft() + QPoint(kInset, kInset), FaceBitmap());
}

QuondaFaceWindow::QuondaFaceWindow(QWidget* parent) : QWidget(parent)
{
    resize(sizeHint());
}

QSize QuondaFaceWindow::sizeHint() const
{
    return FaceBitmap().size() + QSize(2 * kInset, 2 * kInset);
}

void QuondaFaceWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawFace(p, rect());
}

QuondaAboutDialog::QuondaAboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QuondaAbout"));
    setWindowTitle(QStringLiteral("About Quonda"));
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(FaceBitmap()));
    auto* text = new QLabel(QStringLiteral("Quonda quote data centre\nVersion 1.0"));
    text->setObjectName(QStringLiteral("aboutText"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    // Installing this layout on the dialog makes it the parent of the labels and buttons, which
    // are then deleted with it.
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
}

} // namespace quonda
