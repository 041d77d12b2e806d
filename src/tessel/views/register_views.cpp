/*
 * Fills two tables with the factory functions that make views by type number: the table passed in,
 * and the shared one for technical frames. A window later needs only a type to get its view. The
 * type numbers of the two tables are separate sets, so each factory must go into the table its
 * constant belongs to.
 */
#include "tessel/views/register_views.h"

#include "tessel/child/view_types.h"
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/exp_tick_view.h"
#include "tessel/views/intensity_view.h"
#include "tessel/views/condition_view.h"
#include "tessel/views/dedicated_view.h"
#include "tessel/views/detail_quote.h"
#include "tessel/views/easy_kline_view.h"
#include "tessel/views/ind_view.h"
#include "tessel/views/kline_view.h"
#include "tessel/views/list_quote.h"
#include "tessel/views/tick_view.h"
#include "tessel/views/news_html_view.h"

namespace tessel {

void RegisterQuoteViews(ViewTypeTable& table)
{
    table.registerClass(VT_LISTQUOTE, &ListQuote::create);
    table.registerClass(VT_INTENSITY, &Intensity::create);
    table.registerClass(VT_DISTINCT_QUOTE, &DisTinctQuoteView::create);
    // One class serves all these types, so its factory is entered once for each number.
    for (int type : {VT_DETAIL_TRADES, VT_DETAIL_DERIVATIVE, VT_DETAIL_BOTH, VT_TICKLIST, VT_PRICE_VOLUME, VT_QUICK_ORDER,
                     VT_TRIAL_MATCH})
        table.registerClass(type, &DetailQuote::create);
    table.registerClass(VT_CONDITION, &ConditionView::create);
    table.registerClass(VT_INTRADAY, &TickView::create);
    // TickView is entered in both tables, under a different type number in each.
    ViewTypeTable::techFrame().registerClass(TVT_TICK, &TickView::create);
    table.registerClass(VT_INDEX_TREND, &ExpTickView::create);
    table.registerClass(VT_NEWS, &NewsHtmlView::create);
    table.dedicatedView = &DedicatedView_1::create;
    table.registerClass(VT_EASY_KLINE, &EasyKLineView::create);
    ViewTypeTable& techFrame = ViewTypeTable::techFrame();
    techFrame.registerClass(TVT_KLINE, &KLineView::create);
    techFrame.registerClass(TVT_INDICATOR, &IndView::create);
}

} // namespace tessel
