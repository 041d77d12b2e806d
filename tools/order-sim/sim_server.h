#pragma once
// The demo order server: a TCP server on loopback that speaks the server side of the order
// protocol (frames, scrambled bodies, checksums), logs the demo accounts in, sends heartbeats
// and takes their echoes; its order book accepts, changes, cancels and fills the accounts' orders
// at the demo quote server's prices (or at prices of its own) and reports every step. It can be told to drop its links, stall, or send damaged frames.
// One thread runs the whole server; the controls below are safe from any thread.

#include "brokel/wire/frame.h"
#include "brokel/wire/tag_table.h"
#include "market_time.h"
#include "order_book.h"
#include "price_feed.h"
#include "reference_feed.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace ordersim {

// Kinds of damaged frames the server can be told to send.
enum class Damage { Checksum, FrameLength, BodyLength, BeginString, TagPastTable, CountPastData, OverLong };
std::optional<Damage> damageFromName(std::string_view name);
std::vector<std::string_view> damageNames();
// A damaged frame of that kind (built around a heartbeat where the kind needs a body).
std::string damagedFrame(Damage kind, int date, int time);

struct SimOptions {
    uint16_t port = 0;         // 0 picks a free port
    std::string password;      // the demo accounts' password
    int heartbeatMs = 10000;   // 0: no heartbeats of its own
    int matchMs = 1000;        // prices move and orders fill this often; 0: only when told
    int maxLot = 0;            // most lots one order fills per pass; 0: all that remains
    uint32_t seed = 20240102;  // of the price feed
    // The demo quote server's price service (tools/quote-sim/priceservice.h): the prices come
    // from there; 0: the server's own.
    uint16_t quotePort = 0;
    std::string hostName = "order-sim";
    // Told of every order, change and cancellation the server takes, on the server's thread, one
    // line each with the request's fields and what became of it:
    //   "order <branch>-<account> <key number> <side> <symbol> <quantity> <price> <price kind> ok|refused"
    //   "change <branch>-<account> <key number> <quantity> <price> <price kind> ok|refused"
    //   "cancel <branch>-<account> <key number> ok|refused"
    // (the price as sent, a price code such as "D0" included; a refusal followed by ": " and its
    // reason).
    std::function<void(const std::string&)> onRequest;
    // Told of every plain body the server receives, on the server's thread, as it arrives
    // (before it is answered).
    std::function<void(const std::string&)> onBody;
};

class OrderSimServer {
public:
    explicit OrderSimServer(SimOptions options);
    ~OrderSimServer();
    OrderSimServer(const OrderSimServer&) = delete;
    OrderSimServer& operator=(const OrderSimServer&) = delete;

    // Listens on 127.0.0.1 and starts the server thread; returns the port, 0 on failure.
    uint16_t start();
    void stop();
    uint16_t port() const { return port_; }

    void dropLinks();
    // Neither reads nor writes for the time given (a hung server).
    void stall(int ms);
    void sendDamaged(Damage kind);
    void sendHeartbeat();
    // From now on the heartbeats say this date (yyyymmdd) and time of day (hhmmss) and no other,
    // as a server whose clock was set and stands still (a time of 0: a server with no time to
    // give). Reports keep the market's time.
    void holdClock(int date, int time);
    // A plain body, framed, to every connection.
    void sendBody(std::string body);
    // Bytes as they stand, to every connection.
    void sendRaw(std::string bytes);

    // Sets a symbol's price, then fills what became marketable (at most maxLot per order, 0: all).
    void setPrice(const std::string& symbol, double price);
    void matchNow(int maxLot);
    // The next new order of a logged account is refused by the exchange gateway: it gets an
    // entrust error (8-7) naming the order's serial and this message instead of a report.
    void failNextOrder(std::string message);
    // The values a risk query (2-2) is answered with (by default grade 2, "P", 1).
    void setRiskAnswer(RiskValues values);

    // Plain bodies received so far, in arrival order over all connections.
    std::vector<std::string> receivedBodies() const;
    bool waitForBody(const std::function<bool(const std::string&)>& match, int timeoutMs) const;
    int connectionCount() const { return connections_; }
    int acceptedCount() const { return accepted_; }

private:
    struct Connection;
    void run();
    void post(std::function<void()> task);
    void runTasks();
    void acceptOne();
    bool readFrom(Connection& c);
    void writeTo(Connection& c);
    void close(Connection& c);
    void handleFrame(Connection& c, const char* frame, std::size_t length);
    void handleBody(Connection& c, std::string body);
    void answerLogin(Connection& c, const brokel::wire::TagTable& body);
    void answerOrder(Connection& c, const brokel::wire::TagTable& body);
    // One line of the request log (SimOptions::onRequest).
    void logRequest(const brokel::wire::TagTable& tags, const OrderAccount& account, char action,
                    const std::string& keyNo, bool ok, const std::string& reason) const;
    OrderChange changeOf(const brokel::wire::TagTable& body) const;
    void deliver(Report report);
    void send(Connection& c, const Report& report, bool history);
    void answerReports(Connection& c, const brokel::wire::TagTable& body);
    void answerForeignReports(Connection& c, const brokel::wire::TagTable& body);
    void answerPositions(Connection& c, const brokel::wire::TagTable& body);
    void answerHistory(Connection& c, const brokel::wire::TagTable& body);
    // Stamps a report with the market's time, "HHMMSS.mmm", never the same twice, and with the
    // time its order was entered.
    void stamp(Report& report);
    // A plain body framed at the market's time of day.
    std::string framed(std::string body) const;
    Connection* connectionOf(const OrderAccount& account);
    void queueBody(Connection& c, std::string body);
    void broadcast(const std::string& bytes);
    std::string heartbeatBody() const;

    SimOptions options_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> accepted_{0};

    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;

    mutable std::mutex bodiesMutex_;
    mutable std::condition_variable bodiesChanged_;
    std::vector<std::string> bodies_;

    // Server-thread state.
    std::map<int, std::unique_ptr<Connection>> open_;
    int64_t stallUntil_ = 0;
    int64_t nextHeartbeat_ = 0;
    int64_t nextMatch_ = 0;
    std::map<std::string, std::vector<Report>> history_; // the reports of each order, as sent
    static constexpr int64_t kSessionLapMs = 60 * 1000;
    int64_t lastStamp_ = 0;
    mutable MarketTime time_;
    std::optional<std::string> nextOrderError_;
    std::optional<std::pair<int, int>> heldClock_;   // the date and time heartbeats say (holdClock)
    RiskValues riskAnswer_;
    PriceFeed feed_;
    OrderBook book_{feed_};
};

} // namespace ordersim
