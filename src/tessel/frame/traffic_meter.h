#pragma once
// The traffic pane of the main frame: once a second the data centre's total received byte
// count becomes "total so far and speed" text; with no traffic since the last tick the idle
// text (speed 0) is shown once, not every second.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

class TrafficMeter {
public:
    // format: the frame's traffic text, "%0.2f%s ... %0.2f" (total, unit, KB per second).
    // The text to show for this tick, or nothing when the pane stays as it is.
    std::optional<std::u16string> tick(std::uint64_t total, std::u16string_view format);

    std::uint64_t lastTotal() const { return last_; }

    // Total in KB, MB or GB (the largest unit that keeps it at most 1024, GB at most).
    static std::u16string format(std::u16string_view format, std::uint64_t total, double speed);

private:
    std::uint64_t last_ = 0;
    bool idleShown_ = false;
};

} // namespace tessel
