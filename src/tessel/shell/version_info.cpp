/*
 * Searches an ini section for the first stored name whose number matches a language, with the
 * count read from the same section and the keys built by the caller.
 */
#include "tessel/shell/version_info.h"

#include "platform/profile.h"

#include <QString>

namespace tessel {

namespace {

constexpr std::size_t kEntryNameBytes = 40;
constexpr std::size_t kCountChars = 11;   // 10 characters and the terminator

} // namespace

int leadingDecimal(std::u16string_view text)
{
    long value = 0;
    for (char16_t c : text) {
        // The limit is tested before the multiplication, so the result fits an int: 100000000 may
        // still take a digit, up to 1000000009, while 2000000001 stops after nine digits as
        // 200000000.
        if (c < u'0' || c > u'9' || value > 100'000'000)
            break;
        value = value * 10 + (c - u'0');
    }
    return static_cast<int>(value);
}

int versionEntryLanguage(std::uint16_t lcid)
{
    return leadingDecimal(QString::number(lcid, 16).toStdU16String());
}

int versionEntryCount(const std::string& ini)
{
    return leadingDecimal(platform::profile::readString(ini, u"versionInfo", u"Count", u"0", kCountChars));
}

std::optional<std::u16string> findVersionEntry(const std::string& ini, int count,
                                               const std::function<std::u16string(int)>& entryKey, int language)
{
    for (int i = 0; i < count; ++i) {
        char16_t name[kEntryNameBytes / 2] = {};
        if (!platform::profile::readStruct(ini, u"versionInfo", entryKey(i), name, sizeof name))
            continue;
        // A stored value may fill all 40 bytes; ending it at the twentieth character keeps the
        // string constructor inside the array.
        name[kEntryNameBytes / 2 - 1] = 0;
        const std::u16string text(name);
        const std::size_t x = text.rfind(u'x');
        // A name without an 'x' is read from its start.
        const std::u16string_view suffix = x == std::u16string::npos ? std::u16string_view(text)
                                                                      : std::u16string_view(text).substr(x + 1);
        if (leadingDecimal(suffix) == language)
            return text;
    }
    return std::nullopt;
}

} // namespace tessel
