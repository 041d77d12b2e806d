// The market, news and ranking pages of the information windows: every path served, titled by
// the name of the item that opens it in the asked language and colours, the rankings' order, and
// what comes from the request escaped.
#include "newspages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using newssim::NewsPages;

namespace {

// One market for both tests, built on the first call; the NewsPages objects the tests make from it
// are gone before it is.
const quotesim::Universe& rankedMarket()
{
    static const quotesim::Universe universe({.seed = 5, .stocks = 30});
    return universe;
}

// A wrong status is recorded as a failure but doesn't stop the test, and the body is returned
// whatever the status. A call whose result is dropped, as for the 404 paths, is a status check by
// itself.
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
    // A row is known by its first cell being a number, the rank, and the second cell is taken as
    // the code. The heading row is written with th cells, so it doesn't match.
    static const QRegularExpression row(QStringLiteral("<tr><td>\\d+</td><td>([^<]*)</td>"));
    for (auto it = row.globalMatch(page); it.hasNext();)
        codes << it.next().captured(1);
    return codes;
}

} // namespace

TEST(MarketPages, EveryPageIsTitledByItsItemInTheAskedLanguageAndColoursAndSaysWhenItHasNoContent)
{
    const NewsPages pages(rankedMarket());
    const struct {
        const char* target;
        const char* title;   // UTF-8, in the language the request asks for
    } cases[] = {
        {"/news/index.phtml?bgcolor=black&lang=tw", "分類新聞"},
        {"/market/opinion.phtml?bgcolor=white", "Opinion"},
        {"/market/consultant.phtml?bgcolor=deep&lang=cn", "投顾"},
        {"/market/sectors.phtml?bgcolor=white", "Sector Distribution"},
        {"/rank/list.phtml?type=up&bgcolor=white", "Top Gainers"},
        {"/rank/list.phtml?type=limitdown&bgcolor=white&lang=cn", "跌停股"},
        {"/market/global.phtml?bgcolor=white", "Global Index"},
        {"/market/overview.phtml?bgcolor=white", "Market Overview"},
        {"/rss/list.phtml?group=5&bgcolor=white", "Industry News (RSS)"},
        {"/rss/list.phtml?group=1&bgcolor=white", "Headlines (RSS)"},
        {"/invest/report.phtml?id=1&bgcolor=white&lang=tw", "晨間報告"},
        {"/invest/report.phtml?id=10&bgcolor=white", "Weekly Outlook"},
        {"/screen/indicator.phtml?bgcolor=white", "Indicator Screening"},
        {"/screen/financial.phtml?bgcolor=white", "financial analysis"},
        {"/screen/risk.phtml?bgcolor=white&lang=cn", "风险回顾"},
    };
    for (const auto& c : cases) {
        const QString page = fetch(pages, c.target);
        // The page is searched for the title as HTML text, so the expected title is escaped in the
        // same way before the comparison.
        const QString title = QString::fromUtf8(c.title).toHtmlEscaped();
        EXPECT_TRUE(page.contains(QStringLiteral("<title>%1</title>").arg(title))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<h1>%1</h1>").arg(title))) << c.target;
        // No address of a page may show up in the text, neither its own nor a link to another.
        EXPECT_FALSE(page.contains(".phtml")) << c.target;
    }
    // The sentence for an empty page carries the item's title, here that of report 3, which the
    // table above leaves out.
    EXPECT_TRUE(fetch(pages, "/invest/report.phtml?id=3&bgcolor=white").contains("The demo service publishes no Futures Commentary."));
    EXPECT_TRUE(fetch(pages, "/market/overview.phtml?bgcolor=white&lang=tw").contains("示範服務沒有發布大盤概況。"));
    EXPECT_TRUE(fetch(pages, "/news/index.phtml?bgcolor=black").contains("background:#000000"));
    EXPECT_TRUE(fetch(pages, "/market/global.phtml?bgcolor=deep").contains("background:#082741"));
    fetch(pages, "/market/other.phtml?bgcolor=white", 404);
    // The path begins with a served one and goes on by a letter, so matching by prefix would
    // wrongly answer it.
    fetch(pages, "/rank/list.phtmlx", 404);
}

TEST(MarketPages, RankingsListTheMarketsStocksInAnOrderOfTheirOwnAndEscapeTheRequest)
{
    const NewsPages pages(rankedMarket());
    const QStringList up = rankedCodes(fetch(pages, "/rank/list.phtml?type=up&bgcolor=white"));
    // The market has 30 stocks, yet a ranking stops at ten rows. The later comparisons with this
    // list would say little if it were empty, so the test ends here on another size.
    ASSERT_EQ(up.size(), 10);
    EXPECT_EQ(rankedCodes(fetch(pages, "/rank/list.phtml?type=up&bgcolor=black")), up) << "the same list every time";
    // Holds one string per type, its codes joined by commas, so that removeDuplicates can compare
    // whole orders. Six strings go in; two different ones are enough to pass, since some types may
    // share an order.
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
    EXPECT_TRUE(traditional.contains(QStringLiteral("<h1>漲幅排行</h1>"))) << traditional.toStdString();
    // The language changes the words around the rows but not which stocks are listed or their
    // order.
    EXPECT_EQ(rankedCodes(traditional), up);

    // Decoded, the type is a script tag and the colour ends in a quotation mark. Neither is a
    // known word, and the page must still come with status 200 and ten rows.
    const QString hostile = fetch(pages, "/rank/list.phtml?type=%3Cscript%3E&bgcolor=white%22");
    EXPECT_FALSE(hostile.contains("<script>"));
    EXPECT_EQ(rankedCodes(hostile).size(), 10);
}
