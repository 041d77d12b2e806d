#pragma once
// The ranges of the order settings (Order\PreSet) that the settings dialog keeps when it saves,
// applied as well to values read from the store: a value written by another program, or
// damaged, counts as the dialog would have saved it.

#include <algorithm>
#include <cstdint>

class KtRegistry;

namespace ordaxis {

// The upper ends of the lot ranges: stock, futures, options.
constexpr std::int32_t kStockLotUpper = 499, kFuturesLotUpper = 100, kOptionsLotUpper = 200;

// A lot minimum outside 1 .. upper becomes 1.
constexpr std::int32_t LotMinimum(std::int32_t value, std::int32_t upper)
{
    return value < 1 || value > upper ? 1 : value;
}
// A lot maximum outside 1 .. upper becomes the upper end.
constexpr std::int32_t LotMaximum(std::int32_t value, std::int32_t upper)
{
    return value < 1 || value > upper ? upper : value;
}

// A market's lot range as stored (m_SNumUp and m_SNumDown, m_FNum..., m_ONum...; 4-byte values,
// the defaults 1 and the upper end when missing or of another size), each end held to its range.
enum class LotMarket { Stock, Futures, Options };
struct LotRange {
    std::int32_t low, high;
};
LotRange ReadLotRange(KtRegistry& preset, LotMarket market);
// The same, read from Order\PreSet.
LotRange PresetLotRange(LotMarket market);

// The report pop-up's countdowns (m_OrderNum, m_DeleteNum, m_DealNum): 1 to 10 seconds.
constexpr std::int32_t ReportSeconds(std::int32_t value)
{
    return std::clamp<std::int32_t>(value, 1, 10);
}
// A countdown as stored in Order\PreSet (4 bytes; 5 when missing or of another size), held to
// its range.
std::int32_t PresetReportSeconds(const char16_t* name);

} // namespace ordaxis
