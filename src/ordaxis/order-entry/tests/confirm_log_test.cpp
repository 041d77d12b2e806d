// The daily confirmation log: file names that cannot leave the folder, lines cut on character
// boundaries, a failed write reported.
#include "ordaxis/order-entry/confirm_log.h"

#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ordaxis;

namespace {

// The folder is kept between runs, so a test that appends must first remove its own file. Creating
// it again when it exists is not an error.
std::string folder()
{
    const std::string f = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()).toStdString() + "/confirm-log";
    std::filesystem::create_directories(f);
    return f;
}

TEST(ConfirmLog, OnlyPlainBranchesAndAccountsNameTheFile)
{
    struct Case {
        const char* branch;
        const char* account;
        const char* file;
    };
    // One refused part drops both from the name: "a/b" as the account also loses the good branch
    // "9A95" and leaves the date alone. An empty part or one with a space is refused in the same
    // way, while underscore and hyphen pass.
    const Case cases[] = {
        {"9A95", "0012345", "20240115-9A95-0012345.txt"},
        {"F_00-0", "98a", "20240115-F_00-0-98a.txt"},
        {"../..", "0012345", "20240115.txt"},
        {"9A95", "a/b", "20240115.txt"},
        {"", "0012345", "20240115.txt"},
        {"9A95", "12 34", "20240115.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfirmLogFileName(20240115, c.branch, c.account), c.file) << c.branch << " " << c.account;
}

TEST(ConfirmLog, LinesAreAppendedInBinaryAndAFailureIsReported)
{
    const std::string dir = folder();
    // Lines left by an earlier run would otherwise come before "one". Removing a file that is not
    // there is harmless.
    std::filesystem::remove(dir + "/20240116-9A95-1.txt");
    EXPECT_TRUE(AppendConfirmLog(dir, 20240116, "9A95", "1", "one \r\n"));
    EXPECT_TRUE(AppendConfirmLog(dir, 20240116, "9A95", "1", "two \r\n"));
    // Binary mode keeps the reader from turning \r\n into \n, which would hide how the lines were
    // written.
    std::ifstream in(dir + "/20240116-9A95-1.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one \r\ntwo \r\n");

    std::string why;
    EXPECT_FALSE(AppendConfirmLog(dir + "/missing-folder", 20240116, "9A95", "1", "x\r\n", &why));
    EXPECT_NE(why.find("missing-folder"), std::string::npos);
}

TEST(ConfirmLog, LongTextsAreCutOnCharacterBoundaries)
{
    // Two-byte characters of the system code page: a cut never leaves half of one.
    const std::string wide = platform::toNarrow(u"證券證券證券");
    // Six characters at two bytes each; this stops the test if the code page does not encode them
    // so.
    ASSERT_EQ(wide.size(), 12u);
    // Byte 5 is the first half of the third character, so the cut falls back to 4 bytes, two whole
    // characters.
    EXPECT_EQ(CutNarrow(wide, 5), platform::toNarrow(u"證券"));
    EXPECT_EQ(CutNarrow(wide, 12), wide);
    EXPECT_EQ(CutNarrow("abc", 2), "ab");

    // The body is 2 + 150 + 80 = 232 bytes and its ending adds 3, so the line must be shortened to
    // fit the bound of 200 yet still end in \r\n.
    const std::string body = "T " + std::string(150, 'x') + platform::toNarrow(std::u16string(40, u'證'));
    const std::string line = BoundedLogLine(body + " \r\n", 200);
    EXPECT_LE(line.size(), 199u);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    EXPECT_EQ(platform::toNarrow(platform::toWide(line)), line);   // whole characters only
    EXPECT_EQ(BoundedLogLine("short \r\n", 200), "short \r\n");
}

} // namespace

#include "ordaxis/order-entry/compare_helpers.h"

#include <cstdlib>

namespace {

TEST(SortComparators, StrikesWithinATenMillionthAreEqualAndTextsSortByUnsignedBytes)
{
    double values[] = {100.001, 100.0, 100.00000005, 99.5};
    // qsort hands a comparator the addresses of the elements, and the elements here are pointers
    // themselves, hence the double indirection in the direct calls too.
    double* pointers[] = {&values[0], &values[1], &values[2], &values[3]};
    EXPECT_EQ(ordaxis::CompareStrike(&pointers[1], &pointers[2]), 0);
    EXPECT_EQ(ordaxis::CompareStrike(&pointers[1], &pointers[0]), -1);
    EXPECT_EQ(ordaxis::CompareStrike(&pointers[0], &pointers[1]), 1);
    // 100.0 and 100.00000005 differ by 5e-8 and compare equal, so qsort may leave them in either
    // order; only the two ends are checked.
    std::qsort(pointers, 4, sizeof pointers[0], ordaxis::CompareStrike);
    EXPECT_EQ(*pointers[0], 99.5);
    EXPECT_EQ(*pointers[3], 100.001);

    struct Record {
        const char* text;
        int other;
    };
    // The number identifies a record after sorting, which should give 3, 2, 1, 0: a prefix comes
    // before the longer text. With signed bytes 0xA1 would be negative and "TXF\xA1" would come
    // before "TXF".
    Record records[] = {{"TXF\xA1", 0}, {"TXF", 1}, {"TX", 2}, {"MXF", 3}};
    Record* rows[] = {&records[0], &records[1], &records[2], &records[3]};
    std::qsort(rows, 4, sizeof rows[0], ordaxis::CompareFirstText);
    EXPECT_EQ(rows[0]->other, 3);
    EXPECT_EQ(rows[1]->other, 2);
    EXPECT_EQ(rows[2]->other, 1);
    EXPECT_EQ(rows[3]->other, 0);   // 0xA1 sorts after every ASCII byte
}

} // namespace
