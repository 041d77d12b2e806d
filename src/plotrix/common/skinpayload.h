#pragma once
// The simplest skin payload a panel keeps in its skin container: a 32-bit colour count, the
// colours (32-bit COLORREF each), a 32-bit font count and the fonts (92-byte LOGFONTW each).

#include "platform/gdi.h"
#include "platform/logfont.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plotrix {

std::vector<uint8_t> ColourFontPayload(std::span<const platform::COLORREF> colors,
                                       std::span<const platform::LOGFONTW> fonts);

// True when every font of a skin is within what a font can be (platform::isFontInRange);
// otherwise a warning names the first that is not, and the skin is to be refused whole.
bool SkinFontsInRange(std::span<const platform::LOGFONTW> fonts);

// False for a payload whose counts are negative or run past its end, or with a font beyond what
// a font can be; face names are cut to their 31 characters.
bool ReadColourFontPayload(std::span<const uint8_t> payload, std::vector<platform::COLORREF>& colors,
                           std::vector<platform::LOGFONTW>& fonts);

// Reads a skin container file whose payload holds at least `minColors` colours and `minFonts`
// fonts: a skin short of either would leave a panel drawing with colours or a font it does not
// have, so it is refused whole (false, the outputs untouched), as is a file that cannot be read.
bool LoadColourFontFile(const std::u16string& path, size_t minColors, std::vector<platform::COLORREF>& colors,
                        std::vector<platform::LOGFONTW>& fonts, size_t minFonts = 1);

} // namespace plotrix
