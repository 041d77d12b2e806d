/*
 * Picks caption text by interface language and reads integer presets, falling back to English or
 * to the caller's default when the first lookup gives nothing.
 */
#include "ordaxis/grid/grid_texts.h"

#include "basic/ktregistry.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/language.h"

namespace ordaxis::grid {

QString TemplateText(const char16_t* traditional, const char16_t* simplified, const char16_t* english)
{
    return dialogCaption(QString::fromUtf16(traditional), QString::fromUtf16(simplified), QString::fromUtf16(english));
}

std::int32_t PresetInt(const char16_t* name, std::int32_t fallback)
{
    std::int32_t value = 0;
    return KtRegistry(u"Order\\PreSet").ReadInt(name, value) ? value : fallback;
}

GridTexts::GridTexts(std::span<const KtTextRow> rows)
{
    KtFillTexts(table_, rows);
}

QString GridTexts::operator()(int n) const
{
    // A null pointer here means no text n in that language, so English is asked next; if that
    // misses too, the result is an empty string.
    const char16_t* text = table_.GetTextOf(platform::userUiLanguage(), n);
    if (!text)
        text = table_.GetTextOf(platform::kLangEnglish, n);
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace ordaxis::grid
