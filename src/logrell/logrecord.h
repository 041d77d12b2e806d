#pragma once
// The records of the log server's protocol. Every record starts with a 4-byte head {type, total
// length including the head}; integers are little-endian.
//
//   type 1       a logger's line: u32 process id, u32 thread id, the text and its NUL
//   type 0x0100  the server's own status line: the text and its NUL
//   length 4     no body: the server's keep-alive (4 zero bytes); skipped when a client sends it

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "records are written in host order");

#pragma pack(push, 1)
struct LogRecordHead {
    uint16_t type;
    uint16_t length;
};
struct LogLineHead {
    LogRecordHead head;
    uint32_t processId;
    uint32_t threadId;
};
#pragma pack(pop)
static_assert(sizeof(LogRecordHead) == 4);
static_assert(sizeof(LogLineHead) == 12);

inline constexpr uint16_t kLogRecordLine = 1;
inline constexpr uint16_t kLogRecordStatus = 0x0100;
inline constexpr int kLogRecordHeadSize = sizeof(LogRecordHead);
// Head, ids and the text's NUL.
inline constexpr int kLogLineOverhead = sizeof(LogLineHead) + 1;
// The longest text a logger sends in one record; longer lines are cut.
inline constexpr int kLogLineMaxText = 2039;

// A logger's line record; the text is cut at kLogLineMaxText bytes.
std::string BuildLogLineRecord(std::string_view text, uint32_t processId, uint32_t threadId);
// A server status record of the text.
std::string BuildLogStatusRecord(std::string_view text);

// Whether a whole record (head included, length taken from its head) is well-formed: its
// length covers its head, and a line record holds ids and exactly one NUL, as its last byte.
bool IsValidLogRecord(const void* record, int length);
