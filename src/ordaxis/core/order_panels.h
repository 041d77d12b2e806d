#pragma once
// The order panels a position is handed to with one click in the order report window: the grid
// order window's securities, futures and options panels, or, when no grid order window is open,
// the order and account window. The windows themselves live in their own folders; the report
// window reaches them through these interfaces, which the control's window-factory table
// supplies.

#include <QString>

#include <cstdint>
#include <string_view>

namespace basic {
class KtListCtrl;
}

namespace ordaxis {

// A panel of the grid order window, by its kind letter.
enum class PanelKind : char { Securities = 'S', Futures = 'T', Options = 'F' };

// A commodity as it is put into a panel.
struct PanelCommodity {
    std::int64_t handle = 0;
    std::uint16_t exch = 0, sExch = 0;
    QString symbol, name;
};

class GridOrderPanels {
public:
    virtual ~GridOrderPanels() = default;
    // Selects in the panel's account combo the first item whose account has this branch,
    // account and kind.
    virtual void SelectAccount(PanelKind panel, std::string_view branch, std::string_view account, char kind) = 0;
    // Selects in turn every item of the panel's account combo with this account number (the last
    // match stays selected).
    virtual void SelectAccountNumber(PanelKind panel, std::string_view account) = 0;
    // Runs a command of the window (its tabs: 1003 securities, 1004 futures, 1005 options, 1006
    // emerging) or of a panel (its radios, its side commands 247 and 248, its entry switches
    // 1044 and 1045).
    virtual void RunCommand(PanelKind panel, int command) = 0;
    virtual void ShowTab(int command) = 0;
    // Checks or clears a check box or radio of a panel.
    virtual void SetCheck(PanelKind panel, int control, bool checked) = 0;
    // Gives the panel the commodity (symbol, exchanges and handle) and shows its symbol and name;
    // `secondLeg` also fills the second-leg symbol edit and name field.
    virtual void PutCommodity(PanelKind panel, const PanelCommodity& commodity, bool secondLeg) = 0;
    // The panel's price edit and lots edit (control 294).
    virtual void SetPrice(PanelKind panel, const QString& price) = 0;
    virtual void SetLots(PanelKind panel, const QString& lots) = 0;
    // Switches the panel to buying ('B') or selling ('S') and repaints it.
    virtual void SetSide(PanelKind panel, char side) = 0;
    // Gives the focus to the panel's price edit or its symbol edit.
    virtual void FocusPrice(PanelKind panel) = 0;
    virtual void FocusSymbol(PanelKind panel) = 0;
    // Clears the window's flag that a commodity was put by hand (futures panel) or the options
    // panel's combination flag.
    virtual void ClearFlag(PanelKind panel) = 0;
};

// The grid order window as the COM order object hands it a clicked price: the commodity, the
// side (1 buy, 2 sell, other none) and the price (the smallest normal double: no price).
class GridPointTarget {
public:
    virtual ~GridPointTarget() = default;
    virtual void SetPointValue(std::int64_t hInfo, int side, double price) = 0;
};

// The order and account window as the report window hands it a position (beside its
// MoneyQueryWindow side, account_windows.h).
class MoneyQueryPositionForm {
public:
    virtual ~MoneyQueryPositionForm() = default;
    virtual bool visible() const = 0;
    virtual void show() = 0;
    // Selects the market item with this data ('S' or 'T') and runs the market change.
    virtual void SelectMarket(char market) = 0;
    // Fills its order form from the clicked cell of the position list (stock or futures rows).
    virtual void FillFromPosition(basic::KtListCtrl& positions, int column, int row, bool futures) = 0;
    // Runs a command (229) of its stock or futures input bar.
    virtual void RunInputBarCommand(char market, int command) = 0;
};

} // namespace ordaxis
