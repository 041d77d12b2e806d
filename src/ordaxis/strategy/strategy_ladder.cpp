/*
 * Turns a commodity's tick table and quote into the rows of a list control and keeps those rows up
 * to date. Build computes the row prices, their texts and the text-to-row map, then FillLadder
 * recreates the list from them and calls back for orders and strategy summaries. Later quotes go
 * through RefreshFiveLevels and ApplyLastPrice, which rewrite cells by looking rows up in that
 * map. Because the formatted text is the key, the price format has to be set before Build and stay
 * the same until the next one.
 */
#include "ordaxis/strategy/strategy_ladder.h"

#include "ordaxis/order-entry/ladder_prices.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/kt_listctrl.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ordaxis {

namespace {

using platform::COLORREF;
using platform::rgb;

// Not-a-number marks a quote field without a value; it compares unequal even to itself, so it
// needs this test rather than ==.
bool hasValue(double v)
{
    return !std::isnan(v);
}

QString qtext(const std::u16string& s)
{
    return QString::fromStdU16String(s);
}

// The background of every row by column (-1: the list's own).
COLORREF columnBack(int column, bool strategyOff)
{
    switch (column) {
    case StrategyLadder::kBuyDelete:
    case StrategyLadder::kBuyStrategies: return strategyOff ? StrategyLadder::kOffBack : rgb(252, 211, 211);
    case StrategyLadder::kBuyCancel:
    case StrategyLadder::kBuyOrders: return rgb(255, 170, 170);
    case StrategyLadder::kPrice: return StrategyLadder::kPriceBack;
    case StrategyLadder::kSellOrders:
    case StrategyLadder::kSellCancel: return rgb(170, 255, 170);
    case StrategyLadder::kSellStrategies:
    case StrategyLadder::kSellDelete: return strategyOff ? StrategyLadder::kOffBack : rgb(236, 255, 232);
    default: return platform::CLR_NONE;
    }
}

constexpr int kButtonColumns[] = {StrategyLadder::kBuyDelete, StrategyLadder::kBuyCancel, StrategyLadder::kSellCancel,
                                  StrategyLadder::kSellDelete};
// The columns the last-price band runs under.
constexpr int kBandFirst = StrategyLadder::kBuyOrders, kBandLast = StrategyLadder::kSellOrders;

} // namespace

StrategyLadder::StrategyLadder(basic::KtListCtrl& list) : list_(list)
{
    for (int c = 0; c < kColumnCount; ++c)
        list_.InsertColumn(c, QString(), basic::hdf::Center, 40);
    list_.SetRowHeight(kRowHeight);
    list_.options |= basic::KtListCtrl::kNeverSelected;
    list_.header().hide();   // the column-head buttons above the list carry the captions
    styleColumns();
}

// Nothing is reformatted here: row texts and map keys made with the earlier format stay until
// Build runs again.
void StrategyLadder::setPriceFormat(const KtFormatValue& format, std::int32_t decimals)
{
    m_PriceFormat = format;
    m_Decimals = std::clamp(decimals, 0, 8);
}

std::u16string StrategyLadder::FormatPrice(double value) const
{
    // Works on a copy, so the stored format never carries the value of an earlier call.
    KtFormatValue f = m_PriceFormat;
    f.value = value;
    return FormatPriceText(numberText_, f);
}

int StrategyLadder::Build(const std::vector<double>& steps, const QuoteFieldReader& quote)
{
    m_RowPrices.clear();
    const double last = quote(kLast);
    m_TrendValue = quote(kTrend);
    const double centre = hasValue(last) ? last : quote(kReference);
    m_CentrePrice = centre;
    m_LastPrice = centre;
    if (!hasValue(centre)) {
        // No price to build around: the template rows, and the next quote builds again.
        m_RowOfPrice.clear();
        m_RowTexts.clear();
        // The placeholders make rowCount() 100 while FillLadder runs, and with no row texts each
        // row shows "--". Clearing them afterwards brings rowCount() back to 0, so lookups by row
        // find no price.
        m_RowPrices.assign(kTemplateRows, kNoPrice);
        FillLadder();
        m_RowPrices.clear();
        return -1;
    }
    // The steps and both limits are members because the two Collect methods read them; they must
    // be set before those calls.
    m_PriceSteps = steps;
    m_LastPriceText = FormatPrice(centre);
    m_LimitUp = quote(kLimitUp);
    m_LimitDown = quote(kLimitDown);
    m_PricesAbove.clear();
    m_PricesBelow.clear();
    CollectPricesBelow(centre);
    CollectPricesAbove(centre);
    if (!m_PricesAbove.empty() || !m_PricesBelow.empty()) {
        m_RowOfPrice.clear();
        m_RowPrices.reserve(m_PricesAbove.size() + m_PricesBelow.size());
        // The prices above go in first, so they take the smaller row numbers and the ones below
        // follow.
        m_RowPrices.insert(m_RowPrices.end(), m_PricesAbove.begin(), m_PricesAbove.end());
        m_RowPrices.insert(m_RowPrices.end(), m_PricesBelow.begin(), m_PricesBelow.end());
        m_RowTexts.clear();
        m_RowTexts.reserve(m_RowPrices.size());
        for (int row = 0; row < rowCount(); ++row) {
            m_RowTexts.push_back(FormatPrice(m_RowPrices[std::size_t(row)]));
            // If two prices format to the same text, emplace keeps the first, upper row;
            // FillLadder's search for the last-price row also stops at the first match, so both
            // agree.
            m_RowOfPrice.emplace(m_RowTexts.back(), row);
        }
        FillLadder();
    }
    return 0;
}

void StrategyLadder::CollectPricesBelow(double centre)
{
    BuildPricesBelow(m_PriceSteps, centre, {m_LimitUp, m_LimitDown, m_Decimals}, m_PricesBelow);
}

void StrategyLadder::CollectPricesAbove(double centre)
{
    BuildPricesAbove(m_PriceSteps, centre, {m_LimitUp, m_LimitDown, m_Decimals}, m_PricesAbove);
}

void StrategyLadder::FillLadder()
{
    list_.DeleteAllItems();
    // Row numbers remembered from the old list mean nothing in the new one. Without these resets
    // the next quote would blank or restyle cells of unrelated rows.
    m_MarkedRow = -1;
    m_LastPriceRow = -1;
    m_FivePrices.clear();
    list_.hide();
    if (loadingLabel) {
        loadingLabel->show();
        // Painted at once, since the fill below keeps the event loop from getting to a normal
        // update.
        loadingLabel->repaint();
    }
    if (m_RowPrices.empty()) {
        list_.AddRows(kTemplateRows);
    } else {
        list_.AddRows(rowCount());
        const QString cancel = QStringLiteral("X");
        for (int row = 0; row < rowCount(); ++row) {
            const std::u16string& text = rowText(row);
            list_.SetItemText(row, kBuyDelete, deleteText);
            list_.SetItemText(row, kBuyCancel, cancel);
            list_.SetItemText(row, kPrice, qtext(text));
            list_.SetItemText(row, kSellCancel, cancel);
            list_.SetItemText(row, kSellDelete, deleteText);
            if (m_LastPriceRow < 0 && text == m_LastPriceText)
                m_LastPriceRow = row;
        }
        list_.SetCellColors(0, kPrice, kTopPriceBack, kTopPriceBack, 1);
        list_.SetCellColors(rowCount() - 1, kPrice, kBottomPriceBack, kBottomPriceBack, 1);
    }
    list_.show();
    if (m_LastPriceText.empty()) {
        // The loading label stays until the chosen commodity's price is known; without a
        // commodity nothing is loading and the empty ladder shows as it is.
        if (loadingLabel && !(commodityChosen && commodityChosen()))
            loadingLabel->hide();
        return;
    }
    if (rowCount() > 0 && reloadOrders)
        reloadOrders();
    if (repaintStrategies)
        repaintStrategies();
    // Marking waits until the rows exist. A last price without a row leaves -1 here, which
    // MarkLastPriceRow ignores.
    MarkLastPriceRow(m_LastPriceRow);
    CentreOnLastPrice();
    if (loadingLabel)
        loadingLabel->hide();
}

void StrategyLadder::styleColumns()
{
    for (int column : kButtonColumns)
        list_.SetColumnStyle(column, basic::cellflag::Button);
    // Columns for which columnBack gives CLR_NONE, the bid and ask volumes, are skipped and keep
    // the list's own colours.
    for (int column = 0; column < kColumnCount; ++column)
        if (const COLORREF back = columnBack(column, strategyOff_); back != platform::CLR_NONE)
            list_.SetColumnColors(column, back, back, 1);
}

void StrategyLadder::setStrategyOff(bool off)
{
    if (strategyOff_ == off)
        return;
    strategyOff_ = off;
    // Just the four columns whose background depends on the flag are recoloured; the button style
    // set at construction stays.
    for (int column : {int(kBuyDelete), int(kBuyStrategies), int(kSellStrategies), int(kSellDelete)}) {
        const COLORREF back = columnBack(column, off);
        list_.SetColumnColors(column, back, back, 1);
    }
}

void StrategyLadder::setButton(QAbstractButton* button, std::int64_t value)
{
    if (button)
        button->setText(QString::number(value));
}

void StrategyLadder::RefreshFiveLevels(const QuoteFieldReader& quote)
{
    // Blanks just the cells recorded by the previous refresh, which is why each written cell must
    // be added to m_FivePrices.
    for (const tagFIVEPRICE& entry : m_FivePrices)
        list_.SetItemText(entry.Row, entry.Side == 'B' ? kBidVolume : kAskVolume, QString());
    m_FivePrices.clear();
    m_BidTotal = 0;
    m_AskTotal = 0;
    const auto side = [&](std::int16_t priceField, std::int16_t volumeField, int column, char sideChar,
                          std::int32_t& total) {
        for (std::int16_t level = 0; level < 5; ++level) {
            // Price and volume fields run in parallel: for the third bid, level is 2, so the price
            // comes from field 256 + 2 = 258 and the volume from 261 + 2 = 263.
            const double price = quote(static_cast<std::int16_t>(priceField + level));
            const double volume = quote(static_cast<std::int16_t>(volumeField + level));
            if (!hasValue(price) || !hasValue(volume))
                continue;
            total += static_cast<std::int32_t>(volume);
            std::u16string text = FormatPrice(price);
            const int row = RowOfText(text);
            if (row < 0)
                continue;   // off the ladder: counted, not shown
            list_.SetItemText(row, column, QString::number(static_cast<std::int64_t>(volume)));
            m_FivePrices.push_back({std::move(text), row, sideChar});
        }
    };
    side(kBid1, kBidVolume1, kBidVolume, 'B', m_BidTotal);
    side(kAsk1, kAskVolume1, kAskVolume, 'S', m_AskTotal);
    setButton(bidTotalButton, m_BidTotal);
    setButton(askTotalButton, m_AskTotal);
}

bool StrategyLadder::ApplyLastPrice(const QuoteFieldReader& quote, const std::vector<double>& steps)
{
    const double last = quote(kLast);
    if (!hasValue(last))
        return false;
    std::u16string text = FormatPrice(last);
    if (text == m_LastPriceText)
        return false;
    m_LastPrice = last;
    // A centre that is not a number means the ladder holds template rows or was never built. The
    // last price is known at this point, so Build centres on it.
    if (!hasValue(m_CentrePrice))
        Build(steps, quote);
    m_TrendValue = quote(kTrend);
    m_LastPriceText = std::move(text);
    // A price without a row gives -1, and the marking then stays on the row it had.
    MarkLastPriceRow(RowOfText(m_LastPriceText));
    if (rowCount() > 0 && centreOnQuote && centreOnQuote())
        CentreOnLastPrice();
    return true;
}

void StrategyLadder::MarkLastPriceRow(int row)
{
    if (row < 0 || row >= list_.GetItemCount())
        return;
    // The old row is restored before the new one is styled. In the other order, marking the same
    // row twice, as happens after a Build from ApplyLastPrice, would erase the mark.
    if (m_MarkedRow >= 0 && m_MarkedRow < list_.GetItemCount()) {
        for (int c = kBandFirst; c <= kBandLast; ++c)
            list_.SetCellStyle(m_MarkedRow, c, 0);
        list_.SetCellColors(m_MarkedRow, kPrice, kPriceBack, kPriceBack, 1);
    }
    for (int c = kBandFirst; c <= kBandLast; ++c)
        list_.SetCellStyle(row, c, basic::cellflag::LowBand);
    // A trend of exactly zero, or one that is not a number, fails the comparison and takes the
    // falling colour.
    const COLORREF band = m_TrendValue > 0 ? kRisingBand : kFallingBand;
    list_.SetCellFillColors(row, -1, band, band, 0);
    list_.SetCellColors(row, kPrice, kLastPriceBack, kLastPriceBack, 1);
    m_MarkedRow = row;
}

void StrategyLadder::ScrollRowToCentre(int row)
{
    const int perPage = list_.GetCountPerPage();
    const int top = list_.GetTopIndex();
    QScrollBar* bar = list_.verticalScrollBar();
    // The current top cancels out, leaving row - perPage / 2: row 50 with 20 rows per page scrolls
    // to 40. Near the top the result can be negative, as with row 3 giving -7, and the scroll bar
    // holds it to its minimum.
    bar->setValue(top + (row - perPage / 2 - top));
    list_.viewport()->repaint();
}

void StrategyLadder::CentreOnLastPrice()
{
    // A last price that has no row scrolls to the top of the ladder instead.
    ScrollRowToCentre(std::max(RowOfText(m_LastPriceText), 0));
}

void StrategyLadder::PaintStrategyColumns(const std::vector<tagSTRATEGYQUICKSYMINFO>& levels, std::int32_t kind)
{
    // Every row is blanked first, because a level that has since been removed leaves no record of
    // the cell it filled.
    for (int row = 0; row < list_.GetItemCount(); ++row) {
        list_.SetItemText(row, kBuyStrategies, QString());
        list_.SetItemText(row, kSellStrategies, QString());
    }
    std::int64_t buyTotal = 0, sellTotal = 0;
    for (const tagSTRATEGYQUICKSYMINFO& level : levels) {
        const std::int32_t quantity = kind == kTouchPrice ? level.Quantity : level.RemainingSum();
        (level.Side == 'B' ? buyTotal : sellTotal) += quantity;
        // A level whose price has no row still counts in its side's total above; it just has no
        // cell to show its text in.
        if (const int row = RowOfPrice(level.Price); row >= 0)
            list_.SetItemText(row, level.Side == 'B' ? kBuyStrategies : kSellStrategies, qtext(level.Text));
    }
    setButton(buyStrategyTotalButton, buyTotal);
    setButton(sellStrategyTotalButton, sellTotal);
}

const std::u16string& StrategyLadder::rowText(int row) const
{
    static const std::u16string none = u"--";
    // A negative row turns into a huge unsigned number and fails the same size check as a row past
    // the end. The fallback is static because a reference to it is returned.
    return std::size_t(row) < m_RowTexts.size() ? m_RowTexts[std::size_t(row)] : none;
}

int StrategyLadder::RowOfText(const std::u16string& text) const
{
    const auto it = m_RowOfPrice.find(text);
    return it == m_RowOfPrice.end() ? -1 : it->second;
}

int StrategyLadder::RowOfPrice(double price) const
{
    // The value is tested before formatting, so a missing price never reaches the map as text.
    return hasValue(price) ? RowOfText(FormatPrice(price)) : -1;
}

double StrategyLadder::PriceOfRow(int row) const
{
    return row >= 0 && row < rowCount() ? m_RowPrices[std::size_t(row)] : kNoPrice;
}

} // namespace ordaxis
