#include "tessel/watchwin/commodity_rows.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace tessel {

namespace {

// Rows measured when the columns are sized: those on screen come first (Qt's rule), then
// this many in all.
constexpr int kMeasuredRows = 64;

class CommodityRow : public QTreeWidgetItem {
public:
    CommodityRow(std::int64_t handle, const quonda::SymbolAuxDriver& symbolAux) : handle_(handle), symbolAux_(symbolAux) {}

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
    mutable bool read_ = false;
    mutable QString code_, name_;
};

} // namespace

std::vector<std::int64_t> FillCommodityRows(QTreeWidget& list, const std::vector<std::int64_t>& handles,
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
        items.push_back(new CommodityRow(h, symbolAux));
        rows.push_back(h);
    }
    list.addTopLevelItems(items);
    list.setUpdatesEnabled(true);
    if (visible)
        list.show();
    return rows;
}

void SizeCommodityColumns(QTreeWidget& list)
{
    list.header()->setResizeContentsPrecision(kMeasuredRows);
    list.header()->resizeSections(QHeaderView::ResizeToContents);
}

} // namespace tessel
