#pragma once
// The strategy window's text tables, in the four interface languages (1033, 2052, 1028, 3076
// registered in this order, 3076 with the traditional texts): texts keep their own numbers
// even where two are equal, and an empty English text stays empty on an English interface.

#include "basic/langtext.h"

namespace ordaxis {

constexpr int kStrategyTextCount = 96;
// The window's own message for a page that cannot be opened.
constexpr int kPageUnavailableText = 95;
constexpr int kStrategyLogTextCount = 42;

// The texts of the window's controls, captions, tooltips and messages.
void FillStrategyTexts(KtLangText& table);
// The texts of the window's daily log.
void FillStrategyLogTexts(KtLangText& table);

} // namespace ordaxis
