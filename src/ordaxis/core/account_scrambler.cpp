/*
 * Replaces each character found in a fixed table by another from the same table, at a distance
 * that depends on its position in the text, and reverses this with the same distances.
 */
#include "ordaxis/core/account_scrambler.h"

#include <string_view>

namespace ordaxis {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_.:/";
static_assert(kAlphabet.size() == 67);

std::size_t shiftAt(std::size_t position)
{
    return (position * 7 + 13) % kAlphabet.size();
}

void move(std::string& text, bool forward)
{
    const std::size_t n = kAlphabet.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t place = kAlphabet.find(text[i]);
        // A character outside the table stays as it is but still counts as a position.
        if (place == std::string_view::npos)
            continue;
        const std::size_t shift = shiftAt(i);
        // Adding n first keeps the unsigned difference from wrapping. 'A' (place 10) at position 0
        // moves by 13 to 'N' (23); back, (23 + 67 - 13) % 67 is 10.
        text[i] = kAlphabet[forward ? (place + shift) % n : (place + n - shift) % n];
    }
}

} // namespace

void ScrambleAccountText(std::string& text)
{
    move(text, true);
}

void UnscrambleAccountText(std::string& text)
{
    move(text, false);
}

} // namespace ordaxis
