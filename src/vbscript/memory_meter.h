#pragma once
// MemoryMeter: the bytes an engine's live strings and arrays hold, against the bound of a running
// script. A string or an array made while an engine runs (on this thread, inside one of its calls)
// is charged to that engine's meter and gives its bytes back to the same meter when it goes,
// whenever that is; one made outside any run (the host's arguments, the language's constants) is
// charged to none. Strings share their characters (value.h), so a copy costs nothing and the
// count is what the script really holds.
//
// A charge that takes the meter past its bound stops the script: it throws Interrupted with the
// meter marked spent, and the engine reports error 7 "Out of memory"; the values are freed as the
// stop unwinds the script's calls and when the host resets the engine.
//
// An engine's values live on its thread: the meter is not shared between threads.

#include <cstddef>

namespace vbs {

// What one running script may hold in strings and arrays.
inline constexpr std::size_t kScriptMemoryBound = std::size_t{256} << 20;

class MemoryMeter {
public:
    // A meter of its own for an engine, which retires it when it goes; the meter itself goes when
    // it is retired and nothing charged to it is left.
    static MemoryMeter* make(std::size_t bound);
    void retire() noexcept;

    // The meter of the engine running on this thread, or null.
    static MemoryMeter* current() noexcept;
    // Makes the meter current for its life (an engine's call); the previous one after it.
    class Running {
    public:
        explicit Running(MemoryMeter* meter) noexcept;
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        MemoryMeter* previous_;
    };

    // Counts bytes made (or about to be); past the bound it counts nothing and throws Interrupted,
    // the meter spent.
    void charge(std::size_t bytes);
    void discharge(std::size_t bytes) noexcept;

    std::size_t live() const { return live_; }
    std::size_t bound() const { return bound_; }
    // Whether a charge passed the bound since the last clearSpent.
    bool spent() const { return spent_; }
    void clearSpent() { spent_ = false; }

private:
    explicit MemoryMeter(std::size_t bound) : bound_(bound) {}

    std::size_t live_ = 0;
    const std::size_t bound_;
    bool spent_ = false;
    bool retired_ = false;
};

} // namespace vbs
