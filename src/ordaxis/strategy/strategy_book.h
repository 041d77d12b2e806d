#pragma once
// The strategy orders of one strategy window: the levels placed on the ladder, their placing
// and deleting, the evaluation against every changed last price, and the arming of stop-loss,
// take-profit and trailing orders from the fills of their entry orders. No widget here: the
// book reaches the ladder's rows, the log, the clock, messages and the order sends through
// two small interfaces the window implements (and tests stand in for).
//
// A firing order is finished before it is sent, and the pass never runs inside itself: a
// message box or a confirmation that runs an event loop during a send cannot send it twice.

#include "ordaxis/strategy/strategy_levels.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace ordaxis {

// The ladder's rows as the strategies see them: a price's text and row, a row's price.
class LadderRows {
public:
    virtual ~LadderRows() = default;
    virtual std::u16string FormatPrice(double value) const = 0;
    virtual int RowOfText(const std::u16string& text) const = 0;
    virtual double PriceOfRow(int row) const = 0;
    virtual int rowCount() const = 0;
};

// One order the book asks the window to send.
struct StrategySendRequest {
    std::u16string price;           // a price text or "M0", "D0", "S0", "T0"
    std::u16string priceKindText;   // "LMT", "MKT", "MTL" or empty
    char side = 'B';
    std::int32_t quantity = 0;      // 0: the window's quantity edit (stop kinds only)
    char positionKind = '9';
    bool market = false;
    std::u16string tag;             // empty: the window's own tag
    std::int32_t sendPriceKind = 0;
};

// A fill or an update of an entry order, as the book reads it from an order report.
struct EntryReport {
    std::int32_t type = 0;
    std::u16string keyNo, orderSheet;
    char side = 'B';
    char orderType = '0';
    double orderPrice = 0;          // tprice
    double matchPrice = 0;          // mprice
    std::int32_t quantity = 0;      // sqty of a fill, uqty otherwise, in units
    std::int32_t tradeNo = 0;       // tseno
};

// What the book reaches outside itself.
class StrategyHost {
public:
    virtual ~StrategyHost() = default;
    virtual QString logText(int n) const = 0;
    virtual QString uiText(int n) const = 0;
    virtual void WriteLog(const QString& line) = 0;
    virtual void showMessage(const QString& text) = 0;
    // The data centre's server time as "HH:MM:SS".
    virtual std::u16string timeOfDay() = 0;
    virtual bool hasCommodity() const = 0;
    // Whether the commodity box has a selection.
    virtual bool commoditySelected() const = 0;
    virtual bool securities() const = 0;
    // The trading control's answer: 0 passed on, else refused.
    virtual std::int32_t SendStrategyOrder(const StrategySendRequest& request) = 0;
    // Lets the control open another confirmation while one is open.
    virtual void clearPendingCheck() = 0;
    virtual void repaintStrategies() = 0;
    // The caption of a kind's radio (empty for the direct-order mode).
    virtual QString kindCaption(std::int32_t kind) const = 0;
    virtual void cancelEntryOrder(const std::u16string& keyNo, const std::u16string& orderSheet) = 0;
    // The message that a protective order would lie beyond the limit prices.
    virtual QString limitRefusal() const = 0;
};

class StrategyBook {
public:
    StrategyBook(const LadderRows& rows, StrategyHost& host) : rows_(rows), host_(host) {}

    // The window's settings the orders take at placement.
    std::int32_t kind = kNoStrategy;
    bool off = true;
    char positionKind = '9';
    std::int32_t sendPriceKind = 0;
    std::int32_t decimals = 0;
    std::u16string orderTag;

    std::vector<tagSTRATEGYQUICKSYMINFO>& levels() { return levels_; }
    const std::vector<tagSTRATEGYQUICKSYMINFO>& levels() const { return levels_; }
    LevelIndex& index() { return index_; }
    bool ocoFirstLeg() const { return ocoFirstLeg_; }
    std::int32_t labelCounter() const { return labelCounter_; }
    void setLastPrice(double price) { lastPrice_ = price; }
    double lastPrice() const { return lastPrice_; }

    // Placing from a ladder click. tickOffset is edit 624 at placement.
    void AddTouchOrder(char side, std::int32_t quantity, double price, std::int32_t tickOffset);
    // Flips the pair state first (the click's own step); false when past the last label.
    bool FlipOcoPair();
    void AddOcoOrder(char side, std::int32_t quantity, double price, std::int32_t tickOffset);
    // The waiting order of an entry the window's tag sent (report type 528): small label.
    void AddWaitingOrder(const EntryReport& entry, std::int32_t stopTicks, std::int32_t profitTicks,
                         std::int32_t tickOffset);
    // Updates of a working entry (types 1, 2, 512, 544, 576): its quantity and price follow.
    void FollowEntry(const EntryReport& entry);
    // A fill of an entry (types 4, 8): its protective orders; each trade number arms once.
    void ArmFromFill(const EntryReport& fill, std::int32_t tickOffset);

    // Deleting: one price and side, or everything (the log's start and end lines included).
    void DeleteStrategiesAt(char side, double price);
    void DeleteAllStrategies();
    void CancelSide(char side);   // 249 / 253
    void CancelAll();             // 725 while strategies run

    // The trailing close of a position: the orders the previous one placed (found by their
    // labels) go, their levels' quantities lowered, then trailing stops for the whole quantity
    // at `price`, in orders of at most `lotMax` (below 1 counts as 1). The previous labels are
    // given to the new orders in order; new labels are kept for the next close.
    struct TrailingClose {
        char side = 'S';
        std::int32_t quantity = 0, lotMax = 1, ticks = 1, tickOffset = 0;
        double price = 0;
        char positionKind = '9';
        double last = 0;   // the last price the stop's direction is taken from
    };
    void PlaceTrailingClose(const TrailingClose& close);
    const std::vector<std::u16string>& closeLabels() const { return closeLabels_; }
    // The pass over every order for a changed last price.
    void Evaluate(double last);
    // Builds the level's summary text.
    static std::u16string Summary(const tagSTRATEGYQUICKSYMINFO& level);
    QString PositionKindText(char code) const;
    // What the ladder's tooltip shows over a side's strategy cell of a row: one block per order
    // of the level there, by the window's kind; empty without a level.
    QString LevelTooltip(char side, int row) const;

private:
    enum class SendResult { Sent, Refused, Impossible };
    struct LevelRef {
        int level;
        bool created;
    };
    LevelRef findOrAddLevel(double price, char side);
    // Whether a live order of the level fires at the last price (waiting ones skipped if asked).
    bool reaches(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order, const std::u16string& lastText,
                 double last, bool waitingSkipped) const;
    void EvaluateTouch(double last);
    void EvaluatePair(double last);
    void TrailStops(double last);
    void removeMoved(bool lowerQuantity);
    // The order's send (and its failure line) once it fired; `level` and `order` are copies.
    SendResult sendFired(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order, std::int32_t quantity);
    QString logPriceText(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order) const;
    int limitRow(const tagSTRATEGYQUICKSYMINFO& level, const StrategyOrder& order) const;
    void MoveOrderToLevel(int source, const EntryReport* fill, bool keepSide, const std::u16string& priceText,
                          int orderIndex, char code, double newPrice, std::int32_t tickOffset);
    void AddTrailingOrder(const std::u16string* label, std::int32_t quantity, const TrailingClose& close);
    void finishPartners(const tagSTRATEGYQUICKSYMINFO& fired, const StrategyOrder& order, double last);
    void repaint();
    void logLine(const QString& line) { host_.WriteLog(line); }
    QString kindCaption() const { return host_.kindCaption(kind); }
    QString fmt(int n) const;
    std::u16string priceText(double p) const { return rows_.FormatPrice(p); }

    const LadderRows& rows_;
    StrategyHost& host_;
    std::vector<tagSTRATEGYQUICKSYMINFO> levels_;
    LevelIndex index_;
    std::vector<std::int32_t> armedTrades_;   // trade numbers that armed orders already
    std::vector<std::u16string> closeLabels_; // the labels of the last trailing close's orders
    bool ocoFirstLeg_ = true;
    std::int32_t labelCounter_ = 0;
    LevelIndex::key_type firstLeg_;           // the level of an OCO pair's first leg
    double lastPrice_ = 0;
    bool evaluating_ = false;
    int holdRepaint_ = 0;
    bool repaintDue_ = false;
};

} // namespace ordaxis
