#pragma once
// The small rules the strategy orders share: the labels made from the window's counter, the
// summary a level shows in its strategy column, and the trigger test of an order against a
// last price.

#include "ordaxis/strategy/strategy_levels.h"

#include <cstdint>
#include <string>

namespace ordaxis {

// The label of strategy number n: 1..26 "A".."Z", 27 "AA", 52 "AZ", 53 "BA" ... 675 "YY";
// capital or small letters. Empty from 676 on (and below 1).
constexpr int kLastStrategyLabel = 675;
std::u16string MakeStrategyLabel(int n, bool upper);

// Whether a label marks a waiting order (small first letter), or an armed one (capital).
bool IsWaitingLabel(const std::u16string& label);
bool IsArmedLabel(const std::u16string& label);

// Label "-" remaining of every order, joined by ",": "A-0,b-2".
std::u16string BuildLevelSummary(const tagSTRATEGYQUICKSYMINFO& level);

// Whether an order of the level price fires at the last price: equal price texts always do,
// otherwise the difference is held against the tolerance of the decimals (above it for
// direction 1, below it for 0). A price that is not a number never fires.
bool StrategyFires(const std::u16string& levelText, const std::u16string& lastText, double levelPrice,
                   double lastPrice, std::int32_t direction, std::int32_t decimals);

// ">=" for direction 1, "<=" for 0.
const char16_t* ConditionText(std::int32_t direction);

} // namespace ordaxis
