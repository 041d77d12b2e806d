#include "ordaxis/accounts/register_accounts.h"

#include "ordaxis/accounts/column_editor.h"
#include "ordaxis/accounts/dlg_deal_info.h"
#include "ordaxis/accounts/dlg_exch_info.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/dlg_report_info.h"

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
    table.columnEditor = [](COrdaxisCtrl& owner, QWidget* opener) {
        CColumnEditor editor(owner, opener);
        editor.exec();
    };
}

} // namespace ordaxis
