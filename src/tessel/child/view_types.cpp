/*
 * Picks the class that creates a pane's view: ViewClassForType chooses the quote or the
 * technical-analysis table by the context's techKey, looks the number up there and falls back to
 * the context's default view when the table has no class for it.
 */
#include "tessel/child/view_types.h"

#include "tessel/child/frm_view.h"
#include "tessel/shell/layout/noset_view.h"

namespace tessel {

ViewTypeTable& ViewTypeTable::process()
{
    static ViewTypeTable table = [] {
        ViewTypeTable t;
        t.registerClass(VT_UNSET, &NoSet::create);
        t.registerClass(VT_SIMPLE_ORDER, &FrmView::create);
        t.registerClass(VT_REPORTS, &FrmView::create);
        return t;
    }();
    return table;
}

ViewTypeTable& ViewTypeTable::techFrame()
{
    static ViewTypeTable table = [] {
        ViewTypeTable t;
        t.registerClass(VT_UNSET, &NoSet::create);
        return t;
    }();
    return table;
}

ViewClass ViewTypeTable::classOf(int viewType) const
{
    const auto it = classes_.find(viewType);
    return it == classes_.end() ? nullptr : it->second;
}

ViewClass ViewClassForType(int, int viewType, const ViewContext& context)
{
    // A container gets null rather than the default view, since it holds other segments and shows
    // nothing itself.
    if (viewType == VT_CONTAINER)
        return nullptr;
    // The two numberings overlap, for example 5 is VT_TICKLIST in one and TVT_INDICATOR in the
    // other, so one table could not serve both.
    const ViewTypeTable& table = context.techKey != -1 ? ViewTypeTable::techFrame() : ViewTypeTable::process();
    const ViewClass cls = table.classOf(viewType);
    return cls ? cls : context.defaultView;
}

void BuildChartRows(SegLayout& layout, int rows)
{
    _SEGITEM root;
    root.parentId = -1;
    root.viewType = kSegContainer;
    root.rows = rows;
    root.cols = 1;
    // The root is appended before the panes, which name 0 as their parent.
    layout.append(root);
    for (int r = 0; r < rows; ++r) {
        _SEGITEM pane;
        pane.parentId = 0;
        pane.row = r;
        pane.viewType = static_cast<std::int16_t>(r == 0 ? TVT_KLINE : TVT_INDICATOR);
        pane.height = r == 0 ? 300 : 100;
        layout.append(pane);
    }
}

} // namespace tessel
