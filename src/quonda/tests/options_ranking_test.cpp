// Option fields read through the control, their upkeep by quote frames, and ranking requests.
#include "quondafixture.h"

#include <filesystem>

#include "quonda/quotes/fieldvalue.h"
#include "quotefields.h"

#include <cmath>
#include <ctime>

using namespace quonda;
using namespace quondatest;
using platform::Variant;
using quotes::FromHandle;
using quotes::ToHandle;

namespace {

class ControlOptions : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        basics::BasicsTables& t = ctrl->basicsTables();
        addSymbol("2330", "", 0, "");
        addSymbol("C100", "C", 100, "TXO");
        _STKR* k = t.stkr.Add();
        t.stkr.SetPart(-1, 0, 0, "TXO");
        t.stkr.SetPart(-1, 4, 0, "1:65535:2330:1;");
        k->Exch = 1;
        k->sExch = 0xFFFF;
        t.stkr.SortByCode();
        sink.on(quondactrl::kOnQuote, [this](platform::Args a) { quoted.push_back(a[0].toInt64()); });
    }

    // The control writes its basics cache (with these registrations) when it goes: later tests
    // of this program start without it.
    void TearDown() override
    {
        const std::string basics = ctrl->paths().dataRoot + "Quote/Basics";
        ControlTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(basics, ec);
    }

    void addSymbol(const char* code, const char* poc, double strike, const char* commodity, uint16_t exch = 1)
    {
        basics::BasicsTables& t = ctrl->basicsTables();
        _SINFO* s = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, code);
        t.sinfo.SetPart(-1, 2, 0, commodity);
        t.sinfo.SetPart(-1, 6, 0, poc);
        s->Exch = exch;
        s->sExch = 0xFFFF;
        s->Eprc = strike;
        s->Ldate = std::time(nullptr) + 200 * 86400;
        t.sinfo.SortByCode();
    }

    void quote(const QByteArray& code, std::initializer_list<std::pair<int, uint32_t>> values, int exch = 1)
    {
        QByteArray f;
        for (const auto& [id, v] : values) quotesim::appendCompactField(f, id, v);
        const QByteArray frame = quotesim::quoteFrame(exch, code, 1, 2, f);
        ctrl->ResolveSerCmdUser(reinterpret_cast<const uint8_t*>(frame.constData()), static_cast<int16_t>(frame.size()));
    }

    std::vector<int64_t> quoted;
};

TEST_F(ControlOptions, FirstOptionFieldRequestListsTheOptionWithItsUnderlying)
{
    const int64_t hOption = ctrl->RegSymbol(1, 0xFFFF, u"C100", 0);
    const int64_t hUnder = ctrl->RegSymbol(1, 0xFFFF, u"2330", 0);
    auto* option = FromHandle<_REGQUOTE>(hOption);
    auto* under = FromHandle<_REGQUOTE>(hUnder);
    quote("2330", {{4, 10000}});
    quote("C100", {{4, 300}});

    EXPECT_TRUE(std::isnan(ctrl->GetFieldValue(option, 2009)));
    EXPECT_EQ(ctrl->optionLists().FindUnderlying(option), under);
    EXPECT_EQ(under->Holders0, 3); // the host's, the analytics' and its daily bars' (for its volatility)
    EXPECT_EQ(option->Holders0, 2);
    EXPECT_NEAR(ctrl->GetFieldValue(option, 2016), 10.0, 1e-12); // 0.1 in per cent
    EXPECT_EQ(ctrl->GetFieldValue(option, 2006), 0.0);
    const double model = ctrl->GetFieldValue(option, 2008);
    EXPECT_GT(model, 0.0);
    EXPECT_TRUE(std::isnan(ctrl->GetFieldValue(under, 2008))); // not an option: no analytics

    // A new underlying price reaches the option and is announced for it.
    quoted.clear();
    quote("2330", {{4, 11000}});
    EXPECT_EQ(quoted, (std::vector<int64_t>{hOption, hUnder}));
    EXPECT_GT(ctrl->GetFieldValue(option, 2008), model);
    EXPECT_NEAR(ctrl->GetFieldValue(option, 2006), 10.0, 1e-9);

    // The host's last close releases the analytics' holds too (the daily bars keep theirs
    // until they arrive).
    EXPECT_TRUE(ctrl->CloseSymbol(hOption, 0));
    EXPECT_EQ(option->Holders0, 0);
    EXPECT_EQ(under->Holders0, 2);
    EXPECT_EQ(ctrl->optionLists().Count(), 0);
}

TEST_F(ControlOptions, ANewTradingDayWithTheClearFlagEmptiesTheValuesOfItsRegistrations)
{
    addSymbol("2317", "", 0, "", 2);
    for (uint16_t exch : {1, 2}) {
        _EXCINFODATE* e = ctrl->basicsTables().excInfo.Add();
        e->Exch = static_cast<int16_t>(exch);
        e->AppDate = std::time(nullptr);
    }
    auto* option = FromHandle<_REGQUOTE>(ctrl->RegSymbol(1, 0xFFFF, u"C100", 0));
    auto* under = FromHandle<_REGQUOTE>(ctrl->RegSymbol(1, 0xFFFF, u"2330", 0));
    auto* other = FromHandle<_REGQUOTE>(ctrl->RegSymbol(2, 0xFFFF, u"2317", 0));
    auto* ticks = FromHandle<_REGHIS>(ctrl->RegTick(u"2330", 1, -1));
    ASSERT_NE(ticks, nullptr);
    quote("C100", {{4, 300}});
    quote("2330", {{4, 10000}, {8, 500}, {10, 5}, {20, 2}}); // a trade: a live tick
    quote("2317", {{4, 5000}}, 2);
    ASSERT_GT(ctrl->GetFieldValue(option, 2008), 0.0);
    ASSERT_EQ(ticks->LastVolume, 500u);
    ASSERT_EQ(ticks->TickBuffer->GetCount(), 1);

    auto empty = [](double v) { return quotes::IsEmptyValue(v); };
    basics::ExchangeInfo& days = ctrl->exchangeInfo();
    // Without the clear flag the values stay, and the tick shown is written to the tick file
    // before the registration asks again.
    days.TradingDayCleanup(1, -1, "", false);
    EXPECT_EQ(ctrl->GetFieldValue(under, 4), 100.0);
    HisTable kept;
    ASSERT_TRUE(ctrl->historyCentre().Files().Load(kept, *ticks));
    ASSERT_EQ(kept.GetCount(), 1);
    EXPECT_EQ(kept.Last()->Volume, 500u);

    // One commodity: only the option's values go, its analytics with them (its underlying's
    // historical volatility stays).
    days.TradingDayCleanup(1, -1, "TXO", true);
    EXPECT_TRUE(empty(ctrl->GetFieldValue(option, 4)));
    for (uint16_t code : {2006, 2008, 2010})
        EXPECT_TRUE(std::isnan(ctrl->GetFieldValue(option, code))) << code;
    EXPECT_NEAR(ctrl->GetFieldValue(option, 2016), 10.0, 1e-12);
    EXPECT_EQ(ctrl->GetFieldValue(under, 4), 100.0);
    EXPECT_EQ(ticks->LastVolume, 500u);

    // The whole exchange: every registration of it, its history users' running volume and
    // buffered ticks; another exchange keeps its values.
    days.TradingDayCleanup(1, -1, "", true);
    for (uint16_t code : {4, 8, 10, 20})
        EXPECT_TRUE(empty(ctrl->GetFieldValue(under, code))) << code;
    EXPECT_EQ(ticks->LastVolume, 0u);
    EXPECT_EQ(ticks->TickBuffer->GetCount(), 0);
    EXPECT_EQ(ctrl->GetFieldValue(other, 4), 50.0);

    // The new day's quotes bring the analytics back.
    quote("2330", {{4, 10500}});
    quote("C100", {{4, 320}});
    EXPECT_EQ(ctrl->GetFieldValue(option, 4), 3.2);
    EXPECT_GT(ctrl->GetFieldValue(option, 2008), 0.0);
    EXPECT_NEAR(ctrl->GetFieldValue(option, 2006), 5.0, 1e-9);
}

TEST_F(ControlOptions, RankingFramesAndListsFromTheKeyedStore)
{
    OrvaleDataManage& store = ctrl->store();
    const std::string key = "topkey";
    const std::string record = "exc=1,ctype=TOP,cid=VOL,";
    store.Store(key.c_str(), record.data(), static_cast<int>(record.size()));
    const std::string xtime = "xtime=20261212,";
    store.Store("012-012-7", xtime.data(), static_cast<int>(xtime.size()));

    ctrl->OpenServerCmd();
    const int before = ctrl->sendQueueCount();
    EXPECT_EQ(ctrl->call(quondactrl::kRegTopReq, {Variant(u"topkey"), Variant(uint32_t{7})}).toInt64(), 0);
    EXPECT_EQ(ctrl->call(quondactrl::kCloseTopReq, {Variant(u"topkey"), Variant(uint32_t{7})}).toInt64(), 0);
    const std::string noCid = "exc=1,ctype=TOP,";
    store.Store("nocid", noCid.data(), static_cast<int>(noCid.size()));
    EXPECT_EQ(ctrl->RegTopReq(u"nocid", 7), 0u);
    EXPECT_EQ(ctrl->sendQueueCount(), before + 2);

    // Lists: every key beginning with the id (so 70 counts for 7); unknown symbols give 0.
    const std::string list1 = "sno=1:65535:2330|1:65535:C100|1:65535:NONE|bad,";
    const std::string list2 = "x=1,sno=1:65535:2330:extra,";
    store.Store("012-012-7-a", list1.data(), static_cast<int>(list1.size()));
    store.Store("012-012-70", list2.data(), static_cast<int>(list2.size()));
    int64_t* array = nullptr;
    const int32_t n = ctrl->call(quondactrl::kGetNexcTop, {Variant(uint32_t{7}), Variant(static_cast<uint64_t>(ToHandle(&array)))}).toInt64();
    ASSERT_EQ(n, 4);
    const int64_t h2330 = ctrl->GetHInfo(1, 0xFFFF, u"2330", nullptr);
    EXPECT_EQ(array[0], h2330);
    EXPECT_EQ(array[1], ctrl->GetHInfo(1, 0xFFFF, u"C100", nullptr));
    EXPECT_EQ(array[2], 0);
    EXPECT_EQ(array[3], h2330);
    int64_t* untouched = nullptr;
    EXPECT_EQ(ctrl->GetNexcTop(99, static_cast<uint64_t>(ToHandle(&untouched))), 0);
    EXPECT_EQ(untouched, nullptr);
}

} // namespace
