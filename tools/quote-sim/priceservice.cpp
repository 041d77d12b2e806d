/*
 * Answers text requests on loopback, one line each, with a symbol's last price and limits or with
 * the market clock's time and pace. The constructor wires every new connection so that complete
 * lines go through answer() in order and the replies return on the same socket. The stream and the
 * clock are held by reference and must outlive the service.
 */
#include "priceservice.h"

#include "marketclock.h"
#include "quotestream.h"

#include <QTcpSocket>

namespace quotesim {

namespace {

constexpr qsizetype kMaxLine = 80, kMaxCode = 31;

bool plainCode(const QByteArray& code)
{
    if (code.isEmpty() || code.size() > kMaxCode)
        return false;
    for (const char c : code)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    return true;
}

} // namespace

PriceService::PriceService(QuoteStream& stream, const MarketClock& clock) : stream_(stream), clock_(clock)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // The listening server owns its sockets as children; without this, closed ones would
            // pile up until it dies.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine(kMaxLine + 2).trimmed();
                    socket->write(answer(line) + '\n');
                }
                // What is left here has no line end yet; a short rest waits for more bytes.
                if (socket->bytesAvailable() > kMaxLine)
                    socket->abort(); // no line end where one should be: not a client of ours
            });
        }
    });
}

bool PriceService::listen(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port);
}

QByteArray PriceService::answer(const QByteArray& line)
{
    if (line == "clock")
        return "clock " + QByteArray::number(clock_.nowMs()) + ' ' + QByteArray::number(clock_.speed());
    const QList<QByteArray> words = line.split(' ');
    bool ok = false;
    // value(1) yields an empty array for a one-word line, so ok turns false instead of an index
    // running out of range.
    const int exchange = words.value(1).toInt(&ok);
    if (words.size() != 3 || words[0] != "last" || !ok || exchange < 0 || exchange > 255 || !plainCode(words[2]))
        return "error " + line.left(kMaxLine);
    const QuoteStream::Last last = stream_.last(exchange, words[2]);
    return QByteArray::number(exchange) + ' ' + words[2] + ' ' + QByteArray::number(last.price) + ' ' +
           QByteArray::number(last.decimals) + ' ' + QByteArray::number(last.upper) + ' ' +
           QByteArray::number(last.lower);
}

} // namespace quotesim
