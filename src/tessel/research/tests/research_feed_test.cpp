// The research feed: which records of an answer make a day, how a day's items are counted and
// listed, and the item dictionary read from its UTF-16 file.
#include "tessel/research/research_dictionary.h"
#include "tessel/research/research_feed.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessel::research;

namespace {

// Days are keyed as year * 10000 + month * 100 + day, here 1 March 2024, the form DayKey gives a
// bar's time.
constexpr int32_t kDay = 20240301;
// An item is time-code-side closed by "|". L counts as a buy and S as a sell, so this text holds
// two buys (0930, 1100) and one sell (1015).
constexpr std::string_view kDayItems = "0930-A01-L|1015-B17-S|1100-C02-L|";

std::string record(std::string_view fields) { return "((" + std::string(fields) + "))"; }

// The code goes in before the parse, because the parse keeps a record when its sno equals the
// feed's code. Set afterwards, it would come too late for these records.
ResearchFeed feedOf(std::string_view answer, std::u16string_view code = u"2330")
{
    ResearchFeed feed;
    feed.SetCode(code);
    feed.ParseAnswer(answer);
    return feed;
}

// UTF-16LE bytes of an ASCII or BMP text.
std::string utf16le(std::u16string_view text)
{
    std::string bytes;
    // The low byte goes first whatever the machine's own order: u'A' (0x0041) becomes 41 00, and
    // the mark 0xFEFF becomes FF FE.
    for (char16_t c : text) {
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

TEST(ResearchFeed, ADayOfTwoBuysAndOneSellCountsAndListsItsItemsNewestFirst)
{
    const ResearchFeed feed =
        feedOf(record("mt=1,st=0,req=tchart.sun,sno=2330,td=20240301,cnt=3,bs=" + std::string(kDayItems) + ","));
    ASSERT_NE(feed.DayText(kDay), nullptr);
    EXPECT_EQ(*feed.DayText(kDay), kDayItems);
    // SideCounts takes sells first, then buys: one S and two L give {1, 2}.
    EXPECT_EQ(feed.DaySides(kDay), (SideCounts{1, 2}));
    const ResearchDictionary none;
    // The last member is the side, 1 for L and 2 for S. With an empty dictionary the text falls
    // back to the item's code.
    const std::vector<DayItem> expected{{u"1100", u"C02", 1}, {u"1015", u"B17", 2}, {u"0930", u"A01", 1}};
    EXPECT_EQ(feed.DayItems(kDay, none), expected);
    EXPECT_TRUE(feed.DayItems(kDay + 1, none).empty()) << "a day not in the map lists nothing";
}

TEST(ResearchFeed, OnlyRecordsOfTheRequestAndCodeMakeDaysAndTheFirstOfADayWins)
{
    struct Case {
        const char* name;
        std::string answer;
        const char* dayText; // nullptr: no day 20240301
    };
    // Everything a record needs before its bs field. A case that appends a well-formed bs to it
    // makes the day, so a missing day comes from the one thing that case changes.
    const std::string ok = "req=tchart.sun,sno=2330,td=20240301,";
    // A td is cut to 11 characters before it is read as a number: 00020240301X becomes
    // 00020240301, which is 20240301, while 202403010000 becomes 20240301000 and matches no day.
    // The NUL case passes the length 47 (46 characters and the NUL), since a string built from the
    // bare literal would end before the NUL and the case would test nothing.
    const Case cases[] = {
        {"the first record of a day wins", record(ok + "bs=0930-A01-L|,") + record(ok + "bs=1000-B01-S|,"), "0930-A01-L|"},
        {"another request", record("req=tchart.mon,sno=2330,td=20240301,bs=0930-A01-L|,"), nullptr},
        {"another code", record("req=tchart.sun,sno=2317,td=20240301,bs=0930-A01-L|,"), nullptr},
        {"a code that only begins like it", record("req=tchart.sun,sno=23301,td=20240301,bs=0930-A01-L|,"), nullptr},
        {"bs before req", record("bs=0930-A01-L|,req=tchart.sun,sno=2330,td=20240301,"), nullptr},
        {"req does not carry into the next record",
         record("req=tchart.sun,sno=2330,td=20240302,") + record("sno=2330,td=20240301,bs=0930-A01-L|,"), nullptr},
        {"bs without its comma", record(ok + "bs=0930-A01-L|"), nullptr},
        {"key before the first =, value after the last", record(ok + "bs=x=0930-A01-L|,"), "0930-A01-L|"},
        {"a field without = is skipped", record("req=tchart.sun,junk,sno=2330,td=20240301,bs=0930-A01-L|,"), "0930-A01-L|"},
        {"text around the records", "head " + record(ok + "bs=0930-A01-L|,") + "\r\n", "0930-A01-L|"},
        {"the parse stops at a piece without ((",
         record("req=tchart.sun,sno=2330,td=20240302,bs=0930-A01-L|,") + "junk)" + record(ok + "bs=0930-A01-L|,"), nullptr},
        {"a NUL ends the answer", std::string("((req=tchart.sun,sno=2330,td=20240302,bs=1|,))\0", 47) + record(ok + "bs=1|,"), nullptr},
        {"a td cut to 11 characters", record("req=tchart.sun,sno=2330,td=00020240301X,bs=0930-A01-L|,"), "0930-A01-L|"},
        {"a td of 12 digits is cut to a number beyond any day", record("req=tchart.sun,sno=2330,td=202403010000,bs=1|,"), nullptr},
        {"a td that is no number", record("req=tchart.sun,sno=2330,td=2024-03-01,bs=1|,"), nullptr},
        {"a record left open at the end", "((" + ok + "bs=0930-A01-L|,", "0930-A01-L|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResearchFeed feed = feedOf(c.answer);
        const std::string* text = feed.DayText(kDay);
        // Null is the expected result for half the point of this table, so it is tested apart. In
        // the other branch the ASSERT guards the dereference that follows.
        if (c.dayText == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, c.dayText);
        }
    }
}

TEST(ResearchFeed, CodesLongerThanTheirWidthNeverMatchAndResetEmptiesTheMap)
{
    // Sixty nines in the record are kept as fifty-nine, one short of the code that was set, so the
    // two differ although the answer names the very same code.
    const std::u16string longCode(60, u'9');
    ResearchFeed feed = feedOf(record("req=tchart.sun,sno=" + std::string(60, '9') + ",td=20240301,bs=1|,"), longCode);
    EXPECT_TRUE(feed.empty()) << "the sno is cut to 59 characters";
    feed.SetCode(u"2330");
    // Two different td values make two days, which gives Reset something to clear: the empty map
    // after it is then no leftover of the failed match above.
    feed.ParseAnswer(record("req=tchart.sun,sno=2330,td=20240301,bs=0930-A01-L|,") +
                     record("req=tchart.sun,sno=2330,td=20240304,bs=0930-A01-S|,"));
    EXPECT_EQ(feed.dayCount(), 2u);
    feed.Reset();
    EXPECT_TRUE(feed.empty());
    EXPECT_EQ(feed.DayText(kDay), nullptr);
}

TEST(ResearchFeed, ItemsOfOtherSidesAndUnclosedLastItemsAreCountedAndListedAsTheirSideSays)
{
    struct Case {
        const char* name;
        std::string_view text;
        SideCounts sides;
        std::vector<std::u16string> times; // as listed
    };
    // Counting and listing follow different rules. A side is counted when its single letter stands
    // right before the closing "|", so an unclosed "-S" and "-Long|" count for nothing. Listing
    // goes by the side's first letter and needs no "|", so both still get a row. A side X, or an
    // item with one "-", is neither counted nor listed.
    const Case cases[] = {
        {"a last item without its |", "0930-A01-L|1015-B17-S", {0, 1}, {u"1015", u"0930"}},
        {"a side of another letter", "0930-A01-X|1015-B17-S|", {1, 0}, {u"1015"}},
        {"a side word starting with L", "0930-A01-Long|", {0, 0}, {u"0930"}},
        {"an item with one -", "0930-A01|1015-B17-S|", {1, 0}, {u"1015"}},
        {"equal times keep the later item on top", "0930-A01-L|0930-B02-S|", {1, 1}, {u"0930", u"0930"}},
        {"empty pieces", "||0930-A01-L||", {0, 1}, {u"0930"}},
    };
    const ResearchDictionary none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResearchFeed feed = feedOf(record("req=tchart.sun,sno=2330,td=20240301,bs=" + std::string(c.text) + ","));
        EXPECT_EQ(feed.DaySides(kDay), c.sides);
        // The free function on the raw text must agree with the count reached through the feed.
        EXPECT_EQ(CountSides(c.text), c.sides);
        std::vector<std::u16string> times;
        for (const DayItem& item : feed.DayItems(kDay, none))
            times.push_back(item.time);
        EXPECT_EQ(times, c.times);
    }
    // Equal times cannot show which item came first, so the order is checked by the item's text.
    const ResearchFeed same = feedOf(record("req=tchart.sun,sno=2330,td=20240301,bs=0930-A01-L|0930-B02-S|,"));
    EXPECT_EQ(same.DayItems(kDay, none).front().text, u"B02") << "inserted last, so shown first";
}

TEST(ResearchFeed, DayKeyIsTheBarsCalendarDay)
{
    // The hour is filled in to show that it stays out of the key: 2026 * 10000 + 12 * 100 + 14 =
    // 20261214.
    plotrix::BarTime time;
    time.Year = 2026;
    time.Month = 12;
    time.Day = 14;
    time.Hour = 13;
    EXPECT_EQ(DayKey(time), 20261214);
}

TEST(ResearchDictionary, ReadsUtf16LinesEndedByCrLfOrBothAndShowsTextsByCode)
{
    // The lines end in turn with CR alone, LF alone and CR LF, with an empty line in between and
    // no end after the last. Of the six lines with text, D04 has two fields instead of three and
    // is dropped, which leaves five records.
    const std::u16string text = u"B17\tx\t突破買點\rA01\t\t均線多頭\nC02\ty\t量增價漲\r\n"
                                u"A0\tshort\t前綴\r\n\r\nD04\tonly two\nE05\tz\t最後一行";
    ResearchDictionary dict;
    // UTF-16 units take two bytes, so the single byte left over must not disturb the last line.
    dict.load(utf16le(text) + "\x01"); // an odd last byte
    ASSERT_EQ(dict.size(), 5u);
    EXPECT_EQ(dict.DisplayText(u"A01"), u"均線多頭");
    EXPECT_EQ(dict.DisplayText(u"B17"), u"突破買點");
    EXPECT_EQ(dict.DisplayText(u"C02"), u"量增價漲");
    // A0 is also the beginning of A01. Both are found under their own full code, so the lookup
    // does not match by prefix.
    EXPECT_EQ(dict.DisplayText(u"A0"), u"前綴");
    EXPECT_EQ(dict.DisplayText(u"E05"), u"最後一行") << "the last line without its end";
    EXPECT_EQ(dict.DisplayText(u"D04"), u"D04") << "a line of two fields is left out";
    EXPECT_EQ(dict.DisplayText(u"Z99"), u"Z99");
    std::vector<std::u16string_view> codes;
    // The records come out sorted by code, not in the order of the lines (B17, A01, C02, A0, E05).
    for (const auto& r : dict.records())
        codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<std::u16string_view>{u"A0", u"A01", u"B17", u"C02", u"E05"}));

    // A day's rows through it.
    ResearchFeed feed = feedOf(record("req=tchart.sun,sno=2330,td=20240301,bs=" + std::string(kDayItems) + ","));
    // The shown text is a line's third field; the second, such as the x of B17, does not appear.
    const std::vector<DayItem> expected{{u"1100", u"量增價漲", 1}, {u"1015", u"突破買點", 2}, {u"0930", u"均線多頭", 1}};
    EXPECT_EQ(feed.DayItems(kDay, dict), expected);
}

TEST(ResearchDictionary, KeepsAByteOrderMarkInTheFirstCodeAndTheFirstOfTwoEqualCodes)
{
    ResearchDictionary dict;
    dict.load(utf16le(u"\uFEFFA01\tx\tfirst\nB01\tx\tone\nB01\tx\ttwo\n"));
    // The mark is part of the first code, so plain A01 is unknown and comes back as itself.
    EXPECT_EQ(dict.DisplayText(u"A01"), u"A01");
    EXPECT_EQ(dict.DisplayText(u"\uFEFFA01"), u"first");
    EXPECT_EQ(dict.DisplayText(u"B01"), u"one");
}

TEST(ResearchDictionary, LoadsItsFileAndAMissingOrEmptyFileGivesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(ResearchDictionary::kFileName);
    ResearchDictionary dict;
    // The file does not exist yet: loading it must leave an empty dictionary, not fail.
    dict.LoadDictionary(path.toStdString());
    EXPECT_EQ(dict.size(), 0u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = utf16le(u"A01\tx\t均線多頭\r\n");
    file.write(bytes.data(), qint64(bytes.size()));
    // Closing writes out what the file object still buffers, so the load below reads the whole
    // line.
    file.close();
    dict.LoadDictionary(path.toStdString());
    EXPECT_EQ(dict.DisplayText(u"A01"), u"均線多頭");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    // The dictionary held A01 until here. Loading an empty file has to replace the old records,
    // not keep them.
    dict.LoadDictionary(path.toStdString());
    EXPECT_EQ(dict.size(), 0u);
}

} // namespace
