#include "brokel/wire/scrambler.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brokel::wire {

namespace {

constexpr std::size_t kAlphabetSize = 67;

// The plain alphabet: the characters of tag=value bodies. ',' is deliberately absent, so a
// scrambled body can sit inside a comma-separated frame.
constexpr char kAlphabet[kAlphabetSize + 1] =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz=;.-_";
// The output table is built at compile time from a fixed stride through the alphabet: the
// stride is coprime with 67, so every character appears exactly once.
constexpr std::array<char, kAlphabetSize> makeOutput() {
    std::array<char, kAlphabetSize> out{};
    for (std::size_t i = 0; i < kAlphabetSize; ++i) out[i] = kAlphabet[(i * 29 + 11) % kAlphabetSize];
    return out;
}

constexpr std::array<char, kAlphabetSize> kTable = makeOutput();

constexpr std::size_t kPositionStep = 7;
constexpr std::size_t kPositionBase = 3;

// The substitution of every byte at every shift, so that a byte costs one look-up: row `shift`
// maps a byte to its replacement (bytes outside the alphabet map to themselves). 67 rows of 256
// bytes each way.
using Substitution = std::array<std::array<char, 256>, kAlphabetSize>;

constexpr Substitution makeSubstitution(ScrambleDirection direction) {
    const char* from = direction == ScrambleDirection::Scramble ? kAlphabet : kTable.data();
    const char* to = direction == ScrambleDirection::Scramble ? kTable.data() : kAlphabet;
    Substitution rows{};
    for (std::size_t shift = 0; shift < kAlphabetSize; ++shift) {
        for (std::size_t c = 0; c < 256; ++c) rows[shift][c] = static_cast<char>(c);
        for (std::size_t i = 0; i < kAlphabetSize; ++i) {
            const std::size_t j = direction == ScrambleDirection::Scramble ? (i + shift) % kAlphabetSize
                                                                            : (i + kAlphabetSize - shift) % kAlphabetSize;
            rows[shift][static_cast<unsigned char>(from[i])] = to[j];
        }
    }
    return rows;
}

constexpr Substitution kScramble = makeSubstitution(ScrambleDirection::Scramble);
constexpr Substitution kUnscramble = makeSubstitution(ScrambleDirection::Unscramble);

} // namespace

void scramble(char* body, std::size_t len, ScrambleDirection direction) { scrambleCopy(body, body, len, direction); }

void scrambleCopy(const char* from, char* to, std::size_t len, ScrambleDirection direction) {
    const Substitution& rows = direction == ScrambleDirection::Scramble ? kScramble : kUnscramble;
    // The shift of position pos is (pos * 7 + 3) mod 67: it repeats every 67 positions, so the
    // rows are taken in that order, 67 bytes at a time.
    static constexpr std::array<std::uint8_t, kAlphabetSize> kShiftAt = [] {
        std::array<std::uint8_t, kAlphabetSize> at{};
        for (std::size_t pos = 0; pos < kAlphabetSize; ++pos)
            at[pos] = static_cast<std::uint8_t>((pos * kPositionStep + kPositionBase) % kAlphabetSize);
        return at;
    }();
    const char* row[kAlphabetSize];
    for (std::size_t k = 0; k < kAlphabetSize; ++k) row[k] = rows[kShiftAt[k]].data();
    for (std::size_t block = 0; block < len; block += kAlphabetSize) {
        const std::size_t count = std::min(kAlphabetSize, len - block);
        const char* in = from + block;
        char* out = to + block;
        for (std::size_t k = 0; k < count; ++k) out[k] = row[k][static_cast<unsigned char>(in[k])];
    }
}

} // namespace brokel::wire
