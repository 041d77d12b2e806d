// The demo broker's account page: both address templates give the statement of the branch and
// account received, the values are escaped, the identity number is never shown, and a request
// without branch or account is refused.
#include "newspages.h"

#include <gtest/gtest.h>

namespace {

const quotesim::Universe& smallMarket()
{
    static const quotesim::Universe universe({.seed = 11, .stocks = 5});
    return universe;
}

TEST(AccountPage, BothTemplatesGiveTheStatementOfTheAccountReceived)
{
    const newssim::NewsPages pages(smallMarket());
    const newssim::NewsResponse first =
        pages.answer("GET", "/account/query.phtml?from=TS&&bhno=JA&&cseq=KBCD&&idno=SECRETID&&key=K1&&chksum=412");
    ASSERT_EQ(first.status, 200);
    const QString page = QString::fromUtf8(first.body);
    EXPECT_TRUE(page.contains("<td>JA</td>"));
    EXPECT_TRUE(page.contains("<td>KBCD</td>"));
    EXPECT_TRUE(page.contains("asked from TS"));
    EXPECT_FALSE(page.contains("SECRETID"));
    const newssim::NewsResponse second =
        pages.answer("GET", "/account/query.phtml?bhno=JA&cseq=KBCD&chksum=412&key=K1&idno=SECRETID&from=TS&salesid=");
    EXPECT_EQ(QString::fromUtf8(second.body), page) << "the same statement for the same account";
}

TEST(AccountPage, ValuesAreEscapedAndARequestWithoutAnAccountIsRefused)
{
    const newssim::NewsPages pages(smallMarket());
    const QString page =
        QString::fromUtf8(pages.answer("GET", "/account/query.phtml?bhno=%3Cb%3E&cseq=1&from=%3Cscript%3E").body);
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("&lt;b&gt;"));
    EXPECT_EQ(pages.answer("GET", "/account/query.phtml?bhno=JA").status, 400);
    EXPECT_EQ(pages.answer("POST", "/account/query.phtml?bhno=JA&cseq=1").status, 405);
}

} // namespace
