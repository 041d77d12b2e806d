/*
 * Keeps a count of bytes held against a bound, with a per-thread pointer naming the meter that new
 * charges go to. A meter deletes itself once it is retired and its count is back at zero,
 * whichever comes last.
 */
#include "vbscript/memory_meter.h"

#include "vbscript/errors.h"

namespace vbs {

namespace {

thread_local MemoryMeter* t_current = nullptr;

} // namespace

MemoryMeter* MemoryMeter::make(std::size_t bound)
{
    return new MemoryMeter(bound);
}

void MemoryMeter::retire() noexcept
{
    retired_ = true;
    if (live_ == 0)
        delete this;
}

MemoryMeter* MemoryMeter::current() noexcept
{
    return t_current;
}

MemoryMeter::Running::Running(MemoryMeter* meter) noexcept : previous_(t_current)
{
    t_current = meter;
}

MemoryMeter::Running::~Running()
{
    t_current = previous_;
}

void MemoryMeter::charge(std::size_t bytes)
{
    // live_ never passes bound_, and neither difference can wrap.
    ensureRoom(bytes);
    live_ += bytes;
}

void MemoryMeter::ensureRoom(std::size_t bytes)
{
    // The first test keeps the subtraction from wrapping: with a bound of 100 and 70 live, 30
    // bytes pass and 31 throw.
    if (bytes > bound_ || live_ > bound_ - bytes) {
        spent_ = true;
        throw Interrupted{};
    }
}

void MemoryMeter::discharge(std::size_t bytes) noexcept
{
    live_ -= bytes;
    if (retired_ && live_ == 0)
        delete this;
}

Charge::~Charge()
{
    if (meter_)
        meter_->discharge(bytes_);
}

void Charge::add(std::size_t bytes)
{
    MemoryMeter* meter = meter_ ? meter_ : MemoryMeter::current();
    if (!meter)
        return;
    // Comes before the fields are set: if it throws, this Charge still holds just what it had and
    // gives back no more than that.
    meter->charge(bytes);
    meter_ = meter;
    bytes_ += bytes;
}

} // namespace vbs
