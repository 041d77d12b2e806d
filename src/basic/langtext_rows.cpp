/*
 * Fills a KtLangText from rows; the table should have no languages yet, because AddLanguage
 * appends without checking for an existing id.
 */
#include "basic/langtext_rows.h"

void KtFillTexts(KtLangText &table, std::span<const KtTextRow> rows)
{
    for (uint16_t id : {1033, 2052, 1028, 3076})
        table.AddLanguage(id);
    for (const KtTextRow &row : rows) {
        table.AddText(1033, row.english);
        table.AddText(2052, row.simplified);
        table.AddText(1028, row.traditional);
        table.AddText(3076, row.traditional);
    }
}
