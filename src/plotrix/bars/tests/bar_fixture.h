#pragma once
// Records as the data centre hands them over, a table of quote answers with a settable
// exchange clock, and local times of one trading day.

#include "plotrix/bars/barseries.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace plotrix::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Local time of 2026-12-11 (a Friday) at h:m:s, as seconds since 1970.
inline int64_t at(int h, int m, int s = 0)
{
    BarTime t;
    t.Year = 2026, t.Month = 12, t.Day = 11, t.Hour = uint16_t(h), t.Minute = uint16_t(m), t.Second = uint16_t(s);
    return barTimeToTime64(t);
}

inline ChartHisRecord record(int64_t time, double o, double h, double l, double c, uint32_t volume)
{
    ChartHisRecord r{};
    r.Time = time;
    r.Date = time;
    r.Open = o, r.High = h, r.Low = l, r.Close = c;
    r.Volume = volume;
    return r;
}

inline ChartHisRecord tick(int64_t time, double price, uint32_t volume)
{
    ChartHisRecord r{};
    r.Time = time;
    r.Close = price;
    r.TickVolume = volume;
    return r;
}

// `days` day records ending yesterday, close 100 + i.
inline std::vector<ChartHisRecord> dayRecords(int days)
{
    std::vector<ChartHisRecord> out;
    for (int i = 0; i < days; ++i) {
        const double c = 100 + i;
        out.push_back(record(at(0, 0) - int64_t(days - i) * 86400, c - 1, c + 2, c - 2, c, 1000 + uint32_t(i)));
    }
    return out;
}

// Today's minute slots of `gap` minutes from 09:00 to 13:30; the first `traded` have trades.
inline std::vector<ChartHisRecord> minuteSlots(int gap, int traded, double base = 50)
{
    std::vector<ChartHisRecord> out;
    for (int64_t t = at(9, 0), i = 0; t < at(13, 30); t += gap * 60, ++i) {
        if (i < traded)
            out.push_back(record(t, base, base + 1, base - 1, base + 0.5, 10));
        else
            out.push_back(record(t, kNaN, kNaN, kNaN, kNaN, kMissingVolume));
    }
    return out;
}

struct TableQuotes : BarQuoteSource {
    std::map<int16_t, double> fields;
    bool trueVol = true;
    int64_t clock = 0;

    double field(int16_t f) override
    {
        const auto it = fields.find(f);
        return it == fields.end() ? kNaN : it->second;
    }
    bool isTrueVol(int64_t) override { return trueVol; }
    int64_t exchangeTime() override { return clock; }
};

} // namespace plotrix::testing
