#pragma once
// The demo cloud-sync server: accepts uploads of configuration and log files and serves the
// stored configuration back, speaking the frames of the data centre's cloud sync. One transfer
// per connection; the server closes the connection after the transfer's last frame.
//
// Faults for tests: the digest of a download can be sent wrong or left out, and a download can
// announce more bytes than it sends.

#include "storage.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

namespace syncsim {

enum class DigestMode { Good, Wrong, None };

class SyncServer : public QObject {
public:
    SyncServer(Storage& storage, DigestMode digest, bool shortData);
    bool listen(quint16 port);
    quint16 port() const { return server_.serverPort(); }

private:
    struct Upload {
        QByteArray mt, compid, softn, user, fn;
        qint64 fsize = 0;
        QByteArray data;
    };
    struct Peer {
        QByteArray buffer;
        Upload upload;
    };

    void onConnection();
    void onReadable(QTcpSocket* socket);
    void handleFrame(QTcpSocket* socket, Peer& peer, const std::vector<std::pair<std::string, std::string>>& fields);
    void sendDownload(QTcpSocket* socket, const QByteArray& compid, const QByteArray& softn, const QByteArray& user);
    static void send(QTcpSocket* socket, const std::vector<std::pair<std::string, std::string>>& fields);
    static void finish(QTcpSocket* socket);

    Storage& storage_;
    DigestMode digest_;
    bool shortData_;
    QTcpServer server_;
    QHash<QTcpSocket*, Peer> peers_;
};

} // namespace syncsim
