#include "historyfixture.h"

using namespace historytest;

namespace {

class Resolver : public HistoryTest {
protected:
    QByteArray bars(const QByteArray& fields) { return ServerFrame(2, "AB", QByteArray("\x08\x02", 2) + fields + '\xEF'); }
    QByteArray ticks(const QByteArray& fields) { return ServerFrame(1, "2330", QByteArray("\x0C\x02\x02", 3) + fields + '\xEF'); }
};

TEST_F(Resolver, BarsAreGatheredSavedAndAnnouncedAtTheSecondEndFrame)
{
    _REGHIS* reg = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    hand(startFrame(2, "AB", 20240701, 16, 1));
    hand(bars(Fields({{37, 20240627}, {1, 1000}, {2, 1100}, {3, 900}, {4, 1050}, {8, 300}, {59, 0},
                      {37, 20240628}, {4, 1060}, {59, 0},
                      {37, 20240628}, {4, 1070}, {59, 0},
                      {4, 1080}})));
    EXPECT_EQ(resolver.WorkTable().GetCount(), 3);
    hand(endFrame(2, "AB"));
    EXPECT_TRUE(events.empty()); // the first end frame only closes the gathering
    hand(endFrame(2, "AB"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].reg, reg);
    EXPECT_FALSE(events[0].hasRecord);

    const std::vector<_HISDATA> file = fileRecords(reg);
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0].Time, Local(2024, 6, 27));
    EXPECT_DOUBLE_EQ(file[0].High, 11.0);
    EXPECT_EQ(file[1].Time, Local(2024, 6, 28)); // the later bar of a day replaces the earlier
    EXPECT_DOUBLE_EQ(file[1].Close, 10.7);
    EXPECT_DOUBLE_EQ(file[1].Open, 10.0);        // fields left out keep the previous values
    EXPECT_EQ(file[2].Time, Local(2024, 7, 1));  // no date: the start frame's
    EXPECT_DOUBLE_EQ(file[2].Close, 10.8);
    EXPECT_EQ(reg->LastTime, Local(2024, 7, 1));

    // The file is current now: registering again asks for nothing.
    frames.clear();
    centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    EXPECT_TRUE(frames.empty());
}

TEST_F(Resolver, MinuteBarsWithoutATimeAreLoggedAndDropped)
{
    centre.RegHistoryData2(other, history::kPeriodMinute, 1, -1);
    hand(startFrame(2, "AB", 20240701, 15, 1));
    hand(bars(Fields({{15, 90100}, {4, 1000}, {59, 0}, {4, 1010}})));
    EXPECT_EQ(resolver.WorkTable().GetCount(), 1);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0], "Time Error:<Date:20240701,Time:-1,Exc:2,sExc:65535,Sym:AB,Period:15,Gap:1>");
}

TEST_F(Resolver, TicksKeepSideVolumesAndReplaceOverlappingTicks)
{
    _REGHIS* reg = centre.RegTick2(stock);
    hand(startFrame(1, "2330", 20240701, 10, 1));
    hand(ticks(Fields({{15, 90000}, {4, 60000}, {8, 10}, {10, 10}, {11, 0}, {12, 0}, {38, 0}, {59, 0},
                       {15, 90001}, {8, 15}, {10, 5}, {38, 1}, {59, 0},
                       {15, 90002}, {8, 25}, {10, 10}, {38, 0}, {59, 0},
                       // Sent again from volume 15: the tick at 25 is replaced.
                       {15, 90003}, {8, 22}, {10, 7}, {38, 0}})));
    HisTable& work = resolver.WorkTable();
    ASSERT_EQ(work.GetCount(), 3);
    EXPECT_EQ(work.GetAt(2)->Time, Local(2024, 7, 1, 9, 0, 3));
    EXPECT_EQ(work.GetAt(2)->F11, 17u); // 10 + 7, the replaced tick's 10 taken off
    EXPECT_EQ(work.GetAt(2)->F12, 5u);
    hand(endFrame(1, "2330"));
    hand(endFrame(1, "2330"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].reg, reg);
    EXPECT_EQ(fileRecords(reg).size(), 3u);
}

TEST_F(Resolver, AnAnswerKeepsTheTicksShownAndAddsTheMissedOnes)
{
    // Two trades seen live, each with the bid and ask of its moment, both at the ask ("B").
    _REGHIS* reg = centre.RegTick2(stock);
    auto live = [](int second, uint32_t volume, uint32_t own, double bid, double ask, uint32_t side0) {
        _HISDATA t{};
        t.Time = Local(2024, 7, 1, 9, 0, second);
        t.F6 = bid, t.F7 = ask, t.Close = ask;
        t.Volume = volume, t.TickVol = own, t.F11 = side0;
        return t;
    };
    writeTicks(reg, {live(1, 15, 5, 16.8, 17.0, 5), live(2, 25, 10, 16.9, 17.1, 15)});

    // The whole day sent again after a relogin, without bid and ask, sides of its own: the
    // trade before the two, the two again, and two after them.
    hand(startFrame(1, "2330", 20240701, 10, 1));
    hand(ticks(Fields({{15, 90000}, {4, 1700}, {8, 10}, {10, 10}, {11, 0}, {12, 0}, {38, 1}, {59, 0},
                       {15, 90001}, {8, 15}, {10, 5}, {38, 1}, {59, 0},
                       {15, 90002}, {8, 25}, {10, 10}, {59, 0},
                       {15, 90003}, {4, 1720}, {8, 32}, {10, 7}, {38, 1}, {59, 0},
                       {15, 90004}, {8, 40}, {10, 8}, {38, 0}})));
    hand(endFrame(1, "2330"));
    hand(endFrame(1, "2330"));
    ASSERT_EQ(events.size(), 1u);

    const std::vector<_HISDATA> file = fileRecords(reg);
    ASSERT_EQ(file.size(), 5u);
    const struct {
        uint32_t volume, own, side0, side1;
        int flags;
    } want[] = {{10, 10, 0, 10, 1}, {15, 5, 5, 10, 0}, {25, 10, 15, 10, 0}, {32, 7, 15, 17, 1}, {40, 8, 23, 17, 0}};
    for (size_t i = 0; i < file.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file[i].Volume, want[i].volume);
        EXPECT_EQ(file[i].TickVol, want[i].own);
        EXPECT_EQ(file[i].Flags, want[i].flags);
        EXPECT_EQ(file[i].F11, want[i].side0);
        EXPECT_EQ(file[i].F12, want[i].side1);
        EXPECT_EQ(file[i].Time, Local(2024, 7, 1, 9, 0, int(i)));
    }
    // The trades shown stay as they were shown.
    EXPECT_DOUBLE_EQ(file[1].F6, 16.8);
    EXPECT_DOUBLE_EQ(file[1].F7, 17.0);
    EXPECT_DOUBLE_EQ(file[2].F6, 16.9);
    EXPECT_DOUBLE_EQ(file[2].F7, 17.1);
    EXPECT_DOUBLE_EQ(file[3].Close, 17.2);
}

TEST_F(Resolver, DataWithoutAStartFrameOrForAnUnknownRegistrationIsIgnored)
{
    centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    hand(bars(Fields({{37, 20240627}, {4, 1000}})));
    EXPECT_EQ(resolver.WorkTable().GetCount(), 0);
    hand(startFrame(2, "AB", 20240701, 17, 1)); // no week registration
    hand(bars(Fields({{37, 20240627}, {4, 1000}})));
    hand(endFrame(2, "AB"));
    hand(endFrame(2, "AB"));
    EXPECT_EQ(resolver.WorkTable().GetCount(), 0);
    EXPECT_TRUE(events.empty());
    // A frame too short to hold its parts.
    hand(ServerFrame(2, "AB", QByteArray("\x07\x01", 2)));
    EXPECT_TRUE(events.empty());
}

} // namespace
