#pragma once
// The chart bar: one record of the bar array that every K-line-family pane reads.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plotrix {

// Calendar time of a bar start in local time, field for field as the 16-byte system time record.
struct BarTime {
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t DayOfWeek = 0;
    uint16_t Day = 0;
    uint16_t Hour = 0;
    uint16_t Minute = 0;
    uint16_t Second = 0;
    uint16_t Milliseconds = 0;
};
static_assert(sizeof(BarTime) == 16);

// One chart bar, 72 bytes, laid out as hosts hand it over in arrays.
struct _KLINEDATA {
    double Open;     // NaN when missing
    double High;     // NaN when missing
    double Low;      // NaN when missing
    double Close;    // NaN: the bar has no data yet; ends every walk over the bars
    double Amount;   // turnover; all bits set when the volume is missing
    uint32_t Volume; // 0xFFFFFFFF when missing
    uint8_t Trend;   // 0 close above open, 1 below, 2 equal
    uint8_t Pad0;
    BarTime Time;    // a year below 1900 means no time
    uint16_t Pad1;
    uint32_t Extra;  // written by the indicator facade only
    uint32_t Pad2;
};
static_assert(sizeof(_KLINEDATA) == 72);
static_assert(alignof(_KLINEDATA) == 8);
static_assert(offsetof(_KLINEDATA, Amount) == 32);
static_assert(offsetof(_KLINEDATA, Volume) == 40);
static_assert(offsetof(_KLINEDATA, Trend) == 44);
static_assert(offsetof(_KLINEDATA, Time) == 46);
static_assert(offsetof(_KLINEDATA, Extra) == 64);

inline constexpr uint32_t kMissingVolume = 0xFFFFFFFFu;
inline constexpr uint64_t kMissingAmountBits = 0xFFFFFFFFFFFFFFFFull;

enum BarTrend : uint8_t { TrendUp = 0, TrendDown = 1, TrendFlat = 2 };

// Trend byte of a bar with the given open and close.
uint8_t barTrend(double open, double close);

// A double becoming a volume: truncated toward zero to 32 bits (out-of-range values saturate).
uint32_t volumeFromDouble(double v);

// The amount value that marks a missing volume (all 64 bits set).
double missingAmount();
bool isMissingAmount(double amount);

// Whether the bar carries data (its close is a number).
inline bool barHasData(const _KLINEDATA& bar) { return !std::isnan(bar.Close); }

// Volume as the calculations use it: the missing marker, and any value that is negative
// when read as a signed 32-bit number, count as 0.
inline uint32_t usableVolume(uint32_t v) { return static_cast<int32_t>(v) < 0 ? 0u : v; }

// Seconds since the epoch of a bar time read as local time; 0 when the year is below 1900
// or the time is not a valid calendar time.
int64_t barTimeToTime64(const BarTime& t);

// Local calendar time of 64-bit seconds; false (output unchanged) when it cannot be converted.
bool time64ToBarTime(int64_t t, BarTime& out);

} // namespace plotrix
