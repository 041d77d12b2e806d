#pragma once
// A small HTTP server for the page-engine tests: answers every GET with a page whose title is
// the path asked for (or the body a test gives) and records the paths it was asked for.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace platform::testing {

class LoopbackPages : public QTcpServer {
public:
    // The page of a path; empty: the default page.
    std::function<QByteArray(const QByteArray& path)> body;
    QList<QByteArray> paths;

    explicit LoopbackPages(const QHostAddress& on = QHostAddress::LocalHost)
    {
        listen(on);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray path = s->readAll().split(' ').value(1);
                    paths << path;
                    QByteArray page = body ? body(path) : QByteArray();
                    if (page.isEmpty())
                        page = "<html><head><title>" + path + "</title></head><body>page " + path + "</body></html>";
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                             QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString address(const char* path, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(serverPort()).arg(QString::fromLatin1(path));
    }
};

} // namespace platform::testing
