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
        handler_(partial_, length);
        p += needed;
        n -= needed;
    }
    while (n > 0) {
        if (p[0] != 0xFF) {
            drop(n);
            return;
        }
        if (n == 1) {
            partial_[0] = 0xFF;
            held_ = 1;
            return;
        }
        const int length = p[1];
        if (length < kMinFrame) {
            drop(n);
            return;
        }
        if (length > n) {
            std::memcpy(partial_, p, static_cast<size_t>(n));
            held_ = n;
            return;
        }
        handler_(p, length);
        p += length;
        n -= length;
    }
}

} // namespace quonda
