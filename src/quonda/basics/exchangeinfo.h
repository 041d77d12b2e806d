#pragma once
// Exchange information and trading days: the server's record of each exchange's current
// trading day (main type 11), the trading-day changes (main types 10 and 18), and the clean-up
// a new trading day brings: the exchange's tick and bid-and-ask row files are deleted, and,
// with the clear flag, the values of its quote registrations are emptied.
//
// An exchange-information frame also asks for the exchange's basics again, with the update
// times the xtime table holds. Re-registering and emptying quote registrations belong to the
// registrations' owner, which hooks them in.

#include "quonda/basics/basicsresolver.h"
#include "quonda/basics/basicstables.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace basics {

class ExchangeInfo {
public:
    ExchangeInfo(BasicsTables& tables, BasicsResolver& basics, ItemReader reader);

    // The data root whose Quote/HistData/Tick/ and Quote/HistData/D_Qqtebs/ the clean-up empties.
    void SetDataRoot(std::string root) { dataRoot = std::move(root); }
    // Quote registrations of an exchange are sent again (same trading day, or after clean-up).
    std::function<void(int exch)> reRegister;
    // The values of the registrations of an exchange (sub exchange, -1 for all; commodity, or
    // empty for all) are emptied.
    std::function<void(int exch, int sexc, const std::string& commodity)> clearRegistrations;
    // The current time (seconds since 1970); replaceable by tests.
    std::function<int64_t()> now;

    // Main type 11 (sub type 1 only is read).
    void ResolveExchangeInfo(const uint8_t* frame, const uint8_t* type, int length);
    // Main type 10 (sub types 1 and 2) and 18 (sub type 1).
    void ResolveTradingDay(const uint8_t* frame, const uint8_t* type, int length);
    // Deletes the exchange's tick files (of one sub exchange, or all with -1) and all its bid
    // and ask row files; with clear, empties its registrations; then re-registers it.
    void TradingDayCleanup(int exch, int sexc, const std::string& commodity, bool clear);

    // The exchanges that exchange-information frames named, in order of arrival.
    const std::vector<uint16_t>& Exchanges() const { return exchanges; }
    // The record of an exchange, or null.
    _EXCINFODATE* Find(int exch) const;

private:
    BasicsTables& t_;
    BasicsResolver& basics_;
    ItemReader read_;
    std::string dataRoot;
    std::vector<uint16_t> exchanges;
};

} // namespace basics
