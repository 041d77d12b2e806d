#pragma once
// KeyHash: a 64-bit hash of a key made of several fields (texts and numbers), taken field by
// field without joining the fields into one text first. Texts are read eight bytes at a time
// and each adds its length, so ("ab", "c") and ("a", "bc") hash apart. Meant for the hash
// indexes of the order lists (EntryIndex): candidates are always checked against the full key.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace basic {

class KeyHash {
public:
    KeyHash& add(std::string_view text)
    {
        const char* p = addWords(text);
        const std::size_t n = text.size() % 8;
        std::uint64_t tail = 0;
        for (std::size_t i = 0; i < n; ++i)
            tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        return addTail(tail, text.size());
    }
    // The same as add(text) for a text whose bytes can be read in whole eight-byte words up to
    // its length rounded up (the caller vouches for it): no byte-by-byte tail.
    KeyHash& addReadable(std::string_view text)
    {
        static_assert(std::endian::native == std::endian::little, "the tail is read as a little-endian word");
        const char* p = addWords(text);
        const std::size_t n = text.size() % 8;
        std::uint64_t tail = 0;
        if (n > 0) {
            std::memcpy(&tail, p, 8);
            tail &= ~0ull >> (64 - 8 * n);   // the first n bytes
        }
        return addTail(tail, text.size());
    }
    KeyHash& add(std::int64_t number)
    {
        mix(static_cast<std::uint64_t>(number));
        return *this;
    }
    std::uint64_t value() const
    {
        std::uint64_t h = hash_;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        return h;
    }

private:
    // Mixes the text's whole eight-byte words; the rest of the text starts at the result.
    const char* addWords(std::string_view text)
    {
        const char* p = text.data();
        for (std::size_t n = text.size(); n >= 8; p += 8, n -= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        return p;
    }
    KeyHash& addTail(std::uint64_t tail, std::size_t size)
    {
        mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
        return *this;
    }
    void mix(std::uint64_t word)
    {
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 32;
    }

    std::uint64_t hash_ = 0x243F6A8885A308D3ull;
};

} // namespace basic
