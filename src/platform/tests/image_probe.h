#pragma once
// Pixel checks for tests that render controls to a QImage.

#include "platform/gdi.h"

#include <QImage>
#include <QRect>

#include <cstdlib>

namespace platform::testing {

// True when the pixel is within `tolerance` of the colour on every channel.
inline bool near(QRgb pixel, COLORREF c, int tolerance = 6)
{
    return std::abs(qRed(pixel) - redOf(c)) <= tolerance && std::abs(qGreen(pixel) - greenOf(c)) <= tolerance
        && std::abs(qBlue(pixel) - blueOf(c)) <= tolerance;
}

// Bounds of the pixels in `area` that are not near `background` (the ink drawn over it).
inline QRect inkBounds(const QImage& image, const QRect& area, COLORREF background, int tolerance = 40)
{
    QRect bounds;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (!near(image.pixel(x, y), background, tolerance))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Bounds of the pixels in `area` that are near `ink`.
inline QRect colourBounds(const QImage& image, const QRect& area, COLORREF ink, int tolerance = 40)
{
    QRect bounds;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (near(image.pixel(x, y), ink, tolerance))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace platform::testing
