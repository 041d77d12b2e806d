#include "quonda/receivering.h"

#include <algorithm>
#include <cstring>

namespace quonda {

ReceiveRing::ReceiveRing(size_t capacity, size_t minRead) : bytes_(std::max<size_t>(capacity, 64))
{
    // An empty ring must always have room for one read, wherever its positions stand.
    minRead_ = std::clamp<size_t>(minRead, 1, bytes_.size() / 4 - kLengthBytes);
}

std::span<uint8_t> ReceiveRing::beginWrite(size_t maxRead)
{
    const size_t cap = bytes_.size();
    const size_t want = std::clamp<size_t>(maxRead, 1, minRead_);
    for (;;) {
        if (stopped_.load())
            return {};
        const uint64_t tail = tail_.load(std::memory_order_relaxed); // only this thread moves it
        const size_t free = cap - static_cast<size_t>(tail - head_.load());
        const size_t t = at(tail);
        const size_t toEnd = cap - t;
        // Too little room before the end for a useful read: the rest of the lap is padding.
        const size_t pad = toEnd < kLengthBytes + minRead_ ? toEnd : 0;
        if (free >= pad + kLengthBytes + want) {
            if (pad >= kLengthBytes) {
                const uint32_t wrap = kWrap;
                std::memcpy(bytes_.data() + t, &wrap, kLengthBytes);
            }
            writeAt_ = tail + pad;
            const size_t start = at(writeAt_) + kLengthBytes;
            const size_t contiguous = std::min(cap - start, free - pad - kLengthBytes);
            return {bytes_.data() + start, std::min(contiguous, maxRead)};
        }
        // Full: wait for the reader. The flag tells it to wake us; the check after setting it
        // closes the window in which it moved on without seeing the flag.
        std::unique_lock lock(mutex_);
        writerWaiting_ = true;
        const size_t freeNow = cap - static_cast<size_t>(tail - head_.load());
        if (freeNow == free && !stopped_.load()) {
            ++waits_;
            roomFreed_.wait(lock, [&] { return stopped_.load() || cap - static_cast<size_t>(tail - head_.load()) != free; });
        }
        writerWaiting_ = false;
    }
}

void ReceiveRing::commitWrite(size_t n)
{
    const uint32_t length = static_cast<uint32_t>(n);
    std::memcpy(bytes_.data() + at(writeAt_), &length, kLengthBytes);
    tail_.store(writeAt_ + kLengthBytes + n, std::memory_order_release);
}

void ReceiveRing::stopWriter()
{
    std::lock_guard lock(mutex_);
    stopped_ = true;
    roomFreed_.notify_all();
}

void ReceiveRing::resumeWriter()
{
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

void ReceiveRing::released()
{
    if (writerWaiting_.load()) {
        std::lock_guard lock(mutex_);
        roomFreed_.notify_all();
    }
}

std::span<const uint8_t> ReceiveRing::front()
{
    const size_t cap = bytes_.size();
    for (;;) {
        const uint64_t head = head_.load(std::memory_order_relaxed); // only this thread moves it
        if (head == tail_.load(std::memory_order_acquire))
            return {};
        const size_t h = at(head);
        const size_t toEnd = cap - h;
        uint32_t length = kWrap; // too little room for a length: the lap ended here
        if (toEnd >= kLengthBytes)
            std::memcpy(&length, bytes_.data() + h, kLengthBytes);
        if (length != kWrap)
            return {bytes_.data() + h + kLengthBytes, length};
        head_.store(head + toEnd);
        released();
    }
}

void ReceiveRing::popFront()
{
    const std::span<const uint8_t> chunk = front();
    if (chunk.data() == nullptr)
        return;
    head_.store(head_.load(std::memory_order_relaxed) + kLengthBytes + chunk.size());
    released();
}

void ReceiveRing::clear()
{
    head_.store(tail_.load(std::memory_order_acquire));
    released();
}

} // namespace quonda
