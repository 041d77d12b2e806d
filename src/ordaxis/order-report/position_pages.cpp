// The positions and profit-estimate pages of the order report window: the position list's rows
// (PositionListPage) for the chosen account, their live prices, the profit totals and the
// layout of the pages.
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/order-report/report_texts.h"
#include "ordaxis/order-report/summary_strip.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/wn_static.h"
#include "basic/ktregistry.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace ordaxis {

namespace {

using positionheader::Layout;

// Pixels added to the widest text of each fitted column. PositionListPage keeps the value and adds
// it again when a quote widens a column.
constexpr int kPadding = 12;

} // namespace

void* COrderReportDlg::positionRecord(int row) const
{
    return positions_->record(row);
}

// The columns are fitted here to the header texts and whatever rows are present. Callers that add
// rows afterwards must fit again.
void COrderReportDlg::buildPositionHeader(Layout layout)
{
    positions_->BuildHeader(layout);
    positionList_->header().headerHeight = 80;
    fitPositionColumns();
    positionList_->show();
}

void COrderReportDlg::clearPositionRows()
{
    positions_->ClearRows();
}

// This must run before rows are filled, because the page gives rows only to records of the account
// set here. With no selection, filling produces no rows at all.
void COrderReportDlg::chooseAccountForPositions()
{
    if (const AccountEntry* e = selectedAccount())
        positions_->SetAccount(e->branchNo, e->account);
    else
        positions_->ClearAccount();
}

void COrderReportDlg::fitPositionColumns()
{
    positions_->FitColumns([this](const QString& t) { return measure(t); }, kPadding);
}

void COrderReportDlg::showTotals(bool visible)
{
    for (int id : {IDC_TOTAL_BLANK, IDC_TOTAL_ODD_TEXT, IDC_TOTAL_ODD, IDC_TOTAL_STOCK_TEXT, IDC_TOTAL_STOCK,
                   IDC_TOTAL_MARGIN_TEXT, IDC_TOTAL_MARGIN, IDC_TOTAL_SHORT_TEXT, IDC_TOTAL_SHORT,
                   IDC_GRAND_TOTAL_TEXT, IDC_GRAND_TOTAL, IDC_TOTAL_END, IDC_EXPORT})
        control(id)->setVisible(visible);
    // The controls sit in the strip, so it is shown and hidden along with them.
    summary_->setVisible(visible);
}

void COrderReportDlg::ShowPositionsPage()
{
    window_->killTimer(kLoadingTimer);
    loading_->hide();
    enableReportControls(false);
    showTotals(false);
    control(IDC_NOTES)->show();
    positionList_->show();
    reportList_->hide();
    reportList_->setEnabled(false);
    positionList_->hide();
    // The old rows go before the account and market are checked, so when either is missing the
    // list is left empty rather than showing the previous account's positions.
    clearPositionRows();
    chooseAccountForPositions();
    const AccountEntry* account = selectedAccount();
    const char market = selectedMarket();
    if (!account || !market)
        return;
    TradeKernel& k = control_.kernel();
    // Kind 'M' can hold both sorts of position, and the market decides: 'S' or 'E' takes only this
    // stock branch, 'T' or 'F' only the futures branch below. Kinds 'T' and 'F' ignore the market.
    if (account->kind == 'T' || (account->kind == 'M' && market != 'T' && market != 'F')) {
        buildPositionHeader(Layout::StockPositions);
        clearPositionRows();
        for (int i = 0; i < k.StockPositions.GetCount(); ++i)
            positions_->FillStockRow(*k.StockPositions.GetAt(i));
        // Sorting comes after the loop, since filling is what gives the records their
        // registrations. The other kind is not on screen, so its registrations are given up.
        positions_->SortLookUps(true);
        positions_->CloseRegistrations(false, true);
    }
    if (account->kind == 'F' || (account->kind == 'M' && market != 'S' && market != 'E')) {
        std::int32_t showDouble = 1;
        // A failed read counts as 1, whatever it left in the variable. With 1 every futures record
        // of the account may get a row; with 0 combinations and expired contracts are left out.
        if (!KtRegistry(u"Order\\Link").ReadInt(u"ShowDoubleOrder", showDouble))
            showDouble = 1;
        buildPositionHeader(Layout::FuturesPositions);
        clearPositionRows();
        for (int i = 0; i < k.FuturesPositions.GetCount(); ++i)
            positions_->FillFuturesRow(*k.FuturesPositions.GetAt(i), showDouble != 0);
        positions_->SortLookUps(false);
        positions_->CloseRegistrations(true, false);
    }
    layOutPage();
    fitPositionColumns();
    positionList_->show();
}

// Unlike the positions page, this one does not stop without an account: the header and summary
// still appear, with no rows and totals of 0.
void COrderReportDlg::ShowProfitPage()
{
    window_->killTimer(kLoadingTimer);
    loading_->hide();
    positionList_->show();
    reportList_->hide();
    enableReportControls(false);
    showTotals(true);
    reportList_->setEnabled(false);
    positionList_->hide();
    positionList_->setEnabled(true);
    control(IDC_NOTES)->hide();
    buildPositionHeader(Layout::Profit);
    clearPositionRows();
    chooseAccountForPositions();
    TradeKernel& k = control_.kernel();
    for (int i = 0; i < k.StockPositions.GetCount(); ++i)
        positions_->FillProfitRow(*k.StockPositions.GetAt(i));
    // The columns need their final widths before layOutPage runs, because the summary controls are
    // placed by them.
    fitPositionColumns();
    fitColumns();
    positions_->SortLookUps(true);
    positions_->CloseRegistrations(false, true);
    layOutPage();
    positionList_->show();
}

void COrderReportDlg::OnPositionQuote(std::int64_t registration)
{
    const AccountEntry* account = selectedAccount();
    if (!account || registration == 0)
        return;
    const int page = CurrentPage();
    if (page == IDC_PAGE_PROFIT) {
        // New prices change the totals, and a longer number can widen a column, so the summary is
        // written and placed again. The positions page has no totals and ignores the result.
        if (positions_->OnQuote(registration, Layout::Profit))
            layOutPage();
    } else if (page == IDC_PAGE_POSITIONS && account->kind == 'T') {
        positions_->OnQuote(registration, Layout::StockPositions);
    } else if (page == IDC_PAGE_POSITIONS && account->kind == 'F') {
        positions_->OnQuote(registration, Layout::FuturesPositions);
    }
}

void COrderReportDlg::LayOutPages()
{
    layOutPage();
}

void COrderReportDlg::layOutPage()
{
    // The totals are written on every layout, so callers need no separate step to refresh them.
    positions_->ShowTotals([this](int id) { return control(id); });
    // The report list reaches from its own left and top edges to 5 pixels short of the
    // client's right and bottom edges.
    const QRect list = reportList_->geometry();
    // A QRect built from two points includes its bottom right pixel, hence 6 for a gap of 5: in a
    // client 800 wide the last pixel is 794, leaving 795 to 799 free.
    reportList_->setGeometry(QRect(list.topLeft(), QPoint(width() - 6, height() - 6)));
    // The notes take the height their lines need at their width (more than their usual height
    // zoomed in or in a narrow window), and the position list above them ends 11 pixels short.
    auto* notes = static_cast<QLabel*>(control(IDC_NOTES));
    const int notesWidth = std::max(width() - 5 - notes->x(), 0);
    const int notesHeight = std::max(kNotesHeight, notes->heightForWidth(notesWidth));
    // The notes are placed before the position list because its lower edge is taken from their top
    // on the positions page.
    notes->setGeometry(notes->x(), height() - 5 - notesHeight, notesWidth, notesHeight);
    const int page = CurrentPage();
    const QRect positions = positionList_->geometry();
    if (page == IDC_PAGE_ACCOUNT || page == IDC_PAGE_PROFIT) {
        // 100 pixels stay free under the list, of which the summary's two rows take 70 (30 and
        // 40).
        positionList_->setGeometry(QRect(positions.topLeft(), QPoint(width() - 6, height() - 101)));
        const int shortRight = positions_->PlaceSummary(*summary_, [this](int id) { return control(id); }, 40);
        // This fills the second row from the grand total to the end of the strip. When the columns
        // reach past the strip's width, it shrinks to 0.
        control(IDC_TOTAL_END)->setGeometry(shortRight, 30, std::max(summary_->rowWidth() - shortRight, 0), 40);
    } else if (page == IDC_PAGE_POSITIONS) {
        positionList_->setGeometry(QRect(positions.topLeft(), QPoint(width() - 6, notes->y() - 11)));
    }
    placeNotice();
}

} // namespace ordaxis
