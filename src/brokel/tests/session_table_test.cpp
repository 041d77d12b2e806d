// The trading-session and tick-size table read from its two files, and tick-size answers
// merged into it.
#include "brokel/session_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using brokel::TradeInfoTable;

namespace {

// Gives each test a folder of its own, named after the running test, so files written by one test
// are never read by another.
class SessionTable : public ::testing::Test {
protected:
    void SetUp() override {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        // The path ends in '/' because write joins folder and file name with nothing between them.
        folder = std::string(scratch ? scratch : "/tmp/brokel-sessions") + "/sessions/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        // Emptied before every test: a file left by an earlier run would otherwise be loaded by a
        // test that expects it to be missing.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following load. Binary mode keeps "\r\n" and "\n" exactly as the test spells them.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder + name, std::ios::binary) << text; }
    std::string folder;
};

} // namespace

// Both end minutes count: 0845 to 1345 is 300 minutes apart and gives 301, 1500 to 0500 is 840
// apart and gives 841, and 0900 to midnight is 900 apart and gives 901.
TEST(SessionParsing, MinutesOfEachItem) {
    const struct {
        const char* text;
        std::vector<int> minutes;
    } cases[] = {
        {"0845:1345:|1500:0500:", {301, 841}},  // the second session runs past midnight
        {"0000:2359:1440:|", {1440}},           // minutes given
        {"0000:0000:|0900", {901}},             // 0 and 0 dropped; an end of 0 lies before 0900: runs to midnight
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (const auto& s : brokel::parseSessions(c.text)) got.push_back(s.Minutes);
        EXPECT_EQ(got, c.minutes) << c.text;
    }
    // The second range has no tick and reads as 0; the closing '|' starts no third range.
    const auto ranges = brokel::parseTickRanges("0.01:10.00:0.01|10:50|");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_DOUBLE_EQ(ranges[0].Tick, 0.01);
    EXPECT_DOUBLE_EQ(ranges[1].High, 50.0);
    EXPECT_DOUBLE_EQ(ranges[1].Tick, 0.0);
}

TEST_F(SessionTable, SessionsOfARowAndTheDefaultRow) {
    // The section names carry market, class and start date, the last of which may be left out.
    // "[NoDot]" has no such form and yields no row, hence two sessions from three sections.
    write("TradeInfo.ini", "[DTSN]\r\n1=20160101000000\r\n[1.0.20160101]\r\nSections=0845:1345:|1500:0500:\r\n"
                           "[2.5]\r\nSymbol=TXF\r\nTTLMins=300\r\n[NoDot]\r\nSections=0900:1000:\r\n");
    TradeInfoTable table;
    table.load(folder);
    ASSERT_EQ(table.sessions().size(), 2u);
    const auto& first = table.sessions()[0];
    EXPECT_EQ(first.MainExch, 1);
    EXPECT_EQ(first.StartDate, 20160101);
    // No final date is given in the section, so the row stays open-ended.
    EXPECT_EQ(first.EndDate, 99991231);
    ASSERT_EQ(first.sessions.size(), 2u);
    EXPECT_EQ(first.sessions[0].Minutes, 301);
    EXPECT_EQ(first.sessions[1].Minutes, 841);
    EXPECT_EQ(first.TotalMinutes, 1142);
    EXPECT_EQ(first.KeyStr, "-");

    const auto& second = table.sessions()[1];
    EXPECT_EQ(second.MainExch, 2);
    EXPECT_EQ(second.ClassNo, 5);
    EXPECT_EQ(second.StartDate, 0);
    EXPECT_EQ(second.TotalMinutes, 300) << "TTLMins given is kept";
    EXPECT_EQ(second.Symbol, "TXF");

    // Without a "0.0.0" section the default row comes from the key defaults.
    ASSERT_EQ(table.defaultSession().sessions.size(), 1u);
    EXPECT_EQ(table.defaultSession().TotalMinutes, 1440);
    EXPECT_EQ(table.sessionSerials().valueOf("1"), "20160101000000");
}

TEST_F(SessionTable, MissingFilesGiveTheDefaultSessionAndNoTickRows) {
    TradeInfoTable table;
    // The folder exists but is empty. Loading must still leave a usable default session, while
    // tick lookups answer with a null pointer that callers have to check.
    table.load(folder);
    EXPECT_TRUE(table.sessions().empty());
    EXPECT_EQ(table.defaultSession().TotalMinutes, 1440);
    EXPECT_EQ(table.defaultTick(), nullptr);
    EXPECT_EQ(table.findTickRow(20240101, 1, 0), nullptr);
    EXPECT_EQ(table.tickSerial(), "0");
}

TEST_F(SessionTable, TickRowsAreFoundByMarketClassAndDateAndMergedFromAnswers) {
    // "[0.0.0]" becomes the default row and is kept apart: ticks() still counts one row after the
    // merge below.
    write("TickBeat.ini", "[DTSN]\n2=20200101000000\n[0.0.0]\n[2.7.20200101]\ndtFinal=20201231\nDecimalPoint=1\n"
                          "Sections=0:50:0.5|50:9999:1\n");
    TradeInfoTable table;
    table.load(folder);
    EXPECT_EQ(table.tickSerial(), "20200101000000");
    ASSERT_NE(table.defaultTick(), nullptr);
    EXPECT_EQ(table.defaultTick()->ranges.size(), 6u) << "empty Sections take the default ranges";
    // This pointer is held across the merge on purpose, to show that replacing a row keeps its
    // address.
    const brokel::TickRow* row = table.findTickRow(20200615, 2, 7);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row, table.defaultTick());
    EXPECT_EQ(row->DecimalPoint, 1);
    EXPECT_EQ(row->ranges.size(), 2u);
    EXPECT_EQ(table.findTickRow(20210101, 2, 7), table.defaultTick()) << "past dtFinal";
    EXPECT_EQ(table.findTickRow(20200615, 2, 8), table.defaultTick());

    // An answer for the same market, class and start date replaces the row in place.
    table.mergeTickRow("  exc=2,prctp=7,dp=3,sd=20200101,ed=20201231,decp=10,dpfmt=0,showdp=2,fmtprc=0:9999:0.25|,");
    ASSERT_EQ(table.ticks().size(), 1u);
    EXPECT_EQ(table.findTickRow(20200615, 2, 7), row) << "links to the row stay valid";
    EXPECT_EQ(row->DecimalPoint, 3);
    EXPECT_EQ(row->Denominator, 0) << "a denominator of 10 is stored as 0";
    ASSERT_EQ(row->ranges.size(), 1u);
    EXPECT_DOUBLE_EQ(row->ranges[0].Tick, 0.25);

    // Market 3 with class 1 matches no row, so this answer adds one instead of replacing.
    table.mergeTickRow("  exc=3,prctp=1,dp=2,sd=20200101,ed=20201231,decp=0,dpfmt=0,showdp=2,fmtprc=0:10:0.1|,");
    EXPECT_EQ(table.ticks().size(), 2u);
    // The closing answer carries the serial and changes no row.
    table.mergeTickRow("  exc=0,xtime=00000000000000,");
    EXPECT_EQ(table.tickSerial(), "00000000000000");
    EXPECT_EQ(table.ticks().size(), 2u);

    // Merged rows live in memory only: the next start reads the file's serial again.
    TradeInfoTable again;
    again.load(folder);
    EXPECT_EQ(again.tickSerial(), "20200101000000");
}
