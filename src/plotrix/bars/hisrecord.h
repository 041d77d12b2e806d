#pragma once
// The data centre's 88-byte history and tick record, seen through the fields a chart reads,
// and the chart's draw-line table entry. Both cross component borders as raw arrays, so their
// layouts are fixed.

#include <cstddef>
#include <cstdint>

namespace plotrix {

#pragma pack(push, 1)
struct ChartHisRecord {
    int64_t Time;        // seconds since 1970
    int64_t Date;        // trading date of the record
    uint8_t Reserved0[16];
    double Open;
    double High;
    double Low;
    double Close;        // for a tick: its price
    uint32_t TickVolume; // volume of the last trade
    uint32_t Volume;
    uint8_t Flags;       // kNoMerge: not to be merged into the last bar
    uint8_t Reserved1[11];
    uint32_t Extra;
};
#pragma pack(pop)
static_assert(sizeof(ChartHisRecord) == 88);
static_assert(offsetof(ChartHisRecord, Open) == 32);
static_assert(offsetof(ChartHisRecord, TickVolume) == 64);
static_assert(offsetof(ChartHisRecord, Flags) == 72);
static_assert(offsetof(ChartHisRecord, Extra) == 84);

inline constexpr uint8_t kHisNoMerge = 4;

// One entry of the draw-line table: a bar's prices and its start as 64-bit seconds (0 when
// the bar has no time).
struct _DRAWLINEDATA {
    double Open;
    double High;
    double Low;
    double Close;
    int64_t Time;
};
static_assert(sizeof(_DRAWLINEDATA) == 40);

} // namespace plotrix
