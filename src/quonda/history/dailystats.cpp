/*
 * Turns statistics and bid and ask frames into table records and keeps them in files. For daily
 * statistics a start frame loads the stored table, data frames append records and prune the days
 * they replace, and an end frame saves; this state lives in stats between calls and depends on the
 * history resolver's work table holding a bar registration. Bid and ask frames need no such
 * sequence: each one loads the symbol's rows, merges its items and writes the file again.
 */
#include "quonda/history/dailystats.h"

#include "quonda/basics/xtime.h"
#include "quonda/textrecord.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace history {

namespace {

// Text keys (key set 4) and binary field ids of the 64-bit statistics.
struct Slot {
    int key;
    int id;
    size_t offset;
};
// An id of 0 marks a value without a binary field. The binary path skips those entries, so such
// values keep the fill from addRecord; the text path finds its entries by key.
constexpr Slot kSlots[] = {
    {9, 71, offsetof(_NHISDATA, TMb)},   {10, 72, offsetof(_NHISDATA, TMa)},  {11, 0, offsetof(_NHISDATA, TMc)},
    {12, 73, offsetof(_NHISDATA, TMl)},  {14, 74, offsetof(_NHISDATA, TSa)},  {15, 75, offsetof(_NHISDATA, TSb)},
    {16, 0, offsetof(_NHISDATA, TSc)},   {17, 76, offsetof(_NHISDATA, TSl)},  {13, 77, offsetof(_NHISDATA, TCl)},
    {18, 78, offsetof(_NHISDATA, TmC)},  {19, 0, offsetof(_NHISDATA, MChg)},  {20, 0, offsetof(_NHISDATA, SChg)},
    {5, 81, offsetof(_NHISDATA, Sbv)},   {6, 82, offsetof(_NHISDATA, Sav)},   {3, 83, offsetof(_NHISDATA, Cbv)},
    {4, 84, offsetof(_NHISDATA, Cav)},   {7, 85, offsetof(_NHISDATA, Fbv)},   {8, 86, offsetof(_NHISDATA, Fav)},
    {21, 0, offsetof(_NHISDATA, PMl)},   {22, 0, offsetof(_NHISDATA, PSl)},   {23, 90, offsetof(_NHISDATA, Tiss)},
    {24, 91, offsetof(_NHISDATA, Cish)}, {25, 92, offsetof(_NHISDATA, Fhsh)}, {27, 0, offsetof(_NHISDATA, VTMb)},
    {28, 0, offsetof(_NHISDATA, VTMa)},  {29, 0, offsetof(_NHISDATA, VTMl)},  {30, 0, offsetof(_NHISDATA, VPMl)},
};
constexpr int kKeyDay = 1, kKeyMx20 = 2, kKeyCilr = 26, kKeyRsk = 31, kKeyRsk0 = 32, kKeyEnd = 33;

void SetInt64(_NHISDATA* rec, size_t offset, int64_t value)
{
    std::memcpy(reinterpret_cast<uint8_t*>(rec) + offset, &value, sizeof value);
}

// Copies at most size characters, with a NUL only when there is room.
void SetText(char* field, size_t size, const char* value)
{
    const size_t n = strnlen(value, size);
    std::memset(field, 0, size);
    std::memcpy(field, value, n);
}

} // namespace

// A null blob means the work table has no registration image to name a file by, and tick
// registrations are left out. Both resolvers check this first, which is why startOrEnd can
// dereference the blob.
bool DailyStats::gathering() const
{
    const _REGHISHEAD* blob = const_cast<HistoryResolver&>(history).WorkTable().Blob();
    return blob != nullptr && blob->Period != kPeriodTick;
}

_NHISDATA* DailyStats::addRecord()
{
    _NHISDATA* rec = stats.Add();
    // With every byte 0xFF, an integer that no item sets reads as -1 and a double as NaN, so a
    // missing value differs from a real 0.
    std::memset(rec, 0xFF, sizeof *rec);
    return rec;
}

// The record just added is last and wins over stored ones of the same or a later day. With days 1,
// 2, 3, 4 and a new 3, the old 4 and 3 go and 1, 2, 3 remain. It must run after Day is set.
void DailyStats::dropLaterDays()
{
    const int n = stats.GetCount();
    if (n == 0)
        return;
    const int64_t day = stats.GetAt(n - 1)->Day;
    while (stats.GetCount() > 1 && stats.GetAt(stats.GetCount() - 2)->Day >= day)
        stats.RemoveAt(stats.GetCount() - 2);
}

void DailyStats::startOrEnd(const uint8_t* type)
{
    // Sub type 242 ends the gathering and saves what there is; other sub types start one.
    if (type[1] != 242) {
        stats.RemoveAll(true);
        // The blob has to be in place before the load, because LoadDailyStats derives the file
        // path from it.
        stats.SetBlob(*history.WorkTable().Blob());
        LoadDailyStats(stats);
    } else if (stats.GetCount() > 0) {
        stats.SetChanged();
        SaveDailyStats(stats);
    }
}

void DailyStats::ResolveDailyStatsBinary(const uint8_t* frame, const uint8_t* type, int length)
{
    if (!gathering())
        return;
    if (type[0] == 7) {
        startOrEnd(type);
        return;
    }
    // The data starts after main type, sub type and one more byte, and stops before the closing
    // 0xFE.
    const uint8_t* data = type + 3;
    const uint8_t* stop = frame + length - 1;
    if (decode == nullptr || stop <= data)
        return;
    _QTEFIELD* records = nullptr;
    int32_t count = 0;
    if (decode(0, -1, data, static_cast<uint32_t>(stop - data), &records, &count) != 0)
        return;
    // Added only once decoding has succeeded, so a frame that fails leaves the table as it was.
    // One binary frame gives one record, whatever its field count.
    _NHISDATA* rec = addRecord();
    for (int i = 0; i < count; ++i) {
        const _QTEFIELD& f = records[i];
        if (f.Id == 37) {
            rec->Day = basics::LocalTime(f.Integer);
            continue;
        }
        for (const Slot& s : kSlots)
            if (s.id != 0 && s.id == f.Id)
                SetInt64(rec, s.offset, static_cast<int64_t>(f.Integer));
    }
    dropLaterDays();
}

// Unlike the binary form, one text frame can carry several records: the day key opens a record,
// the following items fill it, and the end key prunes the days it replaces. Items ahead of the
// first day key have no record and are skipped.
void DailyStats::ResolveDailyStatsText(const uint8_t* frame, const uint8_t* type, int length)
{
    if (!gathering())
        return;
    if (type[0] == 7) {
        startOrEnd(type);
        return;
    }
    const char* pos = reinterpret_cast<const char*>(type + 3);
    const char* end = reinterpret_cast<const char*>(frame + length - 1);
    _NHISDATA* rec = nullptr;
    char value[256];
    while (pos < end) {
        const int key = static_cast<int32_t>(quonda::NextKeyValue(value, sizeof value, &pos, end, ',', quonda::kKeySetDaily));
        if (key == kKeyDay) {
            rec = addRecord();
            rec->Day = basics::LocalTime(std::atoll(value));
            continue;
        }
        if (rec == nullptr)
            continue;
        switch (key) {
        case kKeyMx20: SetText(rec->Mx20, sizeof rec->Mx20, value); break;
        case kKeyCilr: rec->Cilr = std::atof(value); break;
        case kKeyRsk: SetText(rec->Rsk, sizeof rec->Rsk, value); break;
        case kKeyRsk0: rec->Rsk0 = std::atoi(value); break;
        case kKeyEnd: dropLaterDays(); break;
        default:
            for (const Slot& s : kSlots)
                if (s.key == key)
                    SetInt64(rec, s.offset, std::atoll(value));
            break;
        }
    }
}

bool DailyStats::LoadDailyStats(NHisTable& table)
{
    const _REGHISHEAD* blob = table.Blob();
    if (blob == nullptr)
        return false;
    // Copied by value because the blob points into the table, and ReadFile brings in the file's
    // own image, which is compared with this copy below.
    const _REGHISHEAD head = *blob;
    std::lock_guard<std::mutex> guard(files.Lock());
    const std::string path = files.DailyStatsPath(head);
    if (path.empty() || !table.ReadFile(path)) {
        // Puts the image back, so that a registration without a file yet can still be saved under
        // its path later.
        table.SetBlob(head);
        return false;
    }
    const _REGHISHEAD* read = table.Blob();
    if (read == nullptr || read->Exch != head.Exch || read->sExch != head.sExch || read->Period != head.Period ||
        read->Gap != head.Gap || std::strncmp(read->Symbol, head.Symbol, kCodeSize) != 0) {
        table.RemoveAll(true);
        table.SetDescriptor(0, nullptr);
        return false;
    }
    return true;
}

bool DailyStats::SaveDailyStats(NHisTable& table)
{
    const _REGHISHEAD* blob = table.Blob();
    if (blob == nullptr)
        return false;
    // The mutex is not recursive, so a caller must not already hold files.Lock() here or in
    // LoadDailyStats.
    std::lock_guard<std::mutex> guard(files.Lock());
    const std::string path = files.DailyStatsPath(*blob);
    return !path.empty() && table.WriteFile(path);
}

bool DailyStats::LoadBidAskRows(BidAskTable& table, int exchange, std::string_view code)
{
    const std::string path = files.BidAskPath(code, exchange);
    // Emptied before the path is tested, so a code that names no file yields no rows instead of
    // earlier ones.
    table.RemoveAll(true);
    return !path.empty() && table.ReadFile(path);
}

bool DailyStats::SaveBidAskRows(BidAskTable& table, int exchange, std::string_view code)
{
    const std::string path = files.BidAskPath(code, exchange);
    return !path.empty() && table.WriteFile(path);
}

void DailyStats::ResolveBidAskRows(const uint8_t* frame, const uint8_t* type, int length, std::string* code,
                                   int* exchange)
{
    // The symbol lies between offset 3 and the main type, and the exchange is the byte at offset
    // 2. A frame too short for this returns early and leaves code and exchange untouched.
    if (type - frame < 3 || type + 3 > frame + length)
        return;
    const std::string symbol(reinterpret_cast<const char*>(frame + 3), reinterpret_cast<const char*>(type));
    const int exch = frame[2];
    BidAskTable rows;
    LoadBidAskRows(rows, exch, symbol);

    const char* pos = reinterpret_cast<const char*>(type + 3);
    const char* end = reinterpret_cast<const char*>(frame + length - 1);
    const uint8_t frameByte = type[2];
    bool newRow = true;
    char value[256];
    // Opens a row only when an item needs one, so the first item of a frame starts a new row
    // behind those loaded from the file instead of changing the last of them.
    auto current = [&]() -> _D_QQTEBS* {
        if (newRow || rows.GetCount() == 0) {
            rows.Add();
            newRow = false;
        }
        return rows.GetAt(rows.GetCount() - 1);
    };
    while (pos < end) {
        const int key = static_cast<int32_t>(quonda::NextKeyValue(value, sizeof value, &pos, end, ',', quonda::kKeySetBidAsk));
        switch (key) {
        case 1: { // bs
            _D_QQTEBS* r = current();
            r->Flags = std::strcmp(value, "ask") == 0 ? (r->Flags | kRowAsk) : (r->Flags & ~kRowAsk);
            break;
        }
        case 2: { // clr
            _D_QQTEBS* r = current();
            if (std::strcmp(value, "Y") == 0) {
                r->Flags |= kRowClear;
                // A clear mark removes the earlier rows of the same side: ask, bid, then a new ask
                // with "Y" leaves the bid and the new ask. The side is taken as it stands now, so
                // the side item has to come before this one. Counting down keeps the remaining
                // indexes valid.
                const uint32_t side = r->Flags & kRowAsk;
                for (int i = rows.GetCount() - 2; i >= 0; --i)
                    if ((rows.GetAt(i)->Flags & kRowAsk) == side)
                        rows.RemoveAt(i);
            } else {
                r->Flags &= ~kRowClear;
            }
            break;
        }
        case 4: current()->Tt = basics::LocalTime(19710101, std::atoll(value)); break;
        case 5: current()->Prc = std::atof(value); break;
        case 6: current()->Vol = std::atoi(value); break;
        // The row id closes the row, so items after it belong to the next one.
        case 3: { // sid
            _D_QQTEBS* r = current();
            const int i = rows.GetCount() - 1;
            if (value[0] != '\0')
                rows.SetPart(i, 0, 0, value);
            r->FrameByte = frameByte;
            // A row lacking time, price or volume takes the missing values, and also the side,
            // from the row before. After an ask of 300 at 10.5, a row with a time and price 10.6
            // but volume 0 becomes an ask of 300 at 10.6. For the first row of a frame, the row
            // before may come from the file.
            if (rows.GetCount() >= 2 && (r->Tt == 0 || r->Prc == 0 || r->Vol == 0)) {
                const _D_QQTEBS* before = rows.GetAt(i - 1);
                r->Flags = (r->Flags & ~kRowAsk) | (before->Flags & kRowAsk);
                if (r->Tt == 0) r->Tt = before->Tt;
                if (r->Prc == 0) r->Prc = before->Prc;
                if (r->Vol == 0) r->Vol = before->Vol;
            }
            newRow = true;
            break;
        }
        default: break;
        }
    }
    // A last row without an id was never closed, so it is dropped rather than stored half filled.
    if (rows.GetCount() > 0 && rows.GetAt(rows.GetCount() - 1)->Sid.Empty())
        rows.RemoveAt(rows.GetCount() - 1);
    if (rows.GetCount() > 0) {
        rows.SetChanged();
        SaveBidAskRows(rows, exch, symbol);
    }
    if (code != nullptr) *code = symbol;
    if (exchange != nullptr) *exchange = exch;
}

} // namespace history
