#include "quonda/json/jsonioservice.h"

#include "quonda/json/jsonrequestscanner.h"

#include <json/reader.h>
#include <json/writer.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

Json::Value DefaultFields()
{
    Json::Value v;
    ParseStrict(JsonIOService::kDefaultFields, v);
    return v["FID"];
}

} // namespace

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
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

int JsonIOService::Close()
{
    {
        std::lock_guard guard(lock_);
        if (!open_ && !acceptThread_.joinable()) return 0;
        open_ = false;
        for (auto& client : clients_) {
            if (client->socket == kNoSocket) continue;
            sendText(*client, std::string(kFarewell));
            ::shutdown(client->socket, SHUT_RDWR); // its thread sees the end and closes it
        }
        pending_.clear();
    }
    const int result = KtSocketClient::Close();
    if (acceptThread_.joinable()) acceptThread_.join();
    for (;;) {
        std::list<std::unique_ptr<Client>> done;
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
        timeval timeout{sendTimeoutMs_ / 1000, (sendTimeoutMs_ % 1000) * 1000};
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        auto client = std::make_unique<Client>();
        client->id = nextId_++;
        client->socket = socket;
        client->peer = peer;
        client->fields = DefaultFields();
        Client* raw = client.get();
        clients_.push_back(std::move(client));
        raw->thread = std::thread([this, raw] { clientLoop(raw); });
    }
}

void JsonIOService::clientLoop(Client* client)
{
    const KtSocketHandle socket = client->socket;
    SendTo(kGreeting.data(), static_cast<int>(kGreeting.size()), socket, MSG_NOSIGNAL);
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
    ::close(socket);
    client->socket = kNoSocket;
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
        if (it->get() == client) {
            finished_.splice(finished_.end(), clients_, it);
            break;
        }
    }
}

JsonIOService::Client* JsonIOService::findClient(uint64_t id)
{
    for (auto& client : clients_) {
        if (client->id == id && client->socket != kNoSocket) return client.get();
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

void JsonIOService::sendText(Client& client, const std::string& text)
{
    if (client.socket == kNoSocket || text.empty()) return;
    if (SendTo(text.data(), static_cast<int>(text.size()), client.socket, MSG_NOSIGNAL) < 0) {
        // A client that does not take its data any more is ended; its thread cleans up.
        ::shutdown(client.socket, SHUT_RDWR);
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
                pushTo(client, handle); // the current values at once
                continue;
            }
        }
        sendText(client, Compact(answer));
    }
    const Json::Value& fid = request["FID"];
    if (fid.isArray() && !fid.empty()) {
        Json::Value fields(Json::arrayValue);
        for (const Json::Value& id : fid) {
            if (id.isInt()) fields.append(id.asInt());
        }
        if (!fields.empty()) client.fields = fields; // this client's list only
    }
}

void JsonIOService::pushTo(Client& client, int64_t handle)
{
    sendText(client, quoteLine(client.fields, handle));
}

std::string JsonIOService::quoteLine(const Json::Value& fields, int64_t handle) const
{
    if (!source_.FieldValue || !source_.QuoteName) return {};
    Json::Value values(Json::arrayValue);
    for (const Json::Value& id : fields) {
        bool isInteger = false;
        const double v = source_.FieldValue(handle, id.asInt(), &isInteger);
        if (isInteger && FitsInt64(v)) values.append(Json::Int64(v));
        else values.append(v);
    }
    Json::Value quote;
    quote[source_.QuoteName(handle)] = values;
    return Compact(quote) + "\n";
}

void JsonIOService::PushQuote(int64_t handle)
{
    std::lock_guard guard(lock_);
    // Clients with the same field list get the same line: it is written once per list.
    std::vector<std::pair<const Json::Value*, std::string>> lines;
    for (auto& client : clients_) {
        if (client->socket == kNoSocket || client->byHandle.count(handle) == 0) continue;
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return *l.first == client->fields; });
        if (it == lines.end()) it = lines.insert(lines.end(), {&client->fields, quoteLine(client->fields, handle)});
        sendText(*client, it->second);
    }
}

} // namespace jsonsvc
