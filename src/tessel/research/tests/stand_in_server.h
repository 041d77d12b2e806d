#pragma once
// An HTTP server stand-in on loopback for the research feed's downloads: it records what it is
// asked and answers each request with `body` and `head` (extra header lines); while held,
// requests wait unanswered until released.

#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace researchtest {

class StandInServer : public QTcpServer {
public:
    StandInServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { take(socket); });
        });
    }
    void release()
    {
        held = false;
        for (QTcpSocket* socket : std::exchange(waiting_, {}))
            answer(socket);
    }

    QByteArray body;
    QByteArray head;
    bool held = false;
    QList<QByteArray> events; // "in <target>" / "out <target>"

private:
    void take(QTcpSocket* socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n") || socket->property("target").isValid())
            return;
        socket->setProperty("target", request.left(request.indexOf("\r\n")).split(' ').value(1));
        events << "in " + socket->property("target").toByteArray();
        if (held)
            waiting_ << socket;
        else
            answer(socket);
    }
    void answer(QTcpSocket* socket)
    {
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n" + head + "Connection: close\r\n\r\n");
        for (qsizetype at = 0; at < body.size() && socket->state() == QAbstractSocket::ConnectedState; at += 1 << 20)
            socket->write(body.mid(at, 1 << 20));
        socket->disconnectFromHost();
        events << "out " + socket->property("target").toByteArray();
    }
    QList<QTcpSocket*> waiting_;
};

inline QString baseOf(const QTcpServer& server) { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

} // namespace researchtest
