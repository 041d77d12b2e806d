/*
 * Turns colour groups into a chart's drawing objects and into bytes that can be stored. makePens
 * and makeBrushes copy colours out of the groups, some from fixed (g, i) positions, so they have
 * to run again after a colour changes. encodeColFont flattens the groups and adds the font
 * records; decodeColFont checks counts and font ranges before it returns flat lists, and its
 * caller deals the colours back into groups.
 */
#include "plotrix/panes/palette.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/skinpayload.h"

#include "platform/dc_shapes.h"

namespace plotrix {

using platform::COLORREF;
using platform::Dc;

ColorGroups defaultColors()
{
    return {
        {0x0000FF, 0xFFFF00, 0xFFFFFF, 0x000000},
        {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xC0C0C0, 0xFFFF00, 0x0000FF, 0x000000},
        // Group 2, the indicator pens: 6 and 7 are the rising and falling MACD sticks.
        {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00, 0xC0C0C0, 0xFFFF00, 0x0000FF, 0xFFFF00},
        {0x0000B0, 0x3232FF, 0xFFFFFF, 0x32AA32, 0x007FFF, 0x000000, 0x000055, 0x000010, 0x000011},
        {0xFFFFFF, 0xFF0000, 0x0000FF},
        {0x3232FF, 0xFFFFFF, 0x0000B0, 0x000000},
        {0x000000, 0xFFFFFF, 0x00FF00, 0xFF0000, 0x0000FF, 0x00FFFF, 0x808040, 0x4F5C5D},
    };
}

PenGroups makePens(const ColorGroups& colors)
{
    PenGroups pens(7);
    for (size_t g = 0; g < colors.size() && g < pens.size(); ++g)
        for (COLORREF c : colors[g])
            pens[g].push_back(platform::makePen(c));
    const auto colour = [&](size_t g, size_t i) -> COLORREF {
        return g < colors.size() && i < colors[g].size() ? colors[g][i] : 0;
    };
    // These follow the group's own pens, so their indices depend on its size: after the nine
    // default colours they are (3, 9) to (3, 15).
    std::vector<QPen>& extra = pens[3];
    extra.push_back(platform::makePen(colour(3, 2), 2, Qt::DotLine));
    extra.push_back(platform::makePen(colour(6, 7), 2, Qt::DotLine));
    extra.push_back(platform::makePen(colour(3, 3), 2, Qt::DotLine));
    extra.push_back(platform::makePen(colour(3, 6), 1, Qt::DotLine));
    extra.push_back(platform::makePen(colour(3, 6), 2, Qt::SolidLine));
    extra.push_back(platform::makePen(colour(6, 7), 1, Qt::DotLine));
    extra.push_back(platform::makePen(colour(3, 2), 1, Qt::DotLine));
    return pens;
}

BrushList makeBrushes(const ColorGroups& colors)
{
    const auto brush = [&](size_t g, size_t i) {
        return QBrush(platform::toQColor(g < colors.size() && i < colors[g].size() ? colors[g][i] : 0));
    };
    return {brush(0, 0), brush(1, 3), brush(0, 3)};
}

// The LOGFONTW stays beside the QFont because encodeColFont writes the record.
PaneFont makePaneFont(const platform::LOGFONTW& lf) { return {lf, platform::toQFontWithCharWidth(lf)}; }

FontList defaultFonts()
{
    FontList fonts;
    for (int height : {16, 14}) {
        platform::LOGFONTW lf;
        lf.lfHeight = height;
        lf.lfWeight = 400;
        lf.lfCharSet = 100;
        platform::setFaceName(lf, QStringLiteral("arial"));
        fonts.push_back(makePaneFont(lf));
    }
    return fonts;
}

std::vector<uint8_t> encodeColFont(const ColorGroups& colors, const FontList& fonts)
{
    std::vector<uint8_t> out;
    // Only the total is stored, not the group sizes: the default palette gives 44, followed by 176
    // bytes of colours.
    int32_t n = 0;
    for (const auto& group : colors)
        n += int32_t(group.size());
    appendBytes(out, n);
    for (const auto& group : colors)
        for (COLORREF c : group)
            appendBytes(out, uint32_t(c));
    appendBytes(out, int32_t(fonts.size()));
    for (const PaneFont& f : fonts)
        appendBytes(out, f.logFont);
    return out;
}

std::optional<ColFontPayload> decodeColFont(std::span<const uint8_t> payload)
{
    ByteReader in(payload);
    int32_t n = 0;
    // The count is held against the bytes left before the resize, so a huge n cannot cause a huge
    // allocation.
    if (!in.read(n) || n < kColorCount || size_t(n) > in.remaining() / 4)
        return std::nullopt;
    ColFontPayload out;
    out.colors.resize(size_t(n));
    for (COLORREF& c : out.colors)
        in.read(c);
    int32_t f = 0;
    // The font records must fill the rest exactly, so trailing bytes reject the payload.
    // LoadColFont relies on there being at least one when it takes front().
    if (!in.read(f) || f < 1 || in.remaining() != size_t(f) * sizeof(platform::LOGFONTW))
        return std::nullopt;
    out.fonts.resize(size_t(f));
    for (platform::LOGFONTW& lf : out.fonts)
        in.read(lf);
    if (!SkinFontsInRange(out.fonts))
        return std::nullopt;
    return out;
}

} // namespace plotrix
