/*
 * Builds request frames in a buffer the caller owns. Each builder puts its fields into a string
 * and picks four head bytes; finish joins the two, adds the closing 0xEF 0xFE and returns the
 * frame's length. The buffer needs room for six bytes more than the text.
 */
#include "quonda/requests.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace quonda {
namespace {

int finish(uint8_t* buffer, const std::string& text, const uint8_t head[4])
{
    std::memcpy(buffer, head, 4);
    std::memcpy(buffer + 4, text.data(), text.size());
    const int n = 4 + static_cast<int>(text.size());
    buffer[n] = 0xEF;
    buffer[n + 1] = 0xFE;
    return n + 2;
}

} // namespace

int BuildBasicsRequest(uint8_t* buffer, uint8_t exchange, int64_t updateTime, uint16_t subExchange,
                       uint8_t subType, bool shortForm)
{
    std::string time = "0";
    if (updateTime != 0) {
        const std::time_t t = static_cast<std::time_t>(updateTime);
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, shortForm ? "%Y%m%d" : "%Y%m%d%H%M%S", &local);
        time = text;
    }
    std::string body = shortForm ? time : "xtime=" + time + ",";
    if (subExchange != kNoSubExchange) body += "sexc=" + std::to_string(subExchange) + ",";
    const uint8_t head[4] = {0xFF, 0x09, exchange, subType};
    return finish(buffer, body, head);
}

int BuildXTimeRequest(const char* value, uint8_t* buffer)
{
    std::string v = value != nullptr && *value != '\0' ? value : "0";
    // The longest frame is 260 bytes: 6 for "xtime=", 247 for the value, 1 for the comma and the 6
    // that finish adds.
    if (v.size() > 247) v.resize(247);
    const uint8_t head[4] = {0xFF, 0x09, 0x01, 0x0D};
    return finish(buffer, "xtime=" + v + ",", head);
}

} // namespace quonda
