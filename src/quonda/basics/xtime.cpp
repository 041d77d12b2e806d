/*
 * Converts between packed decimal dates and epoch seconds, finds or creates update-time entries,
 * and lays out the byte frames that carry an update time to the server. The three frame builders
 * share one shape: four header bytes, then text appended through put, then the two end bytes from
 * close. The room put holds back is what lets close write without a check. ParseXTime goes through
 * LocalTime and BuildBasicsRequest through FormatXTime, so the times here follow the process's
 * local time zone.
 */
#include "quonda/basics/xtime.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace basics {

int64_t LocalTime(int64_t date, int64_t time)
{
    if (date <= 0)
        return 0;
    std::tm tm{};
    // The parts are cut out by decimal position: 20240315 becomes 2024 - 1900 = 124, 3 - 1 = 2 and
    // 15, the offsets std::tm uses.
    tm.tm_year = static_cast<int>(date / 10000) - 1900;
    tm.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    tm.tm_mday = static_cast<int>(date % 100);
    tm.tm_hour = static_cast<int>(time / 10000);
    tm.tm_min = static_cast<int>(time / 100 % 100);
    tm.tm_sec = static_cast<int>(time % 100);
    // -1 leaves it to mktime to decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    // mktime would roll month 13 into the next year instead of failing, so the ranges are tested
    // first.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31)
        return 0;
    const std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(t);
}

std::string FormatXTime(int64_t time, bool dateOnly)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return {};
    char buf[32];
    const size_t n = std::strftime(buf, sizeof buf, dateOnly ? "%Y%m%d" : "%Y%m%d%H%M%S", &tm);
    return std::string(buf, n);
}

int64_t ParseXTime(std::string_view text)
{
    // Reading stops at the first non-digit, and an empty text gives 0.
    auto digits = [](std::string_view s) {
        int64_t v = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                break;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    // "20240315093000" splits into 20240315 and 93000; a text of eight characters or fewer gets
    // midnight.
    return LocalTime(digits(text.substr(0, 8)), text.size() > 8 ? digits(text.substr(8, 6)) : 0);
}

_LXTIME* FindXTime(Kt_InfoSave<_LXTIME>& xtime, int mainType, int subType, int key, const void* extra, int extraLength)
{
    // Set even when an existing entry is found, since the caller receives a pointer it can write
    // through.
    xtime.SetChanged();
    const bool withExtra = extra != nullptr && extraLength > 0;
    for (int i = 0; i < xtime.GetCount(); ++i) {
        _LXTIME* e = xtime.GetAt(i);
        if (e->MainType != mainType || e->SubType != subType || e->Key != key)
            continue;
        if (!withExtra)
            return e;
        // The stored length is one more than the caller's, so two extra bytes match an entry of
        // length 3.
        if (e->Extra.length == extraLength + 1 && std::memcmp(e->Extra.data, extra, static_cast<size_t>(extraLength)) == 0)
            return e;
    }
    _LXTIME* e = xtime.Add();
    e->MainType = static_cast<uint8_t>(mainType);
    e->SubType = static_cast<uint8_t>(subType);
    e->Key = static_cast<int16_t>(key);
    if (withExtra)
        xtime.SetPart(-1, 0, static_cast<size_t>(extraLength), extra);
    return e;
}

namespace {

// Appends text to a frame under construction, keeping room for the closing EF FE.
bool put(uint8_t* buffer, int& n, std::string_view text)
{
    // With n = 4 up to 254 bytes fit. The test on n comes first, because a negative difference
    // cast to size_t would look like ample room.
    if (n < 0 || n > kRequestBuffer - 2 || text.size() > static_cast<size_t>(kRequestBuffer - 2 - n))
        return false;
    std::copy(text.begin(), text.end(), buffer + n);
    n += static_cast<int>(text.size());
    return true;
}

int close(uint8_t* buffer, int n)
{
    buffer[n++] = 0xEF;
    buffer[n++] = 0xFE;
    return n;
}

} // namespace

int BuildBasicsRequest(uint8_t* buffer, uint8_t exch, int64_t time, uint16_t sexc, uint8_t subType, bool shortForm)
{
    int n = 0;
    buffer[n++] = 0xFF;
    buffer[n++] = 0x09;
    buffer[n++] = exch;
    buffer[n++] = subType;
    // Time 0 is sent as "0", not as the formatted date of 1970.
    const std::string when = time != 0 ? FormatXTime(time, shortForm) : std::string("0");
    if (!(shortForm ? put(buffer, n, when) : put(buffer, n, "xtime=" + when + ",")))
        return 0;
    if (sexc != kAnySubExchange && !put(buffer, n, "sexc=" + std::to_string(sexc) + ","))
        return 0;
    return close(buffer, n);
}

int BuildXTimeRequest(const char* value, uint8_t* buffer)
{
    int n = 0;
    buffer[n++] = 0xFF;
    buffer[n++] = 0x09;
    buffer[n++] = 0x01;
    buffer[n++] = 0x0D;
    // The value is cut to 247 characters, so the frame stays within its 260 bytes.
    std::string v = value != nullptr && *value != 0 ? value : "0";
    // 4 header bytes + 6 for "xtime=" + 247 + 1 comma + 2 end bytes = 260.
    if (v.size() > 247)
        v.resize(247);
    const std::string text = "xtime=" + v + ",";
    if (!put(buffer, n, text))
        return 0;
    return close(buffer, n);
}

int BuildRefreshRequest(const _LXTIME& entry, uint8_t* buffer)
{
    int n = 0;
    buffer[n++] = 0xFF;
    buffer[n++] = 0x09;
    buffer[n++] = static_cast<uint8_t>(entry.Key & 0xFF);
    buffer[n++] = entry.SubType;
    // The results of put need no test here: the longest frame is 4 + 8 + 11 ("sexc=65535,") + 2 =
    // 25 bytes.
    put(buffer, n, "xtime=0,");
    // A symbols entry kept for a sub exchange (its extra bytes) asks for that board again;
    // without the item the board's symbols would all be lost at the next commit.
    if (entry.SubType == 16 && entry.Extra.Size() == sizeof(uint16_t)) {
        uint16_t sexc;
        // Copied bytewise, so the extra bytes need no alignment.
        std::memcpy(&sexc, entry.Extra.data, sizeof sexc);
        put(buffer, n, "sexc=" + std::to_string(sexc) + ",");
    }
    return close(buffer, n);
}

} // namespace basics
