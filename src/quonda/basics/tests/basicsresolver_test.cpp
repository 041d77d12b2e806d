// The basics resolver: batches of basics frames merged into the working tables, their update
// times, the requests that carry them, and the demo server's answers end to end.
#include "quonda/basics/basicsresolver.h"
#include "quonda/basics/xtime.h"
#include "quonda/textrecord.h"

#include "basic/ktregistry.h"

#include "basicsserver.h"
#include "server_frame.h"
#include "universe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace basics;
using basicstest::serverFrame;

// Feeds frames to a resolver and records what it sends and announces. The resolver holds on to the
// tables and its callbacks write into the two vectors, so it must stay declared after them:
// members are built in order and destroyed in reverse.
struct Fixture : ::testing::Test {
    BasicsTables tables;
    std::vector<std::string> sent;
    std::vector<std::pair<int, int>> notices;
    BasicsResolver resolver{tables,
                            {[this](const uint8_t* f, int n) { sent.emplace_back(reinterpret_cast<const char*>(f), size_t(n)); },
                             [this](int mt, int st, int64_t, int) { notices.emplace_back(mt, st); }},
                            &quonda::NextKeyValue};

    // Finds the main type byte. A frame may carry a symbol text from offset 3 on, so printable
    // bytes are skipped: with "2330" the result is 7, without a text it is 3. This relies on main
    // types being below 0x20.
    static size_t typeAt(const std::vector<uint8_t>& f)
    {
        size_t i = 3;
        while (i < f.size() && f[i] >= 0x20 && f[i] != 0xFE)
            ++i;
        return i;
    }
    void give(int exch, int subType, const std::string& body, const std::string& text = {})
    {
        const std::vector<uint8_t> f = serverFrame(exch, 9, subType, body, text);
        // Resolve gets the start of the frame, the position of its type byte and the length of the
        // whole frame, not of the rest.
        resolver.Resolve(f.data(), f.data() + typeAt(f), int(f.size()));
    }
    // Searches without adding, unlike FindXTime, so a check for a missing entry does not create
    // it. A second board's entry is told by Extra.length 3, its two sub-exchange bytes plus one.
    const _LXTIME* entry(int st, int key, bool board = false)
    {
        for (int i = 0; i < tables.xtime.GetCount(); ++i) {
            const _LXTIME* e = tables.xtime.GetAt(i);
            if (e->MainType == 9 && e->SubType == st && e->Key == key && (e->Extra.length == 3) == board)
                return e;
        }
        return nullptr;
    }
};

TEST_F(Fixture, SymbolBatchReplacesKnownAppendsNewAndKeepsItsUpdateTime)
{
    give(1, 16, "cnt=1,sno=2330,name=old,exc=1,eprc=600.0,");
    // A frame without a symbol closes the batch: the gathered records are merged now and its xtime
    // becomes the stored update time.
    give(1, 16, "exc=1,xtime=20240102093000,");
    ASSERT_EQ(tables.sinfo.GetCount(), 1);
    _SINFO* known = tables.sinfo.GetAt(0);
    // Taken from the price text: "600.0" has one digit after the point.
    EXPECT_EQ(known->fpDeciamlPoint, 1);
    EXPECT_STREQ(known->Cnt.Text(), "sno=2330,name=old,exc=1,eprc=600.0,\xFE") << "the rest of the frame";
    // Builds the name index before the second batch, so that the batch has something to make
    // stale.
    tables.names.Build(tables.sinfo, 1028);

    give(1, 16, "cnt=1,sno=2330,name=renamed,exc=1,");
    give(1, 16, "cnt=2,sno=1101,name=cement,exc=1,setm=202403-202406W3-,");
    give(1, 16, "exc=1,xtime=20240103093000,");
    ASSERT_EQ(tables.sinfo.GetCount(), 2);
    EXPECT_STREQ(tables.sinfo.GetAt(0)->Symbol.Text(), "1101") << "sorted by code";
    EXPECT_EQ(tables.sinfo.GetAt(0)->State, kAdded);
    // The text "202403-202406W3-" has 16 characters, and the length counts one more.
    EXPECT_EQ(tables.sinfo.GetAt(0)->Setm.length, 17);
    // The record moved from index 0 to 1 but kept its address, so pointers held elsewhere stay
    // usable over a merge.
    EXPECT_EQ(tables.sinfo.GetAt(1), known);
    EXPECT_STREQ(known->Name.Text(), "renamed");
    EXPECT_EQ(known->State, kUpdated);
    EXPECT_TRUE(tables.names.IsStale());
    const _LXTIME* e = entry(16, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Count, 1);
    EXPECT_EQ(e->XTime, LocalTime(20240103, 93000));
    // When a batch closes, the previous update time moves to AXTime before XTime takes the new
    // one.
    EXPECT_EQ(e->AXTime, LocalTime(20240102, 93000));
    // One notice for each merged batch; the five frames given so far made two batches.
    EXPECT_EQ(notices.size(), 2u);

    give(1, 16, "cnt=1,sno=2330,name=ignored,exc=1,flag=-1,");
    // The sexc in the closing frame decides which entry takes the time, so the plain entry below
    // still shows the previous day.
    give(1, 16, "exc=1,sexc=4,xtime=20240104093000,");
    EXPECT_EQ(known->State, kToDelete);
    EXPECT_STREQ(known->Name.Text(), "renamed");
    ASSERT_NE(entry(16, 1, true), nullptr) << "the second board's own entry";
    EXPECT_EQ(entry(16, 1, true)->XTime, LocalTime(20240104, 93000));
    EXPECT_EQ(entry(16, 1)->XTime, LocalTime(20240103, 93000));

    const size_t before = notices.size();
    // A closing frame with no records before it must not move the stored time, or changes up to
    // that time would not be asked for again.
    give(1, 16, "exc=1,xtime=20240105093000,"); // nothing gathered
    EXPECT_EQ(notices.size(), before);
    EXPECT_EQ(entry(16, 1)->XTime, LocalTime(20240103, 93000));
}

TEST_F(Fixture, QuoteGroupsDropTheClassifyEntriesAndSessionsBatchUntilClosed)
{
    tables.classify.Add();
    // A recognisable time is planted under (12, 14), the key of the group members, so that its
    // reset can be seen after the groups are merged.
    FindXTime(tables.xtime, 12, 14, 1)->XTime = 99;
    give(1, 14, "cnt=1,cn=B,exc=1,grpid=2,seq=9,");
    give(1, 14, "cnt=2,cn=A,exc=1,grpid=1,seq=3,");
    // This closing frame merges both groups, sorts them by seq (3 before 9), empties the member
    // table and sets the members' update time back to 0.
    give(1, 14, "xtime=20240102000000,");
    ASSERT_EQ(tables.qtegrp.GetCount(), 2);
    EXPECT_STREQ(tables.qtegrp.GetAt(0)->Cn.Text(), "A") << "in seq order";
    EXPECT_EQ(tables.classify.GetCount(), 0);
    EXPECT_EQ(FindXTime(tables.xtime, 12, 14, 1)->XTime, 0);

    give(2, 11, "exc=2,prctp=3,trdtm=845:1345|adjtd=99|,sd=20240101,ed=20241231,");
    EXPECT_EQ(tables.excts.GetCount(), 0) << "not merged before the closing record";
    give(2, 11, "xtime=20240102000000,");
    ASSERT_EQ(tables.excts.GetCount(), 1);
    EXPECT_EQ(tables.excts.GetAt(0)->TrdTm.length, 7);
    // Date1 is filled from ed, the end date, and not from sd.
    EXPECT_EQ(tables.excts.GetAt(0)->Date1, LocalTime(20241231));
}

TEST_F(Fixture, ContractsAndDividends)
{
    // Contract records are positional first and end in key=value pairs. Their own first field
    // gives the exchange, here 2, although the frame came for exchange 1.
    give(1, 8, "2,0,TXF,index future,0,0,1,20240102,,0,1,bet=200,curr=TWD,");
    give(1, 8, "2,0,MXF,mini,0,0,1,20240102,,0,2,bet=50,");
    // Exchange 0 and an empty code close the batch. The date in this record becomes the update
    // time, stored under the frame's exchange 1.
    give(1, 8, "0,0,,,0,0,0,20240102,,0,0,");
    ASSERT_EQ(tables.stkr.GetCount(), 2);
    EXPECT_EQ(FindStockRecord(tables.stkr, "TXF", 2, 0)->Bet, 200);
    EXPECT_EQ(entry(8, 1)->XTime, LocalTime(20240102));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), std::make_pair(9, 8));

    notices.clear();
    // The symbol travels in the head of the frame, not in the body, which is why give looks for
    // the type byte.
    give(1, 2, "1,20240701,0,10,0,12,9,0,", "2330");
    ASSERT_EQ(tables.drd.GetCount(), 1);
    // The factor is 9 / 12, the two fields before the update date.
    EXPECT_DOUBLE_EQ(tables.drd.GetAt(0)->Factor, 0.75);
    EXPECT_TRUE(notices.empty()) << "no update date: no event";
    // Same symbol and same event date as before, so the record is updated in place, now with an
    // update date in the last field.
    give(1, 2, "1,20240701,0,10,0,12,8,20240702,", "2330");
    ASSERT_EQ(tables.drd.GetCount(), 1) << "the same event is updated";
    EXPECT_EQ(tables.drd.GetAt(0)->State, kUpdated);
    // The deletion names an event the table does not have; it is still added and marked, which
    // makes the count 2.
    give(1, 2, "1,20240801,0,10,0,12,8,20240802,del=1,", "1101");
    EXPECT_EQ(tables.drd.GetCount(), 2);
    EXPECT_EQ(FindDrd(tables.drd, "1101", 1, 0)->State, kToDelete);
    // Each of the two dated frames gave its own notice, since dividends are not gathered into a
    // batch.
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(Fixture, RequestsCarryTheStoredTimesAndTheRefreshAsksForEverything)
{
    resolver.RequestExchangeBasics(5);
    ASSERT_EQ(sent.size(), 8u);
    // No time is stored yet, so the date form of the request is just "0".
    EXPECT_EQ(sent[0], std::string("\xFF\x09\x05\x02" "0\xEF\xFE"));
    EXPECT_EQ(sent[6], std::string("\xFF\x09\x01\x08" "0\xEF\xFE")) << "contracts always from exchange 1";
    sent.clear();
    resolver.RequestExchangeBasics(1);
    // Exchange 1 sends one request more than exchange 5: symbols are asked for a second time with
    // sexc=4.
    EXPECT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[3], "\xFF\x09\x01\x10xtime=0,sexc=4,\xEF\xFE");

    BasicsTables fresh;
    std::vector<std::string> frames;
    // A second resolver with tables of its own keeps the fixture's entries out of the count; its
    // notice callback is left empty.
    BasicsResolver refresh(fresh, {[&](const uint8_t* f, int n) { frames.emplace_back(reinterpret_cast<const char*>(f), size_t(n)); }, {}},
                           &quonda::NextKeyValue);
    FindXTime(fresh.xtime, 9, 15, 0)->XTime = 5;
    FindXTime(fresh.xtime, 9, 16, 3)->XTime = 6;
    // Main type 12 is not part of the basics, so this entry must neither be asked for nor lose its
    // time.
    FindXTime(fresh.xtime, 12, 14, 3)->XTime = 7;
    refresh.ReUpdateBasicsData();
    ASSERT_EQ(frames.size(), 2u);
    // The length is given because the exchange byte is 0, which would otherwise end the literal
    // after two characters.
    EXPECT_EQ(frames[0], std::string("\xFF\x09\x00\x0Fxtime=0,\xEF\xFE", 14));
    EXPECT_EQ(frames[1], "\xFF\x09\x03\x10xtime=0,\xEF\xFE");
    EXPECT_EQ(FindXTime(fresh.xtime, 12, 14, 3)->XTime, 7);
}

// The demo server's answers through the resolver: a first fetch of everything, then only the
// changes of the next version.
TEST_F(Fixture, DemoServerAnswersMergeFirstWholeThenIncrementally)
{
    // The fixed seed makes the generated universe the same on each run.
    quotesim::Universe u({.seed = 4, .stocks = 200});
    const quotesim::BasicsServer server(u);
    auto exchange = [&](const std::string& request) {
        // Cuts three head bytes and two closing bytes off the request. For the seven-byte "0"
        // request, two bytes remain: the subtype and the "0".
        quotesim::ClientFrame f{9, static_cast<uint8_t>(request[2]), QByteArray(request.data() + 3, qsizetype(request.size() - 5))};
        for (const QByteArray& answer : server.answer(f)) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(answer.constData());
            std::vector<uint8_t> v(bytes, bytes + answer.size());
            resolver.Resolve(v.data(), v.data() + typeAt(v), int(v.size()));
        }
    };
    auto fetchAll = [&] {
        sent.clear();
        for (uint8_t exch : {1, 2, 3, 12, 30})
            resolver.RequestExchangeBasics(exch);
        // Works on a copy, because resolving an answer may send again and growing the vector would
        // invalidate the loop.
        const std::vector<std::string> requests = sent;
        for (const std::string& r : requests)
            exchange(r);
    };
    fetchAll();
    int symbols = 0;
    for (const quotesim::USymbol& s : u.symbols())
        symbols += s.deleted ? 0 : 1;
    EXPECT_EQ(tables.sinfo.GetCount(), symbols);
    EXPECT_EQ(tables.qtegrp.GetCount(), u.groups().size());
    EXPECT_EQ(tables.stkr.GetCount(), u.contracts().size());
    EXPECT_EQ(tables.prctbl.GetCount(), u.priceTables().size());
    EXPECT_GT(tables.drd.GetCount(), 0);
    // Clears the marks of the first fetch; otherwise its records would still count as added below.
    for (int i = 0; i < tables.sinfo.GetCount(); ++i)
        tables.sinfo.GetAt(i)->State = kCommitted;

    // Changes three symbols, deletes two and adds four, as the counts at the end confirm.
    u.Advance(3, 2, 4);
    // These requests carry the update times stored by the first round, so the server answers with
    // the changes since then.
    fetchAll();
    int added = 0, updated = 0, deleted = 0;
    for (int i = 0; i < tables.sinfo.GetCount(); ++i) {
        const uint8_t st = tables.sinfo.GetAt(i)->State;
        added += st == kAdded;
        updated += st == kUpdated;
        deleted += st == kToDelete;
    }
    EXPECT_EQ(added, 4);
    EXPECT_EQ(updated, 3);
    EXPECT_EQ(deleted, 2);
}

// A full refresh after which the server sends every symbol but one: the commit removes exactly
// that one and counts it.
TEST_F(Fixture, RefreshedTablesLoseWhatTheServerNoLongerSends)
{
    const quotesim::Universe u({.seed = 6, .stocks = 60});
    const quotesim::BasicsServer server(u);
    // Passes on the server's answers but leaves out the symbol frame with index skipSymbol. The
    // counter starts at 0, so -1 leaves out none.
    auto answer = [&](const std::string& request, int skipSymbol) {
        quotesim::ClientFrame f{9, static_cast<uint8_t>(request[2]), QByteArray(request.data() + 3, qsizetype(request.size() - 5))};
        int symbol = 0;
        for (const QByteArray& a : server.answer(f)) {
            std::vector<uint8_t> v(reinterpret_cast<const uint8_t*>(a.constData()), reinterpret_cast<const uint8_t*>(a.constData()) + a.size());
            // The order of the conditions matters: the counter moves on symbol frames (9, 16)
            // alone.
            if (v[typeAt(v)] == 9 && v[typeAt(v) + 1] == 16 && symbol++ == skipSymbol)
                continue;
            resolver.Resolve(v.data(), v.data() + typeAt(v), int(v.size()));
        }
    };
    resolver.RequestExchangeBasics(1);
    for (const std::string& r : std::vector<std::string>(sent))
        answer(r, -1);
    // Settles the first fetch, so that the second commit counts the effect of the refresh alone.
    tables.CommitBasics();
    const int before = tables.sinfo.GetCount();
    ASSERT_GT(before, 10);

    sent.clear();
    resolver.ReUpdateBasicsData();
    ASSERT_FALSE(sent.empty());
    // Byte 3 is the subtype. A frame is held back from the plain symbol request alone; the one
    // with sexc gets its full answer.
    for (const std::string& r : std::vector<std::string>(sent))
        answer(r, r[3] == 16 && r.find("sexc=") == std::string::npos ? 1 : -1); // one symbol is not sent again
    // Removes the symbol that the refresh left unconfirmed.
    tables.CommitBasics();
    EXPECT_EQ(tables.sinfo.GetCount(), before - 1) << "the second board was asked for as such again";
    KtRegistry reg(u"QuondaOCX\\Config\\SInfo");
    char16_t text[16] = {};
    ASSERT_TRUE(reg.ReadString(u"Delete", text, 16));
    EXPECT_EQ(std::u16string(text), u"1");
}

} // namespace
