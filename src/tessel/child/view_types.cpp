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
    if (viewType == VT_CONTAINER)
        return nullptr;
    const ViewTypeTable& table = context.techKey != -1 ? ViewTypeTable::techFrame() : ViewTypeTable::process();
    const ViewClass cls = table.classOf(viewType);
    return cls ? cls : context.defaultView;
}

} // namespace tessel
