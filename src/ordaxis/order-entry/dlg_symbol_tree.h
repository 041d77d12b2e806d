#pragma once
// The stock and futures pickers: a class tree (287) above a symbol list (289). Top-level classes
// group the member classes of the same sub-group, exchange and group type; choosing a member
// class registers it with the data centre, and when its member list is announced the list shows
// the names of its tradable symbols (unit not 0) in the class's order. A double-click picks.

#include "ordaxis/order-entry/class_tree_picker.h"

#include <QTreeWidget>

#include <vector>

class QListWidget;

namespace ordaxis {

// One node of the class tree.
struct _CLASSTREE {
    QTreeWidgetItem* hItem = nullptr;
    QTreeWidgetItem* hParent = nullptr;
    std::int64_t hClassify = 0;
    std::uint8_t kind = 0;   // 5 top-level class, 0 member class
};

class DlgSymbolTree : public ClassTreePicker {
public:
    QTreeWidget* classTree() const { return tree_; }
    QListWidget* symbolList() const { return list_; }
    const std::vector<_CLASSTREE>& nodes() const { return nodes_; }
    // The handles of the list's rows, row by row.
    const std::vector<std::int64_t>& rowHandles() const { return handles_; }
    std::int64_t selectedClass() const { return selectedClass_; }

    // Builds the class tree of the set (classes joined by '|').
    void BuildTree(const char16_t* set);
    // TVN_SELCHANGED: empties the list and registers the chosen member class.
    void OnSelectClass(QTreeWidgetItem* item);
    // LBN_DBLCLK: picks the selected row and ends with OK; nothing without a selection.
    void OnPickRow();

protected:
    DlgSymbolTree(COrdaxisCtrl& control, bool largePrint, QWidget* parent);
    // The class set the tree shows, read when the dialog first shows.
    virtual const char16_t* classSet() const = 0;
    void onNotice(const platform::QuoteNoticeRecord& notice) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillSymbols(std::int64_t classHandle);

    QTreeWidget* tree_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<_CLASSTREE> nodes_;
    std::vector<std::int64_t> handles_;
    std::int64_t selectedClass_ = 0;
    bool built_ = false;
};

// Stocks: the set "TWX_TGRP" with m_MainGroups, else "TWX_O4TGRP". Set m_MainGroups before
// running it; closing clears the pick.
class DlgStockTree : public DlgSymbolTree {
public:
    enum : int { kTemplate = 228, kTemplateLarge = 311 };
    DlgStockTree(COrdaxisCtrl& control, int templateId = kTemplate, QWidget* parent = nullptr);

    bool m_MainGroups = false;

protected:
    const char16_t* classSet() const override { return m_MainGroups ? u"TWX_TGRP" : u"TWX_O4TGRP"; }
    void closeEvent(QCloseEvent* event) override;
};

// Futures: the set "TWFX_TG_QFUT|TWFX_TG_SFUT".
class DlgOptionTree : public DlgSymbolTree {
public:
    enum : int { kTemplate = 302, kTemplateLarge = 312 };
    DlgOptionTree(COrdaxisCtrl& control, int templateId = kTemplate, QWidget* parent = nullptr);

protected:
    const char16_t* classSet() const override { return u"TWFX_TG_QFUT|TWFX_TG_SFUT"; }
};

} // namespace ordaxis
