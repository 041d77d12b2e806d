#pragma once
// KtStringW and KtStringA: small holders of one owned string, wide (UTF-16) or narrow, used for
// parsed values and code-page conversions. A holder is empty (GetString() is null) or holds a
// terminated string; `size` counts its units including the terminator. Copies are deep.
//
// Narrow <-> wide conversions go through the ANSI code page unless another one is given.

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/codepage.h"

template <typename T>
class KtStringHolder {
public:
    KtStringHolder() = default;
    KtStringHolder(const KtStringHolder& other) { Assign(other.GetString()); }
    KtStringHolder& operator=(const KtStringHolder& other)
    {
        if (this != &other)
            Assign(other.GetString());
        return *this;
    }
    ~KtStringHolder() = default;

    // Frees the old text; a null s leaves the holder empty and returns null, otherwise a copy
    // of s is kept and returned.
    const T* Assign(const T* s)
    {
        if (s == nullptr) {
            Clear();
            return nullptr;
        }
        return store(std::basic_string_view<T>(s));
    }

    const T* GetString() const { return text.get(); }
    // Units of the held string without its terminator; 0 when empty.
    size_t GetLength() const { return size > 0 ? size - 1 : 0; }

    // Ordinal comparison; an empty holder and a null s count as the empty string.
    bool Equals(const T* s) const
    {
        const std::basic_string_view<T> mine = text ? std::basic_string_view<T>(text.get()) : std::basic_string_view<T>();
        const std::basic_string_view<T> other = s ? std::basic_string_view<T>(s) : std::basic_string_view<T>();
        return mine == other;
    }

    void Clear()
    {
        text.reset();
        size = 0;
    }

protected:
    const T* store(std::basic_string_view<T> s)
    {
        auto copy = std::make_unique<T[]>(s.size() + 1);
        s.copy(copy.get(), s.size());
        copy[s.size()] = T{};
        text = std::move(copy);
        size = s.size() + 1;
        return text.get();
    }

    // Keeps a converted string; one that converted to nothing leaves the holder empty.
    void storeConverted(std::basic_string_view<T> s)
    {
        if (s.empty())
            Clear();
        else
            store(s);
    }

private:
    std::unique_ptr<T[]> text;
    size_t size = 0;
};

class KtStringW : public KtStringHolder<char16_t> {
public:
    KtStringW() = default;
    explicit KtStringW(const char16_t* s) { Assign(s); }
    // The narrow string converted from the ANSI code page.
    explicit KtStringW(const char* s) { AssignNarrow(s); }
    KtStringW& operator=(const char16_t* s)
    {
        Assign(s);
        return *this;
    }

    // Frees the old text and keeps s converted from the code page.
    void AssignNarrow(const char* s, unsigned codePage = platform::CP_ACP);
};

class KtStringA : public KtStringHolder<char> {
public:
    KtStringA() = default;
    // The wide string converted to the ANSI code page.
    explicit KtStringA(const char16_t* s) { AssignWide(s); }

    // Frees the old text and keeps s converted to the code page.
    void AssignWide(const char16_t* s, unsigned codePage = platform::CP_ACP);
};

// Assigns to holder the part of text after its first '='; a text without '=' leaves the holder
// unchanged. Returns whether an '=' was found.
bool AssignAfterEquals(const char16_t* text, KtStringW& holder);
