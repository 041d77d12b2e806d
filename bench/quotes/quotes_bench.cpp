// Live quotes on one core: a recorded stream of quote frames for 100 registered symbols goes
// from received bytes (cut into the receive thread's 260-byte pieces) through frame reassembly,
// the control's frame dispatch, the codec and the field merge to OnQuote; and one OnQuote
// dispatched to 50 listeners. No window painting.
#include "quonda/framereassembler.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"
#include "quotefields.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSymbols = 100;
constexpr int kFrames = 200000;
constexpr int kPiece = 260;

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_quotes";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

std::string code(int i)
{
    return "S" + std::to_string(1000 + i);
}

// A control with kSymbols symbols registered for both kinds.
std::unique_ptr<quonda::CQuondaCtrl> makeControl()
{
    app();
    auto ctrl = std::make_unique<quonda::CQuondaCtrl>();
    basics::BasicsTables& t = ctrl->basicsTables();
    for (int i = 0; i < kSymbols; ++i) {
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, code(i).c_str());
        s->Exch = 1, s->sExch = 0xFFFF;
    }
    t.sinfo.SortByCode();
    for (int i = 0; i < kSymbols; ++i) {
        const std::string narrow = code(i);
        ctrl->RegSymbol(1, 0xFFFF, std::u16string(narrow.begin(), narrow.end()), 0xFFFF);
    }
    return ctrl;
}

struct Recording {
    std::vector<uint8_t> bytes;
    int64_t frames = 0;
    int64_t fields = 0;
};

// What a busy server sends: mostly kind-0 updates of last, bid, ask, volumes and time, now and
// then high or low, and some kind-1 frames.
const Recording& recording()
{
    static const Recording r = [] {
        Recording rec;
        std::mt19937 random(7);
        std::vector<uint32_t> last(kSymbols), volume(kSymbols, 0);
        for (int i = 0; i < kSymbols; ++i)
            last[static_cast<size_t>(i)] = 5000 + static_cast<uint32_t>(random() % 90000);
        for (int n = 0; n < kFrames; ++n) {
            const int s = static_cast<int>(random() % kSymbols);
            uint32_t& price = last[static_cast<size_t>(s)];
            price = price + static_cast<uint32_t>(random() % 7) - 3;
            QByteArray fields;
            int count = 0;
            auto put = [&](int id, uint32_t v) {
                quotesim::appendCompactField(fields, id, v);
                ++count;
            };
            const bool kind1 = random() % 10 == 0;
            if (kind1) {
                put(6, random() % 500);
                put(7, random() % 500);
            } else {
                const uint32_t tick = 1 + random() % 50;
                volume[static_cast<size_t>(s)] += tick;
                put(4, price);
                put(6, price - 1);
                put(7, price + 1);
                put(8, volume[static_cast<size_t>(s)]);
                put(10, tick);
                put(15, 90000 + static_cast<uint32_t>(n % 50000));
                if (n % 17 == 0)
                    put(2, price);
            }
            const QByteArray f = quotesim::quoteFrame(1, QByteArray::fromStdString(code(s)), kind1 ? 5 : 1, 2, fields);
            rec.bytes.insert(rec.bytes.end(), f.begin(), f.end());
            ++rec.frames;
            rec.fields += count;
        }
        return rec;
    }();
    return r;
}

class Counter : public platform::EventSink {
public:
    void invokeEvent(platform::DISPID id, platform::Args args) override
    {
        if (id == quonda::kEventQuote)
            sum += args[2].toInt64() + 1;
    }
    int64_t sum = 0;
};

void BM_ReceivedBytesToOnQuote(benchmark::State& state)
{
    auto ctrl = makeControl();
    Counter sink;
    ctrl->advise(&sink);
    const Recording& rec = recording();
    quonda::FrameReassembler reassembler([&](const uint8_t* f, int n) { ctrl->HandleFrame(f, n); });
    // First pass outside the timing: every field id becomes known.
    for (size_t at = 0; at < rec.bytes.size(); at += kPiece)
        reassembler.pumpPiece(rec.bytes.data() + at, static_cast<int>(std::min<size_t>(kPiece, rec.bytes.size() - at)));
    for (auto _ : state) {
        for (size_t at = 0; at < rec.bytes.size(); at += kPiece)
            reassembler.pumpPiece(rec.bytes.data() + at,
                                  static_cast<int>(std::min<size_t>(kPiece, rec.bytes.size() - at)));
    }
    benchmark::DoNotOptimize(sink.sum);
    if (ctrl->quoteResolver().Dropped() != 0)
        state.SkipWithError("frames were dropped");
    const double frames = static_cast<double>(rec.frames) * static_cast<double>(state.iterations());
    const double fields = static_cast<double>(rec.fields) * static_cast<double>(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["s/field"] = benchmark::Counter(fields, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(rec.bytes.size()) * state.iterations());
}
BENCHMARK(BM_ReceivedBytesToOnQuote)->Unit(benchmark::kMillisecond);

// One quote frame resolved and its OnQuote dispatched to N listeners; the difference between
// 50 listeners and 1 is the cost of the dispatch itself.
void BM_OnQuoteToListeners(benchmark::State& state)
{
    auto ctrl = makeControl();
    std::vector<Counter> sinks(static_cast<size_t>(state.range(0)));
    for (Counter& s : sinks)
        ctrl->advise(&s);
    QByteArray fields;
    quotesim::appendCompactField(fields, 4, 12345);
    const QByteArray f = quotesim::quoteFrame(1, "S1000", 1, 2, fields);
    const auto* bytes = reinterpret_cast<const uint8_t*>(f.constData());
    for (auto _ : state)
        ctrl->HandleFrame(bytes, static_cast<int>(f.size()));
    benchmark::DoNotOptimize(sinks.front().sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OnQuoteToListeners)->Arg(0)->Arg(1)->Arg(50);

} // namespace

BENCHMARK_MAIN();
