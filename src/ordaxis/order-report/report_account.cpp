// The account page: the broker's account web page of the chosen account, in the account window,
// at an address made from the Order\Link values with the account's numbers scrambled. The
// address carries the identity number: it goes to the browser only, never to a log, and only
// to an http(s) base address; the page keeps no history, cache or cookies on disk.
#include "ordaxis/core/account_web_link.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/windows/accounting_dlg.h"

#include <QLabel>

namespace ordaxis {

std::optional<QString> COrderReportDlg::BuildAccountLink(const char16_t* family, const tagSETACCOUNTEVENT& account)
{
    return BuildAccountWebLink(family, account);
}

void COrderReportDlg::NavigateAccountPage()
{
    std::optional<QString> address = QString();
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i) {
        const AccountEntry* selected = selectedAccount();
        if (!selected)
            return;
        const tagSETACCOUNTEVENT& a = *list.GetAt(i);
        if (a.Account.view() != selected->account)
            continue;
        if (selected->kind == 'T' && (a.AccountType == 'T' || a.AccountType == 'M'))
            address = BuildAccountLink(u"SEC", a);
        if (selected->kind == 'F' && (a.AccountType == 'F' || a.AccountType == 'M'))
            address = BuildAccountLink(u"OPT", a);
    }
    if (address && accountWindow_)
        accountWindow_->explorer().Navigate(*address);
}

void COrderReportDlg::ShowAccountPage()
{
    window_->killTimer(kLoadingTimer);
    loading_->hide();
    layOutPage();
    enableReportControls(true);
    if (!accountWindow_)
        makeAccountWindow();
    NavigateAccountPage();
    accountWindow_->show();
}

void COrderReportDlg::makeAccountWindow()
{
    accountWindow_ = new CAccounting(this);
    accountWindow_->explorer().setOffTheRecord(true);
    accountWindow_->hide();
}

} // namespace ordaxis
