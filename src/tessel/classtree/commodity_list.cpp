#include "tessel/classtree/commodity_list.h"

#include <QTreeWidget>

namespace tessel {

std::vector<std::int64_t> FillCommodityList(QTreeWidget& list, const std::vector<std::int64_t>& handles,
                                            const SymbolAuxDriver& symbolAux)
{
    const bool visible = list.isVisible();
    list.setUpdatesEnabled(false);
    list.hide();
    list.clear();
    std::vector<std::int64_t> rows;
    rows.reserve(handles.size());
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(handles.size()));
    for (const std::int64_t h : handles) {
        if (!h)
            continue;
        symbolAux.put_Handle(h);
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdU16String(symbolAux.get_Symbol()));
        item->setText(1, QString::fromStdU16String(symbolAux.get_Name()));
        items.push_back(item);
        rows.push_back(h);
    }
    list.addTopLevelItems(items);
    list.setUpdatesEnabled(true);
    if (visible)
        list.show();
    return rows;
}

} // namespace tessel
