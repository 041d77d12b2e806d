#include "platform/logfont.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

QString faceNameOf(const LOGFONTW& lf)
{
    const char16_t* end = std::find(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    return QString::fromUtf16(lf.lfFaceName, end - lf.lfFaceName);
}

void setFaceName(LOGFONTW& lf, const QString& face)
{
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    const qsizetype n = std::min<qsizetype>(face.size(), 31);
    std::copy_n(reinterpret_cast<const char16_t*>(face.utf16()), n, lf.lfFaceName);
}

QFont toQFont(const LOGFONTW& lf)
{
    QFont font(faceNameOf(lf));
    // A cell height carries about a fifth of internal leading; the character height is what
    // Qt's pixel size means.
    int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight - lf.lfHeight / 5;
    if (pixels <= 0)
        pixels = 12;
    font.setPixelSize(pixels);
    if (lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth != 0) {
        const int average = std::max(1, pixels / 2);
        font.setStretch(std::clamp(std::abs(lf.lfWidth) * 100 / average, 1, 4000));
    }
    return font;
}

LOGFONTW fromQFont(const QFont& font)
{
    LOGFONTW lf;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : int(font.pointSizeF() * 96 / 72 + 0.5);
    lf.lfHeight = -pixels;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    setFaceName(lf, font.family());
    return lf;
}

} // namespace platform
