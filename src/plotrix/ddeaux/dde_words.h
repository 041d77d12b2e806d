#pragma once
// What the spreadsheet link says on a sheet in words, in the interface language: the note on a
// row it does not follow (why), the note on an order row's cell that keeps the row from going
// (why it waits, why it was refused), and the title it leaves on a workbook it no longer follows.

#include "basic/langtext.h"

#include <string>
#include <string_view>

namespace plotrix::dde {

class LinkWords {
public:
    enum Word {
        kFollowedElsewhere, // %s: the cell (A1 form) of the row that is followed
        kAfterListEnd,      // %s: the empty cell that ends the list
        kBeyondLastRow,
        kUnknownCode,
        kLeft,              // %s: the workbook's file name
        kWaitLogin,
        kWaitConfirmation,
        kRefusedPrice,
        kRefusedVolume,
        kRefusedType,
        kRefused,
        kNotForTrade,
        kNoSide,            // %s: the text of the S/B cell
        kWords
    };
    LinkWords();
    // The word with its %s filled in.
    std::u16string Text(Word word, std::u16string_view fill = {});

private:
    KtLangText texts_;
};

// A cell's name as the spreadsheet shows it: column letters and row number ("A5", "AB12").
std::u16string CellName(int row, int column);

} // namespace plotrix::dde
