#include "ordaxis/core/link_scrambler.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>

namespace ordaxis {

namespace {

constexpr char kSubstitution[27] = "mqzjxwkvbnhtpgfcyrldsoeaiu";

} // namespace

std::string LinkScrambleBaseKey()
{
    std::string key(kDefaultLinkKey);
    KtRegistry link(u"Order\\Link");
    char16_t stored[64] = {};
    if (link.ReadString(u"LinkScrambleKey", stored, 64) && stored[0]) {
        const std::string narrow = platform::toNarrow(stored);
        key.replace(0, std::min<std::size_t>(narrow.size(), 10), narrow.substr(0, 10));
    }
    return key;
}

int ScrambleLinkValue(const char* key, char* text)
{
    std::string k = LinkScrambleBaseKey();
    if (key) {
        const std::size_t n = std::min<std::size_t>(std::strlen(key), 10);
        k.replace(0, n, key, n);
    }
    if (!text)
        return 0;
    for (std::size_t i = 0; text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= '0' && c <= '9') {
            // 20 to 26 places up: '0' .. '9' always land on 'D' .. 'S'.
            unsigned amount = static_cast<unsigned char>(k[i % 10]) % 10;
            if (amount < 3)
                amount += 5;
            text[i] = static_cast<char>(c + 17 + amount);
        } else if (c >= 'A' && c <= 'Z') {
            text[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            text[i] = kSubstitution[c - 'a'];
        }
    }
    return 0;
}

} // namespace ordaxis
