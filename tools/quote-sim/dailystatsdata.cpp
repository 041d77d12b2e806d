#include "dailystatsdata.h"

#include "serverframe.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <random>

namespace quotesim {

namespace {

// The day's numbers: a slow wave per symbol (balances move over weeks) plus noise of the day.
struct DayDraw {
    std::mt19937 noise;
    double phase;

    DayDraw(uint32_t seed, int exchange, const QByteArray& code, int date)
        : noise(seed * 2246822519u ^ static_cast<uint32_t>(qHash(code)) ^ static_cast<uint32_t>(date) ^
                static_cast<uint32_t>(exchange) << 24)
    {
        const QDate d(date / 10000, date / 100 % 100, date % 100);
        phase = double(d.isValid() ? d.toJulianDay() : 0) / 9.0 + double(qHash(code) % 97);
    }
    int64_t wave(double base, double amplitude, double speed = 1.0)
    {
        return int64_t(base + amplitude * std::sin(phase * speed));
    }
    int64_t upTo(int64_t n) { return int64_t(noise() % uint32_t(n)); }
    bool chance(int percent) { return int(noise() % 100) < percent; }
};

void add(QByteArray& items, const char* key, int64_t value)
{
    items += key;
    items += '=';
    items += QByteArray::number(value);
    items += ',';
}

} // namespace

bool HasDailyStats(int exchange, const QByteArray& code)
{
    if (exchange != 1 || code.size() != 4)
        return false;
    for (char c : code)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QByteArray DailyStatsItems(uint32_t seed, int exchange, const QByteArray& code, int date)
{
    DayDraw d(seed, exchange, code, date);
    QByteArray items;
    add(items, "clrd", date);
    // Margin: buys and sells of the day and the balance they leave; a few days lack them.
    if (!d.chance(8)) {
        add(items, "t_mb", 200 + d.upTo(1800));
        add(items, "t_ma", 200 + d.upTo(1800));
        add(items, "t_ml", d.wave(24000, 6000));
    }
    if (!d.chance(8)) {
        add(items, "t_sa", 20 + d.upTo(400));
        add(items, "t_sb", 20 + d.upTo(400));
        add(items, "t_sl", d.wave(3000, 1200, 1.7));
    }
    // Investment trusts, dealers and the three institutions together.
    add(items, "cbv", d.upTo(900));
    if (!d.chance(10))
        add(items, "cav", d.upTo(900));
    add(items, "sbv", d.upTo(600));
    add(items, "sav", d.upTo(600));
    add(items, "fbv", 2000 + d.upTo(9000));
    add(items, "fav", 2000 + d.upTo(9000));
    // Shares: issued, still open to foreign investment, held by foreign investors.
    constexpr int64_t kIssued = 25930380;
    const int64_t holdings = d.wave(18500000, 900000, 0.4);
    add(items, "tiss", kIssued);
    add(items, "cish", kIssued - holdings);
    if (!d.chance(5))
        add(items, "fhsh", holdings);
    // The risk light: most days none, some green, a few amber or red.
    const int light = int(d.upTo(10));
    static const char* const kLights[] = {"L:0-192-0", "ML:128-192-0", "M:255-192-0", "MH:255-96-0", "H:255-0-0"};
    if (light < 5) {
        items += "rsk=";
        items += kLights[light];
        items += ",rsk0=";
        items += QByteArray::number(light);
        items += ',';
    }
    items += "e=,";
    return items;
}

QList<QByteArray> DailyStatsFrames(uint32_t seed, int exchange, const QByteArray& code, const std::vector<SimBar>& days)
{
    QList<QByteArray> frames;
    // The newest days only: a long history would take thousands of frames, and statistics of
    // years ago are not kept.
    const size_t first = days.size() > kDailyStatsDays ? days.size() - kDailyStatsDays : 0;
    for (size_t i = first; i < days.size(); ++i) {
        const SimBar& day = days[i];
        const QByteArray body = QByteArray(1, '\0') + DailyStatsItems(seed, exchange, code, day.date);
        const QByteArray frame = serverFrame(19, 12, body, code, exchange);
        if (!frame.isEmpty()) // every day's items fit one frame; one that would not is left out
            frames.append(frame);
    }
    return frames;
}

} // namespace quotesim
