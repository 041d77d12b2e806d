// Live quotes end to end: demo server -> link -> resolver -> OnQuote -> QuoteAux.
#include "quondafixture.h"

#include "quonda/auxobjects/quoteaux.h"
#include "quonda/quotes/fieldvalue.h"
#include "simprocess.h"

#include <QRegularExpression>

#include <cmath>
#include <map>

using namespace quonda;
using namespace quondatest;
using platform::Variant;
using quotesim::SimProcess;

namespace {

// The tests expect kSymbols + 10 registrations: the first ten symbols register for two kinds and
// the other 90 for one, so 20 + 90 = 110.
constexpr int kSymbols = 100;

class LiveQuotes : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // A failed assertion here leaves SetUp, and the test body is then skipped.
        ASSERT_TRUE(sim.start({"--accounts", "demo:demo", "--quote-rate", "20"}));
        basics::BasicsTables& t = ctrl->basicsTables();
        _PRCTBL* p = t.prctbl.Add();
        // Two decimals for price type 1 on exchange 1, the pair every symbol below carries. The
        // first test depends on it when it scales a raw price by 0.01.
        p->Exch = 1, p->PrcTp = 1, p->Dp = 2;
        for (int i = 0; i < kSymbols; ++i) {
            const std::string code = "S" + std::to_string(1000 + i);
            _SINFO* s = t.sinfo.Add();
            t.sinfo.SetPart(-1, 0, 0, code.c_str());
            t.sinfo.SetPart(-1, 1, 0, code.c_str());
            s->Exch = 1, s->sExch = 0xFFFF, s->PrcTp = 1;
        }
        t.sinfo.SortByCode();
        sink.on(quondactrl::kOnQuote, [this](platform::Args a) {
            ++events;
            // The third argument is 0 when a frame brought a field its registration did not have
            // yet, and 1 when it only updated known ones.
            if (a[2].toInt64() == 0)
                ++changedSets;
        });
        ctrl->ConnectServer(u"127.0.0.1", sim.port());
        ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        // The login must be through before a test registers symbols. The server runs in a process
        // of its own, so this wait and the later ones follow the wall clock.
        ASSERT_TRUE(pump([&] { return sawNotice({kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    }

    // Registers every symbol for kind 0, the first ten for kind 1 too; waits for the server.
    std::vector<int64_t> registerAll()
    {
        std::vector<int64_t> handles;
        for (int i = 0; i < kSymbols; ++i) {
            const std::string narrow = "S" + std::to_string(1000 + i);
            const std::u16string code(narrow.begin(), narrow.end());
            handles.push_back(ctrl->RegSymbol(1, 0xFFFF, code, i < 10 ? quotes::kBothKinds : 0));
        }
        // The send queue goes out on the control's timer.
        pump([&] { return serverLines("quotes registered") >= kSymbols + 10; }, Clock::FollowsWall);
        // The wait above may run out, and a function that returns a value cannot use ASSERT, so
        // the count is kept for the tests to assert on.
        registered = serverLines("quotes registered");
        return handles;
    }
    // Lets the control take in everything the server sent until it stopped.
    uint64_t stopAndDrain()
    {
        sim.command("quotes stop");
        const QByteArray line = sim.waitForLine("quotes stop");
        // The third word of the line is the server's total of frames sent. Were the line missing,
        // sent would be 0, the wait would end at once and the caller's comparison would fail.
        const uint64_t sent = line.split(' ').value(2).toULongLong();
        pump([&] { return ctrl->quoteResolver().Resolved() >= sent; }, Clock::FollowsWall);
        return sent;
    }

    int serverLines(const QByteArray& prefix)
    {
        int n = 0;
        for (const QByteArray& line : sim.currentLines())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    SimProcess sim;
    int events = 0;
    int changedSets = 0;
    int registered = 0;
};

TEST_F(LiveQuotes, HundredSymbolsStreamWithoutLosingAnUpdate)
{
    const std::vector<int64_t> handles = registerAll();
    ASSERT_EQ(registered, kSymbols + 10);
    sim.command("quotes rate 0"); // as fast as the link takes
    ASSERT_TRUE(pump([&] { return ctrl->quoteResolver().Resolved() > 20000; }, Clock::FollowsWall));
    const uint64_t sent = stopAndDrain();
    // Equality, checked once the server has stopped, catches a frame counted twice as well as a
    // lost one.
    EXPECT_EQ(ctrl->quoteResolver().Resolved(), sent);
    EXPECT_EQ(ctrl->quoteResolver().Dropped(), 0u);
    EXPECT_EQ(static_cast<uint64_t>(events), sent);
    // Each kind has a field table of its own, so the first ten symbols count twice.
    EXPECT_EQ(changedSets, kSymbols + 10); // only each registration's first frame brought new fields

    // The last value of every field is the one the server sent last.
    sim.command("quotes last");
    ASSERT_FALSE(sim.waitForLine("last end").isEmpty());
    CQuoteAux aux;
    aux.SetOcxHandle(ctrl->GetHandle());
    int symbolsChecked = 0;
    for (const QByteArray& line : sim.lines()) {
        // A line gives exchange, code and kind, then id=raw pairs from word 4 on, as in "last 1
        // S1000 0 4=5025 8=300".
        const QList<QByteArray> words = line.split(' ');
        if (words.value(0) != "last" || words.value(1) == "end")
            continue;
        _REGQUOTE* reg = ctrl->quoteRegistry().FindQuoteReg(static_cast<uint16_t>(words[1].toInt()), 0xFFFF,
                                                            words[2].constData(), nullptr, true);
        ASSERT_NE(reg, nullptr) << line.constData();
        aux.SetHandle(quotes::ToHandle(reg));
        const int kind = words[3].toInt();
        for (qsizetype k = 4; k < words.size(); ++k) {
            const QList<QByteArray> pair = words[k].split('=');
            const int id = pair[0].toInt();
            const uint32_t raw = pair[1].toUInt();
            uint8_t isInteger = 0;
            // Fields of kind 1 are addressed 255 higher: id 6 is read as 261. The call also
            // reports whether the field is an integer or a price, which decides the scale below: a
            // raw price of 5025 must read 50.25.
            const double value = quotes::GetFieldValue(reg, static_cast<uint16_t>(kind == 0 ? id : id + 255), &isInteger);
            const double shown = aux.GetData(static_cast<int16_t>(kind == 0 ? id : id + 255));
            // An integer field with raw 0 is a real zero and goes on to the checks. A NaN could
            // not pass them, since it equals nothing, not even itself.
            if (!isInteger && raw == 0) {
                // A price of 0 on the wire means no value.
                EXPECT_TRUE(std::isnan(value) && std::isnan(shown)) << line.constData() << " field " << id;
                continue;
            }
            EXPECT_DOUBLE_EQ(shown, value);
            EXPECT_NEAR(value, isInteger ? raw : raw * 0.01, 1e-9) << line.constData() << " field " << id;
        }
        ++symbolsChecked;
    }
    EXPECT_EQ(symbolsChecked, kSymbols + 10);
}

TEST_F(LiveQuotes, PricesStayInsideTheDaysLimitsAndClosingStopsTheStream)
{
    const std::vector<int64_t> handles = registerAll();
    ASSERT_EQ(registered, kSymbols + 10);
    // A few updates per second: every symbol gets its first frames.
    ASSERT_TRUE(pump([&] { return ctrl->quoteResolver().Resolved() > 2 * (kSymbols + 10); }, Clock::FollowsWall));
    sim.command("quotes rate 0");
    ASSERT_TRUE(pump([&] { return ctrl->quoteResolver().Resolved() > 5000; }, Clock::FollowsWall));
    CQuoteAux aux;
    aux.SetOcxHandle(ctrl->GetHandle());
    for (int64_t h : handles) {
        aux.SetHandle(h);
        // A NaN fails every comparison, so the checks below also fail for a price that has no
        // value.
        const double last = aux.GetData(4), upper = aux.GetData(43), lower = aux.GetData(44);
        EXPECT_LE(last, upper);
        EXPECT_GE(last, lower);
        EXPECT_LE(aux.GetData(2), upper);
        EXPECT_GE(aux.GetData(3), lower);
        EXPECT_LE(aux.GetData(6), aux.GetData(7)); // bid below ask
    }

    // Closing a symbol's only holder sends the closing frame: its quotes stop.
    _REGQUOTE* first = quotes::FromHandle<_REGQUOTE>(handles[20]);
    // Index 20 is S1020, past the first ten, so it was registered for kind 0 alone. It has one
    // holder, and CloseSymbol returns true when the last one goes.
    ASSERT_TRUE(ctrl->CloseSymbol(handles[20], 0));
    ASSERT_TRUE(pump([&] { return serverLines("quotes closed 1 S1020 0") == 1; }, Clock::FollowsWall));
    const uint64_t closedAt = ctrl->quoteResolver().Resolved();
    ASSERT_TRUE(pump([&] { return ctrl->quoteResolver().Resolved() > closedAt + 1000; }, Clock::FollowsWall)); // in flight
    // Closing leaves the record and its tables in place, so the pointer taken before can still be
    // read.
    const double volume = quotes::GetFieldValue(first, 8);
    const uint64_t before = ctrl->quoteResolver().Resolved();
    // This is about 18 more frames for each of the 109 registrations still open, so a symbol still
    // streaming would very likely show a new volume.
    ASSERT_TRUE(pump([&] { return ctrl->quoteResolver().Resolved() > before + 2000; }, Clock::FollowsWall));
    EXPECT_EQ(quotes::GetFieldValue(first, 8), volume);
    EXPECT_GT(quotes::GetFieldValue(quotes::FromHandle<_REGQUOTE>(handles[21]), 8), 0);
}

} // namespace
