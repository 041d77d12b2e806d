/*
 * Maps digits to upper-case letters by a key-dependent shift and letters to lower-case ones, so
 * that the case of a scrambled letter tells the way back whether it was a digit or a capital.
 */
#include "ordaxis/core/link_text.h"

#include <algorithm>

namespace ordaxis {

namespace {

constexpr char kSubstitution[27] = "mqzjxwkvbnhtpgfcyrldsoeaiu";

// A digit moves 20 to 26 places up: '0' .. '9' always land on 'D' .. 'S'.
unsigned digitShift(const std::string& key, std::size_t i)
{
    // Remainders 0 to 2 become 5 to 7, so the amount is 3 to 9. Key byte 'R' is 82: remainder 2,
    // amount 7, shift 24, and '0' becomes 'H'.
    unsigned amount = static_cast<unsigned char>(key[i % 10]) % 10;
    if (amount < 3)
        amount += 5;
    return 17 + amount;
}

} // namespace

std::string OverlaidLinkKey(std::string base, std::string_view key)
{
    const std::size_t n = std::min<std::size_t>(key.size(), 10);
    base.replace(0, n, key.substr(0, n));
    return base;
}

void ScrambleLinkText(const std::string& key, char* text)
{
    for (std::size_t i = 0; text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9')
            text[i] = static_cast<char>(c + digitShift(key, i));
        else if (c >= 'A' && c <= 'Z')
            text[i] = static_cast<char>(c - 'A' + 'a');
        else if (c >= 'a' && c <= 'z')
            text[i] = kSubstitution[c - 'a'];
    }
}

std::string UnscrambleLinkText(const std::string& key, std::string_view text)
{
    std::string plain(text);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(plain[i]);
        if (c >= 'A' && c <= 'Z') {
            const int digit = int(c) - int(digitShift(key, i));
            // A letter that does not lead back to a digit under this key stays as it is.
            if (digit >= '0' && digit <= '9')
                plain[i] = static_cast<char>(digit);
        } else if (c >= 'a' && c <= 'z') {
            plain[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return plain;
}

} // namespace ordaxis
