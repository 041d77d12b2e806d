#include "wardex/riskscramble.h"

#include <array>

namespace wardex {

namespace {

constexpr char16_t kFirst = u'0', kLast = u']';
constexpr int kAlphabetSize = kLast - kFirst + 1;   // 46
// The characters 48 to 93 in an order of our own; the time turns it into the alphabet of the second.
constexpr std::u16string_view kBase = u"XWYRV0TIJ]1NEG57QZOM:PA@H6LUS;C\\<4FD[KB=9>?238";
static_assert(kBase.size() == kAlphabetSize);
// What an '&' becomes: none of them lies in 48..93 or is a letter, so none can be confused.
constexpr std::u16string_view kAmpersands = u"^_`|~";
constexpr std::u16string_view kTimeKey = u"&TIME=";

int secondOfDay(RiskClock t) { return t.hour * 3600 + t.minute * 60 + t.second; }

bool validTime(RiskClock t)
{
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60;
}

// How far along the base order the alphabet of this second starts. 7 is prime to 46, so every
// second of a minute takes another start; the minute moves it again.
int shiftOf(int second) { return (second * 7 + second / 60 * 3 + 11) % kAlphabetSize; }

char16_t ampersandOf(int second) { return kAmpersands[std::size_t((second / 7) % int(kAmpersands.size()))]; }

std::u16string sixDigits(RiskClock t)
{
    std::u16string out;
    for (int v : {t.hour, t.minute, t.second}) {
        out += char16_t(u'0' + v / 10);
        out += char16_t(u'0' + v % 10);
    }
    return out;
}

} // namespace

std::optional<std::u16string> ScrambleRiskQuery(std::u16string_view query, RiskClock time)
{
    if (!validTime(time) || query.size() + kTimeKey.size() + 6 > kRiskQueryCapacity - 1)
        return std::nullopt;
    const int second = secondOfDay(time);
    const int shift = shiftOf(second);
    std::u16string out;
    out.reserve(kRiskQueryCapacity);
    for (char16_t c : query) {
        if (kAmpersands.find(c) != std::u16string_view::npos)
            return std::nullopt;
        if (c >= kFirst && c <= kLast)
            c = kBase[std::size_t((c - kFirst + shift) % kAlphabetSize)];
        else if (c == u'&')
            c = ampersandOf(second);
        out += c;
    }
    out += kTimeKey;
    out += sixDigits(time);
    return out;
}

std::optional<std::u16string> UnscrambleRiskQuery(std::u16string_view scrambled)
{
    const std::size_t tail = kTimeKey.size() + 6;
    if (scrambled.size() < tail || scrambled.substr(scrambled.size() - tail, kTimeKey.size()) != kTimeKey)
        return std::nullopt;
    std::array<int, 3> v{};
    for (std::size_t i = 0; i < 6; ++i) {
        const char16_t d = scrambled[scrambled.size() - 6 + i];
        if (d < u'0' || d > u'9')
            return std::nullopt;
        v[i / 2] = v[i / 2] * 10 + (d - u'0');
    }
    const RiskClock time{v[0], v[1], v[2]};
    if (!validTime(time))
        return std::nullopt;
    const int second = secondOfDay(time);
    const int shift = shiftOf(second);
    std::u16string out;
    for (char16_t c : scrambled.substr(0, scrambled.size() - tail)) {
        if (c == u'&')
            return std::nullopt;   // a scrambled body carries no '&'
        if (c >= kFirst && c <= kLast) {
            const int at = int(kBase.find(c));
            c = char16_t(kFirst + (at - shift + kAlphabetSize) % kAlphabetSize);
        } else if (c == ampersandOf(second)) {
            c = u'&';
        } else if (kAmpersands.find(c) != std::u16string_view::npos) {
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

} // namespace wardex
