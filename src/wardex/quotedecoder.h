#pragma once
// The field decoder behind QuoteDecode and HistoryHeadDecode. Two forms:
//  compact: byte 0 = id << 2 | (length - 1), then 1..4 value bytes; the caller's decimal index
//           scales every non-integer field;
//  long:    byte 0 = id, byte 1 = sign state (bits 7-6), decimal index (5-3), length - 1 (2-0),
//           then 1..8 value bytes.
// Every read is bounded by the given length: a field whose bytes run past it is a decode error.

#include "wardex/wardex.h"

#include <cstddef>
#include <cstdint>

namespace wardex {

class TDecodeQuote {
public:
    enum class Form : int8_t { Compact = 0, Long = 1 };

    // The integer-flag table: true when (selector, id) is an integer field.
    static bool isIntegerField(int selector, int id);
    // Factor of a decimal index 0..10 (10 gives 0).
    static double scale(int decimalIndex);

    void setup(int selector, Form form, int decimalIndex);

    // Reads every field of data into out, one record each (at most kMaxRecords - 1), or with
    // consumed, up to and including field 37 (consumed: the length up to it). Gives kOk,
    // kDecodeError or kTooManyFields; count holds the records read either way.
    int32_t readFields(const uint8_t* data, size_t length, _QTEFIELD* out, int32_t& count, uint32_t* consumed);

private:
    // Reads one long-form field at data[pos] (pos < length) into rec; advances pos. False on a
    // decode error: a field without a value or bytes past the end.
    bool readLong(const uint8_t* data, size_t length, size_t& pos, _QTEFIELD& rec);

    int32_t decimalIndex_ = 0;
    int8_t selector_ = 0;
    Form form_ = Form::Compact;
};

// The library's shared state: one decoder and one record array (not reentrant).
TDecodeQuote& decoder();
_QTEFIELD* recordArray();

} // namespace wardex
