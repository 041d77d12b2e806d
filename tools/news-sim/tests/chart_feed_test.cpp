// The demo chart-information feed: the records of a code, the same every time, over weekdays
// with both sides and days without items; what it answers to other codes and requests.
#include "chartfeed.h"
#include "newspages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using newssim::ChartFeed;

namespace {

// Built on the first call and kept until the program ends, so the pages made from it can go on
// referring to it.
const quotesim::Universe& feedMarket()
{
    static const quotesim::Universe universe({.seed = 11, .stocks = 40});
    return universe;
}

TEST(ChartFeed, GivesEachCodeTheSameWeekdayRecordsWithBothSidesAndSomeDaysWithout)
{
    // A fixed Monday, so the window ends on a weekday and the counts below don't depend on the
    // clock.
    const QDate today(2026, 12, 14);
    const QByteArray feed = ChartFeed::records("1101", today);
    EXPECT_EQ(feed, ChartFeed::records("1101", today));
    EXPECT_NE(feed, ChartFeed::records("1102", today));

    // The captures are the day, the count as one digit, and the run of items. An item such as
    // 0930-A01-L| is four digits, a letter A to D with two digits, a side and a closing bar.
    const QRegularExpression line(R"(^\(\(mt=1,st=0,req=tchart\.sun,sno=1101,td=(\d{8}),cnt=(\d),bs=((?:\d{4}-[A-D]\d\d-[LS]\|)+),\)\)$)");
    int weekdays = 0;
    // The window includes today, hence the + 1: with kDays at 1 it would be today alone.
    for (QDate d = today.addDays(-ChartFeed::kDays + 1); d <= today; d = d.addDays(1))
        weekdays += d.dayOfWeek() <= 5;
    int records = 0;
    for (const QByteArray& text : feed.split('\n')) {
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(text.trimmed()));
        ASSERT_TRUE(m.hasMatch()) << text.constData();
        const QDate day = QDate::fromString(m.captured(1), u"yyyyMMdd");
        EXPECT_LE(day.dayOfWeek(), 5);
        EXPECT_LE(day, today);
        // An item ends with its bar, so bars count items: 0930-A01-L|1000-B02-S| needs cnt=2.
        EXPECT_EQ(m.captured(3).count('|'), m.captured(2).toInt());
        ++records;
    }
    // With 21 weekdays, 21 / 2 is 10, so 11 to 20 records pass.
    EXPECT_GT(records, weekdays / 2);
    EXPECT_LT(records, weekdays) << "some days have no items";
    EXPECT_TRUE(feed.contains("-L|"));
    EXPECT_TRUE(feed.contains("-S|"));
}

TEST(ChartFeed, AnswersKnownCodesThroughTheNewsPagesAndNothingForOthers)
{
    const newssim::NewsPages pages(feedMarket());
    const QByteArray code = feedMarket().symbols().front().code;
    const newssim::NewsResponse known = pages.answer("GET", "/chart/tchart.php?req=tchart.sun&sno=" + code);
    EXPECT_EQ(known.status, 200);
    EXPECT_FALSE(known.html);
    EXPECT_EQ(known.body, ChartFeed::records(code, QDate::currentDate()));
    const newssim::NewsResponse unknown = pages.answer("GET", "/chart/tchart.php?req=tchart.sun&sno=NO%26SUCH");
    EXPECT_EQ(unknown.status, 200);
    EXPECT_TRUE(unknown.body.isEmpty());
    // The code is a known one, so the refusal comes from the req value; an unknown code above
    // still gets 200.
    EXPECT_EQ(pages.answer("GET", "/chart/tchart.php?req=tchart.mon&sno=" + code).status, 400);
}

} // namespace
