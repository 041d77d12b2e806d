#pragma once
// Daily statistics and bid and ask rows, kept in files beside the history files.
//
// Daily statistics (_NHISDATA, one per trading day) arrive while a bar request is gathered, as
// binary fields (main type 12, sub type 8) or text items (main type 19, sub type 12), and go to
// the registration's ".nhis" file: the table header, the registration's 72-byte image, then
// the records in day order. Bid and ask rows (_D_QQTEBS) of foreign symbols arrive as text
// items (main type 19, sub type 11) and go to the symbol's ".qqt" file.

#include "quonda/basics/bufslot.h"
#include "quonda/history/hisfiles.h"
#include "quonda/history/historyresolver.h"

#include <cstddef>
#include <cstdint>

struct _NHISDATA {
    int64_t Day;          // "clrd", field 37: the day at 00:00:00
    char Mx20[50];        // "mx20", no NUL when full
    uint8_t pad0[6];
    int64_t TMb, TMa, TMc, TMl, TSa, TSb, TSc, TSl, TCl, TmC, MChg, SChg;
    int64_t Sbv, Sav, Cbv, Cav, Fbv, Fav, PMl, PSl, Tiss, Cish, Fhsh;
    double Cilr;
    int64_t VTMb, VTMa, VTMl, VPMl;
    char Rsk[20];
    int32_t Rsk0;
};
static_assert(sizeof(_NHISDATA) == 312);
static_assert(offsetof(_NHISDATA, TMb) == 64 && offsetof(_NHISDATA, TmC) == 136 && offsetof(_NHISDATA, Sbv) == 160);
static_assert(offsetof(_NHISDATA, Fhsh) == 240 && offsetof(_NHISDATA, Cilr) == 248);
static_assert(offsetof(_NHISDATA, VPMl) == 280 && offsetof(_NHISDATA, Rsk) == 288 && offsetof(_NHISDATA, Rsk0) == 308);

struct _D_QQTEBS {
    static constexpr int kParts = 1;
    static constexpr int16_t kType = 15;
    _BUFSLOT Sid;         // row id; in the file its text is the record's stored part
    uint32_t Flags;       // bit 0 ask side, bit 1 clear mark
    uint8_t pad0[4];
    int64_t Tt;           // time of day on the date 1971-01-01
    double Prc;
    int32_t Vol;
    uint8_t FrameByte;    // the byte after the sub type in the frame
    uint8_t pad1[3];
};
static_assert(sizeof(_D_QQTEBS) == 48);
static_assert(offsetof(_D_QQTEBS, Flags) == 16 && offsetof(_D_QQTEBS, Tt) == 24);
static_assert(offsetof(_D_QQTEBS, Prc) == 32 && offsetof(_D_QQTEBS, Vol) == 40 && offsetof(_D_QQTEBS, FrameByte) == 44);

namespace history {

constexpr uint32_t kRowAsk = 1;
constexpr uint32_t kRowClear = 2;

class NHisTable : public Kt_InfoSave<_NHISDATA> {
public:
    NHisTable() : Kt_InfoSave<_NHISDATA>(kHistoryTableType, 0) {}
    const _REGHISHEAD* Blob() const
    {
        return DescriptorLength() == static_cast<int32_t>(sizeof(_REGHISHEAD))
                   ? reinterpret_cast<const _REGHISHEAD*>(Descriptor())
                   : nullptr;
    }
    void SetBlob(const _REGHISHEAD& head) { SetDescriptor(sizeof head, &head); }
};

using BidAskTable = Kt_InfoSave<_D_QQTEBS>;

class DailyStats {
public:
    DailyStats(HistoryFiles& files, HistoryResolver& history) : files(files), history(history) {}

    void SetDecoder(QuoteDecodeFn fn) { decode = fn; }

    // Main type 7 (after the history resolver), main type 12 sub type 8, main type 19 sub type 12.
    void ResolveDailyStatsBinary(const uint8_t* frame, const uint8_t* type, int length);
    void ResolveDailyStatsText(const uint8_t* frame, const uint8_t* type, int length);
    // Stores the rows of one frame; returns the symbol's code and exchange for the announcement.
    void ResolveBidAskRows(const uint8_t* frame, const uint8_t* type, int length, std::string* code, int* exchange);

    // Reads the ".nhis" file named by the table's blob; false when none of that registration.
    bool LoadDailyStats(NHisTable& table);
    bool SaveDailyStats(NHisTable& table);
    bool LoadBidAskRows(BidAskTable& table, int exchange, std::string_view code);
    bool SaveBidAskRows(BidAskTable& table, int exchange, std::string_view code);

    NHisTable& Table() { return stats; }

private:
    bool gathering() const;
    void startOrEnd(const uint8_t* type);
    _NHISDATA* addRecord();
    void dropLaterDays();

    HistoryFiles& files;
    HistoryResolver& history;
    QuoteDecodeFn decode = nullptr;
    NHisTable stats;
};

} // namespace history
