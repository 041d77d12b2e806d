// The alert store: its records and file against a fixture written by an independent Python
// script, damaged alert files, the mirror of the portfolio, and the evaluation of conditions on
// quotes read through a scripted feed.
#include "tessel/watchlist/user_com_radar.h"
#include "tessel/watchlist/tests/commodity.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <map>

namespace tessel {
namespace {

using watchtest::commodity;

QString scratch(const QString& name)
{
    // Without TESSEL_TEST_SCRATCH the files go under the system's temporary directory.
    const QString dir = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/radar";
    QDir().mkpath(dir);
    return dir + '/' + name;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open marks the test as failed and leaves this function, but the caller goes on. The
// bytes reach the disk when f is destroyed, before the caller loads the file.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One group "Radar" of 1101 and 1102; 1101 with two conditions, 1102 with none; 201 messages.
const char* const kFixtureWriter = R"(
import struct, sys
base = sys.argv[1]
def text(s, units):
    b = s.encode('utf-16-le')
    return b + b'\0' * (units * 2 - len(b))
def ref(code):
    return text(code, 40) + struct.pack('<HH', 1, 0)
def condition(label, cond, sound, field, threshold, compare, trigger):
    t = struct.pack('<d', threshold) if threshold is not None else b'\xff' * 8
    return (text(label, 20) + text(cond, 20) + text(sound, 260) + struct.pack('<h', field) + b'\0' * 6 +
            t + struct.pack('<B', compare) + b'\0' * 7 + struct.pack('<q', trigger))
with open(base, 'wb') as f:
    f.write(struct.pack('<i', 1) + text('Radar', 21) + struct.pack('<i', 2) + ref('1101') + ref('1102'))
with open(base + '.ucr', 'wb') as f:
    f.write(struct.pack('<iii', 1, 2, 2))
    f.write(condition('Break cap', '101.5', '/s/a.wav', 4, 101.5, 1, 0))
    f.write(condition('Ttl vol', '', '', 8, None, 1, 1700000000))
    f.write(struct.pack('<i', 0))
    f.write(struct.pack('<i', 201))
    for i in range(201):
        m = ('m%d' % i).encode('utf-16-le') + b'\0\0'
        f.write(struct.pack('<i', len(m) // 2) + m)
)";

class RadarFileTest : public ::testing::Test {
protected:
    // Writes the fixture anew for each test, so damage one test does to the alert file cannot
    // reach the next. A fatal failure here, such as a machine without python3, skips the test
    // body.
    void SetUp() override
    {
        fixture = scratch("fixture.dat");
        const QString script = scratch("ucr.py");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFixtureWriter);
        // Closing flushes the script to disk; python3 is another process and could otherwise read
        // a partial file.
        f.close();
        ASSERT_EQ(QProcess::execute("python3", {script, fixture}), 0);
    }
    QString fixture;
};

// Loads the fixture, looks at its contents, saves it under another name and compares both files
// with the script's bytes. The script shares no code with the store, so a mistake made alike in
// loading and saving still shows.
TEST_F(RadarFileTest, TheFixtureLoadsAndSavesByteForByte)
{
    UserComRadar radar;
    ASSERT_TRUE(radar.LoadFile(fixture.toStdU16String()));
    ASSERT_EQ(radar.GroupCount(), 1);
    ASSERT_EQ(radar.Symbols(0).size(), 2u);
    const UserComRadar::Conditions* first = radar.ConditionsOf(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0].label(), u"Break cap");
    EXPECT_EQ((*first)[0].condition(), u"101.5");
    EXPECT_EQ((*first)[0].sound(), u"/s/a.wav");
    EXPECT_EQ((*first)[0].Threshold, 101.5);
    EXPECT_EQ((*first)[1].TriggerTime, 1700000000);
    // The script writes eight 0xFF bytes for a missing threshold, which read as a NaN.
    EXPECT_FALSE((*first)[1].HasThreshold());
    ASSERT_NE(radar.ConditionsOf(0, 1), nullptr);
    EXPECT_TRUE(radar.ConditionsOf(0, 1)->empty());
    ASSERT_EQ(radar.Messages().size(), 201u);
    EXPECT_EQ(radar.Messages().back(), u"m200");

    // A record built here has the fixture's bytes (it sits after three counts).
    _USRADAR built;
    built.setLabel(u"Break cap");
    built.setCondition(u"101.5");
    built.setSound(u"/s/a.wav");
    built.FieldId = kAlertLast;
    built.Threshold = 101.5;
    built.Compare = kCompareAbove;
    const QByteArray ucr = readAll(fixture + ".ucr");
    // The comparison covers padding too, so a fresh record must be zero in its unused text units,
    // its gaps and TriggerTime. The 632 bytes are 600 for the texts, 2 + 6 for the field number
    // and its gap, 8 for the threshold, 1 + 7 for the comparison and its gap, and 8 for the time.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&built), sizeof built), ucr.mid(12, 632));

    const QString copy = scratch("copy.dat");
    ASSERT_TRUE(radar.SaveFile(copy.toStdU16String()));
    EXPECT_EQ(readAll(copy), readAll(fixture));
    EXPECT_EQ(readAll(copy + ".ucr"), ucr);
}

TEST_F(RadarFileTest, ADamagedAlertFileIsRefusedAndTheCommoditiesHaveNoConditions)
{
    const QByteArray good = readAll(fixture + ".ucr");
    const int messages = 12 + 2 * 632 + 4;   // where the message count sits
    // Offsets 0, 4 and 8 hold the counts of groups, commodities and the first commodity's
    // conditions. The message count is at 12 + 1264 + 4 = 1280, after the second commodity's count
    // of 0, and the first message's length is at 1284. The value is copied in the host's byte
    // order, which must be little-endian to match the script.
    const auto with = [&](int at, std::int32_t value) {
        QByteArray b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // The first message is m0 with its NUL, three units long, so a length of 2 makes the digit its
    // last unit. A message count of 202 asks for one more than the 201 present.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"cut in a condition", good.left(12 + 600)},
                 {"cut before the messages", good.left(messages)},
                 {"cut in the last message", good.left(good.size() - 2)},
                 {"a group count past the end", with(0, 1000)},
                 {"a commodity count past the end", with(4, 0x7FFFFFFF)},
                 {"a condition count past the end", with(8, 1000)},
                 {"a negative condition count", with(8, -1)},
                 {"a message count past the end", with(messages, 202)},
                 {"a message length of 0", with(messages + 4, 0)},
                 {"a message without its NUL", with(messages + 4, 2)}};
    for (const auto& c : cases) {
        writeAll(fixture + ".ucr", c.bytes);
        UserComRadar radar;
        EXPECT_FALSE(radar.LoadFile(fixture.toStdU16String())) << c.what;
        // The refusal concerns the alert file alone: the group from the intact portfolio file
        // stays, and its commodities answer with a null pointer instead of an empty list.
        ASSERT_EQ(radar.GroupCount(), 1) << c.what;
        EXPECT_EQ(radar.ConditionsOf(0, 0), nullptr) << c.what;
        EXPECT_EQ(radar.ConditionsOf(0, 1), nullptr) << c.what;
        // The mirror holds: a new commodity goes in front with its own conditions.
        const quonda::SymBaseW added = commodity(u"1103");
        ASSERT_EQ(radar.AddAlertSymbol(&added), UserCom::kAdded) << c.what;
        EXPECT_TRUE(radar.AddCondition(_USRADAR{})) << c.what;
        ASSERT_NE(radar.ConditionsOf(0, 0), nullptr);
        EXPECT_EQ(radar.ConditionsOf(0, 1), nullptr) << c.what;
    }
}

// Quotes as a test scripts them: fields by registration handle.
struct ScriptedFeed : AlertFeed {
    std::map<std::u16string, std::int64_t> handles;   // by code; others fail
    std::map<std::int64_t, std::map<int, double>> fields;
    std::vector<std::int64_t> closed;
    std::int64_t current = 0;
    std::map<int, int> reads;   // by field

    // A code missing from handles gives 0, which stands for a failed registration. Two entries
    // with the same code get the same handle, as the test of a commodity held twice needs.
    std::int64_t RegSymbol(const quonda::SymBaseW& s) override
    {
        const auto it = handles.find(s.symbol());
        return it == handles.end() ? 0 : it->second;
    }
    void CloseSymbol(std::int64_t h) override { closed.push_back(h); }
    void SetHandle(std::int64_t h) override { current = h; }
    // Counts the read even when the field is absent, and then answers NaN, which is how a test
    // plays a quote without a volume. It reads for the handle last given to SetHandle.
    double GetData(std::int16_t field) override
    {
        ++reads[field];
        const auto& f = fields[current];
        const auto it = f.find(field);
        return it == f.end() ? std::nan("") : it->second;
    }
    std::u16string GetName() override { return u"N"; }
};

class RadarEvaluationTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kHandle = 0x5000;

    // The zone is fixed because message texts show local time. 1101 is added last, so the six
    // standard conditions land on it at item 0, where condition() looks. The closing quote only
    // sets starting values, volume 1000, mark 2 and price 100, before anything is registered or
    // switched on.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        feed.handles = {{u"1101", kHandle}};   // 1102 fails to register
        radar.SetFeed(&feed);
        radar.SetClock([this] { return now; });
        radar.AddGroup(nullptr);
        const quonda::SymBaseW second = commodity(u"1102"), first = commodity(u"1101");
        radar.AddAlertSymbol(&second);
        radar.AddAlertSymbol(&first);   // in front: item 0
        for (const _USRADAR& r : UserComRadar::StandardConditions(1033))
            radar.AddCondition(r);
        quote(8, 1000, 20, 2, 4, 100);
    }
    // Sets fields of the registration (pairs of field and value) and offers the quote.
    template <class... V>
    const _USRADAR* quote(V... pairs)
    {
        // quote(4, 101, 8, 1001) sets field 4 to 101 and field 8 to 1001. Fields not named keep
        // their earlier values, so the mark of 2 from SetUp holds until a quote changes it.
        const double v[] = {double(pairs)...};
        for (std::size_t i = 0; i + 1 < std::size(v); i += 2)
            feed.fields[kHandle][int(v[i])] = v[i + 1];
        return radar.CheckAlerts(kHandle);
    }
    _USRADAR& condition(int n) { return (*radar.ConditionsOf(0, 0))[std::size_t(n)]; }
    // Clearing TriggerTime matters as much as the threshold, since a condition with a time set has
    // fired and stays silent.
    void arm(int n, double threshold, std::uint8_t compare)
    {
        condition(n).Threshold = threshold;
        condition(n).Compare = compare;
        condition(n).TriggerTime = 0;
    }

    // Members are built in the order of declaration, so this must stay above radar. feed also
    // stands before radar and thus outlives it, as radar is given its address.
    const bool english = ::setenv("TESSEL_UI_LANGUAGE", "1033", 1) == 0;   // before the store takes its language
    ScriptedFeed feed;
    UserComRadar radar;
    std::int64_t now = 1772528707;   // 2026-03-03 09:05:07 UTC
};

// Each step after the first raises the volume, so its silence comes from the price, the mark or an
// earlier firing and not from an unmoved volume.
TEST_F(RadarEvaluationTest, ConditionsFireOnceOnMovedVolumeWithTheTradeMark)
{
    ASSERT_EQ(radar.RegisterSymbols(feed), 1) << "1102 has no registration";
    arm(1, 100, kCompareAbove);   // break cap
    EXPECT_EQ(quote(4, 101, 8, 1001), nullptr) << "alerts off";

    radar.SetPower(true);
    const struct {
        const char* what;
        double price, volume, mark;
        bool fires;
    } steps[] = {{"the baseline is 1001 from switching on: same volume", 101, 1001, 2, false},
                 {"at the threshold, greater than", 100, 1002, 2, false},
                 {"mark 1", 101, 1003, 1, false},
                 {"mark 3", 101, 1004, 3, false},
                 {"mark 2.9 counts as 2", 101, 1005, 2.9, true},
                 {"fired: silent", 105, 1006, 2, false}};
    for (const auto& s : steps)
        EXPECT_EQ(quote(4, s.price, 8, s.volume, 20, s.mark) != nullptr, s.fires) << s.what;
    ASSERT_EQ(radar.Messages().size(), 1u);
    EXPECT_EQ(radar.Messages().back(), u"03/03 09:05:07[N]<Break cap>");
    EXPECT_EQ(condition(1).TriggerTime, now);

    // Equal fires at the threshold; the fired one stays silent while another fires.
    arm(0, 100, kCompareEqual);
    EXPECT_EQ(quote(4, 100, 8, 1007, 20, 2), &condition(0));
    EXPECT_EQ(radar.Messages().size(), 2u);

    // Re-registering takes a fresh baseline: the first quote after it never fires.
    radar.CloseRegSymbols(feed);
    EXPECT_EQ(feed.closed, std::vector<std::int64_t>({kHandle}));
    arm(0, 10, kCompareAbove);
    radar.RegisterSymbols(feed);
    radar.SetPower(true);
    // Switching on just above could take 1007 as the baseline. Removing the volume and switching
    // on again leaves none, so 2000 becomes the baseline and 2001 is the first volume that counts
    // as moved.
    feed.fields[kHandle].erase(8);
    radar.SetPower(true);   // no volume yet: no baseline
    EXPECT_EQ(quote(4, 100, 8, 2000), nullptr) << "takes the baseline";
    EXPECT_NE(quote(4, 100, 8, 2001), nullptr);
}

// Price 101 passes 100 and volume 1001 passes 1000, so one quote adds two messages to the 200. The
// list stands at 202 until the next quote cuts it to 200, even though that quote fires nothing
// because both conditions have already fired.
TEST_F(RadarEvaluationTest, TwoFiringsOverTwoHundredMessagesAreTrimmedAtTheNextQuote)
{
    radar.RegisterSymbols(feed);
    radar.SetPower(true);
    for (int i = 0; i < 200; ++i)
        radar.Messages().push_back(u"old");
    arm(1, 100, kCompareAbove);
    arm(5, 1000, kCompareAbove);   // total volume
    EXPECT_EQ(quote(4, 101, 8, 1001), &condition(5)) << "the last one that fired";
    EXPECT_EQ(radar.Messages().size(), 202u);
    EXPECT_EQ(quote(4, 102, 8, 1002), nullptr);
    EXPECT_EQ(radar.Messages().size(), 200u);
}

// Each field of a quote is read from the data centre once, however many conditions use it:
// the read is the expensive part of a check.
TEST_F(RadarEvaluationTest, AQuoteReadsEachFieldOnceOverManyConditions)
{
    for (int n = 0; n < 100; ++n) {
        _USRADAR r = UserComRadar::StandardConditions(1033)[std::size_t(n % 6)];
        // Below needs a very low limit and above a very high one, so none of the hundred fires and
        // the result can only be condition 1.
        r.Threshold = r.Compare == kCompareBelow ? -1e12 : 1e12;   // never reached
        radar.AddCondition(r);
    }
    arm(1, 100, kCompareAbove);
    radar.RegisterSymbols(feed);
    radar.SetPower(true);
    feed.fields[kHandle][10] = 5;
    feed.fields[kHandle][19] = 1.5;
    // Registering and switching on may read fields as well, so the count starts after them. The
    // volume in field 8 must be read once although it serves both the moved-volume check and a
    // condition.
    feed.reads.clear();
    EXPECT_EQ(quote(4, 101, 8, 1001, 20, 2), &condition(1));
    EXPECT_EQ(feed.reads, (std::map<int, int>{{4, 1}, {8, 1}, {10, 1}, {19, 1}, {20, 1}}));
}

TEST_F(RadarEvaluationTest, ACommodityHeldTwiceFiresInBothEntries)
{
    const quonda::SymBaseW again = commodity(u"1101");
    // The lists as a file may hold them: the same commodity twice.
    radar.SaveFile(scratch("twice.dat").toStdU16String());
    QByteArray ucd = readAll(scratch("twice.dat"));
    // The second commodity starts after the group count, the name, the commodity count and the
    // first commodity: 4 + 42 + 4 + 84 = 134. Putting the bytes of 1101 there replaces 1102.
    ucd.replace(4 + 42 + 4 + 84, 84, QByteArray(reinterpret_cast<const char*>(&again), 84));
    writeAll(scratch("twice.dat"), ucd);
    QByteArray ucr = readAll(scratch("twice.dat.ucr"));
    const std::int32_t six = 6;
    // Item 0 has six records, so the count for item 1 sits at 12 + 6 * 632 = 3804. It goes from 0
    // to 6, and copies of the six records are inserted right behind it at 3808, which keeps counts
    // and records in agreement.
    ucr.replace(12 + 6 * 632, 4, QByteArray(reinterpret_cast<const char*>(&six), 4));
    ucr.insert(12 + 6 * 632 + 4, ucr.mid(12, 6 * 632));
    writeAll(scratch("twice.dat.ucr"), ucr);
    UserComRadar loaded;
    ASSERT_TRUE(loaded.LoadFile(scratch("twice.dat").toStdU16String()));
    loaded.SetFeed(&feed);
    loaded.SetClock([this] { return now; });
    for (int item = 0; item < 2; ++item) {
        (*loaded.ConditionsOf(0, item))[1].Threshold = 100;
        (*loaded.ConditionsOf(0, item))[1].Compare = kCompareAbove;
    }
    // Both entries register and share one handle, so a single CheckAlerts call has to visit both.
    ASSERT_EQ(loaded.RegisterSymbols(feed), 2);
    loaded.SetPower(true);
    feed.fields[kHandle][4] = 101;
    feed.fields[kHandle][8] = 1001;
    EXPECT_NE(loaded.CheckAlerts(kHandle), nullptr);
    EXPECT_EQ(loaded.Messages().size(), 2u);
    EXPECT_NE((*loaded.ConditionsOf(0, 0))[1].TriggerTime, 0);
    EXPECT_NE((*loaded.ConditionsOf(0, 1))[1].TriggerTime, 0);
}

TEST(RadarMessages, TheFormatFollowsTheLanguage)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    _USRADAR r = UserComRadar::StandardConditions(2052)[1];
    r.setCondition(u"101.5");
    const struct {
        const char* language;
        std::u16string label, text;
    } cases[] = {{"2052", u"成交价突破上限", u"03/03 09:05:07[N]<成交价突破上限101.5>已达成"},
                 {"1028", u"成交價突破上限", u"03/03 09:05:07[N]<成交價突破上限101.5>已達成"},
                 {"1033", u"Break cap", u"03/03 09:05:07[N]<Break cap101.5>"}};
    for (const auto& c : cases) {
        ::setenv("TESSEL_UI_LANGUAGE", c.language, 1);
        // The store is built after the variable is set, because it takes its language when
        // constructed.
        UserComRadar radar;
        r.setLabel(c.label);
        EXPECT_EQ(radar.FormatMessage(1772528707, u"N", r), c.text) << c.language;
    }
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
}

// The pairs are field and comparison. Other tests here rely on this order: condition 1 is the
// price above a limit and condition 5 the total volume.
TEST(RadarStandardConditions, SixInOrderWithLabelsOfTheLanguage)
{
    const std::vector<_USRADAR> rows = UserComRadar::StandardConditions(1028);
    ASSERT_EQ(rows.size(), 6u);
    const std::pair<int, int> kinds[] = {{4, 2}, {4, 1}, {19, 1}, {19, 2}, {10, 1}, {8, 1}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].FieldId, kinds[i].first);
        EXPECT_EQ(rows[i].Compare, kinds[i].second);
        EXPECT_FALSE(rows[i].HasThreshold());
        EXPECT_EQ(rows[i].TriggerTime, 0);
    }
    EXPECT_EQ(rows[5].label(), u"累計總量");
}

} // namespace
} // namespace tessel
