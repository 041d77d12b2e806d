#pragma once
// The demo market's last prices for the demo order server, so that its fills are at prices the
// terminal shows. A plain line service on loopback: each request line "last <exchange> <code>"
// is answered with "<exchange> <code> <price> <decimals> <upper> <lower>": the last price and the
// day's limit-up and limit-down prices as the quotes carry them (integers, `decimals` digits
// after the point), so that an order at a limit price rests where the exchange would put it; a
// line it cannot read with "error <line>". A code
// is letters, digits and '.', '-' or '_', at most 31 characters; a line longer than 80 bytes
// closes the link. The line "clock" is answered with "clock <milliseconds> <speed>": the market
// clock's local date and time as milliseconds since 1970 and its pace, so that the order server
// keeps the quotes' time of day.

#include <QByteArray>
#include <QTcpServer>

#include <functional>

namespace quotesim {

class MarketClock;
class QuoteStream;

class PriceService : public QObject {
public:
    PriceService(QuoteStream& stream, const MarketClock& clock);

    bool listen(quint16 port); // on 127.0.0.1; 0 picks a free port
    quint16 port() const { return server_.serverPort(); }

    // The answer to one request line (without its end of line).
    QByteArray answer(const QByteArray& line);

private:
    QuoteStream& stream_;
    const MarketClock& clock_;
    QTcpServer server_;
};

} // namespace quotesim
