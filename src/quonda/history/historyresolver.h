#pragma once
// The history resolver: the quote server answers a history request with a start frame, frames
// of encoded records and end frames. The records are gathered in the work table on top of what
// the registration's file held; at the end the table becomes the file and the holders are told
// (OnTick or OnHistory with no record) that the registration's data are complete.
//
//   start  ... code, 7, sub type (not 242), 2 bytes, fields 15 and 37, period, gap, sexc, 0xFE
//   end    ... code, 7, 242, ...
//   bars   ... code, 8, decimals, compact fields, 0xFE
//   ticks  ... code, 12, 2, decimals, compact fields, 0xFE
//   foreign ticks ... code, 19, 2, one byte, long-form fields, 0xFE
// Records in data frames are groups of fields each ended by field 59; a closing 0xEF before
// the 0xFE ends the last group. A request completes at the second end frame after its start.

#include "quonda/history/historycentre.h"
#include "wardex/wardex.h"

#include <functional>
#include <string_view>

namespace history {

class HistoryResolver {
public:
    explicit HistoryResolver(HistoryCentre& centre) : centre(centre) {}

    void SetDecoder(QuoteDecodeFn fn) { decode = fn; }
    void OnLog(std::function<void(std::string_view)> sink) { log = std::move(sink); }
    // Called when a request is complete, with the registration and its whole table (the
    // file's records and the answer's), before the table is saved.
    void OnComplete(std::function<void(_REGHIS*, const HisTable&)> handler) { complete = std::move(handler); }

    // frame: the whole frame; type: its main-type byte. Always 0.
    int ResolveHistory(const uint8_t* frame, const uint8_t* type, int length, bool foreign);

    // The work table and the registration it is gathered for (null when none).
    HisTable& WorkTable() { return work; }
    _REGHIS* WorkOwner() const { return owner; }
    int32_t CurrentDate() const { return date; }

private:
    void start(const uint8_t* frame, const uint8_t* type, int length);
    void data(const uint8_t* frame, const uint8_t* type, int length, bool foreign);
    void end();
    bool applyGroup(const _QTEFIELD* fields, int count, int mainType);
    // Keeps the ticks the file held and adds the answer's others among them.
    void mergeHeldTicks();

    HistoryCentre& centre;
    QuoteDecodeFn decode = nullptr;
    std::function<void(std::string_view)> log;
    std::function<void(_REGHIS*, const HisTable&)> complete;
    HisTable work;
    _REGHIS* owner = nullptr;
    int held = 0; // records of the work table that came from the owner's file
    int32_t date = 0; // the block's current date (yyyymmdd) and time (hhmmss) of the request
    int32_t time = 0;
};

} // namespace history
