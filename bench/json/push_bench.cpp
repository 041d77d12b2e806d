// Fan-out of the local JSON service: quote updates pushed to 1, 10 and 50 subscribed clients over
// loopback, each client draining its link on a thread of its own, with one field list for all or
// five distinct lists among them. An iteration pushes a batch of updates and waits until every
// client has read every line, so the figure is lines delivered, not lines queued. Items are the
// quote lines delivered (one per client per update); the counter pushns is the owner's time per
// push, apart from the delivery.
#include "quonda/json/jsonioservice.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kHandle = 4242;
constexpr int kBatch = 1000;

struct Reader {
    int socket = -1;
    std::atomic<uint64_t> lines{0};
    std::thread thread;
};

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
        Reader* raw = r.get();
        r->thread = std::thread([raw] {
            char buf[65536];
            for (;;) {
                const ssize_t n = ::recv(raw->socket, buf, sizeof buf, 0);
                if (n <= 0) return;
                uint64_t seen = 0;
                for (ssize_t k = 0; k < n; ++k) seen += buf[k] == '\n';
                raw->lines.fetch_add(seen, std::memory_order_relaxed);
            }
        });
        readers.push_back(std::move(r));
    }
    // Every client has its first push once it is subscribed.
    for (auto& r : readers) {
        while (r->lines.load() == 0) std::this_thread::yield();
    }

    uint64_t expected = 1;
    double pushNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kBatch; ++k) service.PushQuote(kHandle);
        pushNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        expected += kBatch;
        for (auto& r : readers) {
            while (r->lines.load(std::memory_order_relaxed) < expected) std::this_thread::yield();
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

} // namespace

BENCHMARK_MAIN();
