#pragma once
// MemoryMeter: the bytes an engine's script holds, against the bound of a running script: its
// strings and arrays, the objects of its classes and its procedure references, the code it adds
// (by the engine's face, Execute or ExecuteGlobal) with its laid-out forms, and its global names.
// What is made while an engine runs (on this thread, inside one of its calls) is charged to that
// engine's meter and gives its bytes back to the same meter when it goes, whenever that is; what
// is made outside any run (the host's arguments, the language's constants) is charged to none.
// Strings share their characters (value.h), so a copy costs nothing and the count is what the
// script really holds.
//
// A charge that takes the meter past its bound stops the script: it throws Interrupted with the
// meter marked spent, and the engine reports error 7 "Out of memory"; the values are freed as the
// stop unwinds the script's calls and when the host resets the engine.
//
// An engine's values live on its thread: the meter is not shared between threads.

#include <cstddef>

namespace vbs {

// What one running script may hold.
inline constexpr std::size_t kScriptMemoryBound = std::size_t{256} << 20;

// What a block of that many bytes takes from the heap: the allocator's header, in its 16-byte
// steps, at least 32 bytes.
constexpr std::size_t heapBlock(std::size_t bytes)
{
    const std::size_t block = (bytes + 8 + 15) & ~std::size_t{15};
    return block < 32 ? 32 : block;
}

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
    // the meter spent. What is in use never passes the bound.
    void charge(std::size_t bytes);
    void discharge(std::size_t bytes) noexcept;
    // Refuses as charge does, and counts nothing: a step that knows what it will make asks before
    // it allocates, so what it makes never passes the bound even for a moment.
    void ensureRoom(std::size_t bytes);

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

// Bytes held by one thing the script keeps (an object, a piece of code, its names), charged to the
// meter running when the first of them was and given back to it when the charge goes.
class Charge {
public:
    Charge() = default;
    // Charges the running meter (none outside a run); throws as MemoryMeter::charge does.
    explicit Charge(std::size_t bytes) { add(bytes); }
    ~Charge();
    Charge(const Charge&) = delete;
    Charge& operator=(const Charge&) = delete;

    // More bytes, to the meter charged first (else the running one).
    void add(std::size_t bytes);
    std::size_t bytes() const { return bytes_; }

private:
    MemoryMeter* meter_ = nullptr;
    std::size_t bytes_ = 0;
};

} // namespace vbs
