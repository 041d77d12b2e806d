#include "ordaxis/accounts/register_accounts.h"

#include "ordaxis/accounts/column_editor.h"
#include "ordaxis/accounts/dlg_change_price.h"
#include "ordaxis/accounts/dlg_deal_info.h"
#include "ordaxis/accounts/dlg_exch_info.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/dlg_report_detail.h"
#include "ordaxis/accounts/dlg_report_info.h"
#include "ordaxis/core/com_order.h"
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
    // The report window hands a clicked position to the COM object's window while it shows,
    // else to a new one in the layout of the control's order-panel flag.
    table.moneyQuery = [](COrdaxisCtrl& owner, bool widePanel) -> MoneyQueryPositionForm* {
        CCOMOrder* com = owner.comOrder();
        if (!com)
            return nullptr;
        com->reviveKeptWindows();
        auto* window = dynamic_cast<DlgMoneyQuery*>(com->moneyQueryWindow());
        if (!window || !window->isVisible())
            window = dynamic_cast<DlgMoneyQuery*>(com->makeMoneyQuery(widePanel));
        return window ? &window->positionForm() : nullptr;
    };
    table.changePrice = [](COrdaxisCtrl& owner, QWidget* parent, tagORDERREPORT& report, int) {
        const ReportDialogChoice c = ChangePriceChoice(report.lType, dynamic_cast<DlgMoneyQuery*>(parent) != nullptr,
                                                       owner.bus().orderPanel(), owner.bus().quickPanel());
        DlgChangePrice dialog(owner, report, c.templateId, c.withoutParent ? nullptr : parent);
        dialog.exec();
    };
    table.reportDetail = [](COrdaxisCtrl& owner, QWidget* parent, tagORDERREPORT& report, int) {
        const ReportDialogChoice c = ReportDetailChoice(report.lType, dynamic_cast<DlgMoneyQuery*>(parent) != nullptr,
                                                        owner.bus().orderPanel(), owner.bus().quickPanel());
        Dlg_ReportDetail dialog(owner, &report, c.templateId, parent, c.foreign);
        dialog.exec();
    };
    table.columnEditor = [](COrdaxisCtrl& owner, QWidget* opener) {
        CColumnEditor editor(owner, opener);
        editor.exec();
    };
}

// The order-and-account window opens its dialogs in its own layout by the order-panel switch and
// the change dialog without a parent; the report window opens the standard ones over itself; a
// foreign report (kind 'S', from the foreign reports window) takes the quick-panel switch, and its
// detail reads the foreign lists.
ReportDialogChoice ChangePriceChoice(char kind, bool fromAccounts, bool orderPanel, bool quickPanel)
{
    if (kind == 'S')
        return {quickPanel ? DlgChangePrice::IDD : DlgChangePrice::IDD_LARGE, false, false};
    return {!fromAccounts || orderPanel ? DlgChangePrice::IDD : DlgChangePrice::IDD_LARGE, false, fromAccounts};
}

ReportDialogChoice ReportDetailChoice(char kind, bool fromAccounts, bool orderPanel, bool quickPanel)
{
    if (kind == 'S')
        return {quickPanel ? Dlg_ReportDetail::IDD : Dlg_ReportDetail::IDD_LARGE, true, false};
    return {!fromAccounts || orderPanel ? Dlg_ReportDetail::IDD : Dlg_ReportDetail::IDD_LARGE, false, false};
}

} // namespace ordaxis
