// The foreign futures market of the demo: main exchange 30, sub exchange 2, with a decimal
// contract (an equity index future in quarter points, two decimals), a fractional one (a note
// future in 32nds, whose numerator the price carries in its two decimal digits: 112.05 is
// 112 5/32) and one whose tick changes with its price (a mid-cap index future in half points
// below 100 and whole points from 100, one decimal). They trade round the clock and sit under
// their own root of the order windows' "NAT_QTE" set, one class each, beside the overseas stocks.
#include "universe.h"

namespace quotesim {

namespace {

constexpr int kForeignSgrp = 48;
constexpr int kDecimalTable = 8, kFractionTable = 9, kSteppedTable = 10;

} // namespace

void Universe::makeForeignFutures()
{
    exchanges_.push_back({kForeignExchange, kForeignSubExchange, "Overseas Futures Exchange", -5, 5});
    // Tables valid whatever day the demo runs on: the 32nds table must be found to show 32nds.
    constexpr int sd = 20000101, ed = 20991231;
    priceTables_.push_back({kForeignExchange, kDecimalTable, "index quarter points", "0:1000000:0.25:", 10, 2, 2, 2, sd,
                            ed, options_.start});
    priceTables_.push_back({kForeignExchange, kFractionTable, "32nds", "0:1000000:0.01:", 32, 2, 2, 0, sd, ed,
                            options_.start});
    priceTables_.push_back({kForeignExchange, kSteppedTable, "half points below 100", "0:100:0.5:100:1000000:1:", 10, 1,
                            1, 1, sd, ed, options_.start});
    for (const int table : {kDecimalTable, kFractionTable, kSteppedTable})
        sessions_.push_back({kForeignExchange, table, "", "", "800:2400|0:500|adjtd=1|", "overseas day and night", sd, ed, options_.start});

    // One listed month, the same whatever the demo's date, so that the order server (which
    // knows these contracts by code) and the quote server agree: OEI2612, OTN2612 and OMC2612.
    constexpr int month = 202612;
    const struct {
        const char* comn;
        const char* name;
        int table;
        double bet;
        const char* groupName;
    } contracts[] = {{kForeignDecimalComn, "Overseas Equity Index", kDecimalTable, 50, "Index Futures"},
                     {kForeignFractionComn, "Overseas Ten-Year Note", kFractionTable, 1000, "Interest Rate Futures"},
                     {kForeignSteppedComn, "Overseas Mid-Cap Index", kSteppedTable, 20, "Mid-Cap Futures"}};
    int seq = static_cast<int>(groups_.size()) + 1;
    groups_.push_back({kForeignExchange, 2, kForeignSgrp, -1, 2, seq++, 0, "Overseas Futures", "NAT_QTE|", {}, options_.start});
    int groupId = 7001;
    for (const auto& c : contracts) {
        contracts_.push_back({c.comn, c.name, kForeignExchange, kForeignSubExchange, 1, tradingDate_, c.bet, "USD",
                              c.bet * 200, c.bet * 160, c.bet * 150, "", options_.start});
        USymbol s{};
        s.kind = SymbolKind::Future;
        s.exch = kForeignExchange;
        s.sexc = kForeignSubExchange;
        s.code = QByteArray(c.comn) + QByteArray::number(month % 10000);
        s.name = QByteArray(c.name) + ' ' + QByteArray::number(month % 100);
        s.comn = c.comn;
        s.setm = QByteArray::number(month) + '-';
        s.eprc = "1";
        s.prctp = c.table;
        s.unit = 1;
        s.updated = options_.start;
        symbols_.push_back(s);
        groups_.push_back({kForeignExchange, 2, kForeignSgrp, groupId++, 2, seq++, 0, c.groupName, "NAT_QTE|",
                           {static_cast<int>(symbols_.size()) - 1}, options_.start});
    }
}

} // namespace quotesim
