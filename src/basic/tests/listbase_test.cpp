// Pointer lists: capacity growth, the pool, and which items the list deletes.
#include "basic/listbase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts live instances, so a test sees exactly which items were deleted.
struct Counted {
    // Shared by all instances and therefore carried from test to test until SetUp resets it.
    static inline int live = 0;
    int value = 0;
    Counted() { ++live; }
    ~Counted() { --live; }
};

class ListBaseTest : public ::testing::Test {
protected:
    void SetUp() override { Counted::live = 0; }
    // The test body's locals are already destroyed here, so the count also covers what the list
    // destructors deleted. A positive count is a leak, a negative one a double delete.
    void TearDown() override { EXPECT_EQ(Counted::live, 0) << "an item leaked or was deleted twice"; }
};

TEST_F(ListBaseTest, PushGrowsCapacityByTheNewCount)
{
    ListBase<int> list;
    int values[8] = {};
    // A full list adds the new item count to its capacity: 0+1=1, then 1+2=3, 3+4=7 and 7+8=15.
    // Pushes in between leave it alone.
    const int expected[8] = {1, 3, 3, 7, 7, 7, 7, 15};
    for (int i = 0; i < 8; ++i) {
        list.Push(&values[i]);
        EXPECT_EQ(list.GetCapacity(), expected[i]) << "after " << i + 1 << " pushes";
    }
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_FALSE(list.OwnsItems()) << "pushing does not take ownership";
    EXPECT_EQ(list.GetAt(7), &values[7]);
    EXPECT_EQ(list.GetAt(8), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    // Items only pushed are never deleted (the stack array would make ASan fail).
    EXPECT_TRUE(list.RemoveAt(0));
    // Later entries move down to close the gap.
    EXPECT_EQ(list.GetAt(0), &values[1]);
}

TEST_F(ListBaseTest, PoolItemsServeTheFirstAddsAndAreNeverDeletedOneByOne)
{
    {
        ListBase<Counted> list;
        ASSERT_TRUE(list.Reserve(3));
        // Reserve constructs the whole pool at once, yet the list stays empty until Add hands the
        // items out.
        EXPECT_EQ(Counted::live, 3);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_FALSE(list.Reserve(5)) << "a second pool is refused";
        EXPECT_EQ(Counted::live, 3);

        Counted* a = list.Add();
        Counted* b = list.Add();
        Counted* c = list.Add();
        // The pool is one contiguous array handed out in order, which is why its items cannot be
        // deleted singly.
        EXPECT_EQ(b, a + 1);
        EXPECT_EQ(c, a + 2);
        Counted* d = list.Add();
        EXPECT_EQ(Counted::live, 4) << "the fourth item is new";
        EXPECT_EQ(list.GetCount(), 4);
        a->value = 1;
        b->value = 2;
        c->value = 3;
        d->value = 4;

        // Drops b from the list but leaves the object alive in the pool. The list is now a, c, d,
        // so position 2 below is d, the one item allocated outside the pool.
        ASSERT_TRUE(list.RemoveAt(1));
        EXPECT_EQ(Counted::live, 4) << "a pool item is not deleted by RemoveAt";
        EXPECT_EQ(list.GetAt(1), c);
        ASSERT_TRUE(list.RemoveAt(2));
        EXPECT_EQ(Counted::live, 3) << "an owned item outside the pool is";

        // After a removal the next Add makes a fresh item.
        Counted* e = list.Add();
        EXPECT_EQ(Counted::live, 4);
        // The place b left in the pool is not handed out again.
        EXPECT_NE(e, b);
    }
    // The destructor deleted the non-pool item and then the pool.
}

TEST_F(ListBaseTest, RemoveAllTakesThePoolAndTheListCanReserveAgain)
{
    ListBase<Counted> list;
    list.Reserve(2);
    Counted* first = list.Add();
    first->value = 42;
    list.RemoveAll(true);
    EXPECT_EQ(Counted::live, 0) << "RemoveAll(true) takes the pool with it";
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_FALSE(list.OwnsItems());

    // Reserve refuses while a pool exists; RemoveAll(true) has released it, so this call succeeds.
    ASSERT_TRUE(list.Reserve(2)) << "a cleared list may reserve again";
    list.Add()->value = 7;
    list.Add()->value = 8;
    list.RemoveAt(1);
    EXPECT_EQ(list.GetAt(0)->value, 7);
}

TEST_F(ListBaseTest, InsertAtClampsItsPosition)
{
    ListBase<std::string> list;
    *list.Add() = "a";
    *list.Add() = "b";
    // A position past the end is clamped to the count, here 2, so the item is appended.
    std::string* end = list.InsertAt(100);
    EXPECT_EQ(list.GetAt(2), end);
    *end = "end";
    *list.InsertAt(1) = "mid";
    *list.InsertAt(-3) = "front";
    std::string joined;
    for (int i = 0; i < list.GetCount(); ++i)
        joined += *list.GetAt(i) + ",";
    // From a, b, end: inserting at 1 gives a, mid, b, end, and -3 is clamped to 0, which puts
    // front first.
    EXPECT_EQ(joined, "front,a,mid,b,end,");
    EXPECT_TRUE(list.GetAt(0)->size() == 5);
}

TEST_F(ListBaseTest, RemoveAllWithoutDeletingLeavesItemsToTheCaller)
{
    // Declared outside the block so that the pointers outlive the list.
    Counted* kept[3];
    {
        ListBase<Counted> list;
        for (auto& k : kept)
            k = list.Add();
        list.RemoveAll(false);
        EXPECT_EQ(list.GetCount(), 0);
        // RemoveAll(false) empties the list and gives up ownership without deleting, so the three
        // items now belong to the test.
        EXPECT_EQ(Counted::live, 3);
        EXPECT_FALSE(list.OwnsItems());
        // Pushing them back without taking ownership: the destructor leaves them alone.
        for (auto* k : kept)
            list.Push(k);
    }
    EXPECT_EQ(Counted::live, 3);
    // Nobody else owns these items any more; without this loop TearDown would report a leak.
    for (auto* k : kept)
        delete k;
}

TEST_F(ListBaseTest, NestedListsClearThemselves)
{
    {
        ListBase<ListBase<Counted>> outer;
        for (int i = 0; i < 3; ++i) {
            ListBase<Counted>* inner = outer.Add();
            inner->Reserve(2);
            for (int k = 0; k < 4; ++k)
                inner->Add();
        }
        // Three inner lists of four items, two from each pool and two allocated singly. Deleting
        // one inner list runs its destructor, which frees all four and leaves 8; TearDown checks
        // that the rest go with the outer list.
        EXPECT_EQ(Counted::live, 12);
        ASSERT_TRUE(outer.RemoveAt(0));
        EXPECT_EQ(Counted::live, 8);
    }
}

TEST_F(ListBaseTest, RemoveAtRejectsBadPositionsAndNullEntries)
{
    ListBase<Counted> list;
    // A null entry is stored and counted, but RemoveAt refuses it and the count stays at 1.
    list.Push(nullptr);
    EXPECT_FALSE(list.RemoveAt(0));
    EXPECT_FALSE(list.RemoveAt(1));
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_EQ(list.GetCount(), 1);
}

} // namespace
