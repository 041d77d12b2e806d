/*
 * Keeps one record per exchange with its trading dates, and does the clean-up when a trading day
 * changes. ResolveExchangeInfo builds a whole record from a frame and compares its date with the
 * stored one: the same date leads only to re-registering, another date or a new exchange to
 * TradingDayCleanup. ResolveTradingDay instead changes a record that must already exist, then runs
 * the same clean-up, possibly for one sub exchange or commodity. Work on registrations goes out
 * through hooks, which may be unset.
 */
#include "quonda/basics/exchangeinfo.h"

#include "quonda/basics/basicsmerge.h"
#include "quonda/basics/xtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace basics {

namespace {

enum Key : int { kStm = 1, kRunDate = 2, kClr = 3, kTz = 4, kTDate = 5, kClrdBd = 6, kSexc = 10, kComn = 29, kRDate = 56 };
constexpr int kItemBuffer = 260;

// Deletes the files of a folder whose names contain `infix` and end with `suffix`.
void deleteMatching(const std::string& folder, const std::string& infix, const std::string& suffix)
{
    // With the error code, a folder that can't be opened gives an empty range and no exception; a
    // failed removal is passed over as well.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The length is tested first because the subtraction would wrap for a name shorter than
        // the suffix.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
            && name.find(infix) != std::string::npos)
            std::filesystem::remove(entry.path(), ec);
    }
}

// Two lower-case digits of the low byte: 10 gives "0a".
std::string hex2(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", v & 0xFF);
    return buf;
}

} // namespace

ExchangeInfo::ExchangeInfo(BasicsTables& tables, BasicsResolver& basics, ItemReader reader)
    : t_(tables), basics_(basics), read_(reader)
{
    now = [] { return static_cast<int64_t>(std::time(nullptr)); };
}

_EXCINFODATE* ExchangeInfo::Find(int exch) const
{
    for (int i = 0; i < t_.excInfo.GetCount(); ++i)
        if (t_.excInfo.GetAt(i)->Exch == exch)
            return t_.excInfo.GetAt(i);
    return nullptr;
}

// The record is built afresh and replaces the stored one whole, so an item the frame leaves out
// falls back to its default here, not to the earlier value.
void ExchangeInfo::ResolveExchangeInfo(const uint8_t* frame, const uint8_t* type, int length)
{
    if (frame == nullptr || type == nullptr || length < 5 || type + 2 > frame + length || type[1] != 1)
        return;
    // The records left from the cache are marked until this run's frames name them again.
    if (!t_.excInfo.IsChanged()) {
        MarkAll(t_.excInfo, kToDelete);
        // Set at once, so that the next frame finds the table changed and doesn't mark records
        // that were just renewed.
        t_.excInfo.SetChanged();
    }
    const char* pos = reinterpret_cast<const char*>(type + 2);
    const char* end = reinterpret_cast<const char*>(frame + length - 1);
    _EXCINFODATE rec{};
    rec.Exch = frame[2];
    rec.Clr = 1;
    rec.Tz = 127;
    // "date,last date,flag," then the items.
    const char* comma = static_cast<const char*>(std::memchr(pos, ',', static_cast<size_t>(end - pos)));
    // The head is read before the items because the kStm item needs its date. From
    // "20240105,20240104,1," come the date, the last date and flag 1. If a comma is missing, pos
    // goes to the end and no items are read, but the record is still stored.
    const int64_t date = comma != nullptr ? std::atoll(std::string(pos, comma).c_str()) : 0;
    rec.AppDate = LocalTime(date);
    if (comma != nullptr) {
        pos = comma + 1;
        comma = static_cast<const char*>(std::memchr(pos, ',', static_cast<size_t>(end - pos)));
        if (comma != nullptr) {
            rec.LastDate = LocalTime(std::atoll(std::string(pos, comma).c_str()));
            pos = comma + 1;
            rec.Flag = pos < end && *pos == '1' ? 1 : 0;
            comma = static_cast<const char*>(std::memchr(pos, ',', static_cast<size_t>(end - pos)));
            pos = comma != nullptr ? comma + 1 : end;
        } else {
            pos = end;
        }
    } else {
        pos = end;
    }
    char value[kItemBuffer];
    while (pos < end) {
        const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', 1) & 0xFFFFFFFF);
        switch (key) {
        case kStm: {
            const int64_t server = LocalTime(date, std::atoll(value));
            // Positive when the local clock is ahead: local 1000 and server 990 give 10. A server
            // time of 0 gives no offset.
            rec.ServerOffset = server != 0 ? now() - server : 0;
            break;
        }
        case kRunDate: case kRDate: rec.RunDate = LocalTime(std::atoll(value)); break;
        // An item that is present counts as set only with y or Y, whereas ResolveTradingDay clears
        // unless the value begins with n or N.
        case kClr: rec.Clr = value[0] == 'y' || value[0] == 'Y' ? 1 : 0; break;
        case kTz: rec.Tz = static_cast<int8_t>(std::atoi(value)); break;
        case kTDate: rec.TDate = LocalTime(std::atoll(value)); break;
        case kClrdBd: rec.ClrdDate = LocalTime(std::atoll(value)); break;
        default: break;
        }
    }

    _EXCINFODATE* stored = Find(rec.Exch);
    const bool known = stored != nullptr;
    // Taken now because the stored record is overwritten further down.
    const int64_t storedDate = known ? stored->AppDate : 0;
    if (!known)
        stored = t_.excInfo.Add();
    rec.State = known ? kUpdated : kAdded;
    if (std::find(exchanges.begin(), exchanges.end(), static_cast<uint16_t>(rec.Exch)) == exchanges.end())
        exchanges.push_back(static_cast<uint16_t>(rec.Exch));
    // The hooks called from here run before the new record is written, so during them Find still
    // returns the old contents, or the entry just added.
    if (known && storedDate == rec.AppDate) {
        if (reRegister)
            reRegister(rec.Exch);
    } else {
        TradingDayCleanup(rec.Exch, -1, {}, rec.Clr != 0);
    }
    *stored = rec;
    t_.excInfo.SetChanged();
    basics_.RequestExchangeBasics(static_cast<uint8_t>(rec.Exch));
}

void ExchangeInfo::ResolveTradingDay(const uint8_t* frame, const uint8_t* type, int length)
{
    if (frame == nullptr || type == nullptr || length < 5 || type + 2 > frame + length)
        return;
    const int mainType = type[0];
    const int subType = type[1];
    // A trading-day frame for an exchange without a record is dropped.
    _EXCINFODATE* rec = Find(frame[2]);
    if (rec == nullptr)
        return;
    const char* end = reinterpret_cast<const char*>(frame + length - 1);
    char value[kItemBuffer];
    bool clear = true;
    if (mainType == 10 && (subType == 1 || subType == 2)) {
        // The new date: eight digits six bytes after the main type.
        const char* digits = reinterpret_cast<const char*>(type + 6);
        // Checked before the record is touched, so a short frame changes nothing. It also ensures
        // that the search for "=" below has at least 12 bytes to look through.
        if (digits + 8 > end)
            return;
        // LastDate must take the old date before AppDate is replaced.
        rec->LastDate = rec->AppDate;
        rec->AppDate = LocalTime(std::atoll(std::string(digits, 8).c_str()));
        const char* pos = static_cast<const char*>(std::memchr(type + 2, '=', static_cast<size_t>(end - reinterpret_cast<const char*>(type + 2))));
        if (pos != nullptr) {
            // Items from the first "=" on: step back to the start of its key.
            while (pos > reinterpret_cast<const char*>(type + 2) && pos[-1] != ',' && pos[-1] >= 'a')
                --pos;
            while (pos < end) {
                const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', 1) & 0xFFFFFFFF);
                if (key == kRunDate)
                    rec->RunDate = LocalTime(std::atoll(value));
                else if (key == kClr && (value[0] == 'n' || value[0] == 'N'))
                    clear = false;
            }
        }
        t_.excInfo.SetChanged();
        TradingDayCleanup(rec->Exch, -1, {}, clear);
    } else if (mainType == 18 && subType == 1) {
        const uint8_t* p = type + 2;
        if (p >= frame + length - 1)
            return;
        // The low two bits of the byte plus 1 say how many further bytes come before the items:
        // for 0x02 that is 3, so the items begin 4 bytes after p.
        const int skip = (*p & 3) + 1;
        const char* pos = reinterpret_cast<const char*>(p + 1 + skip);
        // The defaults, -1 and an empty commodity, stand for the whole exchange.
        int sexc = -1;
        std::string commodity;
        while (pos < end) {
            const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', 1) & 0xFFFFFFFF);
            switch (key) {
            case kClr: clear = !(value[0] == 'n' || value[0] == 'N'); break;
            case kTDate: rec->TDate = LocalTime(std::atoll(value)); break;
            case kSexc: sexc = std::atoi(value); break;
            case kComn: commodity = value; break;
            case kRDate: rec->RunDate = LocalTime(std::atoll(value)); break;
            default: break;
            }
        }
        t_.excInfo.SetChanged();
        TradingDayCleanup(rec->Exch, sexc, commodity, clear);
    }
}

// Files go first, then the values are emptied, and re-registering comes last, so that values sent
// again aren't emptied afterwards. Without a data root the file part is left out and the hooks
// still run.
void ExchangeInfo::TradingDayCleanup(int exch, int sexc, const std::string& commodity, bool clear)
{
    if (!dataRoot.empty()) {
        const std::string tick = dataRoot + "Quote/HistData/Tick/";
        // For exchange 10 the names must contain "-0a", which takes in its sub exchanges; for sub
        // exchange 1 they must contain "-0a01.". The commodity doesn't narrow the files.
        if (sexc < 0)
            deleteMatching(tick, "-" + hex2(exch), ".tk");
        else
            deleteMatching(tick, "-" + hex2(exch) + hex2(sexc) + ".", ".tk");
        deleteMatching(dataRoot + "Quote/HistData/D_Qqtebs/", "-" + hex2(exch), ".qqt");
    }
    if (clear && clearRegistrations)
        clearRegistrations(exch, sexc, commodity);
    if (reRegister)
        reRegister(exch);
}

} // namespace basics
