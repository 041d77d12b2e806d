#pragma once
// The view-type table of the quote windows: the view class of each pane's view-type number.
// Each view registers its class here when its component starts; a number without a class
// (0, an unknown number, or a view that is not part of this program yet) creates the
// document's default view, the placeholder. -2 is always the placeholder, -1 a container.

#include "tessel/shell/layout/seg_layout.h"

#include <map>

namespace tessel {

enum QuoteViewType : int {
    VT_UNSET = -2,
    VT_CONTAINER = -1,
    VT_LISTQUOTE = 1,
    VT_DETAIL_TRADES = 2,
    VT_DETAIL_DERIVATIVE = 3,
    VT_DETAIL_BOTH = 4,
    VT_TICKLIST = 5,
    VT_PRICE_VOLUME = 6,
    VT_QUICK_ORDER = 7,
    VT_SIMPLE_ORDER = 8,
    VT_REPORTS = 9,
    VT_TRIAL_MATCH = 10,
    VT_INTRADAY = 11,
    VT_EASY_KLINE = 12,
    VT_NEWS = 13,
    VT_INTENSITY = 14,
    VT_CONDITION = 15,
    VT_INDEX_TREND = 16,
    VT_DISTINCT_QUOTE = 17,
};

// View types of the technical-analysis windows' panes (their own numbering).
enum TechViewType : int {
    TVT_TICK = 3,
    TVT_KLINE = 4,
    TVT_INDICATOR = 5,
};

class ViewTypeTable {
public:
    // The table of the process, with the classes of this component registered.
    static ViewTypeTable& process();
    // The table of the technical-analysis windows; -2 is the placeholder.
    static ViewTypeTable& techFrame();

    void registerClass(int viewType, ViewClass cls) { classes_[viewType] = cls; }
    ViewClass classOf(int viewType) const;
    // The single view of a quote window in dedicated-order mode; the default view until the
    // dedicated view registers itself.
    ViewClass dedicatedView = nullptr;

private:
    std::map<int, ViewClass> classes_;
};

// (segment id, view type, context) -> the class of the pane's view, from the technical-analysis
// table when the context's window is a technical-analysis window (techKey not -1).
ViewClass ViewClassForType(int id, int viewType, const ViewContext& context);

// A technical-analysis window's layout of one column: the K-line chart in row 0 over `rows - 1`
// indicator charts.
void BuildChartRows(SegLayout& layout, int rows);

} // namespace tessel
