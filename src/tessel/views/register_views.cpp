#include "tessel/views/register_views.h"

#include "tessel/child/view_types.h"
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/intensity_view.h"
#include "tessel/views/list_quote.h"

namespace tessel {

void RegisterQuoteViews(ViewTypeTable& table)
{
    table.registerClass(VT_LISTQUOTE, &ListQuote::create);
    table.registerClass(VT_INTENSITY, &Intensity::create);
    table.registerClass(VT_DISTINCT_QUOTE, &DisTinctQuoteView::create);
}

} // namespace tessel
