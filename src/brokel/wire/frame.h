#pragma once
// Order-server frames: "8=FIX4.3,9=<len>,35=<B|H>,34=1,49=<sender>,52=<HHMMSS>,347=<enc>,
// 354=<body len>,355=<scrambled body>,[signature block,]10=<checksum>,".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace brokel::wire {

inline constexpr std::string_view kBeginString = "FIX4.3";
inline constexpr std::string_view kSenderId = "MVRA";
inline constexpr std::string_view kEncodingId = "MVR0002";
inline constexpr std::string_view kOrderSource = "AMVR";
inline constexpr std::string_view kHeartbeatMark = "1=8;2=8;";

// Header and trailer of a frame without body and signature block.
inline constexpr std::size_t kFrameOverhead = 79;
// The largest frame either end accepts: the size of the receive buffer. Tag 9 has five digits
// and a send item holds 40960 bytes, so every frame that fits here fits everywhere.
inline constexpr std::size_t kMaxFrame = 30720;

// The signature block of a signed order; empty parts are left out (signature: whole block).
struct SignatureParts {
    std::string_view signature;
    std::string_view serial;
    std::string_view libraryType;
    std::string_view fieldNames;
    std::string_view signedText;
};

enum class BuildError { None, CommaInBody, CommaInSignature, TooLong };
const char* buildErrorText(BuildError error);

// Builds a frame around a plain body. plainBody gets tag 94 appended when it has no ";94="
// (its final form is what callers log). secondsOfDay is the send time for tag 52.
// The frame is written into out (replacing its contents); on error out is left empty.
BuildError buildFrame(std::string& plainBody, int secondsOfDay, const SignatureParts* signature,
                      std::string& out);

// Sum of the bytes modulo 256, as three digits.
void checksumText(const char* bytes, std::size_t count, char out[3]);
unsigned checksum(const char* bytes, std::size_t count);

// Cuts a byte stream into frames, byte by byte, into a fixed buffer of kMaxFrame bytes.
// A frame that would not fit is refused (onError) and the stream resynchronises on the next
// "8=FIX4.3".
class FrameCutter {
public:
    template <typename OnFrame, typename OnError>
    void feed(const char* data, std::size_t count, OnFrame&& onFrame, OnError&& onError) {
        if (count == 0) { fill_ = 0; return; }
        for (std::size_t i = 0; i < count;) {
            // A whole frame start is taken at once, as its eight single bytes would be.
            if (fill_ == 0 && count - i >= kBeginLength && std::memcmp(data + i, kBegin, kBeginLength) == 0) {
                std::memcpy(buffer_, data + i, kBeginLength);
                fill_ = kBeginLength;
                i += kBeginLength;
                continue;
            }
            // Inside a frame whose start was checked, only a ',' that closes ",10=ddd," can end it:
            // the bytes up to that one (or as many as the buffer has room for) are copied at once.
            if (fill_ >= kBeginLength && fill_ < kMaxFrame) {
                const std::size_t span = std::min(count - i, kMaxFrame - fill_);
                const std::size_t end = closingComma(data + i, span);
                const std::size_t taken = end ? end : span;
                std::memcpy(buffer_ + fill_, data + i, taken);
                fill_ += taken;
                i += taken;
                if (end) {
                    frameLength_ = fill_;
                    fill_ = 0;
                    onFrame(buffer_, frameLength_);
                }
                continue;
            }
            switch (push(data[i++])) {
            case Step::Frame: onFrame(buffer_, frameLength_); break;
            case Step::Overflow: onError("frame longer than the receive buffer"); break;
            case Step::BadStart: onError("frame does not begin with 8=FIX4.3"); break;
            case Step::More: break;
            }
        }
    }
    void reset() { fill_ = 0; }
    std::size_t pending() const { return fill_; }

private:
    static constexpr const char* kBegin = "8=FIX4.3";
    static constexpr std::size_t kBeginLength = 8;
    enum class Step { More, Frame, Overflow, BadStart };
    Step push(char byte);
    // How many of the n bytes at next (which follow the fill_ bytes of the frame so far) go up to
    // and including the ',' that ends the frame; 0 when none of them ends it.
    std::size_t closingComma(const char* next, std::size_t n) const;
    // Whether the ',' just taken in ends the frame: it closes ",10=ddd,".
    bool endsFrame() const { return fill_ >= 10 && std::memcmp(buffer_ + fill_ - 8, ",10=", 4) == 0; }

    char buffer_[kMaxFrame];
    std::size_t fill_ = 0;
    std::size_t frameLength_ = 0;
};

// A received frame, checked and with its body recovered (unscrambled when the encoding id is
// ours). The checks refuse what a reader could otherwise over-read or misparse.
struct ReceivedFrame {
    std::string body;
    std::string encodingId;
};

// Returns an empty text when the frame is good, else why it was refused.
std::string readFrame(const char* frame, std::size_t length, ReceivedFrame& out);

} // namespace brokel::wire
