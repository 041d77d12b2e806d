#pragma once
// Simplified and traditional Chinese conversion of UTF-16 text, through OpenCC's tables
// (phrases first, then single characters), with Taiwan's standard character forms on the
// traditional side ("臺灣", "裡面"). Text that is not Chinese passes unchanged.
// Safe to call from several threads.

#include <string>
#include <string_view>

namespace platform {

std::u16string toSimplifiedChinese(std::u16string_view text);
std::u16string toTraditionalChinese(std::u16string_view text);

} // namespace platform
