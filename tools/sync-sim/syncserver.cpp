/*
 * Receives frames over loopback TCP and answers them from the state kept for each connection.
 * onReadable gathers bytes in the peer's buffer, cuts out whole frames and hands their pairs to
 * handleFrame, which either sends back a stored configuration or collects an upload. An upload
 * runs by its counter: 0 opens it, positive values add data, a negative one checks the size and
 * stores. The upload's fields stay in the peer between frames, so later frames need not repeat the
 * names. Both kinds of transfer end in finish, which closes the connection.
 */
#include "syncserver.h"

#include "quonda/cloudsync/cloudframe.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <cstdio>

namespace syncsim {

using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Now14()
{
    return QDateTime::currentDateTime().toString("yyyyMMddhhmmss").toStdString();
}

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

SyncServer::SyncServer(Storage& storage, DigestMode digest, bool shortData)
    : storage_(storage), digest_(digest), shortData_(shortData)
{
    connect(&server_, &QTcpServer::newConnection, this, &SyncServer::onConnection);
}

bool SyncServer::listen(quint16 port)
{
    // Loopback only, so other machines cannot connect; port 0 lets the system choose, and port()
    // then tells which.
    return server_.listen(QHostAddress::LocalHost, port);
}

void SyncServer::onConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The peer must be in the table before readyRead can fire, as onReadable ignores a socket
        // it cannot find there.
        peers_.insert(socket, Peer{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            peers_.remove(socket);
            // The socket itself is emitting this signal, so it is deleted later, from the event
            // loop.
            socket->deleteLater();
        });
    }
}

void SyncServer::send(QTcpSocket* socket, const Fields& fields)
{
    const std::string frame = cloudsync::BuildFrame(fields);
    socket->write(frame.data(), static_cast<qint64>(frame.size()));
}

void SyncServer::finish(QTcpSocket* socket)
{
    socket->flush();
    socket->disconnectFromHost();
}

void SyncServer::onReadable(QTcpSocket* socket)
{
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;
    it->buffer += socket->readAll();
    std::vector<cloudsync::FrameField> fields;
    for (;;) {
        size_t start = 0, end = 0;
        const auto result = cloudsync::ScanFrame(std::string_view(it->buffer.constData(), it->buffer.size()), fields, start, end);
        if (result == cloudsync::ScanResult::Damaged) {
            std::printf("damaged frame\n");
            std::fflush(stdout);
            socket->abort();
            return;
        }
        if (result == cloudsync::ScanResult::Incomplete) {
            // Drops what lies before start and keeps the rest, which is scanned again with the
            // next bytes.
            it->buffer.remove(0, static_cast<qsizetype>(start));
            return;
        }
        Fields pairs;
        for (auto& f : fields) pairs.emplace_back(f.key, std::move(f.value));
        it->buffer.remove(0, static_cast<qsizetype>(end));
        handleFrame(socket, *it, pairs);
        // handleFrame may have closed the connection, and with it removed the peer, so this asks
        // the socket and not the peer entry.
        if (socket->state() != QAbstractSocket::ConnectedState) return;
    }
}

void SyncServer::handleFrame(QTcpSocket* socket, Peer& peer, const Fields& fields)
{
    std::string mt, st, scnt, dt;
    Upload& up = peer.upload;
    // A repeated key takes its last value and unknown keys are skipped. The zero put before fsize
    // makes an empty value read as 0.
    for (const auto& [key, value] : fields) {
        if (key == "mt") mt = Lower(value);
        else if (key == "st") st = Lower(value);
        else if (key == "scnt") scnt = value;
        else if (key == "compid") up.compid = Bytes(value);
        else if (key == "softn") up.softn = Bytes(value);
        else if (key == "user") up.user = Bytes(value);
        else if (key == "fn") up.fn = Bytes(value);
        else if (key == "fsize") up.fsize = std::stoll("0" + value);
        else if (key == "dt") dt = value;
    }
    if (st == "reqcfgd") {
        sendDownload(socket, up.compid, up.softn, up.user);
        return;
    }
    if (st != "sndcfgu" && st != "sndlog") return;
    const std::string reply = st == "sndcfgu" ? "rcvcfgu" : "rcvlog";
    // A missing or non-numeric scnt reads as 0 and so opens the upload afresh.
    const int counter = std::atoi(scnt.c_str());
    if (counter == 0) {
        up.mt = Bytes(mt);
        up.data.clear();
        send(socket, {{"mt", mt}, {"st", reply}, {"scnt", "0"}, {"fsize", std::to_string(up.fsize)}});
    } else if (counter > 0) {
        // trdsz is the running total: after pieces of 1023 and 500 bytes the replies say 1023,
        // then 1523.
        up.data += Bytes(dt);
        send(socket, {{"mt", mt}, {"st", reply}, {"scnt", scnt}, {"trdsz", std::to_string(up.data.size())}});
    } else {
        const bool complete = up.data.size() == up.fsize;
        // A wrong size skips the store call, so nothing is written; code 3 then reports the size,
        // code 4 a failed store.
        const bool stored = complete && (st == "sndcfgu" ? storage_.StoreConfig(up.compid, up.softn, up.user, up.fn, up.data)
                                                         : storage_.StoreLog(up.compid, up.softn, up.user, up.fn, up.data));
        if (!stored) {
            send(socket, {{"mt", mt}, {"st", reply}, {"code", complete ? "4" : "3"},
                          {"msg", complete ? "cannot store the file" : "size differs from fsize"}});
        } else {
            std::printf("stored %s %s %s %s %lld\n", up.compid.constData(), up.softn.constData(), up.user.constData(),
                        up.fn.constData(), static_cast<long long>(up.data.size()));
            std::fflush(stdout);
            send(socket, {{"mt", mt}, {"st", reply}, {"scnt", "-1"}, {"fsize", std::to_string(up.fsize)}, {"xtime", Now14()}});
        }
        // Reset before finish, since disconnecting can remove the peer that up refers to.
        up = Upload{};
        finish(socket);
    }
}

void SyncServer::sendDownload(QTcpSocket* socket, const QByteArray& compid, const QByteArray& softn, const QByteArray& user)
{
    const auto config = storage_.LoadConfig(compid, softn, user);
    if (!config) {
        send(socket, {{"mt", "cfgsys"}, {"st", "rcvcfgd"}, {"code", "2"}, {"msg", "no configuration stored"}});
        finish(socket);
        return;
    }
    const QByteArray& data = config->content;
    // With shortData_ 2500 bytes are announced as 2600, yet go out as pieces of 1023, 1023 and
    // 454.
    const std::string fsize = std::to_string(data.size() + (shortData_ ? 100 : 0));
    const std::string time = Now14();
    send(socket, {{"mt", "cfgsys"}, {"st", "rcvcfgd"}, {"scnt", "0"}, {"fn", config->fileName.toStdString()},
                  {"fsize", fsize}, {"xtime", time}});
    int counter = 1;
    for (qsizetype pos = 0; pos < data.size(); ++counter) {
        const qsizetype n = std::min<qsizetype>(1023, data.size() - pos);
        send(socket, {{"mt", "cfgsys"}, {"st", "rcvcfgd"}, {"scnt", std::to_string(counter)}, {"dln", std::to_string(n)},
                      {"dt", std::string(data.constData() + pos, static_cast<size_t>(n))}});
        pos += n;
    }
    QByteArray md5 = QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
    // Changing one hex digit, 0 to 1 or any other to 0, keeps the digest well formed but surely
    // different.
    if (digest_ == DigestMode::Wrong) md5[0] = md5[0] == '0' ? '1' : '0';
    Fields last{{"mt", "cfgsys"}, {"st", "rcvcfgd"}, {"scnt", "-1"}, {"fsize", fsize}};
    if (digest_ != DigestMode::None) last.emplace_back("md5", md5.toStdString());
    last.emplace_back("xtime", time);
    send(socket, last);
    finish(socket);
}

} // namespace syncsim
