/*
 * Turns a session's list of hhmm times into absolute seconds. GetTradingPeriods picks the session
 * and the exchange's date, breaks the date down to a local calendar day and places each time on
 * it, with negative entries shifting the pair before them. InTradingPeriod then reads the result
 * as consecutive start and end pairs.
 */
#include "quonda/quotes/tradingperiods.h"

#include <cstring>
#include <ctime>

namespace quotes {

namespace {

// The comparison is strict, so among equal dates the earliest record stays; null when nothing
// matches.
const _EXCTS* findSession(const basics::BasicsTables& tables, int exchange, int32_t priceTable)
{
    const _EXCTS* best = nullptr;
    for (int i = 0; i < tables.excts.GetCount(); ++i) {
        const _EXCTS* s = tables.excts.GetAt(i);
        if (s->Exch != exchange || (s->PrcTp != priceTable && s->PrcTp != -1))
            continue;
        if (best == nullptr || s->Date2 > best->Date2)
            best = s;
    }
    return best;
}

// The first record of the exchange decides, even if its dates are all 0, which the caller takes as
// no date.
int64_t tradingDate(const basics::BasicsTables& tables, int exchange)
{
    for (int i = 0; i < tables.excInfo.GetCount(); ++i) {
        const _EXCINFODATE* e = tables.excInfo.GetAt(i);
        if (e->Exch != exchange)
            continue;
        if (e->RunDate != 0)
            return e->RunDate;
        return e->TDate != 0 ? e->TDate : e->AppDate;
    }
    return 0;
}

// Local time of the day's date (a tm with the date set) at hhmm.
int64_t at(const std::tm& day, int hhmm)
{
    std::tm t{};
    t.tm_year = day.tm_year;
    t.tm_mon = day.tm_mon;
    t.tm_mday = day.tm_mday;
    // 930 splits into 9 and 30. mktime normalises hours past 23, so 2530 becomes 1:30 on the next
    // day.
    t.tm_hour = hhmm / 100;
    t.tm_min = hhmm % 100;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

} // namespace

std::vector<int64_t> GetTradingPeriods(const basics::BasicsTables& tables, int exchange, int32_t priceTable)
{
    std::vector<int64_t> out;
    const _EXCTS* session = findSession(tables, exchange, priceTable);
    if (session == nullptr)
        return out;
    const int64_t date = tradingDate(tables, exchange);
    if (date == 0)
        return out;
    const std::time_t tt = static_cast<std::time_t>(date);
    std::tm day{};
    if (localtime_r(&tt, &day) == nullptr)
        return out;

    // The length is in bytes and its last byte is left out: 9 gives 4 entries, 8 gives 3. The test
    // for 0 keeps the unsigned subtraction from wrapping.
    const size_t n = session->TrdTm.length > 0 ? (static_cast<size_t>(session->TrdTm.length) - 1) / 2 : 0;
    std::vector<int16_t> list(n);
    if (n > 0)
        std::memcpy(list.data(), session->TrdTm.data, n * sizeof(int16_t));
    for (size_t k = 0; k < n; ++k) {
        const int v = list[k];
        // k > 1 ensures that list[k - 1] and list[k - 2] exist. An entry of -99 gives a shift of
        // +86400 seconds.
        if (v < 0 && k > 1) {
            const int64_t shift = static_cast<int64_t>(v + 100) * 86400;
            // The two times before it, computed afresh on the date and moved by whole days.
            const size_t m = out.size();
            if (m >= 2) {
                out[m - 1] = at(day, list[k - 1]) + shift;
                out[m - 2] = at(day, list[k - 2]) + shift;
            }
            continue;
        }
        out.push_back(at(day, v));
    }
    return out;
}

bool InTradingPeriod(const std::vector<int64_t>& boundaries, int64_t t)
{
    // Writing i + 1 < size avoids an underflow on an empty list and passes over an unpaired last
    // entry.
    for (size_t i = 0; i + 1 < boundaries.size(); i += 2)
        if (boundaries[i] <= t && t < boundaries[i + 1])
            return true;
    return false;
}

} // namespace quotes
