// The positions and profit-estimate pages of the order report window: the position list's
// headers and rows from the control's position records, the live prices of the rows, the
// profit totals and the layout of the pages.
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/order-report/report_texts.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/wn_static.h"
#include "basic/ktregistry.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace ordaxis {

namespace {

using positioncell::SymbolInfo;
using positionheader::Layout;

constexpr platform::COLORREF kShadeWhite = 0xFFFFFF, kShadeGrey = 0xF9F9F9;
constexpr int kPadding = 12;
constexpr int kTotalColumns[4] = {3, 7, 10, 13};
constexpr int kTotalIds[5] = {COrderReportDlg::IDC_TOTAL_ODD, COrderReportDlg::IDC_TOTAL_STOCK,
                              COrderReportDlg::IDC_TOTAL_MARGIN, COrderReportDlg::IDC_TOTAL_SHORT,
                              COrderReportDlg::IDC_GRAND_TOTAL};

platform::Bstr wideSymbol(const CharBuf& symbol)
{
    return platform::Bstr(platform::toWide(std::string(symbol.view())));
}

// "%Y%m%d" of a time in local time as a number; 0 for the time 0.
int dayNumber(std::int64_t time)
{
    return time == 0 ? 0 : QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyyMMdd")).toInt();
}

// Sorts a look-up array of records by quote registration.
template <class Record>
void sortByRegistration(ListBase<Record*>& order)
{
    std::vector<Record*> records;
    for (int i = 0; i < order.GetCount(); ++i)
        records.push_back(*order.GetAt(i));
    std::stable_sort(records.begin(), records.end(), [](const Record* a, const Record* b) { return a->hQuote < b->hQuote; });
    for (int i = 0; i < order.GetCount(); ++i)
        *order.GetAt(i) = records[static_cast<std::size_t>(i)];
}

// The records of a sorted look-up array with this registration (bisection).
template <class Record>
std::pair<int, int> recordsOf(const ListBase<Record*>& order, std::int64_t registration)
{
    auto lower = [&](bool upper) {
        int lo = 0, hi = order.GetCount();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const std::int64_t h = (*order.GetAt(mid))->hQuote;
            if (upper ? h <= registration : h < registration)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    return {lower(false), lower(true)};
}

} // namespace

void* COrderReportDlg::positionRecord(int row) const
{
    return row >= 0 && row < static_cast<int>(positionRows_.size()) ? positionRows_[static_cast<std::size_t>(row)]
                                                                     : nullptr;
}

void COrderReportDlg::buildPositionHeader(Layout layout)
{
    positionLayout_ = layout;
    positionheader::Build(*positionList_, layout, headerTexts_);
    positionList_->header().headerHeight = 80;
    fitPositionColumns();
    positionList_->show();
}

void COrderReportDlg::clearPositionRows()
{
    positionList_->DeleteAllItems();
    positionRows_.clear();
    profitValues_.clear();
}

bool COrderReportDlg::accountMatches(const CharBuf& branch, const CharBuf& account) const
{
    const AccountEntry* e = selectedAccount();
    return e && e->account == account.view() && e->branchNo == branch.view();
}

bool COrderReportDlg::prepareRegistration(std::int64_t& hQuote, std::int64_t& hInfo, std::uint16_t mExch,
                                          const CharBuf& symbol)
{
    platform::Dispatch* site = control_.quoteSite();
    if (!site)
        return false;
    const platform::Bstr code = wideSymbol(symbol);
    if (hQuote == 0)
        hQuote = quonda::QuoteCtrlRegSymbol(site, mExch, code);
    if (hQuote == 0)
        return false;
    hInfo = quonda::QuoteCtrlGetHInfo(site, mExch, 0xFFFF, code);
    return true;
}

bool COrderReportDlg::readSymbol(std::int64_t hInfo, SymbolInfo& symbol)
{
    if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
        return false;
    symbolAux_.put_Handle(hInfo);
    symbol.sExch = symbolAux_.get_sExch();
    symbol.symbol = symbolAux_.get_Symbol();
    symbol.name = symbolAux_.get_Name();
    symbol.unit = symbolAux_.get_Unit();
    symbol.decimals = symbolAux_.get_DeciamlPoint();
    symbol.currency = symbolAux_.get_Curr();
    symbol.bet = symbolAux_.get_Bet();
    if (std::isnan(symbol.bet))
        symbol.bet = 0;
    return true;
}

double COrderReportDlg::readPrice(std::int64_t hQuote, bool futures)
{
    if (!quoteAux_.object() && !quoteAux_.bind(control_.quoteSite()))
        return 0;
    quoteAux_.put_Handle(hQuote);
    const std::int16_t stockFields[] = {4, 5}, futuresFields[] = {53, 4, 5};
    for (std::int16_t field : futures ? std::span<const std::int16_t>(futuresFields) : std::span<const std::int16_t>(stockFields)) {
        const double v = quoteAux_.GetData(field);
        if (!std::isnan(v))
            return v;
    }
    return 0;
}

void COrderReportDlg::shadeRow(int row)
{
    const platform::COLORREF fill = rowShade_ ? kShadeWhite : kShadeGrey;
    positionList_->SetCellColors(row, -1, fill, fill, 1);
    rowShade_ = !rowShade_;
}

template <int N>
void COrderReportDlg::writeRow(int row, const positioncell::Row<N>& cells)
{
    for (int c = 0; c < N; ++c) {
        const auto& t = cells.text[static_cast<std::size_t>(c)];
        if (t) {
            positionList_->SetItemText(row, c, *t);
            if (positionLayout_ == Layout::Profit)
                for (int k = 0; k < 4; ++k)
                    if (kTotalColumns[k] == c)
                        profitValues_[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] = positioncell::ValueOf(*t);
        }
        // Rows are made afresh with every page: a button cell stays one until then.
        if (cells.button[static_cast<std::size_t>(c)])
            positionList_->SetCellStyle(row, c, basic::cellflag::Button);
        if (const auto& colour = cells.colour[static_cast<std::size_t>(c)])
            positionList_->SetCellTextColor(row, c, *colour);
    }
    if (cells.currencyFill)
        positionList_->SetCellColors(row, N - 1, positioncell::kCurrencyFill, positioncell::kCurrencyFill, 1);
}

int COrderReportDlg::placeStockRow(void* record)
{
    const auto it = std::find(positionRows_.begin(), positionRows_.end(), record);
    if (it != positionRows_.end())
        return static_cast<int>(it - positionRows_.begin());
    positionList_->InsertItem(0, QString());
    positionList_->SetRowData(0, record);
    positionRows_.insert(positionRows_.begin(), record);
    profitValues_.insert(profitValues_.begin(), std::array<double, 4>{});
    return 0;
}

void COrderReportDlg::FillStockRow(tagSETOPENINTERESTEVENTSTOCK& r)
{
    if (!accountMatches(r.BranchNo, r.Account) || !prepareRegistration(r.hQuote, r.hInfo, r.mExch, r.Symbol) ||
        r.hInfo == 0)
        return;
    const int row = placeStockRow(&r);
    r.lastPrice = readPrice(r.hQuote, false);
    SymbolInfo symbol;
    if (!readSymbol(r.hInfo, symbol))
        return;
    shadeRow(row);
    const std::uint32_t unit = positioncell::LotUnit(symbol);
    if (unit == 0)
        return;
    positioncell::StockRow cells;
    positioncell::Stock(r, symbol, unit, r.lastPrice, cells);
    writeRow(row, cells);
}

void COrderReportDlg::FillProfitRow(tagSETOPENINTERESTEVENTSTOCK& r)
{
    if (!accountMatches(r.BranchNo, r.Account) || !prepareRegistration(r.hQuote, r.hInfo, r.mExch, r.Symbol) ||
        r.hInfo == 0)
        return;
    const int row = placeStockRow(&r);
    r.lastPrice = readPrice(r.hQuote, false);
    SymbolInfo symbol;
    if (!readSymbol(r.hInfo, symbol))
        return;
    shadeRow(row);
    const std::uint32_t unit = positioncell::LotUnit(symbol);
    if (unit == 0)
        return;
    positioncell::ProfitRow cells;
    positioncell::Profit(r, symbol, unit, r.lastPrice, cells);
    writeRow(row, cells);
}

void COrderReportDlg::FillFuturesRow(tagSETOPENINTERESTEVENTOPTION& r, bool allShown)
{
    if (!accountMatches(r.BranchNo, r.Account) || !prepareRegistration(r.hQuote, r.hInfo, r.mExch, r.Symbol))
        return;
    const bool plain = r.serno == -1 && static_cast<unsigned char>(r.mttype) == 0xFF;
    if (!allShown) {
        // Plain positions of contracts still traded only.
        if (static_cast<unsigned char>(r.mttype) != 0xFF || r.hInfo == 0)
            return;
        if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
            return;
        symbolAux_.put_Handle(r.hInfo);
        if (dayNumber(symbolAux_.get_Ldate()) < dayNumber(symbolAux_.get_ServerTime64()))
            return;
    }
    int row = -1;
    if (plain) {
        const auto it = std::find(positionRows_.begin(), positionRows_.end(), &r);
        if (it != positionRows_.end())
            row = static_cast<int>(it - positionRows_.begin());
    } else {
        r.groupHead = 1;
        for (void* other : positionRows_) {
            const auto* o = static_cast<const tagSETOPENINTERESTEVENTOPTION*>(other);
            if (o->serno == r.serno && o->mttype == r.mttype)
                r.groupHead = 0;
        }
    }
    if (row < 0) {
        row = positionList_->AddRows(1);
        positionList_->SetRowData(row, &r);
        positionRows_.push_back(&r);
        profitValues_.push_back({});
    }
    r.lastPrice = readPrice(r.hQuote, true);
    SymbolInfo symbol;
    if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
        return;
    const bool known = r.hInfo != 0 && readSymbol(r.hInfo, symbol);
    shadeRow(row);
    positioncell::FuturesRow cells;
    positioncell::Futures(r, symbol, known, r.lastPrice, cells);
    writeRow(row, cells);
}

void COrderReportDlg::closeRegistrations(bool stock, bool futures)
{
    platform::Dispatch* site = control_.quoteSite();
    auto close = [site](std::int64_t& hQuote) {
        if (hQuote != 0 && site)
            quonda::QuoteCtrlCloseSymbol(site, hQuote, 0);
        hQuote = 0;
    };
    TradeKernel& k = control_.kernel();
    if (stock)
        for (int i = 0; i < k.StockPositions.GetCount(); ++i)
            close(k.StockPositions.GetAt(i)->hQuote);
    if (futures)
        for (int i = 0; i < k.FuturesPositions.GetCount(); ++i)
            close(k.FuturesPositions.GetAt(i)->hQuote);
}

void COrderReportDlg::sortLookUps(bool stock)
{
    if (stock)
        sortByRegistration(control_.kernel().StockPositionOrder);
    else
        sortByRegistration(control_.kernel().FuturesPositionOrder);
}

void COrderReportDlg::fitPositionColumns()
{
    const int columns = positionList_->GetColumnCount();
    for (int c = 0; c + 1 < columns; ++c) {
        int width = measure(positionList_->header().GetItemText(c));
        for (int row = 0; row < positionList_->GetItemCount(); ++row)
            width = std::max(width, measure(positionList_->GetItemText(row, c)));
        width += kPadding;
        if (positionList_->header().GetItemWidth(c) != width)
            positionList_->header().SetItemWidth(c, width);
    }
}

void COrderReportDlg::showTotals(bool visible)
{
    for (int id : {IDC_TOTAL_BLANK, IDC_TOTAL_ODD_TEXT, IDC_TOTAL_ODD, IDC_TOTAL_STOCK_TEXT, IDC_TOTAL_STOCK,
                   IDC_TOTAL_MARGIN_TEXT, IDC_TOTAL_MARGIN, IDC_TOTAL_SHORT_TEXT, IDC_TOTAL_SHORT,
                   IDC_GRAND_TOTAL_TEXT, IDC_GRAND_TOTAL, IDC_TOTAL_END, IDC_EXPORT})
        control(id)->setVisible(visible);
}

void COrderReportDlg::computeTotals()
{
    std::fill(std::begin(totals_), std::end(totals_), 0.0);
    if (positionLayout_ == Layout::Profit)
        for (const auto& values : profitValues_)
            for (std::size_t k = 0; k < 4; ++k)
                totals_[k] += values[k];
    totals_[4] = totals_[0] + totals_[1] + totals_[2] + totals_[3];
    for (int k = 0; k < 5; ++k)
        static_cast<QLabel*>(control(kTotalIds[k]))->setText(positioncell::Total(totals_[k]));
}

int COrderReportDlg::placeTotal(int id, int left, int width)
{
    const QRect list = positionList_->geometry();
    control(id)->setGeometry(left, list.y() + list.height(), std::max(width, 0), 30);
    return left + std::max(width, 0);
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
    clearPositionRows();
    rowShade_ = true;
    const AccountEntry* account = selectedAccount();
    const char market = selectedMarket();
    if (!account || !market)
        return;
    TradeKernel& k = control_.kernel();
    if (account->kind == 'T' || (account->kind == 'M' && market != 'T' && market != 'F')) {
        buildPositionHeader(Layout::StockPositions);
        clearPositionRows();
        for (int i = 0; i < k.StockPositions.GetCount(); ++i)
            FillStockRow(*k.StockPositions.GetAt(i));
        sortLookUps(true);
        closeRegistrations(false, true);
    }
    if (account->kind == 'F' || (account->kind == 'M' && market != 'S' && market != 'E')) {
        std::int32_t showDouble = 1;
        if (!KtRegistry(u"Order\\Link").ReadInt(u"ShowDoubleOrder", showDouble))
            showDouble = 1;
        buildPositionHeader(Layout::FuturesPositions);
        clearPositionRows();
        for (int i = 0; i < k.FuturesPositions.GetCount(); ++i)
            FillFuturesRow(*k.FuturesPositions.GetAt(i), showDouble != 0);
        sortLookUps(false);
        closeRegistrations(true, false);
    }
    layOutPage();
    fitPositionColumns();
    positionList_->show();
}

void COrderReportDlg::ShowProfitPage()
{
    window_->killTimer(kLoadingTimer);
    loading_->hide();
    positionList_->show();
    reportList_->hide();
    enableReportControls(false);
    showTotals(true);
    rowShade_ = true;
    reportList_->setEnabled(false);
    positionList_->hide();
    positionList_->setEnabled(true);
    control(IDC_NOTES)->hide();
    buildPositionHeader(Layout::Profit);
    clearPositionRows();
    TradeKernel& k = control_.kernel();
    for (int i = 0; i < k.StockPositions.GetCount(); ++i)
        FillProfitRow(*k.StockPositions.GetAt(i));
    fitPositionColumns();
    fitColumns();
    sortLookUps(true);
    closeRegistrations(false, true);
    layOutPage();
    positionList_->show();
}

void COrderReportDlg::OnPositionQuote(std::int64_t registration)
{
    const AccountEntry* account = selectedAccount();
    if (!account || registration == 0)
        return;
    const int page = CurrentPage();
    TradeKernel& k = control_.kernel();
    auto rowsOf = [this](const void* record, auto apply) {
        for (std::size_t row = 0; row < positionRows_.size(); ++row)
            if (positionRows_[row] == record)
                apply(static_cast<int>(row));
    };
    auto symbolOf = [this](std::int64_t& hInfo, std::uint16_t mExch, const CharBuf& code) {
        if (hInfo == 0)
            hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), mExch, 0xFFFF, wideSymbol(code));
        if (!symbolAux_.object())
            symbolAux_.bind(control_.quoteSite());
        symbolAux_.put_Handle(hInfo);
    };
    if (page == IDC_PAGE_PROFIT || (page == IDC_PAGE_POSITIONS && account->kind == 'T')) {
        const bool profit = page == IDC_PAGE_PROFIT && positionLayout_ == Layout::Profit;
        if (!profit && positionLayout_ != Layout::StockPositions)
            return;
        const auto [from, to] = recordsOf(k.StockPositionOrder, registration);
        for (int i = from; i < to; ++i) {
            tagSETOPENINTERESTEVENTSTOCK& r = **k.StockPositionOrder.GetAt(i);
            rowsOf(&r, [&](int row) {
                r.lastPrice = readPrice(registration, false);
                symbolOf(r.hInfo, r.mExch, r.Symbol);
                if (profit) {
                    positioncell::ProfitRow cells;
                    positioncell::ProfitQuote(r, r.lastPrice, cells);
                    writeRow(row, cells);
                } else {
                    positioncell::StockRow cells;
                    positioncell::StockQuote(r, symbolAux_.get_DeciamlPoint(), r.lastPrice, cells);
                    writeRow(row, cells);
                }
            });
        }
        if (profit)
            layOutPage();
    } else if (page == IDC_PAGE_POSITIONS && account->kind == 'F' && positionLayout_ == Layout::FuturesPositions) {
        const auto [from, to] = recordsOf(k.FuturesPositionOrder, registration);
        for (int i = from; i < to; ++i) {
            tagSETOPENINTERESTEVENTOPTION& r = **k.FuturesPositionOrder.GetAt(i);
            rowsOf(&r, [&](int row) {
                r.lastPrice = readPrice(registration, true);
                symbolOf(r.hInfo, r.mExch, r.Symbol);
                double bet = symbolAux_.get_Bet();
                if (std::isnan(bet))
                    bet = 0;
                positioncell::FuturesRow cells;
                positioncell::FuturesQuote(r, symbolAux_.get_DeciamlPoint(), bet, r.lastPrice, cells);
                writeRow(row, cells);
            });
        }
    }
}

void COrderReportDlg::LayOutPages()
{
    layOutPage();
}

void COrderReportDlg::layOutPage()
{
    computeTotals();
    // The report list reaches from its own left and top edges to 5 pixels short of the
    // client's right and bottom edges.
    const QRect list = reportList_->geometry();
    reportList_->setGeometry(QRect(list.topLeft(), QPoint(width() - 6, height() - 6)));
    const int page = CurrentPage();
    const QRect positions = positionList_->geometry();
    if (page == IDC_PAGE_ACCOUNT || page == IDC_PAGE_PROFIT) {
        positionList_->setGeometry(QRect(positions.topLeft(), QPoint(width() - 6, height() - 101)));
        basic::KtHeaderCtrl& header = positionList_->header();
        auto leftOf = [&](int column) { return header.mapTo(this, header.GetItemRect(column).topLeft()).x(); };
        auto widthOf = [&](int first, int last) {
            int w = 0;
            for (int c = first; c <= last; ++c)
                w += header.GetItemWidth(c);
            return w;
        };
        int x = leftOf(0);
        const int blankLeft = x;
        x = placeTotal(IDC_TOTAL_BLANK, x, widthOf(0, 0));
        const int blankRight = x;
        x = placeTotal(IDC_TOTAL_ODD_TEXT, x, widthOf(1, 2));
        x = placeTotal(IDC_TOTAL_ODD, x, widthOf(3, 3));
        x = placeTotal(IDC_TOTAL_STOCK_TEXT, x, widthOf(4, 6));
        x = placeTotal(IDC_TOTAL_STOCK, x, widthOf(7, 7));
        const int stockRight = x;
        x = placeTotal(IDC_TOTAL_MARGIN_TEXT, x, widthOf(8, 9));
        x = placeTotal(IDC_TOTAL_MARGIN, x, widthOf(10, 10));
        x = placeTotal(IDC_TOTAL_SHORT_TEXT, x, widthOf(11, 12));
        x = placeTotal(IDC_TOTAL_SHORT, x, widthOf(13, 13));
        const int shortRight = x;
        const int top = positionList_->geometry().bottom() + 1 + 30;
        control(IDC_EXPORT)->setGeometry(blankLeft, top, blankRight - blankLeft, 40);
        control(IDC_GRAND_TOTAL_TEXT)->setGeometry(blankRight, top, stockRight - blankRight, 40);
        control(IDC_GRAND_TOTAL)->setGeometry(stockRight, top, shortRight - stockRight, 40);
        control(IDC_TOTAL_END)->setGeometry(shortRight, top, std::max(width() - shortRight, 0), 40);
    } else if (page == IDC_PAGE_POSITIONS) {
        positionList_->setGeometry(QRect(positions.topLeft(), QPoint(width() - 6, height() - 81)));
    }
    QWidget* notes = control(IDC_NOTES);
    notes->setGeometry(notes->x(), height() - 70, std::max(width() - 5 - notes->x(), 0), 65);
}

} // namespace ordaxis
