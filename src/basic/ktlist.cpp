/*
 * Keeps the elements in blocks supplied by the derived class and their order in an array of
 * pointers. Adding uses up free slots behind the live ones and asks for a block only when they run
 * out; inserting adds at the end and then shifts pointers, and removing hands the slot back to the
 * free ones. The item size has to be set before the first add. Sorting and searching go through
 * separate virtual comparisons, which must agree on the order.
 */
#include "basic/ktlist.h"

#include "basic/bisect.h"

#include <algorithm>
#include <cstring>

KtList::~KtList()
{
    // The derived destructor has released the blocks already (it alone knows how); only the
    // arrays are left, and they free themselves.
}

bool KtList::SetItemSize(int size)
{
    if (itemSize != 0 || size <= 0)
        return false;
    itemSize = size;
    return true;
}

void* KtList::GetAt(int i) const
{
    return inRange(i) ? index[static_cast<size_t>(i)] : nullptr;
}

bool KtList::SetAt(int i, const void* source)
{
    if (!inRange(i))
        return false;
    CopyItem(index[static_cast<size_t>(i)], source);
    return true;
}

void* KtList::AddItems(int n)
{
    if (itemSize == 0 || n <= 0)
        return nullptr;
    count += n;
    if (count > allocated) {
        // With 8 live elements in 10 slots and n = 5, count becomes 13 and b is 10: positions 8
        // and 9 lie in the old block, 10 to 12 in the new one, and 7 slots stay free.
        const int32_t b = std::max(n, growBy);
        auto* block = static_cast<std::byte*>(AllocBlock(b));
        ++blockCount;
        if (static_cast<size_t>(blockCount) > blocks.size())
            blocks.resize(blocks.size() + static_cast<size_t>(blockCount));
        blocks[static_cast<size_t>(blockCount - 1)] = block;

        allocated += b;
        // Grows by the new fill, so the index roughly doubles; old entries are kept.
        if (static_cast<size_t>(allocated) > index.size())
            index.resize(index.size() + static_cast<size_t>(allocated));
        for (int32_t k = 0; k < b; ++k)
            index[static_cast<size_t>(allocated - b + k)] = block + static_cast<ptrdiff_t>(k) * itemSize;
    }
    return index[static_cast<size_t>(count - n)];
}

void* KtList::InsertAt(int i)
{
    if (i == count)
        return Add();
    if (!inRange(i))
        return nullptr;
    std::byte* e = static_cast<std::byte*>(Add());
    // Iterators are taken only after Add, which may resize the index and invalidate them.
    auto first = index.begin() + i;
    // Inserting at 1 into A B C: Add gives A B C e, B and C move right over e, and e is written
    // back at 1, giving A e B C.
    std::move_backward(first, index.begin() + (count - 1), index.begin() + count);
    *first = e;
    return e;
}

bool KtList::RemoveAt(int i)
{
    if (!inRange(i))
        return false;
    std::byte* e = index[static_cast<size_t>(i)];
    DestroyItem(e);
    std::move(index.begin() + i + 1, index.begin() + count, index.begin() + i);
    // The slot goes just behind the last live pointer; dropping it would lose that piece of its
    // block until RemoveAll.
    index[static_cast<size_t>(count - 1)] = e;
    --count;
    return true;
}

void KtList::RemoveAll()
{
    // Elements are destroyed while their blocks still exist. Slots from count on need nothing:
    // they were never used or RemoveAt has destroyed them.
    for (int32_t i = 0; i < count; ++i)
        DestroyItem(index[static_cast<size_t>(i)]);
    for (int32_t b = 0; b < blockCount; ++b)
        FreeBlock(blocks[static_cast<size_t>(b)]);
    // Swapping with an empty vector gives back the capacity too, which clear() would keep.
    std::vector<std::byte*>().swap(index);
    std::vector<void*>().swap(blocks);
    allocated = 0;
    count = 0;
    blockCount = 0;
}

void KtList::DestroyItem(void*) {}

void KtList::CopyItem(void* element, const void* source)
{
    std::memmove(element, source, static_cast<size_t>(itemSize));
}

int KtList::CompareItems(const void* a, const void* b) const
{
    return std::memcmp(a, b, static_cast<size_t>(itemSize));
}

int KtList::CompareKey(const void* key, const void* element) const
{
    return std::memcmp(key, element, static_cast<size_t>(itemSize));
}

void KtList::Sort()
{
    // Only the live pointers are sorted; the free slots behind them must stay there.
    std::sort(index.begin(), index.begin() + count,
              [this](const std::byte* a, const std::byte* b) { return CompareItems(a, b) < 0; });
}

int KtList::Find(const void* key) const
{
    return Bisect(count, [&](int i) { return CompareKey(key, index[static_cast<size_t>(i)]); });
}
