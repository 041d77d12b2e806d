#pragma once
// _REGQUOTE: one real-time quote registration per symbol and exchange pair. Its address is the
// handle (hSym, hRegQuote) that hosts and the Aux objects keep and read in place, so the record
// stays where it is until the registration table drops it.
//
// The first seven members are the record's stored parts (buffer slots owned by the table):
// the code, the two field tables (decoded _QTEFIELD records sorted by id), the records of the
// last frame of each kind in arrival order (read through quotes::LastUpdate), and the two
// id -> position maps (uint16, 0xFFFF for none). Kind 0 is the quote the server answers with
// main type 1, kind 1 that of main type 5.

#include "basic/listbase.h"
#include "quonda/basics/bufslot.h"
#include "quonda/basics/fieldtable.h"
#include "quonda/basics/records.h"
#include "quonda/basics/slotarena.h"

#include <cstddef>
#include <cstdint>
#include <new>

struct _REGHIS; // a history or tick registration built on a quote registration

enum RegQuoteState : uint8_t { kRegCreated = 1, kRegSent = 2, kRegToDrop = 3 };

struct _REGQUOTE {
    static constexpr int kParts = 7;
    static constexpr int16_t kType = 7;

    _BUFSLOT Symbol;          // part 0: the code
    _BUFSLOT Field[2];        // parts 1, 2
    _BUFSLOT Last[2];         // parts 3, 4
    _BUFSLOT Index[2];        // parts 5, 6
    int32_t FieldCount[2];
    int32_t LastCount[2];
    int32_t IndexLength[2];
    int16_t Exch;
    uint16_t sExch;           // 0xFFFF when none
    int16_t Decp;             // decimal places of the price table
    int16_t PrcValue;         // the price table's second 16-bit value
    uint16_t Holders1;
    uint16_t Holders0;
    uint8_t Resend;
    uint8_t LastIds[2];       // per kind: the shared id list of the last update, 0 for none (lastupdate.h)
    uint8_t LastInTable;      // bit k: kind k's last update has its values in the field table
    const char* Name;         // the symbol record's name; not owned
    int64_t ExcDate;          // the exchange's trading date-time at the last registration
    int64_t SecondDate;       // used by the live history feed when not 0
    uint8_t State;            // RegQuoteState
    uint8_t pad1[7];
    ListBase<_REGHIS*>* HisUsers;
    uint8_t Resent1;
    uint8_t Resent0;
    uint8_t pad2[6];
    _SINFO* Info;
    _SINFO2* Info2;

    uint16_t& Holders(int kind) { return kind == 0 ? Holders0 : Holders1; }
    uint8_t& Resent(int kind) { return kind == 0 ? Resent0 : Resent1; }
    const char* Code() const { return Symbol.Text(); }
    FieldTableRef Table(int kind) { return {Field[kind], FieldCount[kind], Index[kind], IndexLength[kind]}; }
    const _QTEFIELD* Fields(int kind) const { return reinterpret_cast<const _QTEFIELD*>(Field[kind].data); }

    // A registration's block: the record, then a room for each kind's field table, so that a
    // frame finds the record and the fields it writes side by side, on lines that can be
    // fetched ahead from the record's address alone. A table grows in place while it fits its
    // room (31 fields); a larger one moves to a block of its own. Blocks start on a cache line
    // and come from chunks of their own, one after the other as symbols are registered.
    static constexpr std::size_t kRoomAt = 256;
    static constexpr std::size_t kRoomBytes = 512;
    static constexpr std::size_t kBlockBytes = kRoomAt + 2 * kRoomBytes;
    static constexpr std::size_t RoomOffset(int kind) { return kRoomAt + static_cast<std::size_t>(kind) * kRoomBytes; }
    // Gives each kind's field table its room in the block, moving a table there when it fits.
    // Only for a record made by this operator new (a registration table's Add).
    void UseRooms()
    {
        auto* block = reinterpret_cast<std::uint8_t*>(this);
        for (int kind = 0; kind < 2; ++kind)
            Field[kind].UseRoom(block + RoomOffset(kind), kRoomBytes);
    }

    static void* operator new(std::size_t n)
    {
        if (n <= kRoomAt) {
            if (void* p = slotarena::AllocateLines(kBlockBytes))
                return p;
        }
        throw std::bad_alloc();
    }
    static void operator delete(void* p, std::size_t)
    {
        slotarena::ReleaseLines(static_cast<std::uint8_t*>(p), slotarena::LineBlockSize(kBlockBytes));
    }
};
static_assert(sizeof(_REGQUOTE) == 216 && sizeof(_REGQUOTE) <= _REGQUOTE::kRoomAt);
static_assert(_REGQUOTE::kRoomBytes % slotarena::kLine == 0 && _REGQUOTE::kBlockBytes <= slotarena::kLargest);
static_assert(offsetof(_REGQUOTE, FieldCount) == 112 && offsetof(_REGQUOTE, LastCount) == 120);
static_assert(offsetof(_REGQUOTE, IndexLength) == 128 && offsetof(_REGQUOTE, Exch) == 136);
static_assert(offsetof(_REGQUOTE, Holders1) == 144 && offsetof(_REGQUOTE, Resend) == 148);
static_assert(offsetof(_REGQUOTE, LastIds) == 149 && offsetof(_REGQUOTE, LastInTable) == 151);
static_assert(offsetof(_REGQUOTE, Name) == 152 && offsetof(_REGQUOTE, State) == 176);
static_assert(offsetof(_REGQUOTE, HisUsers) == 184 && offsetof(_REGQUOTE, Resent1) == 192);
static_assert(offsetof(_REGQUOTE, Info) == 200 && offsetof(_REGQUOTE, Info2) == 208);

// Stored part numbers of the registration table.
namespace regpart {
constexpr int kCode = 0;
constexpr int Field(int kind) { return 1 + kind; }
constexpr int Last(int kind) { return 3 + kind; }
constexpr int Index(int kind) { return 5 + kind; }
} // namespace regpart
