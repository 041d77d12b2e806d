/*
 * Packs a skin's colours and fonts into a byte payload and reads them back from a payload or a
 * file. Reading checks the font ranges before anything is accepted, and the file loader also
 * demands minimum counts.
 */
#include "plotrix/common/skinpayload.h"

#include "plotrix/common/colfontfile.h"

#include "platform/logfont_range.h"

#include <QDebug>

#include <algorithm>

namespace plotrix {

std::vector<uint8_t> ColourFontPayload(std::span<const platform::COLORREF> colors,
                                       std::span<const platform::LOGFONTW> fonts)
{
    std::vector<uint8_t> out;
    appendList(out, colors);
    appendList(out, fonts);
    return out;
}

bool SkinFontsInRange(std::span<const platform::LOGFONTW> fonts)
{
    QString why;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!platform::isFontInRange(fonts[i], &why)) {
            qWarning().noquote() << QStringLiteral("skin refused: %1 (font %2)").arg(why).arg(i);
            return false;
        }
    }
    return true;
}

bool ReadColourFontPayload(std::span<const uint8_t> payload, std::vector<platform::COLORREF>& colors,
                           std::vector<platform::LOGFONTW>& fonts)
{
    ByteReader in(payload);
    // The lists are read in the order ColourFontPayload writes them. A refused font returns false
    // with both vectors already filled.
    if (!readList(in, colors) || !readList(in, fonts) || !SkinFontsInRange(fonts))
        return false;
    for (platform::LOGFONTW& lf : fonts)
        lf.lfFaceName[31] = u'\0';
    return true;
}

bool LoadColourFontFile(const std::u16string& path, size_t minColors, std::vector<platform::COLORREF>& colors,
                        std::vector<platform::LOGFONTW>& fonts, size_t minFonts)
{
    ColFontFile file;
    // Reading into locals leaves the caller's lists untouched on failure. At least one font is
    // required even when minFonts is 0.
    std::vector<platform::COLORREF> c;
    std::vector<platform::LOGFONTW> f;
    if (!file.Load(path) || !ReadColourFontPayload(file.Payload(), c, f) || c.size() < minColors ||
        f.size() < std::max<size_t>(minFonts, 1))
        return false;
    colors = std::move(c);
    fonts = std::move(f);
    return true;
}

} // namespace plotrix
