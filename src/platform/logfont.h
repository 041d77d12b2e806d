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

// The font a record describes. A width other than 0 stretches the font against the face's
// average character width (half the height).
QFont toQFont(const LOGFONTW& lf);
// The record of a font (height as a negative pixel size).
LOGFONTW fromQFont(const QFont& font);

} // namespace platform
