/*
 * Checks how daily statistics and bid/ask rows are read from server frames and stored. The fixture
 * passes every frame through the history resolver before the statistics resolvers, since
 * statistics count only while a bar request is being answered. Results are then loaded back into
 * separate tables, so the tests see what was stored and not only what was parsed.
 */
#include "historyfixture.h"

#include "quonda/history/dailystats.h"

using namespace historytest;

namespace {

class Daily : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        daily.SetDecoder(&QuoteDecode);
        reg = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    }
    // Frames of the history stream go to the history resolver first, then to both
    // statistics resolvers, as the control routes them.
    void route(const QByteArray& frame)
    {
        hand(frame);
        const auto* b = reinterpret_cast<const uint8_t*>(frame.constData());
        // The code starts after the 0xFF mark, the length and the exchange; the first unprintable
        // byte behind it is the main type.
        int at = 3;
        while (bytesPrintable(b[at])) ++at;
        const int n = static_cast<int>(frame.size());
        // Start and end frames (type 7) must reach both resolvers, because either form of
        // statistics may follow; types 12 and 19 each go to one.
        if (b[at] == 7 || b[at] == 12) daily.ResolveDailyStatsBinary(b, b + at, n);
        if (b[at] == 7 || b[at] == 19) daily.ResolveDailyStatsText(b, b + at, n);
    }
    static bool bytesPrintable(uint8_t c) { return c >= 0x20 && c < 0x7F; }
    QByteArray text(const QByteArray& items) { return ServerFrame(2, "AB", QByteArray("\x13\x0C\x00", 3) + items); }
    QByteArray binary(int date, int tmb)
    {
        // Long form: id, descriptor (value bytes - 1), value big-endian.
        QByteArray f("\x13\x0C\x00", 3);
        // Only the first two header bytes change from the text form: 12 is the main type that
        // route() sends to the binary resolver.
        f[0] = 12, f[1] = 8;
        auto add = [&](int id, uint32_t v) {
            f += static_cast<char>(id);
            f += '\x03';
            for (int k = 3; k >= 0; --k) f += static_cast<char>((v >> (8 * k)) & 0xFF);
        };
        add(37, static_cast<uint32_t>(date));
        add(71, static_cast<uint32_t>(tmb));
        return ServerFrame(2, "AB", f);
    }
    // Loads through a new table carrying the registration's head. A failed load gives an empty
    // list, so callers check the size before indexing.
    std::vector<_NHISDATA> stored()
    {
        history::NHisTable t;
        t.SetBlob(reg->Head());
        std::vector<_NHISDATA> out;
        if (daily.LoadDailyStats(t))
            for (int i = 0; i < t.GetCount(); ++i) out.push_back(*t.GetAt(i));
        return out;
    }

    history::DailyStats daily{centre.Files(), resolver};
    _REGHIS* reg = nullptr;
};

TEST_F(Daily, StatisticsOfABarRequestAreStoredOnePerDay)
{
    route(startFrame(2, "AB", 20240701, 16, 1));
    // One frame may hold several records, each opened by clrd and closed by e=. The next frame
    // repeats 28 June with another value to show which one is kept.
    route(text("clrd=20240627,t_mb=5,mx20=broker,rsk=high,rsk0=3,cilr=1.5,e=,clrd=20240628,t_mb=6,e=,"));
    route(text("clrd=20240628,t_mb=7,e=,"));
    route(endFrame(2, "AB"));
    route(endFrame(2, "AB"));
    std::vector<_NHISDATA> days = stored();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].Day, Local(2024, 6, 27));
    EXPECT_EQ(days[0].TMb, 5);
    EXPECT_STREQ(days[0].Mx20, "broker");
    EXPECT_STREQ(days[0].Rsk, "high");
    EXPECT_EQ(days[0].Rsk0, 3);
    EXPECT_DOUBLE_EQ(days[0].Cilr, 1.5);
    EXPECT_EQ(days[0].TMa, -1); // not given: all ones
    EXPECT_EQ(days[1].TMb, 7);  // the later record of a day wins

    // A binary record of an earlier day removes the stored later days.
    route(startFrame(2, "AB", 20240701, 16, 1));
    route(binary(20240626, 9));
    route(endFrame(2, "AB"));
    route(endFrame(2, "AB"));
    days = stored();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].Day, Local(2024, 6, 26));
    EXPECT_EQ(days[0].TMb, 9);
}

TEST_F(Daily, StatisticsOutsideABarRequestAreIgnored)
{
    route(text("clrd=20240627,t_mb=5,e=,"));
    centre.RegTick2(other);
    // The start frame now announces period 10, the one tick requests use, not 16 for day bars. The
    // final check covers this case and the text sent with no request open.
    route(startFrame(2, "AB", 20240701, 10, 1));
    route(text("clrd=20240627,t_mb=5,e=,"));
    EXPECT_EQ(daily.Table().GetCount(), 0);
}

TEST_F(Daily, BidAndAskRowsFillGapsAndClearTheirSide)
{
    auto rows = [&](const QByteArray& items) {
        const QByteArray f = ServerFrame(3, "IBM", QByteArray("\x13\x0B\x05", 3) + items);
        const auto* b = reinterpret_cast<const uint8_t*>(f.constData());
        std::string code;
        int exch = 0;
        // The main type sits at offset 6: three leading bytes plus the three letters of IBM.
        daily.ResolveBidAskRows(b, b + 6, static_cast<int>(f.size()), &code, &exch);
        EXPECT_EQ(code, "IBM");
        EXPECT_EQ(exch, 3);
    };
    // Price, volume and time are given once for two ids, so row A2 must take over the 10.5, 3 and
    // 09:30 sent before A1.
    rows("bs=ask,prc=10.5,vol=3,tt=093000,sid=A1,sid=A2,bs=bid,prc=10.4,vol=2,tt=093001,sid=B1,");
    history::BidAskTable t;
    ASSERT_TRUE(daily.LoadBidAskRows(t, 3, "IBM"));
    ASSERT_EQ(t.GetCount(), 3);
    EXPECT_STREQ(t.GetAt(1)->Sid.Text(), "A2");
    EXPECT_EQ(t.GetAt(1)->Flags & history::kRowAsk, history::kRowAsk);
    EXPECT_DOUBLE_EQ(t.GetAt(1)->Prc, 10.5);
    EXPECT_EQ(t.GetAt(1)->Vol, 3);
    // A time without a date is placed on 1 January 1971, local time.
    EXPECT_EQ(t.GetAt(1)->Tt, Local(1971, 1, 1, 9, 30));
    EXPECT_EQ(t.GetAt(1)->FrameByte, 5);

    // The clear mark applies to the bid side alone: B1 goes, A1 and A2 stay, and B2 makes three
    // rows.
    rows("bs=bid,clr=Y,prc=10.3,vol=1,tt=093100,sid=B2,bs=ask,prc=11,vol=1,");
    ASSERT_TRUE(daily.LoadBidAskRows(t, 3, "IBM"));
    ASSERT_EQ(t.GetCount(), 3); // both ask rows and the new bid row; the row without id is gone
    EXPECT_STREQ(t.GetAt(2)->Sid.Text(), "B2");
    EXPECT_EQ(t.GetAt(2)->Flags, history::kRowClear);
}

} // namespace
