#pragma once
// The demo server's live quotes: a client registers a symbol's quotes with a registration frame
// (main type 1: "<code>,0,ba5=<kind>,[sexc=<n>,]") and closes them with "<code>,-1,..."; while
// registered, the symbol's quotes stream to that client as quote frames of main type 1 (kind
// 0) or 5 (kind 1).
//
// Every symbol has a reference price derived from its code and the seed, and the day's limits
// 10% either side. Its last price walks at random by one or a few ticks, reflected at the
// limits; high, low, volume, tick volume, bid and ask follow. The first frame of a
// registration carries every field, later ones only what changed for that registration.
// Prices have two decimals. Best bid and ask sizes follow too; now and then the best bid or ask
// is a market-price order (the flag word 38 marks it and field 36 carries its size); symbols of
// the overseas market are marked delayed and those of the stock exchange whose code ends in 9
// as matched at intervals (flag word 52, sent with the first frame).
//
// The rate is the number of updates per second for each registered symbol; 0 sends as fast as
// the link takes them (the socket's write buffer is kept filled).
//
// The fields of a kind are one table (kFields0, kFields1 in quotestream.cpp): a field is a
// member of Symbol, set in step(), and a row of its kind's table. The hot path is flat in the
// number of symbols: each round steps every registered symbol once (a round stamp, not a
// search), writes each frame straight into its session's batch, and hands each session one
// batch per turn.

#include "historydata.h"
#include "quoteserver.h"
#include "tradetape.h"
#include "twister.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace quotesim {

// Field ids of the stream (kind 0).
enum QuoteField : int {
    kOpen = 1, kHigh = 2, kLow = 3, kLast = 4, kReference = 5, kBid = 6, kAsk = 7,
    kVolume = 8, kBidSize = 11, kAskSize = 12, kTickVolume = 10, kTime = 15, kTradeMark = 20,
    kMarketOrderSize = 36, kMarketOrderFlags = 38, kUpperLimit = 43, kLowerLimit = 44, kDelayFlags = 52,
    kEstimatedVolume = 35, kPrevHigh = 46, kPrevLow = 47, kPrevVolume = 48,
    kTurnover = 9, kAveragePrice = 27, kCurrentPrice = 53,
    // Of the statistics symbols (marketstats.h).
    kMatchedLots = 22, kMatchedOrders = 30, kPendingBuyLots = 31, kPendingSellLots = 32,
    kPendingBuyOrders = 55, kPendingSellOrders = 56
};
// Bits of the flag words: a market-price best bid or ask (38); delayed or interval-matched
// quotes (52).
constexpr uint32_t kMarketBid = 0x10, kMarketAsk = 0x20;
constexpr uint32_t kIntervalMatched = 0x04, kDelayed = 0x10;
// Of an interval-matched symbol, flag word 52 also tells the way it trends: up (above the
// reference price) or down.
constexpr uint32_t kTrendUp = 0x02;
// Field ids of kind 1: the five best bid prices (1-5) and their sizes (6-10), the five best
// ask prices (11-15) and their sizes (16-20), one tick apart from the best bid and ask; the
// first level repeats the best bid and ask of kind 0 with their sizes.
enum QuoteField1 : int { kBidPrice1 = 1, kBidSize1 = 6, kAskPrice1 = 11, kAskSize1 = 16 };
// Of futures, kind 1 also carries two derived levels (from spread orders): for each, the bid
// price and size, then the ask price and size (51-54 the first level, 55-58 the second).
constexpr int kDerived1 = 51;

constexpr int kQuoteDecimals = 2;

class QuoteStream : public QObject {
public:
    explicit QuoteStream(QuoteServer& server, uint32_t seed = 1);

    void setRate(int perSecond);
    // With this on, a symbol streamed for the first time gets the day's trades from the open up
    // to the market clock (about twelve a minute, each standing for the live updates of its
    // time), so its intraday chart, tick list and price-volume list are full at first look.
    void fillFromOpen(bool on) { fillFromOpen_ = on; }
    int rate() const { return rate_; }
    // Stops or restarts the updates (registrations are still answered).
    void setRunning(bool running);

    // The last value sent of every field of every symbol ("last <exch> <code> <kind> id=value
    // ..."), one report line per symbol and kind, then "last end <frames sent>".
    void reportLast() const;
    // "quotes push <exchange> <code> [dec=N] <id>=<value> ...": one real-time frame with exactly
    // these fields (values as the wire carries them; 20=2, the trade mark, unless given) to
    // every client that registered the symbol. Reports "quotes pushed <clients>".
    void push(const QList<QByteArray>& words);
    // "quotes limits <exchange> <code> <upper> <lower> [flags=<n>]": the symbol's limit prices
    // (hundredths, as the wire carries them) from now on, its last price and book held inside
    // them, and with flags its flag word 38 fixed at that value in every update. Reports
    // "quotes limits <exchange> <code>", or "quotes limits: unknown symbol" for a symbol that
    // nobody registered yet.
    void setLimits(const QList<QByteArray>& words);
    uint64_t framesSent() const { return framesSent_; }
    // The last price of a symbol as its quotes carry it (hundredths), its decimals and the day's
    // limit prices (fields 43 and 44); a symbol nobody registered yet starts as a registration
    // starts it.
    struct Last {
        uint32_t price = 0;
        int decimals = kQuoteDecimals;
        uint32_t upper = 0, lower = 0;
    };
    Last last(int exchange, const QByteArray& code);

    // Handles the control commands "quotes rate <n>", "quotes stop", "quotes start",
    // "quotes last", "quotes push" and "quotes limits"; false for other words.
    bool command(const QList<QByteArray>& words);

    // Where trades go: the tape, and the number a symbol has on it (asked once per symbol, when
    // it first streams). The tape must outlive the stream.
    using TapeNumber = std::function<uint32_t(int exchange, const QByteArray& code)>;
    void onTrades(TradeTape* tape, TapeNumber number)
    {
        tape_ = tape;
        tapeNumber_ = std::move(number);
    }

    // Called after every registration of a symbol's quotes (kind 0), with the client that made it:
    // the frames that symbol's registrants get besides its quotes (the brokers' rows).
    using Registered = std::function<void(Session& session, int exchange, const QByteArray& code)>;
    void onRegistered(Registered hook) { registered_ = std::move(hook); }

    // Fields a kind's table may hold.
    static constexpr int kMaxFields = 32;

    struct Symbol {
        int exchange = 0;
        QByteArray code;
        uint32_t reference = 0, upper = 0, lower = 0; // in hundredths
        uint32_t move = 1; // one price step (pricelevels.h): the book's levels lie a step apart
        // A price table of two steps (pricelevels.h): the last price walks across its change.
        uint32_t stepAt = 0, upperMove = 0;
        bool rising = true;
        uint32_t open = 0, high = 0, low = 0, last = 0, bid = 0, ask = 0;
        uint32_t volume = 0, tickVolume = 0, time = 0;
        uint32_t bidSize = 0, askSize = 0;
        uint32_t marketOrderSize = 0;  // in hundredths, as a price field
        uint32_t marketOrderFlags = 0; // kMarketBid or kMarketAsk
        int64_t fixedFlags = -1;       // set by "quotes limits": flag word 38 of every update
        uint32_t delayFlags = 0;
        // The previous trading day's high, low (hundredths) and volume; for the two
        // whole-market indexes the day's estimated volume, in hundredths of a hundred million.
        uint32_t prevHigh = 0, prevLow = 0, prevVolume = 0, estimatedVolume = 0;
        // The book below the best bid and above the best ask (levels 2 to 5), and the sizes.
        uint32_t bid2 = 0, bid3 = 0, bid4 = 0, bid5 = 0, ask2 = 0, ask3 = 0, ask4 = 0, ask5 = 0;
        uint32_t bidSize2 = 0, bidSize3 = 0, bidSize4 = 0, bidSize5 = 0;
        uint32_t askSize2 = 0, askSize3 = 0, askSize4 = 0, askSize5 = 0;
        // The day's value traded (hundredths times lots), in thousands (field 9), the average
        // price of the day's trades (27) and the price to value a position at (53).
        uint64_t amount = 0;
        uint32_t turnover = 0, averagePrice = 0, currentPrice = 0;
        // Futures: the two derived levels.
        uint32_t derivedBid1 = 0, derivedBidSize1 = 0, derivedAsk1 = 0, derivedAskSize1 = 0;
        uint32_t derivedBid2 = 0, derivedBidSize2 = 0, derivedAsk2 = 0, derivedAskSize2 = 0;
        // A statistics symbol (marketstats.h): counts, no decimals, no trades.
        bool statistics = false;
        bool wholeMarket = false; // one of the two whole-market indexes (estimated volume)
        int decimals = kQuoteDecimals;
        uint32_t matchedLots = 0, matchedOrders = 0, pendingBuyLots = 0, pendingSellLots = 0;
        uint32_t pendingBuyOrders = 0, pendingSellOrders = 0;
        size_t number = 0; // position among the stream's symbols
        uint64_t steppedRound = 0;
        uint32_t tapeNumber = 0;
        uint32_t sent[2][kMaxFields] = {}; // last value sent to anyone, by table row
        uint32_t sentRows[2] = {};         // bit r: row r was ever sent
    };
    struct FieldRow {
        int id;
        uint32_t Symbol::*value;
        bool always; // sent in every frame (the trade mark)
    };

private:
    struct Subscription {
        Symbol* symbol;
        int kind;
        bool first = true;
        uint32_t sent[kMaxFields] = {}; // what this registration was last sent, by table row
    };
    struct Link {
        QPointer<Session> session;
        std::vector<Subscription> subs;
        std::unordered_map<uint64_t, size_t> byKey; // (symbol number, kind) -> position in subs
        std::vector<char> batch;                    // frames written this turn: its first `used` bytes
        size_t used = 0;
        qint64 waiting = 0; // bytes the socket held at the start of the turn
    };

    void registration(Session& session, const ClientFrame& frame);
    Symbol& symbol(int exchange, const QByteArray& code);
    // One update of the symbol at the market time now (hhmmss).
    // One trade; `weight` is the number of the live stream's updates it stands for (the day's
    // trades from the open are drawn sparser than the live ones and carry their volume and move).
    void step(Symbol& s, uint32_t now, int weight = 1);
    // The previous trading day from the symbol's day bars.
    void previousDay(Symbol& s);
    void fillDay(Symbol& s);
    // The day's notes that follow the trading: the trend of an interval-matched symbol and
    // the estimated volume of a whole-market index.
    void dayNotes(Symbol& s, uint32_t now);
    // Writes the subscription's frame at out (room for one whole frame); the bytes written
    // (0 when nothing changed).
    size_t writeFrame(Subscription& sub, char* out);
    void tick();
    void dropClosedLinks();

    QuoteServer& server_;
    uint32_t seed_;
    Twister random_;
    std::deque<Symbol> symbols_;              // addresses stay
    QHash<QByteArray, size_t> symbolIndex_;   // "<exchange>:<code>" -> position in symbols_
    std::vector<Link> links_;
    QTimer timer_;
    int rate_ = 4;
    bool running_ = true;
    bool fillFromOpen_ = false;
    uint64_t framesSent_ = 0;
    uint64_t round_ = 0;
    QElapsedTimer timeSent_;    // since the server time was last sent on a clock that is not the wall's pace
    TradeTape* tape_ = nullptr;
    TapeNumber tapeNumber_;
    Registered registered_;
};

} // namespace quotesim
