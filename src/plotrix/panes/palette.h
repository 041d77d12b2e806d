#pragma once
// The palette of a chart: seven colour groups, the pens and brushes made from them and the
// pane fonts, all owned by the chart's master pane and shared by pointer with the others.
// Colour (g, i) is entry i of group g. Pens and brushes are made once from the colours and
// reused for every bar; only a change of colours rebuilds them.
//
// The colour-and-font payload (inside a ColFontFile container) is little-endian without
// padding: int32 N, N colours (group 0 first), int32 F, F LOGFONTW records.

#include "platform/gdi.h"
#include "platform/logfont.h"

#include <QBrush>
#include <QFont>
#include <QPen>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plotrix {

using ColorGroups = std::vector<std::vector<platform::COLORREF>>;
using PenGroups = std::vector<std::vector<QPen>>;
using BrushList = std::vector<QBrush>;

struct PaneFont {
    platform::LOGFONTW logFont;
    QFont font;
};
using FontList = std::vector<PaneFont>;

// Entries per colour group: 44 colours in all.
inline constexpr int kColorGroupSizes[7] = {4, 8, 8, 9, 3, 4, 8};
inline constexpr int kColorCount = 44;

// The default colours, group by group.
ColorGroups defaultColors();
// The pens of the colours: group n holds a solid 1-pixel pen per colour of group n; group 3
// then holds seven more: dotted 2-pixel pens in (3, 2), (6, 7) and (3, 3) (zero, upper and
// lower grid lines), a dotted 1-pixel pen in (3, 6) and a solid 2-pixel one in (3, 6) (month
// and year separators), dotted 1-pixel pens in (6, 7) and (3, 2).
PenGroups makePens(const ColorGroups& colors);
// Solid brushes of (0, 0), (1, 3) and (0, 3).
BrushList makeBrushes(const ColorGroups& colors);

PaneFont makePaneFont(const platform::LOGFONTW& lf);
// Font 0 (16-pixel cell, the text of every pane) and font 1 (14-pixel cell).
FontList defaultFonts();

// The payload of the colours and fonts.
std::vector<uint8_t> encodeColFont(const ColorGroups& colors, const FontList& fonts);

struct ColFontPayload {
    std::vector<platform::COLORREF> colors;
    std::vector<platform::LOGFONTW> fonts;
};
// A payload read back, or nothing when it cannot be applied whole: fewer than 44 colours, no
// font, or counts that disagree with its length.
std::optional<ColFontPayload> decodeColFont(std::span<const uint8_t> payload);

} // namespace plotrix
