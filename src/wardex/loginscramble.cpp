#include "wardex/loginscramble.h"

#include <cstring>

namespace wardex {

// Every row holds 69 distinct printable characters; no row holds a byte above 0x7E, so a
// scrambled text can never carry a frame's 0xFF, 0xEF or 0xFE.
const char kScrambleTable[kScrambleRows][kScrambleRowWidth] = {
    "ArLv=T1XJ,K4Fw8niB-U90uhq3sDWo.bpmVdeHaQkR6P2zMc@SIfjtCglYNOEGZxy_!75",
    "R5JuQhq8e3S6I=jY0Ety.4zPXp7MV@vs,K1lx!-nd9BOGZAFTfgbD_oaCrmUiwHW2NckL",
    "nWD7jJ9!1LStfO-X.@rZFsldke2V48hmvMx_PCw,HpoBKu0IUE5qagbQAYcNzy=GR63iT",
};

namespace {

// Shift along a row of length m for the character at position i: the time stamp's digits and
// the position both move it, so equal characters in one text scramble differently.
int shiftFor(uint32_t stamp, int i, int m)
{
    const uint32_t s = stamp % 1000003u;
    return static_cast<int>((s * 31u + static_cast<uint32_t>(i) * 17u + (s >> 3) * static_cast<uint32_t>(i + 1)) %
                            static_cast<uint32_t>(m));
}

} // namespace

void ScrambleLoginText(char* text, int row, bool reverse, uint32_t stamp)
{
    if (text == nullptr || row < 0 || row >= kScrambleRows) {
        return;
    }
    const char* alphabet = kScrambleTable[row];
    const int m = static_cast<int>(std::strlen(alphabet));
    for (int i = 0; text[i] != '\0'; ++i) {
        const char* at = std::strchr(alphabet, text[i]);
        if (at == nullptr) {
            continue;
        }
        const int j = static_cast<int>(at - alphabet);
        const int shift = shiftFor(stamp, i, m);
        const int k = reverse ? (j - shift + m) % m : (j + shift) % m;
        text[i] = alphabet[k];
    }
}

} // namespace wardex
