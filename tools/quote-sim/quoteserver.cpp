#include "quoteserver.h"

#include "logintext.h"

#include <QElapsedTimer>

#include <cstdio>
#include <sys/socket.h>

namespace quotesim {

constexpr int kLoginMainType = 6;
constexpr int kLoginAccepted = 25;
constexpr int kLoginRefused = 1;

// The login answer: after the sub type one byte, then the text.
QByteArray loginReplyBody(const QByteArray& text)
{
    return QByteArray(1, '\x01') + text;
}

Session::Session(QuoteServer& server, QTcpSocket* socket) : QObject(socket), server_(server), socket_(socket)
{
    connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        server_.forget(this);
        socket_->deleteLater();
    });
}

void Session::send(const char* bytes, qsizetype n)
{
    if (server_.stalled() || socket_->state() != QAbstractSocket::ConnectedState)
        return;
    // While nothing waits in the socket's own buffer the bytes go straight to the link (same
    // order): a batch of quotes is not copied into that buffer first. What the link does not
    // take now, and any error, is left to the socket.
    if (socket_->bytesToWrite() == 0) {
        const ssize_t sent =
            ::send(int(socket_->socketDescriptor()), bytes, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes += sent;
            n -= sent;
        }
    }
    if (n > 0)
        socket_->write(bytes, n);
}

void Session::close()
{
    socket_->abort();
}

void Session::onReadyRead()
{
    // A long run of requests (a whole market registered at once, each symbol's day filled) can
    // keep the server busy for seconds on a loaded machine. A live server is not silent that
    // long while it works: the client's watchdog would take the link for dead. It sends the
    // time between requests once a second of work has passed.
    constexpr qint64 kKeepAliveMs = 1000;
    QElapsedTimer busy;
    busy.start();
    buffer_.append(socket_->readAll());
    while (auto frame = takeClientFrame(buffer_)) {
        if (server_.stalled()) continue; // a stalled server reads and ignores
        handle(*frame);
        if (loggedIn_ && busy.elapsed() >= kKeepAliveMs) {
            server_.sendServerTime(*this);
            busy.restart();
        }
    }
}

void Session::handle(const ClientFrame& frame)
{
    if (frame.mainType == kLoginMainType) {
        handleLogin(frame);
        return;
    }
    server_.dispatch(*this, frame);
}

void Session::handleLogin(const ClientFrame& frame)
{
    const auto login = readLogin(frame.rest);
    if (!login) {
        QuoteServer::report("login unreadable");
        return;
    }
    if (!server_.answerLogins()) {
        QuoteServer::report("login ignored user=" + login->user);
        return;
    }
    if (server_.accounts().accepts(login->user, login->password)) {
        loggedIn_ = true;
        user_ = login->user;
        QuoteServer::report("login ok user=" + login->user + " software=" + login->software);
        send(serverFrame(14, kLoginAccepted, loginReplyBody("OK")));
        server_.sendServerTime(*this);
        // The account's level (record 017-002): 2 lets the demo user open every interface
        // window (the JSON service console, the script window, the automatic-order window).
        send(serverFrame(17, 2, "upgrd=2,bact=N,"));
    } else {
        // The password is never echoed, not even to the log of the server.
        QuoteServer::report("login refused user=" + login->user);
        send(serverFrame(14, kLoginRefused, loginReplyBody("Login failed: unknown user or wrong password")));
    }
}

QuoteServer::QuoteServer(Accounts accounts, QObject* parent) : QObject(parent), accounts_(std::move(accounts))
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            sessions_.append(new Session(*this, socket));
            report("connected");
        }
    });
}

// The client sockets are children of the listening server, which dies after the session list:
// a socket still open would report its end into a list that no longer exists. Close them
// first, while everything they report to is alive.
QuoteServer::~QuoteServer()
{
    const QList<Session*> all = sessions_;
    for (Session* s : all) s->close();
}

bool QuoteServer::listen(quint16 port)
{
    return server_.listen(QHostAddress::LocalHost, port);
}

void QuoteServer::dropAll()
{
    const QList<Session*> all = sessions_;
    for (Session* s : all) s->close();
    report("dropped");
}

void QuoteServer::broadcast(const QByteArray& bytes)
{
    for (Session* s : sessions_) s->send(bytes);
}

void QuoteServer::sendDamaged()
{
    // Each piece is damaged in its own way and sent on its own; the control must drop them
    // all and stay in step for the good frame after them.
    QByteArray damaged;
    damaged.append("\xFF\x00", 2);                 // length 0
    damaged.append("\xFF\x01", 2);                 // length 1
    damaged.append("\xFF\x02\x00", 3);             // length 2
    damaged.append("\xFF\x03\x00", 3);             // length 3
    damaged.append("\xFF\x06\x00\x10\x01\x00", 6); // no 0xFE at its end
    broadcast(damaged);
    report("sent damaged");
}

void QuoteServer::sendFileTransfer(const QByteArray& content)
{
    const QByteArray packed = gzip(content);
    broadcast(serverFrame(15, 7, QByteArray("\0\0", 2) + "quotes.gz\x01" + QByteArray::number(packed.size()) + "\x01"));
    constexpr int kChunk = 200;
    for (qsizetype at = 0; at < packed.size(); at += kChunk) {
        broadcast(serverFrame(15, 8, QByteArray("\0\0", 2) + packed.mid(at, kChunk)));
    }
    broadcast(serverFrame(15, 9, QByteArray("\0\0", 2)));
    report("sent file " + QByteArray::number(packed.size()));
}

void QuoteServer::sendServerTime(Session& session)
{
    const QByteArray body = QByteArray::number(clock_.hhmmss()).rightJustified(6, '0') + '\x01' +
                            QByteArray::number(clock_.yyyymmdd()) + '\x01';
    // The time frame's body follows the main type directly; its "sub type" is the first digit.
    QByteArray frame = serverFrame(16, body[0], body.mid(1));
    session.send(frame);
}

void QuoteServer::broadcastServerTime(bool quiet)
{
    for (Session* s : sessions_) sendServerTime(*s);
    if (!quiet)
        report("sent time");
}

void QuoteServer::dispatch(Session& session, const ClientFrame& frame)
{
    report("request main=" + QByteArray::number(frame.mainType) + " exc=" + QByteArray::number(frame.third) +
           " rest=" + frame.rest.toHex());
    auto it = handlers_.find(frame.mainType);
    if (it != handlers_.end() && session.loggedIn()) {
        it->second(session, frame);
    }
}

void QuoteServer::forget(Session* session)
{
    sessions_.removeAll(session);
    report("disconnected");
}

void QuoteServer::report(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace quotesim
