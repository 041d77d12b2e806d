#include "quonda/json/jsonioservice.h"

#include "quonda/json/jsonnumber.h"
#include "quonda/json/jsonrequestscanner.h"

#include <json/reader.h>
#include <json/writer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace jsonsvc {

namespace {

constexpr std::string_view kGreeting = "{\"Login\":\"Ok\"}";
constexpr std::string_view kFarewell = "{\"Login\":\"Off\"}";

std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// A request that is not one well-formed JSON object is refused as a whole. The strict reader
// throws rather than answer false for some input (nesting beyond its depth limit): that is a
// refusal too.
bool ParseStrict(std::string_view text, Json::Value& out)
{
    try {
        Json::CharReaderBuilder builder;
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        Json::Value value;
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors) || !value.isObject()) return false;
        out = std::move(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<int> DefaultFields()
{
    Json::Value v;
    ParseStrict(JsonIOService::kDefaultFields, v);
    std::vector<int> fields;
    for (const Json::Value& id : v["FID"]) fields.push_back(id.asInt());
    return fields;
}

} // namespace

JsonIOService::Client::~Client()
{
    if (socket != kNoSocket) ::close(socket);
}

JsonIOService::JsonIOService(QuoteSource source) : source_(std::move(source)) {}

JsonIOService::~JsonIOService()
{
    Close();
}

bool JsonIOService::IsOpen() const
{
    std::lock_guard guard(lock_);
    return open_;
}

uint16_t JsonIOService::Port() const
{
    std::lock_guard guard(lock_);
    return port_;
}

int JsonIOService::ClientCount() const
{
    std::lock_guard guard(lock_);
    return static_cast<int>(clients_.size());
}

bool JsonIOService::Open(uint16_t port, const std::string& address)
{
    std::lock_guard guard(lock_);
    if (open_ || acceptThread_.joinable()) return false;
    in_addr bindTo{};
    if (address.empty()) bindTo.s_addr = htonl(INADDR_LOOPBACK);
    else if (inet_pton(AF_INET, address.c_str(), &bindTo) != 1) return false;
    if (Create(AF_INET, SOCK_STREAM, 0) != 0) return false;
    if (!BindListen(port, ntohl(bindTo.s_addr))) {
        KtSocketClient::Close();
        return false;
    }
    port_ = LocalPort();
    open_ = true;
    {
        std::lock_guard queue(queueLock_);
        writerStop_ = false;
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
    writerThread_ = std::thread([this] { writerLoop(); });
    return true;
}

int JsonIOService::Close()
{
    {
        std::lock_guard guard(lock_);
        if (!open_ && !acceptThread_.joinable()) return 0;
        open_ = false;
        pending_.clear();
        std::lock_guard queue(queueLock_);
        for (auto& client : clients_) queueLocked(*client, kFarewell);
        writerStop_ = true; // the writer sends what is queued, the farewells last, and ends
    }
    writerWake_.notify_all();
    const int result = KtSocketClient::Close();
    if (acceptThread_.joinable()) acceptThread_.join();
    if (writerThread_.joinable()) writerThread_.join();
    {
        std::lock_guard guard(lock_);
        for (auto& client : clients_) ::shutdown(client->socket, SHUT_RDWR); // its thread sees the end
    }
    for (;;) {
        std::list<ClientPtr> done;
        bool empty;
        {
            std::lock_guard guard(lock_);
            done.splice(done.end(), finished_);
            empty = clients_.empty();
        }
        for (auto& client : done) {
            if (client->thread.joinable()) client->thread.join();
        }
        if (empty) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard guard(lock_);
    port_ = 0;
    return result;
}

void JsonIOService::reapFinished()
{
    for (auto& client : finished_) {
        if (client->thread.joinable()) client->thread.join();
    }
    finished_.clear();
}

void JsonIOService::acceptLoop()
{
    for (;;) {
        sockaddr_in peer{};
        const KtSocketHandle socket = Accept(&peer);
        if (socket == kInvalidSocket) return; // the listening socket was closed
        std::lock_guard guard(lock_);
        reapFinished();
        if (!open_ || static_cast<int>(clients_.size()) >= maxClients_) {
            ::close(socket);
            continue;
        }
        // The writing thread sends each client's queue as it finds it, often a line or two: with
        // Nagle's rule on, the tail of every such write waits for the reader's delayed
        // acknowledgement, which holds a lone client to a few batches a second.
        const int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto client = std::make_shared<Client>();
        client->id = nextId_++;
        client->socket = socket;
        client->peer = peer;
        client->fields = DefaultFields();
        Client* raw = client.get();
        clients_.push_back(std::move(client));
        clientsChanged_ = true; // before the greeting wakes the writer
        queueText(*raw, kGreeting);
        ++listening_;
        raw->thread = std::thread([this, raw] { clientLoop(raw); });
    }
}

void JsonIOService::clientLoop(Client* client)
{
    const KtSocketHandle socket = client->socket;
    JsonRequestScanner scanner;
    char buffer[4096];
    for (;;) {
        const int n = ReceiveFrom(buffer, sizeof buffer, socket, 0);
        if (n <= 0) break;
        bool queued = false;
        scanner.Feed(std::string_view(buffer, static_cast<size_t>(n)), [&](std::string_view text) {
            Json::Value request;
            if (!ParseStrict(text, request)) {
                ++badRequests_;
                return;
            }
            std::lock_guard guard(lock_);
            pending_.push_back({client->id, std::move(request)});
            queued = true;
        });
        if (queued && source_.Wake) source_.Wake();
    }
    std::lock_guard guard(lock_);
    client->ended = true;
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if (it->get() == client) {
            finished_.splice(finished_.end(), clients_, it);
            --listening_;
            break;
        }
    }
    clientsChanged_ = true;
    stopQueue(*client); // the writer wakes to let go of it
}

JsonIOService::Client* JsonIOService::findClient(uint64_t id)
{
    for (auto& client : clients_) {
        if (client->id == id && !client->ended) return client.get();
    }
    return nullptr;
}

void JsonIOService::RunPending()
{
    std::lock_guard guard(lock_);
    while (!pending_.empty()) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        Client* client = findClient(p.client);
        if (!client) continue;
        try {
            handleRequest(*client, p.request);
        } catch (const std::exception&) {
            ++badRequests_; // the client and every other one go on
        }
    }
}

// A client that lets its queue grow past the bound does not keep up: it is ended rather than
// held in memory without end.
bool JsonIOService::queueLocked(Client& client, std::string_view text)
{
    if (client.stopped || text.empty()) return false;
    if (client.queued.size() + text.size() > kMaxQueuedBytes) {
        client.stopped = true;
        client.queued.clear();
        ::shutdown(client.socket, SHUT_RDWR); // its thread sees the end and cleans up
        return false;
    }
    client.queued.append(text);
    queuedAny_ = true;
    const bool wake = writerAsleep_;
    writerAsleep_ = false; // one wake-up is enough
    return wake;
}

void JsonIOService::queueText(Client& client, std::string_view text)
{
    bool wake;
    {
        std::lock_guard queue(queueLock_);
        wake = queueLocked(client, text);
    }
    if (wake) writerWake_.notify_one();
}

void JsonIOService::stopQueue(Client& client)
{
    bool wake;
    {
        std::lock_guard queue(queueLock_);
        client.stopped = true;
        client.queued.clear();
        wake = writerAsleep_;
        writerAsleep_ = false;
    }
    if (wake) writerWake_.notify_one();
}

// Under queueLock_: moves each client's queue to its sending buffer once the previous one went,
// and lists the clients with bytes to send. false when there is nothing to send.
bool JsonIOService::takeQueues(const std::vector<ClientPtr>& clients, std::vector<ClientPtr>& active)
{
    active.clear();
    queuedAny_ = false;
    const auto now = std::chrono::steady_clock::now();
    for (auto& client : clients) {
        if (client->stopped) continue;
        if (client->sent == client->sending.size() && !client->queued.empty()) {
            client->sending.swap(client->queued);
            client->queued.clear();
            client->sent = 0;
            client->lastProgress = now;
        }
        if (client->sent < client->sending.size()) active.push_back(client);
    }
    return !active.empty();
}

// Without the lock: sends what each client's socket takes now, never waiting for one.
void JsonIOService::writeSome(const std::vector<ClientPtr>& active, std::vector<Client*>& blocked)
{
    blocked.clear();
    const auto now = std::chrono::steady_clock::now();
    for (const ClientPtr& client : active) {
        while (client->sent < client->sending.size()) {
            const ssize_t n = ::send(client->socket, client->sending.data() + client->sent,
                                     client->sending.size() - client->sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                client->sent += static_cast<std::size_t>(n);
                client->lastProgress = now;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) blocked.push_back(client.get());
                else client->broken = true; // the link is gone
                break;
            }
        }
        if (client->sent == client->sending.size()) {
            client->sending.clear(); // keeps its capacity for the next batch
            client->sent = 0;
        }
    }
}

// Under queueLock_: a client whose link failed, or whose bytes have not moved for the send
// time-out, is ended; its reading thread sees the end and cleans up.
void JsonIOService::endStalled(const std::vector<ClientPtr>& active)
{
    const auto now = std::chrono::steady_clock::now();
    for (const ClientPtr& client : active) {
        const bool waiting = client->sent < client->sending.size();
        if (client->broken || (waiting && now - client->lastProgress > std::chrono::milliseconds(sendTimeoutMs_))) {
            client->stopped = true;
            client->queued.clear();
            ::shutdown(client->socket, SHUT_RDWR);
        }
    }
}

void JsonIOService::writerLoop()
{
    std::vector<ClientPtr> clients; // the writer's copy of clients_
    std::vector<ClientPtr> active;
    std::vector<Client*> blocked;
    std::vector<pollfd> polls;
    for (;;) {
        if (clientsChanged_.exchange(false)) {
            std::lock_guard guard(lock_);
            clients.assign(clients_.begin(), clients_.end()); // the last holder of a gone client closes its socket
        }
        {
            std::unique_lock queue(queueLock_);
            if (!takeQueues(clients, active)) {
                if (clientsChanged_) continue; // a new client's bytes may wait
                if (writerStop_) break;
                bool slept = false;
                while (!queuedAny_ && !writerStop_ && !clientsChanged_) {
                    writerAsleep_ = true;
                    writerWake_.wait(queue);
                    slept = true;
                }
                writerAsleep_ = false;
                if (slept) {
                    // Woken by a push: the owner may be in the middle of a run of quotes on
                    // this same CPU. Letting it finish its turn first sends the run in one
                    // write, not a write (and a wake-up of every reader) each few lines; on a
                    // CPU of its own the writer goes on at once.
                    queue.unlock();
                    std::this_thread::yield();
                }
                continue;
            }
        }
        writeSome(active, blocked);
        if (!blocked.empty()) {
            // Waits a little for room on the sockets that are full; new queues wait meanwhile.
            polls.clear();
            for (Client* client : blocked) polls.push_back({client->socket, POLLOUT, 0});
            ::poll(polls.data(), polls.size(), 20);
        }
        {
            std::lock_guard queue(queueLock_);
            endStalled(active);
        }
        active.clear();
    }
}

void JsonIOService::handleRequest(Client& client, const Json::Value& request)
{
    if (!source_.Register) return;
    for (int n = 1;; ++n) {
        const std::string name = "Cmd[" + std::to_string(n) + "]";
        if (!request.isMember(name)) break;
        const Json::Value& cmd = request[name];
        if (!cmd.isObject() || !cmd["Exc"].isInt() || !cmd["sExc"].isInt() || !cmd["Type"].isInt() ||
            !cmd["Symbol"].isString()) {
            continue;
        }
        const int exc = cmd["Exc"].asInt();
        const int sExc = cmd["sExc"].asInt();
        const int type = cmd["Type"].asInt();
        const std::string symbol = cmd["Symbol"].asString();
        const std::string key = "Exc:" + std::to_string(exc) + "-sExc:" + std::to_string(sExc) + "-Sym:" + symbol;
        const std::string answerKey = std::to_string(exc) + "-" + std::to_string(sExc) + "-" + symbol;
        Json::Value answer;
        if (type == 0) {
            const auto it = client.byKey.find(key);
            if (it == client.byKey.end()) {
                answer[answerKey] = "UnReg Failed";
            } else {
                source_.Register(exc, sExc, symbol, 0);
                client.byHandle.erase(it->second);
                client.byKey.erase(it);
                if (client.registrations > 0) --client.registrations;
                answer[answerKey] = "Stop it";
            }
        } else {
            if (client.byKey.count(key) != 0 || client.registrations >= kMaxRegistrations) continue;
            const int64_t handle = source_.Register(exc, sExc, symbol, type);
            if (handle == 0) {
                answer[answerKey] = "Reg Failed";
            } else {
                client.byKey[key] = handle;
                client.byHandle[handle] = key;
                ++client.registrations;
                // The current values at once.
                if (source_.QuoteName) {
                    std::string line;
                    appendQuoteLine(line, client.fields, handle, source_.QuoteName(handle));
                    queueText(client, line);
                }
                continue;
            }
        }
        queueText(client, Compact(answer));
    }
    const Json::Value& fid = request["FID"];
    if (fid.isArray() && !fid.empty()) {
        std::vector<int> fields;
        for (const Json::Value& id : fid) {
            if (id.isInt()) fields.push_back(id.asInt());
        }
        if (!fields.empty()) client.fields = std::move(fields); // this client's list only
    }
}

void JsonIOService::appendQuoteLine(std::string& out, const std::vector<int>& fields, int64_t handle,
                                    const std::string& name) const
{
    if (!source_.FieldValue) return;
    out += '{';
    out += Json::valueToQuotedString(name.c_str());
    out += ":[";
    // The numbers are written in place: room for the longest of each, cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + fields.size() * (kMaxJsonNumber + 1));
    char* const first = out.data() + start;
    char* at = first;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) *at++ = ',';
        bool isInteger = false;
        const double v = source_.FieldValue(handle, fields[i], &isInteger);
        at = WriteJsonNumber(at, v, isInteger);
    }
    out.resize(start + static_cast<std::size_t>(at - first));
    out += "]}\n";
}

void JsonIOService::PushQuote(int64_t handle)
{
    if (listening_.load(std::memory_order_relaxed) == 0) return;
    if (!source_.QuoteName) return;
    std::lock_guard guard(lock_);
    // Clients with the same field list get the same line: it is formatted once per list, before
    // the queues are locked.
    linesUsed_ = 0;
    receivers_.clear();
    std::string name;
    for (auto& client : clients_) {
        if (client->ended || client->byHandle.count(handle) == 0) continue;
        if (linesUsed_ == 0) name = source_.QuoteName(handle);
        std::size_t at = 0;
        while (at < linesUsed_ && *lines_[at].first != client->fields) ++at;
        if (at == linesUsed_) {
            if (lines_.size() == linesUsed_) lines_.emplace_back();
            lines_[at].first = &client->fields;
            lines_[at].second.clear();
            appendQuoteLine(lines_[at].second, client->fields, handle, name);
            ++linesUsed_;
        }
        receivers_.emplace_back(client.get(), at);
    }
    if (receivers_.empty()) return;
    bool wake = false;
    {
        std::lock_guard queue(queueLock_);
        for (const auto& [client, at] : receivers_) wake |= queueLocked(*client, lines_[at].second);
    }
    if (wake) writerWake_.notify_one();
}

} // namespace jsonsvc
