// Lookups by code and exchanges in the sorted basics tables, and the name index.
#include "quonda/basics/lookups.h"
#include "quonda/basics/nameindex.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace basics;

// Covers finding records by code and exchange in tables sorted by code, and an index of names for
// prefix search. Several records may share a code, so a lookup looks through the run of equal
// codes for the one whose exchanges, time or id text fit. The optional position tells apart a
// missing code and a code without a fitting record. The name index is built from the symbol table
// for one language and stays as built until it is marked stale and built again.
void addListed(Kt_InfoSave<_SINFO>& t, const char* code, uint16_t m, uint16_t s, const char* name = nullptr)
{
    _SINFO* r = t.Add();
    r->Exch = m;
    r->sExch = s;
    t.SetPart(-1, 0, 0, code);
    // Without a name the part is left unset, which gives the name index an empty name to deal
    // with.
    if (name != nullptr)
        t.SetPart(-1, 1, 0, name);
}

TEST(Lookups, SymbolByCodeAndExchanges)
{
    Kt_InfoSave<_SINFO> t;
    // 42 is no result a lookup here could give, so finding it unchanged proves that the call did
    // not write the position.
    int pos = 42;
    EXPECT_EQ(FindSymbolInfo(t, "2330", 1, 2, &pos), nullptr);
    EXPECT_EQ(pos, 42) << "an empty table leaves the position";

    for (const char* code : {"1101", "2317", "2454", "2603", "9999"})
        addListed(t, code, 1, 0xFFFF);
    addListed(t, "2330", 1, 2);
    addListed(t, "2330", 1, 4);
    addListed(t, "2330", 2, 0xFFFF);
    // The records of 2330 were added behind 9999. Sorting brings them together between 2317 and
    // 2454, as the lookups expect.
    t.SortByCode();

    // Two records of exchange 1 fit the wildcard, with sub exchanges 2 and 4. Which of them is
    // returned is left open, so the test checks only the exchange and that the position belongs to
    // the record.
    _SINFO* any = FindSymbolInfo(t, "2330", 1, kAnySubExchange, &pos);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->Exch, 1);
    EXPECT_EQ(t.GetAt(pos), any);

    _SINFO* four = FindSymbolInfo(t, "2330", 1, 4, &pos);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->sExch, 4);
    EXPECT_EQ(FindSymbolInfo(t, "2330", 1, 2)->sExch, 2);
    EXPECT_EQ(FindSymbolInfo(t, "2330", 2, 0xFFFF)->Exch, 2);

    pos = 42;
    // Sub exchange 3 is not among the records of 2330. The code was found, so the position becomes
    // -1 instead of staying at 42.
    EXPECT_EQ(FindSymbolInfo(t, "2330", 1, 3, &pos), nullptr);
    EXPECT_EQ(pos, -1) << "the code exists but no record matches";
    pos = 42;
    EXPECT_EQ(FindSymbolInfo(t, "2331", 1, 0xFFFF, &pos), nullptr);
    EXPECT_EQ(pos, 42) << "no record has the code";
    EXPECT_EQ(FindSymbolInfo(t, "9999", 1, 0xFFFF)->Exch, 1) << "the last record of the table";
}

TEST(Lookups, ContractsNeedBothExchangesAndExRightsWalkTheRun)
{
    Kt_InfoSave<_STKR> c;
    auto addContract = [&](const char* code, uint16_t m, uint16_t s) {
        _STKR* r = c.Add();
        r->Exch = m;
        r->sExch = s;
        c.SetPart(-1, 0, 0, code);
    };
    addContract("TXF", 1, 0);
    addContract("ZZZ", 1, 2);
    c.SortByCode();
    EXPECT_NE(FindStockRecord(c, "ZZZ", 1, 2), nullptr);
    int pos = 5;
    // The run of equal codes ends with the table here, so the search must stop at the last record.
    EXPECT_EQ(FindStockRecord(c, "ZZZ", 1, 3, &pos), nullptr) << "the last record, other sub exchange";
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(FindStockRecord(c, nullptr, 1, 2), nullptr);

    Kt_InfoSave<_DRD> d;
    auto addEvent = [&](const char* code, int16_t exch, int64_t time) {
        _DRD* r = d.Add();
        r->Exch = exch;
        r->Time = time;
        d.SetPart(-1, 0, 0, code);
    };
    // The events are added in code order already, so this table needs no sort before the lookups.
    addEvent("1101", 1, 100);
    addEvent("2330", 1, 200);
    addEvent("2330", 1, 300);
    addEvent("3008", 1, 100);
    // Sorted by code, the two events of 2330 stay in their order here.
    EXPECT_EQ(FindDrd(d, "2330", 1, 0)->Time, 200) << "no time: the first record of the run";
    // A time other than 0 must match exactly: 300 passes over the first event of the run, and 400
    // finds none.
    EXPECT_EQ(FindDrd(d, "2330", 1, 300)->Time, 300);
    EXPECT_EQ(FindDrd(d, "2330", 2, 0), nullptr);
    EXPECT_EQ(FindDrd(d, "2330", 1, 400), nullptr);
}

TEST(Lookups, QuoteIdsMatchTheirIdText)
{
    Kt_InfoSave<_D_QSID> q;
    // Both records have the same code and exchanges, so only the id text can tell them apart.
    for (const char* id : {"A1", "B2"}) {
        _D_QSID* r = q.Add();
        r->Exch = 1;
        r->sExch = 0xFFFF;
        q.SetPart(-1, 0, 0, "2330");
        q.SetPart(-1, 1, 0, id);
    }
    q.SortByCode();
    EXPECT_STREQ(FindQuoteId(q, "2330", 1, 0xFFFF, "B2")->QsId.Text(), "B2");
    EXPECT_EQ(FindQuoteId(q, "2330", 1, 0xFFFF, "C3"), nullptr);
}

TEST(NameIndex, NamesFollowTheUserLanguageAndSortForPrefixSearch)
{
    // The names in the table are 8-bit text. The code page has to be set before the index is
    // built, because it decides how their bytes turn into characters.
    platform::setAnsiCodePage(950);
    const std::string taiwan = platform::toNarrow(u"\u81FA\u7063\u6307\u6578", 950); // Big5 of the traditional name
    Kt_InfoSave<_SINFO> t;
    addListed(t, "TWII", 1, 0xFFFF, taiwan.c_str());
    addListed(t, "AAPL", 3, 0xFFFF, "Apple");
    addListed(t, "NONAME", 1, 0xFFFF);
    addListed(t, "AMZN", 3, 0xFFFF, "Amazon");

    NameIndex traditional;
    // 1028 is the Windows language id for Chinese (Taiwan), and the name keeps its traditional
    // characters. With 2052, Chinese (China), the same bytes give the simplified ones.
    traditional.Build(t, 1028);
    ASSERT_EQ(traditional.GetCount(), 4);
    EXPECT_EQ(traditional.GetAt(0)->Name, nullptr) << "an empty name sorts first";
    EXPECT_EQ(std::u16string(traditional.GetAt(3)->Name), u"\u81FA\u7063\u6307\u6578");

    NameIndex simplified;
    simplified.Build(t, 2052);
    EXPECT_EQ(std::u16string(simplified.GetAt(3)->Name), u"\u53F0\u6E7E\u6307\u6570");
    EXPECT_FALSE(simplified.IsStale());

    // Both "Amazon" and "Apple" begin with A, and the search returns the first entry in sort
    // order.
    const int apple = simplified.FindPrefix(u"A");
    ASSERT_GE(apple, 0);
    EXPECT_STREQ(simplified.GetAt(apple)->Info->Symbol.Text(), "AMZN") << "Amazon sorts before Apple";
    EXPECT_STREQ(simplified.GetAt(simplified.FindPrefix(u"App"))->Info->Symbol.Text(), "AAPL");
    // The prefix is longer than "Apple", and no other name begins with it, so the result is -1.
    EXPECT_EQ(simplified.FindPrefix(u"Apples"), -1);
    EXPECT_STREQ(simplified.GetAt(simplified.FindPrefix(u"\u53F0\u6E7E"))->Info->Symbol.Text(), "TWII");

    t.GetAt(1)->Exch = 9; // not stale: no rebuild
    addListed(t, "MSFT", 3, 0xFFFF, "Microsoft");
    // Adding a record does not mark the index as stale, so this build keeps the four old entries.
    // Code that changes the table has to call MarkStale first.
    simplified.Build(t, 2052);
    EXPECT_EQ(simplified.GetCount(), 4);
    simplified.MarkStale();
    simplified.Build(t, 2052);
    EXPECT_EQ(simplified.GetCount(), 5);
}

TEST(NameIndex, LongNamesAreCutAndEmptyTextsLeaveTheEntry)
{
    const std::string longName(600, 'x');
    EXPECT_EQ(NameIndex::IndexText(longName.c_str()).size(), static_cast<size_t>(NameIndex::kMaxName));
    _NAMEINFO e{};
    EXPECT_NE(NameIndex::SetNameText(e, u"abc"), nullptr);
    // Length includes the closing zero: three characters plus one.
    EXPECT_EQ(e.Length, 4);
    EXPECT_EQ(NameIndex::SetNameText(e, u""), nullptr);
    EXPECT_EQ(std::u16string(e.Name), u"abc");
}

} // namespace
