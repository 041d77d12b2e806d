#pragma once
// The demo quote server's market: a generated but realistic set of basics records, the same
// for the same seed and options.
//
// Exchanges: 1 a stock exchange (its second board is sub exchange 4), 2 a futures exchange,
// 3 an overseas stock market. Stocks of exchange 1 have traditional-Chinese names, those of
// exchange 3 English ones; index symbols of exchange 1; index futures and stock futures of
// exchange 2 with their months; an options chain per index future (calls and puts around the
// index level for each month). Besides the symbols: contracts, price tables, trading sessions,
// classification groups with their members, ex-rights events, second symbol records and quote
// ids. The terminal's class tree and option bar find their groups under set keys (universe_sets.cpp):
// classes (group id -1) and their groups for the stock and futures sets, and option groups
// whose members span every listed month and one weekly series; warrants on a few stocks and the
// after-hours futures for the option bar (universe_option_bar_sets.cpp).
//
// Every record carries the time it last changed, so that a server can answer "what changed
// since" requests. Advance() moves the market on between two logins: it changes, deletes and
// adds some symbols, stamped with the new time.
//
// Texts are kept as the server sends them: 8-bit, names in code page 950 (Big5).

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <random>

namespace quotesim {

// The foreign futures market: its exchange and sub exchange, and its three commodities (the
// third's tick changes with its price).
constexpr int kForeignExchange = 30, kForeignSubExchange = 2;
constexpr char kForeignDecimalComn[] = "OEI", kForeignFractionComn[] = "OTN", kForeignSteppedComn[] = "OMC";

struct UniverseOptions {
    uint32_t seed = 1;
    int stocks = 3000;         // listed stocks of exchanges 1 and 3 together
    int overseasShare = 20;    // per cent of them on exchange 3
    int futureMonths = 4;      // months listed per future
    int strikesPerSide = 8;    // option strikes below and above the index level
    int64_t start = 1704153600; // time of the first version (2024-01-02 00:00 UTC)
};

struct UExchange {
    int exch;
    int sexc;              // -1: none
    QByteArray name;       // Big5
    int tmzone;
    int seq;
};

enum class SymbolKind { Stock, Index, Future, Option, Warrant };

struct USymbol {
    SymbolKind kind;
    int exch;
    int sexc;              // -1: none
    QByteArray code;
    QByteArray name;       // Big5 or English
    QByteArray comn;       // commodity (futures and options), else empty
    QByteArray poc;        // "C" or "P" for options
    QByteArray setm;       // "yyyymm-" for futures and options
    QByteArray eprc;       // strike or reference price text
    int prctp;
    int unit;
    int grp;
    int ldate;             // last trading day yyyymmdd, 0 for none
    int64_t updated;
    bool deleted = false;
};

struct UContract {
    QByteArray comn;
    QByteArray name;
    int exch;
    int sexc;
    int tp;                // 1 future, 2 option
    int date;              // yyyymmdd
    double bet;            // point value
    QByteArray curr;
    double cmr, mcmr, fmr; // margins
    QByteArray underlying;
    int64_t updated;
};

struct UPriceTable {
    int exch;
    int prctp;
    QByteArray cmt;
    QByteArray fmtprc;     // "0:1000000:0.01:..." triples {lower, upper, step}, each number ended by ':'
    int decp, dp, showdp, dpfmt;
    int sd, ed;            // yyyymmdd
    int64_t updated;
};

struct USession {
    int exch;
    int prctp;
    QByteArray sno;
    QByteArray comn;
    QByteArray trdtm;      // "900:1330|"
    QByteArray cmt;
    int sd, ed;
    int64_t updated;
};

struct UGroup {
    int exch;
    int grptp, sgrp, grpid, qtetp, seq, fcode;
    QByteArray name;       // Big5 or English
    QByteArray sset;
    QList<int> members;    // indexes into symbols()
    int64_t updated;
};

struct UDividend {
    QByteArray code;
    int exch;
    int date;              // ex-rights date yyyymmdd
    double value, a, b, c, d;
    int64_t updated;
};

struct USecond {
    QByteArray code;
    int exch, sexc;
    uint32_t issue;
    QByteArray sinf;
    QByteArray rsno;       // related commodities "code:code:..." (universe_tools.cpp)
    int64_t updated;
    QByteArray scgp = {};  // the industry (Big5)
};

struct UQuoteId {
    QByteArray code;
    int exch;
    QByteArray qsid, idna;
    int udate;
    int64_t updated;
    int sexc = -1;                // -1: none
    QByteArray trdppl = {}, trdtel = {};   // a recommending broker's contact (Big5) and telephone
};

// The second board's first stocks carry the buy and sell quotes of recommending brokers
// (brokerbook.h); each such stock has kBrokersPerStock brokers, quote ids "B1" to "B6".
constexpr int kBrokerStocks = 3, kBrokersPerStock = 6;
// The main board's first stocks each have the kRelatedPerStock stocks after them as related
// commodities (a second symbol record's "rsno").
constexpr int kRelatedStocks = 2, kRelatedPerStock = 3;

class Universe {
public:
    explicit Universe(const UniverseOptions& options = {});

    const QList<UExchange>& exchanges() const { return exchanges_; }
    const QList<USymbol>& symbols() const { return symbols_; }
    const QList<UContract>& contracts() const { return contracts_; }
    const QList<UPriceTable>& priceTables() const { return priceTables_; }
    const QList<USession>& sessions() const { return sessions_; }
    const QList<UGroup>& groups() const { return groups_; }
    const QList<UDividend>& dividends() const { return dividends_; }
    const QList<USecond>& seconds() const { return seconds_; }
    const QList<UQuoteId>& quoteIds() const { return quoteIds_; }
    // The stocks with brokers' quotes (universe_tools.cpp).
    const QList<QByteArray>& brokerStocks() const { return brokerStocks_; }

    // The time of the current version: the latest change.
    int64_t version() const { return version_; }
    // The trading date of the current version (yyyymmdd).
    int tradingDate() const { return tradingDate_; }

    // The next version, `seconds` later: `changes` symbols get new names, `deletions` are
    // deleted and `additions` stocks are listed. Returns the new version time.
    int64_t Advance(int changes, int deletions, int additions, int64_t seconds = 86400);

private:
    void makeExchanges();
    void makeStocks();
    void makeIndices();
    void makeDerivatives();
    void makeTables();
    void makeGroups();
    void makeExtras();
    void makeBrokers();         // universe_tools.cpp, from makeExtras
    void makeRelated();         // universe_tools.cpp, from makeExtras
    void makeWeeklyOptions();   // universe_sets.cpp
    void makeClassSets();       // universe_sets.cpp
    void makeTradeClassSets();  // universe_trade_sets.cpp
    void makeIndexSets();       // universe_index_sets.cpp
    void makeMarketSymbols();   // universe_market_symbols.cpp
    void makeSpreadFutures();   // universe_spreads.cpp
    void makeForeignFutures();  // universe_foreign.cpp
    void makeEmergingGold();    // universe_emerging_gold.cpp
    void makeOptionBarSets();   // universe_option_bar_sets.cpp
    USymbol makeStock(int exch, int sexc, int number);
    QByteArray stockName(int exch);

    UniverseOptions options_;
    std::mt19937 random_;
    int64_t version_;
    int tradingDate_;
    int nextStockNumber_ = 0;
    QList<UExchange> exchanges_;
    QList<USymbol> symbols_;
    QList<UContract> contracts_;
    QList<UPriceTable> priceTables_;
    QList<USession> sessions_;
    QList<UGroup> groups_;
    QList<UDividend> dividends_;
    QList<USecond> seconds_;
    QList<UQuoteId> quoteIds_;
    QList<QByteArray> brokerStocks_;
};

// The month n months after yyyymm (yyyymm).
int AddMonths(int yyyymm, int n);
// The third Wednesday of a month, the last trading day of the index futures and options of that
// month (yyyymmdd).
int SettlementDay(int yyyymm);
// The first month still trading on a day (yyyymmdd): the day's own month up to its settlement
// day, the month after it from the next day on.
int NearMonth(int yyyymmdd);
// yyyymmdd of a time (UTC) and the time of yyyymmdd 00:00 UTC.
int DateOf(int64_t t);
// The date itself on a weekday, else the Friday before it (yyyymmdd).
int LastWeekday(const QDate& date);
int64_t TimeOfDate(int yyyymmdd);
// A text in code page 950.
QByteArray Big5(const QString& text);

} // namespace quotesim
