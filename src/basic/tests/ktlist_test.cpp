// Block lists: fixed element addresses, slot reuse, byte lists and their ownership.
#include "basic/ktbaselist.h"
#include "basic/ktbytelist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Three 4-byte fields without padding, so the element size the list reports can be compared with
// 12.
struct Rec12 {
    int32_t a, b, c;
};
static_assert(sizeof(Rec12) == 12);

// A record list ordered by one field, the usual way a record list gets its order.
struct Keyed {
    int32_t key;
    int32_t payload;
};
// CompareItems orders two elements, while CompareKey takes a bare key first and an element second.
// Both must give the same order, or Find would look for keys in an order Sort did not make. The
// subtraction gives the right sign as long as the difference fits an int, as it does for the small
// keys used here.
class KeyedList : public KtBaseList<Keyed> {
protected:
    int CompareItems(const void* a, const void* b) const override
    {
        return static_cast<const Keyed*>(a)->key - static_cast<const Keyed*>(b)->key;
    }
    int CompareKey(const void* key, const void* e) const override
    {
        return *static_cast<const int32_t*>(key) - static_cast<const Keyed*>(e)->key;
    }
};

TEST(KtBaseList, AddressesStayValidWhileTheListGrows)
{
    KtBaseList<Rec12> list;
    std::vector<Rec12*> seen;
    for (int i = 0; i < 25; ++i) {
        Rec12* r = list.Add();
        ASSERT_NE(r, nullptr);
        *r = {i, i * 2, i * 3};
        seen.push_back(r);
    }
    // Blocks of 10: elements 0-9, 10-19 and 20-29 each lie side by side.
    for (int i = 1; i < 25; ++i) {
        // Elements 10 and 20 start new blocks, so nothing is promised about their distance from
        // the element before them.
        if (i % 10 != 0) {
            EXPECT_EQ(seen[i], seen[i - 1] + 1) << i;
        }
    }
    // Index 25 is the sixth slot of the block that starts with element 20, hence seen[20] + 5.
    Rec12* twentySixth = list.Add();
    EXPECT_EQ(twentySixth, seen[20] + 5) << "the 26th element lies in the third block";

    // Grow far beyond the first blocks: the index is reallocated many times, the elements never.
    for (int i = 26; i < 5000; ++i)
        list.Add()->a = i;
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(list.GetAt(i), seen[i]);
        EXPECT_EQ(seen[i]->a, i);
        EXPECT_EQ(seen[i]->c, i * 3);
    }
    EXPECT_EQ(list.GetCount(), 5000u);
}

TEST(KtBaseList, AddItemsFillsFreeSlotsBeforeMakingABlock)
{
    KtBaseList<int32_t> fifteen;
    // A request larger than the usual block of 10 gets one block of its own size, so the returned
    // pointer can be stepped through all 15 elements.
    int32_t* first = fifteen.AddItems(15);
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(fifteen.GetAt(i), first + i) << "one block of 15";

    KtBaseList<int32_t> list;
    int32_t* base = list.AddItems(8);
    // Slots 8 and 9 of the first block are still free and take the first two of the three
    // elements. The place of the third is not checked, so reach such elements through GetAt and
    // not by stepping from the returned pointer.
    int32_t* ninth = list.AddItems(3);
    EXPECT_EQ(ninth, base + 8);
    EXPECT_EQ(list.GetAt(9), base + 9);
    EXPECT_EQ(list.GetCount(), 11u);

    EXPECT_EQ(list.AddItems(0), nullptr);
    EXPECT_EQ(list.AddItems(-1), nullptr);
    EXPECT_EQ(list.GetCount(), 11u);
}

TEST(KtBaseList, InsertRemoveAndSlotReuse)
{
    KtBaseList<int32_t> list;
    int32_t* e0 = list.Add();
    int32_t* e1 = list.Add();
    int32_t* e2 = list.Add();
    *e0 = 10;
    *e1 = 11;
    *e2 = 12;

    // Position past the count: nothing happens. At the count: append.
    EXPECT_EQ(list.InsertAt(4), nullptr);
    EXPECT_EQ(list.InsertAt(-1), nullptr);
    EXPECT_EQ(list.GetCount(), 3u);
    int32_t* tail = list.InsertAt(3);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(list.GetAt(3), tail);
    *tail = 13;

    // Inserting shifts index entries, not elements: e0 moves from position 0 to 1 and tail from 3
    // to 4, while their addresses stay the same.
    int32_t* front = list.InsertAt(0);
    *front = 9;
    EXPECT_EQ(list.GetAt(0), front);
    EXPECT_EQ(list.GetAt(1), e0);
    EXPECT_EQ(list.GetAt(4), tail);

    // The two removals take out 9 and then 10, so 11 moves to the front and the slot of e0 is the
    // one freed last.
    ASSERT_TRUE(list.RemoveAt(0));
    ASSERT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.GetAt(0), e1);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_FALSE(list.RemoveAt(3));
    EXPECT_FALSE(list.RemoveAt(-1));

    // The slot freed last is handed out first, with its old bytes.
    int32_t* reused = list.Add();
    // Add does not clear a reused slot, so a caller must set the fields of a new element itself.
    EXPECT_EQ(reused, e0);
    EXPECT_EQ(*reused, 10);
    EXPECT_EQ(list.GetAt(3), e0);

    EXPECT_EQ(list.GetAt(4), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_FALSE(list.SetAt(4, 1));
    ASSERT_TRUE(list.SetAt(0, 77));
    // SetAt writes into the existing element, so pointers obtained earlier see the new value.
    EXPECT_EQ(*e1, 77);
}

TEST(KtBaseList, ClearedListCanBeFilledAgainAndKeepsItsSize)
{
    KtBaseList<Rec12> list;
    // The element size of a typed list is fixed by its type. Changing it is refused, and RemoveAll
    // below must not reset it either.
    EXPECT_FALSE(list.SetItemSize(4));
    EXPECT_EQ(list.GetItemSize(), 12);
    for (int i = 0; i < 30; ++i)
        list.Add();
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetAt(0), nullptr);
    Rec12* r = list.Add();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(list.GetItemSize(), 12);
}

TEST(KtBaseList, DerivedOrderSortsPointersAndFinds)
{
    KeyedList list;
    const int keys[] = {50, 10, 40, 30, 20, 60, 0};
    std::vector<Keyed*> where;
    for (int k : keys) {
        Keyed* e = list.Add();
        *e = {k, k + 1000};
        where.push_back(e);
    }
    list.Sort();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list.GetAt(i)->key, i * 10);
    // Sorting moved pointers only.
    for (size_t i = 0; i < where.size(); ++i)
        EXPECT_EQ(where[i]->key + 1000, where[i]->payload);
    // Key 50 was added first and sorts to position 5, still at its old address.
    EXPECT_EQ(list.GetAt(5), where[0]);

    for (int i = 0; i < 7; ++i) {
        const int32_t key = i * 10;
        EXPECT_EQ(list.Find(&key), i);
    }
    // One key below the smallest, one in a gap and one above the largest.
    for (int32_t missing : {-5, 5, 65}) {
        EXPECT_EQ(list.Find(&missing), -1) << missing;
    }
}

TEST(KtBaseList, DefaultOrderIsByteWise)
{
    KtBaseList<uint8_t> list;
    // Compared as signed bytes, 0x80 and 0xff would come before 0x01. The expected order treats
    // them as unsigned.
    for (uint8_t v : {0x80, 0x01, 0xff, 0x7f})
        *list.Add() = v;
    list.Sort();
    const uint8_t expected[] = {0x01, 0x7f, 0x80, 0xff};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*list.GetAt(i), expected[i]);
    const uint8_t key = 0x80;
    EXPECT_EQ(list.Find(&key), 2);
}

TEST(KtByteList, ElementsOwnDeepCopies)
{
    KtByteList<unsigned char> list;
    // Null here does not mean failure: an empty element was added but has no buffer. Add(-1) at
    // the end also returns null but adds nothing, so only the count tells the two apart.
    EXPECT_EQ(list.Add(0), nullptr);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetLength(0), 0);
    EXPECT_EQ(list.GetData(0), nullptr);

    unsigned char* buf = list.Add(4);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf[3], 0) << "new buffers start zeroed";
    std::memcpy(buf, "abcd", 4);
    EXPECT_EQ(list.GetLength(1), 4);
    EXPECT_EQ(list.GetData(1), buf);

    unsigned char source[3] = {'x', 'y', 'z'};
    ASSERT_TRUE(list.SetData(0, source, 3));
    // Changing the source afterwards shows that the list took a copy.
    source[0] = '!';
    EXPECT_EQ(list.GetLength(0), 3);
    EXPECT_EQ(std::memcmp(list.GetData(0), "xyz", 3), 0);

    // A copy from the element's own buffer survives the old buffer being freed.
    ASSERT_TRUE(list.SetData(1, list.GetData(1) + 1, 2));
    EXPECT_EQ(std::memcmp(list.GetData(1), "bc", 2), 0);

    EXPECT_FALSE(list.SetData(2, source, 3));
    EXPECT_FALSE(list.SetData(0, nullptr, 3));
    EXPECT_FALSE(list.SetData(0, source, -1));
    ASSERT_TRUE(list.SetData(0, nullptr, 0));
    EXPECT_EQ(list.GetData(0), nullptr);
    EXPECT_EQ(list.GetLength(0), 0);

    // -1 marks an index past the end, while an empty element has length 0. GetData returns null
    // for both.
    EXPECT_EQ(list.GetLength(2), -1);
    EXPECT_EQ(list.GetData(2), nullptr);
    EXPECT_EQ(list.Add(-1), nullptr);
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(KtByteList, RemovedElementComesBackEmpty)
{
    KtByteList<char16_t> list;
    char16_t* w = list.Add(3);
    w[0] = u'A';
    auto* firstElement = list.GetElement(0);
    list.Add(2);
    ASSERT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.GetLength(0), 2);

    EXPECT_EQ(list.InsertAt(5, 1), nullptr);
    EXPECT_EQ(list.GetCount(), 1u);
    // Null again, as the length is 0. Unlike a plain block list, which hands back old bytes, the
    // reused slot must have lost its former length of 3 and its buffer.
    char16_t* again = list.InsertAt(0, 0);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(list.GetElement(0), firstElement) << "the removed slot is reused";
    EXPECT_EQ(list.GetLength(0), 0);
    EXPECT_EQ(list.GetLength(1), 2);

    // Sorting a plain byte list keeps its order.
    list.Sort();
    // The two elements have lengths 0 and 2, so their order must not depend on content or length.
    EXPECT_EQ(list.GetElement(0), firstElement);
}

} // namespace
