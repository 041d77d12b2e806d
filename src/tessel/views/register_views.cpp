#include "tessel/views/register_views.h"

#include "tessel/child/view_types.h"
#include "tessel/views/list_quote.h"

namespace tessel {

void RegisterQuoteViews(ViewTypeTable& table)
{
    table.registerClass(VT_LISTQUOTE, &ListQuote::create);
}

} // namespace tessel
