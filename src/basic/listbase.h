#pragma once
// ListBase<T>: a list of pointers to items of type T that makes its items itself.
//
// Add and InsertAt create the item (value-initialised T: an empty string or list for class
// types, zero for numbers and plain records) and hand out its address, which stays valid while
// the item lives; only the pointer array is ever reallocated. Reserve(n) makes a pool of n items
// in one allocation that the following Adds take over in order, so a table of known size costs
// one allocation. Push appends a pointer the caller made.
//
// Ownership: the list deletes an item only when the item lies outside the pool and the list owns
// its items (set by Add and Reserve) in RemoveAt, or when RemoveAll(true) is asked for (the
// destructor passes the ownership flag). Pool items are freed only with the whole pool.
//
// Not thread-safe: one thread at a time.

#include <cstdint>
#include <functional>
#include <vector>

template <typename T>
class ListBase {
public:
    ListBase() = default;
    virtual ~ListBase() { ListBase::RemoveAll(ownsItems); }
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;

    // Clears the list. With deleteItems, every live item outside the pool is deleted; the
    // pointer array and the pool (with its items' destructors) go in any case.
    virtual void RemoveAll(bool deleteItems)
    {
        if (deleteItems) {
            for (int32_t i = 0; i < count; ++i) {
                T*& entry = items[static_cast<size_t>(i)];
                if (entry != nullptr && !inPool(entry))
                    delete entry;
                entry = nullptr;
            }
        }
        std::vector<T*>().swap(items);
        count = 0;
        ownsItems = false;
        delete[] pool;
        pool = nullptr;
        poolCount = 0;
    }

    // Removes item i, deleting it when it is outside the pool and the list owns its items.
    // False when i is out of range or its entry is null.
    virtual bool RemoveAt(int i)
    {
        if (!inRange(i) || items[static_cast<size_t>(i)] == nullptr)
            return false;
        T* item = items[static_cast<size_t>(i)];
        if (ownsItems && !inPool(item))
            delete item;
        for (int32_t k = i; k + 1 < count; ++k)
            items[static_cast<size_t>(k)] = items[static_cast<size_t>(k + 1)];
        --count;
        items[static_cast<size_t>(count)] = nullptr; // the next Add makes a fresh item
        return true;
    }

    // The item at position i, or null when i is out of range.
    virtual T* GetAt(int i) const { return inRange(i) ? items[static_cast<size_t>(i)] : nullptr; }

    // The next item: a waiting pool item taken over as it is, or a new one.
    virtual T* Add()
    {
        if (static_cast<size_t>(count) < items.size() && items[static_cast<size_t>(count)] != nullptr)
            return items[static_cast<size_t>(count++)];
        T* item = new T();
        Push(item);
        ownsItems = true;
        return item;
    }

    // A new item at position i; a position at or past the end appends, a negative one means 0.
    virtual T* InsertAt(int i)
    {
        const int32_t n = count;
        T* item = Add();
        if (i < 0)
            i = 0;
        if (i < n) {
            for (int32_t k = n; k > i; --k)
                items[static_cast<size_t>(k)] = items[static_cast<size_t>(k - 1)];
            items[static_cast<size_t>(i)] = item;
        }
        return item;
    }

    // Appends a pointer; does not change the ownership flag. The array grows by the new count
    // each time it is exceeded (capacities 1, 3, 7, 15 ...), its new tail zeroed.
    void Push(T* p)
    {
        ++count;
        if (static_cast<size_t>(count) > items.size())
            items.resize(items.size() + static_cast<size_t>(count), nullptr);
        items[static_cast<size_t>(count - 1)] = p;
    }

    // Makes a pool of n items that the following Adds take over in order; false when a pool
    // exists already or n is not positive.
    bool Reserve(int n)
    {
        if (pool != nullptr || n <= 0)
            return false;
        pool = new T[static_cast<size_t>(n)]();
        poolCount = n;
        const int32_t before = count;
        for (int32_t k = 0; k < n; ++k)
            Push(pool + k);
        count = before;
        ownsItems = true;
        return true;
    }

    int GetCount() const { return count; }

protected:
    // The live entries 0..count-1 in list order, for derived tables that reorder them (sorts).
    T** Entries() { return items.data(); }

public:
    int GetCapacity() const { return static_cast<int>(items.size()); }
    bool OwnsItems() const { return ownsItems; }
    void SetOwnsItems(bool owns) { ownsItems = owns; }

private:
    bool inRange(int i) const { return i >= 0 && i < count; }
    bool inPool(const T* p) const
    {
        const std::less_equal<const T*> le;
        return pool != nullptr && le(pool, p) && std::less<const T*>()(p, pool + poolCount);
    }

    // Entries 0..count-1 are the live items; later entries are null or pool items waiting.
    // Its size is the capacity.
    std::vector<T*> items;
    bool ownsItems = false;
    T* pool = nullptr;
    int32_t poolCount = 0;
    int32_t count = 0;
};
