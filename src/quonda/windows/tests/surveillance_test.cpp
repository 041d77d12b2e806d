// The server-command monitor: its texts, its lists fed from a worker thread, and the frames of
// the demo server arriving in order while it is open.
#include "windowsfixture.h"

#include "quonda/windows/surveillancedlg.h"

#include "basic/ktregistry.h"

#include <QByteArray>
#include <QListView>

#include <cstdio>

namespace {

using namespace quondatest;
using quonda::DlgSurveillance;

TEST(MonitorTexts, SentFramesShowPrintableBytesAndHexForTheRest)
{
    // 0x31 is the character 1, so it shows as text like the digits after it. Only the two bytes at
    // each end come out as hex.
    const uint8_t frame[] = {0xFF, 0x01, 0x31, '6', '0', '0', '0', '0', '0', ',', '0', ',', 0xEF, 0xFE};
    EXPECT_EQ(quonda::FormatSentFrame(frame, sizeof frame), "<FF><01>1600000,0,<EF><FE>");

    // The login frame carries the password: its type and length show, its body does not.
    const std::string login = std::string("\xFF\x06\x01", 3) + "user=demo,pass=secret," + "\xEF\xFE";
    const std::string shown = quonda::FormatSentFrame(reinterpret_cast<const uint8_t*>(login.data()), int(login.size()));
    EXPECT_EQ(shown.rfind("<FF><06>", 0), 0u);
    EXPECT_EQ(shown.find("secret"), std::string::npos);
    EXPECT_EQ(shown.find("demo"), std::string::npos);
    EXPECT_NE(shown.find("<EF><FE>"), std::string::npos);
}

TEST(MonitorTexts, ByteCountsMoveUpAUnitAbove1024)
{
    // A count moves up only when it is greater than 1024, so 1024 itself stays in bytes while 1536
    // / 1024 gives 1.50 KB. GB is the last unit: 5 << 40 is 5 * 1024 GB.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0.00 Byte"},         {1024, "1024.00 Byte"},         {1536, "1.50 KB"},
        {1536ull * 1024, "1.50 MB"}, {3ull << 30, "3.00 GB"}, {5ull << 40, "5120.00 GB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(quonda::FormatByteCount(bytes), text) << bytes;
}

class Monitor : public WindowsTest {
protected:
    // Goes through the control's method as a host would: 5 opens the monitor or keeps the open
    // one, 0 destroys it.
    DlgSurveillance* open()
    {
        ctrl->call(quonda::quondactrl::kShowSurveillance, {platform::Variant(uint32_t(5))});
        return ctrl->surveillance();
    }
    // `length` is only the number to be shown and is mostly larger than this four-byte array.
    // ShowServerCmd must not read that many bytes from it.
    static void received(DlgSurveillance* m, uint8_t mainType, uint8_t subType, int length)
    {
        const uint8_t bytes[] = {mainType, subType, 'x', 0xFE};
        m->ShowServerCmd(bytes, length);
    }
};

TEST_F(Monitor, OneWindowAtATimeAndANewOneCountsAfresh)
{
    DlgSurveillance* m = open();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(open(), m) << "a second (5) makes no second window";
    EXPECT_EQ(m->staticText(DlgSurveillance::kStatus), QString::fromUtf16(u"未连接"));
    // Counts are kept for each pair of main and sub type: 1/5 arrives twice and reaches 2, while
    // 2/5 starts at 1. The newest line is row 0.
    received(m, 1, 5, 38);
    received(m, 1, 5, 40);
    received(m, 2, 5, 12);
    ASSERT_TRUE(m->settle());
    EXPECT_EQ(m->receivedLines().line(0), QStringLiteral("MT=002,ST=005,Count=00000001,Len=012"));
    EXPECT_EQ(m->receivedLines().line(1), QStringLiteral("MT=001,ST=005,Count=00000002,Len=040"));
    m->clearLists();
    received(m, 1, 5, 7);
    ASSERT_TRUE(m->settle());
    EXPECT_EQ(m->receivedLines().rowCount(), 1);
    EXPECT_EQ(m->receivedLines().line(0), QStringLiteral("MT=001,ST=005,Count=00000003,Len=007"))
        << "clearing the lists keeps the counts";
    const uint8_t sent[] = {0xFF, 0x01, 0x31, '6', '0', '0', '0', '0', '0', ',', '0', ',', 0xEF, 0xFE};
    m->ShowSendCmd(sent, sizeof sent);
    ASSERT_TRUE(m->settle());
    EXPECT_EQ(m->sentLines().line(0), QStringLiteral("<FF><01>1600000,0,<EF><FE>"));
    screenshot(m, "surveillance");

    // Unlike clearLists, destroying the monitor drops the counts, so the next one starts at 1
    // again.
    ctrl->call(quonda::quondactrl::kShowSurveillance, {platform::Variant(uint32_t(0))});
    EXPECT_EQ(ctrl->surveillance(), nullptr);
    m = open();
    received(m, 1, 5, 40);
    ASSERT_TRUE(m->settle());
    EXPECT_EQ(m->receivedLines().line(0), QStringLiteral("MT=001,ST=005,Count=00000001,Len=040"));
}

TEST_F(Monitor, AutoCleanKeeps200LinesAndTrimsWhenTurnedOn)
{
    DlgSurveillance* m = open();
    const uint8_t frame[] = {0xFF, 0x01, 'a', 0xEF, 0xFE};
    // Auto-clean is on without being set, so 50 of these 250 lines are dropped.
    for (int i = 0; i < 250; ++i)
        m->ShowSendCmd(frame, sizeof frame);
    ASSERT_TRUE(m->settle());
    EXPECT_EQ(m->sentLines().rowCount(), 200);
    // Turning it off brings nothing back: the 200 lines kept and 50 new ones make 250.
    m->setAutoClean(false);
    for (int i = 0; i < 50; ++i)
        m->ShowSendCmd(frame, sizeof frame);
    ASSERT_TRUE(m->settle());
    EXPECT_EQ(m->sentLines().rowCount(), 250);
    m->setAutoClean(true);
    // The check comes after one more line, so it holds whether the trimming happens at the switch
    // or with the next line.
    m->ShowSendCmd(frame, sizeof frame);
    ASSERT_TRUE(m->settle());
    EXPECT_EQ(m->sentLines().rowCount(), 200);
}

TEST_F(Monitor, TheClockShowsTimeDateSpeedAndTraffic)
{
    DlgSurveillance* m = open();
    // The text before the first tick; one second of the control's clock replaces it.
    EXPECT_EQ(m->staticText(DlgSurveillance::kTime), QStringLiteral("00:00:00"));
    advance(1000);
    EXPECT_EQ(m->staticText(DlgSurveillance::kTraffic), QStringLiteral("0.00 Byte"));
    EXPECT_EQ(m->staticText(DlgSurveillance::kDate).size(), 10);
    EXPECT_NE(m->staticText(DlgSurveillance::kTime), QStringLiteral("00:00:00"));
}

TEST_F(Monitor, ThePlaceIsSavedAtDestructionAndRestored)
{
    DlgSurveillance* m = open();
    m->setGeometry(40, 50, 600, 420);
    // The place is written when the monitor goes, so the registry is read only after this.
    ctrl->ShowSurveillance(0);
    int32_t place[4] = {};
    KtRegistry reg;
    ASSERT_TRUE(reg.Open(u"QuondaOCX\\Config"));
    ASSERT_TRUE(reg.ReadBinary(u"DlgSurveillanceRect", place, sizeof place));
    // The record holds edges, not a size, so width and height are differences.
    EXPECT_EQ(place[2] - place[0], 600);
    EXPECT_EQ(place[3] - place[1], 420);
    m = open();
    EXPECT_EQ(m->geometry().size(), QSize(600, 420));
}

TEST_F(Monitor, TheDemoServersFramesArriveInOrderWhileItIsOpen)
{
    loginToMarket();
    DlgSurveillance* m = open();
    // With auto-clean on, only 200 of the burst's lines would remain.
    m->setAutoClean(false);
    ASSERT_TRUE(m->settle());
    m->clearLists();
    // 10,000 frames of main type 31 in one burst: sub types 0..6 in turn, lengths 8..10.
    constexpr int kFrames = 10000;
    QByteArray burst;
    for (int i = 0; i < kFrames; ++i) {
        // The body is 3, 4 or 5 digits. For i = 1 it is 0001, and the length byte is 3 + 2 + 4 + 1
        // = 10, the size of the whole frame from 0xFF to 0xFE.
        const QByteArray body = QByteArray::number(i % 1000).rightJustified(3 + i % 3, '0');
        const char head[] = {char(0xFF), char(3 + 2 + body.size() + 1), char(0x01), char(31), char(i % 7)};
        burst.append(head, sizeof head).append(body).append(char(0xFE));
    }
    sim.command("raw " + burst.toHex());
    // The burst's lines, oldest first (the server may send other frames meanwhile).
    QStringList lines;
    // Rebuilds the list at each poll. Row 0 is the newest, so walking up from the last row gives
    // the order of arrival.
    const auto collect = [&] {
        m->settle(10);
        lines.clear();
        for (int row = m->receivedLines().rowCount() - 1; row >= 0; --row)
            if (m->receivedLines().line(row).startsWith(QStringLiteral("MT=031,")))
                lines.append(m->receivedLines().line(row));
        return lines.size() >= kFrames;
    };
    ASSERT_TRUE(waitLong(collect)) << lines.size() << " lines";
    // The wait accepts more lines than were sent; this rejects a frame shown twice.
    ASSERT_EQ(lines.size(), kFrames);
    // The counts start at 0, which holds only if no frame of main type 31 came since the monitor
    // opened: clearLists does not reset them.
    int counts[7] = {};
    for (int i = 0; i < kFrames; ++i) {
        const int length = 3 + 2 + 3 + i % 3 + 1;
        char want[64];
        // Frame 8, for example, is the second of sub type 1 and 11 bytes long:
        // MT=031,ST=001,Count=00000002,Len=011.
        std::snprintf(want, sizeof want, "MT=031,ST=%.3d,Count=%.8d,Len=%.3d", i % 7, ++counts[i % 7], length);
        ASSERT_EQ(lines[i], QString::fromLatin1(want)) << "frame " << i;
    }
}

} // namespace
