// The script log object and its window: lines newest first, a bounded list, a window owned by
// the host's main window, and log files kept inside the script-log folder.
#include "windowsfixture.h"

#include "quonda/auxobjects/ovdebug.h"
#include "quonda/auxobjects/ovquote.h"
#include "quonda/windows/ovshowlog.h"

#include "platform/classtable.h"
#include "quonda/quondaregister.h"

#include <QTableView>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

namespace {

using namespace quondatest;
using platform::Variant;
using quonda::COVDebug;
using quonda::OVShowLog;

// Holds one object two ways: `object` takes calls by id as a script makes them, while `debug` is
// the same instance seen as its own class, for the window, the folder and the bounds.
class ScriptLog : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        owner.setGeometry(100, 100, 640, 480);
        owner.show();
        // Set before the first logged line, because the log window is created by ShowLog and gets
        // its parent from this site.
        ctrl->SetClientSite(&owner);
        platform::ClassTable table;
        quonda::QuondaRegisterClasses(table);
        object = table.create(COVDebug::kClsid);
        ASSERT_NE(object, nullptr);
        debug = dynamic_cast<COVDebug*>(object.get());
        ASSERT_NE(debug, nullptr);
    }
    void TearDown() override
    {
        // Released here because the fixture's own members would otherwise be destroyed only after
        // the base TearDown has run. `debug` points into this object and dangles from here on.
        object.reset();
        WindowsTest::TearDown();
    }
    void show(const char16_t* text, int icon) { object->call(quonda::ovdebug::kShowLog, {Variant(text), Variant(int32_t(icon))}); }
    std::string readFile(const std::string& path)
    {
        // Binary mode keeps the \r\n of each log line for the comparison. A file that does not
        // exist reads as an empty string, which the bounds test uses for e.log.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QWidget owner;
    std::unique_ptr<platform::Dispatch> object;
    COVDebug* debug = nullptr;
};

TEST_F(ScriptLog, TheNewestLineIsFirstAndTheOldestGoesAfter10000)
{
    EXPECT_EQ(debug->window(), nullptr);
    object->call(quonda::ovdebug::kClearLog); // nothing to clear yet
    show(u"order sent", 0);
    show(u"filled", 3);
    OVShowLog* w = debug->window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &owner) << "the host's main window owns it";
    EXPECT_EQ(w->lineText(0), QStringLiteral("filled"));
    EXPECT_EQ(w->lineText(1), QStringLiteral("order sent"));
    EXPECT_FALSE(w->lineIcon(0).isNull());
    // Pictures count from 0, so kImages is the first index without one. Both odd icons still add
    // their line, with a null picture: row 0 is then "negative" and row 1 "beyond the strip".
    show(u"beyond the strip", OVShowLog::kImages);
    show(u"negative", -1);
    EXPECT_TRUE(w->lineIcon(0).isNull());
    EXPECT_TRUE(w->lineIcon(1).isNull());
    for (int i = 0; i < 12; ++i)
        show(u"icons", i * 3);
    screenshot(w, "script_log");

    // Clearing empties the list but keeps the window, so `w` stays valid for the rest of the test.
    object->call(quonda::ovdebug::kClearLog);
    EXPECT_EQ(w->lineCount(), 0);
    for (int i = 0; i < OVShowLog::kMaxLines + 1; ++i)
        w->AddLine(QString::number(i), 0);
    EXPECT_EQ(w->lineCount(), OVShowLog::kMaxLines);
    EXPECT_EQ(w->lineText(0), QString::number(OVShowLog::kMaxLines));
    EXPECT_EQ(w->lineText(OVShowLog::kMaxLines - 1), QStringLiteral("1")) << "line 0 was pushed out";
}

TEST_F(ScriptLog, AMinimisedOwnerKeepsItHiddenAndClosingOnlyHidesIt)
{
    owner.showMinimized();
    show(u"while minimised", 2);
    OVShowLog* w = debug->window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    // The line is recorded although the window stays hidden; it is the first of the three counted
    // at the end.
    EXPECT_EQ(w->lineCount(), 1);

    owner.showNormal();
    show(u"second", 0);
    EXPECT_TRUE(w->isVisible());
    // Closing must not delete the window: `w` is used again below, and the next ShowLog brings it
    // back with its earlier lines.
    w->close();
    EXPECT_FALSE(w->isVisible());
    show(u"third", 0);
    EXPECT_EQ(debug->window(), w) << "the same window";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lineCount(), 3);
}

TEST_F(ScriptLog, SaveLogAppendsLinesInsideTheScriptLogFolderOnly)
{
    // The folder's name ends in a separator, since file names are appended to it directly.
    const std::string folder = debug->logFolder();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // A file left here by something else would make the absolute path check below fail.
    std::filesystem::remove("/tmp/escaped.log", ec);
    object->call(quonda::ovdebug::kSaveLog, {Variant(u"trades.log"), Variant(u"buy 1101"), Variant(int32_t(4))});
    object->call(quonda::ovdebug::kSaveLog, {Variant(u"trades.log"), Variant(u"sell 1101"), Variant(int32_t(5))});
    EXPECT_EQ(readFile(folder + "trades.log"), "buy 1101 <4>\r\nsell 1101 <5>\r\n");

    // Names that would leave the folder write nothing anywhere.
    const std::string outside = ctrl->paths().dataRoot + "escaped.log";
    // A backslash is an ordinary character in a POSIX file name, yet a\b.log is refused like the
    // names with a slash, the parent folder and the empty name.
    for (const char16_t* name : {u"../escaped.log", u"/tmp/escaped.log", u"..", u"sub/x.log", u"", u"a\\b.log"}) {
        object->call(quonda::ovdebug::kSaveLog, {Variant(name), Variant(u"x"), Variant(int32_t(0))});
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escaped.log")) << "an absolute path";
    size_t files = 0;
    // Recursive, so a file made under sub/ would be counted too. The one file expected is
    // trades.log.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST_F(ScriptLog, WhatAScriptLogsIsBoundedByLineLengthWindowSizeAndFileSize)
{
    const std::string folder = debug->logFolder();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // The window has to exist before the steps, which compare its line count before and after each
    // SaveLog.
    show(u"the log window", 0);
    OVShowLog* w = debug->window();
    ASSERT_NE(w, nullptr);
    object->call(quonda::ovdebug::kClearLog);

    // A file past its bound, and all files past theirs, take no more lines; the first refusal of
    // each says so in the window.
    debug->setFileBounds({100, 250});
    // Null contents mean that the file must stay as it was, and a null notice that the window
    // gains no line. Empty contents stand for a file that was not made.
    const struct {
        const char16_t* file;
        const char16_t* text;
        const char* contents;     // of the file after it
        const char16_t* notice;   // the window's newest line after it
    } steps[] = {
        {u"a.log", u"first line of forty characters in all", "first line of forty characters in all <1>\r\n", nullptr},
        {u"a.log", u"second line of forty characters, at 80", "first line of forty characters in all <1>\r\n"
                                                              "second line of forty characters, at 80 <1>\r\n", nullptr},
        {u"a.log", u"refused line", nullptr, u"OVDebug.SaveLog: a.log holds 100 bytes, no more lines are written to it"},
        {u"b.log", u"first line of forty characters in all", "first line of forty characters in all <1>\r\n", nullptr},
        {u"c.log", u"first line of forty characters in all", "first line of forty characters in all <1>\r\n", nullptr},
        {u"d.log", u"first line of forty characters in all", "first line of forty characters in all <1>\r\n", nullptr},
        {u"e.log", u"first line of forty characters in all", "", u"OVDebug.SaveLog: 250 bytes of log lines written, no more are written"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QString::fromStdU16String(step.text).toStdString());
        // Read before the call, as a refused step with null contents is compared with this.
        const std::string before = readFile(folder + QString::fromStdU16String(step.file).toStdString());
        const int lines = w->lineCount();
        object->call(quonda::ovdebug::kSaveLog, {Variant(step.file), Variant(step.text), Variant(int32_t(1))});
        EXPECT_EQ(readFile(folder + QString::fromStdU16String(step.file).toStdString()),
                  step.contents ? std::string(step.contents) : before);
        if (step.notice) {
            EXPECT_EQ(w->lineText(0).toStdU16String(), step.notice);
            EXPECT_FALSE(w->lineIcon(0).isNull()) << "the warning picture";
        } else {
            EXPECT_EQ(w->lineCount(), lines);
        }
    }
    // Both bounds have already been reported, so these two refusals stay silent: the window keeps
    // one notice for a.log and one for the total.
    for (const char16_t* file : {u"a.log", u"e.log"})
        object->call(quonda::ovdebug::kSaveLog, {Variant(file), Variant(u"first line of forty characters in all"), Variant(int32_t(1))});
    EXPECT_EQ(w->lineCount(), 2) << "each refusal is said once";
    EXPECT_FALSE(std::filesystem::exists(folder + "e.log")) << "a refused line makes no file";
    w->resize(560, 160);
    screenshot(w, "script-log-file-refusals");

    // 300 quotes logging a text of 1,000,000 characters each, in the window and in a file.
    debug->setFileBounds({});
    object->call(quonda::ovdebug::kClearLog);
    const std::u16string huge(1000000, u'x');
    for (int i = 0; i < 300; ++i) {
        object->call(quonda::ovdebug::kShowLog, {Variant(huge), Variant(int32_t(0))});
        object->call(quonda::ovdebug::kSaveLog, {Variant(u"big.log"), Variant(huge), Variant(int32_t(0))});
    }
    // The suffix comes on top of kMaxLineLength and names the length before the cut.
    const QString cut = QString(COVDebug::kMaxLineLength, u'x') + QStringLiteral(" ... [cut, 1000000 characters]");
    EXPECT_EQ(w->lineText(0), cut) << "a long line keeps its start and says how long it was";
    EXPECT_EQ(w->lineCount(), 300);
    // The file gets the same cut text, then the icon and the line end. Everything is ASCII, so
    // characters and bytes agree and 300 equal lines give the file's size.
    const std::string line = std::string(COVDebug::kMaxLineLength, 'x') + " ... [cut, 1000000 characters] <0>\r\n";
    EXPECT_EQ(std::filesystem::file_size(folder + "big.log"), 300 * line.size());

    // The window's lines hold at most its characters: the oldest go.
    object->call(quonda::ovdebug::kClearLog);
    EXPECT_EQ(w->characterCount(), 0);
    const QString part(3000, u'y');
    for (int i = 0; i < 2000; ++i)
        w->AddLine(QString::number(i) + part, 0);
    // Each line from 1000 to 1999 has a four-digit number and 3000 letters, 3004 characters. The
    // division is right only while the window holds no more than those 1000 lines; shorter numbers
    // would need another sum.
    EXPECT_EQ(w->lineCount(), static_cast<int>(OVShowLog::kMaxCharacters / (part.size() + 4)));
    EXPECT_TRUE(w->lineText(0).startsWith(QStringLiteral("1999y")));
    EXPECT_LE(w->characterCount(), OVShowLog::kMaxCharacters);
    // One line longer than all the window holds still shows, alone.
    w->AddLine(QString(OVShowLog::kMaxCharacters + 1, u'z'), 0);
    EXPECT_EQ(w->lineCount(), 1);
}

// A script's numbers are never read through: a handle that is not one of the control's
// registrations answers nothing and says so in the log window.
TEST_F(ScriptLog, QuoteHandlesThatAreNoRegistrationAnswerNothingWithALogLine)
{
    basics::BasicsTables& t = ctrl->basicsTables();
    _SINFO* info = t.sinfo.Add();
    // Part 0 is the code that RegSymbol is given below, part 1 the name that field 0 reads back.
    t.sinfo.SetPart(-1, 0, 0, "2330");
    t.sinfo.SetPart(-1, 1, 0, "TSMC");
    info->Exch = 1;
    info->PrcTp = 1;
    t.sinfo.SortByCode();
    quonda::COVQuote quote;
    const int64_t h = quote.call(quonda::ovquote::kRegSymbol, {Variant(int32_t(1)), Variant(int32_t(0)), Variant(u"2330")}).toInt64();
    ASSERT_NE(h, 0);
    EXPECT_EQ(quote.call(quonda::ovquote::kGetData, {Variant(h), Variant(int32_t(0))}).toBstr(), u"TSMC");

    // The values h + 1 and h + 8 lie right beside the live handle, where a check by rough range
    // would let them pass. The double and the text have to be converted to a number first.
    const Variant bad[] = {Variant(int32_t(0)), Variant(h + 1), Variant(h * 2), Variant(int64_t{0x4141414141414141}),
                           Variant(int64_t{-1}), Variant(static_cast<double>(h + 8)), Variant(u"12345")};
    int lines = 0;
    for (const Variant& v : bad) {
        Variant r;
        const Variant get[] = {v, Variant(int32_t(4))};
        // A bad handle is no failed call: GetData gives S_OK with a null, CloseSymbol S_OK with
        // false.
        ASSERT_EQ(quote.invoke(quonda::ovquote::kGetData, platform::InvokeKind::Method, get, &r), platform::S_OK);
        EXPECT_EQ(r.type(), platform::VT_NULL);
        const Variant close[] = {v};
        ASSERT_EQ(quote.invoke(quonda::ovquote::kCloseSymbol, platform::InvokeKind::Method, close, &r), platform::S_OK);
        EXPECT_EQ(r, Variant(false));
        // One line for each call, not once per kind as with the file bounds: seven handles make 14
        // lines.
        lines += 2;
        // The quote object writes these lines, yet they appear in the window that `debug` reports,
        // so the objects share one log window.
        ASSERT_NE(debug->window(), nullptr);
        EXPECT_EQ(debug->window()->lineCount(), lines);
    }
    EXPECT_TRUE(debug->window()->lineText(0).startsWith(QStringLiteral("OVQuote.CloseSymbol: 12345 is not")))
        << debug->window()->lineText(0).toStdString();
    EXPECT_FALSE(debug->window()->lineIcon(0).isNull()) << "the warning picture";
    // The registration itself still reads and closes.
    EXPECT_EQ(quote.call(quonda::ovquote::kGetData, {Variant(h), Variant(int32_t(331))}).toBstr(), u"2330");
    debug->window()->resize(520, 220);
    screenshot(debug->window(), "script-log-bad-handles");
}

TEST_F(ScriptLog, NumbersThatNoIntegerHoldsFailTheCallWithAnOverflow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    quonda::COVQuote quote;
    const Variant symbol(u"2330");
    // 65536 and -1 lie just outside an unsigned 16-bit number, and 1e400 is beyond a double. The
    // same values serve as RegSymbol's first argument and as GetData's field.
    for (const Variant& number : {Variant(nan), Variant(inf), Variant(-inf), Variant(65536.0), Variant(int32_t(-1)),
                                  Variant(u"1e400"), Variant(u"nan"), Variant(u"70000")}) {
        Variant r;
        const Variant reg[] = {number, Variant(int32_t(0)), symbol};
        EXPECT_EQ(quote.invoke(quonda::ovquote::kRegSymbol, platform::InvokeKind::Method, reg, &r), platform::DISP_E_OVERFLOW);
        // Handle 0 is no registration either, but the overflow wins: the arguments are converted
        // before the handle is looked up, and no line is logged.
        const Variant field[] = {Variant(int32_t(0)), number};
        EXPECT_EQ(quote.invoke(quonda::ovquote::kGetData, platform::InvokeKind::Method, field, &r), platform::DISP_E_OVERFLOW);
    }
    // A signed 64-bit integer ends near 9.22e18, so 1e19 does not fit a handle.
    const Variant handle[] = {Variant(1e19)};
    Variant r;
    EXPECT_EQ(quote.invoke(quonda::ovquote::kCloseSymbol, platform::InvokeKind::Method, handle, &r), platform::DISP_E_OVERFLOW);

    // An icon no 32-bit integer holds: no window, no file.
    const std::string folder = debug->logFolder();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // 3e9 is a finite whole number but exceeds 2147483647, the largest 32-bit integer.
    for (const Variant& icon : {Variant(nan), Variant(inf), Variant(3e9), Variant(u"-1e400")}) {
        const Variant show[] = {Variant(u"x"), icon};
        EXPECT_EQ(object->invoke(quonda::ovdebug::kShowLog, platform::InvokeKind::Method, show, &r), platform::DISP_E_OVERFLOW);
        const Variant save[] = {Variant(u"x.log"), Variant(u"x"), icon};
        EXPECT_EQ(object->invoke(quonda::ovdebug::kSaveLog, platform::InvokeKind::Method, save, &r), platform::DISP_E_OVERFLOW);
    }
    // Still null after all the calls above, so neither the refused icons nor the refused quote
    // numbers logged anything.
    EXPECT_EQ(debug->window(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder + "x.log"));
    // Texts and fractions that are whole numbers in range still go in.
    show(u"still here", 0);
    // Text holding a fraction converts to an icon instead of failing; only the added line is
    // checked, not which picture it gets.
    const Variant fraction[] = {Variant(u"line"), Variant(u"2.7")};
    EXPECT_EQ(object->invoke(quonda::ovdebug::kShowLog, platform::InvokeKind::Method, fraction, &r), platform::S_OK);
    EXPECT_EQ(debug->window()->lineCount(), 2);
}

} // namespace
