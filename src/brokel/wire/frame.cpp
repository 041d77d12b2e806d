#include "brokel/wire/frame.h"

#include "brokel/wire/scrambler.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brokel::wire {

namespace {

void appendField(std::string& out, std::string_view tag, std::string_view value) {
    out.append(tag);
    out.push_back('=');
    out.append(value);
    out.push_back(',');
}

// value with at least width digits, zeros in front.
void appendDigits(std::string& out, unsigned value, int width) {
    char digits[16];
    int n = 0;
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n < static_cast<int>(sizeof digits));
    while (n < width && n < static_cast<int>(sizeof digits)) digits[sizeof digits - 1 - n++] = '0';
    out.append(digits + sizeof digits - n, static_cast<std::size_t>(n));
}

// Where part first occurs in text (npos: nowhere), by the C library's substring search: the
// string classes' search calls memchr again at every occurrence of the part's first character.
std::size_t findIn(std::string_view text, std::string_view part) {
    const void* at = ::memmem(text.data(), text.size(), part.data(), part.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

// Where c first occurs in text from `from` on: the header's fields are a few bytes each, too short
// for a library call to pay.
std::size_t findIn(std::string_view text, char c, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] == c) return i;
    return std::string_view::npos;
}

// The header as buildFrame lays it out, its variable bytes marked '?' (tag 9's and tag 354's five
// digits, the message type and the send time):
// "8=FIX4.3,9=?????,35=?,34=1,49=MVRA,52=??????,347=MVR0002,354=?????,355=".
constexpr std::size_t kFixedHeaderLength = 71;
static_assert(kFixedHeaderLength + 8 == kFrameOverhead, "the header and the trailer \",10=ddd,\"");
static_assert(kBeginString == "FIX4.3" && kSenderId == "MVRA" && kEncodingId == "MVR0002");

bool sameBytes(const char* at, std::string_view part) { return std::memcmp(at, part.data(), part.size()) == 0; }

// count decimal digits, nothing else.
bool plainDigits(const char* at, int count, std::size_t& value) {
    std::size_t v = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(at[i])) - '0';
        if (d > 9) return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

// Whether the frame (at least kFixedHeaderLength bytes) begins with a header of exactly that
// layout, with no ',' among its free bytes: the field walk would then find tag 9 = frameLength,
// 347 = kEncodingId, 354 = bodyLength and the body right after, and refuse nothing before tag 355.
bool fixedHeader(const char* f, std::size_t& frameLength, std::size_t& bodyLength) {
    return sameBytes(f, "8=FIX4.3,9=") && plainDigits(f + 11, 5, frameLength) && sameBytes(f + 16, ",35=") && f[20] != ',' &&
           sameBytes(f + 21, ",34=1,49=MVRA,52=") && std::memchr(f + 38, ',', 6) == nullptr &&
           sameBytes(f + 44, ",347=MVR0002,354=") && plainDigits(f + 61, 5, bodyLength) && sameBytes(f + 66, ",355=");
}

bool parseUnsigned(std::string_view text, std::size_t& value) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

} // namespace

const char* buildErrorText(BuildError error) {
    switch (error) {
    case BuildError::None: return "";
    case BuildError::CommaInBody: return "body holds a ','";
    case BuildError::CommaInSignature: return "signature block holds a ','";
    case BuildError::TooLong: return "frame longer than the largest frame";
    }
    return "";
}

unsigned checksum(const char* bytes, std::size_t count) {
    // Bytes summed into a 64-bit total, sixteen at a time where the text has them (one sum of
    // absolute differences against zero adds eight bytes into each half of a register).
    uint64_t sum = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i sums = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16)
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)),
                                                _mm_setzero_si128()));
    sum = static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) + static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    for (; i < count; ++i) sum += static_cast<unsigned char>(bytes[i]);
    return static_cast<unsigned>(sum % 256);
}

void checksumText(const char* bytes, std::size_t count, char out[3]) {
    const unsigned sum = checksum(bytes, count);
    out[0] = static_cast<char>('0' + sum / 100);
    out[1] = static_cast<char>('0' + sum / 10 % 10);
    out[2] = static_cast<char>('0' + sum % 10);
}

BuildError buildFrame(std::string& plainBody, int secondsOfDay, const SignatureParts* signature,
                      std::string& out) {
    out.clear();
    if (findIn(plainBody, ";94=") == std::string_view::npos) {
        plainBody.append("94=");
        plainBody.append(kOrderSource);
        plainBody.push_back(';');
    }
    // A ',' would end the body field early: the frame could not be read back.
    if (plainBody.find(',') != std::string::npos) return BuildError::CommaInBody;

    std::string block;
    if (signature && !signature->signature.empty()) {
        for (std::string_view part : {signature->signature, signature->serial, signature->libraryType,
                                      signature->fieldNames, signature->signedText})
            if (part.find(',') != std::string_view::npos) return BuildError::CommaInSignature;
        appendField(block, "93", std::to_string(signature->signature.size()));
        appendField(block, "89", signature->signature);
        if (!signature->serial.empty()) appendField(block, "88", signature->serial);
        if (!signature->libraryType.empty()) appendField(block, "6001", signature->libraryType);
        if (!signature->fieldNames.empty()) appendField(block, "6004", signature->fieldNames);
        if (!signature->signedText.empty()) appendField(block, "6002", signature->signedText);
    }

    const std::size_t bodyLength = plainBody.size();
    const std::size_t frameLength = kFrameOverhead + bodyLength + block.size();
    if (frameLength > kMaxFrame) return BuildError::TooLong;
    const bool heartbeat = findIn(plainBody, kHeartbeatMark) != std::string_view::npos;

    int seconds = secondsOfDay % 86400;
    if (seconds < 0) seconds += 86400;
    const unsigned hhmmss = static_cast<unsigned>(seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);

    out.reserve(frameLength);
    out.append("8=").append(kBeginString).append(",9=");
    appendDigits(out, static_cast<unsigned>(frameLength), 5);
    out.append(",35=").push_back(heartbeat ? 'H' : 'B');
    out.append(",34=1,49=").append(kSenderId).append(",52=");
    appendDigits(out, hhmmss, 6);
    out.append(",347=").append(kEncodingId).append(",354=");
    appendDigits(out, static_cast<unsigned>(bodyLength), 5);
    out.append(",355=");
    const std::size_t bodyStart = out.size();
    out.append(plainBody);
    scramble(out.data() + bodyStart, bodyLength, ScrambleDirection::Scramble);
    out.push_back(',');
    out.append(block);
    const std::size_t summed = out.size();
    out.append("10=000,");
    checksumText(out.data(), summed, out.data() + summed + 3);
    return BuildError::None;
}

FrameCutter::Step FrameCutter::push(char byte) {
    if (fill_ == kMaxFrame) {
        // No room: this cannot be a frame we accept. Resynchronise on the next frame start.
        fill_ = 0;
        if (byte == '8') buffer_[fill_++] = byte;
        return Step::Overflow;
    }
    buffer_[fill_++] = byte;
    if (fill_ == 1) {
        if (byte != '8') fill_ = 0;
        return Step::More;
    }
    if (fill_ == 2) {
        if (byte != '=') fill_ = byte == '8' ? 1 : 0;
        return Step::More;
    }
    if (fill_ == 8) {
        if (std::memcmp(buffer_, kBegin, kBeginLength) == 0) return Step::More;
        fill_ = 0;
        return Step::BadStart;
    }
    if (byte == ',' && endsFrame()) {
        frameLength_ = fill_;
        fill_ = 0;
        return Step::Frame;
    }
    return Step::More;
}

namespace {

// The body of a frame whose header is read: it starts at bodyStart and is bodyLength bytes long.
std::string readBody(std::string_view text, std::size_t bodyStart, std::size_t bodyLength, ReceivedFrame& out) {
    const std::size_t bodyEnd = text.rfind(",10=");
    if (bodyEnd == std::string_view::npos || bodyEnd < bodyStart) return "body without end";
    // A signature block may follow the body; the body length says where it ends.
    if (bodyLength > bodyEnd - bodyStart) return "body length past the frame";
    if (bodyStart + bodyLength != bodyEnd && text[bodyStart + bodyLength] != ',') return "body length does not match the body";
    if (out.encodingId == kEncodingId) { // unscrambled while copied
        out.body.resize(bodyLength);
        scrambleCopy(text.data() + bodyStart, out.body.data(), bodyLength, ScrambleDirection::Unscramble);
    } else {
        out.body.assign(text.substr(bodyStart, bodyLength));
    }
    return {};
}

} // namespace

std::size_t FrameCutter::closingComma(const char* next, std::size_t n) const {
    // Whether the ',' at next[j] ends the frame (see endsFrame): the four bytes seven before it are
    // ",10=". They lie in `next` or, for a ',' among its first bytes, partly in the buffer (the
    // frame holds at least its eight start bytes, so they exist).
    const auto closes = [&](std::size_t j) {
        if (j >= 7) return std::memcmp(next + j - 7, ",10=", 4) == 0;
        char before[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = fill_ + j - 7 + k; // the byte's place in the frame
            before[k] = at < fill_ ? buffer_[at] : next[at - fill_];
        }
        return std::memcmp(before, ",10=", 4) == 0;
    };
    std::size_t j = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    for (; j + 16 <= n; j += 16) {
        unsigned hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(next + j)), comma)));
        for (; hits; hits &= hits - 1) {
            const std::size_t at = j + static_cast<std::size_t>(__builtin_ctz(hits));
            if (closes(at)) return at + 1;
        }
    }
#endif
    for (; j < n; ++j)
        if (next[j] == ',' && closes(j)) return j + 1;
    return 0;
}

std::string readFrame(const char* frame, std::size_t length, ReceivedFrame& out) {
    out.body.clear();
    out.encodingId.clear();
    const std::string_view text(frame, length);
    // The trailer is ",10=ddd,"; the checksum covers everything before "10=".
    if (length < kFrameOverhead || text.substr(length - 8, 4) != ",10=") return "frame without checksum";
    std::size_t stated = 0;
    if (!plainDigits(frame + length - 4, 3, stated)) return "checksum is not a number";
    if (stated != checksum(frame, length - 7)) return "checksum mismatch";

    std::size_t stated9 = 0;
    std::size_t bodyLength = 0;
    if (fixedHeader(frame, stated9, bodyLength)) {
        if (stated9 != length) return "frame length mismatch";
        out.encodingId.assign(kEncodingId);
        return readBody(text, kFixedHeaderLength, bodyLength, out);
    }

    std::size_t pos = 0;
    bool haveBodyLength = false;
    while (pos < length) {
        const std::size_t eq = findIn(text, '=', pos);
        if (eq == std::string_view::npos) return "header ends before tag 355";
        const std::string_view tag = text.substr(pos, eq - pos);
        if (tag == "355") {
            if (!haveBodyLength) {
                const std::size_t bodyEnd = text.rfind(",10=");
                if (bodyEnd == std::string_view::npos || bodyEnd < eq + 1) return "body without end";
                return "frame without body length";
            }
            return readBody(text, eq + 1, bodyLength, out);
        }
        const std::size_t comma = findIn(text, ',', eq + 1);
        if (comma == std::string_view::npos) return "header ends before tag 355";
        const std::string_view value = text.substr(eq + 1, comma - eq - 1);
        if (tag == "8" && value != kBeginString) return "wrong begin string";
        if (tag == "9") {
            if (!parseUnsigned(value, stated9) || stated9 != length) return "frame length mismatch";
        } else if (tag == "354") {
            if (!parseUnsigned(value, bodyLength)) return "body length is not a number";
            haveBodyLength = true;
        } else if (tag == "347") {
            out.encodingId.assign(value);
        }
        pos = comma + 1;
    }
    return "frame without tag 355";
}

} // namespace brokel::wire
