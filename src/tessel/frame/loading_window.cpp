/*
 * Reads the splash picture once in the constructor, takes the window's size and position from it,
 * and draws it from memory at each paint.
 */
#include "tessel/frame/loading_window.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace tessel {

Dlg_Loading::Dlg_Loading(const QString& picturePath, QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Dlg_Loading"));
    setAttribute(Qt::WA_TranslucentBackground);
    QImageReader reader(picturePath);
    reader.setDecideFormatFromContent(true);
    picture_ = reader.read();
    if (!picture_.isNull())
        picture_ = picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize size = picture_.isNull() ? QSize(0, 0) : picture_.size();
    setFixedSize(size);
    // The centre less half the size gives the top-left corner: a 400 x 300 picture on a 1920 x
    // 1080 screen at the origin goes to 759, 389.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

void Dlg_Loading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source replaces pixels instead of blending; under SourceOver a transparent fill would change
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!picture_.isNull())
        painter.drawImage(0, 0, picture_);
}

} // namespace tessel
