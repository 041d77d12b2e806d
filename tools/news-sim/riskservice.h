#pragma once
// The demo risk service: GET /risk/rank.php?CMD=<scrambled query>&TIME=HHMMSS, the query
// scrambled by wardex::ScrambleRiskQuery (its body percent-encoded). Two queries are known:
//   CMD=GETRISKRANK&RANK=HIGH|LOW   the group as UTF-8 lines "main#sub#code", one a commodity
//   CMD=GETRISK&&MEXCH=m&SEXCH=s&SYMBOL=code   "m#s#code#f,f,f,f,f,f,f;" with seven 0/1 flags
// The high group is the first main-board stocks of the demo market (main exchange 1 with no
// sub exchange, named with the data centre's 65535), the low group the ones after them. A commodity's flags follow from its code unless a set number of "1" flags is
// asked for. A query that cannot be read back gets 400, an unknown commodity 404; while the
// service is told to fail, every risk query gets 404.

#include "newspages.h"

#include <QByteArray>
#include <QList>

namespace newssim {

class RiskService {
public:
    static constexpr char kPath[] = "/risk/rank.php";
    static constexpr int kFlags = 7;

    explicit RiskService(const quotesim::Universe& market);

    // The answer to a request of the risk path (path and query as sent).
    NewsResponse answer(const QByteArray& target) const;

    // A control command ("risk fail", "risk ok", "risk light N|auto", "risk rank N"); the line
    // to report, or empty when the words are not a risk command.
    QByteArray command(const QList<QByteArray>& words);

    // The sub exchange a commodity is named with: the data centre's 65535 for a symbol without one.
    static int SubExchangeOf(const quotesim::USymbol& s);

    // The commodities of a group as served now.
    QList<const quotesim::USymbol*> group(bool high) const;

private:
    NewsResponse rank(const QByteArray& which) const;
    NewsResponse light(int mainExch, int subExch, const QByteArray& code) const;

    QList<const quotesim::USymbol*> stocks_;
    bool fail_ = false;
    int lightOnes_ = -1;   // -1: from the code
    int rankSize_ = 10;
};

} // namespace newssim
