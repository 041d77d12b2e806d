#pragma once
// The demo server's order book: it accepts, changes, cancels and fills orders of the logged
// accounts against the prices of its feed. Every operation gives the reports the server sends.

#include "price_feed.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ordersim {

struct OrderAccount {
    std::string branch;
    std::string account;
    char type = 0;
};

struct NewOrder {
    OrderAccount account;
    std::string symbol;
    int mExch = 0;
    int sExch = 0;
    char side = 0;          // 'B' or 'S'
    double price = 0;       // 0: at the market
    bool market = false;    // came with a price code in place of a price
    std::string priceCode = "S0";  // a market order's price code as its reports give it back: "M0", "D0", "S0", "T0"
    int qty = 0;
    char tran = 0;
    char oType = 0;
    std::string priceKind;  // "LMT", "MKT" ...
    std::string orderInfo;  // the client's own serial (tag 195)
    std::string fordt;      // the condition (tag 101): "ROD", "IOC", "FOK", "OCO", "STI", "FAK"
    double stopPrice = 0;   // the trigger of an "STI" order (tag 216)
    // A combination's second leg (tag 103 "O_<symbol>_<side>_<qty>") and its kind '1' to '5'
    // (position 6 of the order code, tag 102); empty and ' ' for a single order.
    std::string symbol2;
    char side2 = ' ';
    char mtType = ' ';
    // The order code (tag 102) and second-leg text (tag 103) as they came: a two-leg order's
    // reports carry both back, so the client knows both legs.
    std::string orderCode;
    std::string leg2Text;
    bool combination() const { return !symbol2.empty() && mtType >= '1' && mtType <= '5'; }
    // An order at the day's limit-up ("M0") or limit-down ("D0") price: a limit order at that
    // price, as the exchange takes it. A limit-up buy or a limit-down sell meets the market at
    // once; a limit-down buy or a limit-up sell rests until the market reaches its limit.
    bool atLimitPrice() const { return market && (priceCode == "M0" || priceCode == "D0") && !combination(); }
    // Filled at whatever the market gives, the moment it is placed.
    bool atMarket() const { return market && !atLimitPrice(); }
    int denominator = 0;    // a fractional price's denominator (tag 54), 0 for a decimal one
};

struct BookOrder {
    NewOrder request;
    std::string keyNo;
    std::string orderNo;
    double price = 0;     // the limit: as ordered, or the limit price of an order at one; 0 at the market
    int qty = 0;          // order quantity after changes
    int matched = 0;
    int cancelled = 0;
    bool armed = true;    // false: an "STI" order waiting for its trigger
    int remaining() const { return qty - matched - cancelled; }
    bool working() const { return remaining() > 0; }
};

// A change of a working order: a new price for what remains, and/or the quantity that stays
// working (lower than what remains; 0 takes all of it away).
struct OrderChange {
    std::optional<double> price;   // with market: at the market
    bool market = false;
    std::string priceCode;         // with market: its price code ("M0", "D0", "S0", "T0")
    std::string priceKind;         // the price kind of the new price ("LMT", "MKT" ...)
    std::optional<int> quantity;
};

struct Report {
    enum class Kind { Order, Deal } kind = Kind::Order;
    char action = 'I';       // 'I' new, 'C' change, 'D' cancel
    bool ok = true;
    std::string message;
    BookOrder order;         // the order after the operation
    int changedQty = 0;      // quantity taken away by a change or cancel
    bool priceChanged = false; // a change that gave the order a new price (tag 192 'Y')
    int dealQty = 0;
    double dealPrice = 0;
    int dealSeq = 0;
    std::string stamp;       // the time the server reported it, "HHMMSS.mmm"
    std::string entered;     // the time of the order's first report, "HHMMSS.mmm"
};

class OrderBook {
public:
    explicit OrderBook(PriceFeed& feed) : feed_(feed) {}

    Report place(const NewOrder& order);
    // Gives what remains a new price and/or lowers the quantity that stays working.
    Report change(const OrderAccount& account, const std::string& keyNo, const OrderChange& change);
    Report cancel(const OrderAccount& account, const std::string& keyNo);
    // Fills marketable orders at the feed's prices, at most maxLot each per pass (0: no limit).
    // A trigger order ("STI") takes part from the pass in which the price reaches its trigger.
    std::vector<Report> match(int maxLot = 0);
    // Whether what an order leaves after its first pass is cancelled ("IOC", "FOK", "FAK").
    static bool Immediate(const NewOrder& order);

    const BookOrder* find(const std::string& keyNo) const;
    const std::map<std::string, BookOrder>& orders() const { return orders_; }

private:
    Report refuse(char action, const std::string& message, const BookOrder* order = nullptr) const;
    // The price an order's limit stands at: the day's limit price for a limit price code.
    double limitOf(const NewOrder& request, double price);
    BookOrder* findOwned(const OrderAccount& account, const std::string& keyNo);
    // The account's order while it still works; else null, with the refusal to send.
    BookOrder* workingOrder(const OrderAccount& account, const std::string& keyNo, char action, Report& refusal);

    PriceFeed& feed_;
    std::map<std::string, BookOrder> orders_;
    int nextKey_ = 1;
    int nextDeal_ = 1;
};

} // namespace ordersim
