/*
 * Collects the comma-ended items as text first, so the frame can be reserved at its exact size and
 * filled in one pass.
 */
#include "quonda/quotes/registerframe.h"

#include "quonda/basics/records.h"

#include <string>

namespace quotes {

std::vector<uint8_t> BuildRegisterFrame(std::string_view code, int16_t mainExchange, uint16_t subExchange, int kind,
                                        bool closing)
{
    std::string items(code);
    items += closing ? ",-1," : ",0,";
    if (kind != kNoKind)
        items += "ba5=" + std::to_string(kind) + ",";
    // Code ABC, kind 1, sub exchange 2: "ABC,0,ba5=1,sexc=2,".
    if (subExchange != basics::kAnySubExchange)
        items += "sexc=" + std::to_string(subExchange) + ",";

    std::vector<uint8_t> frame;
    frame.reserve(items.size() + 5);
    frame.push_back(0xFF);
    frame.push_back(1);
    // The high byte is dropped: 0x0102 goes out as 2.
    frame.push_back(static_cast<uint8_t>(mainExchange & 0xFF));
    frame.insert(frame.end(), items.begin(), items.end());
    frame.push_back(0xEF);
    frame.push_back(0xFE);
    return frame;
}

} // namespace quotes
