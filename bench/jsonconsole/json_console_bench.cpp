// The JSON console's side of the service's stream: the splitter over reads of 64 KiB (bytes per
// second), merging a backlog of 10,000 queued answers and writing the answer file (one figure per
// backlog), and the service's pushes to one client whose reader splits and queues as the console
// does, beside the same pushes to a client that only counts lines (items: lines delivered).
#include "quonda/json/jsonioservice.h"
#include "tessel/jsonconsole/json_merger.h"
#include "tessel/jsonconsole/json_splitter.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Quote lines as the service writes them: ten fields of each of 50 symbols.
std::string quoteLine(int k)
{
    return "{\"1-65535-" + std::to_string(1100 + k % 50) + "\":[502.5,502,503,1234,501.5,12,500,505,499,498.5]}\n";
}

void BM_Splitter(benchmark::State& state)
{
    std::string stream;
    for (int k = 0; stream.size() < (8u << 20); ++k)
        stream += quoteLine(k);
    std::uint64_t objects = 0;
    for (auto _ : state) {
        tessel::JsonSplitter s;
        for (std::size_t at = 0; at < stream.size(); at += 65536)
            s.feed(std::string_view(stream).substr(at, 65536), [&](std::string_view o) { objects += o.size() > 0; });
    }
    benchmark::DoNotOptimize(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Splitter);

void BM_MergeAndWriteBacklog(benchmark::State& state)
{
    std::deque<std::string> backlog;
    for (int k = 0; k < 10000; ++k) {
        std::string line = quoteLine(k);
        line.pop_back();
        backlog.push_back(line);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "bench_json_console.json").string();
    for (auto _ : state) {
        tessel::JsonMerger merger;
        int merged = 0;
        for (const std::string& a : backlog)
            merged += merger.merge(a);
        if (merged == 0 || !merger.write(path))
            state.SkipWithError("nothing merged");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_MergeAndWriteBacklog)->Unit(benchmark::kMillisecond);

constexpr int64_t kHandle = 4242;
constexpr int kBatch = 1000;

// One client of the service: its reader only counts lines, or splits and queues them as the
// console's reader does.
void BM_PushToOneClient(benchmark::State& state)
{
    const bool split = state.range(0) != 0;
    std::atomic<jsonsvc::JsonIOService*> svc{nullptr};
    jsonsvc::QuoteSource source;
    source.Register = [](int, int, const std::string&, int type) { return type ? kHandle : 0; };
    source.FieldValue = [](int64_t, int id, bool* isInteger) {
        *isInteger = id == 8 || id == 10;
        return 500.25 + id;
    };
    source.QuoteName = [](int64_t) { return std::string("1-65535-2330"); };
    source.Wake = [&] { svc.load()->RunPending(); };
    jsonsvc::JsonIOService service(source);
    svc = &service;
    if (!service.Open(0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(service.Port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const std::string request = R"({"Cmd[1]":{"Exc":1,"sExc":65535,"Type":1,"Symbol":"2330"},"FID":[6,7,4,10,8,18,1,2,3,5]})";
    ::send(socket, request.data(), request.size(), 0);
    std::atomic<uint64_t> seen{0};
    std::mutex queueMutex;
    std::deque<std::string> queue;
    std::thread reader([&] {
        std::vector<char> buf(65536);
        tessel::JsonSplitter splitter;
        std::vector<std::string> objects;
        for (;;) {
            const ssize_t n = ::recv(socket, buf.data(), buf.size(), 0);
            if (n <= 0)
                return;
            if (!split) {
                uint64_t lines = 0;
                for (ssize_t k = 0; k < n; ++k)
                    lines += buf[static_cast<std::size_t>(k)] == '\n';
                seen.fetch_add(lines, std::memory_order_relaxed);
                continue;
            }
            splitter.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)),
                          [&](std::string_view o) { objects.emplace_back(o); });
            const auto count = objects.size();
            {
                std::lock_guard lock(queueMutex);
                for (std::string& o : objects)
                    queue.push_back(std::move(o));
                if (queue.size() > 100000)
                    queue.clear();   // the window thread drains it every 100 ms
            }
            objects.clear();
            seen.fetch_add(count, std::memory_order_relaxed);
        }
    });
    // The greeting and the first push.
    while (seen.load() < 2u)
        std::this_thread::yield();
    uint64_t expected = seen.load();
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k)
            service.PushQuote(kHandle);
        expected += kBatch;
        while (seen.load(std::memory_order_relaxed) < expected)
            std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    service.Close();
    reader.join();
    ::close(socket);
}
BENCHMARK(BM_PushToOneClient)->Arg(0)->Arg(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
