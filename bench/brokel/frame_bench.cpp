// Order frames: building (tag 94, scrambling, header, checksum) and reading (cutting the stream,
// checking, unscrambling, splitting the body into the tag table).
#include "brokel/wire/frame.h"
#include "brokel/wire/tag_table.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A typical order report body.
const std::string kBody =
    "1=1;2=1;4=9A95;5=0012345;48=T;9=A0001;10=20240102;104=000123;21=1;13=2330;51=1;52=0;"
    "54=B;38=1000;44=595.5;40=L;39=0;11=00001;60=093015;24=N;17=X123;";

void BM_BuildFrame(benchmark::State& state) {
    std::string frame;
    for (auto _ : state) {
        // A fresh copy keeps kBody unchanged and gives each pass the same input; the copy is part
        // of the timed work.
        std::string body = kBody;
        brokel::wire::buildFrame(body, 34200, nullptr, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations());
    // Counts whole frames as built, not bodies; frame still holds the last one.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}
BENCHMARK(BM_BuildFrame);

void BM_ReadFrames(benchmark::State& state) {
    std::string frame;
    std::string body = kBody;
    brokel::wire::buildFrame(body, 34200, nullptr, frame);
    std::string stream;
    const int frames = 64;
    for (int i = 0; i < frames; ++i) stream += frame;
    // The cutter lives across reads, because a frame may begin in one 4096-byte read and end in
    // the next. The stream ends on a frame boundary, so a new pass starts with a new frame.
    brokel::wire::FrameCutter cutter;
    brokel::wire::TagTable tags;
    brokel::wire::ReceivedFrame received;
    std::size_t tagsSeen = 0;
    for (auto _ : state) {
        // Reads of 4096 bytes, as the receive thread makes them.
        for (std::size_t at = 0; at < stream.size(); at += 4096) {
            // The last read is shorter: a stream of 10,000 bytes would be fed as 4096, 4096 and
            // 1808.
            const std::size_t n = std::min<std::size_t>(4096, stream.size() - at);
            // An empty result from readFrame means the frame was accepted; only then is its body
            // parsed and counted.
            cutter.feed(stream.data() + at, n, [&](const char* f, std::size_t len) {
                if (brokel::wire::readFrame(f, len, received).empty() &&
                    tags.parse(received.body.data(), received.body.size()))
                    tagsSeen += tags.orderCount();
            }, [](const char*) {});
        }
    }
    // Using the total keeps the parsing from being optimised away.
    benchmark::DoNotOptimize(tagsSeen);
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ReadFrames);

} // namespace

TESSEL_BENCHMARK_MAIN()
