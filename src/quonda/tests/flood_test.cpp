// The quote link under a flood: a plain loopback server thread sends quote frames as fast as
// the socket takes them to a logged-in control with 1,000 registrations. The window thread
// keeps turning its event loop, memory stays bounded, and no frame is lost or reordered.
#include "quondafixture.h"

#include "quonda/quotes/fieldvalue.h"
#include "loopbackfeed.h"
#include "quotefields.h"

#include <QElapsedTimer>
#include <QTimer>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <span>

using namespace quonda;
using namespace quondatest;

namespace {

constexpr int kFloodSymbols = 1000;
constexpr int kSeqBase = 0x1000000; // sequence values always take the 4-byte compact form

std::string codeOf(int s)
{
    return "S" + std::to_string(1000 + s);
}

// One recorded frame: its bytes, the symbol, the kind, the fields as sent and where the
// sequence field's 4 value bytes lie (the server writes a running number there).
struct Recorded {
    std::vector<uint8_t> bytes;
    int symbol;
    int kind;
    std::vector<std::pair<int, uint32_t>> fields;
    size_t seqAt;
};

// What a busy market sends: kind-0 updates of last, bid, ask, volume, tick volume and time,
// some kind-1 frames with order counts. The sequence field is volume (8) for kind 0 and the
// sell order count (7) for kind 1.
std::vector<Recorded> recording()
{
    std::vector<Recorded> frames;
    std::mt19937 random(11);
    for (int n = 0; n < 20000; ++n) {
        Recorded r;
        r.symbol = static_cast<int>(random() % kFloodSymbols);
        r.kind = random() % 8 == 0 ? 1 : 0;
        const uint32_t price = 1000 + static_cast<uint32_t>(random() % 90000);
        if (r.kind == 0)
            r.fields = {{4, price}, {6, price - 1}, {7, price + 1}, {10, 1 + random() % 50}, {15, 90000 + n % 50000},
                        {8, kSeqBase}};
        else
            r.fields = {{6, random() % 500}, {7, kSeqBase}};
        QByteArray fields;
        for (auto [id, value] : r.fields)
            quotesim::appendCompactField(fields, id, value);
        const QByteArray code = QByteArray::fromStdString(codeOf(r.symbol));
        const QByteArray f = quotesim::quoteFrame(1, code, r.kind == 0 ? 1 : 5, 2, fields);
        r.bytes.assign(f.begin(), f.end());
        r.seqAt = r.bytes.size() - 2 - 4; // the last field, before the two closing bytes
        frames.push_back(std::move(r));
    }
    return frames;
}

// The server: a loopback feed that, once told, sends the recording over and over (each frame
// with the next sequence number) for a while, as fast as the socket takes it. It keeps the last
// value it sent of every field of every symbol.
class FloodServer {
public:
    FloodServer() : frames_(recording()), feed_([this] { return nextBatch(); }) {}

    uint16_t port() const { return feed_.port(); }
    void flood(int ms) { floodMs_ = ms; }
    bool done() const { return done_; }
    uint64_t framesSent() const { return sent_; }

    // Last values sent, by symbol and kind: field id -> value (0 when never sent).
    std::array<uint32_t, 64> last[kFloodSymbols][2] = {};
    bool seen[kFloodSymbols][2] = {};

private:
    // On the feed's thread, once the last batch has been sent in full.
    std::span<const uint8_t> nextBatch()
    {
        sent_ += pending_;
        pending_ = 0;
        batch_.clear();
        if (floodMs_ == 0 || done_)
            return {};
        if (!since_.isValid())
            since_.start();
        if (since_.elapsed() >= floodMs_) {
            done_ = true;
            return {};
        }
        // The next 64 KB of frames, each with the next sequence number.
        while (batch_.size() < 65536) {
            const Recorded& r = frames_[next_];
            next_ = (next_ + 1) % frames_.size();
            const size_t at = batch_.size();
            batch_.insert(batch_.end(), r.bytes.begin(), r.bytes.end());
            ++seq_;
            for (int k = 0; k < 4; ++k)
                batch_[at + r.seqAt + static_cast<size_t>(k)] = static_cast<uint8_t>(seq_ >> (24 - 8 * k));
            for (auto [id, value] : r.fields)
                last[r.symbol][r.kind][static_cast<size_t>(id)] = value == kSeqBase ? seq_ : value;
            seen[r.symbol][r.kind] = true;
            ++pending_;
        }
        return batch_;
    }

    const std::vector<Recorded> frames_;
    std::vector<uint8_t> batch_;
    size_t next_ = 0;
    uint32_t seq_ = kSeqBase;
    uint64_t pending_ = 0; // frames in the batch being sent
    QElapsedTimer since_;
    std::atomic<int> floodMs_{0};
    std::atomic<bool> done_{false};
    std::atomic<uint64_t> sent_{0};
    quotesim::LoopbackFeed feed_; // last: its thread runs only while the members above exist
};

// Resident memory of this process in bytes.
int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

class QuoteFlood : public ControlTest {};

TEST_F(QuoteFlood, WindowThreadKeepsTurningMemoryStaysBoundedAndNothingIsLost)
{
    FloodServer server;
    basics::BasicsTables& t = ctrl->basicsTables();
    for (int i = 0; i < kFloodSymbols; ++i) {
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, codeOf(i).c_str());
        s->Exch = 1, s->sExch = 0xFFFF;
    }
    t.sinfo.SortByCode();
    std::vector<_REGQUOTE*> regs;
    for (int i = 0; i < kFloodSymbols; ++i) {
        const std::string code = codeOf(i);
        regs.push_back(quotes::FromHandle<_REGQUOTE>(
            ctrl->RegSymbol(1, 0xFFFF, std::u16string(code.begin(), code.end()), quotes::kBothKinds)));
        ASSERT_NE(regs.back(), nullptr);
    }
    ctrl->ConnectServer(u"127.0.0.1", server.port());
    ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
    ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));

    // Every symbol's sequence numbers arrive rising: nothing reordered.
    uint64_t outOfOrder = 0;
    std::vector<double> lastSeq(static_cast<size_t>(kFloodSymbols) * 2, 0);
    sink.on(quondactrl::kOnQuote, [&](platform::Args a) {
        auto* reg = quotes::FromHandle<_REGQUOTE>(a[0].toInt64());
        const int kind = a[1].toInt64() == 1 ? 0 : 1;
        const double seq = quotes::GetFieldValue(reg, kind == 0 ? 8 : 7 + 255);
        double& previous = lastSeq[static_cast<size_t>(std::atoi(reg->Code() + 1) - 1000) * 2 + static_cast<size_t>(kind)];
        if (seq <= previous) ++outOfOrder;
        previous = seq;
    });

    // The event loop's turns, seen by a timer of its own: those that came while received frames
    // were still waiting show that the window thread gives its loop a turn between batches
    // instead of holding it until the receive queue is empty. How long a turn takes depends on
    // the machine: bench_quotepath's real-control figures give the window thread's longest one.
    QElapsedTimer clock;
    clock.start();
    int turnsWhileFramesWaited = 0;
    int64_t rssBefore = residentBytes(), rssMax = rssBefore;
    QTimer turns;
    turns.setInterval(5);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (!ctrl->receiveQueue().empty())
            ++turnsWhileFramesWaited;
        rssMax = std::max(rssMax, residentBytes());
    });

    constexpr int kFloodMs = 3000;
    server.flood(kFloodMs);
    turns.start();
    while (!server.done() && clock.elapsed() < kFloodMs + 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(server.done());
    const uint64_t sent = server.framesSent();
    QElapsedTimer draining;
    draining.start();
    while (ctrl->quoteResolver().Resolved() < sent && draining.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    turns.stop();

    std::printf("flood: %llu frames in %d ms, %d turns of the event loop while frames waited, resident memory +%lld MB, "
                "receive thread waited %llu times\n",
                static_cast<unsigned long long>(sent), kFloodMs, turnsWhileFramesWaited,
                static_cast<long long>((rssMax - rssBefore) >> 20),
                static_cast<unsigned long long>(ctrl->receiveQueue().writerWaits()));
    EXPECT_GT(sent, 100000u) << "the flood was too thin to mean anything";
    EXPECT_GE(turnsWhileFramesWaited, 2) << "the window thread held its event loop until the receive queue was empty";
    EXPECT_LT(rssMax - rssBefore, int64_t{100} << 20) << "resident memory grew by " << ((rssMax - rssBefore) >> 20) << " MB";
    EXPECT_LE(ctrl->receiveQueue().used(), ctrl->receiveQueue().capacity());
    EXPECT_GT(ctrl->receiveQueue().writerWaits(), 0u) << "the receive queue never filled: the flood did not flood";
    EXPECT_EQ(ctrl->quoteResolver().Resolved(), sent);
    EXPECT_EQ(ctrl->quoteResolver().Dropped(), 0u);
    EXPECT_EQ(ctrl->damagedFrames(), 0u);
    EXPECT_EQ(outOfOrder, 0u);

    // The last value of every field is the one sent last.
    int compared = 0;
    for (int s = 0; s < kFloodSymbols; ++s) {
        for (int kind = 0; kind < 2; ++kind) {
            if (!server.seen[s][kind]) continue;
            for (int id = 0; id < 64; ++id) {
                const uint32_t raw = server.last[s][kind][static_cast<size_t>(id)];
                if (raw == 0) continue;
                uint8_t isInteger = 0;
                const double v = quotes::GetFieldValue(regs[static_cast<size_t>(s)],
                                                       static_cast<uint16_t>(kind == 0 ? id : id + 255), &isInteger);
                ASSERT_NEAR(v, isInteger ? raw : raw * 0.01, 1e-6) << codeOf(s) << " kind " << kind << " field " << id;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, kFloodSymbols * 6);
}

} // namespace
