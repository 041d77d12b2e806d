#pragma once
// The demo order server's reference data: the market list, field descriptions, futures and
// options classes, symbol tables and tick sizes it answers the reference queries with, each
// table with the serial of its last change, and the exchange states, risk and branch notices
// and compressed symbol file it can send.

#include "brokel/wire/tag_table.h"

#include <optional>
#include <string>
#include <vector>

namespace ordersim {

// The serial every demo table but the symbol tables carries; a query with this serial or a later
// one gets no rows.
inline constexpr const char* kReferenceStamp = "20240102090000";
inline constexpr int kClassDate = 20240102;
// The day the demo market trades on: today's local date (yyyymmdd). The exchange states and the
// symbol tables carry it, so a confirmation shows today as its trading date.
int TradingDate();
// The symbol tables' serial, "<trading date>090000": their futures and options are the demo
// market's current months, so a terminal that kept an earlier day's tables asks for them anew.
std::string SymbolTableStamp();
// The codes of the stocks of the symbol table of market 1, in its order.
std::vector<std::string> DemoStockCodes();
// The foreign futures market and its sub exchange.
inline constexpr int kForeignMarket = 30, kForeignSub = 2;

// The values of a risk notice (2-2): the grade ("Risk", tag 262; none: the notice carries no
// grade), the unit type ("UType", 191: its fifth character is the unit word; empty: the terminal
// says shares in its own language) and the unit ("Unit", 189: the shares of one trading unit).
struct RiskValues {
    std::optional<std::string> risk = "2";
    std::string unitType;
    std::string unit = "1000";
};

// The bodies that answer one reference query (class 2), in order; none for other queries. A risk
// query is answered with `risk`, for the market, sub market and symbol it asked about.
std::vector<std::string> answerReference(const brokel::wire::TagTable& query, const RiskValues& risk = {});

// An exchange state (21-1): market, kind, TranType letter (0: none), state, commodity or "ALL".
std::string exchangeStateBody(int market, int kind, char tranType, int state, const std::string& extraType,
                              const std::string& message = {});
// The exchange states the server sends after a login: both markets trading, the stock market
// for each of its trade letters, the futures market for futures ('T') and options ('O').
std::vector<std::string> exchangeStatesAfterLogin();
// A risk notice for a symbol of a market and sub market; a sub market below 0 or 65535 (none)
// is written 65535, as the exchange list writes the main board.
std::string riskNoticeBody(int market, const std::string& symbol, const RiskValues& values, long subMarket = 0);
std::string branchNoticeBody(const std::string& branch, const std::string& company);

// The symbol table of a market as the frames of a compressed symbol file: gzip bytes, no ','
// among them (a frame's body cannot carry one).
std::string symbolFileGzip(int market);
// The 13-1, 13-2 (chunks of at most 1500 bytes) and 13-3 bodies that send a gzip file.
std::vector<std::string> symbolFileBodies(const std::string& gzip);

} // namespace ordersim
