/*
 * Cuts a strip into ARGB32 images up front, clearing mask-coloured pixels to transparent, so that
 * image() and draw() only check the index and use the stored piece.
 */
#include "platform/image_list.h"

#include "platform/dc.h"

namespace platform {

ImageList::ImageList(const QImage& strip, QSize size, COLORREF maskColour) : size_(size)
{
    if (strip.isNull() || size.width() <= 0 || size.height() <= 0)
        return;
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = toQColor(maskColour).rgb();
    // Whole pieces only: a strip 50 wide cut at 16 gives x = 0, 16 and 32, and the last 2 columns
    // are dropped.
    for (int x = 0; x + size.width() <= source.width(); x += size.width()) {
        QImage piece = source.copy(x, 0, size.width(), size.height());
        for (int py = 0; maskColour != CLR_NONE && py < piece.height(); ++py) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(py));
            // Forcing alpha to opaque compares the colour alone, since mask comes from toQColor()
            // with alpha 255.
            for (int px = 0; px < piece.width(); ++px)
                if ((line[px] | 0xFF000000u) == mask)
                    line[px] = 0;
        }
        images_.push_back(std::move(piece));
    }
}

bool ImageList::load(const QString& path, QSize size, COLORREF maskColour)
{
    QImage strip;
    if (!strip.load(path)) {
        *this = ImageList();
        return false;
    }
    *this = ImageList(strip, size, maskColour);
    return true;
}

QImage ImageList::image(int i) const
{
    if (i < 0 || i >= count())
        return {};
    return images_[std::size_t(i)];
}

void ImageList::draw(Dc& dc, int i, QPoint at) const
{
    if (i >= 0 && i < count())
        dc.drawImage(at, images_[std::size_t(i)]);
}

} // namespace platform
