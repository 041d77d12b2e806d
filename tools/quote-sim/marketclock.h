#pragma once
// The demo market's one clock: trade times, the minute bars made from them and the server
// time frame all read it, so a client's exchange clock and its bars agree. It starts at a
// time of day (09:00:00 unless told otherwise, or the wall clock's) on the market's trading
// day (today's date unless told otherwise) and runs
// at a speed in market seconds per wall second: 1 keeps pace with the wall clock, 60 runs a
// minute a second, 0 stands still until it is set again.

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>

#include <cstdint>
#include <optional>

namespace quotesim {

class MarketClock {
public:
    static constexpr int kOpening = 9 * 3600;
    static constexpr int kClosing = 13 * 3600 + 30 * 60;

    MarketClock();

    // Sets the time of day (seconds since midnight) on the market's day.
    void set(int secondOfDay);
    // The day the market trades on (yyyymmdd; today's date until set), so the server time
    // and the trading date of the basics agree. The time of day reached so far stays.
    void setDay(int yyyymmdd);
    void setSpeed(double marketSecondsPerSecond);
    double speed() const { return speed_; }

    // Seconds since 1970 (local date and time of the market).
    int64_t now() const;
    // The same in milliseconds: the demo order server stamps its reports with it.
    int64_t nowMs() const;
    // The time of day as hhmmss and the date as yyyymmdd.
    uint32_t hhmmss() const;
    uint32_t yyyymmdd() const;

    // "HH:MM:SS" or "now" (the wall clock's time of day); nothing for anything else.
    static std::optional<int> parseTimeOfDay(const QByteArray& text);

    // Keeps the clock inside the trading session whatever the wall clock says: from now on a
    // time at or past the close starts again at the open (the session loops), and a time set
    // outside the session is moved into it (see sessionStart).
    void keepInSession();
    bool inSession() const { return session_; }
    // Where a session clock starts for a wall time of day: that time while the session is open
    // (short of its last half hour), else two thirds into the session, so that a day of trades
    // is there at first look.
    static int sessionStart(int wallSecondOfDay);

private:
    int64_t midnight_ = 0; // start of the market's day
    QDate day_;            // the market's day; invalid: today
    int64_t base_ = 0;     // market time when the wall timer last started
    QElapsedTimer wall_;
    double speed_ = 1;
    bool session_ = false;
};

} // namespace quotesim
