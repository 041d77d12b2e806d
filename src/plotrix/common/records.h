#pragma once
// The byte-exact records the quote panels keep and write to their files: the 80-byte quote
// cell (also the price-format record), the 96-byte column entry, the 136-byte row symbol and
// the background colour pair. Column files and report files hold them as they are in memory,
// so their layouts are part of those formats.

#include "platform/gdi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace plotrix {

// No value for an integer cell.
constexpr int64_t kNoInteger = -1;
// A price cell holding this is a market-price order.
constexpr double kMarketPrice = 1.7976931348623157e308;

enum CellKind : uint8_t { kPriceCell = 0, kIntegerCell = 1, kTimeCell = 2, kTextCell = 3 };

// Change state of a cell: set by an update, marked shown when drawn, cleared when the flash ends.
enum ChangeState : uint8_t { kUnchanged = 0, kRose = 1, kFell = 2, kRoseShown = 3, kFellShown = 4 };

#pragma pack(push, 1)
struct SystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};
static_assert(sizeof(SystemTime) == 16);

// The year of a time cell with no value; year 0 marks a time of day.
constexpr uint16_t kNoTimeYear = 9999;

struct _QUOTEDATAN_S {
    int32_t nFieldID = 0;
    int32_t unused = 0;
    union Value {
        double price;
        int64_t integer;
        SystemTime time;
        char16_t text[32];
    } value{};
    uint8_t chState = kUnchanged;
    uint8_t decimals = 0;
    uint8_t fracDigits = 0;
    uint8_t fracDenominator = 0;
    uint8_t kind = kPriceCell;
    uint8_t padding[3] = {};
};
static_assert(sizeof(_QUOTEDATAN_S) == 80);

// One column of the quote list: what it shows and with which fonts and colours (indexes into
// the panel's lists; an index out of range means entry 0).
struct _FIELDN {
    char16_t title[30] = {};
    int32_t fieldId = 0;
    uint8_t titleFont = 0;
    uint8_t cellFont = 0;
    uint8_t changedFont = 0;
    uint8_t titleColor = 0;
    uint8_t titlePair = 0;
    uint8_t titlePair2 = 0;
    uint8_t cellColor = 0;
    uint8_t riseColor = 0;
    uint8_t fallColor = 0;
    uint8_t oddPair = 0;
    uint8_t evenPair = 0;
    uint8_t rosePair = 0;
    uint8_t fellPair = 0;
    uint8_t hotPair = 0;
    uint8_t selectedPair = 0;
    uint8_t compareClose = 0;
    uint8_t flash = 0;
    uint8_t changeBar = 0;
    uint8_t reserved82 = 0;
    uint8_t arrowMode = 0;
    uint8_t reserved84 = 0;
    uint8_t centred = 0; // byte 85: 2 once the panel centred on a price
    uint8_t kind = kPriceCell;
    uint8_t padding87 = 0;
    int32_t width = 0;
    uint8_t hidden = 0;
    uint8_t padding93[3] = {};
};
static_assert(sizeof(_FIELDN) == 96);

struct _SYMLISTA {
    char16_t symbol[30] = {};
    char16_t name[30] = {};
    uint16_t exch = 0;
    uint16_t sExch = 0;
    uint8_t unused[4] = {};
    int64_t hInfo = 0;
};
static_assert(sizeof(_SYMLISTA) == 136);

// A vertical gradient: first colour at the top, second at the bottom.
struct _DCOLOR {
    platform::COLORREF first = 0;
    platform::COLORREF second = 0;
};
static_assert(sizeof(_DCOLOR) == 8);
#pragma pack(pop)

// The colour and background indexes every column starts with in the default skin: text in
// colour 0, rises 1 and falls 2; rose and fell backgrounds 9 and 10, hot cell 7, selected row 8.
inline void SetDefaultColourIndexes(_FIELDN& c)
{
    c.cellColor = 0;
    c.riseColor = 1;
    c.fallColor = 2;
    c.rosePair = 9;
    c.fellPair = 10;
    c.hotPair = 7;
    c.selectedPair = 8;
}

// Copies text into a fixed UTF-16 field, cut to leave room for the terminator.
template <size_t N>
void copyText(char16_t (&field)[N], std::u16string_view text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n * sizeof(char16_t));
    std::memset(field + n, 0, (N - n) * sizeof(char16_t));
}

// The text of a fixed field, up to its terminator or its end (a damaged field has none).
template <size_t N>
std::u16string_view fieldText(const char16_t (&field)[N])
{
    size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return {field, n};
}

} // namespace plotrix

static_assert(offsetof(plotrix::_FIELDN, fieldId) == 60 && offsetof(plotrix::_FIELDN, selectedPair) == 78 &&
              offsetof(plotrix::_FIELDN, kind) == 86 && offsetof(plotrix::_FIELDN, width) == 88 &&
              offsetof(plotrix::_FIELDN, hidden) == 92);
static_assert(offsetof(plotrix::_QUOTEDATAN_S, value) == 8 && offsetof(plotrix::_QUOTEDATAN_S, chState) == 72 &&
              offsetof(plotrix::_QUOTEDATAN_S, kind) == 76);
static_assert(offsetof(plotrix::_SYMLISTA, exch) == 120 && offsetof(plotrix::_SYMLISTA, hInfo) == 128);
