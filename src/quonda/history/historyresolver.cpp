/*
 * Builds one finished table at a time from the server's answer frames. The start frame picks the
 * owner and loads its file into work, data frames append decoded groups through applyGroup, and
 * the closing end frame merges, saves and announces the result. The members work, owner and held
 * carry the state between calls. For ticks, records below index held came from the file and the
 * rest from the answer, and mergeHeldTicks joins the two runs at the end; bars replace file
 * records as they arrive.
 */
#include "quonda/history/historyresolver.h"

#include "quonda/basics/xtime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace history {

namespace {

constexpr int kGroupEnd = 59;

// An Integer of -1 marks a field whose value is in Double.
double Value(const _QTEFIELD& f)
{
    return f.Integer != -1 ? static_cast<double>(f.Integer) : f.Double;
}

std::string CodeBetween(const uint8_t* frame, const uint8_t* type)
{
    return std::string(reinterpret_cast<const char*>(frame + 3), reinterpret_cast<const char*>(type));
}

} // namespace

int HistoryResolver::ResolveHistory(const uint8_t* frame, const uint8_t* type, int length, bool foreign)
{
    // The three bytes before the type must exist because the exchange is read from frame[2] and
    // the code starts at frame + 3.
    if (type - frame < 3 || type + 2 > frame + length)
        return 0;
    if (type[0] == 7) {
        if (type[1] == 242)
            end();
        else
            start(frame, type, length);
    } else {
        data(frame, type, length, foreign);
    }
    return 0;
}

void HistoryResolver::start(const uint8_t* frame, const uint8_t* type, int length)
{
    const uint8_t* fields = type + 4;
    const uint8_t* tail = frame + length - 4; // period, gap, sub exchange, 0xFE
    if (fields > tail || decode == nullptr)
        return;
    _QTEFIELD* records = nullptr;
    int32_t count = 0;
    // These fields set the block's date, which applyGroup uses for groups that bring no field 37
    // of their own.
    if (tail > fields && decode(0, 0, fields, static_cast<uint32_t>(tail - fields), &records, &count) == 0) {
        for (int i = 0; i < count; ++i) {
            if (records[i].Id == 15) time = records[i].Integer;
            if (records[i].Id == 37) date = records[i].Integer;
        }
    }
    const std::string code = CodeBetween(frame, type);
    const uint8_t exch = frame[2];
    const int16_t period = tail[0];
    const int16_t gap = tail[1];
    const uint8_t sexc = tail[2];
    // A sub exchange of 255 in the frame fits any registration. The code must be shorter than the
    // code field, so a longer one cannot match on its first characters.
    auto matches = [&](const char* symbol, uint16_t e, uint16_t s, int16_t p, int16_t g) {
        return e == exch && (sexc == 255 || s == sexc) && p == period && g == gap &&
               std::strncmp(symbol, code.c_str(), kCodeSize) == 0 && code.size() < kCodeSize;
    };
    _REGHISHEAD* blob = work.Blob();
    if (blob != nullptr && owner != nullptr &&
        matches(blob->Symbol, blob->Exch, blob->sExch, blob->Period, blob->Gap)) {
        // A further start for the series in progress keeps what was gathered and only marks it as
        // gathering again, so two more end frames are needed to complete it.
        blob->Gathering = 1;
        return;
    }
    // A start for another series discards records gathered but not yet saved. If no registration
    // matches, owner stays null and the frames that follow are ignored.
    work.Reset();
    owner = nullptr;
    held = 0;
    const ListBase<_REGHIS>& regs = centre.Registrations();
    for (int i = 0; i < regs.GetCount() && owner == nullptr; ++i) {
        _REGHIS* r = regs.GetAt(i);
        if (matches(r->Symbol, r->Exch, r->sExch, r->Period, r->Gap))
            owner = r;
    }
    if (owner == nullptr)
        return;
    centre.Files().Load(work, *owner);
    // Marks the border between file and answer; the tick code relies on it to leave the file's
    // records alone.
    held = work.GetCount();
    work.Blob()->Gathering = 1;
}

void HistoryResolver::data(const uint8_t* frame, const uint8_t* type, int length, bool foreign)
{
    if (work.Blob() == nullptr || owner == nullptr || decode == nullptr)
        return;
    const int mainType = type[0];
    // Bar frames have the decimals right after the type and the fields from the third byte; tick
    // frames have one more byte in between. Foreign frames pass -1 instead of a decimal count.
    const uint8_t* fields = mainType == 8 ? type + 2 : type + 3;
    const int32_t decimals = foreign ? -1 : static_cast<int32_t>(mainType == 8 ? type[1] : type[2]);
    const uint8_t* stop = frame + length - 1; // the final 0xFE
    // A closing 0xEF reads as the end of the last group.
    if (stop > fields && stop[-1] == 0xEF)
        --stop;
    if (stop <= fields)
        return;
    _QTEFIELD* records = nullptr;
    int32_t count = 0;
    if (decode(0, decimals, fields, static_cast<uint32_t>(stop - fields), &records, &count) != 0)
        return;
    // The decoder's array is reused by the next call: keep a copy.
    std::vector<_QTEFIELD> all(records, records + count);
    size_t begin = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].Id == kGroupEnd) {
            applyGroup(all.data() + begin, static_cast<int>(i - begin), mainType);
            begin = i + 1;
        }
    }
    // The last group may come without its field 59, as when the closing 0xEF was cut off above.
    if (begin < all.size())
        applyGroup(all.data() + begin, static_cast<int>(all.size() - begin), mainType);
}

// Adds one record from a group of fields. Groups send only what changed, so the record starts as a
// copy of the one before it, which may be the last from the file. In an empty table it starts with
// all bits set, which makes an unsent double NaN.
bool HistoryResolver::applyGroup(const _QTEFIELD* fields, int count, int mainType)
{
    if (count == 0)
        return false;
    _HISDATA* rec = work.Add();
    if (work.GetCount() == 1)
        std::memset(rec, 0xFF, sizeof *rec);
    else
        *rec = *work.GetAt(work.GetCount() - 2);

    int32_t groupDate = -1, groupClock = -1, addSeconds = 0;
    bool hasClock = false;
    for (int i = 0; i < count; ++i) {
        const _QTEFIELD& f = fields[i];
        switch (f.Id) {
        case 1: rec->Open = Value(f); break;
        case 2: rec->High = Value(f); break;
        case 3: rec->Low = Value(f); break;
        case 4: rec->Close = Value(f); break;
        case 6: rec->F6 = Value(f); break;
        case 7: rec->F7 = Value(f); break;
        case 8: rec->Volume = static_cast<uint32_t>(f.Integer); break;
        case 9: rec->F9 = static_cast<uint32_t>(f.Integer); break;
        case 10: rec->TickVol = static_cast<uint32_t>(f.Integer); break;
        case 11: rec->F11 = static_cast<uint32_t>(f.Integer); break;
        case 12: rec->F12 = static_cast<uint32_t>(f.Integer); break;
        case 38: rec->Flags = static_cast<uint8_t>(f.Integer & 0xFF); break;
        case 15: groupClock = f.Integer; hasClock = true; break;
        case 37: groupDate = f.Integer; break;
        case 60: addSeconds += f.Integer; break;
        // A trade sent as its size alone: after a running volume of 1000, a field 61 of 25 gives
        // TickVol 25 and Volume 1025.
        case 61:
            rec->TickVol = static_cast<uint32_t>(f.Integer);
            rec->Volume += static_cast<uint32_t>(f.Integer);
            break;
        case 62: rec->SecondDate = basics::LocalTime(f.Integer); break;
        default: break;
        }
    }
    // The group's own date wins over the block's, but only for this group.
    const int32_t dayOf = groupDate >= 1 ? groupDate : date;
    if (hasClock && dayOf >= 1)
        rec->Time = basics::LocalTime(dayOf, groupClock);
    // Field 60 counts seconds from the record before: 09:30:15 and a value of 5 give 09:30:20. It
    // is ignored when the group has a clock of its own.
    if (!hasClock && addSeconds != 0)
        rec->Time += addSeconds;

    const int n = work.GetCount();
    const bool keep = (rec->Flags & kFlagKeep) != 0;
    // With held at 100 the loops below stop at 101 records, so index 99, the last file tick, is
    // never removed.
    if (mainType == 12 || mainType == 19) {
        // An answer replaces its own earlier ticks; the file's ticks are merged at the end.
        const int first = std::max(held, 0) + 1;
        if (owner->Info != nullptr && owner->Info->Grp == 999) {
            while (work.GetCount() > first && !keep && work.GetAt(work.GetCount() - 2)->Volume >= rec->Volume)
                work.RemoveAt(work.GetCount() - 2);
        } else {
            uint32_t& side = (rec->Flags & kFlagSide1) != 0 ? rec->F12 : rec->F11;
            side += rec->TickVol;
            // Drops earlier answer ticks that the new trade overlaps. A trade of 30 ending at 1030
            // began at 1000, so ticks at 1030 and 1010 go and one at 1000 stays.
            while (work.GetCount() > first && !keep &&
                   rec->Volume - rec->TickVol < work.GetAt(work.GetCount() - 2)->Volume) {
                side -= work.GetAt(work.GetCount() - 2)->TickVol;
                work.RemoveAt(work.GetCount() - 2);
            }
        }
        return true;
    }
    // Bars.
    const int16_t period = owner->Period;
    const bool timeMissing = period == kPeriodMinute && !hasClock;
    // A bar without a usable time cannot be placed in order, so it is logged and taken out again;
    // it is still the last record at this point.
    if (dayOf < 1 || timeMissing) {
        char line[256];
        std::snprintf(line, sizeof line, "Time Error:<Date:%d,Time:%d,Exc:%d,sExc:%d,Sym:%.*s,Period:%d,Gap:%d>",
                      period == kPeriodMinute ? dayOf : -1, groupClock, owner->Exch, owner->sExch, kCodeSize,
                      owner->Symbol, period, owner->Gap);
        if (log) log(line);
        work.RemoveAt(n - 1);
        return false;
    }
    rec->Time = basics::LocalTime(dayOf, period == kPeriodMinute ? groupClock : 0);
    // Keeps bar times strictly rising. A bar sent again replaces the older one with the same time,
    // even one from the file.
    while (work.GetCount() > 1 && work.GetAt(work.GetCount() - 2)->Time >= rec->Time)
        work.RemoveAt(work.GetCount() - 2);
    return true;
}

void HistoryResolver::end()
{
    _REGHISHEAD* blob = work.Blob();
    if (blob == nullptr || owner == nullptr)
        return;
    // The first end frame only clears the mark and the block's date; the next one finds it cleared
    // and completes the request.
    if (blob->Gathering != 0) {
        blob->Gathering = 0;
        date = time = 0;
        return;
    }
    if (owner->IsTick())
        mergeHeldTicks();
    work.SetChanged();
    if (work.GetCount() > 0)
        owner->LastTime = blob->LastTime = work.Last()->Time;
    _REGHIS* reg = owner;
    if (complete)
        complete(reg, work);
    centre.Files().Save(*reg, work);
    // The state is cleared before the event fires, so a handler finds no work in progress; reg
    // keeps the registration for the call.
    work.Reset();
    owner = nullptr;
    held = 0;
    centre.Fire(reg, nullptr);
}

void HistoryResolver::mergeHeldTicks()
{
    const int count = work.GetCount();
    // With only file ticks or only answer ticks there is nothing to merge.
    if (held <= 0 || held >= count)
        return;
    // The file's ticks were shown as they happened (their bid, ask and side among them): an
    // answer that sends a held trade again leaves it as it is, and adds only the trades the
    // file lacks, in running-volume order. Both runs are in that order already.
    auto covered = [&](const _HISDATA& t) {
        int lo = 0, hi = held; // the first held tick whose running volume reaches t's
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (work.GetAt(mid)->Volume < t.Volume)
                lo = mid + 1;
            else
                hi = mid;
        }
        const _HISDATA* h = lo < held ? work.GetAt(lo) : nullptr;
        // A held tick spans the volumes from Volume - TickVol, not included, up to Volume. One of
        // 50 ending at 1000 covers 980 but not 950.
        return h != nullptr && (h->Volume == t.Volume || h->Volume - h->TickVol < t.Volume);
    };
    auto before = [](const _HISDATA& a, const _HISDATA& b) {
        // Equal volumes are ordered by time, and the held tick goes first when the times are equal
        // too. Such a tie arises only for answer ticks with kFlagKeep, as others with a held
        // volume are skipped as covered.
        return a.Volume != b.Volume ? a.Volume < b.Volume : a.Time <= b.Time;
    };
    std::vector<_HISDATA> merged;
    merged.reserve(size_t(count));
    size_t firstAdded = size_t(count);
    int h = 0;
    for (int i = held; i < count; ++i) {
        const _HISDATA& t = *work.GetAt(i);
        if ((t.Flags & kFlagKeep) == 0 && covered(t))
            continue;
        while (h < held && before(*work.GetAt(h), t))
            merged.push_back(*work.GetAt(h++));
        // Only the first insertion sets this, since merged only grows. With none it stays at
        // count, beyond the end of merged, and the side volumes are left untouched.
        firstAdded = std::min(firstAdded, merged.size());
        merged.push_back(t);
    }
    while (h < held)
        merged.push_back(*work.GetAt(h++));
    // Side volumes run on from the record before, as in a flush of live ticks, from the first
    // added trade on.
    if (owner->Info == nullptr || owner->Info->Grp != 999) {
        // Held ticks after the insertion are recomputed as well, because the added trade raises
        // their sums. Index 0 has no record before it and keeps its own values.
        for (size_t i = std::max<size_t>(firstAdded, 1); i < merged.size(); ++i) {
            _HISDATA& t = merged[i];
            t.F11 = merged[i - 1].F11;
            t.F12 = merged[i - 1].F12;
            ((t.Flags & kFlagSide1) != 0 ? t.F12 : t.F11) += t.TickVol;
        }
    }
    // The merged run is never longer than the table, so it is written over it in place and the
    // surplus cut from the end.
    for (size_t i = 0; i < merged.size(); ++i)
        *work.GetAt(int(i)) = merged[i];
    while (work.GetCount() > int(merged.size()))
        work.RemoveAt(work.GetCount() - 1);
}

} // namespace history
