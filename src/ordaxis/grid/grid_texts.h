#pragma once
// The grid order window's text tables: each window of it keeps one table of rows (English,
// simplified, traditional; 3076 reads the traditional row) and reads text n in the interface
// language of the moment; any other language reads English, the first language registered.

#include "basic/langtext_rows.h"

#include <QString>

#include <span>

namespace ordaxis::grid {

class GridTexts {
public:
    explicit GridTexts(std::span<const KtTextRow> rows);
    // Text n, empty past the table's end.
    QString operator()(int n) const;

private:
    KtLangText table_;
};

} // namespace ordaxis::grid
