#include "tessel/classtree/commodity_list.h"

#include "quonda/drivers/cdquonda.h"

#include <QTreeWidget>

namespace tessel {

std::vector<std::int64_t> FillCommodityList(QTreeWidget& list, const std::vector<std::int64_t>& handles,
                                            const quonda::SymbolAuxDriver& symbolAux)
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

std::vector<quonda::SymBaseW> SymbolsOfHandles(const quonda::SymbolAuxDriver& symbolAux, const std::int64_t* handles, std::int32_t count)
{
    std::vector<quonda::SymBaseW> symbols;
    for (std::int32_t i = 0; handles && i < count; ++i) {
        symbolAux.put_Handle(handles[i]);
        quonda::SymBaseW s;
        s.setSymbol(symbolAux.get_Symbol().substr(0, 39));
        s.mExch = symbolAux.get_Exch();
        s.sExch = symbolAux.get_sExch();
        symbols.push_back(s);
    }
    return symbols;
}

std::vector<std::int64_t> HandlesOfSymbols(quonda::CDQuonda* quonda, const std::vector<quonda::SymBaseW>& symbols)
{
    std::vector<std::int64_t> handles;
    for (const quonda::SymBaseW& s : symbols) {
        std::int32_t index = 0;
        if (const std::int64_t h = quonda ? quonda->GetHInfo(s.mExch, s.sExch, s.symbol(), &index) : 0)
            handles.push_back(h);
    }
    return handles;
}

} // namespace tessel
