#include "marketclock.h"

#include <QDateTime>
#include <QList>

#include <cmath>

namespace quotesim {

MarketClock::MarketClock()
{
    set(kOpening);
}

void MarketClock::set(int secondOfDay)
{
    if (session_ && (secondOfDay < kOpening || secondOfDay >= kClosing))
        secondOfDay = sessionStart(secondOfDay);
    midnight_ = QDateTime(day_.isValid() ? day_ : QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
    base_ = midnight_ + secondOfDay;
    wall_.start();
}

void MarketClock::setDay(int yyyymmdd)
{
    const int64_t secondOfDay = now() - midnight_;
    day_ = QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    const double speed = speed_;
    set(int(secondOfDay));
    speed_ = speed;
}

void MarketClock::setSpeed(double marketSecondsPerSecond)
{
    // The time reached so far stays; only its pace changes.
    base_ = now();
    wall_.start();
    speed_ = std::max(0.0, marketSecondsPerSecond);
}

int64_t MarketClock::now() const
{
    // Whole seconds, rounded down as the milliseconds are (never negative here).
    return nowMs() / 1000;
}

int64_t MarketClock::nowMs() const
{
    const int64_t t = base_ * 1000 + static_cast<int64_t>(std::floor(double(wall_.elapsed()) * speed_));
    const int64_t midnight = midnight_ * 1000;
    if (!session_ || t - midnight < int64_t(kClosing) * 1000)
        return t;
    // Past the close the session starts again at the open, on the same day.
    const int64_t open = midnight + int64_t(kOpening) * 1000;
    return open + (t - open) % (int64_t(kClosing - kOpening) * 1000);
}

void MarketClock::keepInSession()
{
    const int secondOfDay = int(now() - midnight_); // read before the session wraps it
    session_ = true;
    set(sessionStart(secondOfDay));
}

int MarketClock::sessionStart(int wallSecondOfDay)
{
    constexpr int kLastHalfHour = kClosing - 30 * 60;
    if (wallSecondOfDay >= kOpening && wallSecondOfDay < kLastHalfHour)
        return wallSecondOfDay;
    return kOpening + (kClosing - kOpening) * 2 / 3;
}

uint32_t MarketClock::hhmmss() const
{
    // Cheap enough for every trade: no calendar conversion, the day wraps at midnight.
    const int64_t s = (now() - midnight_) % 86400;
    return uint32_t(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
}

uint32_t MarketClock::yyyymmdd() const
{
    const QDate d = QDateTime::fromSecsSinceEpoch(now()).date();
    return uint32_t(d.year() * 10000 + d.month() * 100 + d.day());
}

std::optional<int> MarketClock::parseTimeOfDay(const QByteArray& text)
{
    if (text == "now")
        return QTime::currentTime().msecsSinceStartOfDay() / 1000;
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3];
    const int h = parts[0].toInt(&ok[0]), m = parts[1].toInt(&ok[1]), s = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return std::nullopt;
    return h * 3600 + m * 60 + s;
}

} // namespace quotesim
