#pragma once
// The clocks the order library reads: a millisecond tick (watchdog, receive lag) and the local
// date and time (server-time offset). Tests replace them to run the 30 s watchdog without waiting.

#include <cstdint>
#include <functional>

namespace brokel {

struct LocalDateTime {
    int date = 0; // YYYYMMDD
    int time = 0; // HHMMSS
    int secondsOfDay() const { return time / 10000 * 3600 + time / 100 % 100 * 60 + time % 100; }
};

struct Clock {
    std::function<uint32_t()> tick;              // milliseconds, wraps
    std::function<LocalDateTime()> localNow;     // local date and time
};

// The process-wide clock; set its members before MV_OrderInit to replace them.
Clock& clock();
uint32_t tickNow();
LocalDateTime localNow();
// Restores the system clocks.
void resetClock();

} // namespace brokel
