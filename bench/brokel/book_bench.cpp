// The order book: merging a day of order reports and deals, finding an order by its keys, and
// one report with its texts.
#include "brokel/order_client.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Feeds message bodies made from an order index into OrderClient::dispatch and times merging,
// lookup and a repeated change. The report and deal builders derive the same K, S and N keys from
// the index, so a deal refers to the order its report described. Each benchmark starts from
// loggedClient, which sets the callbacks to an empty function and dispatches two opening messages
// before any order arrives.
void noText(const char*) {}

// Field 20 rises with the index and leaves room for a change: order 5 is inserted with 90000010
// and changed with 90000011, before order 6 at 90000012.
std::string report(int i, char action = 'I', int changed = 0) {
    const std::string n = std::to_string(i);
    return "1=1;2=1;4=B1;5=A1;48=T;6=" + std::string(1, action) + ";9=K" + n + ";10=S" + n + ";104=N" + n +
           ";11=0;12=C;13=2330;14=10;15=" + std::to_string(changed) + ";16=S600;17=B;24=Y;19=20240102;20=" +
           std::to_string(90000000 + i * 2 + (action == 'I' ? 0 : 1)) + ";21=20240102;181=LMT;";
}

// Field 36 carries the index too, so deals of different orders never share its value.
std::string deal(int i) {
    const std::string n = std::to_string(i);
    return "1=1;2=2;4=B1;5=A1;48=T;9=K" + n + ";10=S" + n + ";104=N" + n + ";12=C;13=2330;17=B;16=S600;21=20240102;34=1;36=T" +
           n + ";38=4;";
}

std::unique_ptr<brokel::OrderClient> loggedClient() {
    auto client = std::make_unique<brokel::OrderClient>();
    client->callbacks.orderReport = &noText;
    client->callbacks.orderDeal = &noText;
    client->dispatch("1=9;2=1;4=B1;5=A1;48=T;");
    client->dispatch("1=9;2=1;59=1;");
    return client;
}

void BM_MergeReportsAndDeals(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    std::vector<std::string> bodies;
    // Each deal directly follows its report, so 1000 orders make 2000 bodies, and the item count
    // is per body.
    for (int i = 0; i < orders; ++i) {
        bodies.push_back(report(i));
        bodies.push_back(deal(i));
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A new client per pass keeps the book empty at the start; creating and destroying it
        // happens with the clock stopped.
        auto client = loggedClient();
        state.ResumeTiming();
        for (const auto& b : bodies) client->dispatch(b);
        benchmark::DoNotOptimize(client->orderBook().entries().size());
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
}
BENCHMARK(BM_MergeReportsAndDeals)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindOrderByKey(benchmark::State& state) {
    auto client = loggedClient();
    const int orders = static_cast<int>(state.range(0));
    for (int i = 0; i < orders; ++i) client->dispatch(report(i));
    // The search is for the order dispatched last: with 10,000 orders the keys are K9999, S9999
    // and N9999.
    const std::string last = std::to_string(orders - 1);
    const std::string key = "K" + last, sheet = "S" + last, number = "N" + last;
    for (auto _ : state) {
        const auto* e = client->findOrderByKey('T', "B1", "A1", key.c_str(), sheet.c_str(), number.c_str(), 20240102);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_FindOrderByKey)->Arg(10000);

void BM_ChangeReportWithTexts(benchmark::State& state) {
    auto client = loggedClient();
    client->dispatch(report(1));
    const std::string change = report(1, 'C', 1);
    for (auto _ : state) client->dispatch(change);
}
BENCHMARK(BM_ChangeReportWithTexts);

} // namespace

TESSEL_BENCHMARK_MAIN()
