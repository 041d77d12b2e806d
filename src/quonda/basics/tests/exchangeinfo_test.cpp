// Exchange information and trading days: the records, the requests an exchange-information
// frame triggers, and the clean-up of a new trading day.
#include "quonda/basics/exchangeinfo.h"
#include "quonda/basics/xtime.h"
#include "quonda/textrecord.h"

#include "server_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace basics;
namespace fs = std::filesystem;
using basicstest::serverFrame;

// The tables come first, then the resolver on them, then the exchange information that uses both;
// this order of declaration must stay. Requests that a frame triggers leave through the resolver
// and land in sent.
struct ExchangeInfoTest : ::testing::Test {
    BasicsTables tables;
    std::vector<std::string> sent;
    std::vector<int> reRegistered;
    std::vector<int> cleared;
    BasicsResolver resolver{tables,
                            {[this](const uint8_t* f, int n) { sent.emplace_back(reinterpret_cast<const char*>(f), size_t(n)); }, {}},
                            &quonda::NextKeyValue};
    ExchangeInfo info{tables, resolver, &quonda::NextKeyValue};
    std::string root;

    void SetUp() override
    {
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        root = std::string(scratch != nullptr ? scratch : "/tmp/quonda-basics-tests") + "/exchangeinfo/";
        fs::remove_all(root);
        fs::create_directories(root + "Quote/HistData/Tick");
        fs::create_directories(root + "Quote/HistData/D_Qqtebs");
        info.SetDataRoot(root);
        info.reRegister = [this](int e) { reRegistered.push_back(e); };
        info.clearRegistrations = [this](int e, int, const std::string&) { cleared.push_back(e); };
        // Replaces the clock with a fixed 09:00:10, so the server offset can be checked exactly.
        info.now = [] { return LocalTime(20240102, 90010); };
    }
    void give(const std::vector<uint8_t>& f) { info.ResolveExchangeInfo(f.data(), f.data() + 3, int(f.size())); }
    // The path is relative to the root, and its folder must exist already.
    void touch(const std::string& path) { std::ofstream(root + path) << "x"; }
};

TEST_F(ExchangeInfoTest, FirstFrameStoresTheRecordAndAsksForTheExchangesBasics)
{
    // Date, previous date and flag are given by position; the rest are key=value pairs.
    give(serverFrame(5, 11, 1, "20240102,20231229,1,stm=090000,clr=y,tdate=20240103,"));
    const _EXCINFODATE* r = info.Find(5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->AppDate, LocalTime(20240102));
    EXPECT_EQ(r->LastDate, LocalTime(20231229));
    EXPECT_EQ(r->Flag, 1);
    // The clock stands at 09:00:10 and the server's stm says 09:00:00, so the offset is 10
    // seconds.
    EXPECT_EQ(r->ServerOffset, 10);
    EXPECT_EQ(r->Tz, 127) << "not given";
    EXPECT_EQ(r->TDate, LocalTime(20240103));
    EXPECT_EQ(r->State, kAdded);
    ASSERT_EQ(sent.size(), 8u);
    // Counts the requests in the date form, told by the absence of "xtime=".
    int dateForm = 0;
    for (const std::string& s : sent)
        dateForm += s.find("xtime=") == std::string::npos ? 1 : 0;
    EXPECT_EQ(dateForm, 2) << "dividends and contracts ask with a date";
    EXPECT_EQ(static_cast<uint8_t>(sent[6][2]), 1) << "contracts come from exchange 1";

    sent.clear();
    give(serverFrame(1, 11, 1, "20240102,20231229,0,"));
    EXPECT_EQ(sent.size(), 9u) << "exchange 1 also asks for its second board";
    // Exchanges are listed in the order their records were added, not sorted.
    EXPECT_EQ(info.Exchanges(), (std::vector<uint16_t>{5, 1}));
}

TEST_F(ExchangeInfoTest, ANewTradingDayCleansTheExchangesFilesAndClearsOnlyWhenAsked)
{
    give(serverFrame(1, 11, 1, "20240102,20231229,1,"));
    // The two digits after the dash hold the exchange, so 01 belongs to exchange 1 and 02 to
    // exchange 2.
    touch("Quote/HistData/Tick/2330-01ff.tk");
    touch("Quote/HistData/Tick/TXF-02ff.tk");
    touch("Quote/HistData/D_Qqtebs/2330-01ff.qqt");
    // Forgets the calls made by the first frame, so the checks below see the later ones alone.
    cleared.clear();
    reRegistered.clear();

    // With an unchanged date the files stay and nothing is cleared, but the exchange is still
    // registered again.
    give(serverFrame(1, 11, 1, "20240102,20231229,1,")); // the same day again
    EXPECT_TRUE(fs::exists(root + "Quote/HistData/Tick/2330-01ff.tk"));
    EXPECT_EQ(reRegistered, std::vector<int>{1});
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(info.Find(1)->State, kUpdated);

    give(serverFrame(1, 11, 1, "20240103,20240102,1,clr=no,"));
    EXPECT_FALSE(fs::exists(root + "Quote/HistData/Tick/2330-01ff.tk"));
    EXPECT_FALSE(fs::exists(root + "Quote/HistData/D_Qqtebs/2330-01ff.qqt"));
    EXPECT_TRUE(fs::exists(root + "Quote/HistData/Tick/TXF-02ff.tk")) << "another exchange's file";
    EXPECT_TRUE(cleared.empty()) << "clr=no: files only";

    // Another new day, this time with clearing asked for; "Yes" is taken as well as "y".
    give(serverFrame(1, 11, 1, "20240104,20240103,1,clr=Yes,"));
    EXPECT_EQ(cleared, std::vector<int>{1});
}

TEST_F(ExchangeInfoTest, TradingDayFramesMoveTheDateAndNameTheirCommodity)
{
    give(serverFrame(2, 11, 1, "20240102,20231229,1,"));
    cleared.clear();
    // In subtype 10 four characters come before the date, and the pairs follow its eighth digit
    // without a comma.
    const std::vector<uint8_t> day = serverFrame(2, 10, 1, "xxxx20240103rundate=20240103,clr=n,");
    info.ResolveTradingDay(day.data(), day.data() + 3, int(day.size()));
    EXPECT_EQ(info.Find(2)->AppDate, LocalTime(20240103));
    // LastDate takes the former AppDate, 20240102, and not the 20231229 of the first frame.
    EXPECT_EQ(info.Find(2)->LastDate, LocalTime(20240102));
    EXPECT_EQ(info.Find(2)->RunDate, LocalTime(20240103));
    EXPECT_TRUE(cleared.empty());

    std::vector<std::string> commodities;
    info.clearRegistrations = [&](int, int, const std::string& c) { commodities.push_back(c); };
    // Three bytes come before the pairs in subtype 18. The string is put together from two
    // literals because "\x01ab" would be read as one long escape.
    const std::vector<uint8_t> one = serverFrame(2, 18, 1, std::string("\x01") + "ab" + "comn=TXF,sexc=3,tdate=20240104,");
    info.ResolveTradingDay(one.data(), one.data() + 3, int(one.size()));
    // The commodity from comn is handed to the clearing callback; without a clr field the clearing
    // takes place.
    EXPECT_EQ(commodities, std::vector<std::string>{"TXF"});
    EXPECT_EQ(info.Find(2)->TDate, LocalTime(20240104));

    const std::vector<uint8_t> unknown = serverFrame(9, 10, 1, "xxxx20240103");
    info.ResolveTradingDay(unknown.data(), unknown.data() + 3, int(unknown.size()));
    EXPECT_EQ(info.Find(9), nullptr) << "an exchange without a record is ignored";
}

} // namespace
