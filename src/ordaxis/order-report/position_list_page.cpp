// The rows of a position list from the control's position records, their live prices, the
// profit totals and the summary row under the list.
#include "ordaxis/order-report/position_list_page.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/summary_strip.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_headerctrl.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <vector>

namespace ordaxis {

namespace {

using positioncell::SymbolInfo;
using positionheader::Layout;

// Entry k of this array, entry k of a row's profitValues_, totals_[k] and kTotalIds[k] belong
// together, so the order of all four must stay the same. The fifth id goes with totals_[4], the
// sum, which has no column.
constexpr int kTotalColumns[4] = {3, 7, 10, 13};
constexpr int kTotalIds[5] = {PositionListPage::IDC_TOTAL_ODD, PositionListPage::IDC_TOTAL_STOCK,
                              PositionListPage::IDC_TOTAL_MARGIN, PositionListPage::IDC_TOTAL_SHORT,
                              PositionListPage::IDC_GRAND_TOTAL};

platform::Bstr wideSymbol(const CharBuf& symbol)
{
    return platform::Bstr(platform::toWide(std::string(symbol.view())));
}

// "%Y%m%d" of a time in local time as a number; 0 for the time 0.
int dayNumber(std::int64_t time)
{
    // The year comes first in the number, so comparing two results with < compares calendar days
    // and ignores the time of day. Time 0 gives 0, which is below any real day.
    return time == 0 ? 0 : QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyyMMdd")).toInt();
}

// Sorts a look-up array of records by quote registration.
template <class Record>
void sortByRegistration(ListBase<Record*>& order)
{
    // The pointers are copied out, sorted and written back into the same slots, so the list keeps
    // its length and only the order changes. The stable sort leaves records that share one
    // registration in their previous order.
    std::vector<Record*> records;
    records.reserve(static_cast<std::size_t>(order.GetCount()));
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
    // One bisection serves both ends: with upper false it finds the first entry not below the
    // registration, with upper true the first entry above it. For registrations 5, 7, 7, 9 and a
    // search for 7 it gives 1 and 3, so entries 1 and 2 match. A search for 8 gives 3 and 3, an
    // empty range.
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

// The control calls this page back through the listener entry, so the control must outlive the
// page. The two binds here may find no quote site yet; the reading methods bind again when a
// driver has no object.
PositionListPage::PositionListPage(COrdaxisCtrl& control, basic::KtListCtrl& list, positionheader::Window window)
    : control_(control), list_(list)
{
    positionheader::FillHeaderTexts(headerTexts_, window);
    symbolAux_.bind(control_.quoteSite());
    quoteAux_.bind(control_.quoteSite());
    control_.addPositionListsListener(this);
}

PositionListPage::~PositionListPage()
{
    // Without this the control would keep a pointer to a destroyed page and call it the next time
    // it empties its position lists.
    control_.removePositionListsListener(this);
}

// Only the filter changes here; rows already in the list stay until the caller clears and refills
// them. A separate flag marks the choice, so even empty strings count as a chosen account.
void PositionListPage::SetAccount(std::string_view branch, std::string_view account)
{
    hasAccount_ = true;
    branch_ = branch;
    account_ = account;
}

bool PositionListPage::matches(const CharBuf& branch, const CharBuf& account) const
{
    return hasAccount_ && account.view() == account_ && branch.view() == branch_;
}

QString PositionListPage::headerText(int n)
{
    const char16_t* t = headerTexts_.GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

// The pointer is untyped because the layout decides what it is: a futures record in the futures
// layout, a stock record in the other two. The control's lists own the records, and rows_ only
// points to them.
void* PositionListPage::record(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

void PositionListPage::BuildHeader(Layout layout)
{
    // writeRow and the quote handling decide by layout_, so it has to change together with the
    // columns. The rows are not touched here: a caller that switches layout must also call
    // ClearRows, or rows_ would hold records of the wrong type.
    layout_ = layout;
    positionheader::Build(list_, layout, headerTexts_);
}

// The list's items, rows_ and profitValues_ share one row index, so they must be emptied together.
void PositionListPage::ClearRows()
{
    list_.DeleteAllItems();
    rows_.clear();
    profitValues_.clear();
    shade_ = true;
}

// Both handles are references into the record, so a registration made here stays with the record
// for later quotes and for CloseRegistrations. An existing quote registration is reused, while the
// symbol handle is looked up every time. True promises only a nonzero hQuote; hInfo can still be
// 0, and callers must check it.
bool PositionListPage::prepareRegistration(std::int64_t& hQuote, std::int64_t& hInfo, std::uint16_t mExch,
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

bool PositionListPage::readSymbol(std::int64_t hInfo, SymbolInfo& symbol)
{
    if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
        return false;
    symbol = positioncell::ReadSymbol(symbolAux_, hInfo);
    return true;
}

double PositionListPage::readPrice(std::int64_t hQuote, bool futures)
{
    if (!quoteAux_.object() && !quoteAux_.bind(control_.quoteSite()))
        return 0;
    quoteAux_.put_Handle(hQuote);
    // The order is the priority: the first field that is not NaN wins. Futures try field 53 before
    // the two fields that stocks use. If field 53 is NaN and field 4 holds 102.5, the result is
    // 102.5; if all are NaN it is 0.
    const std::int16_t stockFields[] = {4, 5}, futuresFields[] = {53, 4, 5};
    for (std::int16_t field :
         futures ? std::span<const std::int16_t>(futuresFields) : std::span<const std::int16_t>(stockFields)) {
        const double v = quoteAux_.GetData(field);
        if (!std::isnan(v))
            return v;
    }
    return 0;
}

// Each call flips the shade, so a filled row must call it exactly once for the stripes to
// alternate. Quote updates do not call it, and a row keeps its colour while prices change.
void PositionListPage::shadeRow(int row)
{
    const platform::COLORREF fill = shade_ ? kShadeWhite : kShadeGrey;
    list_.SetCellColors(row, -1, fill, fill, 1);
    shade_ = !shade_;
}

// Columns are sized when the page is built; a price or profit that a quote makes longer than
// its column widens it (none narrows), so that no number is shown cut.
void PositionListPage::widenToText(int column, const QString& text)
{
    // No measure is known until FitColumns has run once, so nothing widens before that. The last
    // column is the closing one and keeps its width.
    if (!measure_ || column + 1 >= list_.GetColumnCount())
        return;
    basic::KtHeaderCtrl& header = list_.header();
    if (const int width = measure_(text) + padding_; header.GetItemWidth(column) < width)
        header.SetItemWidth(column, width);
}

// A cell without text or colour is skipped and keeps what the list already shows. This lets a
// quote pass a mostly empty row and overwrite only the cells that depend on the price.
template <int N>
void PositionListPage::writeRow(int row, const positioncell::Row<N>& cells, bool live)
{
    for (int c = 0; c < N; ++c) {
        const auto& t = cells.text[static_cast<std::size_t>(c)];
        if (t) {
            list_.SetItemText(row, c, *t);
            // The totals are built from the displayed texts, parsed back into numbers, so they add
            // up to what the user sees. A text in column 7, for example, goes into entry 1 of the
            // row's values. A quote that leaves a column without text leaves its old value in the
            // sum.
            if (layout_ == Layout::Profit)
                for (int k = 0; k < 4; ++k)
                    if (kTotalColumns[k] == c)
                        profitValues_[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] =
                            positioncell::ValueOf(*t);
        }
        // Rows are made afresh with every page: a button cell stays one until then.
        if (cells.button[static_cast<std::size_t>(c)])
            list_.SetCellStyle(row, c, basic::cellflag::Button);
        if (const auto& colour = cells.colour[static_cast<std::size_t>(c)])
            list_.SetCellTextColor(row, c, *colour);
    }
    if (cells.currencyFill)
        list_.SetCellColors(row, N - 1, positioncell::kCurrencyFill, positioncell::kCurrencyFill, 1);
    // After the whole row: a widened column lays the window out again, totals included.
    if (live)
        for (int c = 0; c < N; ++c)
            if (const auto& t = cells.text[static_cast<std::size_t>(c)])
                widenToText(c, *t);
}

// A record that already has a row keeps it. A new one goes in at the top and pushes the others
// down, so filling from a list in order shows its last record first. Both vectors get their entry
// at the front too, to stay in step with the list.
int PositionListPage::placeStockRow(void* record)
{
    const auto it = std::find(rows_.begin(), rows_.end(), record);
    if (it != rows_.end())
        return static_cast<int>(it - rows_.begin());
    list_.InsertItem(0, QString());
    list_.SetRowData(0, record);
    rows_.insert(rows_.begin(), record);
    profitValues_.insert(profitValues_.begin(), std::array<double, 4>{});
    return 0;
}

// The row of a stock record of the chosen account with its price read, shaded, and its symbol;
// -1 when the record gets no row or its unit is 0 (a row placed for it stays empty).
int PositionListPage::stockRow(tagSETOPENINTERESTEVENTSTOCK& r, SymbolInfo& symbol, std::uint32_t& unit)
{
    // The account is compared first, so records of other accounts never cause a quote
    // registration. A stock also needs a symbol handle, because its lot unit is read from the
    // symbol.
    if (!matches(r.BranchNo, r.Account) || !prepareRegistration(r.hQuote, r.hInfo, r.mExch, r.Symbol) || r.hInfo == 0)
        return -1;
    const int row = placeStockRow(&r);
    // The price is stored in the record itself, where the cell builders and later quotes find it.
    // The shade is taken only after the symbol was read, so a row that fails there does not
    // disturb the stripes.
    r.lastPrice = readPrice(r.hQuote, false);
    if (!readSymbol(r.hInfo, symbol))
        return -1;
    shadeRow(row);
    unit = positioncell::LotUnit(symbol);
    return unit == 0 ? -1 : row;
}

void PositionListPage::FillStockRow(tagSETOPENINTERESTEVENTSTOCK& r)
{
    SymbolInfo symbol;
    std::uint32_t unit = 0;
    const int row = stockRow(r, symbol, unit);
    if (row < 0)
        return;
    positioncell::StockRow cells;
    positioncell::Stock(r, symbol, unit, r.lastPrice, cells);
    writeRow(row, cells);
}

void PositionListPage::FillProfitRow(tagSETOPENINTERESTEVENTSTOCK& r)
{
    SymbolInfo symbol;
    std::uint32_t unit = 0;
    const int row = stockRow(r, symbol, unit);
    if (row < 0)
        return;
    positioncell::ProfitRow cells;
    positioncell::Profit(r, symbol, unit, r.lastPrice, cells);
    // This has to come before writeRow, which copies the cell into the list. Symbols with a
    // currency of their own keep the text that Profit gave them.
    if (symbol.currency.empty())
        cells.text[14] = homeCurrency_;
    writeRow(row, cells);
}

// Unlike a stock, a futures record with symbol handle 0 can still get a row when allShown is set;
// its cells are then built with known false. Rows are appended, so they follow the order of the
// control's list.
void PositionListPage::FillFuturesRow(tagSETOPENINTERESTEVENTOPTION& r, bool allShown)
{
    if (!matches(r.BranchNo, r.Account) || !prepareRegistration(r.hQuote, r.hInfo, r.mExch, r.Symbol))
        return;
    // The cast matters because char may be signed: the byte 0xFF would then compare as -1 and
    // never equal 0xFF. A record that fails either test is treated as part of a combination.
    const bool plain = r.serno == -1 && static_cast<unsigned char>(r.mttype) == 0xFF;
    if (!allShown) {
        // Plain positions of contracts still traded only.
        if (static_cast<unsigned char>(r.mttype) != 0xFF || r.hInfo == 0)
            return;
        if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
            return;
        // Both times are reduced to days, so a contract stays listed through the whole of its last
        // day and drops out on the next. A last date of 0 counts as past.
        if (dayNumber(quonda::ReadSymbolRow(symbolAux_, r.hInfo).lastDate) < dayNumber(symbolAux_.get_ServerTime64()))
            return;
    }
    int row = -1;
    if (plain) {
        const auto it = std::find(rows_.begin(), rows_.end(), &r);
        if (it != rows_.end())
            row = static_cast<int>(it - rows_.begin());
    } else {
        // The first record of a combination to get a row becomes its head, and later ones with the
        // same serno and mttype get 0. The search runs before this record is appended, so it
        // cannot match itself. Two records with serno 8 and equal mttype end up with 1 and 0.
        r.groupHead = 1;
        for (void* other : rows_) {
            const auto* o = static_cast<const tagSETOPENINTERESTEVENTOPTION*>(other);
            if (o->serno == r.serno && o->mttype == r.mttype)
                r.groupHead = 0;
        }
    }
    if (row < 0) {
        row = list_.AddRows(1);
        list_.SetRowData(row, &r);
        rows_.push_back(&r);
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

// The handle is set to 0 even when there is no quote site, so no registration is closed twice, and
// the next fill of that record registers its symbol afresh.
void PositionListPage::CloseRegistrations(bool stock, bool futures)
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

void PositionListPage::OnPositionsEmptying(char listKind)
{
    // The profit layout shows stock records, so 'T' empties it as well as the stock layout. The
    // registrations are closed first, while the records that hold them still exist.
    const bool stock = listKind == 'T', futures = listKind == 'F';
    if (!stock && !futures)
        return;
    CloseRegistrations(stock, futures);
    // The rows show records of that kind only when the layout is of that kind.
    if ((layout_ == Layout::FuturesPositions) == futures) {
        list_.DeleteAllItems();
        rows_.clear();
        profitValues_.clear();
    }
}

// Filling rows assigns registrations, so this must run after the fill and before quotes arrive. On
// an unsorted list the bisection in OnQuote would miss records.
void PositionListPage::SortLookUps(bool stock)
{
    if (stock)
        sortByRegistration(control_.kernel().StockPositionOrder);
    else
        sortByRegistration(control_.kernel().FuturesPositionOrder);
}

bool PositionListPage::OnQuote(std::int64_t registration, Layout shown)
{
    // Closed records carry registration 0, so a quote with 0 would match all of them at once. The
    // layout test keeps a quote for one kind of page from writing its cells into another's
    // columns.
    if (registration == 0 || shown != layout_)
        return false;
    TradeKernel& k = control_.kernel();
    // Records are found through the control's list, which covers every account, so one found there
    // may have no row on this page; then nothing is applied.
    auto rowsOf = [this](const void* record, auto apply) {
        for (std::size_t row = 0; row < rows_.size(); ++row)
            if (rows_[row] == record)
                apply(static_cast<int>(row));
    };
    auto symbolOf = [this](std::int64_t& hInfo, std::uint16_t mExch, const CharBuf& code) {
        // The handle is looked up only when the record has none yet, and it is stored back into
        // the record. The driver must point at this symbol before its values are read below.
        if (hInfo == 0)
            hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), mExch, 0xFFFF, wideSymbol(code));
        if (!symbolAux_.object())
            symbolAux_.bind(control_.quoteSite());
        symbolAux_.put_Handle(hInfo);
    };
    if (shown == Layout::FuturesPositions) {
        const auto [from, to] = recordsOf(k.FuturesPositionOrder, registration);
        for (int i = from; i < to; ++i) {
            tagSETOPENINTERESTEVENTOPTION& r = **k.FuturesPositionOrder.GetAt(i);
            rowsOf(&r, [&](int row) {
                r.lastPrice = readPrice(registration, true);
                symbolOf(r.hInfo, r.mExch, r.Symbol);
                // A missing value arrives as NaN, which would spread through every amount computed
                // from it, so 0 takes its place.
                double bet = symbolAux_.get_Bet();
                if (std::isnan(bet))
                    bet = 0;
                positioncell::FuturesRow cells;
                positioncell::FuturesQuote(r, symbolAux_.get_DeciamlPoint(), bet, r.lastPrice, cells);
                writeRow(row, cells, true);
            });
        }
        // Only the profit layout has totals to refresh, so a futures quote never asks the caller
        // for a new layout.
        return false;
    }
    const bool profit = shown == Layout::Profit;
    const auto [from, to] = recordsOf(k.StockPositionOrder, registration);
    for (int i = from; i < to; ++i) {
        tagSETOPENINTERESTEVENTSTOCK& r = **k.StockPositionOrder.GetAt(i);
        rowsOf(&r, [&](int row) {
            r.lastPrice = readPrice(registration, false);
            symbolOf(r.hInfo, r.mExch, r.Symbol);
            if (profit) {
                positioncell::ProfitRow cells;
                positioncell::ProfitQuote(r, r.lastPrice, cells);
                writeRow(row, cells, true);
            } else {
                positioncell::StockRow cells;
                positioncell::StockQuote(r, symbolAux_.get_DeciamlPoint(), r.lastPrice, cells);
                writeRow(row, cells, true);
            }
        });
    }
    return profit && from < to;
}

// The widths are collected first and applied at the end, so captions can still enlarge them. The
// measure is kept for later quotes; whatever it captures must live as long as this page can
// receive them.
void PositionListPage::FitColumns(const std::function<int(const QString&)>& measure, int padding)
{
    measure_ = measure;
    padding_ = padding;
    basic::KtHeaderCtrl& header = list_.header();
    const int fitted = std::max(list_.GetColumnCount() - 1, 0); // the closing column keeps its width
    std::vector<int> widths(static_cast<std::size_t>(fitted));
    for (int c = 0; c < fitted; ++c) {
        int width = measure(header.GetItemText(c));
        for (int row = 0; row < list_.GetItemCount(); ++row)
            width = std::max(width, measure(list_.GetItemText(row, c)));
        widths[static_cast<std::size_t>(c)] = width + padding;
    }
    // A group caption wider than the columns under it (English leaves most of their own titles
    // empty) widens them evenly, the last ones by the odd pixels, so that it is not cut.
    for (unsigned k = 0; k < header.GetCount(); ++k) {
        const basic::_WNHITEM& group = *header.GetAt(static_cast<int>(k));
        // spanColumns counts the columns after the first, so a group at column 4 with span 3
        // covers 4 to 7. The end is cut at the last fitted column, because widths has no entry for
        // the closing one.
        const int first = group.firstColumn, last = std::min(group.firstColumn + group.spanColumns, fitted - 1);
        if (group.column == group.firstColumn || first < 0 || last < first)
            continue;
        const QString caption = basic::KtHeaderCtrl::captionOf(group);
        if (caption.isEmpty())
            continue;
        const auto begin = widths.begin() + first, end = widths.begin() + last + 1;
        // The caption needs its text plus an inset on both sides. If it lacks 7 pixels over 3
        // columns, each gets 2 and the last gets the 1 left over: 2, 2, 3. A negative or zero lack
        // changes nothing.
        const int missing = measure(caption) + 2 * basic::KtHeaderCtrl::kRecordTextInset - std::accumulate(begin, end, 0);
        const int count = last - first + 1;
        for (int i = 0; missing > 0 && i < count; ++i)
            *(begin + i) += missing / count + (i >= count - missing % count ? 1 : 0);
    }
    for (int c = 0; c < fitted; ++c)
        if (header.GetItemWidth(c) != widths[static_cast<std::size_t>(c)])
            header.SetItemWidth(c, widths[static_cast<std::size_t>(c)]);
}

// In the other layouts the sums stay 0. They are added up afresh on every call, so a changed row
// needs no correction of an old total.
void PositionListPage::computeTotals()
{
    totals_.fill(0);
    if (layout_ == Layout::Profit)
        for (const auto& values : profitValues_)
            for (std::size_t k = 0; k < 4; ++k)
                totals_[k] += values[k];
    totals_[4] = totals_[0] + totals_[1] + totals_[2] + totals_[3];
}

void PositionListPage::ShowTotals(const std::function<QWidget*(int)>& controlById)
{
    computeTotals();
    // An id whose control is absent or not a label is skipped.
    for (int k = 0; k < 5; ++k)
        if (auto* label = qobject_cast<QLabel*>(controlById(kTotalIds[k])))
            label->setText(positioncell::Total(totals_[static_cast<std::size_t>(k)]));
}

int PositionListPage::PlaceSummary(SummaryStrip& strip, const std::function<QWidget*(int)>& controlById, int height2)
{
    // The strip needs room for both rows: with height2 40 that is 70 pixels.
    strip.placeUnder(30 + height2);
    basic::KtHeaderCtrl& header = list_.header();
    const int scrolled = list_.horizontalScrollBar()->value();
    // Positions are taken in the unscrolled row, so the scroll offset is added back. With the list
    // scrolled by 120, column 0 lies 120 further left on screen and the added 120 cancels that.
    auto leftOf = [&](int column) { return header.mapTo(&list_, header.GetItemRect(column).topLeft()).x() + scrolled; };
    auto widthOf = [&](int first, int last) {
        int w = 0;
        for (int c = first; c <= last && c < header.GetItemCount(); ++c)
            w += header.GetItemWidth(c);
        return w;
    };
    // The returned right edge is the next control's left edge, so the calls below must stay in
    // column order. The edge advances even when a control is absent, which keeps the later ones
    // under their own columns.
    auto place = [&](int id, int left, int width, int top, int height) {
        if (QWidget* w = controlById(id))
            w->setGeometry(left, top, std::max(width, 0), height);
        return left + std::max(width, 0);
    };
    int x = leftOf(0);
    const int blankLeft = x;
    x = place(IDC_TOTAL_BLANK, x, widthOf(0, 0), 0, 30);
    const int blankRight = x;
    x = place(IDC_TOTAL_ODD_TEXT, x, widthOf(1, 2), 0, 30);
    x = place(IDC_TOTAL_ODD, x, widthOf(3, 3), 0, 30);
    x = place(IDC_TOTAL_STOCK_TEXT, x, widthOf(4, 6), 0, 30);
    x = place(IDC_TOTAL_STOCK, x, widthOf(7, 7), 0, 30);
    const int stockRight = x;
    x = place(IDC_TOTAL_MARGIN_TEXT, x, widthOf(8, 9), 0, 30);
    x = place(IDC_TOTAL_MARGIN, x, widthOf(10, 10), 0, 30);
    x = place(IDC_TOTAL_SHORT_TEXT, x, widthOf(11, 12), 0, 30);
    x = place(IDC_TOTAL_SHORT, x, widthOf(13, 13), 0, 30);
    const int shortRight = x;
    const int top = 30;
    place(IDC_EXPORT, blankLeft, blankRight - blankLeft, top, height2);
    // The second row reuses edges noted while placing the first, so its controls line up with the
    // columns above whatever their widths are.
    place(IDC_GRAND_TOTAL_TEXT, blankRight, stockRight - blankRight, top, height2);
    place(IDC_GRAND_TOTAL, stockRight, shortRight - stockRight, top, height2);
    return shortRight;
}

} // namespace ordaxis
