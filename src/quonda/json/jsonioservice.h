#pragma once
// JsonIOService: the data centre's local JSON service. Programs on this machine connect over
// TCP, receive the greeting {"Login":"Ok"}, send requests that register ("Type" not 0) or
// release ("Type" 0) symbols,
//
//   {"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"2330"},"Cmd[2]":{...},"FID":[4,6,7]}
//
// and then receive one line per quote update of every symbol they registered:
//
//   {"1-65535-2330":[502.5,502.0,503.0,...]}\n
//
// with one value per field id of the client's field list (integers for integer fields). On
// close every client gets {"Login":"Off"}.
//
// Threads: an accept thread, one reading thread per client and one writing thread. A client
// thread only cuts its bytes into requests and parses them (strictly; a request that does not
// parse is dropped and changes nothing); the requests themselves run on the owner's thread (the
// control window), which the owner is woken to through its wake-up function, so quote
// registrations and the pushes never run beside the owner's own work. A push formats the quote
// line once per distinct field list and only queues it: the writing thread sends each client's
// queue in as few writes as it can, so the owner's thread never waits for a socket. A client
// whose queue does not drain for the send time-out, or grows past kMaxQueuedBytes, is ended.
//
// Locks: lock_ guards the clients, their subscriptions and field lists and the pending requests;
// queueLock_ (taken inside lock_, never the other way round) guards the queues alone. The writing
// thread takes only queueLock_, for as long as a swap of buffers, and works from its own copy of
// the client list, renewed when a client comes or goes: a push formats its lines without keeping
// the writer waiting, and wakes it only when it sleeps. A woken writer first yields its CPU, so
// that a run of pushes on the same CPU goes out in one write.

#include "logrell/ktsocketserver.h"

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jsonsvc {

// What the service needs of the data centre. Every function runs on the owner's thread.
struct QuoteSource {
    // Registers (type not 0) the quotes of a symbol and returns the registration handle (0 when
    // that failed), or releases them (type 0).
    std::function<int64_t(int exc, int sExc, const std::string& symbol, int type)> Register;
    // A field's value of a registration; isInteger tells how to write it.
    std::function<double(int64_t handle, int fieldId, bool* isInteger)> FieldValue;
    // The member name of a registration's quote object, "<main exchange>-<sub exchange>-<code>".
    std::function<std::string(int64_t handle)> QuoteName;
    // Asks the owner's thread to call RunPending soon; called on client threads.
    std::function<void()> Wake;
};

class JsonIOService : public KtSocketServer {
public:
    static constexpr int kMaxRegistrations = 50;
    static constexpr std::size_t kMaxQueuedBytes = 16u << 20;
    static constexpr const char* kDefaultFields = "{\"FID\":[6,7,4,10,8,18,1,2,3,5]}";

    explicit JsonIOService(QuoteSource source);
    ~JsonIOService() override;

    // Listens on port (0: a free one) of address (IPv4 dotted text; loopback when empty). false
    // while the service runs or when the port cannot be bound.
    bool Open(uint16_t port, const std::string& address = {});
    // Says goodbye to every client, ends every thread and stops listening. The result of closing
    // the listening socket.
    int Close();
    bool IsOpen() const;
    uint16_t Port() const;

    // The number of clients served at once; a connection beyond it is closed at once.
    void SetMaxClients(int count) { maxClients_ = count < 1 ? 1 : count; }
    int MaxClients() const { return maxClients_; }
    // How long a client's queue may go without draining before the client is ended.
    void SetSendTimeoutMs(int ms) { sendTimeoutMs_ = ms; }

    // Sends the quote object of a registration to every client subscribed to it. Owner's thread.
    // Takes no lock while no client is connected.
    void PushQuote(int64_t handle);
    // Runs the requests the client threads have parsed. Owner's thread.
    void RunPending();

    int ClientCount() const;
    // Requests dropped because they did not parse as a JSON object.
    uint64_t BadRequests() const { return badRequests_; }

private:
    struct Client {
        ~Client();
        uint64_t id = 0;
        KtSocketHandle socket = kNoSocket; // closed when the last holder lets go
        sockaddr_in peer{};
        std::thread thread;
        bool ended = false;                   // its reading thread has finished (under lock_)
        int registrations = 0;
        std::vector<int> fields;              // this client's field ids
        std::map<std::string, int64_t> byKey; // "Exc:%d-sExc:%d-Sym:%s" -> registration
        std::map<int64_t, std::string> byHandle;
        std::string queued;                   // waiting for the writing thread (under queueLock_)
        bool stopped = false;                 // takes no more bytes: ended, or not taking its data (queueLock_)
        // The writing thread's own: the bytes being sent, how many went, when they last moved.
        std::string sending;
        std::size_t sent = 0;
        bool broken = false;
        std::chrono::steady_clock::time_point lastProgress;
    };
    using ClientPtr = std::shared_ptr<Client>;
    struct Pending {
        uint64_t client;
        Json::Value request;
    };

    void acceptLoop();
    void clientLoop(Client* client);
    void writerLoop();
    bool takeQueues(const std::vector<ClientPtr>& clients, std::vector<ClientPtr>& active);
    void writeSome(const std::vector<ClientPtr>& active, std::vector<Client*>& blocked);
    void endStalled(const std::vector<ClientPtr>& active);
    void handleRequest(Client& client, const Json::Value& request);
    void appendQuoteLine(std::string& out, const std::vector<int>& fields, int64_t handle, const std::string& name) const;
    // Under queueLock_: adds text to a client's queue; true when the writing thread sleeps and
    // must be woken (after queueLock_ is let go).
    bool queueLocked(Client& client, std::string_view text);
    // Takes queueLock_, queues and wakes the writing thread as needed.
    void queueText(Client& client, std::string_view text);
    void stopQueue(Client& client);
    void reapFinished();
    Client* findClient(uint64_t id);

    QuoteSource source_;
    mutable std::recursive_mutex lock_; // clients, their subscriptions and field lists, pending
    std::mutex queueLock_;              // the clients' queues, the writer's state below
    std::condition_variable writerWake_;
    std::list<ClientPtr> clients_;
    std::list<ClientPtr> finished_; // ended client threads, to be joined
    std::deque<Pending> pending_;
    std::thread acceptThread_;
    std::thread writerThread_;
    bool writerStop_ = false;   // under queueLock_
    bool writerAsleep_ = false; // under queueLock_: the writer waits for writerWake_
    bool queuedAny_ = false;    // under queueLock_: some queue was added to since the writer last looked
    std::atomic<bool> clientsChanged_{false}; // the writer's copy of the client list is out of date
    uint16_t port_ = 0;
    bool open_ = false;
    uint64_t nextId_ = 1;
    int maxClients_ = 3;
    int sendTimeoutMs_ = 2000;
    std::atomic<uint64_t> badRequests_{0};
    // PushQuote's scratch, kept to spare allocations: the formatted lines by field list.
    std::vector<std::pair<const std::vector<int>*, std::string>> lines_;
    std::size_t linesUsed_ = 0;
    std::vector<std::pair<Client*, std::size_t>> receivers_; // client, index of its line
    // Clients in clients_, read without the lock: a quote with nobody listening costs no lock.
    std::atomic<int> listening_{0};
};

} // namespace jsonsvc
