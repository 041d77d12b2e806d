// The commands of the order report window that act on orders: the mass cancels and the report
// list's button cells. Every cancel goes through the trading control's CancelOrder, and only
// for a report the control says may still be changed.
#include "basic/controls/draw_helpers.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/order-report/report_cells.h"
#include "ordaxis/order-report/report_texts.h"

#include "platform/messagebox.h"

#include <string>

namespace ordaxis {


bool COrderReportDlg::confirm(int textNo, unsigned buttons)
{
    control_.module().sendMessageFlag = 1;
    const int answer = platform::messageBox(this, texts_.GetText(textNo),
                                            control_.module().Text(COrdaxisApp::kMessageCaption), buttons);
    return answer == platform::IDYES || answer == platform::IDOK;
}

void COrderReportDlg::CancelAllOfSide(char side, int command)
{
    const int question = command == IDC_CANCEL_BUY    ? reporttext::kConfirmCancelBuy
                         : command == IDC_CANCEL_SELL ? reporttext::kConfirmCancelSell
                                                      : reporttext::kConfirmCancelAll;
    if (!confirm(question, platform::MB_YESNO))
        return;
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRows;
    const AccountEntry* selected = selectedAccount();
    if (reports.GetCount() == 0 || !selected)
        return;
    const AccountEntry account = *selected;   // the combos may be refilled by what a cancel brings
    const char skipped = account.kind == 'T' ? 'F' : 'T';
    // The list is read afresh at every step: a cancel may add to it.
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT& r = *reports.GetAt(i);
        if (r.lType == skipped || r.Account.view() != account.account)
            continue;
        if ((side == ' ' || r.BuySell == side) && control_.CanChangeOrder(r))
            reportcell::CancelReported(control_, r);
    }
}

void COrderReportDlg::OnCancelChecked()
{
    if (!confirm(reporttext::kConfirmCancelChecked, platform::MB_OKCANCEL))
        return;
    // Only what is on screen and checked: the list is not filtered again.
    std::vector<const tagORDERREPORT*> checked;
    for (int row = 0; row < reportList_->GetItemCount(); ++row) {
        const basic::_KTLCITEMTYPE* cell = reportList_->GetCellInfo(row, 0, false);
        if (cell && (cell->flags & basic::cellflag::CheckBox) && (cell->flags & basic::cellflag::Checked))
            if (const tagORDERREPORT* r = rowReport(row))
                checked.push_back(r);
    }
    for (const tagORDERREPORT* r : checked)
        if (control_.CanChangeOrder(*r))
            reportcell::CancelReported(control_, *r);
}

void COrderReportDlg::OnListCommand(int row, int column)
{
    auto* report = const_cast<tagORDERREPORT*>(rowReport(row));
    if (!report || report->merged != 1)
        return;
    const OrderWindowFactories& windows = control_.windowFactories();
    const int type = columnType(column);
    if (type == 1 && windows.changePrice)
        windows.changePrice(control_, this, *report, row);
    else if (type == 2 && windows.reportDetail)
        windows.reportDetail(control_, this, *report, row);
}

} // namespace ordaxis
