/*
 * Checks the two quote decoding exports from outside, through streams assembled byte by byte. The
 * small helpers build field heads, and decode() runs QuoteDecode on a copy of the stream and
 * returns its three outputs together. Results are compared as plain numbers: 0 is success, 1 a bad
 * argument, 4 a decode error and 5 too many fields. Records live in an array the library reuses,
 * so each test inspects one decode's records before it starts the next.
 */
#include "wardex/wardex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kEmptyDouble = 0xFFF8000000000000ull;
constexpr uint64_t kAllOnes = 0xFFFFFFFFFFFFFFFFull;

// The id sits above two length bits, so it must stay within 0..63 and valueBytes within 1..4.
// Field 8 with two bytes gives 8 << 2 | 1 = 0x21.
uint8_t compactHead(int id, int valueBytes) { return static_cast<uint8_t>(id << 2 | (valueBytes - 1)); }
// Ranges are 0..3 for sign, 0..7 for decimals and 1..8 for valueBytes; a larger number would spill
// into the neighbouring bits. Sign 0, two decimals and two bytes give 0x11.
uint8_t longDescriptor(int sign, int decimals, int valueBytes)
{
    return static_cast<uint8_t>(sign << 6 | decimals << 3 | (valueBytes - 1));
}

// The empty double and the all-ones pattern are both NaN, which compares unequal even to itself,
// so tests compare the bits. This also tells 0.0 from -0.0.
uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }

// The records pointer is borrowed from the library: it is not freed here, and its contents change
// with the next decode.
struct Decoded {
    int32_t result;
    _QTEFIELD* records;
    int32_t count;
};

// Decodes from a heap copy of exactly the stream's size, so the sanitizer sees any over-read.
Decoded decode(int selector, int decimals, const Bytes& stream)
{
    // An empty stream still gets one byte of storage, so the call is refused for its zero length
    // and not for its pointer.
    auto copy = std::make_unique<uint8_t[]>(stream.size() + (stream.empty() ? 1 : 0));
    if (!stream.empty()) std::memcpy(copy.get(), stream.data(), stream.size());
    Decoded d{};
    // Both outputs start with values that no decode here gives, so a test can see that a failing
    // call resets them. The pointer is never followed in this state.
    d.records = reinterpret_cast<_QTEFIELD*>(1);
    d.count = 99;
    d.result = QuoteDecode(selector, decimals, copy.get(), static_cast<uint32_t>(stream.size()), &d.records,
                           &d.count);
    return d;
}

TEST(QuoteDecode, CountLimitIs127Fields)
{
    Bytes stream;
    for (int i = 0; i < 127; ++i) {
        stream.insert(stream.end(), {compactHead(8, 1), static_cast<uint8_t>(i)});
    }
    Decoded ok = decode(0, 0, stream);
    ASSERT_EQ(ok.result, 0);
    EXPECT_EQ(ok.count, 127);
    EXPECT_EQ(ok.records[126].Integer, 126);

    // The 128th field is read before the count is checked, and then the whole call fails: the 127
    // good records are not handed out either.
    stream.insert(stream.end(), {compactHead(8, 1), 1});
    Decoded over = decode(0, 0, stream);
    EXPECT_EQ(over.result, 5);
    EXPECT_EQ(over.records, nullptr);
    EXPECT_EQ(over.count, 0);
}

TEST(QuoteDecode, CompactFieldValues)
{
    // Field 1 is scaled for selector 0, field 8 an integer field.
    Decoded d = decode(0, 2, {compactHead(1, 4), 0x00, 0x00, 0x30, 0x39, compactHead(1, 1), 0x00,
                              compactHead(8, 2), 0x01, 0x02});
    // The bytes 0x00003039 are 12345, and decimal index 2 multiplies by 0.01, giving 123.45. A
    // scaled record carries -1 in Integer, an integer record all ones in Double.
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.count, 3);
    EXPECT_EQ(d.records[0].Id, 1);
    EXPECT_DOUBLE_EQ(d.records[0].Double, 123.45);
    EXPECT_EQ(d.records[0].Integer, -1);
    EXPECT_EQ(d.records[0].Filler[0], 0xFF);
    EXPECT_EQ(d.records[0].Filler[1], 0xFF);
    // A scaled zero is the empty double, not 0.0.
    EXPECT_EQ(bits(d.records[1].Double), kEmptyDouble);
    EXPECT_EQ(d.records[1].Integer, -1);
    EXPECT_EQ(d.records[2].Id, 8);
    EXPECT_EQ(d.records[2].Integer, 0x0102);
    EXPECT_EQ(bits(d.records[2].Double), kAllOnes);
}

TEST(QuoteDecode, CompactValuesOfEveryWidthReadAlikeMidStreamAndAtItsEnd)
{
    // Mid-stream the value bytes are read as one word; at the end only the bytes that are there.
    const uint8_t value[] = {0x81, 0x42, 0x23, 0x14};
    // The last value has its top bit set and is negative as an int32_t, hence the unsigned
    // comparison below.
    const uint32_t expected[] = {0x81, 0x8142, 0x814223, 0x81422314};
    for (int n = 1; n <= 4; ++n) {
        Bytes stream;
        for (int copy = 0; copy < 2; ++copy) {
            stream.push_back(compactHead(8, n));
            stream.insert(stream.end(), value, value + n);
        }
        // For n = 2 the first field has six bytes left, so the word 0x81422181 is read and shifted
        // right by 16 to 0x8142. The second has three left and is gathered byte by byte.
        Decoded d = decode(0, 0, stream);
        ASSERT_EQ(d.result, 0) << n;
        ASSERT_EQ(d.count, 2) << n;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(static_cast<uint32_t>(d.records[i].Integer), expected[n - 1]) << n << " " << i;
            EXPECT_EQ(bits(d.records[i].Double), kAllOnes);
        }
        stream.pop_back(); // the last value is cut short
        EXPECT_EQ(decode(0, 0, stream).result, 4) << n;
    }
}

TEST(QuoteDecode, DecimalsAbove10UseTheZeroFactor)
{
    // 25 is capped to index 10, whose factor is 0.0. The raw value 0x1234 is not zero, so the
    // result is a true 0.0 and not the empty double.
    Decoded d = decode(0, 25, {compactHead(1, 2), 0x12, 0x34});
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(bits(d.records[0].Double), bits(0.0));
}

TEST(QuoteDecode, SelectorIsClampedFromItsLowByte)
{
    // Field 6 is an integer field only with selector 1; field 8 in both rows; field 11 only in row 0.
    struct Case {
        int selector;
        bool sixIsInteger;
    } cases[] = {{0, false}, {1, true}, {7, true}, {-3, false}, {0x100, false}, {0x101, true}};
    for (const Case& c : cases) {
        Decoded d = decode(c.selector, 0, {compactHead(6, 1), 5});
        ASSERT_EQ(d.result, 0) << c.selector;
        // When field 6 is scaled, the 5 goes to Double and Integer holds -1, so Integer alone
        // shows which row was used.
        EXPECT_EQ(d.records[0].Integer == 5, c.sixIsInteger) << c.selector;
    }
}

TEST(QuoteDecode, LongFormSignStates)
{
    // Field 1 scaled, field 8 integer (selector 0).
    Decoded d = decode(0, -1,
                       {1, longDescriptor(0, 2, 2), 0x30, 0x39,  // 123.45
                        1, longDescriptor(0, 3, 1), 0x00,        // zero stays 0.0
                        1, longDescriptor(1, 1, 1), 0x07,        // -0.7
                        1, longDescriptor(1, 1, 1), 0x00,        // negative zero: empty double
                        8, longDescriptor(1, 0, 2), 0x12, 0x34,  // negative integer field: -1
                        8, longDescriptor(0, 0, 1), 0x2A});
    // Negative decimals select the long form, where each field brings its own index: 0x3039 with
    // index 2 gives 123.45, and 7 with index 1 and sign state 1 gives -0.7.
    ASSERT_EQ(d.result, 0);
    ASSERT_EQ(d.count, 6);
    EXPECT_DOUBLE_EQ(d.records[0].Double, 123.45);
    EXPECT_EQ(bits(d.records[1].Double), bits(0.0));
    EXPECT_DOUBLE_EQ(d.records[2].Double, -0.7);
    EXPECT_EQ(bits(d.records[3].Double), kEmptyDouble);
    EXPECT_EQ(d.records[4].Integer, -1);
    EXPECT_EQ(bits(d.records[4].Double), kAllOnes);
    EXPECT_EQ(d.records[5].Integer, 42);
}

TEST(QuoteDecode, LongFormWideValuesFoldInto32Bits)
{
    // Six bytes 0x01 0x02 0xAA 0xBB 0xCC 0xDD: the last four give 0xAABBCCDD, then 0x02 is OR-ed
    // in at bit 0 and 0x01 at bit 8.
    Decoded d = decode(0, -1, {8, longDescriptor(0, 0, 6), 0x01, 0x02, 0xAA, 0xBB, 0xCC, 0xDD});
    ASSERT_EQ(d.result, 0);
    // The low byte becomes 0xDD | 0x02 = 0xDF and the next 0xCC | 0x01 = 0xCD, so the value is
    // 0xAABBCDDF.
    EXPECT_EQ(static_cast<uint32_t>(d.records[0].Integer), 0xAABBCCDDu | 0x02u | 0x0100u);
}

TEST(QuoteDecode, BadStreamsGiveErrorsAndNoRecords)
{
    // The decimals column picks the form: -1 reads the stream as long fields, 0 as compact ones.
    // In the first case a field decodes well before the bad one, yet its record must not reach the
    // caller.
    struct Case {
        const char* what;
        int decimals;
        Bytes stream;
        int32_t result;
    } cases[] = {
        {"no value (10) after a good field", -1, {8, longDescriptor(0, 0, 1), 1, 1, longDescriptor(2, 0, 1), 0}, 4},
        {"no value (11)", -1, {1, longDescriptor(3, 0, 1), 0}, 4},
        {"compact value past the end", 0, {compactHead(1, 4), 0x00, 0x01}, 4},
        {"long descriptor missing", -1, {8}, 4},
        {"long value past the end", -1, {8, longDescriptor(0, 0, 8), 1, 2, 3}, 4},
        {"empty", 0, {}, 1},
    };
    for (const Case& c : cases) {
        Decoded d = decode(0, c.decimals, c.stream);
        EXPECT_EQ(d.result, c.result) << c.what;
        EXPECT_EQ(d.records, nullptr) << c.what;
        EXPECT_EQ(d.count, 0) << c.what;
    }
    // decode() passes a real buffer each time, so the null pointer needs a direct call.
    _QTEFIELD* records = nullptr;
    int32_t count = 7;
    EXPECT_EQ(QuoteDecode(0, 0, nullptr, 5, &records, &count), 1);
    EXPECT_EQ(count, 0);
}

TEST(HistoryHeadDecode, StopsAfterField37)
{
    // Field 1 takes two bytes and field 37 three, so decoding stops at 5 and field 8 stays unread.
    // Field 37 is an integer field in row 0: 0x0100 is 256.
    const Bytes head = {compactHead(1, 1), 3, compactHead(37, 2), 0x01, 0x00, compactHead(8, 1), 9};
    _QTEFIELD* records = nullptr;
    int32_t count = 0;
    uint32_t consumed = 99;
    ASSERT_EQ(HistoryHeadDecode(head.data(), static_cast<uint32_t>(head.size()), &records, &count, &consumed), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(consumed, 5u);
    EXPECT_EQ(records[1].Id, 37);
    EXPECT_EQ(records[1].Integer, 256);

    // Without field 37 the whole stream is read and the call succeeds; consumed returns to 0,
    // which tells the caller that no end of the head was found.
    const Bytes without = {compactHead(1, 1), 3, compactHead(8, 1), 9};
    ASSERT_EQ(HistoryHeadDecode(without.data(), static_cast<uint32_t>(without.size()), &records, &count,
                                &consumed),
              0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(consumed, 0u);
}

} // namespace
