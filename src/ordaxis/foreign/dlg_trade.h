#pragma once
// CDlgTrade: the trade shortcut list of the price-ladder window: the six quick-symbol groups
// and the contracts of the chosen one in a grid of twelve names. A click on a name makes it the
// window's contract; "Set" opens the quick-symbol editor.

#include "ordaxis/foreign/quick_groups.h"

#include "quonda/drivers/aux_drivers.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;

namespace basic {
class QuickListCtrl;
}

namespace ordaxis {

class CFuturesOrderDlg;
class COrdaxisCtrl;
class CSetQuickSym;

class CDlgTrade : public QDialog {
public:
    enum : int { IDD = 328, IDD_LARGE = 339 };
    enum Control : int { IDC_GROUP = 429, IDC_SET = 430, IDC_GRID = 431 };
    static constexpr int kRows = 3, kColumns = 4;

    CDlgTrade(COrdaxisCtrl& control, CFuturesOrderDlg& owner, bool normalSize);
    ~CDlgTrade() override;

    void LoadGroups();
    void FillCells();
    void OnCellClick(int row, int column);
    void OpenSettings();

    QComboBox* groups() const { return groups_; }
    basic::QuickListCtrl* grid() const { return grid_; }
    QPushButton* setButton() const { return set_; }
    const std::vector<std::int64_t>& commodities() const { return handles_; }
    std::int64_t chosen() const { return chosen_; }
    CSetQuickSym* editor() const { return editor_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    COrdaxisCtrl& control_;
    CFuturesOrderDlg& owner_;
    const bool normal_;
    quonda::SymbolAuxDriver symbolAux_;
    std::vector<std::int64_t> handles_;
    int clickedRow_ = -1, clickedColumn_ = -1;
    std::int64_t chosen_ = 0;
    std::unique_ptr<CSetQuickSym> editor_;
    QComboBox* groups_ = nullptr;
    QPushButton* set_ = nullptr;
    basic::QuickListCtrl* grid_ = nullptr;
};

} // namespace ordaxis
