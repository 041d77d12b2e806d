#include "quonda/json/jsonioservice.h"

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

// Whether a double converts to a 64-bit integer without leaving its range (NaN does not).
bool FitsInt64(double v)
{
    return v >= -9223372036854775808.0 && v < 9223372036854775808.0;
}

std::vector<int> DefaultFields()
{
    Json::Value v;
    ParseStrict(JsonIOService::kDefaultFields, v);
    std::vector<int> fields;
    for (const Json::Value& id : v["FID"]) fields.push_back(id.asInt());
    return fields;
}

// Appends a field value as JSON: an integer field as an integer when it fits 64 bits, any other
// value as the shortest text that reads back to the same double, always with a '.' or an
// exponent; NaN is null and the infinities are numbers too large for any double, as the JSON
// library's own writer has them.
void AppendValue(std::string& out, double v, bool isInteger)
{
    char text[32];
    std::to_chars_result r{};
    if (isInteger && FitsInt64(v)) {
        r = std::to_chars(text, text + sizeof text, static_cast<int64_t>(v));
    } else if (std::isnan(v)) {
        out += "null";
        return;
    } else if (std::isinf(v)) {
        out += v > 0 ? "1e+9999" : "-1e+9999";
        return;
    } else {
        r = std::to_chars(text, text + sizeof text, v);
        out.append(text, r.ptr);
        // A real number stays one when read back: 12 is written 12.0.
        if (std::find_if(text, r.ptr, [](char c) { return c == '.' || c == 'e'; }) == r.ptr) out += ".0";
        return;
    }
    out.append(text, r.ptr);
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
    writerStop_ = false;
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
        for (auto& client : clients_) queueText(*client, kFarewell);
        pending_.clear();
        writerStop_ = true; // the writer sends what is queued, the farewells last, and ends
        writerWake_.notify_all();
    }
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
    client->queued.clear();
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if (it->get() == client) {
            finished_.splice(finished_.end(), clients_, it);
            --listening_;
            break;
        }
    }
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

// Under the lock. A client that lets its queue grow past the bound does not keep up: it is ended
// rather than held in memory without end.
void JsonIOService::queueText(Client& client, std::string_view text)
{
    if (client.ended || client.failed || text.empty()) return;
    if (client.queued.size() + text.size() > kMaxQueuedBytes) {
        client.failed = true;
        client.queued.clear();
        ::shutdown(client.socket, SHUT_RDWR); // its thread sees the end and cleans up
        return;
    }
    client.queued.append(text);
    if (!queuedAny_) {
        queuedAny_ = true;
        writerWake_.notify_one();
    }
}

// Under the lock: moves each client's queue to its sending buffer once the previous one went, and
// lists the clients with bytes to send. false when there is nothing to send.
bool JsonIOService::takeQueues(std::vector<ClientPtr>& active)
{
    active.clear();
    queuedAny_ = false;
    const auto now = std::chrono::steady_clock::now();
    for (auto& client : clients_) {
        if (client->ended || client->failed) continue;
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

// Under the lock: a client whose link failed, or whose bytes have not moved for the send
// time-out, is ended; its reading thread sees the end and cleans up.
void JsonIOService::endStalled(const std::vector<ClientPtr>& active)
{
    const auto now = std::chrono::steady_clock::now();
    for (const ClientPtr& client : active) {
        const bool waiting = client->sent < client->sending.size();
        if (client->broken || (waiting && now - client->lastProgress > std::chrono::milliseconds(sendTimeoutMs_))) {
            client->failed = true;
            client->queued.clear();
            ::shutdown(client->socket, SHUT_RDWR);
        }
    }
}

void JsonIOService::writerLoop()
{
    std::vector<ClientPtr> active;
    std::vector<Client*> blocked;
    std::vector<pollfd> polls;
    std::unique_lock guard(lock_);
    for (;;) {
        if (!takeQueues(active)) {
            if (writerStop_) break;
            writerWake_.wait(guard, [&] { return queuedAny_ || writerStop_; });
            continue;
        }
        guard.unlock();
        writeSome(active, blocked);
        if (!blocked.empty()) {
            // Waits a little for room on the sockets that are full; new queues wait meanwhile.
            polls.clear();
            for (Client* client : blocked) polls.push_back({client->socket, POLLOUT, 0});
            ::poll(polls.data(), polls.size(), 20);
        }
        guard.lock();
        endStalled(active);
        active.clear(); // the last holder of an ended client closes its socket here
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
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        bool isInteger = false;
        const double v = source_.FieldValue(handle, fields[i], &isInteger);
        AppendValue(out, v, isInteger);
    }
    out += "]}\n";
}

void JsonIOService::PushQuote(int64_t handle)
{
    if (listening_.load(std::memory_order_relaxed) == 0) return;
    if (!source_.QuoteName) return;
    std::lock_guard guard(lock_);
    // Clients with the same field list get the same line: it is formatted once per list.
    linesUsed_ = 0;
    std::string name;
    for (auto& client : clients_) {
        if (client->ended || client->failed || client->byHandle.count(handle) == 0) continue;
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
        queueText(*client, lines_[at].second);
    }
}

} // namespace jsonsvc
