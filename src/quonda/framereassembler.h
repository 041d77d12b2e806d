#pragma once
// Turns received pieces (at most 260 bytes each) back into whole server frames. A piece that
// is exactly one frame goes straight through; frames that straddle pieces or share one are
// put together here. Resynchronisation happens only at piece boundaries: after garbage, the
// next piece that begins with 0xFF starts over. Damaged input is dropped and counted.

#include "quonda/prefetch.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quonda {

struct FrameSpan {
    const uint8_t* data;
    int length;
};

class FrameReassembler {
public:
    using FrameHandler = std::function<void(const uint8_t* frame, int length)>;
    // Shown the whole frames of a piece (up to kBatch at a time) before the handler takes them
    // one by one, in order: a chance to start fetching what they will touch, so that the cache
    // misses of several frames overlap instead of following each other.
    using LookAhead = std::function<void(const FrameSpan* frames, int count)>;
    static constexpr int kBatch = 16;

    explicit FrameReassembler(FrameHandler handler, LookAhead lookAhead = {})
        : handler_(std::move(handler)), lookAhead_(std::move(lookAhead))
    {
    }

    // One received piece, as the receive queue delivers it.
    void pumpPiece(const uint8_t* piece, int count);
    // Starts fetching the bytes of a piece that will be pumped soon: received bytes were
    // written by the receive thread on another core and are rarely in this one's cache.
    static void prefetchPiece(const uint8_t* piece, size_t count) { prefetchRange(piece, count); }
    // The reassembly proper; also fed directly with decompressed downloads.
    void reassemble(const uint8_t* p, int n);
    // Forgets a pending partial frame (before a login is sent).
    void discard() { held_ = 0; }
    bool partialPending() const { return held_ > 0; }

    // Bytes thrown away: pieces not starting a frame, garbage between frames, frames whose
    // length byte is below 4.
    uint64_t droppedBytes() const { return droppedBytes_; }
    uint64_t droppedPieces() const { return droppedPieces_; }

private:
    void drop(int n);
    // Hands the batch to the look-ahead, then each frame to the handler; empties it.
    void flush(FrameSpan* batch, int& count);

    FrameHandler handler_;
    LookAhead lookAhead_;
    uint8_t partial_[263] = {};
    int held_ = 0; // bytes of the partial frame; 0 when none is pending
    uint64_t droppedBytes_ = 0;
    uint64_t droppedPieces_ = 0;
};

} // namespace quonda
