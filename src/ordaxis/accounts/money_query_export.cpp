// The order-and-account window's estimate workbook and its quota page window.
#include "ordaxis/accounts/dlg_money_query.h"

#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/order-report/position_list_page.h"
#include "ordaxis/windows/quota_dlg.h"

#include "platform/msg_wnd.h"

#include <QComboBox>
#include <QLabel>

namespace ordaxis {

using namespace mqtext;

// The save dialog names the workbook after the account; the chosen file is replaced only when
// the new workbook was written whole.
void DlgMoneyQuery::OnExport()
{
    const QString name = Main(kExportPrefix) + accounts_->currentText();
    const std::optional<std::string> chosen = PositionListPage::ChooseWorkbookFile(this, name);
    if (!chosen)
        return;
    ExportEstimate(QString::fromStdString(*chosen));
}

bool DlgMoneyQuery::ExportEstimate(const QString& path)
{
    choosePositionsAccount();
    platform::xls::Workbook book;
    if (!positions_->WriteWorkbook(book, Main(kSubtotal), Main(kGrandTotal)))
        return false;
    return PositionListPage::SaveWorkbook(this, book, path);
}

QString DlgMoneyQuery::QuotaPageAddress(const std::u16string& edition)
{
    return CQuotaDlg::PageAddress(edition, QStringLiteral("/app/quill/stockinfo.phtml"));
}

void DlgMoneyQuery::OnQuotaPage()
{
    wnd_->killTimer(0);
    busy_->hide();
    delete quota_.data();
    quota_ = new CQuotaDlg(this);
    quota_->ShowQuota(QuotaPageAddress(COrdaxisApp::instance().edition));
    quota_->move(geometry().center() - quota_->rect().center());
    quota_->show();
}

} // namespace ordaxis
