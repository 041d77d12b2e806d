// One bus record delivered to every registered window: the main frame rebroadcasts each quote
// event this way, so the cost per record and receiver matters.
#include "platform/message_bus.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class Receiver : public platform::Wnd {
public:
    std::int64_t sum = 0;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) override
    {
        if (msg == platform::WM_BUSEVENT)
            sum += reinterpret_cast<platform::BusEvent*>(lParam)->Type;
        return 0;
    }
};

void BM_SendBusEvent(benchmark::State& state)
{
    std::vector<std::unique_ptr<Receiver>> receivers;
    platform::WindowRegistry bus;
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(std::make_unique<Receiver>());
        bus.addHWnd(receivers.back()->handle());
    }
    platform::BusEvent event{platform::BUS_QUOTE, 16, nullptr};
    for (auto _ : state) {
        bus.sendBusEvent(&event, 0, receivers.front()->handle());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_receiver"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A receiver that leaves and comes back on every record: the slow path of the walk.
void BM_SendBusEventWithChurn(benchmark::State& state)
{
    std::vector<std::unique_ptr<Receiver>> receivers;
    platform::WindowRegistry bus;
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(std::make_unique<Receiver>());
        bus.addHWnd(receivers.back()->handle());
    }
    platform::HWND churn = receivers.front()->handle();
    platform::BusEvent event{platform::BUS_QUOTE, 16, nullptr};
    for (auto _ : state) {
        bus.delHWnd(churn);
        bus.sendBusEvent(&event, 0, nullptr);
        bus.addHWnd(churn);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A quote among range(0) windows of which two hold its registration (and the rest hold others):
// the keyed delivery reaches the two.
void BM_SendQuoteToHolders(benchmark::State& state)
{
    std::vector<std::unique_ptr<Receiver>> receivers;
    platform::WindowRegistry bus;
    for (int i = 0; i < state.range(0); ++i) {
        receivers.push_back(std::make_unique<Receiver>());
        bus.addHWnd(receivers.back()->handle());
        const std::int64_t held[] = {i == 3 || i == state.range(0) - 2 ? 7 : 100 + i};
        bus.watchKeys(receivers.back()->handle(), held);
    }
    platform::BusEvent event{platform::BUS_QUOTE, 16, nullptr};
    for (auto _ : state) {
        bus.sendKeyedEvent(&event, 0, 7);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_SendBusEvent)->Arg(10)->Arg(30)->Arg(100);
BENCHMARK(BM_SendQuoteToHolders)->Arg(10)->Arg(30)->Arg(100);
BENCHMARK(BM_SendBusEventWithChurn)->Arg(30);
TESSEL_BENCHMARK_MAIN()
