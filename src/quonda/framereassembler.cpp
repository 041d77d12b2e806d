#include "quonda/framereassembler.h"

#include <cstring>

namespace quonda {

// A length byte below 4 cannot describe a frame (0xFF, length, a byte, 0xFE at least): such
// input is dropped rather than copied with a negative count or looped over without progress.
constexpr int kMinFrame = 4;

void FrameReassembler::drop(int n)
{
    if (n > 0) {
        droppedBytes_ += static_cast<uint64_t>(n);
        ++droppedPieces_;
    }
}

void FrameReassembler::pumpPiece(const uint8_t* piece, int count)
{
    if (count <= 0) return;
    if (held_ > 0 || count < 2 || count != piece[1]) {
        reassemble(piece, count);
    } else if (piece[0] == 0xFF) {
        handler_(piece, count);
    } else {
        drop(count);
    }
}

void FrameReassembler::reassemble(const uint8_t* p, int n)
{
    if (held_ == 0 && (n <= 0 || p[0] != 0xFF)) {
        drop(n);
        return;
    }
    // The whole frames are gathered first and handed on in order before what ends the piece
    // (a partial frame kept, garbage dropped) is dealt with, as when each went on at once. The
    // partial frame completed here is only overwritten after the batch has been handed on.
    FrameSpan batch[kBatch];
    int count = 0;
    if (held_ > 0) {
        const int length = held_ == 1 ? p[0] : partial_[1];
        if (length < kMinFrame) {
            held_ = 0;
            drop(n);
            return;
        }
        const int needed = length - held_;
        if (needed > n) {
            std::memcpy(partial_ + held_, p, static_cast<size_t>(n));
            held_ += n;
            return;
        }
        std::memcpy(partial_ + held_, p, static_cast<size_t>(needed));
        held_ = 0;
        batch[count++] = {partial_, length};
        p += needed;
        n -= needed;
    }
    while (n > 0) {
        if (p[0] != 0xFF) {
            flush(batch, count);
            drop(n);
            return;
        }
        if (n == 1) {
            flush(batch, count);
            partial_[0] = 0xFF;
            held_ = 1;
            return;
        }
        const int length = p[1];
        if (length < kMinFrame) {
            flush(batch, count);
            drop(n);
            return;
        }
        if (length > n) {
            flush(batch, count);
            std::memcpy(partial_, p, static_cast<size_t>(n));
            held_ = n;
            return;
        }
        batch[count++] = {p, length};
        if (count == kBatch)
            flush(batch, count);
        p += length;
        n -= length;
    }
    flush(batch, count);
}

void FrameReassembler::flush(FrameSpan* batch, int& count)
{
    if (count > 1 && lookAhead_)
        lookAhead_(batch, count);
    for (int i = 0; i < count; ++i)
        handler_(batch[i].data, batch[i].length);
    count = 0;
}

} // namespace quonda
