/*
 * Checks the life of a registration: counting its holders, asking the server for missing data, and
 * turning live trades into ticks and bar updates. Requests are compared as printed frames, where
 * the start date and time show how much the file was thought to hold. Live ticks gather in a
 * buffer and move to the file when it fills, when flushed by hand or before a re-registration.
 * Since these steps share the registration, its file and the recorded frames, many tests clear the
 * frames just before the step they check.
 */
#include "historyfixture.h"

#include "quotefields.h"

#include <filesystem>

using namespace historytest;

namespace {

class Registrations : public HistoryTest {
protected:
    // A live quote of 2330: last price (hundredths), running volume, own volume, hhmmss; field
    // 20 = 2 marks a trade.
    void trade(uint32_t price, uint32_t volume, uint32_t own, uint32_t clock, uint32_t flags = 0)
    {
        // Prices are in hundredths, so 60050 stands for 600.50. The clock has no leading zero:
        // 93001 is 09:30:01.
        QByteArray f = Fields({{4, price}, {8, volume}, {10, own}, {15, clock}, {20, 2}, {38, flags}});
        const QByteArray frame = quotesim::quoteFrame(1, "2330", 1, 2, f);
        const auto* b = reinterpret_cast<const uint8_t*>(frame.constData());
        // The offset 7 is three leading bytes plus the four digits of 2330; a code of another
        // length would need another offset.
        quotes.ResolveQuote(b, b + 7, static_cast<int>(frame.size()), 0, false);
    }
};

TEST_F(Registrations, HoldersAndQuoteReferencesAreCountedPerRegistration)
{
    _REGHIS* a = centre.RegTick2(stock);
    _REGHIS* b = centre.RegTick2(stock);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Holders, 2);
    // Each registration call also takes a reference on the quote, so both counts rise and fall
    // together.
    EXPECT_EQ(a->RegQuote->Holders0, 2);
    EXPECT_EQ(a->Self, a);

    centre.CloseHistoryData(a);
    EXPECT_EQ(a->Holders, 1);
    EXPECT_EQ(a->RegQuote->Holders0, 1);
    // The quote lists the registration once however many holders it has, and drops it only when
    // the last one closes.
    ASSERT_EQ(a->RegQuote->HisUsers->GetCount(), 1);
    centre.CloseHistoryData(a);
    EXPECT_EQ(a->RegQuote->HisUsers->GetCount(), 0);
    EXPECT_EQ(centre.Find(quotes::ToHandle(a)), a); // kept, with its file
    // One close too many must leave the count at 0 and not wrap around.
    centre.CloseHistoryData(a);
    EXPECT_EQ(a->Holders, 0);

    _REGHIS* day = centre.RegHistoryData2(stock, history::kPeriodDay, 1, -1);
    _REGHIS* minute = centre.RegHistoryData2(stock, history::kPeriodMinute, 1, -1);
    EXPECT_NE(day, minute);
    // The three are ticks, day bars and minute bars of one symbol: the period is part of what
    // identifies a registration.
    EXPECT_EQ(centre.Registrations().GetCount(), 3);
    EXPECT_EQ(centre.RegHistoryData2(nullptr, history::kPeriodDay, 1, -1), nullptr);
    EXPECT_EQ(centre.Find(12345), nullptr);
}

TEST_F(Registrations, UnknownExchangeKeepsTheRegistrationForLater)
{
    _SINFO* foreign = quotestest::AddSymbol(tables, "IBM", 7, 0xFFFF, "IBM");
    // Null comes back because the exchange has no trading date yet, but the registration stays in
    // the table for a retry.
    EXPECT_EQ(centre.RegHistoryData2(foreign, history::kPeriodDay, 1, -1), nullptr);
    ASSERT_EQ(centre.Registrations().GetCount(), 1);
    EXPECT_TRUE(frames.size() == 1); // only the quote registration went out
    quotestest::AddExchangeInfo(tables, 7, Local(2024, 7, 1));
    _REGHIS* reg = centre.RegHistoryData2(foreign, history::kPeriodDay, 1, -1);
    // The second attempt must pick up the waiting registration and not add another.
    EXPECT_EQ(reg, centre.Registrations().GetAt(0));
    EXPECT_EQ(frames.back(), "<FF><02><07>IBM,16,1,19700101,240000,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");
}

TEST_F(Registrations, RequestAsksOnlyForWhatTheFileLacks)
{
    frames.clear();
    _REGHIS* bars = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    ASSERT_NE(bars, nullptr);
    // With no file the range runs from 1970 to the end of the trading date, 1 July 2024.
    EXPECT_EQ(frames.back(), "<FF><02><02>AB,16,1,19700101,240000,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");

    // A file that reaches the trading date is current: no request.
    _HISDATA bar{};
    bar.Time = Local(2024, 7, 1);
    bar.Flags = history::kFlagKeep;
    writeTicks(bars, {bar});
    frames.clear();
    centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    EXPECT_TRUE(frames.empty());

    // Minute bars ask from the file's last time, with its time of day.
    _REGHIS* minutes = centre.RegHistoryData2(other, history::kPeriodMinute, 5, -1);
    bar.Time = Local(2024, 6, 28, 13, 25);
    writeTicks(minutes, {bar});
    centre.RegHistoryData2(other, history::kPeriodMinute, 5, -1);
    // The start is the stored bar's own time, 28 June 13:25:00, so the server sends only what
    // follows it.
    EXPECT_EQ(frames.back(), "<FF><02><02>AB,15,5,20240628,132500,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");

    // Ticks always ask, from the trading date when there is no file.
    _REGHIS* ticks = centre.RegTick2(other);
    EXPECT_EQ(frames.back(), "<FF><02><02>AB,10,1,20240701,000000,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");
    const size_t before = frames.size();
    centre.RegTick2(other);
    // An already registered tick series sends a new request each time, unlike day bars whose file
    // is current.
    EXPECT_EQ(frames.size(), before + 1);
    EXPECT_NE(ticks, nullptr);
}

TEST_F(Registrations, UpdateModeThreeDeletesTheFileOnce)
{
    _REGHIS* bars = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    _HISDATA bar{};
    bar.Time = Local(2024, 7, 1);
    bar.Flags = history::kFlagKeep;
    writeTicks(bars, {bar});
    // Mode 3 works for one registration: it deletes the file and falls back to 1, so the file
    // written next survives the following call.
    centre.SetHisUpDateMode(3);
    centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    EXPECT_FALSE(std::filesystem::exists(centre.Files().PathOf(*bars)));
    EXPECT_EQ(centre.GetHisUpDateMode(), 1);
    writeTicks(bars, {bar});
    centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    EXPECT_TRUE(std::filesystem::exists(centre.Files().PathOf(*bars)));
}

TEST_F(Registrations, LiveTradesBecomeTicksAndBarUpdates)
{
    _REGHIS* ticks = centre.RegTick2(stock);
    _REGHIS* days = centre.RegHistoryData2(stock, history::kPeriodDay, 1, -1);
    trade(60050, 1000, 5, 93001, 1);
    // One trade fires one event per registration on the symbol, here ticks first and then day
    // bars.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].reg, ticks);
    EXPECT_EQ(events[1].reg, days);
    const _HISDATA& t = events[0].record;
    EXPECT_EQ(t.Time, Local(2024, 7, 1, 9, 30, 1));
    EXPECT_EQ(t.SecondDate, Local(2024, 7, 1));
    EXPECT_DOUBLE_EQ(t.Close, 600.5);
    EXPECT_EQ(t.Volume, 1000u);
    EXPECT_EQ(t.TickVol, 5u);
    EXPECT_EQ(t.Flags, 1);
    EXPECT_EQ(ticks->TickBuffer->GetCount(), 1);

    // The same running volume without the keep flag is a repeat: nothing fires.
    trade(60100, 1000, 5, 93002);
    EXPECT_EQ(events.size(), 2u);
    trade(60100, 1000, 5, 93003, history::kFlagKeep);
    EXPECT_EQ(events.size(), 4u);

    // With the buffer switched off ticks still fire but are not kept.
    centre.SetTickBuffer(false);
    trade(60150, 1010, 10, 93004);
    EXPECT_EQ(events.size(), 6u);
    // The buffer holds the first trade and the one with the keep flag. The last trade fired its
    // two events without being added.
    EXPECT_EQ(ticks->TickBuffer->GetCount(), 2);
}

TEST_F(Registrations, TheTwoHundredthTickFlushesIntoANewFile)
{
    _REGHIS* ticks = centre.RegTick2(stock);
    ASSERT_FALSE(std::filesystem::exists(centre.Files().PathOf(*ticks)));
    // The clock carries seconds into minutes, so i = 61 gives 90101, which is 09:01:01. The
    // running volume rises with each trade, so none is taken for a repeat.
    for (uint32_t i = 1; i <= 199; ++i)
        trade(60000 + i, 1000 + i, 1, 90000 + i % 60 + i / 60 * 100, i % 2);
    EXPECT_EQ(ticks->TickBuffer->GetCount(), 199);
    // This trade fills the buffer, which is written out with it and emptied.
    trade(61000, 2000, 3, 93500);
    EXPECT_EQ(ticks->TickBuffer->GetCount(), 0);
    const std::vector<_HISDATA> file = fileRecords(ticks);
    ASSERT_EQ(file.size(), 200u);
    // Side volumes run from the first tick of the file.
    uint32_t side0 = 0, side1 = 0;
    for (const _HISDATA& r : file)
        ((r.Flags & 1) != 0 ? side1 : side0) += r.TickVol;
    // F11 sums the ticks without flag 1 and F12 those with it. The 99 even trades plus the last
    // one of 3 give 102; the 100 odd ones give 100.
    EXPECT_EQ(file.back().F11, side0);
    EXPECT_EQ(file.back().F12, side1);

    // The new file still lacks the day's earlier ticks: the next request asks for the day.
    frames.clear();
    centre.RegTick2(stock);
    EXPECT_EQ(frames.back(), "<FF><02><01>2330,10,1,20240701,000000,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");
}

TEST_F(Registrations, FlushSkipsRepeatsAndContinuesSideVolumes)
{
    _REGHIS* ticks = centre.RegTick2(stock);
    _HISDATA last{};
    last.Time = Local(2024, 7, 1, 9, 1);
    // The stored tick closes at volume 500, split 300 and 200 between the sides; the flush must go
    // on from these figures.
    last.Volume = 500;
    last.F11 = 300;
    last.F12 = 200;
    writeTicks(ticks, {last});

    _HISDATA repeat{};
    repeat.Time = Local(2024, 7, 1, 9, 2);
    // 480 is below the stored 500, so this tick counts as already in the file, and its 10 must not
    // reach either side's total.
    repeat.Volume = 480;
    repeat.TickVol = 10;
    _HISDATA fresh{};
    fresh.Time = Local(2024, 7, 1, 9, 3);
    fresh.Volume = 520;
    fresh.TickVol = 20;
    fresh.Flags = history::kFlagSide1;
    *ticks->TickBuffer->Add() = repeat;
    *ticks->TickBuffer->Add() = fresh;
    centre.FlushTicks(ticks);

    const std::vector<_HISDATA> file = fileRecords(ticks);
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[1].Volume, 520u);
    // 200 from the file plus the 20 of the fresh tick; the other side stays at 300.
    EXPECT_EQ(file[1].F12, 220u);
    EXPECT_EQ(file[1].F11, 300u);
    // The skipped tick leaves the buffer as well, so it is not tried again at the next flush.
    EXPECT_EQ(ticks->TickBuffer->GetCount(), 0);
}

TEST_F(Registrations, ExchangeReRegistrationAsksAgainWithoutCountingHolders)
{
    _REGHIS* days = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    _REGHIS* ticks = centre.RegTick2(stock);
    const uint16_t quoteHolders = days->RegQuote->Holders0;
    frames.clear();
    // Exchange 2 holds only the day bars. The tick series of 2330 is on exchange 1, so no frame
    // may name it.
    centre.ReRequestExchange(2);
    EXPECT_EQ(days->Holders, 1);
    EXPECT_EQ(days->RegQuote->Holders0, quoteHolders);
    // The mark is back at 0 once the request has gone out.
    EXPECT_EQ(days->ReRequest, 0);
    EXPECT_EQ(ticks->Holders, 1);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), "<FF><02><02>AB,16,1,19700101,240000,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");
    for (const std::string& f : frames)
        EXPECT_EQ(f.find("2330"), std::string::npos);
}

TEST_F(Registrations, AReRegistrationAsksFromTheLastTickShownAndKeepsIt)
{
    _REGHIS* ticks = centre.RegTick2(stock);
    _HISDATA first{};
    first.Time = Local(2024, 7, 1, 9, 0);
    // The volume of 995 lets the live trades follow without a gap: 995 + 5 is 1000, and 1000 + 10
    // is 1010.
    first.Volume = first.TickVol = 995;
    writeTicks(ticks, {first}); // the day's ticks the first answer brought
    trade(60050, 1000, 5, 93001, 1);
    trade(60100, 1010, 10, 93002);
    frames.clear();
    centre.ReRequestExchange(1);
    // The shown ticks are in the file before the request, which asks only for what follows.
    EXPECT_EQ(ticks->TickBuffer->GetCount(), 0);
    ASSERT_EQ(fileRecords(ticks).size(), 3u);
    // The file already held the day's earlier ticks, so the start is the last tick, 09:30:02. A
    // file made from live ticks alone asks from 000000.
    EXPECT_EQ(frames.back(), "<FF><02><01>2330,10,1,20240701,093002,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");
}

} // namespace
