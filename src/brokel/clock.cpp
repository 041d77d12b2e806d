/*
 * Supplies the process-wide tick and local time through replaceable functions, with the system
 * clocks as default.
 */
#include "brokel/clock.h"

#include <chrono>
#include <ctime>

namespace brokel {

namespace {

uint32_t systemTick() {
    using namespace std::chrono;
    // Keeps the low 32 bits, so the tick wraps after about 49.7 days.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalDateTime systemNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // 5 March 2024 gives 20240305, and 09:07:03 gives 90703.
    return {(local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday,
            local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec};
}

} // namespace

Clock& clock() {
    static Clock instance{systemTick, systemNow};
    return instance;
}

void resetClock() { clock() = Clock{systemTick, systemNow}; }

uint32_t tickNow() { return clock().tick(); }
LocalDateTime localNow() { return clock().localNow(); }

} // namespace brokel
