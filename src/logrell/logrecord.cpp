/*
 * Packs log text into length-prefixed records and checks finished ones. Builders and check share
 * one layout: packed head, text, closing NUL, with the length field counting all of it.
 */
#include "logrell/logrecord.h"

#include <algorithm>

std::string BuildLogLineRecord(std::string_view text, uint32_t processId, uint32_t threadId)
{
    text = text.substr(0, std::min<size_t>(text.size(), kLogLineMaxText));
    LogLineHead head{};
    head.head.type = kLogRecordLine;
    // "abc" gives 3 + 13 = 16; the cut above keeps the sum at 2052 or less, well within 16 bits.
    head.head.length = static_cast<uint16_t>(text.size() + kLogLineOverhead);
    head.processId = processId;
    head.threadId = threadId;
    std::string record(reinterpret_cast<const char*>(&head), sizeof(head));
    record.append(text);
    record.push_back('\0');
    return record;
}

std::string BuildLogStatusRecord(std::string_view text)
{
    // A status text is short and fixed; the length field holds any of them.
    LogRecordHead head{kLogRecordStatus, static_cast<uint16_t>(text.size() + kLogRecordHeadSize + 1)};
    std::string record(reinterpret_cast<const char*>(&head), sizeof(head));
    record.append(text);
    record.push_back('\0');
    return record;
}

bool IsValidLogRecord(const void* record, int length)
{
    if (length < kLogRecordHeadSize)
        return false;
    LogRecordHead head;
    std::memcpy(&head, record, sizeof(head));
    if (head.length != length)
        return false;
    if (head.type != kLogRecordLine)
        return true;
    if (length < kLogLineOverhead)
        return false;
    const char* text = static_cast<const char*>(record) + sizeof(LogLineHead);
    const size_t textBytes = static_cast<size_t>(length) - sizeof(LogLineHead);
    // The first NUL must be the last byte: length 16 leaves 4 text bytes, so it must sit at index
    // 3. With no NUL, memchr returns null and the comparison fails.
    return std::memchr(text, '\0', textBytes) == text + textBytes - 1;
}
