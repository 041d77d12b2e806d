// The export of the profit-estimate page: an Excel 97 workbook with the page's three-row header,
// one row per position of the chosen account, the subtotals and the grand total, saved through
// a temporary file beside the chosen one so that a failed save leaves that file as it was.
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/order-report/report_texts.h"

#include "platform/codepage.h"
#include "platform/language.h"
#include "platform/messagebox.h"

#include <QComboBox>

#include <cmath>

namespace ordaxis {

using platform::xls::Workbook;

void COrderReportDlg::OnExport()
{
    const QString name = text(reporttext::kExportPrefix) + accountCombo_->currentText();
    const std::optional<std::string> chosen = PositionListPage::ChooseWorkbookFile(this, name);
    if (!chosen)
        return;
    const QString path = QString::fromStdString(*chosen);
    Workbook book;
    if (!WriteWorkbook(book)) {
        PositionListPage::TellNoAccount(this);
        return;
    }
    PositionListPage::SaveWorkbook(this, book, path);
}

bool COrderReportDlg::WriteWorkbook(Workbook& book)
{
    chooseAccountForPositions();
    return positions_->WriteWorkbook(book, text(reporttext::kSubtotal), text(reporttext::kGrandTotal));
}

} // namespace ordaxis
