// The ticket's commodity choice: the class tree of the set "NAT_QTE", the commodities of the
// chosen class, the six quick-symbol groups with their twelve cells, and what choosing a
// commodity does (its code and name, its quote, its trade lists).
#include "ordaxis/foreign/dlg_foreign_order.h"

#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/quick_info.h"

#include "platform/appdata.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace ordaxis {

namespace {

constexpr int kRoot = 5, kClass = 0;

std::string quickSymbolFolder()
{
    return platform::appDataFolder() + "/Haldmere/BRYX/Tessel/Order/QuickSym";
}

} // namespace

void DlgForeignOrder::buildClassTree()
{
    classTree_->clear();
    classes_.clear();
    // Roots first, then every class under the first root of its group, exchange and type.
    const std::vector<quonda::QtegrpAuxDriver::ClassEntry> found = qtegrpAux_.classesOf(u"NAT_QTE");
    for (const auto& f : found)
        if (qtegrpAux_.GetGrpID(f.handle) == -1)
            classes_.push_back(
                {new QTreeWidgetItem(classTree_, {QString::fromStdU16String(f.name)}), nullptr, f.handle, kRoot});
    for (const auto& f : found) {
        if (qtegrpAux_.GetGrpID(f.handle) == -1)
            continue;
        const auto owner = std::find_if(classes_.begin(), classes_.end(), [&](const ClassItem& c) {
            return c.kind == kRoot && qtegrpAux_.sameBranch(c.handle, f.handle);
        });
        if (owner == classes_.end())
            continue;   // a class without a root is not offered
        QTreeWidgetItem* rootItem = owner->item;
        classes_.push_back(
            {new QTreeWidgetItem(rootItem, {QString::fromStdU16String(f.name)}), rootItem, f.handle, kClass});
    }
    std::sort(classes_.begin(), classes_.end(),
              [](const ClassItem& a, const ClassItem& b) { return a.handle < b.handle; });
    classTree_->expandAll();
}

void DlgForeignOrder::chooseClass(QTreeWidgetItem* item)
{
    const auto chosen = std::find_if(classes_.begin(), classes_.end(),
                                     [item](const ClassItem& c) { return c.item == item && c.kind == kClass; });
    if (!item || chosen == classes_.end())
        return;   // a root changes nothing
    selectedClass_ = chosen->handle;
    // The data centre answers with the class's notice, at once when it holds the class.
    control_.RegClassify(selectedClass_);
}

void DlgForeignOrder::fillClassCommodities()
{
    commodities_.clear();
    symbols_->clear();
    qtegrpAux_.put_Handle(selectedClass_);
    qtegrpAux_.UpDate();
    commodities_ = qtegrpAux_.members();
    QList<QTreeWidgetItem*> rows;
    for (const std::int64_t handle : commodities_) {
        symbolAux_.put_Handle(handle);
        rows.push_back(new QTreeWidgetItem({QString::fromStdU16String(symbolAux_.get_Symbol()),
                                            QString::fromStdU16String(symbolAux_.get_Name())}));
    }
    symbols_->addTopLevelItems(rows);
    symbols_->header()->resizeSections(QHeaderView::ResizeToContents);
}

void DlgForeignOrder::LoadQuickSym()
{
    const QSignalBlocker quiet(groups_);
    groups_->clear();
    QDir().mkpath(QString::fromStdString(quickSymbolFolder()));
    const std::u16string path = platform::toWide(quickSymbolFolder() + "/QuickSym.dat");
    const bool loaded = LoadQuickInfoFile(control_.kernel(), path);
    const ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
    for (int group = 0; group < 6; ++group) {
        QString name;
        for (int i = 0; loaded && i < list.GetCount(); ++i)
            if (list.GetAt(i)->Group == group) {
                name = QString::fromUtf16(list.GetAt(i)->GroupName);
                break;
            }
        groups_->insertItem(group, name.isEmpty() ? text(kQuick) + QString::number(group + 1) : name);
    }
    groups_->setCurrentIndex(0);
}

void DlgForeignOrder::OnQuickSymChange()
{
    const int group = groups_->currentIndex();
    quick_->clearContents();
    quickCells_.clear();
    highlightRow_ = highlightColumn_ = 0;
    const ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
    for (int i = 0; group >= 0 && i < list.GetCount(); ++i) {
        const _KT_QUICKINFO& q = *list.GetAt(i);
        if (q.Group != group || q.mExch == 0)
            continue;
        const int cell = static_cast<int>(quickCells_.size());
        if (cell >= kQuickRows * kQuickColumns)
            break;
        const std::int64_t handle =
            quonda::QuoteCtrlGetHInfo(control_.quoteSite(), q.mExch, q.sExch, platform::Bstr(q.Symbol));
        QString name;
        if (handle) {
            symbolAux_.put_Handle(handle);
            name = QString::fromStdU16String(symbolAux_.get_Name());
        }
        auto* item = new QTableWidgetItem(name);
        item->setTextAlignment(Qt::AlignCenter);
        quick_->setItem(cell / kQuickColumns, cell % kQuickColumns, item);
        quickCells_.push_back(handle);
    }
}

void DlgForeignOrder::chooseListRow(int row)
{
    if (row < 0 || row >= static_cast<int>(commodities_.size()))
        return;   // no selection mark
    chooseCommodity(commodities_[static_cast<std::size_t>(row)]);
}

void DlgForeignOrder::chooseQuickCell(int row, int column)
{
    if (row < 0 || column < 0 || column >= kQuickColumns)
        return;
    const std::size_t index = static_cast<std::size_t>(column + kQuickColumns * row);
    const std::int64_t handle = index < quickCells_.size() ? quickCells_[index] : 0;
    if (QTableWidgetItem* previous = quick_->item(highlightRow_, highlightColumn_))
        previous->setBackground(palette().color(QPalette::Base));
    if (QTableWidgetItem* clicked = quick_->item(row, column))
        clicked->setBackground(palette().color(QPalette::Highlight));
    highlightRow_ = row;
    highlightColumn_ = column;
    if (handle)
        chooseCommodity(handle);
    else
        hInfo_ = 0;   // an empty cell leaves no commodity: the send refuses
}

void DlgForeignOrder::chooseCommodity(std::int64_t hInfo)
{
    symbolAux_.put_Handle(hInfo);
    code_ = QString::fromStdU16String(symbolAux_.get_Symbol());
    name_ = QString::fromStdU16String(symbolAux_.get_Name());
    fit(IDC_CODE, code_);
    fit(IDC_NAME, name_);
    if (registration_)
        control_.CloseSymbol(registration_, 0xFFFF);
    registration_ = control_.RegSymbol2(hInfo, 0xFFFF);
    quoteAux_.put_Handle(registration_);
    symbolAux_.put_Handle(hInfo);
    setPriceRecord();
    hInfo_ = hInfo;
    showQuote();
    quantity_->clear();
    limit_->clear();
    stop_->clear();
    priceText_.clear();
    fillTradeLists(symbolAux_.get_Exch(), symbolAux_.get_sExch());
    takePrice_->setChecked(true);
}

void DlgForeignOrder::fillTradeLists(std::uint16_t exch, std::uint16_t sExch)
{
    TradeKernel& kernel = control_.kernel();
    LoadOTypeList(kernel, exch, sExch);
    tradeTypes_->clear();
    tradeTypes_->setEnabled(true);
    for (int i = 0; i < kernel.OTypeList.GetCount(); ++i) {
        const char16_t code = *kernel.OTypeList.GetAt(i);
        const int textNo = code == u'0' ? kOpen : code == u'1' ? kFlatten : code == u'2' ? kDayTrade
                                                    : code == u'9' ? kAuto : -1;
        if (textNo >= 0)
            tradeTypes_->insertItem(i, text(textNo), QChar(code));
    }
    if (tradeTypes_->count()) {
        tradeTypes_->setCurrentIndex(0);
        if (tradeTypes_->itemText(0).isEmpty())
            tradeTypes_->setEnabled(false);
    }

    LoadFordtList(kernel, exch, sExch);
    const QSignalBlocker quiet(conditions_);
    conditions_->clear();
    conditions_->setEnabled(true);
    if (exch == 1)
        conditions_->addItem(QString());
    static constexpr const char16_t* kNames[] = {u"ROD", u"IOC", u"FOK", u"OCO", u"STI", u"FAK"};
    for (int i = 0; i < kernel.FordtList.GetCount(); ++i) {
        const std::u16string& name = kernel.FordtList.GetAt(i)->Name;
        for (int code = 0; code < 6; ++code)
            if (name == kNames[code])
                conditions_->insertItem(i, QString::fromUtf16(kNames[code]), QChar(u'0' + code));
    }
    if (conditions_->count()) {
        conditions_->setCurrentIndex(0);
        if (conditions_->itemText(0).isEmpty())
            conditions_->setEnabled(false);
    }
    onConditionChanged();
}

} // namespace ordaxis
