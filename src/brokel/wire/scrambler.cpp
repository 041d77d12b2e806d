#include "brokel/wire/scrambler.h"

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

constexpr std::array<int16_t, 256> makeIndex(const char* chars) {
    std::array<int16_t, 256> index{};
    for (auto& v : index) v = -1;
    for (std::size_t i = 0; i < kAlphabetSize; ++i) index[static_cast<unsigned char>(chars[i])] = static_cast<int16_t>(i);
    return index;
}

constexpr std::array<char, kAlphabetSize> kTable = makeOutput();
constexpr std::array<int16_t, 256> kPlainIndex = makeIndex(kAlphabet);
constexpr std::array<int16_t, 256> kTableIndex = makeIndex(kTable.data());

constexpr std::size_t kPositionStep = 7;
constexpr std::size_t kPositionBase = 3;

} // namespace

void scramble(char* body, std::size_t len, ScrambleDirection direction) {
    for (std::size_t pos = 0; pos < len; ++pos) {
        const auto c = static_cast<unsigned char>(body[pos]);
        const std::size_t shift = (pos * kPositionStep + kPositionBase) % kAlphabetSize;
        if (direction == ScrambleDirection::Scramble) {
            const int16_t idx = kPlainIndex[c];
            if (idx < 0) continue;
            body[pos] = kTable[(static_cast<std::size_t>(idx) + shift) % kAlphabetSize];
        } else {
            const int16_t idx = kTableIndex[c];
            if (idx < 0) continue;
            body[pos] = kAlphabet[(static_cast<std::size_t>(idx) + kAlphabetSize - shift) % kAlphabetSize];
        }
    }
}

} // namespace brokel::wire
