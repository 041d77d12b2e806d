// Buffer slots, the field tables of a registration and the sort orders.
#include "quonda/basics/fieldtable.h"
#include "quonda/basics/sharedfieldindex.h"
#include "quonda/basics/sortorders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises the byte slots that own or borrow memory, the field tables stored in them and the text
// and number orders used for sorting. A merge writes records into a table, a separate build step
// then derives the index from record ids to positions, and updates find their records through that
// index. The order therefore matters: after a merge that adds an id, the index has to be built
// again before an update can reach the new record. Tables with equal indexes borrow one shared
// copy, so the tests also check that no table writes to or frees bytes it does not own.
_QTEFIELD field(int16_t id, int32_t value)
{
    // The value goes in twice, as the integer and as a double, so field(3, 30) carries both 30 and
    // 30.0.
    return _QTEFIELD{id, {0xFF, 0xFF}, value, double(value)};
}

// One field table with its index, freed at the end.
struct Table {
    // The braces zero the slot, which gives the empty state that the first merge starts from.
    _BUFSLOT table{};
    int32_t count = 0;
    _BUFSLOT index{};
    int32_t indexLength = 0;
    // The index may be borrowed from the shared pool. Free then only lets go of the pointer, so
    // other tables with the same layout keep their index.
    ~Table()
    {
        table.Free();
        index.Free();
    }
    // A temporary reference is enough for each call, because changes made through it land in this
    // table: after a merge of three records, count itself reads 3.
    FieldTableRef ref() { return FieldTableRef{table, count, index, indexLength}; }
    // Ids come back in storage order, not sorted, so a test can see where a merge put each record.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        const auto* r = reinterpret_cast<const _QTEFIELD*>(table.data);
        for (int i = 0; i < count; ++i)
            out.push_back(r[i].Id);
        return out;
    }
    // The argument is a position in the table, not a field id, and it is not checked against
    // count.
    int32_t value(int i) const { return reinterpret_cast<const _QTEFIELD*>(table.data)[i].Integer; }
    // (Read by value: the slot's members are packed.)
    const uint8_t* indexBytes() const { return index.data; }
    // indexLength counts 16-bit entries, while the slot's own length counts bytes plus a closing
    // NUL. Reading by indexLength keeps that NUL out of the result.
    std::vector<uint16_t> entries() const
    {
        const auto* e = reinterpret_cast<const uint16_t*>(index.data);
        return std::vector<uint16_t>(e, e + indexLength);
    }
};

constexpr uint16_t N = kNoField;

TEST(BufSlot, SetCopiesAppendsNulAndIgnoresEmptySources)
{
    _BUFSLOT s{};
    // A length of 0 asks Set to measure the text itself, so a null pointer and "" both come out as
    // nothing to copy.
    EXPECT_EQ(s.Set(0, nullptr), nullptr);
    EXPECT_EQ(s.Set(0, ""), nullptr);
    EXPECT_TRUE(s.Empty());

    ASSERT_NE(s.Set(0, "ab"), nullptr);
    // The stored length includes the appended NUL: two characters plus one byte.
    EXPECT_EQ(s.length, 3);
    EXPECT_STREQ(s.Text(), "ab");
    const uint8_t* first = s.data;
    s.Set(1, "xyz"); // fits: the bytes are reused
    EXPECT_EQ(s.data, first);
    EXPECT_STREQ(s.Text(), "x");
    EXPECT_EQ(s.length, 2);
    EXPECT_EQ(s.Set(0, ""), nullptr) << "an empty text leaves the slot as it was";
    EXPECT_STREQ(s.Text(), "x");

    // With an explicit length the zero bytes are data and do not end the copy. Four bytes plus the
    // NUL give 5, and the 2 behind the first zero must arrive.
    const uint8_t binary[4] = {1, 0, 2, 0};
    s.Set(sizeof binary, binary);
    EXPECT_EQ(s.length, 5);
    EXPECT_EQ(s.data[2], 2);
    s.Free();
    EXPECT_EQ(s.data, nullptr);
    EXPECT_EQ(s.length, 0);
}

TEST(BufSlot, BorrowedBytesAreNeverWrittenOrFreed)
{
    char owner[] = "long borrowed text";
    _BUFSLOT s{};
    s.Borrow(owner, sizeof owner);
    EXPECT_TRUE(s.Borrowed());
    // Set has to leave the borrowed array alone although "new" would fit into it, so the slot
    // moves to memory of its own and stops being borrowed.
    s.Set(0, "new");
    EXPECT_STREQ(owner, "long borrowed text");
    EXPECT_FALSE(s.Borrowed());
    EXPECT_STREQ(s.Text(), "new");
    s.Free();
    s.Borrow(owner, sizeof owner);
    s.Free(); // must not free the array on the stack (ASan would report it)
    EXPECT_STREQ(owner, "long borrowed text");
}

TEST(FieldTable, IndexCoversIdsUpToTheLastRecord)
{
    Table t;
    const _QTEFIELD recs[] = {field(3, 30), field(10, 100), field(254, 2540)};
    MergeFieldRecords(t.ref(), recs, 3, true);
    BuildFieldIndex(t.ref());
    // The index has one entry for each id from 0 to 254, hence 255. An entry holds the record's
    // position, or kNoField for an id without a record.
    ASSERT_EQ(t.indexLength, 255);
    const auto* idx = reinterpret_cast<const uint16_t*>(t.index.data);
    EXPECT_EQ(idx[3], 0);
    EXPECT_EQ(idx[10], 1);
    EXPECT_EQ(idx[254], 2);
    EXPECT_EQ(idx[4], kNoField);

    Table empty;
    BuildFieldIndex(empty.ref());
    EXPECT_EQ(empty.indexLength, 0);
}

TEST(FieldTable, MergeOverwritesKnownIdsAndAppendsNewOnesInArrivalOrder)
{
    Table t;
    const _QTEFIELD first[] = {field(3, 1), field(5, 1)};
    MergeFieldRecords(t.ref(), first, 2, true);
    // Id 7 is unknown and goes to the end, while id 5 is overwritten where it stands, at position
    // 1. The ids thus read 3, 5, 7 even though 7 arrived first.
    const _QTEFIELD update[] = {field(7, 9), field(5, 8)};
    MergeFieldRecords(t.ref(), update, 2, false);
    EXPECT_EQ(t.ids(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(t.value(1), 8);
    EXPECT_EQ(t.value(2), 9);
    MergeFieldRecords(t.ref(), update, 0, true);
    EXPECT_EQ(t.count, 3) << "count 0 changes nothing";
}

TEST(FieldTable, UpdateStopsAtAnUnknownIdAndAppliesInFullAfterMergeAndRebuild)
{
    Table t;
    const _QTEFIELD base[] = {field(1, 0), field(20, 0), field(38, 0)};
    MergeFieldRecords(t.ref(), base, 3, true);
    BuildFieldIndex(t.ref());

    // The index built from ids 1, 20 and 38 has no place for 40, so the update stops at its second
    // record: 20 is applied, 1 is never reached.
    const _QTEFIELD update[] = {field(20, 2), field(40, 7), field(1, 5)};
    // Starting from 9 shows that the call writes the flag itself, even when it returns false.
    uint8_t changed = 9;
    EXPECT_FALSE(ApplyFieldUpdates(t.ref(), update, 3, &changed));
    EXPECT_EQ(t.value(1), 2) << "records before the unknown id stay applied";
    EXPECT_EQ(t.value(0), 0) << "records after it are not";
    EXPECT_EQ(changed, 1);

    // Merging the same records overwrites 20 and 1 and appends 40. Without the rebuild that
    // follows, the index would still not know 40 and the update would stop there again.
    MergeFieldRecords(t.ref(), update, 3, false);
    BuildFieldIndex(t.ref());
    EXPECT_TRUE(ApplyFieldUpdates(t.ref(), update, 3, &changed));
    EXPECT_EQ(t.value(0), 5);
    // An update without records succeeds and still writes the flag, setting it to 0.
    EXPECT_TRUE(ApplyFieldUpdates(t.ref(), update, 0, &changed));
    EXPECT_EQ(changed, 0);
}

TEST(FieldTable, ChangedFlagRules)
{
    struct Case {
        int16_t id;
        int32_t value;
        uint8_t changed;
    };
    // The flag does not mean that a value differs: id 20 going from 0 to 3 leaves it at 0. For id
    // 38, the values 4 and 12 (8 + 4) both contain the bit worth 4 and raise it, while 3 does not.
    // Id 21 with value 2 shows that the id counts as well as the value.
    const Case cases[] = {{20, 2, 1}, {20, 3, 0}, {38, 4, 1}, {38, 12, 1}, {38, 3, 0}, {21, 2, 0}};
    for (const Case& c : cases) {
        // A fresh table for each case keeps the values of one case from influencing the next.
        Table t;
        const _QTEFIELD base[] = {field(20, 0), field(21, 0), field(38, 0)};
        MergeFieldRecords(t.ref(), base, 3, true);
        BuildFieldIndex(t.ref());
        const _QTEFIELD u = field(c.id, c.value);
        uint8_t changed = 0;
        EXPECT_TRUE(ApplyFieldUpdates(t.ref(), &u, 1, &changed));
        EXPECT_EQ(changed, c.changed) << "id " << c.id << " value " << c.value;
    }
}

// Tables of one layout borrow one index; a table whose layout changes builds a new one and
// leaves the shared bytes as they were for the others.
TEST(FieldTable, TablesOfOneLayoutShareTheirIndexUntilOneLayoutChanges)
{
    Table a, b, c;
    const _QTEFIELD first[] = {field(1, 10), field(3, 30)};
    const _QTEFIELD other[] = {field(1, 11), field(3, 31)};
    MergeFieldRecords(a.ref(), first, 2, true);
    MergeFieldRecords(b.ref(), other, 2, true);
    BuildFieldIndex(a.ref());
    BuildFieldIndex(b.ref());
    EXPECT_TRUE(a.index.Borrowed());
    EXPECT_EQ(a.indexBytes(), b.indexBytes());
    // Ids 0 to 3 need four entries of two bytes, and the slot adds one NUL byte, which makes 9.
    EXPECT_EQ(a.index.length, 4 * 2 + 1);
    EXPECT_EQ(a.indexBytes()[8], 0) << "the NUL a slot keeps";

    const _QTEFIELD update[] = {field(3, 32)};
    // The flag pointer may be null when the caller has no use for the result.
    EXPECT_TRUE(ApplyFieldUpdates(b.ref(), update, 1, nullptr));
    EXPECT_EQ(a.value(1), 30) << "a shared index writes only its own table";
    EXPECT_EQ(b.value(1), 32);

    const _QTEFIELD grown[] = {field(5, 50)};
    // The new id 5 makes the index six entries long. Extending the shared bytes in place would
    // change the index of b too, so a has to end up with different bytes.
    MergeFieldRecords(a.ref(), grown, 1, false);
    BuildFieldIndex(a.ref());
    EXPECT_NE(a.indexBytes(), b.indexBytes());
    EXPECT_EQ(a.entries(), (std::vector<uint16_t>{N, 0, N, 1, N, 2}));
    EXPECT_EQ(b.entries(), (std::vector<uint16_t>{N, 0, N, 1}));

    // Only ids and their positions make a layout. These records have other values than those of a,
    // yet c gets the same index bytes.
    const _QTEFIELD same[] = {field(1, 0), field(3, 0), field(5, 0)};
    MergeFieldRecords(c.ref(), same, 3, true);
    BuildFieldIndex(c.ref());
    EXPECT_EQ(c.indexBytes(), a.indexBytes());
}

// An index of a table's own (as a cache file gives it back) is given up for the shared one
// with the same entries, or kept as it is.
TEST(FieldTable, AnIndexOfItsOwnIsSharedWithItsEntriesAndLengthAsTheyWere)
{
    Table built, loaded;
    const _QTEFIELD recs[] = {field(2, 20), field(4, 40)};
    MergeFieldRecords(built.ref(), recs, 2, true);
    BuildFieldIndex(built.ref());
    MergeFieldRecords(loaded.ref(), recs, 2, true);
    // Written by hand as the build would produce it: id 2 is at position 0, id 4 at position 1,
    // and the other ids have no record.
    const uint16_t stored[] = {N, N, 0, N, 1};
    loaded.index.Set(sizeof stored, stored);
    loaded.indexLength = 5;
    ShareFieldIndex(loaded.ref());
    EXPECT_EQ(loaded.indexBytes(), built.indexBytes());
    EXPECT_EQ(loaded.indexLength, 5);
    EXPECT_EQ(loaded.entries(), (std::vector<uint16_t>{N, N, 0, N, 1}));

    Table odd; // a damaged length that is not whole entries stays the table's own
    // Three bytes are one and a half 16-bit entries, so there is no whole index to look up in the
    // pool.
    odd.index.Set(3, "abc");
    ShareFieldIndex(odd.ref());
    EXPECT_FALSE(odd.index.Borrowed());
    EXPECT_STREQ(odd.index.Text(), "abc");
}

TEST(SharedFieldIndex, APoolHoldsItsMostLayoutsAndNoLongOnes)
{
    fieldindex::Pool pool(2);
    // Three different layouts for a pool of two. The third gets nullptr, which tells the caller to
    // keep an index of its own.
    const uint16_t x[] = {0, N}, y[] = {N, 0}, z[] = {N, N, 0};
    const uint8_t* px = pool.Shared(x, 2);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(pool.Shared(x, 2), px);
    EXPECT_NE(pool.Shared(y, 2), nullptr);
    EXPECT_EQ(pool.Shared(z, 3), nullptr) << "full";
    EXPECT_EQ(pool.Shared(x, 2), px) << "what it holds it still gives";
    EXPECT_EQ(pool.Layouts(), 2u);
    // Two entries take bytes 0 to 3, so byte 4 is the NUL that the pool adds behind them.
    EXPECT_EQ(px[4], 0);

    fieldindex::Pool roomy(8);
    // The limit is inclusive: exactly kLongestShared entries are still shared, one more is
    // refused.
    const std::vector<uint16_t> longest(fieldindex::kLongestShared, 1), longer(fieldindex::kLongestShared + 1, 1);
    EXPECT_NE(roomy.Shared(longest.data(), longest.size()), nullptr);
    EXPECT_EQ(roomy.Shared(longer.data(), longer.size()), nullptr);
    EXPECT_EQ(roomy.Shared(x, 0), nullptr);

    // A table with an index too long to share keeps its own.
    Table t;
    // An id equal to the limit needs one entry more than the limit, because entry 0 counts too.
    // This is the shortest index that cannot be shared.
    const _QTEFIELD far[] = {field(static_cast<int16_t>(fieldindex::kLongestShared), 1)};
    MergeFieldRecords(t.ref(), far, 1, true);
    BuildFieldIndex(t.ref());
    EXPECT_FALSE(t.index.Borrowed());
    EXPECT_EQ(t.indexLength, static_cast<int32_t>(fieldindex::kLongestShared) + 1);
    EXPECT_EQ(t.entries().back(), 0);
}

TEST(SortOrders, OrdinalUnsignedAndPrefixRules)
{
    using namespace basics;
    EXPECT_LT(CompareText("AB", "ABC"), 0);
    EXPECT_GT(CompareText("a", "B"), 0) << "case-sensitive, ordinal";
    // 0xA4 is 164 and "z" is 122. As signed chars the first byte would be -92 and the order would
    // turn round.
    EXPECT_GT(CompareText("\xA4\x40", "z"), 0) << "bytes compare unsigned";
    EXPECT_EQ(CompareText(nullptr, ""), 0);
    EXPECT_GT(CompareWideText(u"\u4E2D", u"z"), 0);
    // The first argument is the prefix and only its length is compared, so "23" equals "2330". A
    // prefix longer than the text, such as "2330X", cannot match.
    EXPECT_EQ(CompareNarrowPrefix("23", "2330"), 0);
    EXPECT_GT(CompareNarrowPrefix("24", "2330"), 0);
    EXPECT_NE(CompareNarrowPrefix("2330X", "2330"), 0);
    EXPECT_EQ(CompareWidePrefix(u"\u53F0", u"\u53F0\u7A4D\u96FB"), 0);
    EXPECT_LT(CompareOrderNumber(INT32_MIN, INT32_MAX), 0) << "no overflow of the difference";
    // Ids compare as signed numbers: as an unsigned 16-bit value, -1 would be 65535 and sort
    // behind 2.
    EXPECT_LT(CompareFieldId(field(-1, 0), field(2, 0)), 0);
}

} // namespace
