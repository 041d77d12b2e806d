#pragma once
// KtList: a list of fixed-size elements kept in blocks that never move.
//
// The list order lives in a separate index of element pointers, so inserting, removing and
// sorting move pointers, never elements: an element's address stays valid from the moment it is
// added until the list is cleared (RemoveAll) or destroyed. Callers keep element pointers.
//
// Derived classes provide the block allocation (AllocBlock/FreeBlock) and may replace the element
// operations. A derived class that allocates blocks must call RemoveAll() in its own destructor,
// because by the time ~KtList runs its overrides are gone.
//
// Positions are compared as unsigned numbers: a negative position is simply out of range.
// No operation reports errors other than by its result. Not thread-safe: one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

class KtList {
public:
    KtList() = default;
    virtual ~KtList();
    KtList(const KtList&) = delete;
    KtList& operator=(const KtList&) = delete;

    // Sets the element size once; false (and no change) when it is already set.
    bool SetItemSize(int size);
    int GetItemSize() const { return itemSize; }

    unsigned GetCount() const { return static_cast<unsigned>(count); }

    // The element at position i, or null when i is not below the count.
    void* GetAt(int i) const;
    // Copies source into element i (CopyItem); false when i is out of range.
    bool SetAt(int i, const void* source);

    // Appends n elements and returns the first; null when n is 0 or the size is not set.
    // The n elements are reached by position (count-n .. count-1), not by pointer arithmetic:
    // they are adjacent only when they fall into one block.
    void* AddItems(int n);
    void* Add() { return AddItems(1); }
    // Inserts a new element at position i; i equal to the count appends, beyond it gives null.
    void* InsertAt(int i);
    // Removes element i (DestroyItem); its slot is the one the next add hands out again.
    bool RemoveAt(int i);
    // Destroys every element and frees every block; the element size is kept.
    void RemoveAll();

    // Sorts positions 0..count-1 with CompareItems (unstable).
    virtual void Sort();
    // Binary search with CompareKey over a list sorted in the same order; a position or -1.
    virtual int Find(const void* key) const;

protected:
    virtual void* AllocBlock(int n) = 0;
    virtual void FreeBlock(void* block) = 0;
    // Releases what an element owns; nothing here.
    virtual void DestroyItem(void* element);
    // Copies a caller's value into an element; itemSize bytes here.
    virtual void CopyItem(void* element, const void* source);
    // Order of two elements (memcmp of itemSize bytes here).
    virtual int CompareItems(const void* a, const void* b) const;
    // Order of a key against an element; the key points to itemSize bytes here.
    virtual int CompareKey(const void* key, const void* element) const;

private:
    bool inRange(int i) const { return static_cast<unsigned>(i) < static_cast<unsigned>(count); }

    // Positions 0..count-1 are the live elements in order; count..allocated-1 are free slots.
    // Its size is the index capacity.
    std::vector<std::byte*> index;
    int32_t allocated = 0;
    int32_t count = 0;
    // Every block so far, in allocation order; its size is the block capacity.
    std::vector<void*> blocks;
    int32_t blockCount = 0;
    int32_t growBy = 10;
    int32_t itemSize = 0;
};
