#pragma once
// CharBuf: the growable narrow text of the trading records. A new buffer holds "--" (the
// record's "not given" mark) in a block inside the buffer itself, which also takes any text of
// up to kInline bytes (most of an order's texts: numbers, symbols, accounts, prices, order tags),
// so the thousands of records a trading day makes, and the copies merged into the rows, cost no
// allocation for them; a longer text gets a heap block, whose size is kept in front of the text.
// A borrowed text belongs to someone else and is never freed here.
//
// Twenty-four bytes: a report row holds twenty-five of them and a day of orders makes tens of
// thousands of rows, so every byte here is megabytes of fresh memory to fill.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ordaxis {

struct CharBuf {
    static constexpr std::uint32_t kInline = 14;   // bytes of text kept inside the buffer

    // The inside block, first: with the byte after it, it can be read as two whole words.
    char inside[kInline + 1] = {'-', '-', '\0'};
    bool borrowed = false;
    char* text = inside;

    CharBuf() = default;
    ~CharBuf()
    {
        if (ownsHeap())
            freeBlock();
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
        if (borrowed || !text || Capacity() < length + 1)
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
        if (other.text == other.inside && text == inside) {
            if (!other.inside[0])
                return nullptr;
            std::memcpy(inside, other.inside, sizeof inside);
            return text;
        }
        return Assign(other.text);
    }
    // Frees the text unless borrowed; text null, capacity 0.
    void Free();

    // Bytes the text may take with its NUL without a new block: kInline + 1 inside, the heap
    // block's size, 0 for a borrowed or missing text (an Assign replaces those).
    std::uint32_t Capacity() const
    {
        if (text == inside)
            return kInline + 1;
        return ownsHeap() ? blockSize() : 0;
    }

    std::string_view view() const { return text ? std::string_view(text, Length()) : std::string_view(); }
    // The text's length. A text inside the buffer is measured eight bytes at a time in place:
    // the merge measures the same short texts dozens of times per order.
    std::size_t Length() const
    {
        if (text != inside)
            return text ? std::strlen(text) : 0;
        static_assert(std::endian::native == std::endian::little && kInline + 1 > 8 && kInline + 1 <= 16);
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        // Two words: the first eight bytes, then the last eight of the block (one byte shared).
        constexpr std::size_t second = kInline + 1 - 8;
        for (const std::size_t at : {std::size_t{0}, second}) {
            std::uint64_t word;
            std::memcpy(&word, inside + at, 8);
            const std::uint64_t zero = (word - ones) & ~word & (ones << 7);   // lowest flag: first NUL
            if (zero)
                return at + (static_cast<std::size_t>(std::countr_zero(zero)) >> 3);
        }
        return kInline;   // no NUL: never written so by this buffer
    }
    // Whether the text is anything but the "not given" mark "--" (without measuring it).
    bool Given() const { return !(text && text[0] == '-' && text[1] == '-' && text[2] == '\0'); }
    // Whether the text lies in the inside block, which can be read in two whole words.
    bool Inside() const { return text == inside; }

private:
    // Gives the text room for length bytes and a NUL (the old text is dropped).
    char* makeRoom(std::uint32_t length);
    bool ownsHeap() const { return text && text != inside && !borrowed; }
    // A heap block keeps its size in the eight bytes before the text.
    static constexpr std::size_t kHead = 8;
    std::uint32_t blockSize() const
    {
        std::uint32_t size;
        std::memcpy(&size, text - kHead, sizeof size);
        return size;
    }
    void freeBlock() { delete[] (text - kHead); }
};

} // namespace ordaxis
