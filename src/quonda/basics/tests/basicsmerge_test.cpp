// Merging received batches into the working tables, update times and request frames.
#include "quonda/basics/basicsmerge.h"
#include "quonda/basics/lookups.h"
#include "quonda/basics/xtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace basics;

// Appends one record and fills its two texts. Index -1 addresses the record added last, so both
// SetPart calls have to follow Add before another record is added; part 0 ends up in Symbol and
// part 1 in Name.
void addMerged(Kt_InfoSave<_SINFO>& t, const char* code, const char* name, int32_t flag = 0, uint16_t sexc = 0xFFFF)
{
    _SINFO* s = t.Add();
    s->Exch = 1;
    s->sExch = sexc;
    s->Flag = flag;
    s->Unit = 1000;
    t.SetPart(-1, 0, 0, code);
    t.SetPart(-1, 1, 0, name);
}

TEST(BasicsMerge, SymbolsReplaceKnownAppendNewAndMarkDeletions)
{
    Kt_InfoSave<_SINFO> working;
    addMerged(working, "2330", "old name");
    addMerged(working, "2603", "shipping");
    working.SortByCode();
    // Taken after the sort, so index 0 is "2330". The address is compared again after the merge,
    // when the appended "1101" has pushed this record to index 1.
    _SINFO* known = working.GetAt(0);

    Kt_InfoSave<_SINFO> incoming;
    addMerged(incoming, "2330", "new name");
    addMerged(incoming, "1101", "cement");
    // Flag -1 makes this a deletion: the working "2603" is marked, and the name sent along is not
    // copied.
    addMerged(incoming, "2603", "ignored", -1);
    addMerged(incoming, "", ""); // the closing record
    // The result counts appended records: "1101" is new, "2330" is replaced, "2603" is marked and
    // the closing record is not stored, which gives 1.
    EXPECT_EQ(MergeSymbols(working, incoming), 1);

    ASSERT_EQ(working.GetCount(), 3);
    EXPECT_STREQ(working.GetAt(0)->Symbol.Text(), "1101") << "sorted by code after an append";
    EXPECT_EQ(working.GetAt(0)->State, kAdded);
    EXPECT_EQ(FindSymbolInfo(working, "2330", 1, 0xFFFF), known) << "replaced in place: the handle stays";
    EXPECT_STREQ(known->Name.Text(), "new name");
    EXPECT_EQ(known->State, kUpdated);
    const _SINFO* gone = FindSymbolInfo(working, "2603", 1, 0xFFFF);
    EXPECT_EQ(gone->State, kToDelete);
    EXPECT_STREQ(gone->Name.Text(), "shipping") << "a deletion leaves the fields";

    // The sizes still describe the file the table would write.
    EXPECT_EQ(working.Header().TotalSize, static_cast<int32_t>(working.BuildImage().size()));
}

TEST(BasicsMerge, SecondSymbolsJoinTheirTextsThenMerge)
{
    // Bytes of all ones stand for "not given", in Issue as well as in the eight bytes from Eprc2
    // and from Eratio. The merge keeps the working value for such a field.
    auto add = [](Kt_InfoSave<_SINFO2>& t, const char* code, const char* sinf, uint32_t issue = 0xFFFFFFFF) {
        _SINFO2* r = t.Add();
        r->Exch = 1;
        r->sExch = 0xFFFF;
        r->Issue = issue;
        std::memset(&r->Eprc2, 0xFF, 8);
        std::memset(&r->Eratio, 0xFF, 8);
        t.SetPart(-1, 0, 0, code);
        t.SetPart(-1, 1, 0, sinf);
    };
    Kt_InfoSave<_SINFO2> working;
    add(working, "2330", "old", 5);
    // Has to come after add, which has just filled Eprc2 with the "not given" pattern.
    working.GetAt(0)->Eprc2 = 1.5;
    Kt_InfoSave<_SINFO2> incoming;
    add(incoming, "2330", "A");
    add(incoming, "2330", "B");
    add(incoming, "2330", "C");
    add(incoming, "", "");
    // The three incoming records share one code that the working table already has, so nothing is
    // appended and they end in a single record.
    EXPECT_EQ(MergeSecondSymbols(working, incoming), 0);
    ASSERT_EQ(working.GetCount(), 1);
    // The parts are joined from the last record to the first, and the result replaces "old"
    // instead of extending it.
    EXPECT_STREQ(working.GetAt(0)->Sinf.Text(), "CBA");
    EXPECT_EQ(working.GetAt(0)->Issue, 5u) << "not given: kept";
    EXPECT_EQ(working.GetAt(0)->Eprc2, 1.5);
    EXPECT_EQ(working.GetAt(0)->State, kUpdated);
}

TEST(BasicsMerge, QuoteIdsWithoutADateAreDroppedOrMarked)
{
    // A UDate of 0 is the missing date that decides what the merge does with the record.
    auto add = [](Kt_InfoSave<_D_QSID>& t, const char* code, int64_t udate) {
        _D_QSID* r = t.Add();
        r->Exch = 1;
        r->sExch = 0xFFFF;
        r->UDate = udate;
        t.SetPart(-1, 0, 0, code);
        t.SetPart(-1, 1, 0, "Q1");
    };
    Kt_InfoSave<_D_QSID> working;
    add(working, "2330", 100);
    Kt_InfoSave<_D_QSID> incoming;
    add(incoming, "2330", 0);
    add(incoming, "9999", 0);
    add(incoming, "1101", 200);
    add(incoming, "", 0);
    // One record is appended: "1101" has a date. "2330" without a date is known and gets marked,
    // while "9999" without a date is unknown and is dropped.
    EXPECT_EQ(MergeQuoteIds(working, incoming), 1);
    ASSERT_EQ(working.GetCount(), 2);
    EXPECT_STREQ(working.GetAt(0)->Symbol.Text(), "1101");
    // The append sorts the table by code, so the marked "2330" is now at index 1.
    EXPECT_EQ(working.GetAt(1)->State, kToDelete);
}

TEST(BasicsMerge, PlainBatchesMatchOnTheirKeysAndGroupsSortBySeq)
{
    Kt_InfoSave<_QTEGRP> working;
    // Seq and the name differ between the two records for group 1 and they still match, so neither
    // belongs to the key.
    auto add = [](Kt_InfoSave<_QTEGRP>& t, int32_t id, int32_t seq, const char* name) {
        _QTEGRP* g = t.Add();
        g->Exch = 1;
        g->GrpId = id;
        g->Seq = seq;
        t.SetPart(-1, 0, 0, name);
    };
    add(working, 1, 5, "one");
    Kt_InfoSave<_QTEGRP> incoming;
    add(incoming, 2, 9, "two");
    add(incoming, 1, 7, "one renamed");
    add(incoming, 3, 1, "three");
    add(incoming, 0, 0, "closing");
    // Groups 2 and 3 are appended and group 1 is replaced; the closing record is left out although
    // it has a name.
    EXPECT_EQ(MergeBatch(working, incoming), 2);
    // Ascending Seq puts "three" (1) first and "two" (9) last, with the renamed group (7) between
    // them.
    SortQuoteGroups(working);
    ASSERT_EQ(working.GetCount(), 3);
    EXPECT_STREQ(working.GetAt(0)->Cn.Text(), "three");
    EXPECT_STREQ(working.GetAt(1)->Cn.Text(), "one renamed");
    EXPECT_EQ(working.GetAt(1)->State, kUpdated);
    EXPECT_EQ(working.GetAt(2)->State, kAdded);

    Kt_InfoSave<_STKR> contracts;
    Kt_InfoSave<_STKR> in;
    // The empty code plays the closing record, so three records go in and two are merged.
    for (const char* code : {"TXF", "MXF", ""}) {
        _STKR* c = in.Add();
        c->Exch = 2;
        in.SetPart(-1, 0, 0, code);
    }
    EXPECT_EQ(MergeContracts(contracts, in), 2);
    EXPECT_NE(FindStockRecord(contracts, "TXF", 2, 0), nullptr);
    EXPECT_EQ(MergeContracts(contracts, in), 0) << "sent again: replaced, not doubled";
    EXPECT_EQ(contracts.GetCount(), 2);
}

TEST(XTime, EntriesAreFoundByTypesKeyAndExtraBytes)
{
    Kt_InfoSave<_LXTIME> t;
    // The table is empty here, so FindXTime adds the entry it does not find. The pointer is
    // compared again after a second entry has been added.
    _LXTIME* plain = FindXTime(t, 9, 16, 1);
    const uint16_t four = 4;
    _LXTIME* board = FindXTime(t, 9, 16, 1, &four, sizeof four);
    EXPECT_NE(plain, board);
    // The length is one more than the two bytes handed in.
    EXPECT_EQ(board->Extra.length, 3);
    EXPECT_EQ(FindXTime(t, 9, 16, 1, &four, sizeof four), board);
    EXPECT_EQ(FindXTime(t, 9, 16, 1), plain) << "without extra bytes the first entry matches";
    EXPECT_EQ(t.GetCount(), 2);
    // No one called SetChanged here: adding an entry through FindXTime is enough to mark the
    // table.
    EXPECT_TRUE(t.IsChanged());
}

TEST(XTime, RequestFramesCarryTheUpdateTime)
{
    uint8_t buf[kRequestBuffer];
    // The time is a number read as hhmmss, so 93000 means 09:30:00 and is formatted as 093000.
    const int64_t t = LocalTime(20240102, 93000);
    EXPECT_EQ(FormatXTime(t, false), "20240102093000");
    EXPECT_EQ(ParseXTime("20240102093000"), t);
    EXPECT_EQ(ParseXTime("0"), 0);

    // The frame is 0xFF, main type 9, the exchange, the subtype, the body, then 0xEF 0xFE.
    // Sub-exchange 0xFFFF leaves out the sexc field.
    int n = BuildBasicsRequest(buf, 3, t, 0xFFFF, 16, false);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(n)), "\xFF\x09\x03\x10xtime=20240102093000,\xEF\xFE");
    // With the last argument true the body starts with a bare date, or "0" when there is no time.
    // The literal is split because a digit right after \x02 would be read as part of the escape.
    n = BuildBasicsRequest(buf, 3, 0, 0xFFFF, 2, true);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(n)), std::string("\xFF\x09\x03\x02" "0\xEF\xFE"));
    n = BuildBasicsRequest(buf, 1, t, 4, 16, false);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(n)), "\xFF\x09\x01\x10xtime=20240102093000,sexc=4,\xEF\xFE");
    // The bare date has no comma after it, so sexc follows its last digit directly.
    n = BuildBasicsRequest(buf, 1, t, 4, 2, true);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(n)), "\xFF\x09\x01\x02" "20240102sexc=4,\xEF\xFE");

    _LXTIME e{};
    e.Key = 3;
    e.SubType = 16;
    n = BuildRefreshRequest(e, buf);
    // Four head bytes, eight for "xtime=0," and two closing bytes make 14.
    EXPECT_EQ(n, 14);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(n)), "\xFF\x09\x03\x10xtime=0,\xEF\xFE");

    const uint16_t board = 4;
    e.Key = 1;
    // The entry keeps its sub-exchange as two raw bytes in Extra; the refresh request turns them
    // back into sexc=4.
    e.Extra.Set(sizeof board, &board);
    n = BuildRefreshRequest(e, buf);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(n)), "\xFF\x09\x01\x10xtime=0,sexc=4,\xEF\xFE");
    // This entry belongs to no table, so the test itself releases the bytes that Set stored.
    e.Extra.Free();

    // Without a previous time the request carries xtime=0; it goes to exchange 1 with subtype 13.
    n = BuildXTimeRequest(nullptr, buf);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size_t(n)), "\xFF\x09\x01\x0Dxtime=0,\xEF\xFE");
    const std::string tooLong(300, '9');
    EXPECT_EQ(BuildXTimeRequest(tooLong.c_str(), buf), kRequestBuffer) << "a frame never grows past its buffer";
}

} // namespace
