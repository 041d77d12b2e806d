/*
 * Collects a request head from each accepted connection, routes it by path and sends one response
 * before closing. serve() runs again whenever bytes arrive and keeps its state in two properties
 * of the socket, the bytes so far and whether it has answered. The pages and the risk service are
 * borrowed, so both must outlive the server.
 */
#include "newsserver.h"

#include "newsmenu.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace newssim {

namespace {

constexpr qsizetype kMaxHead = 16 * 1024;

void reply(QTcpSocket* socket, const NewsResponse& r)
{
    socket->write("HTTP/1.0 " + QByteArray::number(r.status) + ' ' + r.reason + "\r\nContent-Type: " +
                  (r.html ? QByteArray("text/html; charset=utf-8") : QByteArray("text/plain; charset=utf-8")) +
                  "\r\nContent-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body);
    // Closes only after the pending bytes are written, so the reply is not cut short.
    socket->disconnectFromHost();
}

} // namespace

NewsServer::NewsServer(const NewsPages& pages, const RiskService* risk, QObject* parent)
    : QTcpServer(parent), pages_(pages), risk_(risk)
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        }
    });
}

void NewsServer::serve(QTcpSocket* socket)
{
    // Bytes that come after the answer, such as a request body, are read and dropped so that they
    // cannot cause a second reply.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0 && head.size() <= kMaxHead) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("answered", true);
    socket->setProperty("head", QVariant());
    // The second test catches a head that arrives complete but has its end past the limit.
    if (end < 0 || end > kMaxHead) {
        reply(socket, {400, "Bad Request", "request head too long\n", false});
        return;
    }
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    // Splitting at each single space means a doubled one gives an empty extra word, and the
    // request is refused.
    if (words.size() != 3 || !words[2].startsWith("HTTP/1.")) {
        reply(socket, {400, "Bad Request", "not an HTTP request\n", false});
        return;
    }
    // QByteArray::left(-1) is empty: a target without a query is its path.
    const QByteArray path = words[1].indexOf('?') < 0 ? words[1] : words[1].left(words[1].indexOf('?'));
    if (risk_ && path == RiskService::kPath)
        reply(socket, words[0] == "GET" ? risk_->answer(words[1])
                                         : NewsResponse{405, "Method Not Allowed", "only GET is served\n", false});
    else if (isNewsMenuPath(path))
        reply(socket, newsMenuPage(pages_, words[0], words[1], head.left(end), socket->localPort()));
    else
        reply(socket, pages_.answer(words[0], words[1], requestHeader(head.left(end), "Accept-Language")));
}

} // namespace newssim
