#pragma once
// CharBuf: the growable narrow text of the trading records. A new buffer holds "--" (the
// record's "not given" mark) in a block inside the buffer itself, which also takes any text of
// up to kInline bytes (most of an order's texts: numbers, symbols, accounts, prices, tags), so
// the thousands of records a trading day makes, and the copies merged into the rows, cost no
// allocation for them; a longer text gets a heap block. A borrowed text belongs to someone
// else and is never freed here.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ordaxis {

struct CharBuf {
    static constexpr std::uint32_t kInline = 18;   // bytes of text kept inside the buffer

    char* text = nullptr;
    std::uint32_t capacity = 0;
    bool borrowed = false;

    CharBuf() : text(small), capacity(kInline + 1) {}
    ~CharBuf()
    {
        if (ownsHeap())
            delete[] text;
    }
    CharBuf(const CharBuf& other);
    CharBuf& operator=(const CharBuf& other);

    // Copies length bytes of source (0: the source's own length) and a NUL; grows the buffer to
    // length + 1 only when it is too small. A null or empty source changes nothing and yields
    // null; otherwise the text is returned.
    const char* Assign(const char* source, std::uint32_t length = 0)
    {
        if (!source)
            return nullptr;
        if (length == 0)
            length = static_cast<std::uint32_t>(std::strlen(source));
        if (length == 0)
            return nullptr;
        if (borrowed || !text || capacity < length + 1)
            makeRoom(length);
        std::memmove(text, source, length);
        text[length] = '\0';
        borrowed = false;
        return text;
    }
    // Assign(other.text): copies another buffer's text, where an empty or missing one changes
    // nothing. A short text goes from block to block without being measured.
    const char* Take(const CharBuf& other)
    {
        if (other.text == other.small && text == small) {
            if (!other.small[0])
                return nullptr;
            std::memcpy(small, other.small, sizeof small);
            return text;
        }
        return Assign(other.text);
    }
    // Frees the text unless borrowed; text null, capacity 0.
    void Free();

    std::string_view view() const { return text ? std::string_view(text, Length()) : std::string_view(); }
    // The text's length. A text inside the buffer is measured eight bytes at a time in place:
    // the merge measures the same short texts dozens of times per order.
    std::size_t Length() const
    {
        if (text != small)
            return text ? std::strlen(text) : 0;
        static_assert(std::endian::native == std::endian::little && kInline + 1 > 16);
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        for (std::size_t at = 0; at < 16; at += 8) {
            std::uint64_t word;
            std::memcpy(&word, small + at, 8);
            const std::uint64_t zero = (word - ones) & ~word & (ones << 7);   // lowest flag: first NUL
            if (zero)
                return at + (static_cast<std::size_t>(std::countr_zero(zero)) >> 3);
        }
        std::size_t n = 16;
        while (n < kInline && small[n])
            ++n;
        return n;
    }
    // Whether the text lies in the buffer's own block, which can be read in whole words up to
    // its length rounded up to eight bytes, for texts shorter than 16.
    bool Inside() const { return text == small; }
    // Whether the text is anything but the "not given" mark "--" (without measuring it).
    bool Given() const { return !(text && text[0] == '-' && text[1] == '-' && text[2] == '\0'); }

private:
    // Gives the text room for length bytes and a NUL (the old text is dropped).
    char* makeRoom(std::uint32_t length);
    bool ownsHeap() const { return text && text != small && !borrowed; }
    char small[kInline + 1] = {'-', '-', '\0'};
};

} // namespace ordaxis
