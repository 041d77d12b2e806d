/*
 * Appends text and numbers to caller-owned memory, cutting whatever does not fit. Numbers are
 * built in small stack arrays, lowest digit first, then reversed and passed to add(), the one
 * place that checks the capacity and writes the closing NUL. The members return the buffer so that
 * calls can be chained.
 */
#include "faultry/report_buffer.h"

namespace faultry {

ReportBuffer::ReportBuffer(char* memory, std::size_t capacity) : data_(memory), capacity_(capacity)
{
    if (capacity_ > 0)
        data_[0] = '\0';
}

void ReportBuffer::clear()
{
    for (std::size_t i = 0; i < capacity_; ++i)
        data_[i] = '\0';
    size_ = 0;
}

ReportBuffer& ReportBuffer::add(std::string_view text)
{
    if (capacity_ == 0)
        return *this;
    for (char c : text) {
        // One byte stays reserved for the NUL: a capacity of 4 holds 3 characters.
        if (size_ + 1 >= capacity_)
            break;
        data_[size_++] = c;
    }
    data_[size_] = '\0';
    return *this;
}

ReportBuffer& ReportBuffer::add(const char* text)
{
    return add(std::string_view(text ? text : ""));
}

ReportBuffer& ReportBuffer::hex(std::uint64_t value, int width)
{
    char digits[17];
    int n = 0;
    // Runs at least once, so 0 still gives a digit. 0x1F at width 4 becomes "001F".
    do {
        digits[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0 && n < 16);
    char out[17];
    int len = 0;
    for (int pad = width - n; pad > 0 && len < 16; --pad)
        out[len++] = '0';
    while (n > 0 && len < 16)
        out[len++] = digits[--n];
    return add(std::string_view(out, static_cast<std::size_t>(len)));
}

ReportBuffer& ReportBuffer::dec(std::int64_t value, int width)
{
    char digits[20];
    int n = 0;
    bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest int64, which has no positive
    // counterpart. The sign is not counted in the width: -7 at width 3 gives "-007".
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    char out[42];
    int len = 0;
    if (negative)
        out[len++] = '-';
    for (int pad = width - n; pad > 0 && len < 40; --pad)
        out[len++] = '0';
    while (n > 0)
        out[len++] = digits[--n];
    return add(std::string_view(out, static_cast<std::size_t>(len)));
}

} // namespace faultry
