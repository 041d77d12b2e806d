#pragma once
// Text tables written as rows: one text in English, simplified Chinese and traditional
// Chinese per row, registered in the four interface languages in one call.

#include "basic/langtext.h"

#include <initializer_list>
#include <span>

// One text in English, simplified Chinese and traditional Chinese (the last also for 3076).
struct KtTextRow {
    const char16_t *english;
    const char16_t *simplified;
    const char16_t *traditional;
};

// Registers 1033, 2052, 1028 and 3076 in this order and adds every row to all four, so that
// row k is text k.
void KtFillTexts(KtLangText &table, std::span<const KtTextRow> rows);
inline void KtFillTexts(KtLangText &table, std::initializer_list<KtTextRow> rows)
{
    KtFillTexts(table, std::span<const KtTextRow>(rows.begin(), rows.size()));
}
