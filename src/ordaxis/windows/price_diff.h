#pragma once
// CheckPriceDiff: whether a price level is reached, as the strategy order window asks it of the
// level price (price1) and the last price (price2). Equal price texts always reach it; otherwise
// the difference price2 - price1 is held against a tolerance of one tenth of the price's last
// decimal: above it for a ">=" level (above set), below it otherwise.

#include <QString>

#include <string_view>

namespace ordaxis {

// decimals outside 0 to 9 take the nearest of those.
bool CheckPriceDiff(const QString& text1, const QString& text2, double price1, double price2, bool above,
                    short decimals);
bool CheckPriceDiff(std::u16string_view text1, std::u16string_view text2, double price1, double price2, bool above,
                    short decimals);

} // namespace ordaxis
