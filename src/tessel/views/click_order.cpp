/*
 * Turns a price clicked in a quote view into a point-value order: the list entry point first looks
 * up the side for the clicked field, then goes through the same checks as the direct one.
 */
#include "tessel/views/click_order.h"

#include "ordaxis/drivers/order_drivers.h"
#include "quonda/drivers/symbol_row.h"
#include "quonda/drivers/dispids.h"
#include "tessel/shell/layout/seg_layout.h"
#include "tessel/shell/tessel_app.h"

#include "platform/messagebox.h"

#include <cmath>

namespace tessel {

namespace {


} // namespace

void OrderAtPoint(QWidget* parent, const ViewContext& context, std::int64_t hInfo, double price, std::uint32_t side,
                  const std::u16string& notForTrade)
{
    if (!context.comOrder || std::isnan(price) || side == 0)
        return;
    // The tests above come first, so a click without a price or side stays silent even on a
    // commodity with unit 0.
    if (quonda::ReadSymbolRow(quonda::SymbolAuxDriver(context.symbolAux), hInfo).unit == 0) {
        platform::messageBox(parent, notForTrade, {}, platform::MB_OK);
        return;
    }
    ordaxis::ComOrderDriver(context.comOrder).PointValue(hInfo, price, side);
}

void OrderAtListField(QWidget* parent, const ViewContext& context, std::int64_t hInfo, double price,
                      std::uint16_t field, const std::u16string& notForTrade)
{
    if (!context.app)
        return;
    // 0 doubles as "no side": without a matching entry it reaches OrderAtPoint unchanged, which
    // then returns.
    std::uint32_t side = 0;
    for (const FieldSide& entry : context.app->settings().fieldBs)
        if (entry.field == field) {
            side = static_cast<std::uint32_t>(entry.side);
            break;
        }
    OrderAtPoint(parent, context, hInfo, price, side, notForTrade);
}

} // namespace tessel
