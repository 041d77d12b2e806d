// The immediate-reports page of the order-and-account window: the columns from the control's
// column list, the rows of the chosen account and market through the class and state filters,
// the newest on top, and the mass cancels.
#include "ordaxis/accounts/dlg_money_query.h"

#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/order-report/report_cells.h"
#include "ordaxis/order-report/report_columns.h"
#include "ordaxis/order-report/report_texts.h"

#include "basic/controls/draw_helpers.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cstring>

namespace ordaxis {

namespace {

using namespace reportcell;

constexpr int kClosingWidth = 10;
constexpr int kPadding = 12;

} // namespace

void DlgMoneyQuery::SetupReportColumns()
{
    widest_.clear();
    typeOfColumn_ = reportcolumns::Build(control_.yesList(), control_.notList(), *reportList_, columnTitles_, kClosingWidth);
    std::fill(std::begin(columnOfType_), std::end(columnOfType_), -1);
    for (std::size_t c = 0; c < typeOfColumn_.size(); ++c)
        if (typeOfColumn_[c] >= 0)
            columnOfType_[typeOfColumn_[c]] = static_cast<int>(c);
    AutoSizeColumns();
}

// Kept by column type, never by the titles: in English two titles are equal and one is empty.
void DlgMoneyQuery::CaptureColumnOrder()
{
    reportcolumns::Capture(control_.yesList(), typeOfColumn_);
}

// A text's width in the list's font; texts with the same digits' places are as wide (digits
// are equally wide), so one measure serves them all.
int DlgMoneyQuery::textWidth(const QString& t)
{
    widthKey_.resize(t.size());
    std::transform(t.begin(), t.end(), widthKey_.begin(),
                   [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9') ? QLatin1Char('0') : c; });
    auto it = widths_.find(widthKey_);
    if (it == widths_.end())
        it = widths_.emplace(widthKey_, QFontMetrics(reportList_->font()).horizontalAdvance(t)).first;
    return it->second;
}

// Most columns repeat the text of the row before (the same side, condition, date or source):
// such a text is not looked up again.
int DlgMoneyQuery::columnTextWidth(std::size_t column, const QString& t)
{
    if (column >= lastMeasured_.size())
        lastMeasured_.resize(column + 1);
    auto& [text, width] = lastMeasured_[column];
    if (text.size() != t.size() || std::memcmp(text.constData(), t.constData(), std::size_t(t.size()) * sizeof(QChar)) != 0) {
        text = t;
        width = textWidth(t);
    }
    return width;
}

void DlgMoneyQuery::fitColumn(int column)
{
    if (column < 0 || column + 1 >= reportList_->GetColumnCount() || column >= static_cast<int>(widest_.size()))
        return;
    const int width = std::max(textWidth(reportList_->header().GetItemText(column)), widest_[std::size_t(column)]) + kPadding;
    if (reportList_->header().GetItemWidth(column) != width)
        reportList_->header().SetItemWidth(column, width);
}

// After a live row: a column its texts have outgrown widens to them; none narrows, so a width
// the trader dragged wider stays.
void DlgMoneyQuery::widenColumnsToTexts()
{
    for (int c = 0; c + 1 < reportList_->GetColumnCount() && c < static_cast<int>(widest_.size()); ++c)
        if (const int width = widest_[std::size_t(c)] + kPadding; reportList_->header().GetItemWidth(c) < width)
            reportList_->header().SetItemWidth(c, width);
}

// Every column as wide as its title or the widest text written into it since the last reload.
void DlgMoneyQuery::AutoSizeColumns()
{
    widest_.resize(static_cast<std::size_t>(reportList_->GetColumnCount()), 0);
    for (int c = 0; c + 1 < reportList_->GetColumnCount(); ++c)
        fitColumn(c);
}

const tagORDERREPORT* DlgMoneyQuery::rowReport(int row) const
{
    const int count = static_cast<int>(rowsFromBottom_.size());
    return row >= 0 && row < count ? rowsFromBottom_[static_cast<std::size_t>(count - 1 - row)] : nullptr;
}

void DlgMoneyQuery::onFilterChanged()
{
    if (CurrentPage() == IDC_PAGE_REPORTS)
        ReloadReports();
}

void DlgMoneyQuery::ReloadReports()
{
    reportList_->hide();
    busy_->show();
    busy_->raise();
    busy_->repaint();
    rowsFromBottom_.clear();
    placeOf_.clear();
    widest_.assign(static_cast<std::size_t>(reportList_->GetColumnCount()), 0);
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRows;
    // Each report would go in at the top in turn: the rows are made at once and written from
    // the bottom up, the newest on top.
    std::vector<const tagORDERREPORT*> shown;
    int rows = 0;
    const ReportFilter filter = currentFilter();
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT* r = reports.GetAt(i);
        if (!passesFilters(*r, filter))
            continue;
        shown.push_back(r);
        rows += r->symbol2.view() != "--" ? 2 : 1;
    }
    // The rows there are stay and are written over: each of their cells is written again, and a
    // reload of the same reports (the common case) allocates nothing for the list.
    reportList_->SetItemCount(rows);
    rowsFromBottom_.reserve(static_cast<std::size_t>(rows));
    for (const tagORDERREPORT* r : shown) {
        if (r->symbol2.view() != "--") {
            rowsFromBottom_.push_back(r);
            writeReportRow(rows - static_cast<int>(rowsFromBottom_.size()), *r, true);
        }
        rowsFromBottom_.push_back(r);
        placeOf_[r] = static_cast<int>(rowsFromBottom_.size()) - 1;
        writeReportRow(rows - static_cast<int>(rowsFromBottom_.size()), *r, false);
    }
    AutoSizeColumns();
    reportList_->SetRowHeight(standard_ ? 22 : 33);
    positionList_->hide();
}

DlgMoneyQuery::ReportFilter DlgMoneyQuery::currentFilter() const
{
    ReportFilter f;
    f.orderClass = static_cast<char>(orderClass_->currentIndex() < 0 ? 'A' : orderClass_->currentData().toInt());
    f.market = markets_->currentIndex() < 0 ? 0 : static_cast<char>(markets_->currentData().toInt());
    f.account = selectedAccount();
    f.filled = filterBox(IDC_FILLED)->isChecked();
    f.unfilled = filterBox(IDC_UNFILLED)->isChecked();
    f.errors = filterBox(IDC_ERRORS)->isChecked();
    f.orders = filterBox(IDC_ORDERS)->isChecked();
    return f;
}

bool DlgMoneyQuery::passesFilters(const tagORDERREPORT& r, const ReportFilter& f)
{
    if (!PassesOrderClass(f.orderClass, r))
        return false;
    switch (f.market) {
    case 'S': case 'E':
        if (r.lType == 'F')
            return false;
        break;
    case 'F': case 'T':
        if (r.lType == 'T')
            return false;
        break;
    default: return false;
    }
    if (!f.account || r.Account.view() != f.account->Account.view())
        return false;
    if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
        return false;
    return PassesStateFilter(control_, r, f.filled, f.unfilled, f.errors, f.orders);
}

const DlgMoneyQuery::Commodity& DlgMoneyQuery::commodityOf(const tagORDERREPORT& r, std::string_view symbol)
{
    std::string& key = commodityKey_;
    key.clear();
    key.append(std::to_string(r.mExch)).append(1, '|').append(std::to_string(r.sExch)).append(1, '|').append(symbol);
    auto it = commodities_.find(key);
    if (it != commodities_.end())
        return it->second;
    Commodity c{QStringLiteral("NULL"), 0};
    if (platform::Dispatch* site = control_.quoteSite()) {
        const std::int64_t hInfo =
            ReportedCommodity(site, static_cast<std::uint16_t>(r.mExch), static_cast<std::uint16_t>(r.sExch),
                              platform::toWide(std::string(symbol).c_str()));
        if (hInfo) {
            symbolAux_.put_Handle(hInfo);
            c.name = QString::fromStdU16String(symbolAux_.get_Name());
            c.decimals = symbolAux_.get_DeciamlPoint();
        }
    }
    return commodities_.emplace(key, std::move(c)).first->second;
}

void DlgMoneyQuery::AddReportRow(const tagORDERREPORT& r)
{
    if (!passesFilters(r, currentFilter()))
        return;
    const bool legs = r.symbol2.view() != "--";
    int row = 0;
    if (const auto it = placeOf_.find(&r); it != placeOf_.end()) {
        row = static_cast<int>(rowsFromBottom_.size()) - 1 - it->second;
    } else {
        if (legs) {
            reportList_->InsertItem(0, QString());
            rowsFromBottom_.push_back(&r);
        }
        reportList_->InsertItem(0, QString());
        rowsFromBottom_.push_back(&r);
        placeOf_[&r] = static_cast<int>(rowsFromBottom_.size()) - 1;
    }
    writeReportRow(row, r, false);
    if (legs)
        writeReportRow(row + 1, r, true);
}

void DlgMoneyQuery::writeReportRow(int row, const tagORDERREPORT& r, bool secondLeg)
{
    basic::KtListCtrl& list = *reportList_;
    list.SetRowData(row, const_cast<tagORDERREPORT*>(&r));
    // The row's colour first: its cells are made together, the flags then go into them.
    const platform::COLORREF fill = (secondLeg ? r.buysell2 : r.BuySell) == 'B' ? kBuyRow : kOtherRow;
    list.SetCellColors(row, -1, fill, fill, 0);
    const bool changeable = !secondLeg && control_.CanChangeOrder(r);
    const Commodity& commodity = commodityOf(r, secondLeg ? r.symbol2.view() : r.Symbol.view());
    const QString changeText = QString::fromUtf16(reportTexts_.GetText(reporttext::kDeleteChange));
    for (int type = 0; type < kColumnTypes; ++type) {
        const int c = columnOfType_[type];
        if (c < 0)
            continue;
        // The second leg's row leaves its check box, button and status cells empty.
        if (secondLeg && type <= kStatus) {
            list.SetCellStyle(row, c, 0);
            list.SetItemText(row, c, QString());
            continue;
        }
        const CellContent cell =
            Cell(reportTexts_, type, r, secondLeg, changeable, commodity.name, commodity.decimals, changeText, ShownText);
        if (type <= kStatus)
            list.SetCellStyle(row, c, cell.flags);
        list.SetItemText(row, c, cell.text);
        if (!cell.text.isEmpty() && c < static_cast<int>(widest_.size()))
            widest_[std::size_t(c)] = std::max(widest_[std::size_t(c)], columnTextWidth(std::size_t(c), cell.text));
    }
}

void DlgMoneyQuery::onReportCell(int row, int column)
{
    auto* report = static_cast<tagORDERREPORT*>(reportList_->GetRowData(row));
    if (!report || report->merged != 1 || column < 0 || column >= static_cast<int>(typeOfColumn_.size()))
        return;
    const OrderWindowFactories& windows = control_.windowFactories();
    const int type = typeOfColumn_[static_cast<std::size_t>(column)];
    if (type == kChange && windows.changePrice)
        windows.changePrice(control_, this, *report, row);
    else if (type == kStatus && windows.reportDetail)
        windows.reportDetail(control_, this, *report, row);
}

bool DlgMoneyQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == reportList_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        OnColumnEditor();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DlgMoneyQuery::OnColumnEditor()
{
    if (!COrdaxisApp::instance().loggedIn || CurrentPage() != IDC_PAGE_REPORTS)
        return;
    CaptureColumnOrder();
    if (const auto& editor = control_.windowFactories().columnEditor)
        editor(control_, this);
    columnDragged_ = true;
}

void DlgMoneyQuery::onBulkCancel(int id)
{
    if (id == IDC_CANCEL_CHECKED) {
        OnCancelChecked();
        return;
    }
    const int question = id == IDC_CANCEL_BUYS ? mqtext::kCancelBuys : id == IDC_CANCEL_SELLS ? mqtext::kCancelSells
                                                                                               : mqtext::kCancelAll;
    if (ask(question, platform::MB_YESNO) == platform::IDNO)
        return;
    MassCancel(id == IDC_CANCEL_BUYS ? 'B' : id == IDC_CANCEL_SELLS ? 'S' : ' ');
}

void DlgMoneyQuery::MassCancel(char side)
{
    if (!COrdaxisApp::instance().loggedIn) {
        message(mqtext::kPleaseLogin, platform::MB_ICONWARNING);
        return;
    }
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRows;
    const tagSETACCOUNTEVENT* selected = selectedAccount();
    if (reports.GetCount() == 0 || !selected)
        return;
    const std::string account(selected->Account.view());
    // The kind the account's cancellations skip: an account for both markets cancels the
    // market chosen in the market list.
    char skipped = 0;
    switch (selected->AccountType) {
    case 'M': {
        const char market = markets_->currentIndex() < 0 ? 0 : char(markets_->currentData().toInt());
        skipped = market == 'S' || market == 'E' ? 'F' : market == 'F' || market == 'T' ? 'T' : 0;
        break;
    }
    case 'F': skipped = 'T'; break;
    case 'T': skipped = 'F'; break;
    default: break;
    }
    if (!skipped)
        return;
    // The list is read afresh at every step: a cancel may add to it.
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT& r = *reports.GetAt(i);
        if (r.lType == skipped || r.Account.view() != account)
            continue;
        if ((side == ' ' || r.BuySell == side) && control_.CanChangeOrder(r))
            CancelReported(control_, r);
    }
}

void DlgMoneyQuery::OnCancelChecked()
{
    if (ask(mqtext::kCancelChecked, platform::MB_OKCANCEL) != platform::IDOK)
        return;
    const int column = columnOfType_[kCheck];
    if (column < 0)
        return;
    std::vector<const tagORDERREPORT*> checked;
    for (int row = 0; row < reportList_->GetItemCount(); ++row) {
        const basic::_KTLCITEMTYPE* cell = reportList_->GetCellInfo(row, column, false);
        if (cell && (cell->flags & basic::cellflag::CheckBox) && (cell->flags & basic::cellflag::Checked))
            if (const tagORDERREPORT* r = rowReport(row))
                checked.push_back(r);
    }
    for (const tagORDERREPORT* r : checked)
        CancelReported(control_, *r);
}

} // namespace ordaxis
