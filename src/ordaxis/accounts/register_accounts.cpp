#include "ordaxis/accounts/register_accounts.h"

#include "ordaxis/accounts/column_editor.h"
#include "ordaxis/accounts/dlg_change_price.h"
#include "ordaxis/accounts/dlg_deal_info.h"
#include "ordaxis/accounts/dlg_exch_info.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/dlg_report_detail.h"
#include "ordaxis/accounts/dlg_report_info.h"
#include "ordaxis/core/ordaxis_ctrl.h"

namespace ordaxis {

void RegisterAccountWindows(OrderWindowFactories& table)
{
    table.exchInfo = [](COrdaxisCtrl& owner) {
        return std::unique_ptr<ExchInfoWindow>(std::make_unique<Dlg_ExchInfo>(owner));
    };
    table.dealInfo = [](COrdaxisCtrl& owner) {
        return std::unique_ptr<NoticePopup>(std::make_unique<Dlg_DealInfo>(owner));
    };
    table.reportInfo = [](COrdaxisCtrl& owner) {
        return std::unique_ptr<NoticePopup>(std::make_unique<Dlg_ReportInfo>(owner));
    };
    table.orderAndAccount = [](COrdaxisCtrl& owner, bool standard) {
        return std::unique_ptr<QWidget>(std::make_unique<DlgMoneyQuery>(owner, standard));
    };
    // The order-and-account window opens the change dialog without a parent, in its own layout
    // by the order-panel switch; the report window opens the standard one over itself.
    table.changePrice = [](COrdaxisCtrl& owner, QWidget* parent, tagORDERREPORT& report, int) {
        const bool fromAccounts = dynamic_cast<DlgMoneyQuery*>(parent) != nullptr;
        const int layout = !fromAccounts || owner.bus().orderPanel() ? DlgChangePrice::IDD : DlgChangePrice::IDD_LARGE;
        DlgChangePrice dialog(owner, report, layout, fromAccounts ? nullptr : parent);
        dialog.exec();
    };
    table.reportDetail = [](COrdaxisCtrl& owner, QWidget* parent, tagORDERREPORT& report, int) {
        const bool fromAccounts = dynamic_cast<DlgMoneyQuery*>(parent) != nullptr;
        const int layout = !fromAccounts || owner.bus().orderPanel() ? Dlg_ReportDetail::IDD : Dlg_ReportDetail::IDD_LARGE;
        Dlg_ReportDetail dialog(owner, &report, layout, parent);
        dialog.exec();
    };
    table.columnEditor = [](COrdaxisCtrl& owner, QWidget* opener) {
        CColumnEditor editor(owner, opener);
        editor.exec();
    };
}

} // namespace ordaxis
