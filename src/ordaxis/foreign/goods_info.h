#pragma once
// CGoodsInfo: the contract picker beside the price-ladder window: the data centre's foreign
// class tree above the contracts of the chosen class (code and name). A double click hands the
// contract to the window, which builds its ladder, and hides the picker. The class's contracts
// arrive as the data centre's class notice, taken only while the picker is the active window.

#include "ordaxis/foreign/class_tree.h"

#include "quonda/drivers/symbol_row.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ordaxis {

class CFuturesOrderDlg;
class COrdaxisCtrl;
class DialogWindow;

class CGoodsInfo : public QDialog {
public:
    enum : int { IDD = 326, IDD_LARGE = 337 };
    enum Control : int { IDC_TREE = 419, IDC_LIST = 420 };

    CGoodsInfo(COrdaxisCtrl& control, CFuturesOrderDlg& owner, bool normalSize);
    ~CGoodsInfo() override;

    void OnClassSelected(QTreeWidgetItem* item);
    void FillSymbols(std::int64_t classifyHandle);
    void OnSymbolDblClk();

    platform::HWND messageWindow() const;
    bool activeFlag() const { return active_; }
    void setActiveFlag(bool active) { active_ = active; }
    QTreeWidget* tree() const { return tree_; }
    QTreeWidget* list() const { return list_; }
    const std::vector<std::int64_t>& commodities() const { return commodities_; }
    std::int64_t chosen() const { return chosen_; }

protected:
    bool event(QEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    COrdaxisCtrl& control_;
    CFuturesOrderDlg& owner_;
    std::unique_ptr<DialogWindow> wnd_;
    quonda::QtegrpAuxDriver qtegrpAux_;
    quonda::SymbolAuxDriver symbolAux_;
    std::vector<foreign::ClassItem> classes_;
    std::vector<std::int64_t> commodities_;
    std::int64_t chosen_ = 0;
    bool active_ = false;
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* list_ = nullptr;
};

} // namespace ordaxis
