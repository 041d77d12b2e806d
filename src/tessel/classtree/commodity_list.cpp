/*
 * Fills list widgets with commodity rows and converts between commodity handles and watch-list
 * records. A search passes the handles it finds to the common fill routine, which makes one row
 * per handle without reading any text. The texts are read later, when the view asks a row for its
 * data. The symbol driver works on one selected record at a time, so each reader sets the handle
 * before it calls the getters.
 */
#include "tessel/classtree/commodity_list.h"

#include "quonda/drivers/cdquonda.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tessel {

namespace {

// Rows measured when the columns are sized: those on screen come first (Qt's rule), then
// this many in all.
constexpr int kMeasuredRows = 64;

class CommodityRow : public QTreeWidgetItem {
public:
    CommodityRow(std::int64_t handle, const quonda::SymbolAuxDriver& symbolAux) : handle_(handle), symbolAux_(symbolAux) {}

    // The first request for either text loads both. The edit role is answered as well, because
    // QTreeWidgetItem treats it as the same value as the display role. Other columns, such as a
    // price, and other roles come from the item's own data. Text set into columns 0 or 1 with
    // setText() would not show.
    QVariant data(int column, int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && (column == 0 || column == 1)) {
            if (!read_)
                readSymbol();
            return column == 0 ? code_ : name_;
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    // Kept beside the item's own data rather than set into it: setting would tell the model
    // of a change while the view is painting.
    void readSymbol() const
    {
        read_ = true;
        symbolAux_.put_Handle(handle_);
        code_ = QString::fromStdU16String(symbolAux_.get_Symbol());
        name_ = QString::fromStdU16String(symbolAux_.get_Name());
    }

    const std::int64_t handle_;
    const quonda::SymbolAuxDriver symbolAux_;
    // A separate flag, since an empty code or name is a possible result and must not cause another
    // read at each paint.
    mutable bool read_ = false;
    mutable QString code_, name_;
};

} // namespace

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
        // Rows can be fewer than handles: 5, 0, 7 gives the rows 5, 7. Callers must map a row to
        // its handle through the returned vector, not through their input.
        if (!h)
            continue;
        items.push_back(new CommodityRow(h, symbolAux));
        rows.push_back(h);
    }
    // The list takes ownership of the items here and deletes them at the next clear().
    list.addTopLevelItems(items);
    list.setUpdatesEnabled(true);
    // False when FillFoundCommodities has hidden the list already; it shows the list itself once
    // the first row is selected.
    if (visible)
        list.show();
    return rows;
}

std::vector<std::int64_t> FillFoundCommodities(QTreeWidget& list, quonda::CDQuonda* quonda, const std::u16string& text,
                                               int limit, const quonda::SymbolAuxDriver& symbolAux)
{
    // Noted before hide(), which takes the focus away from the list.
    const bool focused = list.hasFocus();
    list.hide();
    std::vector<std::int64_t> rows;
    const std::int64_t* handles = nullptr;
    const std::int32_t n =
        quonda ? quonda->FindCommoditySym(text, limit, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&handles)))
               : 0;
    if (n > 0 && handles) {
        // Silences the list only while its rows are replaced. The selection below is made after
        // this scope ends, so it is signalled.
        const QSignalBlocker quiet(&list);
        rows = FillCommodityList(list, std::vector<std::int64_t>(handles, handles + n), symbolAux);
    }
    if (list.topLevelItemCount() > 0) {
        list.setCurrentItem(list.topLevelItem(0));
        list.topLevelItem(0)->setSelected(true);
    }
    list.show();
    if (focused)
        list.setFocus();
    return rows;
}

void SizeCommodityColumns(QTreeWidget& list)
{
    // Set before the resize, which uses it. Measuring a row makes it read its texts, so this also
    // limits how many rows are loaded.
    list.header()->setResizeContentsPrecision(kMeasuredRows);
    list.header()->resizeSections(QHeaderView::ResizeToContents);
}

std::vector<quonda::SymBaseW> SymbolsOfHandles(const quonda::SymbolAuxDriver& symbolAux, const std::int64_t* handles, std::int32_t count)
{
    std::vector<quonda::SymBaseW> symbols;
    // A null array gives an empty result, whatever the count.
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
        // A handle of 0 means not found, so the result can be shorter than the input and positions
        // need not match.
        if (const std::int64_t h = quonda ? quonda->GetHInfo(s.mExch, s.sExch, s.symbol(), &index) : 0)
            handles.push_back(h);
    }
    return handles;
}

} // namespace tessel
