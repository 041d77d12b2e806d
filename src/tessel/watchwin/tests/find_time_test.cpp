// The jump-to-time dialog over a recording tick-list object: the time it shows, the day a typed
// time is looked for on, and the clamps of a search.
#include "tessel/watchwin/dlg_find_time.h"

#include "platform/tests/gui_test_app.h"

#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace tessel;

namespace {

// Local time of a date and time.
std::int64_t localAt(int y, int mo, int d, int h, int mi, int s)
{
    // The parts are read in the machine's own time zone, so the seconds differ from machine to
    // machine; the tests compare against values made here and not against fixed numbers.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch();
}

// The tick list of a detail quote: its first and last tick times and the searches asked of it.
class TickListRecorder : public platform::Dispatch {
public:
    TickListRecorder(std::int64_t first, std::int64_t last) : first_(first), last_(last)
    {
        // The handler notes the asked time and always answers true, so every search counts as
        // found, whatever the range of the ticks.
        addMethod(19, u"FindInTime", 1, [this](platform::Args a) {
            searches.push_back(a[0].toInt64());
            return platform::Variant(true);
        });
        addProperty(20, u"LastDataTime", [this] { return platform::Variant(last_); }, nullptr);
        addMethod(25, u"get_FirstDataTime", 0, [this](platform::Args) { return platform::Variant(first_); });
    }
    // Kept in the order asked, repeats included, so a test can tell a second search for the same
    // time from none at all.
    std::vector<std::int64_t> searches;

private:
    std::int64_t first_, last_;
};

class FindTimeTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureGuiApp(); }
    static void typeAndEnter(Dlg_FindTimeInPage& dialog, const char* text)
    {
        // The field already holds a time when the dialog opens, and typed keys are added to what
        // is there, so it is emptied first.
        dialog.timeEdit()->clear();
        QTest::keyClicks(dialog.timeEdit(), text);
        QTest::keyClick(dialog.timeEdit(), Qt::Key_Return);
    }
};

TEST_F(FindTimeTest, ShowsTheLastTickAndLooksForATypedTimeOnItsDayOrTheDayBefore)
{
    // The recorder is declared before the dialog that holds its address, so it outlives it. The
    // last tick at 13:25:07 is shown as 1325, without its seconds.
    TickListRecorder ticks(localAt(2026, 3, 10, 9, 0, 0), localAt(2026, 3, 10, 13, 25, 7));
    Dlg_FindTimeInPage dialog(&ticks);
    dialog.show();
    EXPECT_EQ(dialog.timeEdit()->text(), "1325");
    EXPECT_EQ(dialog.dateEdit()->text(), "20260310");
    EXPECT_FALSE(dialog.dateEdit()->isEnabled()) << "all ticks of one day";
    EXPECT_TRUE(dialog.dateEdit()->isHidden());
    dialog.grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/find_time.png");

    typeAndEnter(dialog, "0905");
    typeAndEnter(dialog, "1075");   // minute 75 is searched as 59
    // The text is set without Return, and the button starts the search. Hour 25 is refused, so the
    // earlier 10:59 is asked again, which is why it stands twice in the expected list.
    dialog.timeEdit()->setText("2500");   // no time of day: the one before stays
    dialog.findChild<QPushButton*>(QStringLiteral("1042"))->click();
    const std::vector<std::int64_t> expected = {localAt(2026, 3, 10, 9, 5, 0), localAt(2026, 3, 10, 10, 59, 0),
                                                localAt(2026, 3, 10, 10, 59, 0)};
    EXPECT_EQ(ticks.searches, expected);
    EXPECT_TRUE(dialog.isVisible()) << "a search keeps the dialog open";

    // The last tick is at 09:00 on 10 March, so 09:05 on that day lies beyond it and the search
    // goes to 9 March. It does so even though 09:05 there is earlier than the first tick at 13:00.
    TickListRecorder early(localAt(2026, 3, 9, 13, 0, 0), localAt(2026, 3, 10, 9, 0, 0));
    Dlg_FindTimeInPage after(&early);
    after.show();
    EXPECT_TRUE(after.dateEdit()->isEnabled()) << "ticks of two days";
    typeAndEnter(after, "0905");
    EXPECT_EQ(early.searches, std::vector<std::int64_t>{localAt(2026, 3, 9, 9, 5, 0)});

    Dlg_FindTimeInPage without(nullptr);
    without.search();   // nothing to ask
    SUCCEED();
}

TEST_F(FindTimeTest, ASearchClampsEachPartOfTheDateAndTime)
{
    using M = Dlg_FindTimeInPage::Moment;
    // Each part is brought to its own nearest bound and the others stay as typed. July has 31
    // days, so the clamped day is a real date; the last row, already at the upper bounds of the
    // time, must come back unchanged.
    const struct {
        M typed;
        M searched;
    } cases[] = {
        {{2100, 6, 15, 10, 0, 0}, {2099, 6, 15, 10, 0, 0}}, {{1974, 6, 15, 10, 0, 0}, {1975, 6, 15, 10, 0, 0}},
        {{2026, 13, 15, 10, 0, 0}, {2026, 12, 15, 10, 0, 0}}, {{2026, 0, 15, 10, 0, 0}, {2026, 1, 15, 10, 0, 0}},
        {{2026, 7, 32, 10, 0, 0}, {2026, 7, 31, 10, 0, 0}},  {{2026, 7, 0, 10, 0, 0}, {2026, 7, 1, 10, 0, 0}},
        {{2026, 6, 15, 24, 60, 60}, {2026, 6, 15, 23, 59, 59}}, {{2026, 6, 15, 23, 59, 59}, {2026, 6, 15, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        // The trace shows the date as one number, 20261315 for month 13 of 2026; the two rows that
        // differ only in time share 20260615.
        SCOPED_TRACE(c.typed.year * 10000 + c.typed.month * 100 + c.typed.day);
        const M& s = c.searched;
        EXPECT_EQ(Dlg_FindTimeInPage::clampedTime(c.typed), localAt(s.year, s.month, s.day, s.hour, s.minute, s.second));
    }
}

} // namespace
