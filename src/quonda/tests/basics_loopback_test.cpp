// The basics over loopback against the demo server's generated market: a first login fetches
// every table and the shut-down writes the cache; the next start reads the cache and asks only
// for what changed; a damaged cache file is fetched again whole.
#include "quondafixture.h"

#include "simprocess.h"
#include "universe.h"

#include "quonda/basics/xtime.h"

#include "basic/ktregistry.h"

#include <QByteArray>

#include <filesystem>
#include <fstream>

namespace {

using namespace quondatest;
using quotesim::SimProcess;

constexpr int kStocks = 300;
constexpr uint32_t kSeed = 3;

class BasicsLoopback : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        basicsFolder = ctrl->paths().dataRoot + "Quote/Basics/";
        clearCache();
        // The control was made before the cache was cleared: start again from nothing.
        remake();
        ASSERT_TRUE(sim.start({"--stocks", QString::number(kStocks), "--seed", QString::number(kSeed)}));
    }
    void TearDown() override
    {
        ControlTest::TearDown();
        clearCache(); // the other tests of this program share the data root
    }
    void clearCache()
    {
        std::error_code ec;
        std::filesystem::remove_all(basicsFolder, ec);
        std::filesystem::create_directories(basicsFolder, ec);
    }
    // A new control on the same data root (the old one shuts down and saves its basics).
    void remake()
    {
        ctrl.reset();
        notices.clear();
        ctrl = std::make_unique<quonda::CQuondaCtrl>(&clock);
        ctrl->advise(&sink);
        advance(4100); // a process sends at most one login per 4 s
    }
    void login()
    {
        // The host and port as properties, then the login, which connects first: one connection.
        ASSERT_EQ(ctrl->put(quonda::quondactrl::kHostAddress, platform::Variant(u"127.0.0.1")), platform::S_OK);
        ASSERT_EQ(ctrl->put(quonda::quondactrl::kHostPort, platform::Variant(static_cast<uint32_t>(sim.port()))), platform::S_OK);
        ctrl->LogServer(std::u16string(u"demo"), std::u16string(u"demo"), u"TSL", u"1.0", u"0001", std::nullopt);
        ASSERT_TRUE(pump([&] { return sawNotice({quonda::kNoticeLogin, 25, 0, -1}); }, Clock::FollowsWall));
    }
    int liveSymbols(const quotesim::Universe& u) const
    {
        int n = 0;
        for (const quotesim::USymbol& s : u.symbols())
            n += s.deleted ? 0 : 1;
        return n;
    }
    int symbolsInState(uint8_t state)
    {
        int n = 0;
        for (int i = 0; i < ctrl->basicsTables().sinfo.GetCount(); ++i)
            n += ctrl->basicsTables().sinfo.GetAt(i)->State == state ? 1 : 0;
        return n;
    }

    SimProcess sim;
    std::string basicsFolder;
};

TEST_F(BasicsLoopback, FirstLoginFetchesAllThenTheCacheAndTheChangesServe)
{
    quotesim::Universe market({.seed = kSeed, .stocks = kStocks});
    login();
    ASSERT_TRUE(pump([&] { return ctrl->basicsTables().sinfo.GetCount() == liveSymbols(market); }, Clock::FollowsWall));
    ASSERT_TRUE(pump([&] { return ctrl->basicsTables().stkr.GetCount() == market.contracts().size(); }, Clock::FollowsWall));
    EXPECT_TRUE(sawNotice({9, 16, 0, 0})) << "the host is told the symbols are complete";
    EXPECT_EQ(ctrl->exchangeInfo().Exchanges().size(), 5u);   // 1, 2, 3, 12 and the foreign 30
    EXPECT_EQ(ctrl->basicsTables().qtegrp.GetCount(), market.groups().size());
    EXPECT_NE(ctrl->basicsTables().FindSymbolInfo("#001", 1, 0xFFFF), nullptr);
    const _SINFO* index = ctrl->basicsTables().FindSymbolInfo("#001", 1, 0xFFFF);
    EXPECT_EQ(ctrl->GetAppDate(reinterpret_cast<int64_t>(index)), basics::LocalTime(market.tradingDate()));

    // The members of a group, asked for through the interface.
    const _QTEGRP* group = ctrl->basicsTables().qtegrp.GetAt(0);
    const int64_t h = reinterpret_cast<int64_t>(group);
    EXPECT_EQ(ctrl->call(quonda::quondactrl::kRegClassify, {platform::Variant(h)}).toInt64(), h);
    ASSERT_TRUE(pump([&] { return sawNotice({12, 14, h, group->Exch}); }, Clock::FollowsWall));
    const _CLASSIFY* members = ctrl->classify().Find(*group);
    ASSERT_NE(members, nullptr);
    EXPECT_GT(members->Symbols.length, 24);
    ctrl->basicsTables().names.Build(ctrl->basicsTables().sinfo, 1028);
    EXPECT_GE(ctrl->basicsTables().names.FindPrefix(u"\u52A0\u6B0A"), 0) << "the weighted index found by its name";

    remake(); // shut-down: commit and cache files
    for (const char* f : {"UpDateLog.dat", "SInfo.dat", "Stkr.dat", "Qtegrp.dat", "ExcInfoDate.dat", "Prctbl.dat"})
        EXPECT_TRUE(std::filesystem::exists(basicsFolder + f)) << f;
    ASSERT_EQ(ctrl->basicsTables().sinfo.GetCount(), liveSymbols(market)) << "read back from the cache";
    for (int i = 0; i < ctrl->basicsTables().sinfo.GetCount(); ++i)
        ASSERT_EQ(ctrl->basicsTables().sinfo.GetAt(i)->State, basics::kCommitted);

    // The market moves on; the next login asks with the stored update times and gets only that.
    sim.command("advance 3 2 4");
    const QByteArray advanced = sim.waitForLine("advanced ");
    ASSERT_FALSE(advanced.isEmpty());
    market.Advance(3, 2, 4);
    login();
    EXPECT_TRUE(pump([&] {
        return symbolsInState(basics::kAdded) == 4 && symbolsInState(basics::kToDelete) == 2
               && symbolsInState(basics::kUpdated) == 3;
    }, Clock::FollowsWall)) << symbolsInState(basics::kAdded) << " added, " << symbolsInState(basics::kToDelete) << " deleted, "
             << symbolsInState(basics::kUpdated) << " updated";
    // The requests of this login come after the "advanced" line.
    for (int board = 0; board < 2; ++board) {
        const QByteArray line = sim.waitForLine("request main=9 exc=1 rest=10");
        ASSERT_FALSE(line.isEmpty()) << "the main board and the second board";
        const QByteArray rest = QByteArray::fromHex(line.mid(line.indexOf("rest=") + 5));
        EXPECT_FALSE(rest.contains("xtime=0,")) << "the symbols are asked for with their stored time";
    }

    remake(); // the commit removes the deleted symbols
    EXPECT_EQ(ctrl->basicsTables().sinfo.GetCount(), liveSymbols(market));
}

TEST_F(BasicsLoopback, ADamagedSymbolCacheIsFetchedAgainWhole)
{
    login();
    quotesim::Universe market({.seed = kSeed, .stocks = kStocks});
    ASSERT_TRUE(pump([&] { return ctrl->basicsTables().sinfo.GetCount() == liveSymbols(market); }, Clock::FollowsWall));
    ctrl.reset();
    {
        std::fstream f(basicsFolder + "SInfo.dat", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.write("\xFF\xFF\xFF\xFF", 4);
        f.seekp(0, std::ios::end);
        f.write("tail", 4);
    }
    remake();
    EXPECT_EQ(ctrl->basicsTables().sinfo.GetCount(), 0);
    EXPECT_GT(ctrl->basicsTables().stkr.GetCount(), 0) << "the other tables load";
    login();
    ASSERT_TRUE(pump([&] { return ctrl->basicsTables().sinfo.GetCount() == liveSymbols(market); }, Clock::FollowsWall));
}

TEST_F(BasicsLoopback, TheThirtySeventhLoginDayFetchesEverythingAgain)
{
    quotesim::Universe market({.seed = kSeed, .stocks = kStocks});
    login();
    ASSERT_TRUE(pump([&] { return ctrl->basicsTables().sinfo.GetCount() == liveSymbols(market); }, Clock::FollowsWall));
    remake();
    {
        KtRegistry reg(u"QuondaOCX\\LastLink");
        ASSERT_TRUE(reg.WriteByte(u"LinkCount", 36));
    }
    login();
    // Every record was marked and the server sent each again: all of them are updated ones.
    EXPECT_TRUE(pump([&] { return symbolsInState(basics::kUpdated) == liveSymbols(market); }, Clock::FollowsWall))
        << symbolsInState(basics::kUpdated) << " of " << liveSymbols(market);
    uint8_t count = 99;
    KtRegistry reg(u"QuondaOCX\\LastLink");
    EXPECT_TRUE(reg.ReadLinkCount(count));
    EXPECT_EQ(count, 0);
}

} // namespace
