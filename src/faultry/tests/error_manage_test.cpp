#include "faultry/error_manage.h"

#include <gtest/gtest.h>

using namespace faultry;

TEST(ErrorManage, IgnoreListServesItsEntriesByIndex)
{
    ErrorManage reporter(makeReportPaths("/opt/t/tessel", "/nonexistent", ""), CrashSettings{});
    EXPECT_FALSE(reporter.detailed());
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 0);

    reporter.addIgnoreErrNumber(5);
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 1);
    EXPECT_EQ(reporter.ignoreErrNumber(0), 5u);
    EXPECT_EQ(reporter.ignoreErrNumber(1), 0xFFFFFFFFu);
    EXPECT_EQ(reporter.ignoreErrNumber(-1), 0xFFFFFFFFu);

    reporter.addIgnoreErrNumber(7);
    reporter.addIgnoreErrNumber(5);
    EXPECT_TRUE(reporter.delIgnoreErrNumber(5));    // removes the first of the two
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 2);
    EXPECT_EQ(reporter.ignoreErrNumber(0), 7u);
    EXPECT_EQ(reporter.ignoreErrNumber(1), 5u);
    EXPECT_FALSE(reporter.delIgnoreErrNumber(9));
    EXPECT_EQ(reporter.ignoreErrNumberCount(), 2);

    reporter.setDetailed(true);
    EXPECT_TRUE(reporter.detailed());
    EXPECT_EQ(reporter.programPath(), "/opt/t/tessel");
}
