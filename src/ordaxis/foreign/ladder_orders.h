#pragma once
// The user's own orders beside the ladder's prices: the working quantities of the commodity's
// reports summed by price text and side, and the texts of the two order columns of each row
// ("B  0  W 3": side, filled and working quantity in units, and the trade condition; a buy and
// a sell at one price give two lines joined by a line break).

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ordaxis::foreign {

struct LadderOrderSum {
    std::string price;   // the report's price text
    std::string fordt;
    int uqty = 0;        // working
    int mqty = 0;        // filled, of partly filled orders
    char side = ' ';
};

// Adds one report by its status word: 4 (partly filled) adds its filled quantity; 512, 528, 544
// and 576 (accepted) its working quantity; any other word nothing.
void AddOrderSum(std::vector<LadderOrderSum>& sums, int statusWord, char side, std::string_view price,
                 std::string_view fordt, int mqty, int uqty);

struct LadderOrderCell {
    int row = -1;
    QString summary;     // column 0
    QString condition;   // column 4
};

// The cells of the rows whose price text equals a sum's price formatted as the ladder formats
// it. `rowTexts` are the rows' price texts, `format` the ladder's text of a price; quantities
// are divided by `unit` when it is not 0. A price with more than two sums shows its first two.
std::vector<LadderOrderCell> OrderCells(std::vector<LadderOrderSum> sums, const std::vector<QString>& rowTexts,
                                        const std::function<QString(double)>& format, int unit);

} // namespace ordaxis::foreign
