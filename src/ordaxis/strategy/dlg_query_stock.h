#pragma once
// CDlgQueryStock: the strategy window's holdings list (dialog 348). One row per futures or
// options position of the window's account, by commodity name; picking a row switches the
// window to that commodity. The list follows the control's position frames and the data
// centre's notice that its basics are in, on the control's bus.

#include "ordaxis/core/trading_records.h"

#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>

#include <memory>

class QListWidget;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;
class CDlgStrategyPrice;

class CDlgQueryStock : public QDialog {
public:
    enum : int { IDD = 348, IDC_LIST = 481 };

    CDlgQueryStock(CDlgStrategyPrice& window, COrdaxisCtrl& control);
    ~CDlgQueryStock() override;

    // Appends the rows of the account's positions (nothing without an account).
    void FillList();
    // Empties the list, then fills it.
    void Refill();
    void OnPick();
    QListWidget* list() const { return list_; }
    platform::HWND messageWindow() const;
    // The record a row shows.
    static const tagSETOPENINTERESTEVENTOPTION* recordOf(const QListWidget* list, int row);

private:
    void OnBusEvent(const platform::BusEvent& record);
    bool listed(const tagSETOPENINTERESTEVENTOPTION& r, const tagSETACCOUNTEVENT& account, bool allShown);

    CDlgStrategyPrice& window_;
    COrdaxisCtrl& control_;
    quonda::SymbolAuxDriver m_SymbolAux;
    std::unique_ptr<platform::MsgWnd> wnd_;
    QListWidget* list_ = nullptr;
};

} // namespace ordaxis
