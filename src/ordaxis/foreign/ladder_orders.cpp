/*
 * Turns order reports into the texts shown beside a price ladder. AddOrderSum folds reports one at
 * a time into a list owned by the caller, with one entry per pair of side and price text.
 * OrderCells then works on its own copy of that list, groups it by price text and builds at most
 * one cell per group, on the row whose text equals the formatted price.
 */
#include "ordaxis/foreign/ladder_orders.h"

#include "basic/controls/quick_listctrl.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace ordaxis::foreign {

void AddOrderSum(std::vector<LadderOrderSum>& sums, int statusWord, char side, std::string_view price,
                 std::string_view fordt, int mqty, int uqty)
{
    const bool partlyFilled = statusWord == 4;
    const bool accepted = statusWord == 512 || statusWord == 528 || statusWord == 544 || statusWord == 576;
    if (!partlyFilled && !accepted)
        return;
    // Prices are compared as text, so "10" and "10.0" make separate sums. The condition text comes
    // from the report that creates the sum; later reports add only quantity.
    auto found = std::find_if(sums.begin(), sums.end(),
                              [&](const LadderOrderSum& s) { return s.side == side && s.price == price; });
    if (found == sums.end()) {
        sums.push_back({std::string(price), std::string(fordt), 0, 0, side});
        // push_back may move the elements, so the iterator has to be taken again.
        found = sums.end() - 1;
    }
    (partlyFilled ? found->mqty : found->uqty) += partlyFilled ? mqty : uqty;
}

std::vector<LadderOrderCell> OrderCells(std::vector<LadderOrderSum> sums, const std::vector<QString>& rowTexts,
                                        const std::function<QString(double)>& format, int unit)
{
    // The order is by text ("10" before "9") and serves to bring equal prices together. Stability
    // keeps the sum added first on the first line.
    std::stable_sort(sums.begin(), sums.end(),
                     [](const LadderOrderSum& a, const LadderOrderSum& b) { return a.price < b.price; });
    std::unordered_map<QString, int> rowOf;
    // Running from the bottom up lets the topmost of several rows with the same text win.
    for (int r = static_cast<int>(rowTexts.size()) - 1; r >= 0; --r)
        rowOf[rowTexts[static_cast<std::size_t>(r)]] = r;
    std::vector<LadderOrderCell> cells;
    for (std::size_t first = 0; first < sums.size();) {
        std::size_t end = first;
        while (end < sums.size() && sums[end].price == sums[first].price)
            ++end;
        const auto row = rowOf.find(format(std::strtod(sums[first].price.c_str(), nullptr)));
        if (row != rowOf.end()) {
            LadderOrderCell cell{row->second, {}, {}};
            int shown = 0;
            // A sum skipped below does not use up one of the two lines.
            for (std::size_t i = first; i < end && shown < 2; ++i) {
                const LadderOrderSum& s = sums[i];
                if (s.uqty == 0)
                    continue;   // nothing working at the price
                // Integer division drops the remainder: 7 with a unit of 5 shows 1.
                const int filled = unit ? s.mqty / unit : s.mqty;
                const int working = unit ? s.uqty / unit : s.uqty;
                const QString summary = QStringLiteral("%1  %2  W %3").arg(QLatin1Char(s.side)).arg(filled).arg(working);
                const QString condition = QString::fromStdString(s.fordt);
                cell.summary += (shown ? basic::QuickListCtrl::kLineBreak : QString()) + summary;
                cell.condition += (shown ? basic::QuickListCtrl::kLineBreak : QString()) + condition;
                ++shown;
            }
            if (shown)
                cells.push_back(std::move(cell));
        }
        first = end;
    }
    return cells;
}

} // namespace ordaxis::foreign
