#pragma once
// A margin gateway on loopback for the trial tests: it keeps the target of every request
// ("/gateway/index.phtml?GetMargin&...") and answers each with the next queued body, at once
// or, while held, only when the test releases it.

#include "basic/ktregistry.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace ordertest {

class MarginGateway {
public:
    MarginGateway()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray head = s->readAll();
                    if (!head.contains("\r\n\r\n"))
                        return;
                    targets.push_back(QString::fromLatin1(head.split(' ').value(1)));
                    waiting_.push_back(s);
                    if (!hold)
                        release();
                });
            }
        });
    }
    ~MarginGateway() { KtRegistry(u"Order\\Link").WriteString(u"MarginGateway", u""); }

    // Makes this gateway the configured one.
    void configure() const
    {
        KtRegistry(u"Order\\Link").WriteString(u"MarginGateway",
                                               QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()).toStdU16String());
    }
    // Answers the oldest waiting request with the next body ("" when none is queued).
    void release()
    {
        if (waiting_.isEmpty())
            return;
        QPointer<QTcpSocket> s = waiting_.takeFirst();
        const QByteArray body = answers.isEmpty() ? QByteArray() : answers.takeFirst();
        if (!s)
            return;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    int waiting() const { return static_cast<int>(waiting_.size()); }

    QList<QByteArray> answers;   // the bodies of the next answers, in order
    QStringList targets;         // every request's target
    bool hold = false;

private:
    QTcpServer server_;
    QList<QPointer<QTcpSocket>> waiting_;
};

// The values of a request's query in order, keys with their values ("ftype=1", ...).
inline QStringList queryOf(const QString& target)
{
    const qsizetype at = target.indexOf(QLatin1Char('?'));
    return at < 0 ? QStringList() : target.mid(at + 1).split(QLatin1Char('&'));
}

} // namespace ordertest
