#pragma once
// The strategy window's controls, each by name. The window makes them once (buildControls and
// buildOrderControls) and every handler, layout and test reaches a control through its member
// here, never through a dialog number: no saved file or listing refers to these controls' numbers,
// so they went with the maps keyed by them (the ladder keeps its number, which its notifications
// carry). Each control's object name is its member's name. Rows of like controls are arrays
// indexed by what they stand for: the quick-symbol button, the kind, the trade kind.

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ordaxis {

// One row of the position panel: its caption and two values, each with a small side caption
// (the profit row has none).
struct PositionRow {
    QLabel* caption = nullptr;
    QLabel* left = nullptr;
    QLabel* leftSide = nullptr;
    QLabel* right = nullptr;
    QLabel* rightSide = nullptr;
};

// A button over each of the ladder's seven columns of quantities and prices, left to right:
// the column heads above the ladder, the totals below it.
struct LadderButtons {
    QPushButton* buyStrategies = nullptr;
    QPushButton* buyOrders = nullptr;
    QPushButton* bids = nullptr;
    QPushButton* price = nullptr;
    QPushButton* asks = nullptr;
    QPushButton* sellOrders = nullptr;
    QPushButton* sellStrategies = nullptr;

    std::array<QPushButton*, 7> leftToRight() const
    {
        return {buyStrategies, buyOrders, bids, price, asks, sellOrders, sellStrategies};
    }
};

struct StrategyControls {
    static constexpr int kQuickSymbols = 20;
    static constexpr int kQuantityButtons = 6;

    // The quick-symbol column left of the ladder, with its buttons below.
    std::array<QPushButton*, kQuickSymbols> quickSymbols{};
    QPushButton* quickSetup = nullptr;
    QPushButton* logViewer = nullptr;
    QPushButton* holdings = nullptr;
    QPushButton* help = nullptr;

    // The account, commodity and position panel. The rows of a securities account: cash
    // (today's buys and sells), margin (yesterday's and bought), short (yesterday's and sold);
    // of a futures account: long and short, open lots, cost. The last row is the profit and loss.
    QPushButton* treePick = nullptr;
    QLabel* name = nullptr;
    QCheckBox* topmost = nullptr;
    PositionRow cash, margin, shortSale, profit;
    // Trade kinds: 0 cash, 1 margin, 2 short sale, 3 day trade (securities only).
    std::array<QRadioButton*, 4> tradeKinds{};
    QLabel* quantityCaption = nullptr;
    QPushButton* quickOrder = nullptr;

    // The ladder.
    LadderButtons heads, totals;
    QLabel* loading = nullptr;
    QPushButton* centre = nullptr;

    // The mode and the kinds: the radio of each kind, direct ordering first.
    QLabel* mode = nullptr;
    std::array<QRadioButton*, 5> kinds{};

    // Direct ordering.
    QPushButton* marketBuy = nullptr;
    QPushButton* marketSell = nullptr;
    QPushButton* cancelBuys = nullptr;
    QPushButton* cancelSells = nullptr;
    QPushButton* closePosition = nullptr;
    QPushButton* cancelAll = nullptr;   // "cancel everything" in both modes
    std::array<QRadioButton*, 3> timeInForce{};   // ROD, IOC, FOK
    std::array<QPushButton*, kQuantityButtons> quantities{};
    QPushButton* setQuantities = nullptr;

    // While a kind runs: its name, the stop-loss and take-profit ticks, the side cancels and
    // the price its orders go at (market, limit, or the last price moved by some ticks).
    QLabel* kindName = nullptr;
    QLabel* stopLossCaption = nullptr;
    QLineEdit* stopLoss = nullptr;
    QLabel* takeProfitCaption = nullptr;
    QLineEdit* takeProfit = nullptr;
    QPushButton* pullBuys = nullptr;
    QPushButton* pullSells = nullptr;
    QRadioButton* sendMarket = nullptr;
    QRadioButton* sendLimit = nullptr;
    QRadioButton* sendOffset = nullptr;
    QLineEdit* tickOffset = nullptr;
    QLabel* ticksCaption = nullptr;
    QPushButton* trailingClose = nullptr;

    // Below: the ladder's options and the note of the commodity.
    QCheckBox* showFills = nullptr;
    QCheckBox* rightClickDelete = nullptr;
    QLabel* note = nullptr;
};

} // namespace ordaxis
