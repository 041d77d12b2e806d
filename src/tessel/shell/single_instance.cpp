/*
 * Decides which process is the running instance and lets later starts reach it. The lock file
 * alone settles who is first; the local socket just carries a one-line request and its one-line
 * answer. acquire() plays both sides: the winner starts listening and serves requests in
 * onConnection, the loser connects as a client. The data root has a second, independent lock. Both
 * locks are held for as long as their QLockFile members live.
 */
#include "tessel/shell/single_instance.h"

#include "basic/md5.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QString>
#include <QThread>

namespace tessel {

namespace {

// With connections refused at once, 20 tries with 100 ms pauses give the other instance about 2
// seconds; tries that time out make it longer.
constexpr int kConnectTries = 20;         // the first instance may still be starting up
constexpr int kTryPauseMs = 100;
constexpr int kAnswerTimeoutMs = 2000;
const QByteArray kRaise = "raise\n";
const QByteArray kDone = "ok\n";

// Both live in the user's runtime folder: another user's copy of the same installation is not
// this user's running instance.
QString runtimeBase(const std::string& key)
{
    // The temporary folder stands in when the platform names no runtime folder. The folder must
    // exist before a lock file or socket can be made in it.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    return dir + QStringLiteral("/tessel-") + QString::fromStdString(key);
}

QString serverName(const std::string& key)
{
    return runtimeBase(key) + QStringLiteral(".sock");
}

QString lockPath(const std::string& key)
{
    return runtimeBase(key) + QStringLiteral(".lock");
}

} // namespace

std::string instanceKey(const std::string& programPath)
{
    // MD5HexW hashes UTF-16 text, so the UTF-8 path is widened first.
    const std::u16string wide = QString::fromStdString(programPath).toStdU16String();
    return QString::fromUtf16(MD5HexW(wide.c_str())).toStdString();
}

std::string instanceLockFile(const std::string& key)
{
    return lockPath(key).toStdString();
}

SingleInstance::SingleInstance(const std::string& programPath, QObject* parent)
    : QObject(parent), key_(instanceKey(programPath))
{
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Result SingleInstance::acquire()
{
    programLock_ = std::make_unique<QLockFile>(lockPath(key_));
    programLock_->setStaleLockTime(0);   // stale only when its process is gone
    // Does not wait for the lock. Only its holder may go on to remove the socket name: doing so
    // while another instance listens would cut that instance off.
    if (programLock_->tryLock(0)) {
        QLocalServer::removeServer(serverName(key_));   // left behind by a crashed run
        server_ = new QLocalServer(this);
        // Must be set before listen(), which applies the access rights to the socket.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        server_->listen(serverName(key_));
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
        return Result::First;
    }
    programLock_.reset();

    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(serverName(key_));
        if (socket.waitForConnected(kAnswerTimeoutMs)) {
            socket.write(kRaise);
            socket.waitForBytesWritten(kAnswerTimeoutMs);
            QElapsedTimer timer;
            timer.start();
            // Waits for a complete line, since the answer may arrive in pieces. The time is
            // checked only between waits, so data arriving at 1900 ms without a line end can start
            // another full wait and stretch this to nearly 4 seconds.
            while (!socket.canReadLine() && timer.elapsed() < kAnswerTimeoutMs && socket.waitForReadyRead(kAnswerTimeoutMs)) {
            }
            // An incomplete or different answer counts as none, and the next attempt opens a new
            // connection.
            if (socket.readLine() == kDone)
                return Result::RaisedOther;
        }
        QThread::msleep(kTryPauseMs);
    }
    return Result::Unreachable;
}

bool SingleInstance::lockDataRoot(const std::string& dataRoot)
{
    dataRootLock_ = std::make_unique<QLockFile>(QString::fromStdString(dataRoot) + QStringLiteral("Instance.lock"));
    dataRootLock_->setStaleLockTime(0);
    if (dataRootLock_->tryLock(0))
        return true;
    // Keeps the pointer null unless the lock is really held.
    dataRootLock_.reset();
    return false;
}

void SingleInstance::onConnection()
{
    // One newConnection signal may stand for several waiting clients, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == kRaise) {
                    // Directly connected slots have run by the time the answer goes out, so the
                    // other process ends only after the window was raised.
                    emit raiseRequested();
                    socket->write(kDone);
                    socket->flush();
                }
            }
        });
    }
}

} // namespace tessel
