/*
 * Hosts a chart control with a quote board for one commodity. OnInitialUpdate builds the chart,
 * binds the Aux object and loads the skin, the start commodity and the stored board type. From
 * then on bus events drive the board: quotes refresh it, and a symbol change from its own window
 * replaces the commodity. The destructor writes skin, type and commodity back under the view's
 * window and segment numbers.
 */
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/skin_files.h"

#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/book_order.h"

#include "basic/langtext_rows.h"
#include "plotrix/drivers/plotrixctrl_ids.h"
#include "quonda/drivers/quote_event.h"
#include "platform/bus_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessel {

namespace {

// The board's type when none was stored.
constexpr std::uint16_t kDefaultType = 3;

// An argument the event did not carry reads as 0, so a short argument list is never indexed past
// its end.
std::int64_t argInt(platform::Args a, std::size_t i)
{
    return i < a.size() ? a[i].toInt64() : 0;
}

} // namespace

DisTinctQuoteView::DisTinctQuoteView(QWidget* parent, const ViewContext& context) : ChartView(parent, context)
{
    KtFillTexts(texts_, {{u"Not for trade", u"此商品不可交易", u"此商品不可交易"}});
}

DisTinctQuoteView::~DisTinctQuoteView()
{
    // A view that never completed OnInitialUpdate has no restored state, and saving then would
    // overwrite the stored type and commodity with unset values.
    if (initialised_ && aux_.object()) {
        const std::uint16_t type = aux_.get_IType();
        aux_.SaveColFont(skinFile());
        if (app()) {
            app()->state().saveAuxData(2, u"DetailQuoteType", windowNumber(), segmentNumber(), &type);
            app()->state().saveHInfo(windowNumber(), segmentNumber(), u"", commodity_[0]);
        }
    }
    unregisterFromBus();
    aux_.release();
}

void DisTinctQuoteView::OnInitialUpdate()
{
    createChart(kAppType);
    bindAux(aux_, plotrix::DistinctQuoteAuxDriver::kClsid);
    if (!aux_.object())
        return;
    chart()->events().on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
        // A missing price is passed on as NaN, because 0 could not be told from a price that was
        // really sent.
        OrderAtBookPrice(this, context_, argInt(a, 0), a.size() > 1 ? a[1].toDouble() : std::nan(""),
                         static_cast<std::uint16_t>(argInt(a, 2)), texts_.GetText(0));
    });
    registerOnBus(BusQuotes::all);
    if (!LoadSkinOrDefault(aux_, skinFile(), defaultSkinFile()) && app())
        app()->skinFallback = true;
    std::uint16_t type = kDefaultType;
    if (app()) {
        commodity_[0] = startCommodity();
        if (commodity_[0] != 0)
            showCommodity();
        if (!app()->state().loadAuxData(2, u"DetailQuoteType", windowNumber(), segmentNumber(), &type))
            type = kDefaultType;
    }
    aux_.put_IType(type);
    initialised_ = true;
}

void DisTinctQuoteView::showCommodity()
{
    aux_.SetSymList(commodity_, 1);
}

void DisTinctQuoteView::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (!aux_.object())
        return;
    switch (event.Type) {
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && (r->mType == 1 || r->mType == 5))
            aux_.ItemChange(r->hRegQuote);
        break;
    case platform::BUS_SYMBOLCHANGE:
        // Only the commodity chosen in this view's own window, and only a new one.
        if (const auto* change = platform::busRecord<SymbolChangeRecord>(event); change && fromOwnWindow(wParam)) {
            if (change->firstHandle != 0 && change->firstHandle != commodity_[0]) {
                static_assert(sizeof commodity_ == sizeof *change);
                // Copies the handle and the 8 bytes after it, 16 in all; the static_assert stops
                // the build if the record's size changes.
                std::memcpy(commodity_, change, sizeof commodity_);
                showCommodity();
            }
        }
        break;
    default:
        PanelRecord(aux_, event.Type, defaultSkinFile());
        break;
    }
}

} // namespace tessel
