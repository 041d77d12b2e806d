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

// The substitution of every byte at every position of a 67-byte block, so that a byte costs one
// look-up: the shift of position pos is (pos * 7 + 3) mod 67, which repeats every 67 positions, and
// row pos maps a byte to its replacement there (bytes outside the alphabet map to themselves).
// 67 rows of 256 bytes each way.
using Substitution = std::array<std::array<unsigned char, 256>, kAlphabetSize>;

constexpr Substitution makeSubstitution(ScrambleDirection direction) {
    const char* from = direction == ScrambleDirection::Scramble ? kAlphabet : kTable.data();
    const char* to = direction == ScrambleDirection::Scramble ? kTable.data() : kAlphabet;
    Substitution rows{};
    for (std::size_t pos = 0; pos < kAlphabetSize; ++pos) {
        const std::size_t shift = (pos * kPositionStep + kPositionBase) % kAlphabetSize;
        for (std::size_t c = 0; c < 256; ++c) rows[pos][c] = static_cast<unsigned char>(c);
        for (std::size_t i = 0; i < kAlphabetSize; ++i) {
            const std::size_t j = direction == ScrambleDirection::Scramble ? (i + shift) % kAlphabetSize
                                                                            : (i + kAlphabetSize - shift) % kAlphabetSize;
            rows[pos][static_cast<unsigned char>(from[i])] = static_cast<unsigned char>(to[j]);
        }
    }
    return rows;
}

constexpr Substitution kScramble = makeSubstitution(ScrambleDirection::Scramble);
constexpr Substitution kUnscramble = makeSubstitution(ScrambleDirection::Unscramble);

// count bytes (at most 67) from the start of a block, through the rows from `row` on. Eight bytes
// are taken per step: each look-up is then one load at a fixed distance from the step's first row.
void substitute(const unsigned char* in, unsigned char* out, std::size_t count, const std::array<unsigned char, 256>* row) {
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const std::array<unsigned char, 256>* r = row + k;
        const unsigned char* i = in + k;
        unsigned char* o = out + k;
        o[0] = r[0][i[0]];
        o[1] = r[1][i[1]];
        o[2] = r[2][i[2]];
        o[3] = r[3][i[3]];
        o[4] = r[4][i[4]];
        o[5] = r[5][i[5]];
        o[6] = r[6][i[6]];
        o[7] = r[7][i[7]];
    }
    for (; k < count; ++k) out[k] = row[k][in[k]];
}

} // namespace

void scramble(char* body, std::size_t len, ScrambleDirection direction) { scrambleCopy(body, body, len, direction); }

void scrambleCopy(const char* from, char* to, std::size_t len, ScrambleDirection direction) {
    const Substitution& rows = direction == ScrambleDirection::Scramble ? kScramble : kUnscramble;
    const auto* in = reinterpret_cast<const unsigned char*>(from);
    auto* out = reinterpret_cast<unsigned char*>(to);
    for (std::size_t block = 0; block < len; block += kAlphabetSize)
        substitute(in + block, out + block, std::min(kAlphabetSize, len - block), rows.data());
}

} // namespace brokel::wire
