#pragma once
// String lists: KtByteList elements that hold terminated strings (the length counts the
// terminator). KtStringListA holds 8-bit strings, KtStringListW UTF-16 strings.
//
// Order: unit by unit as unsigned values (unsigned bytes, unsigned 16-bit units) up to the first
// difference or the terminator, so a prefix sorts first. Sort orders the list that way; Find
// takes a plain terminated string as its key and binary-searches a sorted list.

#include "basic/ktbytelist.h"

#include <algorithm>
#include <string_view>

template <typename T>
class KtStringList : public KtByteList<T> {
    using Base = KtByteList<T>;
    using Element = typename Base::Element;

public:
    // Appends a copy of the terminated string s and returns the copy (null for a null s).
    T* AddString(const T* s)
    {
        if (s == nullptr)
            return nullptr;
        const size_t n = std::char_traits<T>::length(s) + 1;
        T* copy = Base::Add(static_cast<int>(n));
        std::char_traits<T>::copy(copy, s, n);
        return copy;
    }

    void Sort() override { KtList::Sort(); }

    // The position of a string equal to s in a sorted list, or -1.
    int Find(const T* s) const { return KtList::Find(s); }
    using KtList::Find;

    // Ordinal order of two strings (-1, 0 or 1). char_traits compares char as unsigned char and
    // char16_t as its unsigned value, which is the order wanted.
    static int Compare(std::basic_string_view<T> a, std::basic_string_view<T> b)
    {
        const int c = a.compare(b);
        return (c > 0) - (c < 0);
    }

protected:
    int CompareItems(const void* a, const void* b) const override
    {
        return Compare(view(a), view(b));
    }

    int CompareKey(const void* key, const void* element) const override
    {
        const auto* s = static_cast<const T*>(key);
        return Compare(s ? std::basic_string_view<T>(s) : std::basic_string_view<T>(), view(element));
    }

private:
    // The element's string: up to its terminator, and never past its buffer.
    static std::basic_string_view<T> view(const void* element)
    {
        const auto* e = static_cast<const Element*>(element);
        if (e->data == nullptr || e->length <= 0)
            return {};
        const T* end = std::find(e->data, e->data + e->length, T{});
        return {e->data, static_cast<size_t>(end - e->data)};
    }
};

class KtStringListA : public KtStringList<char> {};
class KtStringListW : public KtStringList<char16_t> {};
