/*
 * Moves trades from live quotes to the host and into tick files, and works out what to ask the
 * server for. A registration binds to a quote, joins that quote's HisUsers list and may send a
 * request that starts where its file ends. Updates then pass through FeedFromQuote to the host
 * and, for ticks, into TickBuffer, which FlushTicks writes out. Since the file decides where a
 * request starts, the buffer is flushed before RequestHistory is called.
 */
#include "quonda/history/historycentre.h"

#include "quonda/quotes/fieldvalue.h"

#include <cmath>
#include <cstring>

namespace history {

namespace {

// Returns the index of the registration in the list, or -1 when it is not there or the list is
// null.
int FindUser(ListBase<_REGHIS*>* users, const _REGHIS* reg)
{
    for (int i = 0; users != nullptr && i < users->GetCount(); ++i)
        if (*users->GetAt(i) == reg)
            return i;
    return -1;
}

// A field value as a 32-bit number; 0 when the field is absent.
uint32_t Integer(const _REGQUOTE* quote, uint16_t code)
{
    const double v = quotes::GetFieldValue(quote, code);
    if (std::isnan(v) || std::isinf(v))
        return 0;
    // The step through int64_t keeps a negative value defined: -1 becomes 4294967295, while a
    // direct cast from double to uint32_t would be undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(v));
}

double Double(const _REGQUOTE* quote, uint16_t code)
{
    return quotes::GetFieldValue(quote, code);
}

// Turns a clock number hhmmss into seconds since midnight: 93015 gives 9 * 3600 + 30 * 60 + 15 =
// 34215.
int64_t ClockSeconds(int64_t hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

} // namespace

HistoryCentre::HistoryCentre(basics::BasicsTables& tables, quotes::QuoteRegistry& quotes, Sender send)
    : tables(tables), quotes(quotes), send(std::move(send))
{
}

HistoryCentre::~HistoryCentre()
{
    // Each record holds its tick buffer by a bare pointer, so the buffers are freed by hand. Ticks
    // still in them are not written; FlushAllTicks must run first if they are to be kept.
    for (int i = 0; i < regs.GetCount(); ++i)
        delete regs.GetAt(i)->TickBuffer;
}

_EXCINFODATE* HistoryCentre::ExchangeInfo(uint16_t exchange) const
{
    for (int i = 0; i < tables.excInfo.GetCount(); ++i)
        if (static_cast<uint16_t>(tables.excInfo.GetAt(i)->Exch) == exchange)
            return tables.excInfo.GetAt(i);
    return nullptr;
}

_REGHIS* HistoryCentre::Find(int64_t handle) const
{
    // Compares addresses only and never reads through the handle, so a number that is no
    // registration just finds nothing.
    for (int i = 0; i < regs.GetCount(); ++i)
        if (quotes::ToHandle(regs.GetAt(i)) == handle && handle != 0)
            return regs.GetAt(i);
    return nullptr;
}

_REGHIS* HistoryCentre::RegHistoryData2(_SINFO* info, int16_t period, int16_t gap, int16_t rType, bool* requested)
{
    if (requested != nullptr)
        *requested = false;
    if (info == nullptr)
        return nullptr;
    const char* code = info->Symbol.Text();
    _REGHIS* reg = nullptr;
    for (int i = 0; i < regs.GetCount() && reg == nullptr; ++i) {
        _REGHIS* r = regs.GetAt(i);
        if (r->Exch == info->Exch && r->sExch == info->sExch && r->Period == period && r->Gap == gap &&
            r->rType == rType && std::strncmp(r->Symbol, code, kCodeSize) == 0)
            reg = r;
    }
    if (reg == nullptr) {
        // Codes are cut to the code field, which keeps its NUL.
        reg = regs.Add();
        reg->Self = reg;
        reg->Info = info;
        std::strncpy(reg->Symbol, code, kCodeSize - 1);
        reg->Exch = info->Exch;
        reg->sExch = info->sExch;
        reg->Period = period;
        reg->Gap = gap;
        reg->rType = rType;
        if (period == kPeriodTick)
            reg->TickBuffer = new ListBase<_HISDATA>();
    }
    reg->Info = info;
    reg->RegQuote = quotes.RegSymbol2(info, 0);
    reg->ExcInfo = ExchangeInfo(info->Exch);
    // RequestHistory counts a holder only while this is 0. A re-request that stopped early for
    // want of holders leaves it at 1, and without this reset the new holder would go uncounted.
    reg->ReRequest = 0;
    if (reg->ExcInfo == nullptr)
        return nullptr;
    // RequestHistory reads its start time from the file, so buffered ticks have to be in the file
    // first.
    FlushTicks(reg);
    const bool sent = RequestHistory(reg);
    if (requested != nullptr)
        *requested = sent;
    return reg;
}

// Ends one holder's use: one count and one kind-0 quote registration are given back. The record
// stays in the list, and only when the last holder leaves does it drop out of the quote's users
// and stop getting live updates.
void HistoryCentre::CloseHistoryData(_REGHIS* reg)
{
    if (reg == nullptr || Find(quotes::ToHandle(reg)) == nullptr)
        return;
    if (reg->Holders > 0)
        --reg->Holders;
    if (reg->RegQuote != nullptr)
        quotes.CloseSymbol(reg->RegQuote, 0);
    FlushTicks(reg);
    if (reg->Holders == 0 && reg->RegQuote != nullptr) {
        const int at = FindUser(reg->RegQuote->HisUsers, reg);
        if (at >= 0)
            reg->RegQuote->HisUsers->RemoveAt(at);
    }
}

void HistoryCentre::FeedFromQuote(_REGQUOTE* quote)
{
    if (quote == nullptr || quote->HisUsers == nullptr || quote->HisUsers->GetCount() == 0)
        return;
    const uint32_t flags = Integer(quote, 38);
    // An update passes only with the kFlagKeep bit in field 38 or with field 20 equal to 2.
    if ((flags & kFlagKeep) == 0 && Integer(quote, 20) != 2)
        return;

    _HISDATA rec;
    std::memset(&rec, 0, sizeof rec);
    // Field 15 is looked up only when the index is long enough to hold it. Without a positive
    // clock the record carries the bare date.
    const _QTEFIELD* clock = quote->IndexLength[0] >= 16 ? quotes::FindField(quote, 0, 15) : nullptr;
    rec.Time = quote->ExcDate + (clock != nullptr && clock->Integer > 0 ? ClockSeconds(clock->Integer) : 0);
    rec.SecondDate = quote->SecondDate != 0 ? quote->SecondDate : quote->ExcDate;
    rec.F6 = Double(quote, 6);
    rec.F7 = Double(quote, 7);
    rec.Open = Double(quote, 1);
    rec.High = Double(quote, 2);
    rec.Low = Double(quote, 3);
    rec.Close = Double(quote, 4);
    rec.TickVol = Integer(quote, 10);
    rec.Volume = Integer(quote, 8);
    rec.Flags = static_cast<uint8_t>(flags & 0xFF);
    rec.F11 = Integer(quote, 11);
    rec.F12 = Integer(quote, 12);

    // The event handlers may register or close: walk a copy of the users.
    std::vector<_REGHIS*> users;
    for (int i = 0; i < quote->HisUsers->GetCount(); ++i)
        users.push_back(*quote->HisUsers->GetAt(i));
    for (_REGHIS* user : users) {
        // An unchanged running volume means no new trade for this user: after 500, another 500 is
        // skipped unless kFlagKeep is set, while 520 goes through. Only equality is tested here; a
        // volume that falls back is filtered later, in FlushTicks.
        if (user->LastVolume != rec.Volume)
            user->LastVolume = rec.Volume;
        else if ((rec.Flags & kFlagKeep) == 0)
            continue;
        _HISDATA copy = rec;
        // Buffered before the event fires, so a handler that closes or registers the same series
        // flushes this tick too. The 200th tick triggers a flush.
        if (user->IsTick() && tickBuffer && user->TickBuffer != nullptr) {
            *user->TickBuffer->Add() = copy;
            if (user->TickBuffer->GetCount() > 199)
                FlushTicks(user);
        }
        Fire(user, &copy);
    }
}

void HistoryCentre::FlushTicks(_REGHIS* reg)
{
    if (reg == nullptr || !reg->IsTick() || reg->TickBuffer == nullptr || reg->TickBuffer->GetCount() == 0)
        return;
    HisTable table;
    files.Load(table, *reg);
    // Taken before any tick is added, since it decides below which time the file's image gets.
    const bool fresh = table.GetCount() == 0;
    for (int i = 0; i < reg->TickBuffer->GetCount(); ++i) {
        const _HISDATA* tick = reg->TickBuffer->GetAt(i);
        const _HISDATA* last = table.Last();
        // The file's running volume must grow from record to record. With 1000 as the last volume,
        // a tick at 1000 or 990 is dropped unless it has kFlagKeep.
        if (last != nullptr && tick->Volume <= last->Volume && (tick->Flags & kFlagKeep) == 0)
            continue;
        _HISDATA* rec = table.Add();
        *rec = *tick;
        // Side volumes run on from the record before; the first record of a new file starts them.
        const uint32_t side0 = last != nullptr ? last->F11 : 0;
        const uint32_t side1 = last != nullptr ? last->F12 : 0;
        // The tick's own F11 and F12 are replaced by running sums. After a record with F11 300 and
        // F12 200, a tick of 20 with kFlagSide1 gives 300 and 220; without the flag it gives 320
        // and 200.
        rec->F11 = side0;
        rec->F12 = side1;
        if ((tick->Flags & kFlagSide1) != 0)
            rec->F12 = side1 + tick->TickVol;
        else
            rec->F11 = side0 + tick->TickVol;
    }
    table.SetChanged();
    _REGHISHEAD* head = table.Blob();
    // A file made from live ticks alone still lacks the ticks of the day before them: its
    // last-file time stays at the trading date, so the next request fetches the whole day.
    if (fresh && reg->ExcInfo != nullptr)
        head->LastTime = reg->ExcInfo->AppDate;
    else
        head->LastTime = reg->TickBuffer->GetAt(reg->TickBuffer->GetCount() - 1)->Time;
    files.Save(*reg, table);
    reg->TickBuffer->RemoveAll(true);
}

void HistoryCentre::FlushAllTicks()
{
    for (int i = 0; i < regs.GetCount(); ++i)
        FlushTicks(regs.GetAt(i));
}

void HistoryCentre::ResetUsers(const _REGQUOTE* quote)
{
    if (quote == nullptr || quote->HisUsers == nullptr)
        return;
    for (int i = 0; i < quote->HisUsers->GetCount(); ++i) {
        _REGHIS* user = *quote->HisUsers->GetAt(i);
        // With the old day's volume left in place, a first trade that happened to reach the same
        // number would be taken for a repeat.
        user->LastVolume = 0;
        if (user->TickBuffer != nullptr)
            user->TickBuffer->RemoveAll(true);
    }
}

bool HistoryCentre::RequestHistory(_REGHIS* reg)
{
    if (reg == nullptr)
        return false;
    // A re-request serves holders that are already counted, so only a fresh registration adds one.
    if (reg->ReRequest == 0)
        ++reg->Holders;
    _EXCINFODATE* info = ExchangeInfo(reg->Exch);
    // Registrations whose holders have all closed stay in the list; this is where a re-request for
    // them ends.
    if (reg->Holders <= 0 || info == nullptr)
        return false;
    reg->ExcInfo = info;
    const int64_t toTime = info->AppDate;
    // With no file to go on, ticks are asked for from the exchange's current date and bars from
    // time 0.
    int64_t fromTime = reg->IsTick() ? toTime : 0;
    // Mode 2 deletes the file on every request. Mode 3 does so once and falls back to 1, so only
    // the first request after it is set starts anew. The deletion has to come before the load
    // below.
    if (updateMode == 2 || updateMode == 3) {
        files.Delete(*reg);
        if (updateMode == 3)
            updateMode = 1;
    }
    HisTable table;
    int64_t lastTime = 0;
    if (files.Load(table, *reg, &lastTime))
        fromTime = lastTime;

    _REGQUOTE* quote = reg->RegQuote;
    if (quote != nullptr) {
        // RegSymbol2 below runs while Resend holds the re-request mark; the mark is cleared again
        // once the quote is settled.
        quote->Resend = reg->ReRequest;
        if (reg->ReRequest != 0) {
            _REGQUOTE* again = quotes.RegSymbol2(reg->Info, 0);
            if (again != nullptr)
                quote = reg->RegQuote = again;
        }
    }
    reg->ReRequest = 0;
    if (quote != nullptr) {
        // Joined before the returns below, so live updates arrive even when no request is needed.
        // The search keeps a second holder from adding the registration twice, which would deliver
        // each update twice.
        if (quote->HisUsers != nullptr && FindUser(quote->HisUsers, reg) < 0)
            *quote->HisUsers->Add() = reg;
        quote->Resend = 0;
    }
    // Bars that already reach the current date need nothing more. Ticks are asked for even then,
    // because equal times are their normal start when there is no file.
    if (!reg->IsTick() && fromTime == toTime)
        return false;
    uint8_t frame[260];
    const int n = BuildHistoryRequest(frame, sizeof frame, *reg, fromTime, toTime);
    if (n <= 0 || !send)
        return false;
    send(frame, n);
    return true;
}

void HistoryCentre::ReRequestExchange(int exchange)
{
    for (int i = 0; i < regs.GetCount(); ++i) {
        _REGHIS* reg = regs.GetAt(i);
        if (exchange != -1 && reg->Exch != exchange)
            continue;
        // Set before the call so that RequestHistory leaves the holder count as it is.
        reg->ReRequest = 1;
        // The ticks shown since the last flush go to the file first: the answer is merged
        // with what the file holds.
        FlushTicks(reg);
        RequestHistory(reg);
    }
}

} // namespace history
