#pragma once
// KtByteList<T>: a block list of owned buffers; each element is {length, data}.
//
// `length` counts units of T (bytes for char and unsigned char, 16-bit units for char16_t);
// `data` is a buffer of that many units, or null when the length is 0. The list owns the
// buffers: removing or replacing an element frees its buffer, and copies are deep. Element
// addresses and buffer addresses stay valid until the element is removed or replaced.
//
// Sort does nothing here (the elements have no order of their own); the string lists give one.

#include "basic/ktlist.h"

#include <algorithm>
#include <cstdint>
#include <memory>

template <typename T>
class KtByteList : public KtList {
public:
    struct Element {
        int32_t length;
        T* data;
    };

    KtByteList() { SetItemSize(static_cast<int>(sizeof(Element))); }
    ~KtByteList() override { RemoveAll(); }

    void Sort() override {}

    // Appends an element with a new zeroed buffer of len units and returns the buffer; len 0
    // appends {0, null} and returns null. A negative len appends nothing and returns null.
    T* Add(int len)
    {
        if (len < 0)
            return nullptr;
        return fill(static_cast<Element*>(KtList::Add()), len);
    }

    // As Add, at position i; i beyond the count inserts nothing and returns null.
    T* InsertAt(int i, int len)
    {
        if (len < 0)
            return nullptr;
        return fill(static_cast<Element*>(KtList::InsertAt(i)), len);
    }

    Element* GetElement(int i) const { return static_cast<Element*>(KtList::GetAt(i)); }

    // The buffer of element i; null when i is out of range (or the element is empty).
    T* GetData(int i) const
    {
        const Element* e = GetElement(i);
        return e ? e->data : nullptr;
    }

    // The length of element i in units; -1 when i is out of range.
    int GetLength(int i) const
    {
        const Element* e = GetElement(i);
        return e ? e->length : -1;
    }

    // Replaces element i's buffer by a copy of len units of data (the old buffer is freed);
    // false when i is out of range, len is negative, or data is null with a non-zero len.
    bool SetData(int i, const T* data, int len)
    {
        if (len < 0 || (len > 0 && data == nullptr))
            return false;
        const Element source{len, const_cast<T*>(data)};
        return KtList::SetAt(i, &source);
    }

protected:
    void* AllocBlock(int n) override { return new Element[static_cast<size_t>(n)](); }
    void FreeBlock(void* block) override { delete[] static_cast<Element*>(block); }

    void DestroyItem(void* element) override
    {
        auto* e = static_cast<Element*>(element);
        delete[] e->data;
        e->length = 0;
        e->data = nullptr;
    }

    void CopyItem(void* element, const void* source) override
    {
        auto* e = static_cast<Element*>(element);
        const auto* s = static_cast<const Element*>(source);
        // The copy is made before the old buffer goes, so a source that is (part of) the
        // element's own buffer is copied intact.
        T* copy = nullptr;
        if (s->length > 0) {
            copy = new T[static_cast<size_t>(s->length)];
            std::copy_n(s->data, s->length, copy);
        }
        const int32_t length = s->length > 0 ? s->length : 0;
        DestroyItem(e);
        e->length = length;
        e->data = copy;
    }

private:
    static T* fill(Element* e, int len)
    {
        if (e == nullptr || len == 0)
            return nullptr;
        e->data = new T[static_cast<size_t>(len)]();
        e->length = len;
        return e->data;
    }
};
