// The strategy log viewer over a scratch data folder: the day it opens on, the logs of a day,
// what a day without logs leaves, the text's code page and the layout after a resize.
#include "ordaxis/windows/strategy_log_dlg.h"

#include "ordaxis/core/tests/control_fixture.h"
#include "platform/tests/gui_test_app.h"

#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "quonda/drivers/dispids.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>

using ordaxis::CStrategyLogDlg;

namespace {

// 2016-05-19 10:00 local time.
const std::int64_t kServerTime = QDateTime(QDate(2016, 5, 19), QTime(10, 0)).toSecsSinceEpoch();

// A quote site whose clock stands still, so the day the viewer opens on does not depend on the day
// the tests run.
class TimeSite : public ordaxistest::QuoteSiteStandIn {
public:
    TimeSite()
    {
        // The time is seconds since the epoch built from a local date and time, so it falls on
        // 2016-05-19 in whatever zone the machine uses.
        addMethod(quonda::quondactrl::kGetServerTime64, 0, [](platform::Args) { return platform::Variant(kServerTime); });
    }
};

class StrategyLogTest : public ::testing::Test {
protected:
    // Gives each test a fresh control, tied to the fixed clock, and an empty log folder under the
    // control's data root.
    void SetUp() override
    {
        // One application for the program, deleted at its end (fonts are checked for leaks).
        platform::testing::ensureGuiApp();
        ordaxistest::registerAuxStandIns();
        ordaxistest::useEdition("");
        control = std::make_unique<ordaxis::COrdaxisCtrl>();
        // The control gets the site's address as a 64-bit integer, which keeps nothing alive: the
        // site must last as long as the control may call it.
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        folder = control->dataRoot() + "Order/Record/";
        // Logs left by an earlier test would turn up in the list, so the folder goes first and is
        // then made anew; write() does not create it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Puts a log into the folder. Binary mode keeps the bytes as given, both the line ends and the
    // code page text, and the temporary stream closes at the end of the statement, so the file is
    // complete before a dialog reads it.
    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }
    // The entries in the order of the list, so a comparison checks the sorting as well as the
    // choice of files.
    static QStringList listed(const CStrategyLogDlg& dlg)
    {
        QStringList names;
        for (int i = 0; i < dlg.files()->count(); ++i)
            names << dlg.files()->itemText(i);
        return names;
    }
    // Declared before the control and so destroyed after it: the address passed in SetUp stays
    // valid for the control's whole life.
    TimeSite site;
    std::unique_ptr<ordaxis::COrdaxisCtrl> control;
    std::string folder;
};

TEST_F(StrategyLogTest, OpensOnTheServerDayWithItsLogsSortedAndTheFirstShown)
{
    // B123456 is written before A000777, so the expected order cannot come from the order of
    // writing. The other two files must stay out: one is of the 18th, the other has the right date
    // but ends in .log.
    write("9800-B123456_2016-05-19.txt", "09:30:01 B123456 watch 2330 at 101.5\n");
    write("9800-A000777_2016-05-19.txt", platform::toNarrow(u"09:30:00 A000777 洗價 2317 86.0\n"));
    write("9800-A000777_2016-05-18.txt", "yesterday\n");
    write("notes-2016-05-19.log", "not a log\n");

    CStrategyLogDlg dlg(*control, nullptr);
    EXPECT_EQ(dlg.day(), "2016-05-19");
    EXPECT_EQ(dlg.calendar()->selectedDate(), QDate(2016, 5, 19));
    // The entries are file names without the .txt ending.
    EXPECT_EQ(listed(dlg), (QStringList{"9800-A000777_2016-05-19", "9800-B123456_2016-05-19"}));
    EXPECT_EQ(dlg.files()->currentIndex(), 0);
    EXPECT_EQ(dlg.view()->toPlainText(), QStringLiteral("09:30:00 A000777 洗價 2317 86.0\n"))
        << "the log is text in the system code page";
    EXPECT_TRUE(dlg.view()->isReadOnly());
    EXPECT_EQ(platform::getDlgItem(&dlg, CStrategyLogDlg::IDC_VIEW), dlg.view());

    // Choosing another entry is enough to load its text; no further call is needed.
    dlg.files()->setCurrentIndex(1);
    EXPECT_EQ(dlg.view()->toPlainText(), QStringLiteral("09:30:01 B123456 watch 2330 at 101.5\n"));

    dlg.show();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    EXPECT_TRUE(dlg.grab().save(QString::fromLocal8Bit(scratch ? scratch : "/tmp") + "/strategy_log.png"));
}

TEST_F(StrategyLogTest, ADayWithoutLogsEmptiesTheListAndKeepsTheText)
{
    write("9800-A000777_2016-05-19.txt", "the 19th\n");
    write("9800-A000777_2016-05-20.txt", "");

    CStrategyLogDlg dlg(*control, nullptr);
    // The later checks all look for this text left in place, so the test stops here if it never
    // came.
    ASSERT_EQ(dlg.view()->toPlainText(), "the 19th\n");

    // The 17th has no file: the list must drop the entry of the 19th while the view keeps its
    // text.
    dlg.calendar()->setSelectedDate(QDate(2016, 5, 17));
    EXPECT_EQ(dlg.day(), "2016-05-17");
    EXPECT_EQ(dlg.files()->count(), 0);
    EXPECT_EQ(dlg.view()->toPlainText(), "the 19th\n");

    // The 20th has a file of no bytes. It is listed like any other, yet the view is not cleared
    // for it.
    dlg.calendar()->setSelectedDate(QDate(2016, 5, 20));
    EXPECT_EQ(listed(dlg), QStringList{"9800-A000777_2016-05-20"});
    EXPECT_EQ(dlg.view()->toPlainText(), "the 19th\n") << "an empty log leaves the view as it was";

    std::filesystem::remove(folder + "9800-A000777_2016-05-19.txt");
    dlg.calendar()->setSelectedDate(QDate(2016, 5, 19));
    EXPECT_EQ(dlg.view()->toPlainText(), "the 19th\n") << "a log gone since the listing changes nothing";
}

// The calendar's month and its day names are written in the interface's language, not in the
// machine's ("May 2016" and "Mon Tue" in a Chinese window).
TEST_F(StrategyLogTest, TheCalendarNamesMonthsAndDaysInTheInterfaceLanguage)
{
    // True if at least one character lies in U+4E00 to U+9FFF, the main block of Chinese
    // characters.
    const auto han = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    // Counts ASCII letters only, so digits and punctuation do not matter. Together with han it
    // refuses a mixed text such as a Chinese month with "May" beside it.
    const auto latin = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
    };
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        // Set before the dialog is built and, being declared first, undone after the dialog is
        // destroyed at the end of each pass.
        ordaxistest::ScopedUiLanguage ui(language);
        CStrategyLogDlg dlg(*control, nullptr);
        dlg.resize(760, 380);
        dlg.show();
        // These are the object names Qt gives the inner parts of its calendar. A Qt that named
        // them otherwise would return null, hence the assertion before they are used.
        const auto* month = dlg.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        const auto* days = dlg.calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(month && days);
        // Row 0 of the month's table holds the day names (the window shows no week numbers).
        QStringList names;
        for (int column = 0; column < 7; ++column)
            names << days->model()->index(0, column).data().toString();
        if (std::string(language) == "1033") {
            EXPECT_EQ(month->text(), "May");
            EXPECT_TRUE(names.contains("Mon") && names.contains("Sun")) << names.join(' ').toStdString();
        } else {
            // Each name is checked by itself, so a single day left in English fails the test.
            EXPECT_TRUE(han(month->text()) && !latin(month->text())) << month->text().toStdString();
            for (const QString& name : names)
                EXPECT_TRUE(han(name) && !latin(name)) << name.toStdString();
        }
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        EXPECT_TRUE(dlg.grab().save(QString::fromLocal8Bit(scratch ? scratch : "/tmp") +
                                    QStringLiteral("/strategy_log_%1.png").arg(language)));
    }
}

TEST_F(StrategyLogTest, LayoutKeepsTheCalendarInTheLeftThird)
{
    CStrategyLogDlg dlg(*control, nullptr);
    dlg.show();
    // 601 does not divide by three, so the second size checks the rounding: w / 3 is 200, the
    // calendar runs from x 10 to 199, the list starts at 210 and is 200 wide, and the view runs
    // from 210 to 590. A QRect made of two points includes both corners, hence the - 1 and - 11.
    for (const QSize size : {QSize(900, 500), QSize(601, 333)}) {
        dlg.resize(size);
        const int w = size.width(), h = size.height();
        EXPECT_EQ(dlg.calendar()->geometry(), QRect(QPoint(10, 10), QPoint(w / 3 - 1, h - 11))) << w;
        EXPECT_EQ(dlg.files()->geometry().topLeft(), QPoint(w / 3 + 10, 10)) << w;
        EXPECT_EQ(dlg.files()->width(), w / 3) << w;
        EXPECT_EQ(dlg.view()->geometry(), QRect(QPoint(w / 3 + 10, 40), QPoint(w - 11, h - 11))) << w;
    }
    EXPECT_LE(dlg.files()->geometry().bottom(), 40) << "the list stays above the view";
}

} // namespace
