#pragma once
// CharBuf: the growable narrow text of the trading records. A new buffer holds "--" (the
// record's "not given" mark) in a block inside the buffer itself, which also takes any text of
// up to kInline bytes (most of an order's texts: numbers, symbols, accounts, prices, order tags),
// so the thousands of records a trading day makes, and the copies merged into the rows, cost no
// allocation for them; a longer text gets a heap block, whose size is kept in front of the text.
// A borrowed text belongs to someone else and is never freed here.
//
// Sixteen bytes: a report row holds twenty-five of them and a day of orders makes tens of
// thousands of rows, so every byte here is megabytes of fresh memory to fill. The last byte
// says where the text lies; while the text is inside, that byte is zero and ends the block, so
// a text inside is always terminated within the sixteen bytes. Otherwise the first eight bytes
// hold the pointer to the text.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ordaxis {

class CharBuf {
public:
    static constexpr std::uint32_t kInline = 14;   // bytes of text kept inside the buffer

    CharBuf() = default;
    ~CharBuf()
    {
        if (place() == Place::Heap)
            freeBlock();
    }
    CharBuf(const CharBuf& other);
    CharBuf& operator=(const CharBuf& other);

    // The text (null after Free).
    char* text() { return place() == Place::Inside ? bytes_ : pointer(); }
    const char* text() const { return place() == Place::Inside ? bytes_ : pointer(); }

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
        if (length <= kInline && place() == Place::Inside) {
            copyShort(bytes_, source, length);
            bytes_[length] = '\0';
            return bytes_;
        }
        char* to = Capacity() < length + 1 ? makeRoom(length) : text();
        std::memmove(to, source, length);
        to[length] = '\0';
        return to;
    }
    // Assign(other.text()): copies another buffer's text, where an empty or missing one changes
    // nothing. A short text goes from block to block without being measured.
    const char* Take(const CharBuf& other)
    {
        if (other.place() == Place::Inside && place() == Place::Inside) {
            if (!other.bytes_[0])
                return nullptr;
            std::memcpy(bytes_, other.bytes_, sizeof bytes_);
            return bytes_;
        }
        return Assign(other.text());
    }
    // Frees the text unless borrowed; text null, capacity 0.
    void Free();
    // Shows a text that belongs to someone else: never written into or freed here (an Assign
    // replaces it).
    void Borrow(const char* foreign);
    bool Borrowed() const { return place() == Place::Borrowed; }

    // Bytes the text may take with its NUL without a new block: kInline + 1 inside, the heap
    // block's size, 0 for a borrowed or missing text (an Assign replaces those).
    std::uint32_t Capacity() const
    {
        switch (place()) {
        case Place::Inside: return kInline + 1;
        case Place::Heap: return blockSize();
        default: return 0;
        }
    }

    std::string_view view() const
    {
        const char* t = text();
        return t ? std::string_view(t, Length()) : std::string_view();
    }
    // The text's length. A text inside the buffer is measured eight bytes at a time in place:
    // the merge measures the same short texts dozens of times per order.
    std::size_t Length() const
    {
        if (place() != Place::Inside) {
            const char* t = pointer();
            return t ? std::strlen(t) : 0;
        }
        static_assert(std::endian::native == std::endian::little);
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        for (const std::size_t at : {std::size_t{0}, std::size_t{8}}) {
            std::uint64_t word;
            std::memcpy(&word, bytes_ + at, 8);
            const std::uint64_t zero = (word - ones) & ~word & (ones << 7);   // lowest flag: first NUL
            if (zero)
                return at + (static_cast<std::size_t>(std::countr_zero(zero)) >> 3);
        }
        return kInline;   // unreachable: the place byte ends the block
    }
    // Whether the text is anything but the "not given" mark "--" (without measuring it).
    bool Given() const
    {
        const char* t = text();
        return !(t && t[0] == '-' && t[1] == '-' && t[2] == '\0');
    }
    // Whether the text lies in the inside block, which can be read in two whole words.
    bool Inside() const { return place() == Place::Inside; }

private:
    enum class Place : char { Inside = 0, Heap = 1, Borrowed = 2, None = 3 };
    static constexpr std::size_t kPlace = 15;

    Place place() const { return static_cast<Place>(bytes_[kPlace]); }
    char* pointer() const
    {
        char* p;
        std::memcpy(&p, bytes_, sizeof p);
        return p;
    }
    void setPointer(char* p, Place where)
    {
        std::memcpy(bytes_, &p, sizeof p);
        bytes_[kPlace] = static_cast<char>(where);
    }
    // Copies 1 to 15 bytes as two overlapping pieces read before either is written (a source
    // that overlaps the target is copied as memmove would): the record readers store a dozen
    // short texts per text, where a library call costs more than the copy.
    static void copyShort(char* to, const char* from, std::size_t n)
    {
        if (n >= 8) {
            std::uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else {
            const char a = from[0], b = from[n / 2], c = from[n - 1];
            to[0] = a;
            to[n / 2] = b;
            to[n - 1] = c;
        }
    }
    // Gives the text room for length bytes and a NUL (the old text is dropped).
    char* makeRoom(std::uint32_t length);
    // A heap block keeps its size in the eight bytes before the text.
    static constexpr std::size_t kHead = 8;
    std::uint32_t blockSize() const
    {
        std::uint32_t size;
        std::memcpy(&size, pointer() - kHead, sizeof size);
        return size;
    }
    void freeBlock() { delete[] (pointer() - kHead); }

    alignas(8) char bytes_[16] = {'-', '-', '\0'};
};

} // namespace ordaxis
