// Push rate of the local JSON service: one quote update pushed to 1, 10 and 50 subscribed
// clients over loopback, each client draining its link on a thread of its own. Items are the
// quote lines delivered (one per client per update).
#include "quonda/json/jsonioservice.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kHandle = 4242;

struct Reader {
    int socket = -1;
    std::atomic<uint64_t> lines{0};
    std::thread thread;
};

void BM_PushQuote(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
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
    const std::string request = R"({"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"2330"}})";
    for (int i = 0; i < clients; ++i) {
        auto r = std::make_unique<Reader>();
        r->socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(service.Port());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(r->socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::send(r->socket, request.data(), request.size(), 0);
        Reader* raw = r.get();
        r->thread = std::thread([raw] {
            char buf[65536];
            for (;;) {
                const ssize_t n = ::recv(raw->socket, buf, sizeof buf, 0);
                if (n <= 0) return;
                for (ssize_t k = 0; k < n; ++k) {
                    if (buf[k] == '\n') raw->lines.fetch_add(1, std::memory_order_relaxed);
                }
            }
        });
        readers.push_back(std::move(r));
    }
    // Every client has its first push once it is subscribed.
    for (auto& r : readers) {
        while (r->lines.load() == 0) std::this_thread::yield();
    }

    for (auto _ : state) service.PushQuote(kHandle);
    state.SetItemsProcessed(state.iterations() * clients);

    service.Close();
    for (auto& r : readers) {
        r->thread.join();
        ::close(r->socket);
    }
}
BENCHMARK(BM_PushQuote)->Arg(1)->Arg(10)->Arg(50)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
