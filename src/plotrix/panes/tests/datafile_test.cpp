// Pane data files: flat 32-byte records of date, prices x 100, amount and volume.

#include "chart_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace panetest;

namespace {

// Packs the fields in the machine's own byte order: five 32-bit integers, a float and an unsigned
// volume.
QByteArray record(int32_t date, int32_t open, int32_t high, int32_t low, int32_t close, float amount, uint32_t volume)
{
    QByteArray bytes;
    for (int32_t v : {date, open, high, low, close})
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    bytes.append(reinterpret_cast<const char*>(&amount), 4);
    bytes.append(reinterpret_cast<const char*>(&volume), 4);
    // The fields take 28 bytes. Four filler bytes complete the 32, and being non-zero they would
    // show if they were read as a value.
    bytes.append(4, '\xEE');
    return bytes;
}

// Truncates an existing file, so the same name can be written again on each pass of a loop.
std::u16string writeFile(const char* name, const QByteArray& bytes)
{
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(dir);
    QFile file(dir + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return file.fileName().toStdU16String();
}

TEST(PaneDataFile, WholeRecordsAreLoadedAndATrailingRemainderIgnored)
{
    Chart chart;
    // Two records and 5 spare bytes make 69 bytes, from which two bars must come.
    const QByteArray bytes = record(20240507, 1000, 1050, 990, 1020, 12345.5f, 800)
                           + record(20240508, 1020, 1030, 1000, 1005, 99.0f, 0xFFFFFFFF) + QByteArray(5, '\x01');
    ASSERT_TRUE(chart.frame.LoadDataFile(writeFile("two.dat", bytes)));
    ASSERT_EQ(chart.frame.m_BarCount, 2);
    const plotrix::_KLINEDATA& first = chart.frame.m_BarData[0];
    EXPECT_DOUBLE_EQ(first.Open, 10.0);
    EXPECT_DOUBLE_EQ(first.High, 10.5);
    EXPECT_DOUBLE_EQ(first.Low, 9.9);
    EXPECT_DOUBLE_EQ(first.Close, 10.2);
    // 12345.5 has an exact float form, so widening it to double loses nothing.
    EXPECT_DOUBLE_EQ(first.Amount, 12345.5);
    EXPECT_EQ(first.Volume, 800u);
    EXPECT_EQ(first.Trend, plotrix::TrendUp);
    EXPECT_EQ(first.Time.Year, 2024);
    EXPECT_EQ(first.Time.Month, 5);
    EXPECT_EQ(first.Time.Day, 7);
    EXPECT_EQ(first.Time.DayOfWeek, 2); // a Tuesday
    EXPECT_EQ(chart.frame.m_BarData[1].Trend, plotrix::TrendDown);
    // The largest 32-bit volume would turn into -1 if it passed through a signed type.
    EXPECT_EQ(chart.frame.m_BarData[1].Volume, 0xFFFFFFFFu);
}

TEST(PaneDataFile, AnImpossibleDateOrAMissingFileFailsAndKeepsTheBars)
{
    Chart chart;
    chart.load(dayBars(5), 0, 5);
    const plotrix::_KLINEDATA* bars = chart.frame.m_BarData;
    // Month 13, day 0, day 32, and a real calendar day in 1899, which is refused as well.
    for (int32_t date : {20241301, 20240500, 20240532, 18991231}) {
        SCOPED_TRACE(date);
        // The bad date comes second, so loading must fail as a whole even though a good record
        // precedes it.
        const QByteArray bytes = record(20240507, 1000, 1050, 990, 1020, 1, 1) + record(date, 1000, 1050, 990, 1020, 1, 1);
        EXPECT_FALSE(chart.frame.LoadDataFile(writeFile("bad.dat", bytes)));
        EXPECT_EQ(chart.frame.m_BarCount, 5);
        // The same pointer, not just equal bars: a failed load must not replace the array.
        EXPECT_EQ(chart.frame.m_BarData, bars);
    }
    EXPECT_FALSE(chart.frame.DoCommand(plotrix::panecmd::DoLoadDataFile, addr(u"/no/such/file.dat"), 0));
    EXPECT_EQ(chart.frame.m_BarCount, 5);
}

} // namespace
