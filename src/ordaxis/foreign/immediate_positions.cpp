// The positions tab of the reports and positions window: the account's foreign positions with
// their quote registrations, costs, differences, floating profit and currency, and the cells a
// quote rewrites.
#include "ordaxis/foreign/immediate_back.h"

#include "basic/controls/kt_listctrl.h"
#include "ordaxis/core/ordaxis_ctrl.h"

#include "platform/codepage.h"

#include <cmath>
#include <cstdio>

namespace ordaxis {

namespace {

// The decimals come from the commodity, so trailing zeros are kept: fixed(2, 1.5) gives "1.50".
// snprintf cuts a text of more than 63 characters to the buffer.
QString fixed(int decimals, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*lf", decimals, value);
    return QString::fromLatin1(text);
}

// Zero gives CLR_NONE instead of no entry, so the caller still writes it and the red or green of
// an earlier price is replaced.
platform::COLORREF signColour(double value)
{
    return value > 0 ? CImmediateBack::kUp : value < 0 ? CImmediateBack::kDown : platform::CLR_NONE;
}

// A position outside any combination carries serno -1 and the byte 0xFF as its kind. The cast
// matters: where char is signed, that byte reads as -1 and would never equal 0xFF.
bool isPlain(const tagSETOPENINTERESTEVENTOPTION& p)
{
    return p.serno == -1 && static_cast<unsigned char>(p.mttype) == 0xFF;
}

} // namespace

// Uses no window state, so FillPositionRow and onQuote get the same figures. With 2 decimals,
// multiplier 50 and 2 long lots at 100, a price of 101.5 gives "1.50" in column 14 and (101.5 -
// 100) * 2 * 50 = "150.00" in column 16.
void CImmediateBack::QuoteCells(const tagSETOPENINTERESTEVENTOPTION& p, int decimals, double bet, double price,
                                PositionCells& cells, const QString& priceCell)
{
    if (!priceCell.isEmpty())
        cells.text[11] = priceCell;
    if (p.MatchLongPrice != 0) {
        const double d = price - p.MatchLongPrice;
        cells.text[14] = fixed(decimals, d);
        cells.colour[14] = signColour(d);
    }
    // A short side gains when the price falls, so the subtraction is turned round and a positive
    // difference is a gain in both columns.
    if (p.MatchShortPrice != 0) {
        const double d = p.MatchShortPrice - price;
        cells.text[15] = fixed(decimals, d);
        cells.colour[15] = signColour(d);
    }
    // Both sides go into one sum; a side with no open lots adds 0 whatever its cost.
    const double profit =
        (price - p.MatchLongPrice) * p.OILongToday * bet + bet * (p.MatchShortPrice - price) * p.OIShortToday;
    // A price of 0 stands for no price yet; calculating with it would show the whole cost as a
    // loss. A multiplier of 0, passed when the commodity is unknown, also ends here as "--".
    if (price == 0 || profit == 0) {
        cells.text[16] = QStringLiteral("--");
        cells.colour[16] = platform::CLR_NONE;
    } else {
        cells.text[16] = fixed(decimals, profit);
        cells.colour[16] = signColour(profit);
    }
}

void CImmediateBack::buildPositionColumns()
{
    list_->DeleteAllColumns();
    for (int c = 0; c < kPositionColumns; ++c)
        list_->InsertColumn(c, text(kPositionTitles + c),
                            c <= 1 ? basic::hdf::Left : c == 17 ? basic::hdf::Center : basic::hdf::Right);
    list_->InsertColumn(kPositionColumns, QString(), basic::hdf::Left, kClosingWidth);
    // onQuote and onListCommand rely on this flag to know which record type the pointers in rows_
    // have, so it must change together with the columns.
    listHoldsReports_ = false;
    widest_.assign(kPositionColumns, 0);
    sizeColumns();
}

void CImmediateBack::ShowPositions()
{
    if (!checkLogin())
        return;
    list_->hide();
    list_->setEnabled(true);
    clearRows();
    if (account_ && account_->AccountType == 'S') {
        const ListBase<tagSETOPENINTERESTEVENTOPTION>& positions = control_.kernel().FuturesPositionsS;
        // Covers the cases where FillPositionRow may never build the columns: no positions at all,
        // or a first position of another account, which returns before its build step.
        if (positions.GetCount() == 0 || listHoldsReports_)
            buildPositionColumns();
        for (int i = 0; i < positions.GetCount(); ++i)
            FillPositionRow(*positions.GetAt(i), i == 0);
        // Fitted once after the last row, when the widest text of each column is known.
        sizeColumns();
        closeRegistrations(true);
    }
    list_->show();
}

// Works on the kernel's own record: the quote registration, last price, commodity handle and group
// mark are stored in p, and rows_ keeps its address. The record must therefore stay in place while
// its row is listed.
void CImmediateBack::FillPositionRow(tagSETOPENINTERESTEVENTOPTION& p, bool first)
{
    if (!account_ || p.Account.view() != account_->Account.view())
        return;
    platform::Dispatch* site = control_.quoteSite();
    // The registration stays in the record, so a later fill of the same position does not register
    // again.
    if (p.hQuote == 0 && site)
        p.hQuote = quonda::QuoteCtrlRegSymbol(site, p.mExch, platform::toWide(p.Symbol.view()).c_str());
    // Done before the registration check, so a first position without quotes still leaves the
    // right columns for the rows after it.
    if (first)
        buildPositionColumns();
    if (p.hQuote == 0)
        return;   // no quotes: no row
    // Only a plain position is looked up and rewritten in place. A combination's position gets a
    // new row on each call, so ShowPositions empties the rows before filling.
    int row = isPlain(p) ? rowOf(&p) : -1;
    bool groupHead = false;
    if (row < 0) {
        if (!isPlain(p)) {
            groupHead = true;
            // Only the first listed row of a combination, told by serno and mttype together, is
            // its head and shows the kind in column 0; the following ones leave that cell unset.
            for (const void* shown : rows_) {
                const auto* other = static_cast<const tagSETOPENINTERESTEVENTOPTION*>(shown);
                if (other->serno == p.serno && other->mttype == p.mttype)
                    groupHead = false;
            }
        }
        row = list_->AddRows(1);
        rows_.push_back(&p);
    }
    p.groupHead = groupHead ? 1 : 0;
    p.lastPrice = quotePrice(p.hQuote);

    PositionCells cells;
    if (groupHead) {
        // The two tables run in parallel: kind '3' is at index 3 and gives kCombinations + 2, text
        // 55. A kind not in the table keeps the default, text 60.
        static constexpr char kKinds[] = {' ', '1', '2', '3', '4', '5', 'Z'};
        static constexpr int kTexts[] = {kCombinations + 6, kCombinations, kCombinations + 1, kCombinations + 2,
                                         kCombinations + 3, kCombinations + 4, kCombinations + 5};
        int kind = kCombinations + 7;
        for (int i = 0; i < 7; ++i)
            if (p.mttype == kKinds[i])
                kind = kTexts[i];
        cells.text[0] = text(kind);
    }
    const SymbolTexts* symbol = symbolOf(p.mExch, p.Symbol.view());
    if (symbol)
        p.hInfo = symbol->hInfo;
    // An unknown commodity does not drop the row: it shows a blank name, no decimals and, through
    // the multiplier 0, "--" as profit.
    const int decimals = symbol ? symbol->decimals : 0;
    cells.text[1] = symbol ? symbol->name : QStringLiteral(" ");
    const std::int32_t quantities[9] = {p.OILongYesterday, p.OIShortYesterday, p.TrustLong,  p.TrustShort, p.MatchLong,
                                        p.MatchShort,      p.SettleUp,         p.OILongToday, p.OIShortToday};
    // Quantities fill columns 2 to 10 in the order of the array, so OILongToday at index 7 lands
    // in column 9. A zero sets no text.
    for (int i = 0; i < 9; ++i)
        if (quantities[i] != 0)
            cells.text[std::size_t(2 + i)] = QString::number(quantities[i]);
    if (p.MatchLongPrice != 0)
        cells.text[12] = fixed(decimals, p.MatchLongPrice);
    if (p.MatchShortPrice != 0)
        cells.text[13] = fixed(decimals, p.MatchShortPrice);
    // An empty text makes QuoteCells leave column 11 alone, so a missing price is not shown as 0.
    const QString priceCell = symbol && p.lastPrice != 0 ? priceText(*symbol, p.lastPrice) : QString();
    QuoteCells(p, decimals, symbol ? symbol->bet : 0, p.lastPrice, cells, priceCell);
    const QString currency =
        p.AccountType == 'S' ? QString::fromStdU16String(platform::toWide(p.Currency.view())) : symbol ? symbol->currency : QString();
    cells.currencyFill = !currency.isEmpty();
    cells.text[17] = currency.isEmpty() ? QStringLiteral("--") : currency;
    writePositionCells(row, cells);
}

void CImmediateBack::writePositionCells(int row, const PositionCells& cells)
{
    // Only cells that were set are written; that lets a quote pass a mostly empty PositionCells
    // without touching names, quantities or costs.
    for (int c = 0; c < kPositionColumns; ++c) {
        if (cells.text[std::size_t(c)])
            setCell(row, c, *cells.text[std::size_t(c)]);
        if (cells.colour[std::size_t(c)])
            list_->SetCellTextColor(row, c, *cells.colour[std::size_t(c)]);
    }
    if (cells.currencyFill)
        list_->SetCellColors(row, 17, kCurrencyFill, kCurrencyFill, 0);
}

void CImmediateBack::onQuote(std::int64_t registration)
{
    // While the reports tab is loaded, rows_ points to order reports, and the cast below would
    // read them as positions.
    if (listHoldsReports_ || registration == 0)
        return;
    // The scan goes on after a match, since several positions, such as the legs of different
    // combinations, can share one registration.
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        auto& p = *static_cast<tagSETOPENINTERESTEVENTOPTION*>(const_cast<void*>(rows_[std::size_t(row)]));
        if (p.hQuote != registration)
            continue;
        const double price = quotePrice(registration);
        const SymbolTexts* symbol = symbolOf(p.mExch, p.Symbol.view());
        // Without the commodity there are no decimals or multiplier to calculate with, so the row
        // keeps its earlier cells.
        if (!symbol)
            continue;
        p.hInfo = symbol->hInfo;
        p.lastPrice = price;
        PositionCells cells;
        QuoteCells(p, symbol->decimals, symbol->bet, price, cells, price != 0 ? priceText(*symbol, price) : QString());
        writePositionCells(row, cells);
    }
}

} // namespace ordaxis
