#pragma once
// The demo server's answers to history requests (client main type 2):
//   "<code>,<period>,<gap>,<from date>,<from time>,<to date>,240000,<sexc>,rdkarg=2,tckflag=1,"
// Day bars (16), week (17) and month (18) bars made from them; ticks (10) and minute bars
// (15, gap minutes) of the day are the trades the live quotes have made. The answer is a start frame, data frames
// of records each ended by field 59, and two end frames (the client completes the request at
// the second).

#include "historydata.h"
#include "quoteserver.h"
#include "quotestream.h"

#include <map>
#include <vector>

#include <QByteArray>
#include <QList>

namespace quotesim {

class HistoryServer {
public:
    explicit HistoryServer(uint32_t seed = 1) : seed_(seed) {}
    // Installs the handler of main type 2 on the server and has the stream keep its trades on
    // this server's tape.
    void attach(QuoteServer& server, QuoteStream& stream);
    // A symbol's number on the trade tape (given when missing).
    uint32_t tapeNumber(int exchange, const QByteArray& code);
    // Keeps one trade of the day, with the book it left.
    void trade(int exchange, const QByteArray& code, uint32_t price, uint32_t own, uint32_t running, int side,
               uint32_t time, TradeBook book = {});
    // The frames that answer one request; empty for a request that cannot be read.
    QList<QByteArray> answer(const ClientFrame& frame) const;
private:
    uint32_t seed_;
    std::map<std::pair<int, QByteArray>, uint32_t> numbers_;
    TradeTape tape_;
};

} // namespace quotesim
