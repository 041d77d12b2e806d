#pragma once
// The demo server's live quotes: a client registers a symbol's quotes with a registration frame
// (main type 1: "<code>,0,ba5=<kind>,[sexc=<n>,]") and closes them with "<code>,-1,..."; while
// registered, the symbol's quotes stream to that client as quote frames of main type 1 (kind
// 0) or 5 (kind 1).
//
// Every symbol has a reference price derived from its code and the seed, and the day's limits
// 10% either side. Its last price walks at random by one or a few ticks, reflected at the
// limits; high, low, volume, tick volume, bid and ask follow. The first frame of a
// registration carries every field, later ones only what changed. Prices have two decimals.
//
// The rate is the number of updates per second for each registered symbol; 0 sends as fast as
// the link takes them (the socket's write buffer is kept filled).

#include "quoteserver.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace quotesim {

// Field ids of the stream (kind 0).
enum QuoteField : int {
    kOpen = 1, kHigh = 2, kLow = 3, kLast = 4, kReference = 5, kBid = 6, kAsk = 7,
    kVolume = 8, kTickVolume = 10, kTime = 15, kTradeMark = 20, kUpperLimit = 43, kLowerLimit = 44
};
// Field ids of kind 1: buy and sell order counts (integers).
enum QuoteField1 : int { kBuyOrders = 6, kSellOrders = 7 };

constexpr int kQuoteDecimals = 2;

class QuoteStream : public QObject {
public:
    explicit QuoteStream(QuoteServer& server, uint32_t seed = 1);

    void setRate(int perSecond);
    int rate() const { return rate_; }
    // Stops or restarts the updates (registrations are still answered).
    void setRunning(bool running);

    // The last value sent of every field of every symbol ("last <exch> <code> <kind> id=value
    // ..."), one report line per symbol and kind, then "last end <frames sent>".
    void reportLast() const;
    uint64_t framesSent() const { return framesSent_; }

    // Handles the control commands "quotes rate <n>", "quotes stop", "quotes start" and
    // "quotes last"; false for other words.
    bool command(const QList<QByteArray>& words);

    // Told of every trade: exchange, code, price, its volume, the day's running volume, the
    // side (1 at the ask) and the time of day (hhmmss).
    using TradeHook = std::function<void(int exchange, const QByteArray& code, uint32_t price, uint32_t own,
                                         uint32_t running, int side, uint32_t time)>;
    void onTrade(TradeHook hook) { onTrade_ = std::move(hook); }

private:
    struct Symbol {
        int exchange = 0;
        QByteArray code;
        uint32_t reference = 0, upper = 0, lower = 0; // in hundredths
        uint32_t open = 0, high = 0, low = 0, last = 0, bid = 0, ask = 0;
        uint32_t volume = 0, tickVolume = 0, buyOrders = 0, sellOrders = 0;
        std::map<int, uint32_t> sent[2]; // last value sent per field id, per kind
    };
    struct Subscription {
        QPointer<Session> session;
        Symbol* symbol;
        int kind;
        bool first = true;
    };

    void registration(Session& session, const ClientFrame& frame);
    Symbol& symbol(int exchange, const QByteArray& code);
    void step(Symbol& s);
    QByteArray frameFor(Subscription& sub);
    void tick();

    QuoteServer& server_;
    uint32_t seed_;
    std::mt19937 random_;
    std::map<std::pair<int, QByteArray>, Symbol> symbols_;
    std::vector<Subscription> subs_;
    QTimer timer_;
    int rate_ = 4;
    bool running_ = true;
    uint64_t framesSent_ = 0;
    uint32_t clock_ = 90000; // hhmmss of the stream's own clock
    TradeHook onTrade_;
};

} // namespace quotesim
