#pragma once
// The strategy window's price ladder: list 492, one row for every tick price of the commodity
// between its limit prices, the highest in row 0. Eleven columns: delete buttons and strategy
// summaries of the buy side, the cancel button and working buy orders, the bid volume, the
// price, the ask volume, the working sell orders and cancel button, the sell strategies and
// their delete button. The ladder knows prices only as the texts of FormatPrice: a price's row
// is found through the map of those texts, never by comparing doubles.
//
// A quote costs the five-level refresh (the cells written by the quote before are blanked and
// the new ones written); only a changed formatted last price moves the marking.

#include "ordaxis/core/price_text.h"
#include "ordaxis/strategy/strategy_book.h"
#include "ordaxis/strategy/strategy_levels.h"

#include "platform/gdi.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

namespace basic {
class KtListCtrl;
}

namespace ordaxis {

// A field of the commodity's quote; not a number when it has none.
using QuoteFieldReader = std::function<double(std::int16_t field)>;

class StrategyLadder : public LadderRows {
public:
    enum Column : int { kBuyDelete, kBuyStrategies, kBuyCancel, kBuyOrders, kBidVolume, kPrice, kAskVolume,
                        kSellOrders, kSellCancel, kSellStrategies, kSellDelete, kColumnCount };
    enum QuoteField : std::int16_t { kLast = 4, kReference = 5, kTrend = 18, kLimitUp = 43, kLimitDown = 44,
                                     kBid1 = 256, kBidVolume1 = 261, kAsk1 = 266, kAskVolume1 = 271 };
    static constexpr int kRowHeight = 24;
    static constexpr int kTemplateRows = 100;
    static constexpr double kNoPrice = std::numeric_limits<double>::quiet_NaN();
    static constexpr platform::COLORREF kPriceBack = platform::rgb(252, 255, 128),
                                        kLastPriceBack = platform::rgb(192, 192, 0),
                                        kTopPriceBack = platform::rgb(255, 0, 0),
                                        kBottomPriceBack = platform::rgb(0, 255, 0),
                                        kRisingBand = platform::rgb(255, 0, 0),
                                        kFallingBand = platform::rgb(255, 255, 255),
                                        kOffBack = platform::rgb(211, 211, 211);

    // The list gets its eleven centred columns and its row height.
    explicit StrategyLadder(basic::KtListCtrl& list);

    // Set by the window: the text of the delete buttons, the loading label and the total buttons
    // (266 bids, 268 asks, 528 buy strategies, 529 sell strategies); any may stay null.
    QString deleteText = QStringLiteral("X");
    QWidget* loadingLabel = nullptr;
    QAbstractButton* bidTotalButton = nullptr;
    QAbstractButton* askTotalButton = nullptr;
    QAbstractButton* buyStrategyTotalButton = nullptr;
    QAbstractButton* sellStrategyTotalButton = nullptr;
    // Run by FillLadder before the strategy columns are painted: the reload of the account's
    // orders at the ladder's prices (connected where those aggregates are kept).
    std::function<void()> reloadOrders;
    // Run by FillLadder to paint the strategy columns (the window's RepaintStrategyColumns).
    std::function<void()> repaintStrategies;
    // Whether the "centre the last price" box is ticked.
    std::function<bool()> centreOnQuote;
    // Whether a commodity is chosen (its price is then awaited under the loading label).
    std::function<bool()> commodityChosen;

    // The commodity's price record (PriceRecordOf) and decimals (the tolerance of the price
    // steps, held to 0-8).
    void setPriceFormat(const KtFormatValue& format, std::int32_t decimals);
    std::u16string FormatPrice(double value) const override;

    // From the tick table and the quote: the rows around the last price (or the reference price).
    // 0 built; -1 when neither is known: 100 rows "--" and the loading label stays.
    int Build(const std::vector<double>& steps, const QuoteFieldReader& quote);
    void CollectPricesBelow(double centre);
    void CollectPricesAbove(double centre);
    // Rewrites every row from the row prices (hidden while it writes).
    void FillLadder();
    // Columns 4 and 6 and the bid and ask totals from the quote's five levels.
    void RefreshFiveLevels(const QuoteFieldReader& quote);
    // The rest of a quote after the five levels: false when the last price is not a number or
    // its text did not change. Otherwise the last price, the trend and the marking follow it
    // (and the ladder is built first when it was never built around a price).
    bool ApplyLastPrice(const QuoteFieldReader& quote, const std::vector<double>& steps);
    void MarkLastPriceRow(int row);
    void CentreOnLastPrice();
    void ScrollRowToCentre(int row);
    // Columns 1 and 9 and the strategy totals from the levels (the book has removed the
    // finished ones): touch levels count their quantity, the others their orders' remaining.
    void PaintStrategyColumns(const std::vector<tagSTRATEGYQUICKSYMINFO>& levels, std::int32_t kind);
    // The greyed strategy columns while no strategy kind runs.
    void setStrategyOff(bool off);

    // The row of a price (-1 when it has none) and the price of a row (not a number outside).
    int RowOfPrice(double price) const;
    int RowOfText(const std::u16string& text) const override;
    double PriceOfRow(int row) const override;
    // The formatted price of a row ("--" outside the ladder).
    const std::u16string& rowText(int row) const;
    int rowCount() const override { return static_cast<int>(m_RowPrices.size()); }
    double limitUp() const { return m_LimitUp; }
    double limitDown() const { return m_LimitDown; }

    basic::KtListCtrl& list() { return list_; }
    const std::vector<double>& rowPrices() const { return m_RowPrices; }
    const std::u16string& lastPriceText() const { return m_LastPriceText; }
    void clearLastPriceText() { m_LastPriceText.clear(); }
    int lastPriceRow() const { return m_LastPriceRow; }
    int markedRow() const { return m_MarkedRow; }
    double centrePrice() const { return m_CentrePrice; }
    double lastPrice() const { return m_LastPrice; }
    double trendValue() const { return m_TrendValue; }
    std::int32_t bidTotal() const { return m_BidTotal; }
    std::int32_t askTotal() const { return m_AskTotal; }
    const std::vector<tagFIVEPRICE>& fivePrices() const { return m_FivePrices; }

private:
    void styleColumns();
    void setButton(QAbstractButton* button, std::int64_t value);

    basic::KtListCtrl& list_;
    NumberText numberText_;
    KtFormatValue m_PriceFormat;
    std::int32_t m_Decimals = 0;
    bool strategyOff_ = true;
    std::vector<double> m_PriceSteps;
    std::vector<double> m_PricesAbove;
    std::vector<double> m_PricesBelow;
    std::vector<double> m_RowPrices;
    std::vector<std::u16string> m_RowTexts;   // FormatPrice of every row, made once by Build
    std::map<std::u16string, int> m_RowOfPrice;
    std::u16string m_LastPriceText;
    int m_LastPriceRow = -1;
    int m_MarkedRow = -1;
    double m_CentrePrice = kNoPrice;
    double m_LimitUp = kNoPrice;
    double m_LimitDown = kNoPrice;
    double m_TrendValue = 0;
    double m_LastPrice = 0;
    std::vector<tagFIVEPRICE> m_FivePrices;
    std::int32_t m_BidTotal = 0;
    std::int32_t m_AskTotal = 0;
};

} // namespace ordaxis
