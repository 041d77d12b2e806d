/*
 * Fills a two-level class tree and turns a choice in it into a list of symbols to pick from. The
 * first show builds the tree; choosing a member class registers it, and the list is filled later,
 * when a notice for that class arrives. Rows carry only names, so handles_ is kept in step with
 * them and gives the handle when a row is double-clicked.
 */
#include "ordaxis/order-entry/dlg_symbol_tree.h"

#include "ordaxis/core/ordaxis_ctrl.h"

#include "platform/dlg_item.h"

#include <QCloseEvent>
#include <QListWidget>

#include <algorithm>

namespace ordaxis {

DlgSymbolTree::DlgSymbolTree(COrdaxisCtrl& control, bool largePrint, QWidget* parent)
    : ClassTreePicker(control, largePrint, parent)
{
    tree_ = new QTreeWidget(this);
    platform::setDlgCtrlId(tree_, IDC_CLASS_TREE);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);   // buttons and lines at the root
    tree_->setGeometry(at(7, 7, 150, 120));
    list_ = new QListWidget(this);
    platform::setDlgCtrlId(list_, IDC_LIST);
    // Sorting would break the match between row numbers and positions in handles_.
    list_->setSortingEnabled(false);
    list_->setGeometry(at(7, 132, 150, 110));
    setFixedSize(at(0, 0, 164, 249).size());
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelectClass(item); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnPickRow(); });
}

// The tree owns the items nodes_ points to and deletes them when cleared, so both are emptied
// together. Two passes are needed because a member class may be enumerated before the top-level
// class it belongs under.
void DlgSymbolTree::BuildTree(const char16_t* set)
{
    tree_->clear();
    nodes_.clear();
    // First pass: the top-level classes, in enumeration order.
    std::vector<_CLASSTREE> tops;
    forEachClass(set, [&](std::int64_t handle, const QString& name) {
        // A group id of -1 marks a top-level class; the second pass takes the rest.
        if (qtegrpAux_.GetGrpID(handle) != -1)
            return;
        auto* item = new QTreeWidgetItem({name});
        tree_->addTopLevelItem(item);
        tops.push_back({item, nullptr, handle, 5});
    });
    nodes_ = tops;
    // Second pass: each member class under the first top-level class of its sub-group, exchange
    // and group type; without one it is kept but shown nowhere.
    forEachClass(set, [&](std::int64_t handle, const QString& name) {
        if (qtegrpAux_.GetGrpID(handle) == -1)
            return;
        _CLASSTREE node{nullptr, nullptr, handle, 0};
        const auto parent = std::find_if(tops.begin(), tops.end(), [&](const _CLASSTREE& top) {
            return qtegrpAux_.GetSgrp(top.hClassify) == qtegrpAux_.GetSgrp(handle) &&
                   qtegrpAux_.GetExch(top.hClassify) == qtegrpAux_.GetExch(handle) &&
                   qtegrpAux_.GetGrptp(top.hClassify) == qtegrpAux_.GetGrptp(handle);
        });
        if (parent != tops.end()) {
            node.hParent = parent->hItem;
            node.hItem = new QTreeWidgetItem(parent->hItem, {name});
        }
        nodes_.push_back(node);
    });
    // The choice handler finds nodes by item, so it does not depend on this order by handle.
    std::stable_sort(nodes_.begin(), nodes_.end(),
                     [](const _CLASSTREE& a, const _CLASSTREE& b) { return a.hClassify < b.hClassify; });
}

// The stock set depends on m_MainGroups, which the opener sets after construction.
void DlgSymbolTree::showEvent(QShowEvent* event)
{
    // classSet is pure virtual here, so the base constructor could not call it; built_ keeps a
    // later show from building the tree again.
    if (!built_) {
        built_ = true;
        BuildTree(classSet());
    }
    ClassTreePicker::showEvent(event);
}

void DlgSymbolTree::OnSelectClass(QTreeWidgetItem* item)
{
    list_->clear();
    handles_.clear();
    if (!item)
        return;
    // Top-level classes have kind 5 and match nothing here, so choosing one only empties the list.
    // Member classes without a parent have a null item and cannot match either.
    const auto node = std::find_if(nodes_.begin(), nodes_.end(),
                                   [item](const _CLASSTREE& n) { return n.hItem == item && n.kind == 0; });
    if (node == nodes_.end())
        return;
    selectedClass_ = node->hClassify;
    control_.RegClassify(selectedClass_);
}

void DlgSymbolTree::onNotice(const platform::QuoteNoticeRecord& notice)
{
    // selectedClass_ is 0 until a member class is chosen, so a notice with handle 0 must not count
    // as a match.
    if (isClassReady(notice) && notice.ObjHandle != 0 && notice.ObjHandle == selectedClass_)
        fillSymbols(selectedClass_);
}

void DlgSymbolTree::fillSymbols(std::int64_t classHandle)
{
    handles_.clear();
    list_->clear();
    qtegrpAux_.put_Handle(classHandle);
    qtegrpAux_.UpDate();
    QStringList names;
    for (const std::int64_t h : qtegrpAux_.members()) {
        symbolAux_.put_Handle(h);
        // Skipped before either list grows, so rows and handles stay aligned: of members A, B, C
        // with B at unit 0, row 1 is C in both.
        if (symbolAux_.get_Unit() == 0)
            continue;
        handles_.push_back(h);
        names << QString::fromStdU16String(symbolAux_.get_Name());
    }
    list_->addItems(names);
}

void DlgSymbolTree::OnPickRow()
{
    // A current row need not be selected, so both are checked before the handle is looked up.
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(handles_.size()) || !list_->currentItem() || !list_->currentItem()->isSelected())
        return;
    pick(handles_[static_cast<std::size_t>(row)]);
    accept();
}

DlgStockTree::DlgStockTree(COrdaxisCtrl& control, int templateId, QWidget* parent)
    : DlgSymbolTree(control, templateId == kTemplateLarge, parent)
{
}

void DlgStockTree::closeEvent(QCloseEvent* event)
{
    // Cleared before the base class handles the close.
    m_hPicked = 0;
    DlgSymbolTree::closeEvent(event);
}

DlgOptionTree::DlgOptionTree(COrdaxisCtrl& control, int templateId, QWidget* parent)
    : DlgSymbolTree(control, templateId == kTemplateLarge, parent)
{
}

} // namespace ordaxis
