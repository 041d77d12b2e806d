#pragma once
// The quote stream codec: builds the quote server's login frame and decodes the tagged binary
// quote fields that the server sends inside its frames. Shared library libWardex.so with plain
// C exports; the data centre loads it by file name and resolves the exports by name.

#include <cstdint>

#pragma pack(push, 1)

// The user's login record: six fixed-width 8-bit texts in the system code page, each
// NUL-terminated within its width.
struct _LOGININFO {
    char Username[24];
    char Password[24];
    char Software[8];
    char Ver[16];
    char Company[16];
    char Branch[16];
};
static_assert(sizeof(_LOGININFO) == 104);

// One decoded field: either an integer (Double all bits set) or a scaled double (Integer -1).
struct _QTEFIELD {
    int16_t Id;
    uint8_t Filler[2]; // always 0xFF 0xFF
    int32_t Integer;
    double Double;
};
static_assert(sizeof(_QTEFIELD) == 16);

#pragma pack(pop)

#if defined(WARDEX_BUILDING)
#define WARDEX_API extern "C" __attribute__((visibility("default")))
#else
#define WARDEX_API extern "C"
#endif

namespace wardex {
constexpr int kMaxRecords = 128;        // size of the record array; at most 127 come back
constexpr int kLoginTextLimit = 240;    // login text plus extra text must stay below this
constexpr int kLoginRow = 1;            // row of the substitution table the login uses

// Results.
constexpr int32_t kOk = 0;
constexpr int32_t kBadArgument = 1;      // empty mandatory field, null pointer, empty data
constexpr int32_t kBufferTooSmall = 2;
constexpr int32_t kTextTooLong = 3;
constexpr int32_t kDecodeError = 4;
constexpr int32_t kTooManyFields = 5;
} // namespace wardex

// Builds the login frame 0xFF 6 7 <8 digits> <scrambled text> 0xEF 0xFE and a NUL into out.
WARDEX_API int32_t MakeLoginCommand(const _LOGININFO* login, const char* extra, uint32_t outLength,
                                    char* out);

// Decodes a stream of fields. selector: low byte, signed (negative -> 0, >= 2 -> 1);
// decimals < 0 selects the long field form. On success *records is the library's array.
WARDEX_API int32_t QuoteDecode(int32_t selector, int32_t decimals, const uint8_t* data, uint32_t length,
                               _QTEFIELD** records, int32_t* count);

// Decodes compact fields up to and including field 37; *consumed is the length up to it, or 0.
WARDEX_API int32_t HistoryHeadDecode(const uint8_t* data, uint32_t length, _QTEFIELD** records,
                                     int32_t* count, uint32_t* consumed);

// Function types for callers that resolve the exports by name.
using MakeLoginCommandFn = int32_t (*)(const _LOGININFO*, const char*, uint32_t, char*);
using QuoteDecodeFn = int32_t (*)(int32_t, int32_t, const uint8_t*, uint32_t, _QTEFIELD**, int32_t*);
using HistoryHeadDecodeFn = int32_t (*)(const uint8_t*, uint32_t, _QTEFIELD**, int32_t*, uint32_t*);
