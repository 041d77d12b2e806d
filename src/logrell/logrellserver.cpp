#include "logrell/logrellserver.h"

#include "logrell/logrecord.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string CountText(const char* what, size_t count)
{
    return std::string(what) + std::to_string(count);
}

} // namespace

LogrellServer::~LogrellServer()
{
    Stop();
}

LogrellServer::RecordCallback LogrellServer::SetRecordCallback(RecordCallback callback,
                                                               uint32_t user)
{
    return recordCallback.Set(callback, user);
}

void LogrellServer::SetKeepAliveInterval(std::chrono::milliseconds interval)
{
    std::lock_guard lock(stopMutex);
    keepAliveInterval = interval;
}

bool LogrellServer::ListenAddress(uint32_t* hostAddress)
{
    const char* setting = std::getenv("TESSEL_LOG_SERVER_ADDRESS");
    if (!setting || !*setting) {
        *hostAddress = INADDR_LOOPBACK;
        return true;
    }
    in_addr parsed{};
    if (inet_pton(AF_INET, setting, &parsed) != 1)
        return false;
    *hostAddress = ntohl(parsed.s_addr);
    return true;
}

bool LogrellServer::IsRunning() const
{
    std::lock_guard lock(clientsMutex);
    return active;
}

int LogrellServer::ClientCount() const
{
    std::lock_guard lock(clientsMutex);
    return static_cast<int>(clients.size());
}

bool LogrellServer::Start(uint16_t port)
{
    std::unique_lock lock(clientsMutex);
    if (active)
        return false;
    uint32_t hostAddress = 0;
    if (!ListenAddress(&hostAddress))
        return false;
    if (Create(AF_INET, SOCK_STREAM, 0) != 0 || !BindListen(port, hostAddress))
        return false;
    active = true;
    running = true;
    sending = true;
    startedThreads = 0;
    acceptThread = std::thread([this] {
        ThreadStarted("AcceptThread Run");
        AcceptLoop();
    });
    sendThread = std::thread([this] {
        ThreadStarted("SendThread Run");
        SendLoop();
    });
    keepAliveThread = std::thread([this] {
        ThreadStarted("RadioThread Run");
        KeepAliveLoop();
    });
    lock.unlock();
    // The start returns once all three threads have queued their start line, so those lines
    // come before anything a client sends.
    std::unique_lock stopLock(stopMutex);
    stateChanged.wait(stopLock, [this] { return startedThreads == 3; });
    return true;
}

void LogrellServer::Stop()
{
    {
        std::lock_guard lock(clientsMutex);
        if (!active)
            return;
    }
    Close(kNoSocket); // ends the accept loop
    acceptThread.join();
    {
        std::lock_guard lock(stopMutex);
        running = false;
    }
    stateChanged.notify_all();
    // The keep-alive thread disconnects the clients; once it has ended nothing queues any more,
    // and the send thread hands the rest of the queue to the callback before it ends.
    keepAliveThread.join();
    {
        std::lock_guard lock(queueMutex);
        sending = false;
    }
    queueChanged.notify_all();
    sendThread.join();
    std::lock_guard lock(clientsMutex);
    active = false;
}

void LogrellServer::ThreadStarted(const char* status)
{
    QueueStatus(status);
    {
        std::lock_guard lock(stopMutex);
        ++startedThreads;
    }
    stateChanged.notify_all();
}

void LogrellServer::Queue(std::string record)
{
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(record));
    }
    queueChanged.notify_one();
}

void LogrellServer::QueueStatus(const std::string& text)
{
    Queue(BuildLogStatusRecord(text));
}

void LogrellServer::AcceptLoop()
{
    for (;;) {
        sockaddr_in peer{};
        const KtSocketHandle s = Accept(&peer);
        if (s == kInvalidSocket)
            return; // the listening socket was closed
        std::lock_guard lock(clientsMutex);
        Client& client = clients.emplace_back();
        client.peer = peer;
        client.socket = s;
        // Queued before the reader starts, so that it comes before the reader's own line.
        QueueStatus(CountText("1 User Check In UserCount:", clients.size()));
        client.reader = std::thread([this, &client] { ReadClient(&client); });
    }
}

void LogrellServer::ReadClient(Client* client)
{
    QueueStatus("One ClientThread Run");
    KtSocketServer link; // owns no socket: a failed read closes nothing of the server's
    const KtSocketHandle s = client->socket;
    std::string record;
    for (;;) {
        LogRecordHead head{};
        if (link.ReceiveAllFrom(&head, sizeof(head), s, 0) != sizeof(head))
            break;
        if (head.length == kLogRecordHeadSize)
            continue; // a keep-alive
        if (head.length < kLogRecordHeadSize)
            break;
        record.assign(reinterpret_cast<const char*>(&head), sizeof(head));
        record.resize(head.length);
        const int bodyLength = head.length - kLogRecordHeadSize;
        if (link.ReceiveAllFrom(record.data() + sizeof(head), bodyLength, s, 0) != bodyLength)
            break;
        if (!IsValidLogRecord(record.data(), static_cast<int>(record.size())))
            break;
        Queue(record);
    }
    // The peer sees its connection end now; the socket itself is closed when the keep-alive
    // thread removes this client.
    ::shutdown(s, SHUT_RDWR);
    client->ended = true;
}

void LogrellServer::SendLoop()
{
    std::unique_lock lock(queueMutex);
    for (;;) {
        if (!queue.empty()) {
            const std::string record = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            recordCallback(record.data(), static_cast<int>(record.size()));
            lock.lock();
            continue;
        }
        if (!sending)
            return; // the queue is drained
        queueChanged.wait_for(lock, std::chrono::milliseconds(500));
    }
}

std::list<LogrellServer::Client>::iterator LogrellServer::RemoveClient(std::list<Client>::iterator it)
{
    if (it->reader.joinable())
        it->reader.join();
    ::close(it->socket);
    return clients.erase(it);
}

void LogrellServer::KeepAliveLoop()
{
    static const unsigned char keepAlive[4] = {0, 0, 0, 0};
    // Runs after the start has stored every thread.
    { std::lock_guard lock(clientsMutex); }
    KtSocketServer link; // owns no socket
    for (;;) {
        {
            std::lock_guard lock(clientsMutex);
            for (auto it = clients.begin(); it != clients.end();) {
                if (it->ended) {
                    it = RemoveClient(it);
                    QueueStatus(CountText("1 User Out UserCount:", clients.size()));
                    continue;
                }
                // A client that cannot take 4 bytes is gone: its reader ends, the next pass
                // removes it.
                if (link.SendTo(keepAlive, sizeof(keepAlive), it->socket, 0) != sizeof(keepAlive))
                    ::shutdown(it->socket, SHUT_RDWR);
                ++it;
            }
        }
        std::unique_lock lock(stopMutex);
        if (stateChanged.wait_for(lock, keepAliveInterval, [this] { return !running; }))
            break;
    }
    std::lock_guard lock(clientsMutex);
    while (!clients.empty()) {
        ::shutdown(clients.front().socket, SHUT_RDWR); // ends its reader, if it still runs
        RemoveClient(clients.begin());
        QueueStatus(CountText("1 User Close UserCount:", clients.size()));
    }
}
