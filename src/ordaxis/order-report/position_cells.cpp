/*
 * Turns one position record, its price and its symbol data into the texts, button flags and
 * colours of a list row. ReadSymbol gathers the symbol data and LotUnit the divisor for share
 * counts; Stock, Futures and Profit then make a whole row, while StockQuote, FuturesQuote and
 * ProfitQuote rewrite the cells that follow the price. Futures calls FuturesQuote for those cells,
 * but Stock and Profit carry their own formulas, so a change to one of them has to be matched in
 * its quote version. No state is kept between calls: results go only into the caller's Row.
 */
#include "ordaxis/order-report/position_cells.h"

#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/drivers/market_rules.h"

#include "quonda/drivers/symbol_row.h"

#include "platform/codepage.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

namespace ordaxis::positioncell {

namespace {

QString printed(const char* format, ...)
{
    // vsnprintf cuts the text at 127 characters and still terminates it, so a very large "%.0f"
    // loses its tail rather than overrunning the buffer.
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return QString::fromLatin1(buffer);
}

// Thousands separators when the text begins with a digit or "-".
QString separated(const QString& text)
{
    // Texts such as "nan" or "inf" begin with a letter and pass through unchanged.
    if (text.isEmpty() || !(text[0].isDigit() || text[0] == QLatin1Char('-')))
        return text;
    return QString::fromStdU16String(AddThousandSep(text.toStdU16String()));
}

// Separators only when the text begins with a digit.
QString separatedIfDigit(const QString& text)
{
    // A negative number keeps its plain digits here: "-1234567" begins with "-", so it is not
    // passed on to separated.
    return !text.isEmpty() && text[0].isDigit() ? separated(text) : text;
}

// A quantity grouped by thousands.
QString grouped(std::int64_t value)
{
    const std::u16string digits = QString::number(value).toStdU16String();
    return QString::fromStdU16String(FormatNumber(0, digits));
}

// Writes the grouped quantity only when it is not 0.
template <int N>
void quantity(Row<N>& row, int column, std::int64_t value)
{
    // A 0 leaves the optional unset, which is not the same as an empty string: unset keeps the
    // cell as it is, an empty string blanks it.
    if (value != 0)
        row.text[std::size_t(column)] = grouped(value);
}

// The product plus 0.5 cut to an integer; none when that lies beyond 64 bits (or is NaN).
std::optional<std::int64_t> rounded(double product)
{
    // The cast cuts toward zero, so halves go up only for positive products: 12.5 becomes 13.0 and
    // gives 13, while -2.7 becomes -2.2 and gives -2.
    const double v = product + 0.5;
    // The range is tested before the cast because casting an out-of-range double to an integer is
    // undefined. The upper bound is exclusive, as 2^63 itself does not fit, and the negated form
    // also catches NaN, which fails every comparison.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

// A market value: the product plus 0.5 cut to an integer; "--" for one beyond 64 bits.
QString value(double product)
{
    const std::optional<std::int64_t> n = rounded(product);
    return n ? separatedIfDigit(QString::number(*n)) : QStringLiteral("--");
}

// A floating profit: "--" without price, cost, shares or result.
QString floating(double price, double cost, bool holds, double result)
{
    // The result is compared before it is formatted, so a profit of 0.4 is not "--" but prints as
    // "0".
    if (price == 0 || cost == 0 || !holds || result == 0)
        return QStringLiteral("--");
    return separated(printed("%.0f", result));
}

COLORREF signColour(double v)
{
    // NaN fails both comparisons and gets the default colour.
    return v > 0 ? kRed : v < 0 ? kGreen : kDefault;
}

} // namespace

std::uint32_t LotUnit(const SymbolInfo& symbol)
{
    // The result may be used as a divisor: Stock and Profit divide by it without a check, so a
    // caller has to rule out 0 first.
    return static_cast<std::uint32_t>(LotSize(symbol.sExch, symbol.symbol, symbol.unit));
}

QString Total(double v)
{
    // The text holds the value rounded to a whole number, so ValueOf reads back the shown figure,
    // not the original: 1234.6 is shown as "1,235" and returns as 1235.
    return v == 0 ? QStringLiteral("--") : separated(printed("%.0f", v));
}

double ValueOf(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("--"))
        return 0;
    // The separators have to go first, since wcstod stops at the first character it cannot use:
    // "1,234" would otherwise read as 1. A text with no leading number gives 0.
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return std::wcstod(plain.toStdWString().c_str(), nullptr);
}

QString NameCell(const CharBuf& ownName, const QString& prefix, const std::u16string& symbolName)
{
    // Only a name that is really set wins; "--" counts as unset, so such a record falls back to
    // the prefix and the symbol's name.
    const std::string_view own = ownName.view();
    if (!own.empty() && own != "--")
        return ShownRecordText(own, symbolName);
    return JoinWords(prefix, QString::fromStdU16String(symbolName));
}

void StockQuote(const tagSETOPENINTERESTEVENTSTOCK& r, int decimals, double price, StockRow& row)
{
    // All three cells are written on each call, with "--" where there is nothing to show, so that
    // a figure from an earlier price cannot stay behind.
    row.text[12] = price == 0 ? QStringLiteral("--") : separated(printed("%.*lf", decimals, price));
    const auto product = [](double v) {
        const std::optional<std::int64_t> n = rounded(v);
        // The test is on the rounded number: a product of 0.3 becomes 0.8, is cut to 0 and shows
        // "--". At price 0 both products are 0 and take the same path.
        return !n || *n == 0 ? QStringLiteral("--") : separatedIfDigit(QString::number(*n));
    };
    row.text[2] = product(r.BitsBalanceToday * price);
    row.text[13] = product(r.StockBalanceToday * price);
}

void Stock(const tagSETOPENINTERESTEVENTSTOCK& r, const SymbolInfo& symbol, std::uint32_t unit, double price,
           StockRow& row)
{
    // Quantities are 32-bit and the unit up to 2^32 - 1: their quotients, and sums of a few of
    // them, fit 64 bits, and no quotient is INT_MIN / -1.
    const auto u = static_cast<std::int64_t>(unit);
    row.text[0] = NameCell(r.Name, QString::fromLatin1(r.Symbol.view().data(), qsizetype(r.Symbol.view().size())),
                           symbol.name);
    // Odd lots are shown in shares, neither divided by the unit nor grouped.
    if (r.BitsBalanceToday != 0)
        row.text[1] = QString::number(r.BitsBalanceToday);
    row.button[1] = r.BitsBalanceToday > 0;
    if (price == 0)
        row.text[2] = QStringLiteral("--");
    else if (r.BitsBalanceToday * price != 0)
        row.text[2] = value(r.BitsBalanceToday * price);
    quantity(row, 3, r.StockBalanceYesterday / u);
    // Each amount is cut to whole lots before the subtraction. With a unit of 1000, 3500 held and
    // 1500 on order to sell give 3 - 1 = 2, so the cell gets its button.
    row.button[3] = r.StockBalanceYesterday / u - r.StockTrustSell / u > 0;
    quantity(row, 4, r.StockTrustBuy / u);
    quantity(row, 5, r.StockMatchBuy / u);
    quantity(row, 6, r.StockTrustSell / u);
    quantity(row, 7, r.StockMatchSell / u);
    // Columns 8 and 9 share one net figure: orders for 5 lots to buy and 2 to sell put 3 in column
    // 8 and leave column 9 unset. Equal sides blank both cells.
    const std::int64_t b = r.StockTrustBuy / u, s = r.StockTrustSell / u;
    if (symbol.sExch == 4) {
        // The emerging board shows no net pending quantity.
        row.text[8] = QString();
        row.text[9] = QString();
    } else if (b > s) {
        quantity(row, 8, b - s);
    } else if (s > b) {
        quantity(row, 9, s - b);
    } else {
        row.text[8] = QString();
        row.text[9] = QString();
    }
    quantity(row, 10, r.BuyStockBalanceToday / u);
    // Only the unfilled part of the sell orders is taken off today's buys: 5 lots bought, 3
    // ordered to sell and 1 of them filled give 5 - 3 + 1 = 3.
    row.button[10] = r.BuyStockBalanceToday / u - r.StockTrustSell / u + r.StockMatchSell / u > 0;
    quantity(row, 11, r.SellStockBalanceToday / u);
    // The mirror case for today's sells: 4 lots sold, 3 ordered to buy and 1 of them filled give 1
    // - 3 + 4 = 2.
    row.button[11] = r.StockMatchBuy / u - r.StockTrustBuy / u + r.SellStockBalanceToday / u > 0;
    row.text[12] = price == 0 ? QStringLiteral("--") : separated(printed("%.*lf", symbol.decimals, price));
    // One balance is widened to 64 bits before the addition, because two 32-bit balances can
    // overflow a 32-bit sum.
    if (price == 0)
        row.text[13] = QStringLiteral("--");
    else if ((std::int64_t{r.StockBalanceToday} + r.BitsBalanceToday) * price != 0)
        row.text[13] = value(r.StockBalanceToday * price);
    quantity(row, 14, r.FinaBalanceYesterday / u);
    row.button[14] = r.FinaBalanceYesterday / u - r.FinaTrustSell / u > 0;
    quantity(row, 15, r.FinaTrustBuy / u);
    quantity(row, 16, r.FinaMatchBuy / u);
    // Today's margin buys are set against short sell orders, because the button of this column
    // closes them with a short sale; column 24 does the reverse with margin buy orders.
    row.button[16] = r.FinaMatchBuy / u - r.SecuTrustSell / u > 0;
    quantity(row, 17, r.FinaTrustSell / u);
    quantity(row, 18, r.FinaMatchSell / u);
    quantity(row, 19, r.FinaBalanceToday / u);
    quantity(row, 20, r.SecuBalanceYesterday / u);
    row.button[20] = r.SecuBalanceYesterday / u - r.SecuTrustBuy / u > 0;
    quantity(row, 21, r.SecuTrustBuy / u);
    quantity(row, 22, r.SecuMatchBuy / u);
    quantity(row, 23, r.SecuTrustSell / u);
    quantity(row, 24, r.SecuMatchSell / u);
    row.button[24] = r.SecuMatchSell / u - r.FinaTrustBuy / u > 0;
    quantity(row, 25, r.SecuBalanceToday / u);
}

void FuturesQuote(const tagSETOPENINTERESTEVENTOPTION& r, int decimals, double bet, double price, FuturesRow& row)
{
    // Without a usable price the cell is left unset and keeps its text.
    if (!std::isnan(price) && price != 0)
        row.text[10] = separated(printed("%.*lf", decimals, price));
    if (r.MatchLongPrice != 0) {
        const double d = price - r.MatchLongPrice;
        row.text[13] = separated(printed("%.2f", d));
        row.colour[13] = signColour(d);
    }
    if (r.MatchShortPrice != 0) {
        // The short side subtracts the other way round so that a gain is positive on both sides:
        // sold at 110 and now at 105 gives 5.00 in red.
        const double d = r.MatchShortPrice - price;
        row.text[14] = separated(printed("%.2f", d));
        row.colour[14] = signColour(d);
    }
    // Both sides are added up in money. With 2 long from 100, 1 short from 110, a price of 105 and
    // a bet of 50, this is 5 * 2 * 50 + 50 * 5 * 1 = 750. A bet of 0 gives 0 and so "--".
    const double p = (price - r.MatchLongPrice) * r.OILongToday * bet + bet * (r.MatchShortPrice - price) * r.OIShortToday;
    if (price == 0 || p == 0) {
        row.text[15] = QStringLiteral("--");
        row.colour[15] = kDefault;
    } else {
        row.text[15] = separated(printed("%.2f", p));
        row.colour[15] = signColour(p);
    }
}

void Futures(const tagSETOPENINTERESTEVENTOPTION& r, const SymbolInfo& symbol, bool known, double price,
             FuturesRow& row)
{
    row.text[0] = known ? NameCell(r.Name, QString(), symbol.name) : NameCell(r.Name, QStringLiteral(" "), u"");
    // The position in this array sets the column, entry i going to column i + 1, so the order has
    // to match columns 1 to 9 of the futures header. The amounts are not divided by a lot unit.
    const std::int32_t quantities[9] = {r.OILongYesterday, r.OIShortYesterday, r.TrustLong,   r.TrustShort,
                                        r.MatchLong,       r.MatchShort,       r.SettleUp,    r.OILongToday,
                                        r.OIShortToday};
    for (int i = 0; i < 9; ++i)
        quantity(row, i + 1, quantities[i]);
    row.button[8] = r.OILongToday > 0;
    row.button[9] = r.OIShortToday > 0;
    if (r.MatchLongPrice != 0)
        row.text[11] = separated(printed("%.2f", r.MatchLongPrice));
    if (r.MatchShortPrice != 0)
        row.text[12] = separated(printed("%.2f", r.MatchShortPrice));
    // An unknown symbol passes a bet of 0, which makes the floating profit "--" while the price
    // differences are still shown.
    FuturesQuote(r, known ? symbol.decimals : 0, known ? symbol.bet : 0, price, row);
    row.currencyFill = known && !symbol.currency.empty();
    if (row.currencyFill)
        row.text[16] = QString::fromStdU16String(symbol.currency);
    else
        row.text[16] = QStringLiteral("--");
}

void ProfitQuote(const tagSETOPENINTERESTEVENTSTOCK& r, double price, ProfitRow& row)
{
    // Each group is tested for a balance first, so floating gets true for its holds argument and a
    // group without shares keeps the text that Profit gave it.
    if (r.BitsBalanceToday != 0)
        row.text[3] = floating(price, r.BitsMatchPrice, true, (price - r.BitsMatchPrice) * r.BitsBalanceToday);
    if (r.BuyStockBalanceToday != 0 || r.SellStockBalanceToday != 0)
        row.text[7] = floating(price, r.StockMatchPrice, true,
                               (price - r.StockMatchPrice) *
                                   (std::int64_t{r.SellStockBalanceToday} + r.BuyStockBalanceToday));
    if (r.FinaBalanceToday != 0)
        row.text[10] = floating(price, r.FinaMatchPrice, true, (price - r.FinaMatchPrice) * r.FinaBalanceToday);
    // The short group earns when the price falls, hence cost minus price.
    if (r.SecuBalanceToday != 0)
        row.text[13] = floating(price, r.SecuMatchPrice, true, (r.SecuMatchPrice - price) * r.SecuBalanceToday);
}

void Profit(const tagSETOPENINTERESTEVENTSTOCK& r, const SymbolInfo& symbol, std::uint32_t unit, double price,
            ProfitRow& row)
{
    const auto u = static_cast<std::int64_t>(unit);   // as in Stock
    row.text[0] = JoinWords(QString::fromLatin1(r.Symbol.view().data(), qsizetype(r.Symbol.view().size())),
                            QString::fromStdU16String(symbol.name));
    const auto cost = [](double c) { return separated(printed("%.2f", c)); };
    if (r.BitsBalanceToday != 0)
        row.text[1] = QString::number(r.BitsBalanceToday);
    if (r.BitsMatchPrice != 0 && r.BitsBalanceToday != 0)
        row.text[2] = cost(r.BitsMatchPrice);
    // Unlike the balance and cost cells, a profit cell is always written here and shows "--"
    // without a holding.
    row.text[3] = floating(price, r.BitsMatchPrice, r.BitsBalanceToday != 0,
                           (price - r.BitsMatchPrice) * r.BitsBalanceToday);
    const std::int64_t buyLots = r.BuyStockBalanceToday / u, sellLots = r.SellStockBalanceToday / u;
    quantity(row, 4, buyLots);
    quantity(row, 5, sellLots);
    // The cost depends on whole lots, the profit below on shares: 400 shares at a unit of 1000 are
    // 0 lots, so columns 4 and 6 stay unset while column 7 still shows a profit.
    if (r.StockMatchPrice != 0 && (buyLots != 0 || sellLots != 0))
        row.text[6] = cost(r.StockMatchPrice);
    row.text[7] = floating(price, r.StockMatchPrice, r.BuyStockBalanceToday != 0 || r.SellStockBalanceToday != 0,
                           (price - r.StockMatchPrice) * r.BuyStockBalanceToday +
                               (price - r.StockMatchPrice) * r.SellStockBalanceToday);
    const std::int64_t finaLots = r.FinaBalanceToday / u;
    quantity(row, 8, finaLots);
    if (r.FinaMatchPrice != 0 && finaLots != 0)
        row.text[9] = cost(r.FinaMatchPrice);
    row.text[10] = floating(price, r.FinaMatchPrice, r.FinaBalanceToday != 0,
                            (price - r.FinaMatchPrice) * r.FinaBalanceToday);
    const std::int64_t secuLots = r.SecuBalanceToday / u;
    quantity(row, 11, secuLots);
    if (r.SecuMatchPrice != 0 && secuLots != 0)
        row.text[12] = cost(r.SecuMatchPrice);
    row.text[13] = floating(price, r.SecuMatchPrice, r.SecuBalanceToday != 0,
                            (r.SecuMatchPrice - price) * r.SecuBalanceToday);
    if (!symbol.currency.empty()) {
        row.text[14] = QString::fromStdU16String(symbol.currency);
        row.currencyFill = true;
    } else {
        row.text[14] = QStringLiteral("--");
    }
}

SymbolInfo ReadSymbol(quonda::SymbolAuxDriver& aux, std::int64_t hInfo)
{
    const quonda::SymbolRow row = quonda::ReadSymbolRow(aux, hInfo);
    SymbolInfo symbol{row.sExch, row.symbol, row.name, {}, row.unit, row.decimals, 0};
    // A row with hInfo 0 stands for a symbol that was not found; the object is not read further,
    // and currency stays empty and bet 0.
    if (row.hInfo == 0)
        return symbol;
    // The position's own fields, from the record the row left the object on.
    symbol.currency = aux.get_Curr();
    symbol.bet = aux.get_Bet();
    // NaN would spread through the profit sum in FuturesQuote and, being unequal to 0, get past
    // its "--" test.
    if (std::isnan(symbol.bet))
        symbol.bet = 0;
    return symbol;
}

} // namespace ordaxis::positioncell
