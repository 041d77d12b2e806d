/*
 * Checks the logger while it writes to files: naming, time stamps, folder clean-up, text length
 * and file mode. The fixture replaces the logger's clock with a variable, so a test moves time by
 * assigning to it and can compare whole files byte for byte. File names contain the writing
 * thread's id, so each expectation is built from the id of the thread that wrote the line.
 */
#include "logrell/logrell.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <thread>

using namespace logrelltest;

namespace {

// Takes the calendar year and a month from 1 to 12, while std::tm counts years from 1900 and
// months from 0.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime decide whether daylight saving applies, so the stamp shows the
    // hour that was asked for.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// WriteFormatted takes a va_list, so this wrapper supplies one from ordinary arguments.
int Formatted(Logrell& logger, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = logger.WriteFormatted(format, args);
    va_end(args);
    return result;
}

class LoggerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = ScratchFolder();
        logger.SetLogPath(base.c_str());
        folder = base + logger.ProgramFileName() + "-Log/";
        // The lambda reads the member at each call, so a later change to now takes effect with the
        // next line written.
        logger.SetClock([this] { return now; });
    }
    // Uses the value now has at the call: after a test moves the date, it names the new day's
    // file.
    std::string FileOf(uint32_t threadId) const { return logger.LogFilePath(now, threadId); }

    Logrell logger;
    std::string base;
    std::string folder;
    std::time_t now = LocalTime(2024, 1, 5, 9, 8, 7);
};

TEST_F(LoggerFiles, LinesGoToTheDailyFileOfTheThreadWithOneLineEnd)
{
    EXPECT_EQ(logger.LogFolder(), folder);
    EXPECT_FALSE(logger.ProgramFileName().empty());
    const uint32_t me = Logrell::CurrentThreadId();
    EXPECT_EQ(FileOf(me), folder + "20240105[" + std::to_string(me) + "].Log");

    EXPECT_EQ(logger.WriteLine("first"), 0);
    // Moves 09:08:07 on to 10:09:08, still the same day, so both lines share one file.
    now += 3600 + 60 + 1;
    EXPECT_EQ(Formatted(logger, "%s %d", "second", 2), 0);
    EXPECT_EQ(ReadFile(FileOf(me)), "[09:08:07]first\r\n[10:09:08]second 2\r\n");
}

TEST_F(LoggerFiles, EachThreadAndEachDayHasItsOwnFile)
{
    now = LocalTime(2024, 3, 9, 23, 59, 59);
    logger.WriteLine("late");
    uint32_t otherId = 0;
    std::thread other([&] {
        otherId = Logrell::CurrentThreadId();
        logger.WriteLine("other");
    });
    // The join has to come before otherId is read, because the other thread writes it.
    other.join();
    const std::time_t lateTime = now;
    // Two seconds later, but past midnight, so the same thread starts a second file.
    now = LocalTime(2024, 3, 10, 0, 0, 1);
    logger.WriteLine("early");

    const uint32_t me = Logrell::CurrentThreadId();
    ASSERT_NE(otherId, me);
    EXPECT_EQ(ReadFile(folder + "20240309[" + std::to_string(me) + "].Log"), "[23:59:59]late\r\n");
    EXPECT_EQ(ReadFile(folder + "20240309[" + std::to_string(otherId) + "].Log"),
              "[23:59:59]other\r\n");
    EXPECT_EQ(ReadFile(folder + "20240310[" + std::to_string(me) + "].Log"), "[00:00:01]early\r\n");
    // The path follows the time passed in, not the clock, which already stands at the next day.
    EXPECT_EQ(logger.LogFilePath(lateTime, me), folder + "20240309[" + std::to_string(me) + "].Log");
}

TEST_F(LoggerFiles, SettingThePathEmptiesTheFolderOfLogFilesOnly)
{
    // Only the last extension decides, in either case: a.Log and b.LOG go, while keep.Log.txt
    // counts as a .txt file and stays.
    for (const char* name : {"a.Log", "b.LOG", "keep.txt", "keep.Log.txt"})
        WriteFile(folder + name, "x");
    logger.SetLogPath(base.c_str());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    // A directory iterator has no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keep.Log.txt", "keep.txt"}));

    // A folder that cannot be made loses the lines silently.
    logger.SetLogPath((base + "missing/").c_str());
    EXPECT_EQ(logger.WriteLine("lost"), 0);
    EXPECT_FALSE(std::filesystem::exists(base + "missing"));
}

TEST_F(LoggerFiles, LongFormattedTextsAreCutAndTheFileModeIsHonoured)
{
    const std::string longText(1500, 'z');
    Formatted(logger, "%s", longText.c_str());
    const uint32_t me = Logrell::CurrentThreadId();
    // Of the 1500 characters 1023 are kept. The stamp and the line end are not part of that limit,
    // so a cut line still ends properly.
    EXPECT_EQ(ReadFile(FileOf(me)), "[09:08:07]" + std::string(1023, 'z') + "\r\n");

    logger.SetFileMode("w"); // each line replaces the file
    logger.WriteLine("only");
    EXPECT_EQ(ReadFile(FileOf(me)), "[09:08:07]only\r\n");
}

TEST_F(LoggerFiles, DisconnectInFileModeChangesNothing)
{
    // The logger has not connected here, so this must neither fail nor move it out of file mode.
    logger.Disconnect();
    EXPECT_FALSE(logger.IsServerMode());
    logger.WriteLine("still here");
    EXPECT_EQ(ReadFile(FileOf(Logrell::CurrentThreadId())), "[09:08:07]still here\r\n");
}

} // namespace
