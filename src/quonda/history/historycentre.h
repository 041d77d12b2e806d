#pragma once
// History and tick registrations of the data centre: one _REGHIS per (symbol, exchanges,
// period, gap, rType), each holding kind-0 quote registrations for its holders. A registration
// asks the quote server for what its file lacks; live quote updates that carry a trade become
// _HISDATA records handed to the host (OnTick for ticks, OnHistory for bars) and, for ticks,
// buffered and appended to the tick file.
//
// Handles are record addresses; a registration stays in the list (with its file) until the
// centre ends. Used on the control's window thread; file access takes the files' lock.

#include "quonda/history/hisfiles.h"
#include "quonda/history/hisrecords.h"
#include "quonda/quotes/quoteregistry.h"

#include <cstdint>
#include <functional>

namespace history {

class HistoryCentre {
public:
    using Sender = std::function<void(const uint8_t* frame, int length)>;
    // A live update (record) or a completed request (record null) of a registration.
    using DataEvent = std::function<void(_REGHIS* reg, const _HISDATA* record)>;

    HistoryCentre(basics::BasicsTables& tables, quotes::QuoteRegistry& quotes, Sender send);
    ~HistoryCentre();
    HistoryCentre(const HistoryCentre&) = delete;
    HistoryCentre& operator=(const HistoryCentre&) = delete;

    HistoryFiles& Files() { return files; }
    basics::BasicsTables& Basics() { return tables; }
    quotes::QuoteRegistry& Quotes() { return quotes; }
    const ListBase<_REGHIS>& Registrations() const { return regs; }
    void OnData(DataEvent handler) { onData = std::move(handler); }
    // Fires OnTick or OnHistory for the registration.
    void Fire(_REGHIS* reg, const _HISDATA* record) const
    {
        if (onData) onData(reg, record);
    }

    // Null for a null symbol record; a registration made before its exchange has an
    // information record is kept but not returned.
    // requested (when given) tells whether a request went out: none does for bars when the
    // file is current.
    _REGHIS* RegHistoryData2(_SINFO* info, int16_t period, int16_t gap, int16_t rType, bool* requested = nullptr);
    _REGHIS* RegTick2(_SINFO* info) { return RegHistoryData2(info, kPeriodTick, 1, -1); }
    void CloseHistoryData(_REGHIS* reg);
    // The registration of a handle, or null when the handle is none of the list's.
    _REGHIS* Find(int64_t handle) const;

    void SetTickBuffer(bool on) { tickBuffer = on; }
    bool TickBufferOn() const { return tickBuffer; }
    void SetHisUpDateMode(uint16_t mode) { updateMode = mode; }
    uint16_t GetHisUpDateMode() const { return updateMode; }

    // After a kind-0 quote frame that carried a trade.
    void FeedFromQuote(_REGQUOTE* quote);
    // Appends a tick registration's buffered ticks to its file.
    void FlushTicks(_REGHIS* reg);
    void FlushAllTicks();
    // A new trading day: the history users of a quote registration forget the last running
    // volume and drop the ticks they still buffer (they belong to the day that ended).
    void ResetUsers(const _REGQUOTE* quote);
    // Loads the registration's file and asks the server for what it lacks; true when a
    // request was sent.
    bool RequestHistory(_REGHIS* reg);
    // Asks again for every registration of an exchange (-1: all), after a reconnect or a new
    // trading day, without counting holders.
    void ReRequestExchange(int exchange);

    // The first information record of an exchange, or null.
    _EXCINFODATE* ExchangeInfo(uint16_t exchange) const;

private:
    basics::BasicsTables& tables;
    quotes::QuoteRegistry& quotes;
    Sender send;
    DataEvent onData;
    HistoryFiles files;
    ListBase<_REGHIS> regs;
    bool tickBuffer = true;
    uint16_t updateMode = 1;
};

// The history request frame: 0xFF, 2, exchange, "code,period,gap,fromdate,fromtime,todate,
// 240000,sexc,rdkarg=2,tckflag=1,", 0xEF, 0xFE. Returns its length (0 when it does not fit).
int BuildHistoryRequest(uint8_t* out, int capacity, const _REGHIS& reg, int64_t fromTime, int64_t toTime);

} // namespace history
