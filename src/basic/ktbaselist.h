#pragma once
// KtBaseList<T>: a block list of plain records of type T (see KtList).
//
// A new element starts zeroed (the caller fills it); a removed element's slot comes back from the
// next add with its old bytes. Records are
// copied, compared and searched byte-wise unless a derived list replaces CompareItems/CompareKey
// (the usual way to give a record list its order).

#include "basic/ktlist.h"

#include <type_traits>

template <typename T>
class KtBaseList : public KtList {
    static_assert(std::is_trivially_copyable_v<T>, "KtBaseList holds plain records, copied byte-wise");

public:
    KtBaseList() { SetItemSize(static_cast<int>(sizeof(T))); }
    ~KtBaseList() override { RemoveAll(); }

    T* AddItems(int n) { return static_cast<T*>(KtList::AddItems(n)); }
    T* Add() { return static_cast<T*>(KtList::Add()); }
    T* InsertAt(int i) { return static_cast<T*>(KtList::InsertAt(i)); }
    T* GetAt(int i) const { return static_cast<T*>(KtList::GetAt(i)); }
    bool SetAt(int i, const T& source) { return KtList::SetAt(i, &source); }

protected:
    void* AllocBlock(int n) override { return new T[static_cast<size_t>(n)](); }
    void FreeBlock(void* block) override { delete[] static_cast<T*>(block); }
};
