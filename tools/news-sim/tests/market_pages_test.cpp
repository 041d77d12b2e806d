// The market, news and ranking pages of the information windows: every path served, titled by
// path and query in the asked colours and named in the asked language, the rankings' order, and
// what comes from the request escaped.
#include "newspages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using newssim::NewsPages;

namespace {

const quotesim::Universe& rankedMarket()
{
    static const quotesim::Universe universe({.seed = 5, .stocks = 30});
    return universe;
}

QString fetch(const NewsPages& pages, const QByteArray& target, int status = 200)
{
    const newssim::NewsResponse r = pages.answer("GET", target);
    EXPECT_EQ(r.status, status) << target.constData();
    return QString::fromUtf8(r.body);
}

// The codes of a ranking's rows, in order.
QStringList rankedCodes(const QString& page)
{
    QStringList codes;
    static const QRegularExpression row(QStringLiteral("<tr><td>\\d+</td><td>([^<]*)</td>"));
    for (auto it = row.globalMatch(page); it.hasNext();)
        codes << it.next().captured(1);
    return codes;
}

} // namespace

TEST(MarketPages, EveryPageIsTitledByPathAndQueryInItsColours)
{
    const NewsPages pages(rankedMarket());
    const struct {
        const char* target;
        const char* title;
        const char* name;   // UTF-8, in the language the request asks for
    } cases[] = {
        {"/news/index.phtml?bgcolor=black&lang=tw", "/news/index.phtml?bgcolor=black&amp;lang=tw", "新聞首頁"},
        {"/market/opinion.phtml?bgcolor=white", "/market/opinion.phtml?bgcolor=white", "Brokers' opinions"},
        {"/market/consultant.phtml?bgcolor=deep&lang=cn", "/market/consultant.phtml?bgcolor=deep&amp;lang=cn", "投顾"},
        {"/market/sectors.phtml?bgcolor=white", "/market/sectors.phtml?bgcolor=white", "Sector distribution"},
        {"/rank/list.phtml?type=up&bgcolor=white", "/rank/list.phtml?type=up&amp;bgcolor=white", "Ranking"},
        {"/market/global.phtml?bgcolor=white", "/market/global.phtml?bgcolor=white", "Global indices"},
        {"/market/overview.phtml?bgcolor=white", "/market/overview.phtml?bgcolor=white", "Market overview"},
        {"/rss/list.phtml?group=5&bgcolor=white", "/rss/list.phtml?group=5&amp;bgcolor=white", "RSS headlines"},
        {"/invest/report.phtml?id=10&bgcolor=white", "/invest/report.phtml?id=10&amp;bgcolor=white", "Investment report"},
        {"/screen/indicator.phtml?bgcolor=white", "/screen/indicator.phtml?bgcolor=white", "Indicator screening"},
        {"/screen/financial.phtml?bgcolor=white", "/screen/financial.phtml?bgcolor=white", "Financial query"},
        {"/screen/risk.phtml?bgcolor=white", "/screen/risk.phtml?bgcolor=white", "Risk review"},
    };
    for (const auto& c : cases) {
        const QString page = fetch(pages, c.target);
        EXPECT_TRUE(page.contains(QStringLiteral("<title>%1</title>").arg(QLatin1String(c.title)))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<h2>%1</h2>").arg(QString::fromUtf8(c.name).toHtmlEscaped()))) << c.target;
    }
    EXPECT_TRUE(fetch(pages, "/news/index.phtml?bgcolor=black").contains("background:#000000"));
    EXPECT_TRUE(fetch(pages, "/market/global.phtml?bgcolor=deep").contains("background:#082741"));
    fetch(pages, "/market/other.phtml?bgcolor=white", 404);
    fetch(pages, "/rank/list.phtmlx", 404);
}

TEST(MarketPages, RankingsListTheMarketsStocksInAnOrderOfTheirOwnAndEscapeTheRequest)
{
    const NewsPages pages(rankedMarket());
    const QStringList up = rankedCodes(fetch(pages, "/rank/list.phtml?type=up&bgcolor=white"));
    ASSERT_EQ(up.size(), 10);
    EXPECT_EQ(rankedCodes(fetch(pages, "/rank/list.phtml?type=up&bgcolor=black")), up) << "the same list every time";
    QStringList orders;
    for (const char* type : {"down", "volume", "value", "limitup", "limitdown"}) {
        const QStringList codes = rankedCodes(fetch(pages, QByteArray("/rank/list.phtml?bgcolor=white&type=") + type));
        EXPECT_EQ(QStringList(codes).size(), 10) << type;
        orders << codes.join(u',');
    }
    orders << up.join(u',');
    orders.removeDuplicates();
    EXPECT_GT(orders.size(), 1) << "the types do not all give one order";

    // The columns in the language asked for, the rows the same.
    const QString traditional = fetch(pages, "/rank/list.phtml?type=up&bgcolor=white&lang=tw");
    EXPECT_TRUE(traditional.contains(QStringLiteral("<th>代碼</th><th>名稱</th>"))) << traditional.toStdString();
    EXPECT_TRUE(traditional.contains(QStringLiteral("<h1>大盤</h1>"))) << traditional.toStdString();
    EXPECT_EQ(rankedCodes(traditional), up);

    const QString hostile = fetch(pages, "/rank/list.phtml?type=%3Cscript%3E&bgcolor=white%22");
    EXPECT_FALSE(hostile.contains("<script>"));
    EXPECT_EQ(rankedCodes(hostile).size(), 10);
}
