#include "ordaxis/grid/grid_texts.h"

#include "platform/language.h"

namespace ordaxis::grid {

GridTexts::GridTexts(std::span<const KtTextRow> rows)
{
    KtFillTexts(table_, rows);
}

QString GridTexts::operator()(int n) const
{
    const char16_t* text = table_.GetTextOf(platform::userUiLanguage(), n);
    if (!text)
        text = table_.GetTextOf(platform::kLangEnglish, n);
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace ordaxis::grid
