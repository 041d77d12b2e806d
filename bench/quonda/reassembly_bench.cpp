// Frame reassembly throughput: a recorded stream of 1,000,000 mixed server frames, cut into
// the receive thread's 260-byte pieces and put back together.
#include "quonda/frame.h"
#include "quonda/framereassembler.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int kFrames = 1000000;

// Quote, tick and basics-sized frames in a fixed pseudo-random mix (6 to 255 bytes).
const std::vector<uint8_t>& recordedStream()
{
    // Built once, on the first call and outside the timed loop. The fixed seed gives the same mix
    // on each run.
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> s;
        std::mt19937 random(42);
        std::uniform_int_distribution<int> kind(0, 9);
        for (int i = 0; i < kFrames; ++i) {
            const int k = kind(random);
            // The lengths are 24 to 59 for k below 6, then 126, 137 or 148, and 200 to 255 for k =
            // 9. None may exceed 255, since the length is written into a single byte below.
            const int length = k < 6 ? 24 + k * 7 : k < 9 ? 60 + k * 11 : 200 + (i % 56);
            const size_t at = s.size();
            s.resize(at + static_cast<size_t>(length), 0x41);
            s[at] = 0xFF;
            s[at + 1] = static_cast<uint8_t>(length);
            s[at + 2] = 0;
            s[at + 3] = static_cast<uint8_t>(k < 6 ? 1 : k < 9 ? 5 : 9);
            s[at + 4] = 1;
            s[at + static_cast<size_t>(length) - 1] = 0xFE;
        }
        return s;
    }();
    return stream;
}

void BM_ReassembleRecordedStream(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = recordedStream();
    int64_t frames = 0;
    quonda::FrameReassembler reassembler([&frames](const uint8_t*, int) { ++frames; });
    for (auto _ : state) {
        // The cuts ignore frame borders, so a frame may span two pieces, and the last piece is
        // usually shorter. The stream ends on a whole frame, so the same reassembler can start the
        // next iteration with nothing left over.
        for (size_t at = 0; at < stream.size(); at += quonda::kSlotData) {
            const size_t n = stream.size() - at < quonda::kSlotData ? stream.size() - at : quonda::kSlotData;
            reassembler.pumpPiece(stream.data() + at, static_cast<int>(n));
        }
    }
    // The callback's count runs over all iterations, so a single frame lost or delivered twice
    // fails the run.
    if (frames != static_cast<int64_t>(state.iterations()) * kFrames) state.SkipWithError("frames lost");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_ReassembleRecordedStream)->Unit(benchmark::kMillisecond);

} // namespace

TESSEL_BENCHMARK_MAIN()
