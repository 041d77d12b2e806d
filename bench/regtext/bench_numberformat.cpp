// Number and price formatting as the quote windows call it: one text per field per update.
#include "basic/numberformat.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

static void BM_FormatFixedPrice(benchmark::State &state)
{
    double v = 17234.55;
    for (auto _ : state) {
        // The returned string is built and destroyed inside the loop, so both costs are part of
        // the measured time.
        std::u16string t = KtNumberFormat::FormatFixed(2, v);
        benchmark::DoNotOptimize(t.data());
        // Moves the price each pass (17234.55, then about 17234.56), so the same input is not
        // formatted over and over.
        v += 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixedPrice);

static void BM_FormatValueDecimal(benchmark::State &state)
{
    // Formatter, request and output buffer are set up once, outside the timed loop; each pass
    // overwrites the same buffer.
    KtNumberFormat nf;
    KtFormatValue r;
    r.fieldId = 4;
    r.decimals = 2;
    r.value = 1234567.891;
    char16_t out[kKtNumberTextMax];
    for (auto _ : state) {
        benchmark::DoNotOptimize(nf.FormatValue(out, kKtNumberTextMax, &r));
        r.value += 0.25;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatValueDecimal);

static void BM_FormatValueFraction(benchmark::State &state)
{
    KtNumberFormat nf;
    KtFormatValue r;
    r.fieldId = 4;
    r.decimals = 2;
    r.fractionDenominator = 32;
    r.value = 101.16;
    char16_t out[kKtNumberTextMax];
    for (auto _ : state) {
        benchmark::DoNotOptimize(nf.FormatValue(out, kKtNumberTextMax, &r));
        // Keeps the integer part at three digits however long the run: 101.16 climbs by 1.01 to
        // about 200.14, which is still formatted, then starts again.
        r.value = r.value > 200 ? 101.16 : r.value + 1.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatValueFraction);

TESSEL_BENCHMARK_MAIN()
