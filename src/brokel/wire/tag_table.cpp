#include "brokel/wire/tag_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brokel::wire {

namespace {

constexpr std::size_t kGroupValueCut = 65;

// Copies a value into a fixed text buffer, NUL-terminated; false when it does not fit.
bool copyText(std::array<char, TagTable::kTextSize>& text, std::size_t& length, const char* value, std::size_t n) {
    if (n >= text.size()) return false;
    if (n != 0) std::memcpy(text.data(), value, n);
    length = n;
    text[n] = '\0';
    return true;
}

// The '=' and ';' among 64 bytes of a body as bit masks (bit i: byte i), so that finding the next
// one is a bit scan instead of a look at every byte. Fewer than 64 bytes (the last of a body) are
// classified from a copy, so nothing past the body is read.
struct Marks {
    std::uint64_t equals = 0;
    std::uint64_t semicolons = 0;
};

Marks classify(const char* bytes, std::size_t count) {
    Marks marks;
#if defined(__SSE2__)
    alignas(16) char last[64];
    if (count < 64) {
        for (unsigned k = 0; k < 4; ++k) _mm_store_si128(reinterpret_cast<__m128i*>(last + 16 * k), _mm_setzero_si128());
        std::memcpy(last, bytes, count);
        bytes = last;
    }
    for (unsigned k = 0; k < 4; ++k) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        const auto bits = [&](char c) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c)))))
                   << (16 * k);
        };
        marks.equals |= bits('=');
        marks.semicolons |= bits(';');
    }
#else
    for (std::size_t k = 0; k < count; ++k) {
        marks.equals |= static_cast<std::uint64_t>(bytes[k] == '=') << k;
        marks.semicolons |= static_cast<std::uint64_t>(bytes[k] == ';') << k;
    }
#endif
    return marks;
}

// The '=' and ';' of a whole body, classified 64 bytes at a time as the walk reaches them. The walk
// only moves forward, and the separators before its place are forgotten as it passes them, so
// that the usual pair (tag, '=', value, ';' within the 64 bytes at hand) is found by two bit scans
// that do not wait for each other, and passing it clears one bit.
class Separators {
public:
    Separators(const char* text, std::size_t n) : text_(text), n_(n) { moveTo(0); }

    // The walk's place is now pos: the separators before it are forgotten.
    void moveTo(std::size_t pos) {
        if (pos >= n_) {
            marks_ = {};
            return;
        }
        const std::size_t base = reach(pos);
        const std::uint64_t from = ~std::uint64_t{0} << (pos - base);
        marks_.equals &= from;
        marks_.semicolons &= from;
    }
    // The first '=' and the first ';' from the walk's place, when both lie in the 64 bytes at hand.
    bool nearby(std::size_t& equals, std::size_t& semicolon) const {
        if (!marks_.equals || !marks_.semicolons) return false;
        equals = base_ + static_cast<std::size_t>(__builtin_ctzll(marks_.equals));
        semicolon = base_ + static_cast<std::size_t>(__builtin_ctzll(marks_.semicolons));
        return true;
    }
    // Moves the walk past the semicolon nearby() gave.
    void pass(std::size_t semicolon) {
        marks_.semicolons &= marks_.semicolons - 1;
        const std::size_t upTo = semicolon - base_ + 1; // bytes passed in these 64, 1 to 64
        marks_.equals &= upTo < 64 ? ~std::uint64_t{0} << upTo : 0;
    }

    // Where the first '=' (';') at or after from lies (from: the walk's place or later); n when there
    // is none.
    std::size_t nextEquals(std::size_t from) { return next<true>(from); }
    std::size_t nextSemicolon(std::size_t from) { return next<false>(from); }

private:
    // Classifies the 64 bytes that hold pos unless they are the ones at hand; returns where they start.
    std::size_t reach(std::size_t pos) {
        const std::size_t base = pos & ~std::size_t{63};
        if (base != base_) {
            marks_ = classify(text_ + base, std::min<std::size_t>(64, n_ - base));
            base_ = base;
        }
        return base;
    }

    template <bool Equals>
    std::size_t next(std::size_t from) {
        while (from < n_) {
            const std::size_t base = reach(from);
            const std::uint64_t bits = (Equals ? marks_.equals : marks_.semicolons) >> (from - base);
            if (bits) return from + static_cast<std::size_t>(__builtin_ctzll(bits));
            from = base + 64;
        }
        return n_;
    }

    const char* text_;
    std::size_t n_;
    std::size_t base_ = ~std::size_t{0};
    Marks marks_;
};

// A tag of one to three digits, text[0, n): its value, or -1 for anything else (the caller then
// reads the tag byte by byte).
long shortTag(const char* text, std::size_t n) {
    const auto digit = [text](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0'; };
    switch (n) {
    case 1: {
        const unsigned d0 = digit(0);
        return d0 <= 9 ? static_cast<long>(d0) : -1;
    }
    case 2: {
        const unsigned d0 = digit(0), d1 = digit(1);
        return ((d0 <= 9) & (d1 <= 9)) ? static_cast<long>(d0 * 10 + d1) : -1;
    }
    case 3: {
        const unsigned d0 = digit(0), d1 = digit(1), d2 = digit(2);
        return ((d0 <= 9) & (d1 <= 9) & (d2 <= 9)) ? static_cast<long>(d0 * 100 + d1 * 10 + d2) : -1;
    }
    default: return -1;
    }
}

} // namespace

void TagTable::clear() {
    // Only the tags that were set are reset: a body sets a few dozen of the 882.
    for (std::size_t i = 0; i < setCount_; ++i) values_[static_cast<std::size_t>(set_[i])] = nullptr;
    setCount_ = 0;
    orderCount_ = 0;
    order_[0] = -1;
    binaryLength_ = 0;
    binary_[0] = '\0';
    groupLength_ = 0;
    group_[0] = '\0';
    binaryLength261_ = 0;
    groupCount_ = 0;
    groupFirstTag_ = -1;
    error_.clear();
}

bool TagTable::fail(std::string why) {
    clear();
    error_ = std::move(why);
    return false;
}

bool TagTable::setBinaryText(std::string_view text) {
    return copyText(binary_, binaryLength_, text.data(), text.size());
}

long TagTable::number(int tag) const { return has(tag) ? leadingNumber(values_[tag]) : 0; }

long TagTable::leadingNumber(const char* text) {
    // Most values are a few plain digits: read those here. Anything else (blanks, a sign, a
    // number long enough to overflow) is read by strtol, which these digits agree with.
    long value = 0;
    std::size_t i = 0;
    for (; i < 18 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    if (i > 0 && !(text[i] >= '0' && text[i] <= '9')) return value;
    return std::strtol(text, nullptr, 10);
}

bool TagTable::inGroupMessage() const {
    if (number(1) != 2) return false;
    switch (number(2)) {
    case 4: case 5: case 6: case 11: case 13: case 34: return true;
    default: return false;
    }
}

bool TagTable::appendGroup(int tag, std::string_view value) {
    if (value.size() > kGroupValueCut) value = value.substr(0, kGroupValueCut);
    char head[16];
    const int headLength = std::snprintf(head, sizeof head, "%d=", tag);
    const std::size_t need = static_cast<std::size_t>(headLength) + value.size() + 1;
    if (groupLength_ + need >= kTextSize) return false;
    std::memcpy(group_.data() + groupLength_, head, static_cast<std::size_t>(headLength));
    groupLength_ += static_cast<std::size_t>(headLength);
    if (!value.empty()) std::memcpy(group_.data() + groupLength_, value.data(), value.size());
    groupLength_ += value.size();
    group_[groupLength_++] = ';';
    group_[groupLength_] = '\0';
    return true;
}

bool TagTable::store(int tag, char* value, std::size_t valueLength, bool& inGroup) {
    inGroup = false;
    if (groupCount_ > 0) {
        if (inGroupMessage()) {
            // The record's first tag marks every further record; the count drops after each.
            const bool nextRecord = groupFirstTag_ >= 0 && tag == groupFirstTag_;
            if (groupFirstTag_ < 0) groupFirstTag_ = tag;
            if (!appendGroup(tag, {value, valueLength})) return fail("group text longer than its buffer");
            if (nextRecord) --groupCount_;
            inGroup = true;
            return true;
        }
        groupCount_ = 0;
    }
    switch (tag) {
    case 261:
        binaryLength261_ = leadingNumber(value);
        break;
    case 26:
    case 93:
        if (!copyText(binary_, binaryLength_, value, valueLength)) return fail("binary text longer than its buffer");
        break;
    case 172:
        if (!copyText(group_, groupLength_, value, valueLength)) return fail("group text longer than its buffer");
        break;
    case 60:
        groupLength_ = 0;
        group_[0] = '\0';
        groupCount_ = leadingNumber(value);
        groupFirstTag_ = -1;
        break;
    default:
        break;
    }
    keep(tag, value);
    return true;
}

bool TagTable::parse(char* body, std::size_t len) {
    clear();
    if (len == 0) return fail("empty body");
    Separators separators(body, len);
    std::size_t pos = 0;
    while (pos < len) {
        // Tag: a decimal number up to '='. The usual one to three digits are taken at once; anything
        // else is read byte by byte, which makes every refusal.
        std::size_t eq = 0;
        std::size_t semicolon = 0;
        bool near = separators.nearby(eq, semicolon) && eq < semicolon;
        if (!near) eq = separators.nextEquals(pos);
        long tag = eq < len ? shortTag(body + pos, eq - pos) : -1; // eq == len: no '=' left
        if (tag < 0 || tag >= kTagCount) {
            near = false;
            tag = 0;
            eq = pos;
            while (eq < len && body[eq] >= '0' && body[eq] <= '9') {
                tag = tag * 10 + (body[eq] - '0');
                if (tag >= kTagCount) return fail("tag " + std::string(body + pos, eq + 1 - pos) + "... outside the tag table");
                ++eq;
            }
            if (eq == pos || eq >= len || body[eq] != '=') return fail("pair without a numeric tag");
        }
        char* value = body + eq + 1;
        std::size_t valueLength = 0;
        std::size_t next = 0;
        if (tag == 26 && binaryLength261_ > 0) {
            const std::size_t want = static_cast<std::size_t>(binaryLength261_);
            // The value and its separator byte must lie inside the body.
            if (want > len - (eq + 1)) return fail("binary length past the end of the body");
            valueLength = want;
            next = eq + 1 + want;
            if (next < len) ++next; // the separator byte
            separators.moveTo(next);
        } else if (near) { // the value ends at the ';' found with the '='
            valueLength = semicolon - (eq + 1);
            next = semicolon + 1;
            separators.pass(semicolon);
        } else {
            const std::size_t at = separators.nextSemicolon(eq + 1);
            if (at < len) {
                valueLength = at - (eq + 1);
                next = at + 1;
            } else {
                valueLength = len - (eq + 1);
                // An empty value at the very end without ';' is missing.
                if (valueLength == 0) return fail("missing value at the end of the body");
                next = len;
            }
            separators.moveTo(next);
        }
        value[valueLength] = '\0';
        bool inGroup = false;
        if (groupCount_ == 0 && !specialTag(static_cast<int>(tag))) keep(static_cast<int>(tag), value); // most pairs
        else if (!store(static_cast<int>(tag), value, valueLength, inGroup)) return false;
        // Pairs of a repeating group live in the group text only.
        if (!inGroup) {
            if (orderCount_ >= kMaxOrder) return fail("more tags than the tag order list holds");
            order_[orderCount_++] = static_cast<int>(tag);
            order_[orderCount_] = -1;
        }
        pos = next;
    }
    return true;
}

} // namespace brokel::wire
