// QuoteDecode throughput: time per decoded field, compact and long forms.
#include "wardex/wardex.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Builds five bytes per field: one head byte with the id above two set low bits, then four value
// bytes of which the third varies with the field.
std::vector<uint8_t> compactStream(int fields)
{
    std::vector<uint8_t> s;
    for (int i = 0; i < fields; ++i) {
        // Wrapping at 64 keeps the shifted id within one byte: id 63 gives 63 << 2 | 3 = 255. With
        // 127 fields, ids 0 to 62 come twice.
        const int id = i % 64;
        s.push_back(static_cast<uint8_t>(id << 2 | 3));
        s.insert(s.end(), {0x00, 0x01, static_cast<uint8_t>(i), 0x39});
    }
    return s;
}

// Six bytes per field: the id has a byte to itself, so the form byte follows separately.
std::vector<uint8_t> longStream(int fields)
{
    std::vector<uint8_t> s;
    for (int i = 0; i < fields; ++i) {
        s.push_back(static_cast<uint8_t>(i));
        // Bit 6 alternates between fields: even ones get 0x13, odd ones 0x53.
        s.push_back(static_cast<uint8_t>((i & 1) << 6 | 2 << 3 | 3));
        s.insert(s.end(), {0x00, 0x01, static_cast<uint8_t>(i), 0x39});
    }
    return s;
}

void run(benchmark::State& state, int decimals, const std::vector<uint8_t>& stream, int fields)
{
    _QTEFIELD* records = nullptr;
    int32_t count = 0;
    for (auto _ : state) {
        int32_t r = QuoteDecode(0, decimals, stream.data(), static_cast<uint32_t>(stream.size()), &records, &count);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(state.iterations() * fields);
    // The inverted rate is elapsed time divided by all fields decoded, so runs of different sizes
    // compare directly.
    state.counters["ns_per_field"] = benchmark::Counter(static_cast<double>(state.iterations()) * fields,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QuoteDecodeCompact(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    run(state, 2, compactStream(fields), fields);
}
BENCHMARK(BM_QuoteDecodeCompact)->Arg(16)->Arg(64)->Arg(127);

void BM_QuoteDecodeLong(benchmark::State& state)
{
    const int fields = static_cast<int>(state.range(0));
    run(state, -1, longStream(fields), fields);
}
BENCHMARK(BM_QuoteDecodeLong)->Arg(16)->Arg(64)->Arg(127);

} // namespace

TESSEL_BENCHMARK_MAIN()
