#pragma once
// TradeInfoTable: the trading sessions of each market and class ("TradeInfo.ini") and the
// tick-size rows ("TickBeat.ini"), both read from Order/Symbols; tick-size rows are also merged
// from the order server's tick-size answers, in memory only. The installation writes both
// files; the library never does.

#include "brokel/key_text_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brokel {

struct TradeSession {
    int32_t Start = 0; // HHMM
    int32_t End = 0;   // HHMM
    int32_t Minutes = 0;
};

struct SessionRow {
    uint16_t MainExch = 0;
    int16_t SubExch = -1;
    std::string Symbol;  // up to 19 characters
    std::string KeyStr;  // up to 9
    std::string Comment; // up to 33
    int32_t StartDate = 0;
    int32_t EndDate = 0;
    int32_t ClassNo = 0;
    int32_t TotalMinutes = 0;
    std::vector<TradeSession> sessions;
};

struct TickRange {
    double Low = 0;
    double High = 0;
    double Tick = 0;
};

struct TickRow {
    uint16_t MainExch = 0;
    int32_t ClassNo = 0;
    std::string Reserved; // up to 15
    std::string Comment;  // up to 31
    uint16_t DecimalPoint = 0;
    uint8_t Denominator = 0;
    uint8_t NumeratorDP = 0;
    uint8_t DisplayDP = 0;
    int32_t StartDate = -1;
    int32_t EndDate = 0;
    std::vector<TickRange> ranges;
};

// "start:end[:minutes]|..." into sessions; items with start and end both 0 are dropped, and
// missing minutes are the span from start to end plus one (an end before the start is on the
// next day).
std::vector<TradeSession> parseSessions(std::string_view text);
// "low:high:tick|..." into price ranges.
std::vector<TickRange> parseTickRanges(std::string_view text);

class TradeInfoTable {
public:
    // Reads both files from folder (which ends with '/'); missing files leave defaults only.
    void load(const std::string& folder);

    const SessionRow& defaultSession() const { return defaultSession_; }
    const std::vector<SessionRow>& sessions() const { return sessions_; }
    const KeyTextList& sessionSerials() const { return sessionSerials_; }

    const TickRow* defaultTick() const { return defaultTick_.get(); }
    const std::vector<std::unique_ptr<TickRow>>& ticks() const { return ticks_; }

    // The first tick row of that market and class whose dates cover date, else the default
    // row (null when there is none).
    const TickRow* findTickRow(uint32_t date, uint16_t mainExch, int32_t classNo) const;
    // Takes one tick-size answer as "  key=value,key=value,..." text.
    void mergeTickRow(std::string_view text);
    // The tick-size serial sent in the tick-size query: "0" when the files hold none.
    std::string tickSerial() const;

private:
    SessionRow defaultSession_;
    std::vector<SessionRow> sessions_;
    KeyTextList sessionSerials_;
    std::unique_ptr<TickRow> defaultTick_;
    std::vector<std::unique_ptr<TickRow>> ticks_;
    KeyTextList tickSerials_;
};

} // namespace brokel
