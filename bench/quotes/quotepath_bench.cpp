// The quote path beside its floor, at 1, 100, 1,000 and 5,000 symbols, all in frames per second:
//   floors:      walking the recorded frames by their length bytes, copying them, and a plain
//                reader taking them from a loopback server thread;
//   in-process:  received bytes (in the link's 260-byte pieces) through reassembly, the frame
//                dispatch, the codec and the field merge to OnQuote, on one core;
//   real control: a logged-in control fed by a loopback server thread, through its receive
//                thread, receive queue and window thread, with the window thread's longest turn
//                of its event loop;
//   quote-sim:   the demo server at --quote-rate 0, read by a plain reader.
// The in-process path also at 1 and 5,000 symbols in alternate passes, for the drop between them,
// and its lookup stage alone the same way.
// And one quote frame's OnQuote dispatched to 0, 1 and 50 listeners; and, for a cache simulator,
// the in-process path at 1 and 5,000 symbols in a fixed number of passes.
#include "quonda/drivers/dispids.h"
#include "quonda/frame.h"
#include "quonda/framereassembler.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"
#include "loopbackfeed.h"
#include "quotefields.h"
#include "simprocess.h"
#include "wardex/wardex.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Frames a recording holds: QUOTEPATH_FRAMES sets fewer for a run under valgrind.
int recordedFrames()
{
    static const int n = [] {
        const char* set = std::getenv("QUOTEPATH_FRAMES");
        const int v = set != nullptr ? std::atoi(set) : 0;
        return v > 0 ? v : 200000;
    }();
    return n;
}
constexpr int kMostSymbols = 5000;
constexpr int kPiece = 260;

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_quotepath";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

std::string code(int i)
{
    return "S" + std::to_string(1000 + i);
}

struct Recording {
    std::vector<uint8_t> bytes;
    int64_t frames = 0;
};

// What a busy server sends for `symbols` symbols: kind-0 updates of last, bid, ask, volumes and
// time, now and then high, and some kind-1 frames.
const Recording& recording(int symbols)
{
    static std::map<int, Recording> made;
    auto [it, added] = made.try_emplace(symbols);
    if (!added)
        return it->second;
    Recording& rec = it->second;
    std::mt19937 random(7);
    std::vector<uint32_t> last(static_cast<size_t>(symbols)), volume(static_cast<size_t>(symbols), 0);
    for (uint32_t& p : last)
        p = 5000 + static_cast<uint32_t>(random() % 90000);
    for (int n = 0, frames = recordedFrames(); n < frames; ++n) {
        const int s = static_cast<int>(random() % static_cast<uint32_t>(symbols));
        uint32_t& price = last[static_cast<size_t>(s)];
        price = price + static_cast<uint32_t>(random() % 7) - 3;
        QByteArray fields;
        const bool kind1 = random() % 10 == 0;
        if (kind1) {
            quotesim::appendCompactField(fields, 6, random() % 500);
            quotesim::appendCompactField(fields, 7, random() % 500);
        } else {
            const uint32_t tick = 1 + random() % 50;
            volume[static_cast<size_t>(s)] += tick;
            quotesim::appendCompactField(fields, 4, price);
            quotesim::appendCompactField(fields, 6, price - 1);
            quotesim::appendCompactField(fields, 7, price + 1);
            quotesim::appendCompactField(fields, 8, volume[static_cast<size_t>(s)]);
            quotesim::appendCompactField(fields, 10, tick);
            quotesim::appendCompactField(fields, 15, 90000 + static_cast<uint32_t>(n % 50000));
            if (n % 17 == 0)
                quotesim::appendCompactField(fields, 2, price);
        }
        const QByteArray f = quotesim::quoteFrame(1, QByteArray::fromStdString(code(s)), kind1 ? 5 : 1, 2, fields);
        rec.bytes.insert(rec.bytes.end(), f.begin(), f.end());
        ++rec.frames;
    }
    return rec;
}

// CPU seconds a process has used (user and system), from /proc.
double processCpuSeconds(qint64 pid)
{
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (f == nullptr)
        return 0;
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    // Fields after the command's closing parenthesis: state is the 3rd, utime the 14th.
    const char* p = std::strrchr(text, ')');
    if (p == nullptr || n == 0)
        return 0;
    unsigned long long utime = 0, stime = 0;
    std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime);
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void countFrames(benchmark::State& state, double framesPerIteration)
{
    state.counters["frames/s"] =
        benchmark::Counter(framesPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Walks a byte stream by its frames' length bytes, across reads: the bytes of the next frame
// still to skip carry over.
struct LengthWalker {
    size_t skip = 0;
    int64_t frames = 0;
    void walk(const uint8_t* p, size_t n)
    {
        size_t at = skip;
        while (at < n) {
            if (at + 1 >= n) {
                // The length byte is in the next read: step over the 0xFF only.
                skip = at + 1 - n;
                lengthPending = true;
                return;
            }
            at += p[at + 1];
            ++frames;
        }
        skip = at - n;
    }
    // A frame whose 0xFF ended the last read: its length byte opens this one.
    void walkRead(const uint8_t* p, size_t n)
    {
        if (lengthPending && n > 0) {
            lengthPending = false;
            skip = p[0] - 1;
            ++frames;
        }
        walk(p, n);
    }
    bool lengthPending = false;
};

// ---- floors ----------------------------------------------------------------------------------

void BM_FloorLengthWalk(benchmark::State& state)
{
    const Recording& rec = recording(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LengthWalker w;
        w.walk(rec.bytes.data(), rec.bytes.size());
        benchmark::DoNotOptimize(w.frames);
    }
    countFrames(state, static_cast<double>(rec.frames));
}

void BM_FloorMemcpy(benchmark::State& state)
{
    const Recording& rec = recording(static_cast<int>(state.range(0)));
    std::vector<uint8_t> copy(rec.bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), rec.bytes.data(), rec.bytes.size());
        benchmark::ClobberMemory();
    }
    countFrames(state, static_cast<double>(rec.frames));
}

// The loopback feed, sending a recording once for every pass asked.
class PassServer {
public:
    PassServer() : feed_([this] { return nextPass(); }) {}
    uint16_t port() const { return feed_.port(); }
    // One pass at a time: the next is asked once the last has been taken in.
    void sendPass(const Recording& rec)
    {
        rec_ = &rec;
        ++passes_;
    }
    bool answeredLogin() const { return feed_.answeredLogin(); }

private:
    std::span<const uint8_t> nextPass()
    {
        if (passes_ == 0)
            return {};
        --passes_;
        return rec_.load()->bytes;
    }

    std::atomic<const Recording*> rec_{nullptr};
    std::atomic<int> passes_{0};
    quotesim::LoopbackFeed feed_; // last: its thread runs only while the members above exist
};

int connectLoopback(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void BM_FloorPlainReader(benchmark::State& state)
{
    const Recording& rec = recording(static_cast<int>(state.range(0)));
    PassServer server;
    const int fd = connectLoopback(server.port());
    std::vector<uint8_t> buffer(524288);
    LengthWalker w;
    for (auto _ : state) {
        server.sendPass(rec);
        const int64_t target = w.frames + rec.frames;
        while (w.frames < target) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0) {
                state.SkipWithError("the server went away");
                break;
            }
            w.walkRead(buffer.data(), static_cast<size_t>(n));
        }
    }
    ::close(fd);
    countFrames(state, static_cast<double>(rec.frames));
}

// ---- the control -----------------------------------------------------------------------------

class Counter : public platform::EventSink {
public:
    void invokeEvent(platform::DISPID id, platform::Args args) override
    {
        if (id == quonda::quondactrl::kOnQuote)
            sum += args[2].toInt64() + 1;
    }
    int64_t sum = 0;
};

// One control for every run, with kMostSymbols symbols registered for both kinds, and a sink.
quonda::CQuondaCtrl& control()
{
    static Counter sink;
    static std::unique_ptr<quonda::CQuondaCtrl> ctrl = [] {
        app();
        auto c = std::make_unique<quonda::CQuondaCtrl>();
        basics::BasicsTables& t = c->basicsTables();
        for (int i = 0; i < kMostSymbols; ++i) {
            _SINFO* s = t.sinfo.Add();
            t.sinfo.SetPart(-1, 0, 0, code(i).c_str());
            s->Exch = 1, s->sExch = 0xFFFF;
        }
        t.sinfo.SortByCode();
        for (int i = 0; i < kMostSymbols; ++i) {
            const std::string narrow = code(i);
            c->RegSymbol(1, 0xFFFF, std::u16string(narrow.begin(), narrow.end()), 0xFFFF);
        }
        c->advise(&sink);
        return c;
    }();
    return *ctrl;
}

// Received bytes fed to the control in the link's pieces, as its pump does: the piece after
// next is fetched while this one is resolved.
class InProcessFeed {
public:
    explicit InProcessFeed(quonda::CQuondaCtrl& ctrl)
        : InProcessFeed(ctrl, [&ctrl](const uint8_t* f, int n) { ctrl.HandleFrame(f, n); })
    {
    }
    // The same pieces and look-ahead, each frame to another handler (a stage of the path).
    InProcessFeed(quonda::CQuondaCtrl& ctrl, quonda::FrameReassembler::FrameHandler handler)
        : reassembler_(std::move(handler), [&ctrl](const quonda::FrameSpan* f, int n) { ctrl.LookAhead(f, n); })
    {
    }
    void pass(const Recording& rec)
    {
        const uint8_t* bytes = rec.bytes.data();
        const size_t size = rec.bytes.size();
        for (size_t at = 0; at < size; at += kPiece) {
            if (const size_t ahead = at + 2 * kPiece; ahead < size)
                quonda::FrameReassembler::prefetchPiece(bytes + ahead, std::min<size_t>(kPiece, size - ahead));
            reassembler_.pumpPiece(bytes + at, static_cast<int>(std::min<size_t>(kPiece, size - at)));
        }
    }

private:
    quonda::FrameReassembler reassembler_;
};

void BM_InProcessPath(benchmark::State& state)
{
    quonda::CQuondaCtrl& ctrl = control();
    const Recording& rec = recording(static_cast<int>(state.range(0)));
    InProcessFeed feed(ctrl);
    feed.pass(rec); // every field id becomes known
    const uint64_t dropped = ctrl.quoteResolver().Dropped();
    for (auto _ : state)
        feed.pass(rec);
    if (ctrl.quoteResolver().Dropped() != dropped)
        state.SkipWithError("frames were dropped");
    countFrames(state, static_cast<double>(rec.frames));
}

// Passes at 1 and at kMostSymbols symbols, alternating: on a shared machine the speed drifts by
// more than the difference sought, but two passes a few milliseconds apart see the same
// machine. Reports each side's median rate and the median of the pairs' drop.
void alternateOneAndMost(benchmark::State& state, InProcessFeed& feed)
{
    quonda::CQuondaCtrl& ctrl = control();
    const Recording& one = recording(1);
    const Recording& most = recording(kMostSymbols);
    feed.pass(one);
    feed.pass(most);
    const uint64_t dropped = ctrl.quoteResolver().Dropped();
    auto timed = [&](const Recording& rec) {
        const double start = threadCpuSeconds();
        feed.pass(rec);
        return static_cast<double>(rec.frames) / (threadCpuSeconds() - start);
    };
    std::vector<double> rateOne, rateMost, drop;
    for (auto _ : state) {
        const double a = timed(one);
        const double b = timed(most);
        rateOne.push_back(a);
        rateMost.push_back(b);
        drop.push_back(1 - b / a);
    }
    if (ctrl.quoteResolver().Dropped() != dropped)
        state.SkipWithError("frames were dropped");
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["frames/s@1"] = median(rateOne);
    state.counters["frames/s@" + std::to_string(kMostSymbols)] = median(rateMost);
    state.counters["drop%"] = 100 * median(drop);
}

// For a cache simulator (valgrind's cachegrind, or callgrind with --cache-sim=yes): the
// in-process path at one symbol count, a fixed number of passes after one that learns the field
// ids, each through simulatedPass, so that --toggle-collect='*simulatedPass*' counts those
// passes alone and the counts are the same in every run.
[[gnu::noinline]] void simulatedPass(InProcessFeed& feed, const Recording& rec)
{
    feed.pass(rec);
}

void BM_InProcessSimulated(benchmark::State& state)
{
    const Recording& rec = recording(static_cast<int>(state.range(0)));
    InProcessFeed feed(control());
    feed.pass(rec);
    for (auto _ : state)
        simulatedPass(feed, rec);
    countFrames(state, static_cast<double>(rec.frames));
}

// The in-process path at 1 and at kMostSymbols symbols in alternate passes.
void BM_InProcessDrop(benchmark::State& state)
{
    InProcessFeed feed(control());
    alternateOneAndMost(state, feed);
}

// The lookup stage alone, in alternate passes as above: the same pieces through reassembly and
// the look-ahead, each quote frame only looked up (main exchange and code to its registration),
// not decoded or merged. Its drop against the whole path's is the lookup's share; a frame whose
// registration is not found is counted as dropped.
void BM_InProcessLookupDrop(benchmark::State& state)
{
    quonda::CQuondaCtrl& ctrl = control();
    int64_t found = 0, missed = 0;
    InProcessFeed feed(ctrl, [&](const uint8_t* f, int n) {
        const int type = quonda::mainTypeOffset(f, n);
        if (type < 4)
            return;
        const std::string_view code(reinterpret_cast<const char*>(f + 3), static_cast<size_t>(type - 3));
        int position = -1;
        const _REGQUOTE* reg = ctrl.quoteRegistry().FindForQuote(f[2], code, &position);
        benchmark::DoNotOptimize(reg);
        (reg != nullptr ? found : missed) += 1;
    });
    alternateOneAndMost(state, feed);
    if (missed != 0 || found == 0)
        state.SkipWithError("frames were not found");
}

// The control logged in to one loopback server for every run (its registry keeps the port of
// its last link, and logins are paced 4 s apart).
PassServer* loggedInServer()
{
    static std::unique_ptr<PassServer> server = [] {
        quonda::CQuondaCtrl& ctrl = control();
        auto s = std::make_unique<PassServer>();
        ctrl.ConnectServer(u"127.0.0.1", s->port());
        ctrl.LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        QElapsedTimer waited;
        waited.start();
        while (!s->answeredLogin() && waited.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const int64_t answeredAt = waited.elapsed();
        while (waited.elapsed() < answeredAt + 300) // the reply is taken in
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return s;
    }();
    return control().loggedIn() && control().connected() ? server.get() : nullptr;
}

void BM_RealControl(benchmark::State& state)
{
    quonda::CQuondaCtrl& ctrl = control();
    const Recording& rec = recording(static_cast<int>(state.range(0)));
    PassServer* server = loggedInServer();
    if (server == nullptr) {
        state.SkipWithError("no login");
        return;
    }
    const double cpuStart = threadCpuSeconds();
    double worstTurn = 0;
    for (auto _ : state) {
        const uint64_t target = ctrl.quoteResolver().Resolved() + static_cast<uint64_t>(rec.frames);
        server->sendPass(rec);
        QElapsedTimer pass;
        pass.start();
        while (ctrl.quoteResolver().Resolved() < target && pass.elapsed() < 10000) {
            const double turnStart = threadCpuSeconds();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            worstTurn = std::max(worstTurn, threadCpuSeconds() - turnStart);
        }
        if (ctrl.quoteResolver().Resolved() < target) {
            state.SkipWithError("frames did not all arrive");
            break;
        }
    }
    countFrames(state, static_cast<double>(rec.frames));
    // What the window thread could do with a core of its own (the machine may be shared).
    state.counters["frames/window-cpu-s"] =
        static_cast<double>(rec.frames) * static_cast<double>(state.iterations()) / (threadCpuSeconds() - cpuStart);
    // The longest the window thread worked in one turn of its event loop (its own processor
    // time): paint, input and timers wait that long at most while the link floods.
    state.counters["worst-turn-window-cpu-ms"] = worstTurn * 1000;
}

// One quote frame resolved and its OnQuote dispatched to N listeners; the difference between
// 50 listeners and 1 is the cost of the dispatch itself.
void BM_OnQuoteToListeners(benchmark::State& state)
{
    quonda::CQuondaCtrl& ctrl = control();
    std::vector<Counter> sinks(static_cast<size_t>(state.range(0)));
    std::vector<uint32_t> cookies;
    for (Counter& s : sinks)
        cookies.push_back(ctrl.advise(&s));
    QByteArray fields;
    quotesim::appendCompactField(fields, 4, 12345);
    const QByteArray f = quotesim::quoteFrame(1, "S1000", 1, 2, fields);
    const auto* bytes = reinterpret_cast<const uint8_t*>(f.constData());
    for (auto _ : state)
        ctrl.HandleFrame(bytes, static_cast<int>(f.size()));
    for (uint32_t c : cookies)
        ctrl.unadvise(c);
    state.SetItemsProcessed(state.iterations());
}

// ---- quote-sim -------------------------------------------------------------------------------

void BM_QuoteSim(benchmark::State& state)
{
    app();
    const int symbols = static_cast<int>(state.range(0));
    quotesim::SimProcess sim;
    if (!sim.start({"--quote-rate", "0"})) {
        state.SkipWithError("quote-sim did not start (TESSEL_BIN_DIR)");
        return;
    }
    const int fd = connectLoopback(sim.port());
    _LOGININFO login{};
    std::strcpy(login.Username, "demo");
    std::strcpy(login.Password, "demo");
    std::strcpy(login.Software, "TSL");
    std::strcpy(login.Ver, "1.0");
    std::strcpy(login.Company, "0001");
    char frame[260];
    MakeLoginCommand(&login, "dupfut=1,otc4=Y,", sizeof frame, frame);
    ::send(fd, frame, std::strlen(frame), MSG_NOSIGNAL);
    if (sim.waitForLine("login ok").isEmpty()) {
        state.SkipWithError("quote-sim refused the login");
        return;
    }
    std::string requests;
    for (int i = 0; i < symbols; ++i)
        requests += "\xFF\x01\x01" + code(i) + ",0,ba5=0,\xEF\xFE";
    ::send(fd, requests.data(), requests.size(), MSG_NOSIGNAL);
    // Every registration is in before the timing starts (its report lines must be read).
    const bool registered = sim.waitUntil([&] {
        int n = 0;
        for (const QByteArray& line : sim.currentLines())
            n += line.startsWith("quotes registered") ? 1 : 0;
        return n >= symbols;
    });
    if (!registered) {
        state.SkipWithError("quote-sim did not take every registration");
        return;
    }
    timeval patience{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::vector<uint8_t> buffer(524288);
    LengthWalker w;
    constexpr int64_t kPerIteration = 1000000;
    const double cpuStart = processCpuSeconds(sim.pid());
    for (auto _ : state) {
        const int64_t target = w.frames + kPerIteration;
        while (w.frames < target) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0) {
                state.SkipWithError("quote-sim went away");
                break;
            }
            w.walkRead(buffer.data(), static_cast<size_t>(n));
        }
    }
    // What quote-sim could do with a core of its own (the machine may be shared).
    state.counters["frames/server-cpu-s"] = static_cast<double>(kPerIteration) * static_cast<double>(state.iterations()) /
                                            (processCpuSeconds(sim.pid()) - cpuStart);
    ::close(fd);
    countFrames(state, static_cast<double>(kPerIteration));
}

void Symbols(benchmark::internal::Benchmark* b)
{
    for (int n : {1, 100, 1000, kMostSymbols})
        b->Arg(n);
}

BENCHMARK(BM_FloorLengthWalk)->Apply(Symbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorMemcpy)->Apply(Symbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPlainReader)->Apply(Symbols)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InProcessPath)->Apply(Symbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessDrop)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_InProcessLookupDrop)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_InProcessSimulated)->Arg(1)->Arg(kMostSymbols)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OnQuoteToListeners)->Arg(0)->Arg(1)->Arg(50);
BENCHMARK(BM_RealControl)->Apply(Symbols)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuoteSim)->Apply(Symbols)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // quote-sim lies beside this program unless told otherwise.
    if (std::getenv("TESSEL_BIN_DIR") == nullptr) {
        char self[4096] = {};
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        std::string dir(self, n > 0 ? static_cast<size_t>(n) : 0);
        ::setenv("TESSEL_BIN_DIR", dir.substr(0, dir.rfind('/')).c_str(), 1);
    }
    // A scratch installation of its own: the control keeps its last link (and the port it
    // would try first) in its registry.
    char scratch[] = "/tmp/bench_quotepath-XXXXXX";
    if (::mkdtemp(scratch) != nullptr) {
        const std::string root = scratch;
        ::setenv("TESSEL_REGISTRY_FILE", (root + "/registry.dat").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    }
    return benchsupport::runCheckedBenchmarks(argc, argv);
}
