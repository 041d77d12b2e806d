/*
 * Makes and reads strategy labels, writes a level's summary and tests a level against the last
 * price. Letter case carries the state of an order, so the two label tests cannot both be true,
 * and an empty label fails both.
 */
#include "ordaxis/strategy/strategy_rules.h"

#include "ordaxis/windows/price_diff.h"

#include <QString>

#include <cmath>

namespace ordaxis {

std::u16string MakeStrategyLabel(int n, bool upper)
{
    if (n < 1 || n > kLastStrategyLabel)
        return {};
    const char16_t first = upper ? u'A' : u'a';
    const auto letter = [first](int i) { return char16_t(first + i - 1); };   // 1 -> 'A'
    const int q = n / 26, r = n % 26;
    if (q == 0)
        return {letter(r)};
    // No remainder means the last letter is Z and the quotient is one too high: 52 gives q = 2, r
    // = 0 and so "AZ".
    if (r == 0)
        return q == 1 ? std::u16string{letter(26)} : std::u16string{letter(q - 1), letter(26)};
    return {letter(q), letter(r)};
}

bool IsWaitingLabel(const std::u16string& label)
{
    return !label.empty() && label[0] >= u'a' && label[0] <= u'z';
}

bool IsArmedLabel(const std::u16string& label)
{
    return !label.empty() && label[0] >= u'A' && label[0] <= u'Z';
}

std::u16string BuildLevelSummary(const tagSTRATEGYQUICKSYMINFO& level)
{
    std::u16string text;
    for (const StrategyOrder& order : level.Orders) {
        if (!text.empty())
            text += u',';
        // A touch order has no label and shows as "-2".
        text += order.label + u'-' + QString::number(order.remaining).toStdU16String();
    }
    return text;
}

bool StrategyFires(const std::u16string& levelText, const std::u16string& lastText, double levelPrice,
                   double lastPrice, std::int32_t direction, std::int32_t decimals)
{
    // Tested before the texts are compared, so equal texts do not fire either when a price is NaN.
    if (std::isnan(levelPrice) || std::isnan(lastPrice))
        return false;
    return CheckPriceDiff(std::u16string_view(levelText), std::u16string_view(lastText), levelPrice, lastPrice,
                          direction == 1, static_cast<short>(decimals));
}

const char16_t* ConditionText(std::int32_t direction)
{
    return direction == 1 ? u">=" : u"<=";
}

} // namespace ordaxis
