/*
 * Turns a double-clicked book field and its price into a call of OrderAtPoint. The field selects
 * an entry of the app's fieldBs setting, and that entry's side goes along with the price. All
 * checks come before the call, so a false return means no order was asked for.
 */
#include "tessel/views/book_order.h"
#include "tessel/views/click_order.h"

#include "tessel/shell/tessel_app.h"

#include <cmath>

namespace tessel {

namespace {

constexpr std::int32_t kTradingModePane = 7;
constexpr std::size_t kBidEntry = 7, kAskEntry = 8;

bool bidField(std::uint16_t f) { return (f >= 256 && f <= 260) || f == 306; }
bool askField(std::uint16_t f) { return (f >= 266 && f <= 270) || f == 308; }

} // namespace

bool OrderAtBookPrice(QWidget* owner, const ViewContext& context, std::int64_t hInfo, double price,
                      std::uint16_t field, const std::u16string& notForTrade)
{
    TesselApp* app = context.app;
    // The app is tested before GetWndSegType is called on it, so the order of these conditions
    // matters.
    if (!context.comOrder || std::isnan(price) || !app || app->GetWndSegType(context.techKey, owner) == kTradingModePane)
        return false;
    // 0 marks a field on neither side: 261, for example, lies between the two ranges.
    const std::size_t entry = bidField(field) ? kBidEntry : askField(field) ? kAskEntry : 0;
    // With 8 entries in the settings, bids (7) still pass and asks (8) return false.
    if (entry == 0 || entry >= app->settings().fieldBs.size())
        return false;
    OrderAtPoint(owner, context, hInfo, price, static_cast<std::uint32_t>(app->settings().fieldBs[entry].side),
                 notForTrade);
    return true;
}

} // namespace tessel
