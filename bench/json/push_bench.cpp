// Fan-out of the local JSON service: quote updates pushed to 1, 10 and 50 subscribed clients over
// loopback, each client draining its link on a thread of its own, with one field list for all or
// five distinct lists among them. An iteration pushes a batch of updates and waits until every
// client has read every line, so the figure is lines delivered, not lines queued. Items are the
// quote lines delivered (one per client per update); the counter pushns is the owner's time per
// push, apart from the delivery.
//
// The floor beside it, BM_OneWriterFloor: no service, one thread writing the same line the same
// number of times to one loopback TCP socket (no delay, as the service's), a batch a write as
// the service's writer sends what it finds queued, to the same reader. A wait for the readers
// that passes its time ends the benchmark with an error instead of hanging.
#include "quonda/json/jsonioservice.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kHandle = 4242;
constexpr int kBatch = 1000;
constexpr auto kDeliveryLimit = std::chrono::seconds(10);

// A client: its socket and the lines its own thread has read from it.
struct Reader {
    int socket = -1;
    std::atomic<uint64_t> lines{0};
    std::thread thread;

    void start()
    {
        thread = std::thread([this] {
            char buf[65536];
            for (;;) {
                const ssize_t n = ::recv(socket, buf, sizeof buf, 0);
                if (n <= 0) return;
                uint64_t seen = 0;
                for (ssize_t k = 0; k < n; ++k) seen += buf[k] == '\n';
                lines.fetch_add(seen, std::memory_order_relaxed);
            }
        });
    }
};

// Whether every reader has read at least `expected` lines before the limit.
bool allRead(const std::vector<std::unique_ptr<Reader>>& readers, uint64_t expected)
{
    const auto until = std::chrono::steady_clock::now() + kDeliveryLimit;
    for (auto& r : readers) {
        while (r->lines.load(std::memory_order_relaxed) < expected) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::yield();
        }
    }
    return true;
}

// The line the service writes for the default field list and the source below.
std::string quoteLine()
{
    std::string line = R"({"1-65535-2330":[)";
    const int fields[] = {6, 7, 4, 10, 8, 18, 1, 2, 3, 5};
    for (int id : fields) {
        if (line.back() != '[') line += ',';
        char text[32];
        const bool integer = id == 8 || id == 10;
        std::snprintf(text, sizeof text, integer ? "%.0f" : "%.2f", 500.25 + id);
        std::string t = text;
        while (!integer && t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        line += t;
    }
    return line + "]}\n";
}

void BM_PushQuote(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    const int lists = static_cast<int>(state.range(1));
    std::atomic<jsonsvc::JsonIOService*> svc{nullptr};
    jsonsvc::QuoteSource source;
    source.Register = [](int, int, const std::string&, int type) { return type ? kHandle : 0; };
    source.FieldValue = [](int64_t, int id, bool* isInteger) {
        *isInteger = id == 8 || id == 10;
        return 500.25 + id;
    };
    source.QuoteName = [](int64_t) { return std::string("1-65535-2330"); };
    source.Wake = [&] { svc.load()->RunPending(); }; // requests run on the client threads here
    jsonsvc::JsonIOService service(source);
    svc = &service;
    service.SetMaxClients(clients);
    if (!service.Open(0)) {
        state.SkipWithError("cannot listen");
        return;
    }

    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 0; i < clients; ++i) {
        auto r = std::make_unique<Reader>();
        r->socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(service.Port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(r->socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Lists differ in their last field: 6,7,4,10,8,18,1,2,3,5 then one of 11..15.
        std::string request = R"({"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"2330"},"FID":[6,7,4,10,8,18,1,2,3,5)";
        if (lists > 1) request.append(",").append(std::to_string(11 + i % lists));
        request.append("]}");
        ::send(r->socket, request.data(), request.size(), 0);
        r->start();
        readers.push_back(std::move(r));
    }
    // Every client has its first push once it is subscribed.
    if (!allRead(readers, 1)) {
        state.SkipWithError("a client had no first quote line from the service");
        service.Close();
        for (auto& r : readers) {
            r->thread.join();
            ::close(r->socket);
        }
        return;
    }

    uint64_t expected = 1;
    double pushNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kBatch; ++k) service.PushQuote(kHandle);
        pushNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        expected += kBatch;
        if (!allRead(readers, expected)) {
            state.SkipWithError("the clients did not read every line within 10 s");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch * clients);
    state.counters["pushns"] = pushNs / state.iterations() / kBatch;

    service.Close();
    for (auto& r : readers) {
        r->thread.join();
        ::close(r->socket);
    }
}
BENCHMARK(BM_PushQuote)->Args({1, 1})->Args({10, 1})->Args({50, 1})->Args({50, 5})->UseRealTime();

// The floor for one client: the batch's lines written by one thread to one socket, the same
// number of lines an iteration, each batch in one write as the service's writer sends what it
// found queued, read by the same reader.
void BM_OneWriterFloor(benchmark::State& state)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        ::close(listener);
        state.SkipWithError("cannot listen");
        return;
    }
    std::vector<std::unique_ptr<Reader>> readers;
    readers.push_back(std::make_unique<Reader>());
    Reader& reader = *readers.front();
    reader.socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const bool connected = ::connect(reader.socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    const int writer = connected ? ::accept(listener, nullptr, nullptr) : -1;
    ::close(listener);
    if (writer < 0) {
        ::close(reader.socket);
        state.SkipWithError("cannot connect over loopback");
        return;
    }
    const int one = 1;
    ::setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    reader.start();
    std::string batch;
    const std::string line = quoteLine();
    for (int k = 0; k < kBatch; ++k) batch += line;
    uint64_t expected = 0;
    for (auto _ : state) {
        for (std::size_t sent = 0; sent < batch.size();) {
            const ssize_t n = ::send(writer, batch.data() + sent, batch.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        expected += kBatch;
        if (!allRead(readers, expected)) {
            state.SkipWithError("the reader did not read every line within 10 s");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["bytes_per_line"] = static_cast<double>(line.size());
    ::shutdown(writer, SHUT_RDWR);
    ::close(writer);
    reader.thread.join();
    ::close(reader.socket);
}
BENCHMARK(BM_OneWriterFloor)->UseRealTime();

} // namespace

TESSEL_BENCHMARK_MAIN()
