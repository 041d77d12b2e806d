// The ticket's commodity choice: the class tree of the set "NAT_QTE", the commodities of the
// chosen class, the six quick-symbol groups with their twelve cells, and what choosing a
// commodity does (its code and name, its quote, its trade lists).
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/class_tree.h"
#include "ordaxis/foreign/quick_groups.h"
#include "ordaxis/foreign/trade_lists.h"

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


void DlgForeignOrder::buildClassTree()
{
    classes_ = foreign::BuildClassTree(*classTree_, qtegrpAux_);
}

void DlgForeignOrder::chooseClass(QTreeWidgetItem* item)
{
    const foreign::ClassItem* chosen = foreign::SubClassOf(classes_, item);
    if (!chosen)
        return;   // a root changes nothing
    // Stored before the request, because the answer may come at once and fillClassCommodities
    // reads this handle.
    selectedClass_ = chosen->handle;
    // The data centre answers with the class's notice, at once when it holds the class.
    control_.RegClassify(selectedClass_);
}

// The handles in commodities_ and the rows of symbols_ run in parallel, and chooseListRow relies
// on that order. The handles are cleared before the rows, so a row signal raised by the clearing
// finds an empty list and is refused.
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
    foreign::LoadQuickGroups(control_, *groups_, text(kQuick));
}

// Fills the cells row by row and keeps quickCells_ in step: its size before the push is the number
// of the current cell. chooseQuickCell needs this same order to find the handle.
void DlgForeignOrder::OnQuickSymChange()
{
    quick_->clearContents();
    quickCells_.clear();
    highlightRow_ = highlightColumn_ = 0;
    for (const foreign::QuickCell& c : foreign::QuickGroupCells(control_, groups_->currentIndex(), symbolAux_)) {
        const int cell = static_cast<int>(quickCells_.size());
        auto* item = new QTableWidgetItem(c.name);
        item->setTextAlignment(Qt::AlignCenter);
        quick_->setItem(cell / kQuickColumns, cell % kQuickColumns, item);
        quickCells_.push_back(c.handle);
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
    // A cell that was never filled has no item, hence the null tests. The highlight position moves
    // even to such a cell, so the next click starts from there.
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

// Moves the whole ticket to another commodity. The quote is read through the new registration,
// while the name and exchange are read through hInfo itself. Price, stop and quantity are emptied,
// so that entries made for the previous commodity cannot go out with this one.
void DlgForeignOrder::chooseCommodity(std::int64_t hInfo)
{
    symbolAux_.put_Handle(hInfo);
    code_ = QString::fromStdU16String(symbolAux_.get_Symbol());
    name_ = QString::fromStdU16String(symbolAux_.get_Name());
    fit(IDC_CODE, code_);
    fit(IDC_NAME, name_);
    // Zero means that nothing is registered yet. Without this close, each choice would leave one
    // more registration open.
    if (registration_)
        control_.CloseSymbol(registration_, 0xFFFF);
    registration_ = control_.RegSymbol2(hInfo, 0xFFFF);
    control_.WatchQuotes(platform::handleToInt(messageWindow()), {registration_});
    quoteAux_.put_Handle(registration_);
    // symbolAux_ is shared by many methods, so it is aimed again after the control calls; the
    // exchange codes for the trade lists are read from it below.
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
    foreign::FillTradeLists(control_.kernel(), exch, sExch, *tradeTypes_, *conditions_, [this](char16_t code) {
        const int textNo = code == u'0' ? kOpen : code == u'1' ? kFlatten : code == u'2' ? kDayTrade
                                                    : code == u'9' ? kAuto : -1;
        return textNo >= 0 ? text(textNo) : QString();
    });
    // Called directly because a refill may leave the current index as it was, and Qt then sends no
    // change signal; the stop field and the OCO form must still follow the new list.
    onConditionChanged();
}

} // namespace ordaxis
