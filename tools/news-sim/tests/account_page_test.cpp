// The demo broker's account page: both address templates give the statement of the branch and
// account the program scrambled, read back with the key sent; the values are escaped, the
// identity number is never shown, and a request without branch or account is refused.
#include "newspages.h"

#include "ordaxis/core/link_text.h"

#include <gtest/gtest.h>

namespace {

const quotesim::Universe& smallMarket()
{
    static const quotesim::Universe universe({.seed = 11, .stocks = 5});
    return universe;
}

// A value as the program puts it into the link: scrambled with the family's key over the built-in one.
QByteArray scrambled(const char* key, std::string value)
{
    ordaxis::ScrambleLinkText(ordaxis::OverlaidLinkKey(ordaxis::kDefaultLinkKey, key), value.data());
    return QByteArray::fromStdString(value);
}

TEST(AccountPage, BothTemplatesShowTheBranchAndAccountThatTheProgramScrambled)
{
    const newssim::NewsPages pages(smallMarket());
    // The demo's own account (key DEMO): the trader saw "RaQO" and "IJILKJM" before.
    ASSERT_EQ(scrambled("DEMO", "9A95"), "RaQO");
    ASSERT_EQ(scrambled("DEMO", "0012345"), "IJILKJM");
    const newssim::NewsResponse first =
        pages.answer("GET", "/account/query.phtml?from=TS&&bhno=RaQO&&cseq=IJILKJM&&idno=SECRETID&&key=DEMO&&chksum=412");
    ASSERT_EQ(first.status, 200);
    const QString page = QString::fromUtf8(first.body);
    EXPECT_TRUE(page.contains("<td>9A95</td>")) << page.toStdString();
    EXPECT_TRUE(page.contains("<td>0012345</td>"));
    EXPECT_TRUE(page.contains("asked from TS"));
    EXPECT_FALSE(page.contains("SECRETID"));
    const newssim::NewsResponse second =
        pages.answer("GET", "/account/query.phtml?bhno=RaQO&cseq=IJILKJM&chksum=412&key=DEMO&idno=SECRETID&from=TS&salesid=");
    EXPECT_EQ(QString::fromUtf8(second.body), page) << "the same statement for the same account";
    // Another key, a key longer than the ten bytes that count, and no key at all (the built-in one).
    for (const char* key : {"K1", "ABCDEFGHIJKLMN", ""}) {
        const QByteArray query = "/account/query.phtml?bhno=" + scrambled(key, "F000000") +
                                 "&cseq=" + scrambled(key, "9876543210") + "&key=" + QByteArray(key) + "&from=TS";
        const QString other = QString::fromUtf8(pages.answer("GET", query).body);
        EXPECT_TRUE(other.contains("<td>F000000</td>")) << key;
        EXPECT_TRUE(other.contains("<td>9876543210</td>")) << key;
    }
}

TEST(AccountPage, ValuesAreEscapedAndARequestWithoutAnAccountIsRefused)
{
    const newssim::NewsPages pages(smallMarket());
    const QString page =
        QString::fromUtf8(pages.answer("GET", "/account/query.phtml?bhno=%3Cb%3E&cseq=1&from=%3Cscript%3E").body);
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("&lt;B&gt;")) << "read back (a small letter is a scrambled capital) and escaped";
    EXPECT_EQ(pages.answer("GET", "/account/query.phtml?bhno=JA").status, 400);
    EXPECT_EQ(pages.answer("POST", "/account/query.phtml?bhno=JA&cseq=1").status, 405);
}

} // namespace

// The address names no language: the page reads in the browser's first language, and a request
// without one reads in English.
TEST(AccountPage, ThePageReadsInTheLanguageTheBrowserAsksFor)
{
    const newssim::NewsPages pages(smallMarket());
    const QByteArray query = "/account/query.phtml?from=TS&&bhno=RaQO&&cseq=IJILKJM&&idno=X&&key=DEMO&&chksum=412";
    const struct {
        const char* acceptLanguage;
        const char16_t* heading;
        const char16_t* cash;
    } cases[] = {
        {"", u"Account statement", u"Cash balance"},
        {"en-US,en;q=0.9", u"Account statement", u"Cash balance"},
        {"zh-TW,zh;q=0.9", u"帳務查詢", u"現金餘額"},
        {"zh-HK,zh-TW;q=0.9", u"帳務查詢", u"現金餘額"},
        {"zh-CN,zh;q=0.9", u"账务查询", u"现金余额"},
        {"ZH", u"账务查询", u"现金余额"},
        {"fr-FR,zh-TW;q=0.5", u"Account statement", u"Cash balance"},
    };
    for (const auto& c : cases) {
        const QString page = QString::fromUtf8(pages.answer("GET", query, c.acceptLanguage).body);
        EXPECT_TRUE(page.contains(QString::fromUtf16(c.heading))) << c.acceptLanguage << page.toStdString();
        EXPECT_TRUE(page.contains(QString::fromUtf16(c.cash))) << c.acceptLanguage;
        EXPECT_TRUE(page.contains("<td>0012345</td>")) << c.acceptLanguage;
    }
    const QString traditional = QString::fromUtf8(pages.answer("GET", query, "zh-TW").body);
    for (const char* english : {"Branch", "Account", "Stock value", "Settlement", "Demo broker"})
        EXPECT_FALSE(traditional.contains(QLatin1String(english))) << english;
}
