// The report list of the order report window: its columns from the control's column list, its
// rows from the control's merged reports, the filters and the cell texts.
#include "ordaxis/core/maccount_info.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "quonda/drivers/symbol_row.h"
#include "ordaxis/order-report/report_cells.h"
#include "ordaxis/order-report/report_columns.h"
#include "ordaxis/order-report/report_texts.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/wn_button.h"

#include "platform/codepage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cstring>

namespace ordaxis {

namespace {

using reportcell::kSymbol;

// Both fitColumn and widenColumnsToTexts add this to a column's widest text; with different
// amounts, a column fitted by one would be widened again by the other.
constexpr int kPadding = 12;
constexpr int kClosingWidth = 10;

} // namespace

// Plain ASCII, the empty string included, is turned straight into a QString. Text with a byte from
// 0x80 up is converted by platform::toWide once and then served from wideTexts_.
QString COrderReportDlg::wide(std::string_view narrow)
{
    if (std::all_of(narrow.begin(), narrow.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(narrow.data(), static_cast<qsizetype>(narrow.size()));
    // The view need not end in a null character, which toWide gets its text by; the copy supplies
    // it and serves as the cache key as well.
    const std::string key(narrow);
    auto it = wideTexts_.find(key);
    if (it == wideTexts_.end())
        it = wideTexts_.emplace(key, QString::fromStdU16String(platform::toWide(key.c_str()))).first;
    return it->second;
}

// Gives -1 for an index outside the list. A column can also hold a negative type of its own, and
// the fitting methods leave both alone.
int COrderReportDlg::columnType(int listColumn) const
{
    return listColumn >= 0 && listColumn < static_cast<int>(typeOfColumn_.size())
               ? typeOfColumn_[static_cast<std::size_t>(listColumn)]
               : -1;
}

int COrderReportDlg::listColumnOf(int type) const
{
    return type >= 0 && type < reporttext::kColumnTypes ? columnOfType_[type] : -1;
}

// rowsFromBottom_ starts with the bottom row, so the index is mirrored: of 5 rows, row 0 is entry
// 4 and row 4 is entry 0. Both rows of a two-leg report give the same report; a row outside the
// list gives null.
const tagORDERREPORT* COrderReportDlg::rowReport(int row) const
{
    const int count = static_cast<int>(rowsFromBottom_.size());
    return row >= 0 && row < count ? rowsFromBottom_[static_cast<std::size_t>(count - 1 - row)] : nullptr;
}

// Builds typeOfColumn_ (list column to type) and its inverse columnOfType_ (type to list column).
// The cell writing relies on the two agreeing, so they are renewed together.
void COrderReportDlg::BuildReportColumns()
{
    typeOfColumn_ = reportcolumns::Build(control_.yesList(), control_.notList(), *reportList_, titles_, kClosingWidth);
    // A type without a list column keeps -1, which writeRow takes as "skip this cell".
    std::fill(std::begin(columnOfType_), std::end(columnOfType_), -1);
    for (std::size_t c = 0; c < typeOfColumn_.size(); ++c)
        if (typeOfColumn_[c] >= 0)
            columnOfType_[typeOfColumn_[c]] = static_cast<int>(c);
    // setCell and fitColumn index this by list column, so it must have one entry per column. With
    // all at zero, the fit below goes by the header texts alone.
    contentWidth_.assign(typeOfColumn_.size(), 0);
    fitColumns();
}

void COrderReportDlg::RestoreColumnOrder()
{
    // The columns were built in display order: each entry's list column is its place.
    reportcolumns::SortByType(control_.yesList());
    reportList_->viewport()->update();
}

void COrderReportDlg::SaveColumnOrder()
{
    reportcolumns::Capture(control_.yesList(), typeOfColumn_);
}

// The three are emptied together: placeOf_ holds indexes into rowsFromBottom_, and row numbers are
// worked out from the size of rowsFromBottom_, which must equal the list's row count.
void COrderReportDlg::clearRows()
{
    rowsFromBottom_.clear();
    placeOf_.clear();
    reportList_->DeleteAllItems();
}

void COrderReportDlg::ReloadReports()
{
    reportList_->hide();
    loading_->show();
    loading_->raise();
    // repaint() draws the notice at once; a queued update would wait until the filling below has
    // given control back to the event loop.
    loading_->repaint();
    clearRows();
    // Symbols that were not found are cached too, so this is what gives them another lookup.
    commodities_.clear();
    std::fill(contentWidth_.begin(), contentWidth_.end(), 0);
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRows;
    if (reports.GetCount() == 0)
        return;
    // Every report would go in at the top in turn: the rows are made at once and filled from
    // the bottom up, the newest on top.
    struct Shown {
        const tagORDERREPORT* report;
        const Commodity* main;
        const Commodity* leg;
    };
    // The commodity pointers kept here point into commodities_, so that cache must not be cleared
    // before the second loop is done.
    std::vector<Shown> shown;
    int rows = 0;
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT* r = reports.GetAt(i);
        Shown s{r, nullptr, nullptr};
        if (!wanted(*r, s.main, s.leg))
            continue;
        shown.push_back(s);
        rows += s.leg ? 2 : 1;
    }
    reportList_->AddRows(rows);
    rowsFromBottom_.reserve(static_cast<std::size_t>(rows));
    placeOf_.reserve(shown.size());
    // The second leg goes in before its main row because filling runs upwards. With a single
    // report A and then a two-leg report B there are 3 rows: A gets 3 - 1 = 2, B's leg 3 - 2 = 1
    // and B's main row 3 - 3 = 0, so the leg stands right under its main row.
    for (const Shown& s : shown) {
        if (s.leg) {
            rowsFromBottom_.push_back(s.report);
            writeRow(rows - static_cast<int>(rowsFromBottom_.size()), *s.report, true, *s.leg);
        }
        rowsFromBottom_.push_back(s.report);
        // The place counts from the bottom, so it stays true when AddReportRow later inserts rows
        // at the top.
        placeOf_[s.report] = static_cast<int>(rowsFromBottom_.size()) - 1;
        writeRow(rows - static_cast<int>(rowsFromBottom_.size()), *s.report, false, *s.main);
    }
    // Fitting waits until setCell has gathered the widest text of each column from all rows.
    fitColumns();
}

// A report must pass the order kind, belong to the selected account and suit the selected market.
// With no account selected nothing passes.
bool COrderReportDlg::passesCombos(const tagORDERREPORT& r) const
{
    // With nothing selected in the combo the kind is 'A'.
    const char kind = static_cast<char>(orderKindCombo_->currentIndex() < 0 ? 'A' : orderKindCombo_->currentData().toInt());
    if (!reportcell::PassesOrderClass(kind, r))
        return false;
    const AccountEntry* account = selectedAccount();
    if (!account || r.Account.view() != account->account)
        return false;
    // Each market pair shuts out just the other side's lType, so a report whose lType is neither
    // 'T' nor 'F' passes under all four markets.
    switch (selectedMarket()) {
    case 'S': case 'E': return r.lType != 'F';
    case 'T': case 'F': return r.lType != 'T';
    default: return false;
    }
}

// The check boxes are read again for each report, so filters_ follows them without a separate
// refresh.
bool COrderReportDlg::IsReportShown(const tagORDERREPORT& r)
{
    filters_[0] = filterBox(IDC_FILLED).GetCheck() != 0;
    filters_[1] = filterBox(IDC_UNFILLED).GetCheck() != 0;
    filters_[2] = filterBox(IDC_ERRORS).GetCheck() != 0;
    filters_[3] = filterBox(IDC_ORDERS).GetCheck() != 0;
    return reportcell::PassesStateFilter(control_, r, filters_[0], filters_[1], filters_[2], filters_[3]);
}

// The key joins both exchange numbers and the symbol, as in "1|2|ABC"; the separators keep the
// exchanges 1 and 12 apart from 11 and 2. The reference returned points into the cache.
const COrderReportDlg::Commodity& COrderReportDlg::lookUp(const tagORDERREPORT& r, std::string_view symbol)
{
    std::string key = std::to_string(r.mExch) + '|' + std::to_string(r.sExch) + '|';
    key += symbol;
    auto it = commodities_.find(key);
    if (it != commodities_.end())
        return it->second;
    Commodity c;
    platform::Dispatch* site = control_.quoteSite();
    // symbolAux_ is bound at the first lookup that needs it and reused afterwards. Without a quote
    // site, or when binding fails, the commodity counts as not found.
    if (site && (symbolAux_.object() || symbolAux_.bind(site))) {
        const std::int64_t hInfo =
            ReportedCommodity(site, static_cast<std::uint16_t>(r.mExch), static_cast<std::uint16_t>(r.sExch),
                              platform::toWide(std::string(symbol).c_str()));
        if (hInfo) {
            const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, hInfo);
            c.found = true;
            c.name = QString::fromStdU16String(row.name);
            c.decimals = row.decimals;
        }
    }
    // A failed lookup is stored like a successful one, so later rows with that symbol show "NULL"
    // without asking the quote site again.
    if (!c.found)
        c.name = QStringLiteral("NULL");
    return commodities_.emplace(std::move(key), std::move(c)).first->second;
}

// The filters run first, so a report they reject costs no symbol lookup and leaves both pointers
// untouched. On success main is set, even for an unknown symbol, and leg is null unless symbol2 is
// something other than "--".
bool COrderReportDlg::wanted(const tagORDERREPORT& r, const Commodity*& main, const Commodity*& leg)
{
    if (!passesCombos(r) || !IsReportShown(r))
        return false;
    main = &lookUp(r, r.Symbol.view());
    leg = nullptr;
    if (r.symbol2.view() != "--") {
        leg = &lookUp(r, r.symbol2.view());
        if (!leg->found)
            return false;   // an unknown second leg keeps the whole report out
    }
    return true;
}

// Inserts a new report at the top or rewrites the rows it already has. Reports are recognised by
// address, so an update has to come in the same object that was listed before.
void COrderReportDlg::AddReportRow(const tagORDERREPORT& r)
{
    const Commodity* main = nullptr;
    const Commodity* leg = nullptr;
    if (!wanted(r, main, leg))
        return;
    int row = 0;
    if (const auto it = placeOf_.find(&r); it != placeOf_.end()) {
        // Turns the place from the bottom into a row from the top: with 5 rows, place 1 is row 5 -
        // 1 - 1 = 3.
        row = static_cast<int>(rowsFromBottom_.size()) - 1 - it->second;
    } else {
        // The leg is inserted first; inserting the main row at 0 then pushes it down to row 1, the
        // same order ReloadReports makes.
        if (leg) {
            reportList_->InsertItem(0, QString());
            rowsFromBottom_.push_back(&r);
        }
        reportList_->InsertItem(0, QString());
        rowsFromBottom_.push_back(&r);
        placeOf_[&r] = static_cast<int>(rowsFromBottom_.size()) - 1;
    }
    writeRow(row, r, false, *main);
    if (leg)
        writeRow(row + 1, r, true, *leg);
    // The commodity column follows what it now holds; any other column the row's texts outgrew
    // (a status that became "Fully Filled") widens to them, and none narrows, so a width the
    // trader dragged wider stays.
    fitColumn(listColumnOf(kSymbol));
    widenColumnsToTexts();
}

// The recorded width only grows: a shorter text in the cell leaves it as it was until the rows are
// reloaded or remeasured.
void COrderReportDlg::setCell(int row, int column, const QString& t)
{
    reportList_->SetItemText(row, column, t);
    int& widest = contentWidth_[static_cast<std::size_t>(column)];
    if (!t.isEmpty())
        widest = std::max(widest, measure(t));
}

// Writes one row, the main one or the second leg's, through columnOfType_, so types without a list
// column are passed over. The second leg takes its side from buysell2 and never counts as
// changeable.
void COrderReportDlg::writeRow(int row, const tagORDERREPORT& r, bool secondLeg, const Commodity& commodity)
{
    basic::KtListCtrl& list = *reportList_;
    list.SetRowData(row, const_cast<tagORDERREPORT*>(&r));
    const bool changeable = !secondLeg && control_.CanChangeOrder(r);
    const char side = secondLeg ? r.buysell2 : r.BuySell;
    const QString changeText = text(reporttext::kDeleteChange);
    const reportcell::WideText toWide = [this](std::string_view narrow) { return wide(narrow); };
    for (int type = 0; type < reporttext::kColumnTypes; ++type) {
        const int c = columnOfType_[type];
        if (c < 0)
            continue;
        const reportcell::CellContent cell =
            reportcell::Cell(texts_, type, r, secondLeg, changeable, commodity.name, commodity.decimals, changeText, toWide);
        if (type <= reportcell::kStatus)
            list.SetCellStyle(row, c, cell.flags);
        setCell(row, c, cell.text);
    }
    // Any side other than 'B' gets the sell colour.
    const platform::COLORREF fill = side == 'B' ? kBuyFill : kSellFill;
    list.SetCellColors(row, -1, fill, fill, 0);
}

// Digits 1 to 9 become 0 in the key, so "12.5" and "98.7" share the entry "00.0" and the font is
// asked once. This relies on digits of equal width. The cache holds for one font, so a font change
// must clear widths_.
int COrderReportDlg::measure(const QString& t)
{
    std::u16string key(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size()));
    for (char16_t& ch : key)
        if (ch >= u'1' && ch <= u'9')
            ch = u'0';
    auto it = widths_.find(key);
    if (it == widths_.end())
        it = widths_.emplace(std::move(key), QFontMetrics(listFont_).horizontalAdvance(t)).first;
    return it->second;
}

// Sets the width exactly, so it can narrow a column as well as widen it: a header of 40 and a
// widest text of 55 give 55 + 12 = 67.
void COrderReportDlg::fitColumn(int column)
{
    if (column < 0 || column >= static_cast<int>(contentWidth_.size()) || columnType(column) < 0)
        return;
    const int header = measure(reportList_->header().GetItemText(column));
    const int width = std::max(header, contentWidth_[static_cast<std::size_t>(column)]) + kPadding;
    if (reportList_->header().GetItemWidth(column) != width)   // an unchanged width repaints nothing
        reportList_->header().SetItemWidth(column, width);
}

void COrderReportDlg::widenColumnsToTexts()
{
    for (int c = 0; c < static_cast<int>(contentWidth_.size()); ++c)
        if (const int width = contentWidth_[static_cast<std::size_t>(c)] + kPadding;
            columnType(c) >= 0 && reportList_->header().GetItemWidth(c) < width)
            reportList_->header().SetItemWidth(c, width);
}

// After a font change contentWidth_ holds widths of the old font, so they are gathered anew from
// the cell texts in the list. widths_ must be cleared beforehand, or the old measurements come
// back.
void COrderReportDlg::remeasureColumns()
{
    std::fill(contentWidth_.begin(), contentWidth_.end(), 0);
    for (int row = 0; row < reportList_->GetItemCount(); ++row)
        for (std::size_t c = 0; c < contentWidth_.size(); ++c) {
            const QString t = reportList_->GetItemText(row, static_cast<int>(c));
            if (!t.isEmpty())
                contentWidth_[c] = std::max(contentWidth_[c], measure(t));
        }
    fitColumns();
}

void COrderReportDlg::fitColumns()
{
    for (int c = 0; c < reportList_->GetColumnCount(); ++c)
        fitColumn(c);
}

} // namespace ordaxis
