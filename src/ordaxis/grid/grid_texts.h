#pragma once
// The grid order window's text tables: each window of it keeps one table of rows (English,
// simplified, traditional; 3076 reads the traditional row) and reads text n in the interface
// language of the moment; any other language reads English, the first language registered.

#include "basic/langtext_rows.h"

#include <QString>

#include <cstdint>
#include <span>

namespace ordaxis::grid {

// A caption of the window's dialog templates: traditional, simplified for 2052, and for any other
// language the English the trading control's other order windows give the same term (the
// templates exist in Chinese only).
QString TemplateText(const char16_t* traditional, const char16_t* simplified, const char16_t* english);
// A value of Order\PreSet, taken only when it is 4 bytes long; else the fallback.
std::int32_t PresetInt(const char16_t* name, std::int32_t fallback);

class GridTexts {
public:
    explicit GridTexts(std::span<const KtTextRow> rows);
    // Text n, empty past the table's end.
    QString operator()(int n) const;

private:
    KtLangText table_;
};

} // namespace ordaxis::grid
