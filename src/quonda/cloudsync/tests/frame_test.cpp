// Reading cloud-sync frames from a stream that may stop anywhere.
#include "quonda/cloudsync/cloudframe.h"

#include <gtest/gtest.h>

using namespace cloudsync;

namespace {

// The frame is surrounded by stray bytes and the start of a second one, so both reported offsets
// are tested along with the fields.
TEST(CloudFrame, WholeFramesAndTheirFields)
{
    const std::string frame = "junk((MT=cfgsys|st=rcvcfgd|scnt=2|dln=5|dt=a|)(b|md5=x|))((next";
    std::vector<FrameField> fields;
    size_t start = 0, end = 0;
    ASSERT_EQ(ScanFrame(frame, fields, start, end), ScanResult::Frame);
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(frame.substr(end), "((next");
    ASSERT_EQ(fields.size(), 6u);
    // Written as MT in the frame and lowered by the scanner.
    EXPECT_EQ(fields[0].key, "mt");
    EXPECT_EQ(FieldOf(fields, "dt"), "a|)(b"); // raw bytes, bars and parentheses included
    EXPECT_EQ(FieldOf(fields, "md5"), "x");
    EXPECT_EQ(FieldOf(fields, "none"), "");

    // Every cut short of the closing "))" waits for more.
    for (size_t n = 4; n < end; ++n) {
        // At n = 4 and 5 there is no "((" yet, but start is 4 all the same: first as the full
        // length, then because the trailing '(' is kept. An incomplete scan does not write end, so
        // the loop's bound holds.
        EXPECT_EQ(ScanFrame(std::string_view(frame).substr(0, n), fields, start, end), ScanResult::Incomplete) << n;
        EXPECT_EQ(start, 4u);
    }
}

TEST(CloudFrame, DataWithoutAUsableCountCannotBeFollowed)
{
    std::vector<FrameField> fields;
    size_t start = 0, end = 0;
    // In turn: no count, zero, negative, a count of 2 that finds 'c' where the bar should be, and
    // a count above kMaxChunk. The last is refused at once instead of waiting for more data.
    for (const char* bad : {"((dt=abc|))", "((dln=0|dt=|))", "((dln=-3|dt=abc|))", "((dln=2|dt=abc|))",
                            "((dln=999999999|dt=x|))"}) {
        EXPECT_EQ(ScanFrame(bad, fields, start, end), ScanResult::Damaged) << bad;
    }
    // Without "((" everything but a trailing '(' may go.
    EXPECT_EQ(ScanFrame("abc(", fields, start, end), ScanResult::Incomplete);
    EXPECT_EQ(start, 3u);
}

TEST(CloudFrame, BuiltFramesReadBack)
{
    // The length is given because the data holds a null byte, at which a plain literal would end.
    const std::string data("x|))\0y", 6);
    const std::string built = BuildFrame({{"mt", "cfgsys"}, {"dln", "6"}, {"dt", data}});
    // 2 + 10 + 6 + 3 + 6 + 1 + 2 = 30 bytes, the null included.
    EXPECT_EQ(built, std::string("((mt=cfgsys|dln=6|dt=x|))\0y|))", 30));
    std::vector<FrameField> fields;
    size_t start = 0, end = 0;
    ASSERT_EQ(ScanFrame(built, fields, start, end), ScanResult::Frame);
    EXPECT_EQ(end, built.size());
    EXPECT_EQ(FieldOf(fields, "dt"), data);
}

} // namespace
