#pragma once
// LOGFONTW: the 92-byte font description that skins, column files and settings store
// (little-endian, UTF-16 face name), and its conversion to and from a QFont.
//
// Heights follow the stored convention: a negative height is the character height in pixels,
// a positive one the cell height (character height plus internal leading), 0 the default size.

#include <QFont>

#include <cstdint>

namespace platform {

#pragma pack(push, 1)
struct LOGFONTW {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char16_t lfFaceName[32] = {};
};
#pragma pack(pop)
static_assert(sizeof(LOGFONTW) == 92);

// The face name of a record, cut at its terminator or its 32nd character.
QString faceNameOf(const LOGFONTW& lf);
// Sets the face name, cut to 31 characters.
void setFaceName(LOGFONTW& lf, const QString& face);

// What a font can be: a height or width of at most kMaxFontPixels either way (taller than any
// screen) and a weight of 0 to kMaxFontWeight.
constexpr std::int32_t kMaxFontPixels = 4096;
constexpr std::int32_t kMaxFontWeight = 1000;
// True when the record's height, width and weight are within that. Readers of skins refuse a
// file with a font that is not; `why`, when given, then names the field and its value.
bool isFontInRange(const LOGFONTW& lf, QString* why = nullptr);

// The font a record describes. A width other than 0 stretches the font against the face's
// average character width (half the height). Any record converts: heights, widths and weights
// beyond what a font can be are taken at the nearest that is.
QFont toQFont(const LOGFONTW& lf);
// The record of a font (height as a negative pixel size).
LOGFONTW fromQFont(const QFont& font);

} // namespace platform
