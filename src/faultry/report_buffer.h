#pragma once
// A fixed-capacity 8-bit text buffer over memory the caller owns.
//
// Used by the crash handler, so nothing here allocates, locks or calls into the C library's
// formatting: every member is safe inside a signal handler. Text that does not fit is dropped;
// the buffer always stays NUL-terminated.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace faultry {

class ReportBuffer {
public:
    ReportBuffer(char* memory, std::size_t capacity);

    // Zero-fills the whole buffer and empties it.
    void clear();

    ReportBuffer& add(std::string_view text);
    ReportBuffer& add(const char* text);
    // Upper-case hexadecimal, zero-padded to at least width digits ("%0.8X" style).
    ReportBuffer& hex(std::uint64_t value, int width);
    // Decimal, zero-padded to at least width digits.
    ReportBuffer& dec(std::int64_t value, int width = 1);

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {data_, size_}; }

private:
    char* data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

} // namespace faultry
