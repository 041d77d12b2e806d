#pragma once
// The receive queue of the quote link: one ring of bytes, bounded in size, between the receive
// thread (the one writer) and the window thread (the one reader).
//
// The writer receives straight into the ring, one socket read per chunk, and publishes the
// chunk with its length; the reader walks the chunks in order. No byte is copied on the way
// and no lock is taken per chunk: the positions are atomics, and the lock below is only taken
// when the writer finds the ring full and has to wait. A full ring therefore stops the
// receive thread reading its socket, so TCP flow control holds the server back; nothing is
// dropped and nothing is reordered.
//
// Chunks keep the boundaries of the reads that filled them, so the reader can cut each into
// the link's 260-byte pieces exactly as they would have been cut at the read.
//
// Layout: a chunk is a 4-byte length followed by its bytes, never split by the end of the
// ring; a length of kWrap (or too little room left for a length) sends the reader back to
// the start.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace quonda {

class ReceiveRing {
public:
    static constexpr size_t kDefaultCapacity = 8u << 20;
    // A read smaller than this is not worth a system call: the writer waits for more room.
    static constexpr size_t kMinRead = 64u << 10;

    explicit ReceiveRing(size_t capacity = kDefaultCapacity, size_t minRead = kMinRead);
    ReceiveRing(const ReceiveRing&) = delete;
    ReceiveRing& operator=(const ReceiveRing&) = delete;

    // ---- writer (receive thread) ----
    // Room for the next read, at most maxRead bytes: waits while the ring is too full; empty
    // once the writer is stopped.
    std::span<uint8_t> beginWrite(size_t maxRead);
    // Publishes the first n bytes of the room given by beginWrite as one chunk (n > 0).
    void commitWrite(size_t n);
    // Ends every wait of the writer, now and later, until resumeWriter.
    void stopWriter();
    void resumeWriter();

    // ---- reader (window thread) ----
    // The oldest unread chunk; empty when there is none.
    std::span<const uint8_t> front();
    // Gives the oldest chunk's room back to the writer.
    void popFront();
    // Drops every chunk published so far.
    void clear();
    bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

    // Bytes held (chunks, their lengths and wrap padding); never above the capacity.
    size_t used() const { return static_cast<size_t>(tail_.load() - head_.load()); }
    size_t capacity() const { return bytes_.size(); }
    // How many times the writer had to wait for room.
    uint64_t writerWaits() const { return waits_.load(); }

private:
    static constexpr uint32_t kWrap = 0xFFFFFFFFu;
    static constexpr size_t kLengthBytes = 4;

    size_t at(uint64_t position) const { return static_cast<size_t>(position % bytes_.size()); }
    void released();

    std::vector<uint8_t> bytes_;
    size_t minRead_;
    // Positions count bytes since construction; head <= tail <= head + capacity.
    std::atomic<uint64_t> head_{0};
    std::atomic<uint64_t> tail_{0};
    uint64_t writeAt_ = 0; // the writer's position of the room handed out (after any padding)

    std::mutex mutex_;
    std::condition_variable roomFreed_;
    std::atomic<bool> writerWaiting_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<uint64_t> waits_{0};
};

} // namespace quonda
