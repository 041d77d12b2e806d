#pragma once
// The records of the basics tables, as the quote server describes exchanges, symbols,
// contracts, price steps, trading sessions, quote groups, ex-rights events and quote ids, and
// the xtime entries that remember when each table was last updated.
//
// These layouts are read in place by the other components through handles (an hInfo is the
// address of a _SINFO, an hClassify that of a _QTEGRP) and are the record images of the basics
// cache files, so every size and offset is fixed. The first kParts members of a record are
// buffer slots; the table that holds the record owns and frees their bytes.
//
// Texts are 8-bit in the system code page. Dates are 64-bit local times in seconds since 1970
// (0 = not given). State bytes: 0 committed, 1 added, 2 updated, 3 to be deleted.

#include "quonda/basics/bufslot.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace basics {
enum RecordState : uint8_t { kCommitted = 0, kAdded = 1, kUpdated = 2, kToDelete = 3 };
constexpr uint16_t kAnySubExchange = 0xFFFF;
} // namespace basics

// Xtime entry: one per requested basics table and key.
struct _LXTIME {
    static constexpr int kParts = 1;
    static constexpr int16_t kType = 4;
    _BUFSLOT Extra;    // extra key bytes, most often empty
    uint8_t MainType;
    uint8_t SubType;
    int16_t Key;       // exchange; 0 for exchange names, 1 for contracts
    uint8_t pad0[4];
    int64_t XTime;     // update time as the server last reported it
    int64_t AXTime;    // previous update time
    int64_t Count;     // records added by the last update
};
static_assert(sizeof(_LXTIME) == 48);
static_assert(offsetof(_LXTIME, MainType) == 16 && offsetof(_LXTIME, Key) == 18);
static_assert(offsetof(_LXTIME, XTime) == 24 && offsetof(_LXTIME, Count) == 40);

// Exchange information: one per exchange.
struct _EXCINFODATE {
    static constexpr int kParts = 0;
    static constexpr int16_t kType = 1;
    int16_t Exch;
    uint8_t pad0[6];
    int64_t AppDate;      // current trading date
    int64_t LastDate;
    uint8_t Flag;
    uint8_t pad1[7];
    int64_t ServerOffset; // seconds
    int64_t RunDate;
    uint8_t Clr;
    int8_t Tz;            // 127 when not given
    uint8_t pad2[6];
    int64_t TDate;
    int64_t ClrdDate;
    uint8_t State;
    uint8_t pad3[7];
};
static_assert(sizeof(_EXCINFODATE) == 80);
static_assert(offsetof(_EXCINFODATE, AppDate) == 8 && offsetof(_EXCINFODATE, Flag) == 24);
static_assert(offsetof(_EXCINFODATE, ServerOffset) == 32 && offsetof(_EXCINFODATE, RunDate) == 40);
static_assert(offsetof(_EXCINFODATE, Clr) == 48 && offsetof(_EXCINFODATE, Tz) == 49);
static_assert(offsetof(_EXCINFODATE, TDate) == 56 && offsetof(_EXCINFODATE, ClrdDate) == 64);
static_assert(offsetof(_EXCINFODATE, State) == 72);

// Exchange name.
struct _EXCNAME {
    static constexpr int kParts = 1;
    static constexpr int16_t kType = 2;
    _BUFSLOT Name;
    int16_t Exch;
    int16_t SExch;     // -1 when not given
    int8_t TmZone;     // hours
    uint8_t pad0[3];
    int32_t Seq;
    uint8_t State;
    uint8_t pad1[3];
};
static_assert(sizeof(_EXCNAME) == 32);
static_assert(offsetof(_EXCNAME, Exch) == 16 && offsetof(_EXCNAME, TmZone) == 20);
static_assert(offsetof(_EXCNAME, Seq) == 24 && offsetof(_EXCNAME, State) == 28);

// Quote group (the record behind an hClassify).
struct _QTEGRP {
    static constexpr int kParts = 4;
    static constexpr int16_t kType = 3;
    _BUFSLOT Cn;       // group name
    _BUFSLOT Cmt;
    _BUFSLOT Sset;
    _BUFSLOT Udlystk;
    int16_t Exch;
    int16_t GrpTp;
    int32_t SGrp;
    int32_t GrpId;
    int32_t QteTp;
    int32_t Seq;       // the working table is kept sorted by it
    int32_t FCode;
    uint8_t State;
    uint8_t pad0[3];
};
static_assert(sizeof(_QTEGRP) == 92);
static_assert(offsetof(_QTEGRP, Exch) == 64 && offsetof(_QTEGRP, SGrp) == 68);
static_assert(offsetof(_QTEGRP, Seq) == 80 && offsetof(_QTEGRP, State) == 88);

// One settlement month of a symbol's "setm" list.
struct _KTSETM {
    int32_t Setm;
    uint16_t SetmAux;
    uint8_t pad0[2];
};
static_assert(sizeof(_KTSETM) == 8);

// Symbol (the record behind an hInfo).
struct _SINFO {
    static constexpr int kParts = 10;
    static constexpr int16_t kType = 5;
    _BUFSLOT Symbol;
    _BUFSLOT Name;
    _BUFSLOT Comn;     // commodity, key of _STKR
    _BUFSLOT Rsts;
    _BUFSLOT Tsts;
    _BUFSLOT Deri;
    _BUFSLOT Poc;      // 'P' or 'C' first: a put or a call
    _BUFSLOT Setm;     // _KTSETM pairs
    _BUFSLOT ESno;
    _BUFSLOT Cnt;      // the record's own text
    uint16_t Exch;
    uint16_t sExch;    // 0xFFFF when not given
    uint8_t pad0[4];
    double Wght;
    int32_t Grp;
    int32_t Flag;      // negative deletes the symbol
    int64_t Ldate;
    int32_t PrcTp;
    int32_t Unit;
    double Eprc;
    int32_t fpDeciamlPoint;
    uint8_t State;
    uint8_t pad1[3];
};
static_assert(sizeof(_SINFO) == 216);
static_assert(offsetof(_SINFO, Cnt) == 144 && offsetof(_SINFO, Exch) == 160);
static_assert(offsetof(_SINFO, sExch) == 162 && offsetof(_SINFO, Wght) == 168);
static_assert(offsetof(_SINFO, Grp) == 176 && offsetof(_SINFO, Flag) == 180);
static_assert(offsetof(_SINFO, Ldate) == 184 && offsetof(_SINFO, PrcTp) == 192);
static_assert(offsetof(_SINFO, Unit) == 196 && offsetof(_SINFO, Eprc) == 200);
static_assert(offsetof(_SINFO, fpDeciamlPoint) == 208 && offsetof(_SINFO, State) == 212);

// Second symbol record.
struct _SINFO2 {
    static constexpr int kParts = 5;
    static constexpr int16_t kType = 6;
    _BUFSLOT Symbol;
    _BUFSLOT Sinf;
    _BUFSLOT Scgp;
    _BUFSLOT Rsno;     // related codes separated by ':'
    _BUFSLOT Cnt;
    uint16_t Exch;
    uint16_t sExch;
    uint32_t Issue;    // 0xFFFFFFFF when not given
    double Eprc2;      // all bits set when not given
    double Eratio;     // all bits set when not given
    uint8_t State;
    uint8_t pad0[7];
};
static_assert(sizeof(_SINFO2) == 112);
static_assert(offsetof(_SINFO2, Exch) == 80 && offsetof(_SINFO2, Issue) == 84);
static_assert(offsetof(_SINFO2, Eprc2) == 88 && offsetof(_SINFO2, Eratio) == 96);
static_assert(offsetof(_SINFO2, State) == 104);

// Contract of a commodity.
struct _STKR {
    static constexpr int kParts = 5;
    static constexpr int16_t kType = 13;
    _BUFSLOT Comn;     // commodity code (a symbol's Comn)
    _BUFSLOT Name2;
    _BUFSLOT Text;
    _BUFSLOT Curr;
    _BUFSLOT Udlystk;
    uint16_t Exch;
    uint16_t sExch;
    int16_t Num4;
    int16_t Num5;
    uint16_t Tp;
    int16_t Num9;
    uint8_t pad0[4];
    double Bet;
    int16_t Seq;
    uint8_t pad1[6];
    double Cmr;
    double Mcmr;
    double Fmr;
    int64_t Date;      // also the contracts' update time
    uint8_t State;
    uint8_t pad2[7];
};
static_assert(sizeof(_STKR) == 152);
static_assert(offsetof(_STKR, Exch) == 80 && offsetof(_STKR, Tp) == 88 && offsetof(_STKR, Num9) == 90);
static_assert(offsetof(_STKR, Bet) == 96 && offsetof(_STKR, Seq) == 104 && offsetof(_STKR, Cmr) == 112);
static_assert(offsetof(_STKR, Fmr) == 128 && offsetof(_STKR, Date) == 136 && offsetof(_STKR, State) == 144);

// Price table.
struct _PRCTBL {
    static constexpr int kParts = 2;
    static constexpr int16_t kType = 8;
    _BUFSLOT Cmt;
    _BUFSLOT FmtPrc;   // float64 price steps
    int16_t Exch;
    uint8_t pad0[2];
    int32_t PrcTp;
    int32_t Decp;
    int16_t Dp;
    uint8_t pad1[2];
    int32_t ShowDeciamlPoint;
    int16_t FmtDeciamlPoint;
    uint8_t pad2[2];
    int64_t Sd;
    int64_t Ed;
    uint8_t State;
    uint8_t pad3[7];
};
static_assert(sizeof(_PRCTBL) == 80);
static_assert(offsetof(_PRCTBL, Exch) == 32 && offsetof(_PRCTBL, PrcTp) == 36 && offsetof(_PRCTBL, Decp) == 40);
static_assert(offsetof(_PRCTBL, Dp) == 44 && offsetof(_PRCTBL, ShowDeciamlPoint) == 48);
static_assert(offsetof(_PRCTBL, FmtDeciamlPoint) == 52 && offsetof(_PRCTBL, Sd) == 56);
static_assert(offsetof(_PRCTBL, Ed) == 64 && offsetof(_PRCTBL, State) == 72);

// Trading sessions.
struct _EXCTS {
    static constexpr int kParts = 4;
    static constexpr int16_t kType = 10;
    _BUFSLOT Symbol;
    _BUFSLOT Comn;
    _BUFSLOT TrdTm;    // int16 session times
    _BUFSLOT Cmt;
    int16_t Exch;
    uint8_t pad0[2];
    int32_t PrcTp;
    int64_t Date1;     // the date of "sd" or "ed", whichever came later in the record
    int64_t Date2;     // never filled by the resolver
    uint8_t State;
    uint8_t pad1[7];
};
static_assert(sizeof(_EXCTS) == 96);
static_assert(offsetof(_EXCTS, Exch) == 64 && offsetof(_EXCTS, PrcTp) == 68);
static_assert(offsetof(_EXCTS, Date1) == 72 && offsetof(_EXCTS, Date2) == 80 && offsetof(_EXCTS, State) == 88);

// A symbol reference of a classify answer.
struct _SYMBASE {
    char Symbol[20];
    uint16_t mExch;
    uint16_t sExch;
};
static_assert(sizeof(_SYMBASE) == 24);

// The symbols of one quote group.
struct _CLASSIFY {
    static constexpr int kParts = 1;
    static constexpr int16_t kType = 11;
    _BUFSLOT Symbols;  // _SYMBASE entries
    int16_t Exch;
    int16_t GrpTp;
    int32_t SGrp;
    int32_t GrpId;
};
static_assert(sizeof(_CLASSIFY) == 28);
static_assert(offsetof(_CLASSIFY, Exch) == 16 && offsetof(_CLASSIFY, GrpId) == 24);

// Ex-rights event of a symbol.
struct _DRD {
    static constexpr int kParts = 1;
    static constexpr int16_t kType = 12;
    _BUFSLOT Symbol;
    int16_t Exch;
    int16_t Num;
    uint8_t pad0[4];
    int64_t Time;      // ex-rights date
    double Value;
    double A;
    double B;
    double C;
    double D;
    double Ratio;      // D / C
    double Factor;     // adjustment factor
    double Diff;       // C - D
    uint8_t State;
    uint8_t pad1[7];
};
static_assert(sizeof(_DRD) == 104);
static_assert(offsetof(_DRD, Exch) == 16 && offsetof(_DRD, Time) == 24 && offsetof(_DRD, Value) == 32);
static_assert(offsetof(_DRD, D) == 64 && offsetof(_DRD, Ratio) == 72 && offsetof(_DRD, Factor) == 80);
static_assert(offsetof(_DRD, Diff) == 88 && offsetof(_DRD, State) == 96);

// Quote id.
struct _D_QSID {
    static constexpr int kParts = 5;
    static constexpr int16_t kType = 14;
    _BUFSLOT Symbol;
    _BUFSLOT QsId;
    _BUFSLOT IdNa;
    _BUFSLOT TrdPpl;
    _BUFSLOT TrdTel;
    uint16_t Exch;
    uint16_t sExch;
    uint8_t pad0[4];
    int64_t UDate;     // a record without a positive date is not kept
    uint8_t State;
    uint8_t pad1[7];
};
static_assert(sizeof(_D_QSID) == 104);
static_assert(offsetof(_D_QSID, Exch) == 80 && offsetof(_D_QSID, UDate) == 88 && offsetof(_D_QSID, State) == 96);

namespace basics {
// Every basics record is a plain image: the tables copy it byte-wise to and from the cache.
template <typename T>
constexpr bool kIsBasicsRecord = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>;
static_assert(kIsBasicsRecord<_SINFO> && kIsBasicsRecord<_QTEGRP> && kIsBasicsRecord<_LXTIME>);
} // namespace basics
