// A day of order reports and deals as the order library hands them to the trading control: n
// stock orders of account A1 in 2330, each accepted and then partly filled (4 of 10).
#pragma once

#include "ordaxis/core/trade_kernel.h"

#include <string>
#include <utility>
#include <vector>

namespace benchorders {

struct DayOptions {
    bool unnumbered = false;     // no order sheet or number yet (reserve orders before the open)
    bool alternateSides = false; // odd orders sell, even ones buy; otherwise all buy
};

// Each text with true for an order report, false for a deal.
using OrderTexts = std::vector<std::pair<std::string, bool>>;

inline OrderTexts dayOfOrders(int n, DayOptions options = {})
{
    OrderTexts texts;
    texts.reserve(static_cast<std::size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i);
        const std::string numbers = options.unnumbered ? std::string() : ";OrderSheet@S" + id + ";OrderNo@N" + id;
        const char* side = options.alternateSides && i % 2 ? "S" : "B";
        const std::string head = "BranchNo@B1;Account@A1;lType@T;TranType@C;KeyNo@K" + id + numbers +
                                 ";Symbol@2330;mExch@1;sExch@0;BuySell@" + side + ";bdate@20240102;";
        texts.emplace_back(head + "Status@Y;Cdi@I;tqty@10;mqty@0;uqty@10;tprice@600;ReportFlag@3;OrderInfo@H" + id +
                               ";ktime@" + std::to_string(90000000 + i) + ";Msg@OK;",
                           true);
        texts.emplace_back(head + "tqty@10;mqty@4;sqty@4;uqty@6;aprice@600;ReportFlag@4;tmno@-1;tseno@T" + id + ";",
                           false);
    }
    return texts;
}

// Hands the texts to the control's kernel in order, as its order library would.
inline void mergeInto(ordaxis::TradeKernel& k, const OrderTexts& texts)
{
    for (const auto& [text, report] : texts) {
        if (report)
            k.OnOrderReport(text.c_str());
        else
            k.OnOrderDeal(text.c_str());
    }
}

} // namespace benchorders
