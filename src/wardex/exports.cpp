// The library's three C exports.
#include "wardex/loginscramble.h"
#include "wardex/quotedecoder.h"
#include "wardex/wardex.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

using namespace wardex;

namespace {

// Length of a NUL-terminated field, never reading past its width.
size_t fieldLength(const char* field, size_t width)
{
    return strnlen(field, width);
}

// A field that fills its whole width has no terminating zero and is still copied entire; a shorter
// one ends before its first zero.
std::string fieldText(const char* field, size_t width)
{
    return std::string(field, fieldLength(field, width));
}

// 1000000 + minute * 10000 + second * 100 + milliseconds / 10, from the local time.
uint32_t loginStamp()
{
    using namespace std::chrono;
    // One clock reading supplies the minute, the second and the hundredths, so they belong to the
    // same instant. At 12:34:56.780 the sum is 1000000 + 340000 + 5600 + 78 = 1345678.
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return static_cast<uint32_t>(1000000 + local.tm_min * 10000 + local.tm_sec * 100 + ms / 10);
}

// Runs the shared decoder, which the caller must have set up first, into the shared record array.
// The records stay valid only until the next decode overwrites them; on failure the outputs are
// left untouched.
int32_t decodeLoop(const uint8_t* data, uint32_t length, _QTEFIELD** records, int32_t* count,
                   uint32_t* consumed)
{
    _QTEFIELD* out = recordArray();
    int32_t n = 0;
    const int32_t result = decoder().readFields(data, length, out, n, consumed);
    if (result != kOk) {
        return result;
    }
    *records = out;
    *count = n;
    return kOk;
}

} // namespace

WARDEX_API int32_t MakeLoginCommand(const _LOGININFO* login, const char* extra, uint32_t outLength, char* out)
{
    // Branch may be empty and extra may be null; the other texts are required.
    if (login == nullptr || out == nullptr || fieldLength(login->Username, 24) == 0 ||
        fieldLength(login->Password, 24) == 0 || fieldLength(login->Software, 8) == 0 ||
        fieldLength(login->Company, 16) == 0 || fieldLength(login->Ver, 16) == 0) {
        return kBadArgument;
    }
    std::string company = fieldText(login->Company, 16);
    const std::string branch = fieldText(login->Branch, 16);
    if (!branch.empty()) {
        // Company "ABC" with branch "01" becomes "ABC,01", one more comma-separated part in the
        // text.
        company += "," + branch;
    }
    std::string text = fieldText(login->Username, 24) + "," + fieldText(login->Password, 24) + "," +
                       fieldText(login->Ver, 16) + "," + fieldText(login->Software, 8) + "," + company + ",";
    if (extra != nullptr) {
        const size_t extraLength = std::strlen(extra);
        if (text.size() + extraLength >= static_cast<size_t>(kLoginTextLimit)) {
            return kTextTooLong;
        }
        text += extra;
    }
    // The same stamp must drive the substitution and stand in the frame: its digits go out
    // unscrambled, and the reverse movement needs them.
    const uint32_t stamp = loginStamp();
    ScrambleLoginText(text.data(), kLoginRow, false, stamp);

    char digits[16];
    std::snprintf(digits, sizeof digits, "%08u", stamp);
    std::string frame;
    // Three lead bytes, eight digits and two end bytes make the 13. The stamp has seven digits, so
    // %08u pads it with one zero.
    frame.reserve(text.size() + 13);
    frame += '\xFF';
    frame += '\x06';
    frame += '\x07';
    frame += digits;
    frame += text;
    frame += '\xEF';
    frame += '\xFE';
    if (outLength < frame.size() + 1) {
        return kBufferTooSmall;
    }
    std::memcpy(out, frame.c_str(), frame.size() + 1);
    return kOk;
}

WARDEX_API int32_t QuoteDecode(int32_t selector, int32_t decimals, const uint8_t* data, uint32_t length,
                               _QTEFIELD** records, int32_t* count)
{
    *records = nullptr;
    *count = 0;
    if (data == nullptr || length == 0) {
        return kBadArgument;
    }
    // Only the low byte counts, read as signed: 0x101 gives 1 and row 1, while 0x100 gives 0 and
    // -3 stays negative, both row 0.
    const int8_t low = static_cast<int8_t>(selector & 0xFF);
    const int row = low <= 0 ? 0 : 1;
    if (decimals < 0) {
        // The index 0 is only a start value here, since each long field sets the index from its
        // own descriptor.
        decoder().setup(row, TDecodeQuote::Form::Long, 0);
    } else {
        decoder().setup(row, TDecodeQuote::Form::Compact, decimals > 10 ? 10 : decimals);
    }
    _QTEFIELD* out = nullptr;
    int32_t n = 0;
    const int32_t result = decodeLoop(data, length, &out, &n, nullptr);
    if (result == kOk) {
        *records = out;
        *count = n;
    }
    return result;
}

WARDEX_API int32_t HistoryHeadDecode(const uint8_t* data, uint32_t length, _QTEFIELD** records, int32_t* count,
                                     uint32_t* consumed)
{
    *records = nullptr;
    *count = 0;
    *consumed = 0;
    if (data == nullptr || length == 0) {
        return kBadArgument;
    }
    decoder().setup(0, TDecodeQuote::Form::Compact, 0);
    _QTEFIELD* out = nullptr;
    int32_t n = 0;
    // The decoder writes this only on meeting field 37, so a stream without that field succeeds
    // with 0 consumed.
    uint32_t used = 0;
    const int32_t result = decodeLoop(data, length, &out, &n, &used);
    if (result == kOk) {
        *records = out;
        *count = n;
        *consumed = used;
    }
    return result;
}
