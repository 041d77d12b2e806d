/*
 * Measures a text in the font held by the DC and, when it is wider than its cell, tries a smaller
 * font and then narrower letters, draws the text and puts the first font back.
 */
#include "plotrix/common/fitted_text.h"

#include "plotrix/common/fontzoom.h"

#include <QFont>

#include <algorithm>

namespace plotrix {

int DrawFittedText(platform::Dc& dc, const QString& text, const QRect& r, unsigned format, int minStretch)
{
    const QFont font = dc.font();
    int width = dc.textExtent(text).width();
    if (width > r.width() && width > 0) {
        QFont smaller = font;
        const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        // A 20 pixel font with text 400 wide in a cell of 150 asks for 7.5, and the 55% floor
        // gives 11.
        const qreal fitted = std::max(size * r.width() / width, size * 0.55);
        if (font.pixelSize() > 0)
            smaller.setPixelSize(std::max(int(fitted), 6));
        else
            smaller.setPointSizeF(fitted);
        // Smaller than that, digits stop being legible: the letters get narrower instead, until
        // the whole text fits.
        NarrowToFit(smaller, r.width(), minStretch, [&](const QFont& f) {
            // Each trial font is selected here because measuring and the final drawText both use
            // the font dc holds.
            dc.setFont(f);
            return width = dc.textExtent(text).width();
        });
    }
    dc.drawText(text, r, format);
    dc.setFont(font);
    return width;
}

} // namespace plotrix
