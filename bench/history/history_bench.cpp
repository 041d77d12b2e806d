// History hot paths: loading a large history file, joining day bars into weeks and months,
// and building minute bars over a busy day's ticks.
#include "historydata.h"
#include "quonda/history/hisfiles.h"
#include "quonda/history/minutebars.h"

#include <QDate>

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// Each of the three benchmarks prepares its input once outside the timed loop and then times the
// history code on it. The file benchmark saves a table to a scratch folder and loads it back
// repeatedly, while the other two work on bars or ticks held in memory. Local gives the tick
// benchmark its session bounds as local times of one fixed day. All three report items per second
// from the size of their input.
int64_t Local(int h, int m, int s)
{
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 6 is July. The -1 lets mktime decide
    // whether daylight saving applies.
    t.tm_year = 124, t.tm_mon = 6, t.tm_mday = 1, t.tm_hour = h, t.tm_min = m, t.tm_sec = s, t.tm_isdst = -1;
    return std::mktime(&t);
}

void LoadHistoryFile(benchmark::State& state)
{
    // The trailing slash is needed because the subfolder is appended as text.
    const std::string root = (std::filesystem::temp_directory_path() / "tessel_bench_history/").string();
    std::filesystem::create_directories(root + "Quote/HistData");
    history::HistoryFiles files(root);
    _REGHIS reg;
    std::strcpy(reg.Symbol, "2330");
    reg.Exch = 1;
    reg.sExch = 0xFFFF;
    reg.Period = history::kPeriodDay;
    reg.Gap = 1;
    {
        HisTable table;
        table.SetBlob(reg.Head());
        for (int i = 0; i < state.range(0); ++i) {
            _HISDATA* r = table.Add();
            // Fields not set below keep all bits set rather than zero.
            std::memset(r, 0xFF, sizeof *r);
            r->Time = int64_t{i} * 86400;
            r->Close = 100 + i % 50;
        }
        table.SetChanged();
        files.Save(reg, table);
    }
    HisTable table;
    for (auto _ : state) {
        files.Load(table, reg);
        benchmark::DoNotOptimize(table.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(root);
}
BENCHMARK(LoadHistoryFile)->Arg(100000)->Unit(benchmark::kMillisecond);

void AggregateWeeksAndMonths(benchmark::State& state)
{
    std::vector<quotesim::SimBar> days;
    // The early start leaves room for the bars: 100,000 weekdays span 140,000 calendar days, about
    // 383 years, so the years keep four digits.
    QDate d(1650, 1, 3);
    while (days.size() < static_cast<size_t>(state.range(0))) {
        if (d.dayOfWeek() <= 5) {
            quotesim::SimBar b;
            // The date is packed as year, month, day in decimal, so the first bar gets 16500103.
            b.date = b.secondDate = d.year() * 10000 + d.month() * 100 + d.day();
            b.open = b.high = b.low = b.close = 1000 + static_cast<uint32_t>(days.size() % 97);
            b.volume = 100;
            days.push_back(b);
        }
        d = d.addDays(1);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(quotesim::Aggregate(days, 17).size());
        benchmark::DoNotOptimize(quotesim::Aggregate(days, 18).size());
    }
    // Both calls read all the days, hence the factor of 2.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(AggregateWeeksAndMonths)->Arg(100000)->Unit(benchmark::kMillisecond);

void MakeMinute(benchmark::State& state)
{
    const std::vector<int64_t> periods{Local(9, 0, 0), Local(11, 30, 0), Local(13, 0, 0), Local(15, 0, 0)};
    std::vector<_HISDATA> ticks(static_cast<size_t>(state.range(0)));
    const int64_t span = periods.back() - periods.front();
    uint32_t running = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        _HISDATA& t = ticks[i];
        std::memset(&t, 0, sizeof t);
        // Multiplying before dividing keeps the spacing even in whole seconds. With 200,000 ticks
        // over 21,600 s, about nine share a second and the last falls at second 21,599, just
        // inside the end. The midday break gets ticks too.
        t.Time = periods.front() + static_cast<int64_t>(i) * span / static_cast<int64_t>(ticks.size());
        t.Close = 100 + static_cast<double>(i % 37) / 10;
        t.TickVol = 1 + i % 9;
        // Volume is the running total of the day, while TickVol is the tick's own 1 to 9.
        t.Volume = running += t.TickVol;
    }
    history::MinuteBars out;
    for (auto _ : state) {
        history::MakeMinuteBars(periods, ticks.data(), static_cast<int32_t>(ticks.size()), 60, 0, false, out);
        benchmark::DoNotOptimize(out.bars.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MakeMinute)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
TESSEL_BENCHMARK_MAIN()
