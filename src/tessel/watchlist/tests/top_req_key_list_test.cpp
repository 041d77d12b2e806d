/*
 * Checks how the ranking catalogue is loaded, filtered, sorted and searched, and how ranking names
 * are shown per language. MapRecords stands in for the keyed store, so a test changes its map and
 * calls LoadKeys again to imitate a new answer. The name test needs no records.
 */
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/top_req_names.h"

#include <QString>

#include <gtest/gtest.h>

#include <map>

namespace tessel {
namespace {

// Records as the data centre's keyed store holds them.
class MapRecords : public KeyedRecords {
public:
    std::map<std::u16string, std::u16string> records;

    // Gives every matching key followed by a newline, in the map's key order rather than by seq,
    // so the sorted result has to come from the list itself.
    std::u16string FindKey(const std::u16string& prefix) override
    {
        std::u16string out;
        for (const auto& [key, text] : records)
            if (key.starts_with(prefix))
                out += key + u"\n";
        return out;
    }
    std::u16string Field(const std::u16string& key, const std::u16string& field) override
    {
        const auto it = records.find(key);
        if (it == records.end())
            return {};
        const QString text = QString::fromStdU16String(it->second);
        // Takes the text between the first '=' after the field name and the next comma: "seq" in
        // "cn=Top,seq=3,enable=1," gives "3". A value without a closing comma reads as empty,
        // which is why the records end in one.
        const qsizetype at = text.indexOf(QString::fromStdU16String(field));
        const qsizetype eq = at < 0 ? -1 : text.indexOf(u'=', at);
        const qsizetype comma = eq < 0 ? -1 : text.indexOf(u',', eq);
        return comma < 0 ? std::u16string() : text.mid(eq + 1, comma - eq - 1).toStdU16String();
    }
};

TEST(TopReqKeyListTest, KeepsOfferedRankingsInUnsignedSeqOrder)
{
    MapRecords records;
    records.records = {
        {u"009-013-1-1--1", u"exc=1,ctype=1,cid=-1,cn=Gainers,seq=20,enable=1,"},
        {u"009-013-1-1-101", u"exc=1,ctype=1,cid=101,cn=Top,seq=3,enable=1,"},
        {u"009-013-1-3-301", u"exc=1,ctype=3,cid=301,cn=Volume,seq=-1,enable=1,"},   // 4294967295 unsigned
        {u"009-013-1-5-501", u"exc=1,ctype=5,cid=501,cn=Five,seq=7,enable=1,"},
        {u"009-013-1-1-102", u"exc=1,ctype=1,cid=102,cn=Off,seq=4,enable=0,"},
        {u"009-013-1-1-103", u"exc=1,ctype=1,cid=103,cn=NoSeq,seq=,enable=1,"},
        {u"009-013-1-2-201", u"exc=1,ctype=2,cid=201,cn=Two,seq=5,enable=1,"},
        {u"009-013-end", u"xtime=20240102,"},
        {u"012-012-1-1", u"hid=1,cnt=1,sno=1:65535:2330:|,"},
    };
    TopReqKeyList list(&records);
    EXPECT_TRUE(list.LoadKeys());
    // Four of nine remain: 102 is disabled, 103 has an empty seq, 201 has ctype 2, the "end"
    // record lacks the ranking fields, and 012 has another prefix. The order is by seq 3, 7, 20
    // and 4294967295; a signed comparison would put 301 first.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(0).key(), u"009-013-1-1-101");
    EXPECT_EQ(list.GetAt(1).key(), u"009-013-1-5-501");
    EXPECT_EQ(list.GetAt(2).key(), u"009-013-1-1--1");
    EXPECT_EQ(list.GetAt(3).key(), u"009-013-1-3-301");
    EXPECT_EQ(list.Field(0, u"cn"), u"Top");
    EXPECT_EQ(list.Field(9, u"cn"), u"");
    EXPECT_EQ(list.Find(u"009-013-1-5-501"), 1);
    EXPECT_EQ(list.Find(u"009-013-1-1-102"), -1);

    // LoadKeys returns whether the catalogue changed, not whether it found anything, so emptying
    // it later also gives true.
    EXPECT_FALSE(list.LoadKeys()) << "the same catalogue again";
    records.records[u"009-013-1-1-102"] = u"exc=1,ctype=1,cid=102,cn=On,seq=4,enable=1,";
    EXPECT_TRUE(list.LoadKeys());
    EXPECT_EQ(list.GetCount(), 5);
    records.records.clear();
    EXPECT_TRUE(list.LoadKeys());
    EXPECT_EQ(list.GetCount(), 0) << "an empty answer empties the catalogue";
}

TEST(TopReqKeyListTest, LongKeysAreCutAndTerminated)
{
    MapRecords records;
    const std::u16string key = u"009-013-" + std::u16string(60, u'x');
    records.records = {{key, u"ctype=1,seq=1,enable=1,"}};
    TopReqKeyList list(&records);
    list.LoadKeys();
    ASSERT_EQ(list.GetCount(), 1);
    // The key has 68 characters, and 49 stay: the 8 of the prefix and 41 x's. The fake matches
    // keys exactly, so a field lookup with the cut key would find nothing.
    EXPECT_EQ(list.GetAt(0).key(), key.substr(0, 49));
}

} // namespace
} // namespace tessel

// The catalogue's Chinese names in an English interface read in English where the table knows
// them, whichever script the data centre gave; a Chinese interface reads them in its own script.
TEST(TopReqShownName, EnglishWhereKnownAndTheChineseInterfacesOwnScript)
{
    // The numbers are Windows language identifiers. Japanese (1041) gets English like 1033, while
    // 1028 and 2052 convert to Traditional and Simplified script. A name the table lacks stays as
    // it came, and an empty one stays empty.
    const struct {
        const char16_t* name;
        std::uint16_t language;
        const char16_t* shown;
    } cases[] = {
        {u"漲跌排行", 1033, u"Change Rankings"},   {u"涨跌排行", 1033, u"Change Rankings"},
        {u"量增價漲", 1041, u"Up on Volume"},  {u"新奇選股", 1033, u"新奇選股"},
        {u"涨跌排行", 1028, u"漲跌排行"},          {u"漲跌排行", 2052, u"涨跌排行"},
        {u"漲幅前二十", 3076, u"漲幅前二十"},      {u"", 1033, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tessel::TopReqShownName(c.name, c.language), c.shown) << c.language;
}
