/*
 * Checks the files behind registrations: their names, their byte layout, and what loading does
 * with bad content. The tests write records through the fixture, then look at the raw bytes, load
 * them again or damage the file on disk. Loading is expected to repair records that are merely out
 * of order or repeated, but to refuse a file that is cut short or belongs to another registration.
 */
#include "historyfixture.h"

#include <QFile>

#include <filesystem>
#include <fstream>

using namespace historytest;

namespace {

class Files : public HistoryTest {
protected:
    _HISDATA bar(int day, uint32_t volume, uint8_t flags = 0)
    {
        _HISDATA r{};
        r.Time = Local(2024, 6, day);
        r.Volume = volume;
        r.Flags = flags;
        // The close equals the day number, so a test can tell which records survived a repair.
        r.Close = day;
        return r;
    }
};

TEST_F(Files, NamesFollowTheRegistration)
{
    _REGHIS* day = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    _REGHIS* tick = centre.RegTick2(stock);
    // The day file's name carries exchange 02, ffff, period 16 as hex 10 and gap 01; the tick
    // file's name stops after ffff.
    EXPECT_EQ(centre.Files().PathOf(*day), root + "Quote/HistData/AB-02ffff1001.his");
    EXPECT_EQ(centre.Files().PathOf(*tick), root + "Quote/HistData/Tick/2330-01ffff.tk");
    EXPECT_EQ(centre.Files().DailyStatsPath(day->Head()), root + "Quote/HistData/AB-02ffff1001.nhis");
    EXPECT_EQ(centre.Files().BidAskPath("AB", 3), root + "Quote/HistData/D_Qqtebs/AB-03ffff.qqt");
}

TEST_F(Files, CodesThatCouldLeaveTheFolderNameNoFile)
{
    for (const char* code : {"..", ".", "../x", "a/b", "a\\b", "a\tb", "\x7f", ""}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(history::SafeFileCode(code));
        _SINFO* s = quotestest::AddSymbol(tables, code, 1, 0xFFFF, "x");
        _REGHIS* reg = centre.RegHistoryData2(s, history::kPeriodDay, 1, -1);
        // The registration itself still succeeds; only its path is empty, and that makes Save
        // refuse.
        ASSERT_NE(reg, nullptr);
        EXPECT_EQ(centre.Files().PathOf(*reg), "");
        HisTable table;
        *table.Add() = bar(3, 1);
        // The table holds a record and is marked changed, so the refusal cannot come from having
        // nothing to write.
        table.SetChanged();
        EXPECT_FALSE(centre.Files().Save(*reg, table));
    }
    EXPECT_TRUE(history::SafeFileCode("TXFF4"));
    EXPECT_TRUE(std::filesystem::is_empty(root + "Quote/HistData/Tick"));
}

TEST_F(Files, RecordsAreStoredRawAfterTheRegistrationImage)
{
    _REGHIS* reg = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    writeTicks(reg, {bar(3, 10, 4), bar(4, 20, 4)});
    QFile f(QString::fromStdString(centre.Files().PathOf(*reg)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The layout is a 48-byte lead, a 4-byte length, the 72-byte image and 88 bytes per record,
    // 300 bytes in all. The length is little-endian: hex 48 is 72.
    ASSERT_EQ(bytes.size(), 48 + 4 + 72 + 2 * 88);
    EXPECT_EQ(bytes.mid(48, 4), QByteArray("\x48\x00\x00\x00", 4));
    EXPECT_EQ(bytes.mid(52 + 12, 3), QByteArray("AB\0", 3));
    const _HISDATA second = bar(4, 20, 4);
    // Records are compared as raw memory, so a change to the size or field order of _HISDATA also
    // changes the file format.
    EXPECT_EQ(bytes.mid(52 + 72 + 88, 88), QByteArray(reinterpret_cast<const char*>(&second), 88));
}

TEST_F(Files, LoadRepairsRecordsOutOfOrderAndRepeatedTrades)
{
    _REGHIS* reg = centre.RegTick2(stock);
    // Day 2 goes because it is earlier than day 3, and day 4 because it repeats volume 10. Day 5
    // repeats it too but stays through flag 4, which leaves days 3, 5 and 6.
    writeTicks(reg, {bar(3, 10), bar(2, 30), bar(4, 10), bar(5, 10, 4), bar(6, 40)});
    HisTable table;
    int64_t last = 0;
    ASSERT_TRUE(centre.Files().Load(table, *reg, &last));
    EXPECT_EQ(last, Local(2024, 6, 6));
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_DOUBLE_EQ(table.GetAt(1)->Close, 5);
    EXPECT_EQ(reg->LastVolume, 40u);
    EXPECT_EQ(fileRecords(reg).size(), 3u); // written back
}

TEST_F(Files, DamagedTruncatedOrForeignFilesReadAsEmpty)
{
    _REGHIS* reg = centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    _REGHIS* week = centre.RegHistoryData2(other, history::kPeriodWeek, 1, -1);
    writeTicks(reg, {bar(3, 10, 4), bar(4, 20, 4), bar(5, 30, 4)});
    const std::string path = centre.Files().PathOf(*reg);
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // A file cut anywhere (a write killed half-way by an older writer) is refused, never read.
    for (size_t n = 0; n < whole.size(); n += 7) {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(n));
        HisTable table;
        EXPECT_FALSE(centre.Files().Load(table, *reg)) << n;
        EXPECT_EQ(table.GetCount(), 0);
        // Even after a refused load the table keeps a blob, so callers can go on using it as an
        // empty one.
        ASSERT_NE(table.Blob(), nullptr);
    }
    // A file of another registration at this path is ignored.
    std::filesystem::copy_file(path, centre.Files().PathOf(*week), std::filesystem::copy_options::overwrite_existing);
    // The whole file is put back before the copy, so the week's load can fail only because the
    // registration differs.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(whole.data(), static_cast<std::streamsize>(whole.size()));
    std::filesystem::copy_file(path, centre.Files().PathOf(*week), std::filesystem::copy_options::overwrite_existing);
    HisTable table;
    EXPECT_FALSE(centre.Files().Load(table, *week));
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_TRUE(centre.Files().Load(table, *reg));
    EXPECT_EQ(table.GetCount(), 3);

    // A damaged file makes the request ask for everything again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a history file";
    frames.clear();
    centre.RegHistoryData2(other, history::kPeriodDay, 1, -1);
    // The range starts in 1970, just as it does when there is no file.
    EXPECT_EQ(frames.back(), "<FF><02><02>AB,16,1,19700101,240000,20240701,240000,65535,rdkarg=2,tckflag=1,<EF><FE>");
}

} // namespace
