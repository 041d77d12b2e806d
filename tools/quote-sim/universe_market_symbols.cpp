// The market symbols of the demo market: the sector indexes and the continuous index future that
// the six-market intraday view shows beside the two board indexes, with trading notes for the
// intraday view's side list. The continuous future names the market index as its related
// symbol, so an intraday chart of it can overlay the index. The sector indexes have no trading
// unit: they cannot be ordered; the order windows' index class lists them beside the others.

#include "universe.h"

namespace quotesim {

namespace {

// The price table and session number of the continuous future.
constexpr int kContinuousFutureTable = 6;

} // namespace

void Universe::makeMarketSymbols()
{
    const struct {
        const char* code;
        const char16_t* name;
        const char16_t* notes;
    } indexes[] = {{"2300", u"電子類加權", u"上市類股指數:電子工業"},
                   {"2800", u"金融類加權", u"上市類股指數:金融保險"},
                   {"TWINFE", u"未含金電指數", u"上市類股指數:不含金融電子"}};
    for (const auto& [code, name, notes] : indexes) {
        USymbol s{};
        s.kind = SymbolKind::Index;
        s.exch = 1;
        s.sexc = 0;
        s.code = code;
        s.name = Big5(QString::fromUtf16(name));
        s.eprc = "0.01";
        s.prctp = 2;
        s.unit = 0; // an index is not traded
        s.updated = options_.start;
        symbols_.push_back(s);
        seconds_.push_back({s.code, s.exch, s.sexc, 0, Big5(QString::fromUtf16(notes)), {}, options_.start});
        for (UGroup& g : groups_)
            if (g.sset.contains("TWX_O4TGRP|") && g.grpid != -1 && !g.members.isEmpty() &&
                symbols_[g.members.front()].kind == SymbolKind::Index)
                g.members.push_back(static_cast<int>(symbols_.size()) - 1);
    }

    // The continuous future: always the nearest month, a commodity of its own on sub exchange 2.
    const int month = NearMonth(tradingDate_);
    USymbol fitx{};
    fitx.kind = SymbolKind::Future;
    fitx.exch = 2;
    fitx.sexc = 2;
    fitx.code = "FITX";
    fitx.name = Big5(QString::fromUtf16(u"台指期連續"));
    fitx.comn = "FITX";
    fitx.setm = QByteArray::number(month) + '-';
    fitx.eprc = "1";
    fitx.prctp = kContinuousFutureTable;
    fitx.unit = 1;
    fitx.updated = options_.start;
    symbols_.push_back(fitx);
    contracts_.push_back({"FITX", Big5(QString::fromUtf16(u"台指期連續")), 2, 2, 1, tradingDate_, 200, "TWD",
                          200 * 18000 * 0.12, 200 * 18000 * 0.09, 200 * 18000 * 0.08, "1:0:999999:1;", options_.start});
    // It follows the day session only, in index points like the other futures.
    const int sd = tradingDate_ / 10000 * 10000 + 101;
    const int ed = tradingDate_ / 10000 * 10000 + 1231;
    priceTables_.push_back({2, kContinuousFutureTable, "continuous future points", "0:1000000:1:", 10, 0, 0, 0, sd, ed,
                            options_.start});
    sessions_.push_back({2, kContinuousFutureTable, "", "", "845:1345|", "day", sd, ed, options_.start});
    seconds_.push_back({fitx.code, fitx.exch, fitx.sexc, 0,
                        Big5(QString::fromUtf16(u"近月連續:每點200元:結算日轉倉")), {}, options_.start});
}

} // namespace quotesim
