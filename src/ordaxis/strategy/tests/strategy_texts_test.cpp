// The strategy window's two text tables and its daily log file.
#include "ordaxis/strategy/strategy_log.h"
#include "ordaxis/strategy/strategy_texts.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace ordaxis;

// A number outside the table gives a null text. It becomes a visible marker here, so that
// EXPECT_EQ can compare and print it; building a u16string from a null pointer is undefined.
std::u16string textOf(KtLangText& table, int n)
{
    const char16_t* t = table.GetText(n);
    return t ? t : u"<null>";
}

// Both tables in one interface language.
// Both tables in one interface language (the language is read when a table is made).
struct Tables {
    struct Language {
        explicit Language(const char* lcid) { setenv("TESSEL_UI_LANGUAGE", lcid, 1); }
    };
    explicit Tables(const char* lcid) : language(lcid)
    {
        FillStrategyTexts(ui);
        FillStrategyLogTexts(log);
    }
    // Members are made in the order they are declared, so language has to stay above ui and log:
    // it sets the variable that both tables read as they are made. The value stays set after the
    // Tables object is gone.
    Language language;
    KtLangText ui, log;
};

TEST(StrategyTexts, HongKongReadsTheTraditionalTextsAndUnknownLanguagesTheEnglishOnes)
{
    // Each object sets the variable and fills its tables before the next one starts, so the three
    // keep their own languages although the variable ends at 1031.
    Tables taiwan("1028"), hongKong("3076"), german("1031");
    for (int n = 0; n < kStrategyTextCount; ++n)
        EXPECT_EQ(textOf(hongKong.ui, n), textOf(taiwan.ui, n)) << n;
    for (int n = 0; n < kStrategyLogTextCount; ++n)
        EXPECT_EQ(textOf(hongKong.log, n), textOf(taiwan.log, n)) << n;
    EXPECT_EQ(textOf(german.ui, 19), u"The number of strategies is at its limit");
    EXPECT_EQ(textOf(german.ui, 0), u"Futures/Options");
    EXPECT_EQ(textOf(german.log, 31), u"MTL");
    EXPECT_EQ(textOf(german.log, 0), u"####################<Window opened>####################");
    // The count itself is the first number past the end: numbers run from 0 to count - 1.
    EXPECT_EQ(textOf(taiwan.ui, kStrategyTextCount), u"<null>");
    EXPECT_EQ(textOf(taiwan.log, kStrategyLogTextCount), u"<null>");
}

TEST(StrategyTexts, EqualTextsKeepTheirOwnNumbers)
{
    Tables taiwan("1028"), english("1033");
    struct Case {
        int n;
        const char16_t* traditional;
        const char16_t* english;
    } cases[] = {{9, u"觸價", u"Touch"},     {18, u"觸價", u"Touch"},  {10, u"OCO", u"OCO"},
                 {14, u"OCO", u"OCO"},       {11, u"停損停利", u"Stop"}, {15, u"停損停利", u"Stop"},
                 {12, u"移動停損", u"Stop"}, {16, u"移動停損", u"Stop"}, {8, u"停止", u"Stop"},
                 {17, u"搶價下單", u"Stop"}, {42, u"Record_%s", u""},   {43, u"搶價策略（洗價記錄 檔案編號 %s）", u"Price Grab (price watch log, file No. %s)"}};
    // A table that merged equal texts would shift the numbers after them: 9 and 18 share one text
    // in both languages, while 8, 11 and 12 share the English Stop and differ in Chinese.
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(taiwan.ui, c.n), c.traditional) << c.n;
        EXPECT_EQ(textOf(english.ui, c.n), c.english) << c.n;
    }
}

class StrategyLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()).toStdString() + "/log-root/";
        // The tree is emptied before each test, since the log appends: lines of an earlier run
        // would otherwise stand in front of the ones compared here.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(StrategyLogFolder(root));
        platform::setAnsiCodePage(950);
    }
    static std::string read(const std::string& path)
    {
        // Binary mode hands the bytes back as written, so the comparisons see the carriage return
        // of each line end.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // 2026-12-11 at a local time of day.
    static std::int64_t at(int h, int m, int s)
    {
        // A QDateTime without a time zone is local time, so the expected prefix 09:30:00 holds in
        // whatever zone the machine runs, as long as the log formats its seconds as local time
        // too.
        return QDateTime(QDate(2026, 12, 11), QTime(h, m, s)).toSecsSinceEpoch();
    }
    std::string root;
};

TEST_F(StrategyLog, WindowTwoWritesItsDayFileAndReopeningAppends)
{
    const std::string path = StrategyLogPath(root, u"Record_%s", at(9, 30, 0), u"2");
    EXPECT_EQ(path, root + "Order/Record/Record_2026-12-11_2.txt");
    AppendStrategyLog(path, at(9, 30, 0), u"<開始>");
    const std::string first = read(path);
    EXPECT_EQ(first, "<09:30:00>" + platform::toNarrow(u"<開始>", 950) + "\r\n");
    // Two lines in the same second: the same prefix, and the file grows by each line exactly.
    AppendStrategyLog(path, at(9, 30, 0), u"<結束>");
    EXPECT_EQ(read(path), first + "<09:30:00>" + platform::toNarrow(u"<結束>", 950) + "\r\n");
}

// A hold keeps the lines back until the outermost hold ends; flush() writes them at once.
TEST_F(StrategyLog, HeldLinesWaitForTheLastHoldAndAFlushWritesThemAtOnce)
{
    StrategyLogFile log;
    log.open(StrategyLogPath(root, u"Record_%s", at(9, 30, 0), u"1"));
    const auto line = [](char16_t c) { return "<09:30:00>" + platform::toNarrow(std::u16string(1, c), 950) + "\r\n"; };
    log.write({at(9, 30, 0), u"a"});
    EXPECT_EQ(read(log.path()), line(u'a')) << "without a hold a line is written at once";
    {
        const StrategyLogFile::Hold pass(log);
        log.write({at(9, 30, 0), u"b"});
        {
            const StrategyLogFile::Hold inner(log);
            log.write({at(9, 30, 0), u"c"});
        }
        EXPECT_EQ(read(log.path()), line(u'a')) << "an inner hold's end writes nothing";
        log.write({at(9, 30, 0), u"d"});
        log.flush();   // a message box is about to wait
        EXPECT_EQ(read(log.path()), line(u'a') + line(u'b') + line(u'c') + line(u'd'));
        log.write({at(9, 30, 0), u"e"});
        // flush() does not end the hold: e, written after it, stays back until pass goes out of
        // scope.
        EXPECT_EQ(read(log.path()), line(u'a') + line(u'b') + line(u'c') + line(u'd'));
    }
    EXPECT_EQ(read(log.path()), line(u'a') + line(u'b') + line(u'c') + line(u'd') + line(u'e'));
}

// The conversions of a text in order ("%s", "%d", "%.4f", "%c"): the log's writer fills each
// language's text with the same arguments.
std::vector<QString> conversions(const std::u16string& text)
{
    std::vector<QString> found;
    // Flags, width and precision may stand between the percent sign and the letter, so %.4f is
    // captured whole and a changed precision counts as a different conversion.
    static const QRegularExpression spec(QStringLiteral("%[-.0-9]*[a-zA-Z]"));
    for (auto it = spec.globalMatch(QString::fromStdU16String(text)); it.hasNext();)
        found.push_back(it.next().captured());
    return found;
}

TEST(StrategyTexts, EveryEnglishLogTextSaysWhatTheChineseSaysWithTheSameArguments)
{
    Tables simplified("2052"), english("1033");
    for (int n = 0; n < kStrategyLogTextCount; ++n) {
        const std::u16string chinese = textOf(simplified.log, n), own = textOf(english.log, n);
        EXPECT_FALSE(own.empty()) << n;
        EXPECT_EQ(conversions(own), conversions(chinese)) << n;
    }
}

TEST_F(StrategyLog, AnEnglishLogLineTellsWhatHappened)
{
    Tables english("1033");
    const std::string path = StrategyLogPath(root, u"Record_%s", at(9, 30, 0), u"1");
    AppendStrategyLog(path, at(9, 30, 0), english.log.GetText(0));
    // Two table texts joined in one call give one line with one time prefix: number 16 says what
    // happens, number 7 that it starts.
    AppendStrategyLog(path, at(9, 30, 1), std::u16string(english.log.GetText(16)) + english.log.GetText(7));
    EXPECT_EQ(read(path), "<09:30:00>####################<Window opened>####################\r\n"
                          "<09:30:01><Window closing, strategies deleted><Start>\r\n");
}

TEST_F(StrategyLog, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    const std::string path = StrategyLogPath(root, u"Record_%s", at(10, 0, 0), u"3");
    AppendStrategyLog(path, at(10, 0, 0), u"<切换账号>");   // simplified: not in Big5
    const std::string line = read(path);
    ASSERT_FALSE(line.empty());
    // At least one question mark is asked for and their number is left open; the line itself must
    // still be written with its line end.
    EXPECT_NE(line.find('?'), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

TEST_F(StrategyLog, AnUnwritableFolderLosesTheLineAndNothingElse)
{
    // SetUp creates the record folder under root but not under missing, so the file cannot be
    // opened; the call has to return normally and leave no file.
    const std::string path = root + "missing/Order/Record/Record_2026-12-11_4.txt";
    AppendStrategyLog(path, at(10, 0, 0), u"<開始>");
    EXPECT_FALSE(std::filesystem::exists(path));
    // A negative time has no text: it gives an empty string, not a date before 1970.
    EXPECT_EQ(ServerTimeText(-5), u"");
}

} // namespace
