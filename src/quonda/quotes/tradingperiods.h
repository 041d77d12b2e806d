#pragma once
// The boundaries of an exchange's trading periods on its current trading date, from its
// session records: pairs (start, end) as 64-bit local times in seconds, in the order of the
// session's period list.
//
// A period list holds times of day as hhmm; a negative entry n - 100 says that the two times
// before it lie n days after the trading date (-101: the evening session of the day before).

#include "quonda/basics/basicstables.h"

#include <cstdint>
#include <vector>

namespace quotes {

// The session of the exchange and price table (a session's table -1 serves any) whose date at
// offset 80 is greatest; the trading date is the exchange record's run date, else its "tdate",
// else its current trading date. Empty when there is no session or no date.
std::vector<int64_t> GetTradingPeriods(const basics::BasicsTables& tables, int exchange, int32_t priceTable);

// True when start <= t < end for one pair of boundaries.
bool InTradingPeriod(const std::vector<int64_t>& boundaries, int64_t t);

} // namespace quotes
