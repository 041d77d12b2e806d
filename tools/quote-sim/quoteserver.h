#pragma once
// The demo quote server: a TCP server on loopback that speaks the server side of the quote
// protocol. It checks logins against its demo accounts, answers them, sends the server time,
// and answers requests through a table of handlers by client main type, so basics, quotes and
// history can be added as handlers without touching the session code.
//
// Test controls (see main.cpp): drop every link, stall (send nothing, answer nothing), resume,
// send damaged frames, send raw bytes or a file transfer.

#include "accounts.h"
#include "serverframe.h"

#include <QByteArray>
#include "marketclock.h"

#include <QDateTime>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>

namespace quotesim {

class QuoteServer;

// One client link.
class Session : public QObject {
public:
    Session(QuoteServer& server, QTcpSocket* socket);

    void send(const QByteArray& bytes) { send(bytes.constData(), bytes.size()); } // held back while the server stalls
    void send(const char* bytes, qsizetype n);
    void close();
    bool loggedIn() const { return loggedIn_; }
    const QByteArray& user() const { return user_; }
    qint64 pending() const { return socket_->bytesToWrite(); } // bytes not yet handed to the link

private:
    void onReadyRead();
    void handle(const ClientFrame& frame);
    void handleLogin(const ClientFrame& frame);

    QuoteServer& server_;
    QTcpSocket* socket_;
    QByteArray buffer_;
    bool loggedIn_ = false;
    QByteArray user_;
};

class QuoteServer : public QObject {
public:
    using Handler = std::function<void(Session&, const ClientFrame&)>;

    explicit QuoteServer(Accounts accounts, QObject* parent = nullptr);
    ~QuoteServer() override;

    bool listen(quint16 port); // on 127.0.0.1; 0 picks a free port
    quint16 port() const { return server_.serverPort(); }

    // Requests by client main type; unknown types are only logged.
    void setHandler(int mainType, Handler handler) { handlers_[mainType] = std::move(handler); }

    // Test controls.
    void dropAll();
    void setStalled(bool stalled) { stalled_ = stalled; }
    bool stalled() const { return stalled_; }
    void setAnswerLogins(bool answer) { answerLogins_ = answer; }
    void broadcast(const QByteArray& bytes);
    void sendDamaged();
    void sendFileTransfer(const QByteArray& content);
    // The market clock's date and time to one client, and to every client (reported, unless quiet).
    void sendServerTime(Session& session);
    void broadcastServerTime(bool quiet = false);
    // The one clock of trades, minute bars and the server time.
    MarketClock& clock() { return clock_; }

    // The session side.
    const Accounts& accounts() const { return accounts_; }
    bool answerLogins() const { return answerLogins_; }
    void dispatch(Session& session, const ClientFrame& frame);
    void forget(Session* session);
    // One line per event on stdout, for whoever drives the server.
    static void report(const QByteArray& line);

private:
    QTcpServer server_;
    Accounts accounts_;
    QList<Session*> sessions_;
    std::map<int, Handler> handlers_;
    bool stalled_ = false;
    bool answerLogins_ = true;
    MarketClock clock_;
};

} // namespace quotesim
