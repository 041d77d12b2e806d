/*
 * Keeps an image and the Dc that draws on it, and replaces both when a larger area is needed. The
 * Dc is given the image's address, so it is made after the image and released before the image
 * changes. Growth makes a new Dc, so a reference got from dc() earlier must not be used after it.
 */
#include "platform/memory_dc.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

MemoryDc::MemoryDc(QSize size)
    : handle(reinterpret_cast<uintptr_t>(this)), image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32)
{
    image_.fill(Qt::black);
    dc_ = std::make_unique<Dc>(&image_);
}

MemoryDc::~MemoryDc() = default;

QSize MemoryDc::desktopSize()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize();
}

void MemoryDc::ensureSize(QSize size)
{
    if (image_.width() >= size.width() && image_.height() >= size.height())
        return;
    // The painter must let go of the image before it is replaced; its state is carried over.
    const QFont font = dc_->font();
    const QPen pen = dc_->painter().pen();
    const QBrush brush = dc_->painter().brush();
    const COLORREF text = dc_->textColor();
    // Setting the background colour hands back the old one; the 0 goes away with this Dc.
    const COLORREF back = dc_->setBkColor(0);
    const BkMode mode = dc_->bkMode();
    dc_.reset();
    const auto step = [](int want, int have) {
        // 300 wanted with 256 present gives 3 * 128 = 384; 200 wanted leaves the 256 as it is.
        return want <= have ? have : (want + kGrowthStep - 1) / kGrowthStep * kGrowthStep;
    };
    QImage grown(QSize(step(size.width(), image_.width()), step(size.height(), image_.height())),
                 QImage::Format_RGB32);
    grown.fill(Qt::black);
    {
        QPainter copy(&grown);
        copy.drawImage(0, 0, image_);
    }
    image_ = grown;
    dc_ = std::make_unique<Dc>(&image_);
    dc_->setFont(font);
    dc_->painter().setPen(pen);
    dc_->painter().setBrush(brush);
    dc_->setTextColor(text);
    dc_->setBkColor(back);
    dc_->setBkMode(mode);
}

} // namespace platform
