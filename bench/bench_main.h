#pragma once
// The main of every benchmark program: Google Benchmark's own run, with one difference. A
// benchmark that could not get its data (SkipWithError) makes the program end with a non-zero
// exit and one line per such benchmark on the error output, so `make bench` and a script see
// the failure instead of a run that printed no figure.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

// Passes every report to the reporter the command line chose and keeps the runs that failed.
class FailureWatch : public benchmark::BenchmarkReporter {
public:
    explicit FailureWatch(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                failed_.emplace_back(run.benchmark_name(), run.error_message);
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    const std::vector<std::pair<std::string, std::string>>& failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter* shown_;
    std::vector<std::pair<std::string, std::string>> failed_;
};

// Runs the benchmarks the command line selects; 0 when each gave its figures, 1 otherwise.
inline int runCheckedBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::unique_ptr<benchmark::BenchmarkReporter> console(benchmark::CreateDefaultDisplayReporter());
    FailureWatch watch(console.get());
    benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    for (const auto& [name, why] : watch.failed())
        std::fprintf(stderr, "FAILED %s: %s\n", name.c_str(), why.c_str());
    return watch.failed().empty() ? 0 : 1;
}

} // namespace benchsupport

// In place of BENCHMARK_MAIN().
#define TESSEL_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return benchsupport::runCheckedBenchmarks(argc, argv); }
