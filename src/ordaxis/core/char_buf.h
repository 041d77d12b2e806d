#pragma once
// CharBuf: the growable narrow text of the trading records. A new buffer holds "--" (the
// record's "not given" mark) in a 3-byte block of its own, so the thousands of records a trading
// day makes cost no allocation for the texts they never carry; a longer text gets a heap block.
// A borrowed text belongs to someone else and is never freed here.

#include <cstdint>
#include <string_view>

namespace ordaxis {

struct CharBuf {
    char* text = nullptr;
    std::uint32_t capacity = 0;
    bool borrowed = false;

    CharBuf();
    ~CharBuf();
    CharBuf(const CharBuf& other);
    CharBuf& operator=(const CharBuf& other);

    // Copies length bytes of source (0: the source's own length) and a NUL; grows the buffer to
    // length + 1 only when it is too small. A null or empty source changes nothing and yields
    // null; otherwise the text is returned.
    const char* Assign(const char* source, std::uint32_t length = 0);
    // Frees the text unless borrowed; text null, capacity 0.
    void Free();

    std::string_view view() const { return text ? std::string_view(text) : std::string_view(); }

private:
    bool ownsHeap() const { return text && text != small && !borrowed; }
    char small[4] = {'-', '-', '\0', '\0'};
};

} // namespace ordaxis
