#pragma once
// The records of history and tick registrations.
//
// _HISDATA (88 bytes) is one bar, one tick or one live update; it is written raw into history
// and tick files and read in place by the Aux objects, so its layout is fixed.
//
// _REGHIS is one history or tick registration; its address is the handle (hRegHis). In memory
// it carries real pointers; the 72-byte image that heads its file (_REGHISHEAD) has the same
// layout with the pointer slots written as zeros, since pointers mean nothing in a file.

#include "basic/listbase.h"
#include "quonda/basics/infosave.h"
#include "quonda/basics/records.h"

#include <cstddef>
#include <cstdint>

struct _REGQUOTE;

namespace history {
constexpr int16_t kPeriodTick = 10;
constexpr int16_t kPeriodMinute = 15;
constexpr int16_t kPeriodDay = 16;
constexpr int16_t kPeriodWeek = 17;
constexpr int16_t kPeriodMonth = 18;
constexpr int16_t kHistoryTableType = 9;
constexpr int kCodeSize = 20;
// Flag bits of a record (field 38).
constexpr uint8_t kFlagSide1 = 1;
constexpr uint8_t kFlagKeep = 4;
} // namespace history

struct _HISDATA {
    int64_t Time;        // date and time of day; date only for day, week and month bars
    int64_t SecondDate;  // trading date of the record (field 62)
    double F6;           // field 6
    double F7;           // field 7
    double Open;         // field 1
    double High;         // field 2
    double Low;          // field 3
    double Close;        // field 4; a tick's price
    uint32_t TickVol;    // field 10: volume of this tick or trade
    uint32_t Volume;     // field 8: running volume of the day for ticks and live updates
    uint8_t Flags;       // field 38
    uint8_t pad0[3];
    uint32_t F11;        // field 11; in tick files the running volume of side 0
    uint32_t F12;        // field 12; in tick files the running volume of side 1
    uint32_t F9;         // field 9
};
static_assert(sizeof(_HISDATA) == 88);
static_assert(offsetof(_HISDATA, F6) == 16 && offsetof(_HISDATA, Open) == 32 && offsetof(_HISDATA, Close) == 56);
static_assert(offsetof(_HISDATA, TickVol) == 64 && offsetof(_HISDATA, Volume) == 68);
static_assert(offsetof(_HISDATA, Flags) == 72 && offsetof(_HISDATA, F11) == 76 && offsetof(_HISDATA, F9) == 84);

// The file image of a registration.
#pragma pack(push, 4)
struct _REGHISHEAD {
    uint32_t hInfo;       // pointer slots: 0 in a file
    uint32_t RegQuote;
    uint32_t Self;
    char Symbol[history::kCodeSize];
    uint16_t Exch;
    uint16_t sExch;
    int16_t Period;
    int16_t Gap;
    uint32_t ExcInfo;
    int16_t rType;
    uint8_t Gathering;
    uint8_t pad0;
    int64_t LastTime;     // time of the last record held in the file
    uint8_t ReRequest;
    uint8_t pad1[3];
    int32_t Holders;
    uint32_t LastVolume;
    uint32_t TickBuffer;
};
#pragma pack(pop)
static_assert(sizeof(_REGHISHEAD) == 72);
static_assert(offsetof(_REGHISHEAD, Symbol) == 12 && offsetof(_REGHISHEAD, Exch) == 32);
static_assert(offsetof(_REGHISHEAD, Period) == 36 && offsetof(_REGHISHEAD, ExcInfo) == 40);
static_assert(offsetof(_REGHISHEAD, rType) == 44 && offsetof(_REGHISHEAD, Gathering) == 46);
static_assert(offsetof(_REGHISHEAD, LastTime) == 48 && offsetof(_REGHISHEAD, ReRequest) == 56);
static_assert(offsetof(_REGHISHEAD, Holders) == 60 && offsetof(_REGHISHEAD, LastVolume) == 64);

struct _REGHIS {
    _SINFO* Info = nullptr;
    _REGQUOTE* RegQuote = nullptr;       // holds one kind-0 reference per holder
    _REGHIS* Self = nullptr;
    char Symbol[history::kCodeSize] = {};
    uint16_t Exch = 0;
    uint16_t sExch = 0;
    int16_t Period = 0;
    int16_t Gap = 0;
    _EXCINFODATE* ExcInfo = nullptr;     // the main exchange's information record
    int16_t rType = 0;
    uint8_t Gathering = 0;
    int64_t LastTime = 0;
    uint8_t ReRequest = 0;
    int32_t Holders = 0;
    uint32_t LastVolume = 0;
    ListBase<_HISDATA>* TickBuffer = nullptr; // ticks not yet in the file (period 10 only)

    bool IsTick() const { return Period == history::kPeriodTick; }
    // The file image of the record.
    _REGHISHEAD Head() const;
    // True when a file image names this registration (exchanges, code, period and gap).
    bool Owns(const _REGHISHEAD& head) const;
};

// A table of bars or ticks as its file holds them: no stored parts, the registration's
// image as its descriptor.
class HisTable : public Kt_InfoSave<_HISDATA> {
public:
    HisTable() : Kt_InfoSave<_HISDATA>(history::kHistoryTableType, 0) {}
    // The registration image of the file, or null when the table has none.
    const _REGHISHEAD* Blob() const;
    _REGHISHEAD* Blob();
    void SetBlob(const _REGHISHEAD& head) { SetDescriptor(sizeof head, &head); }
    void DropBlob() { SetDescriptor(0, nullptr); }
    // Empties the table and drops its blob.
    void Reset();
    _HISDATA* Last() const { return GetCount() > 0 ? GetAt(GetCount() - 1) : nullptr; }
};
