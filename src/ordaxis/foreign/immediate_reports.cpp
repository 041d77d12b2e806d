// The reports tab of the reports and positions window: its columns, the rows of the account's
// foreign reports (newest on top, a two-leg report with its second leg below), the search by
// column and the clicks on a report's change and status cells.
#include "ordaxis/foreign/immediate_back.h"

#include "basic/controls/draw_edit_enter.h"
#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"
#include "brokel/brokel.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/order_windows.h"
#include "ordaxis/core/text_helpers.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <charconv>
#include <string>

namespace ordaxis {

namespace {

// Plain ASCII reads the same in Latin-1 and needs no code page conversion; a text with any byte
// from 0x80 up is converted whole.
QString wide(std::string_view narrow)
{
    if (std::all_of(narrow.begin(), narrow.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(narrow.data(), static_cast<qsizetype>(narrow.size()));
    return QString::fromStdU16String(platform::toWide(narrow));
}

// A text read as a whole number; false when it is not one.
bool parseNumber(std::string_view text, double& value)
{
    // The whole text must be consumed: "12.5" passes, while "12x", " 12" and "+12" fail, because
    // from_chars skips neither blanks nor a plus sign. Such texts are then shown as they came.
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end && !text.empty();
}

// Cancelled and remaining quantity; "--/--" without an order quantity.
QString lotsText(const tagORDERREPORT& r)
{
    if (r.tqty == 0)
        return QStringLiteral("--/--");
    // An order of 10 with 3 cancelled gives "3/7". Filled lots are not taken off here; filledText
    // shows them.
    const QString remaining = r.tqty == r.cqty ? QStringLiteral("0") : QString::number(r.tqty - r.cqty);
    return QString::number(r.cqty) + QLatin1Char('/') + remaining;
}

// Filled and unfilled quantity; "--" for nothing left.
QString filledText(const tagORDERREPORT& r)
{
    // An order of 10 with 4 filled gives "4/6", a fully filled one "10/--".
    return QString::number(r.mqty) + QLatin1Char('/') +
           (r.tqty == r.mqty ? QStringLiteral("--") : QString::number(r.tqty - r.mqty));
}

} // namespace

void CImmediateBack::buildReportColumns()
{
    list_->DeleteAllColumns();
    for (int c = 0; c < kReportColumns; ++c)
        list_->InsertColumn(c, text(kReportTitles + c), basic::hdf::Center);
    list_->InsertColumn(kReportColumns, QString(), basic::hdf::Left, kClosingWidth);
    // Tells onListCommand that rows_ holds reports, and keeps onQuote from reading them as
    // positions.
    listHoldsReports_ = true;
    widest_.assign(kReportColumns, 0);
    sizeColumns();
}

void CImmediateBack::ShowReports()
{
    if (!checkLogin())
        return;
    // Built first, so RefreshReports finds the report columns in place and, when there are
    // reports, has only the rows to fill.
    buildReportColumns();
    clearRows();
    RefreshReports();
    list_->show();
    list_->setEnabled(true);
    closeRegistrations(false);
}

void CImmediateBack::RefreshReports()
{
    // Hidden while the rows are replaced, and shown again on both paths at the end.
    list_->hide();
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRowsS;
    if (reports.GetCount() > 0) {
        if (!listHoldsReports_)
            buildReportColumns();
        clearRows();
        // Each report in the control's order goes on top: the last one ends first, a second leg
        // under its report.
        std::vector<std::pair<const tagORDERREPORT*, const SymbolTexts*>> shown;
        // Read from the back, so the list can be filled top to bottom. Reports A, B and C, where B
        // has two legs, give the rows C, B, B's second leg, A.
        for (int i = reports.GetCount() - 1; i >= 0; --i) {
            const tagORDERREPORT& r = *reports.GetAt(i);
            if (const SymbolTexts* symbol = shownSymbol(r)) {
                shown.emplace_back(&r, symbol);
                // A symbol2 of "--" means a single leg. The null commodity marks the second leg's
                // row for the loop below.
                if (r.symbol2.view() != "--")
                    shown.emplace_back(&r, nullptr);
            }
        }
        list_->AddRows(static_cast<int>(shown.size()));
        // rows_ gets one entry for each list row in the same order; clicks and the search use the
        // row number as an index into it.
        for (std::size_t row = 0; row < shown.size(); ++row) {
            const auto [r, symbol] = shown[row];
            rows_.push_back(r);
            // A second leg is always pushed right after its report, so row - 1 exists and holds
            // that report's commodity.
            if (symbol)
                writeReportCells(static_cast<int>(row), *r, *symbol, false);
            else
                writeReportCells(static_cast<int>(row), *r, *shown[row - 1].second, true);
        }
        sizeColumns();
    } else {
        clearRows();
        buildReportColumns();
    }
    list_->SetRowHeight(control_.bus().quickPanel() ? 20 : 32);
    list_->show();
}

// The tests run from cheap to costly: foreign report, same account, filters, and only then the
// commodity, which may ask the data centre. A report whose commodity is unknown is not listed; a
// later refresh tries it again.
const CImmediateBack::SymbolTexts* CImmediateBack::shownSymbol(const tagORDERREPORT& r)
{
    if (r.lType != 'S' || !account_ || r.Account.view() != account_->Account.view())
        return nullptr;
    if (!passesFilters(r.reporttype))
        return nullptr;
    const SymbolTexts* symbol = symbolOf(static_cast<std::uint16_t>(r.mExch), r.Symbol.view());
    if (!symbol)
        return nullptr;
    return symbol;
}

const CImmediateBack::SymbolTexts* CImmediateBack::symbolOf(std::uint16_t mExch, std::string_view code)
{
    // The blank keeps the parts apart: exchange 1 with code "2A" gives "1 2A", exchange 12 with
    // code "A" gives "12 A".
    std::string key = std::to_string(mExch) + ' ';
    key += code;
    if (const auto it = symbols_.find(key); it != symbols_.end())
        return &it->second;
    platform::Dispatch* site = control_.quoteSite();
    // The driver is bound on first use; until there is a quote site, or if binding fails, the
    // answer is null and nothing is stored.
    if (!site || (!symbolAux_.object() && !symbolAux_.bind(site)))
        return nullptr;
    const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(site, mExch, 0xFFFF, platform::toWide(code).c_str());
    if (!hInfo)
        return nullptr;   // not kept: the data centre may know it later
    // Must come before the reads below, which name no commodity themselves and answer for the
    // handle set here.
    symbolAux_.put_Handle(hInfo);
    SymbolTexts s;
    s.hInfo = hInfo;
    s.name = QString::fromStdU16String(symbolAux_.get_Name());
    s.exchange = QString::fromStdU16String(symbolAux_.get_ExcName());
    s.currency = QString::fromStdU16String(symbolAux_.get_Curr());
    s.decimals = symbolAux_.get_DeciamlPoint();
    s.bet = symbolAux_.get_Bet();
    s.price = PriceRecordOf(s.decimals, symbolAux_.get_FmtDeciamlPoint(), symbolAux_.get_Decp());
    // Elements of an unordered_map keep their address when the table grows, so callers may hold
    // this pointer while further commodities are added, as RefreshReports does.
    return &symbols_.emplace(std::move(key), std::move(s)).first->second;
}

QString CImmediateBack::priceText(const SymbolTexts& symbol, double value)
{
    // Works on a copy: the stored record describes the commodity's price format and is shared by
    // all its rows.
    KtFormatValue record = symbol.price;
    record.value = value;
    return QString::fromStdU16String(FormatPriceText(numbers_, record));
}

// Brings in a single report without rebuilding the list: one already listed is rewritten in its
// row, a new one goes on top. With A listed, a new two-leg B gives B, B's second leg, A.
void CImmediateBack::FillReportRow(const tagORDERREPORT& r)
{
    const SymbolTexts* symbol = shownSymbol(r);
    if (!symbol)
        return;
    int row = rowOf(&r);
    if (row < 0) {
        row = 0;
        list_->InsertItem(0, QString());
        // Each insertion into the list is matched by one in rows_ at the same index; otherwise
        // every row below would answer clicks with the wrong record.
        rows_.insert(rows_.begin(), &r);
        if (r.symbol2.view() != "--") {
            list_->InsertItem(1, QString());
            rows_.insert(rows_.begin() + 1, &r);
            writeReportCells(1, r, *symbol, true);
        }
    }
    writeReportCells(row, r, *symbol, false);
}

// For a second leg, `symbol` is still the first leg's commodity; it supplies the exchange name
// when the second one cannot be found.
void CImmediateBack::writeReportCells(int row, const tagORDERREPORT& r, const SymbolTexts& symbol, bool secondLeg)
{
    basic::KtListCtrl& list = *list_;
    if (secondLeg) {
        // The second leg: its commodity and side.
        const SymbolTexts* leg = symbolOf(static_cast<std::uint16_t>(r.mExch), r.symbol2.view());
        setCell(row, 2, leg ? leg->exchange : symbol.exchange);
        setCell(row, 3, wide(r.symbol2.view()) + (leg ? leg->name : QString()));
        setCell(row, 4, text(r.buysell2 == 'B' ? kBuy : kSell));
        return;
    }
    setCell(row, 13, wide(r.KeyNo.view()));   // the last column first: the row's cells are made at once
    // Style and text are both written in either case, since a reused row may still hold the button
    // from when its order could be changed.
    const bool changeable = control_.CanChangeOrder(r);
    list.SetCellStyle(row, 0, changeable ? basic::cellflag::Button : 0);
    setCell(row, 0, changeable ? text(kChangeButton) : QString());
    list.SetCellStyle(row, 1, basic::cellflag::Button);
    // The whole status: an English one is longer than the four characters of a Chinese one.
    setCell(row, 1, ShownWords(r.statustext.view()));
    setCell(row, 2, symbol.exchange);
    setCell(row, 3, JoinWords(wide(r.Symbol.view()), symbol.name));
    setCell(row, 4, text(r.BuySell == 'B' ? kBuy : kSell));
    setCell(row, 5, wide(r.Fordt.view()));
    // The three codes are tested before the number, as they are not numeric. "S0" depends on the
    // exchange: kMarket for 2, otherwise kBlockPrice. Any other text that is no number is shown
    // unchanged.
    const std::string_view price = r.tprice.view();
    double value = 0;
    QString priceCell;
    if (price == "M0")
        priceCell = text(kLimitUp);
    else if (price == "D0")
        priceCell = text(kLimitDown);
    else if (price == "S0")
        priceCell = text(r.mExch == 2 ? kMarket : kBlockPrice);
    else if (parseNumber(price, value))
        priceCell = priceText(symbol, value);
    else
        priceCell = wide(price);
    setCell(row, 6, priceCell);
    setCell(row, 7, lotsText(r));
    setCell(row, 8, filledText(r));
    setCell(row, 9, wide(r.scoden.view()));
    setCell(row, 10, QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(r.ktime))));
    setCell(row, 11, r.ttime == 0 ? QStringLiteral("--")
                                           : QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(r.ttime))));
    setCell(row, 12, QString::fromStdU16String(FormatDate8(static_cast<std::uint32_t>(r.bdate))));
}

void CImmediateBack::Search()
{
    // A text that matches no entry gives -1 and ends the search; the upper bound keeps the index
    // inside kSearchedColumns.
    const int item = searchColumn_->findText(searchColumn_->currentText());
    if (item < 0 || item >= 10)
        return;
    // The searchable columns are not consecutive: item 5 is column 9, because the price and
    // quantity columns 6 to 8 are left out.
    const int column = kSearchedColumns[item];
    // Fewer rows than reports can mean that an earlier search removed some, so the list is
    // refilled first; otherwise a new search would only look through the last result.
    if (list_->GetItemCount() < control_.kernel().ReportRowsS.GetCount()) {
        clearRows();
        RefreshReports();
    }
    const QString wanted = searchEdit_->text();
    // Every row whose cell differs goes, in one pass: the rows that a scan from the top,
    // restarted after each deletion, leaves.
    std::vector<bool> differs(rows_.size());
    // The whole cell must equal the text, including case. Each row is judged by itself, so one row
    // of a two-leg report may go while the other stays.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        differs[row] = list_->GetItemText(static_cast<int>(row), column) != wanted;
    list_->DeleteItems(differs);
    // Closes the gaps in place, to match the list again. With rows 0 and 2 of four removed,
    // entries 1 and 3 move to 0 and 1 and the size becomes 2; kept never passes row, so no unread
    // entry is overwritten.
    std::size_t kept = 0;
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (!differs[row])
            rows_[kept++] = rows_[row];
    rows_.resize(kept);
    if (list_->GetItemCount() > 0)
        return;
    // Nothing matched: the search text and all three filters are cleared before the message, which
    // stops here until it is answered.
    searchEdit_->clear();
    filled_ = pending_ = error_ = false;
    for (QCheckBox* box : filters_)
        box->setChecked(false);
    platform::messageBox(this, text(kBadQuery).toStdU16String(), {}, platform::MB_OK);
}

void CImmediateBack::onListCommand(int row, int column)
{
    // The row comes from the click, so it is checked against rows_, and the flag makes sure the
    // cast below meets a report.
    if (!listHoldsReports_ || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // A second leg's row holds the same pointer as its report, so a click on either row acts on
    // the whole order.
    auto& report = *static_cast<tagORDERREPORT*>(const_cast<void*>(rows_[static_cast<std::size_t>(row)]));
    const OrderWindowFactories& windows = control_.windowFactories();
    if (column == 0) {
        if (windows.changePrice)
            windows.changePrice(control_, this, report, row);
    } else if (column == 1) {
        // Emptied before the new requests, so the details of the report clicked before do not mix
        // with this one's.
        control_.kernel().ClearForeignDetails();
        // Copied because the calls need zero-terminated texts, which a string_view does not
        // promise.
        const std::string branch(report.BranchNo.view()), account(report.Account.view()), key(report.KeyNo.view()),
            orderNo(report.OrderNo.view());
        MV_GetReportDetail('S', branch.c_str(), account.c_str(), 'S', report.kdate, key.c_str(), orderNo.c_str());
        MV_GetMatchDetail('S', branch.c_str(), account.c_str(), 'S', report.kdate, key.c_str(), orderNo.c_str());
        // The requests go out first and do not depend on this window; the factory may be unset,
        // and then no window opens.
        if (windows.reportDetail)
            windows.reportDetail(control_, this, report, row);
    }
}

} // namespace ordaxis
