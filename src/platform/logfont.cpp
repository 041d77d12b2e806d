/*
 * Converts between the stored font record and a QFont, and checks a record's numbers. A reader
 * that must refuse damaged records calls isFontInRange; toQFont takes the same records and brings
 * their values to the nearest limit instead. fromQFont fills only height, weight, style flags and
 * face name, so a stretch is not carried back into the record.
 */
#include "platform/logfont.h"
#include "platform/logfont_range.h"

#include <algorithm>
#include <cstdint>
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
    // The 31 leaves the last of the 32 characters zero, so the stored name is terminated whatever
    // its length.
    const qsizetype n = std::min<qsizetype>(face.size(), 31);
    std::copy_n(reinterpret_cast<const char16_t*>(face.utf16()), n, lf.lfFaceName);
}

bool isFontInRange(const LOGFONTW& lf, QString* why)
{
    const auto outside = [why](const char* field, std::int32_t value) {
        if (why)
            *why = QStringLiteral("font %1 %2 is beyond what a font can be").arg(QLatin1String(field)).arg(value);
        return false;
    };
    if (lf.lfHeight < -kMaxFontPixels || lf.lfHeight > kMaxFontPixels)
        return outside("height", lf.lfHeight);
    if (lf.lfWidth < -kMaxFontPixels || lf.lfWidth > kMaxFontPixels)
        return outside("width", lf.lfWidth);
    if (lf.lfWeight < 0 || lf.lfWeight > kMaxFontWeight)
        return outside("weight", lf.lfWeight);
    return true;
}

QFont toQFont(const LOGFONTW& lf)
{
    QFont font(faceNameOf(lf));
    // A cell height carries about a fifth of internal leading; the character height is what
    // Qt's pixel size means. Worked in 64 bits: the height of a damaged record may be INT_MIN.
    const std::int64_t height = lf.lfHeight;
    // -12 gives 12, and 15 gives 15 - 3 = 12. Only a height of 0 stays at 0 and takes the default
    // below.
    std::int64_t pixels = height < 0 ? -height : height - height / 5;
    if (pixels <= 0)
        pixels = 12;
    pixels = std::min<std::int64_t>(pixels, kMaxFontPixels);
    font.setPixelSize(int(pixels));
    if (lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 1, kMaxFontWeight)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth != 0) {
        const std::int64_t average = std::max<std::int64_t>(1, pixels / 2);
        // With 20 pixels the average width is 10, so a width of 8 gives a stretch of 80 percent.
        const std::int64_t stretch = std::abs(std::int64_t(lf.lfWidth)) * 100 / average;
        font.setStretch(int(std::clamp<std::int64_t>(stretch, 1, 4000)));
    }
    return font;
}

LOGFONTW fromQFont(const QFont& font)
{
    LOGFONTW lf;
    // A font set in points reports no pixel size, so it is converted at 96 dots per inch: 9 points
    // give 12 pixels.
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
