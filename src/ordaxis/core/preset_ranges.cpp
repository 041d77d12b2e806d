/*
 * Reads the order presets from the Order\PreSet store and holds them to the ranges of the settings
 * dialog, so callers get usable numbers even when a value is missing or out of range.
 */
#include "ordaxis/core/preset_ranges.h"

#include "basic/ktregistry.h"

namespace ordaxis {

LotRange ReadLotRange(KtRegistry& preset, LotMarket market)
{
    // Indexed by LotMarket, so the rows must stay in the enum's order: Stock, Futures, Options.
    // The Up key holds the low end and the Down key the high end.
    static constexpr struct {
        const char16_t* low;
        const char16_t* high;
        std::int32_t upper;
    } kKeys[] = {{u"m_SNumUp", u"m_SNumDown", kStockLotUpper},
                 {u"m_FNumUp", u"m_FNumDown", kFuturesLotUpper},
                 {u"m_ONumUp", u"m_ONumDown", kOptionsLotUpper}};
    const auto& k = kKeys[static_cast<int>(market)];
    LotRange range{1, k.upper};
    std::int32_t value = 0;
    if (preset.ReadInt(k.low, value))
        range.low = LotMinimum(value, k.upper);
    // A stored stock maximum of 500 exceeds 499 and becomes 499; a stored minimum of 500 becomes
    // 1.
    if (preset.ReadInt(k.high, value))
        range.high = LotMaximum(value, k.upper);
    return range;
}

LotRange PresetLotRange(LotMarket market)
{
    KtRegistry preset(u"Order\\PreSet");
    return ReadLotRange(preset, market);
}

std::int32_t PresetReportSeconds(const char16_t* name)
{
    std::int32_t seconds = 5;
    if (!KtRegistry(u"Order\\PreSet").ReadInt(name, seconds))
        seconds = 5;
    return ReportSeconds(seconds);
}

} // namespace ordaxis
