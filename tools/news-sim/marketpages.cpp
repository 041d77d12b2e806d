/*
 * Names the information pages and fills the rankings, driven by one table that maps a path, and
 * for some paths a query value, to a title in three languages. serves() and name() both look pages
 * up through pageOf(), the first by path alone and the second with the query. body() reads the
 * stocks that the constructor took from the market and leaves them unchanged, so each ranking
 * starts from the same list.
 */
#include "marketpages.h"

#include "pagelanguage.h"

#include <QUrlQuery>

#include <algorithm>
#include <iterator>

namespace newssim {

namespace {

// A page, or one of its kinds by a query value ("type" of a ranking, "id" of a report, "group"
// of the RSS list; null: any).
struct Page {
    const char* path;
    const char* key;
    // Compared only when key is set; null in the rows that take any value.
    const char* value;
    PageWords name;
};
// The names the program's menu items and buttons give the same pages.
constexpr Page kPages[] = {
    {"/news/index.phtml", nullptr, nullptr, {"News", u"分类新闻", u"分類新聞"}},
    {"/market/opinion.phtml", nullptr, nullptr, {"Opinion", u"券商观点", u"券商觀點"}},
    {"/market/consultant.phtml", nullptr, nullptr, {"Consultant", u"投顾", u"投顧"}},
    {"/market/sectors.phtml", nullptr, nullptr, {"Sector Distribution", u"类股分布", u"類股分佈"}},
    {"/rank/list.phtml", "type", "up", {"Top Gainers", u"涨幅排行", u"漲幅排行"}},
    {"/rank/list.phtml", "type", "down", {"Top Losers", u"跌幅排行", u"跌幅排行"}},
    {"/rank/list.phtml", "type", "volume", {"Volume Leaders", u"成交量排行", u"成交量排行"}},
    {"/rank/list.phtml", "type", "value", {"Value Leaders", u"成交值排行", u"成交值排行"}},
    {"/rank/list.phtml", "type", "limitup", {"Limit Up", u"涨停股", u"漲停股"}},
    {"/rank/list.phtml", "type", "limitdown", {"Limit Down", u"跌停股", u"跌停股"}},
    {"/rank/list.phtml", nullptr, nullptr, {"Ranking", u"涨跌排行", u"漲跌排行"}},
    {"/market/global.phtml", nullptr, nullptr, {"Global Index", u"全球股市", u"全球股市"}},
    {"/market/overview.phtml", nullptr, nullptr, {"Market Overview", u"大盘概况", u"大盤概況"}},
    {"/rss/list.phtml", "group", "5", {"Industry News (RSS)", u"产业新闻(RSS)", u"產業新聞(RSS)"}},
    {"/rss/list.phtml", nullptr, nullptr, {"Headlines (RSS)", u"头条新闻(RSS)", u"頭條新聞(RSS)"}},
    {"/invest/report.phtml", "id", "1", {"Morning Report", u"晨间报告", u"晨間報告"}},
    {"/invest/report.phtml", "id", "2", {"Market Commentary", u"盘势分析", u"盤勢分析"}},
    {"/invest/report.phtml", "id", "3", {"Futures Commentary", u"期货评论", u"期貨評論"}},
    {"/invest/report.phtml", "id", "4", {"Foreign Markets", u"国际股市", u"國際股市"}},
    {"/invest/report.phtml", "id", "5", {"Currencies", u"外汇行情", u"外匯行情"}},
    {"/invest/report.phtml", "id", "6", {"Commodities", u"原物料行情", u"原物料行情"}},
    {"/invest/report.phtml", "id", "7", {"Economic Calendar", u"经济日历", u"經濟日曆"}},
    {"/invest/report.phtml", "id", "8", {"Industry Reports", u"产业报告", u"產業報告"}},
    {"/invest/report.phtml", "id", "9", {"New Listings", u"新股上市", u"新股上市"}},
    {"/invest/report.phtml", "id", "10", {"Weekly Outlook", u"一周展望", u"一週展望"}},
    {"/invest/report.phtml", nullptr, nullptr, {"Investment Info", u"投资情报", u"投資情報"}},
    {"/screen/indicator.phtml", nullptr, nullptr, {"Indicator Screening", u"指标选股", u"指標選股"}},
    {"/screen/financial.phtml", nullptr, nullptr, {"financial analysis", u"财务选股", u"財務選股"}},
    {"/screen/risk.phtml", nullptr, nullptr, {"Risk", u"风险回顾", u"風險回顧"}},
};
constexpr PageWords kCode{"Code", u"代码", u"代碼"}, kName{"Name", u"名称", u"名稱"};
// Must stay equal to the ranking path in the table, or rankings would keep their name and lose
// their rows.
constexpr char kRanking[] = "/rank/list.phtml";
constexpr int kRankRows = 10;

// The first row of the path whose query value matches, or its row for any value.
const Page* pageOf(const QByteArray& path, const QUrlQuery* query = nullptr)
{
    // The first match wins, so rows with a key must stand before the row without one for the same
    // path: type=volume gives Volume Leaders, type=other falls through to Ranking. Without a query
    // only a row with no key can match, so serves() knows a path only if it has such a row.
    const auto it = std::find_if(std::begin(kPages), std::end(kPages), [&](const Page& p) {
        return path == p.path &&
               (!p.key || (query && query->queryItemValue(QLatin1String(p.key), QUrl::FullyDecoded).trimmed() == QLatin1String(p.value)));
    });
    return it == std::end(kPages) ? nullptr : &*it;
}

} // namespace

MarketPages::MarketPages(const quotesim::Universe& market)
{
    for (const quotesim::USymbol& s : market.symbols()) {
        // Skipped symbols do not count towards the ten; a market with fewer stocks just gives
        // shorter rankings.
        if (s.deleted || s.kind != quotesim::SymbolKind::Stock)
            continue;
        stocks_.append({QString::fromLatin1(s.code), s.name});
        if (stocks_.size() == kRankRows)
            break;
    }
}

bool MarketPages::serves(const QByteArray& path)
{
    return pageOf(path) != nullptr;
}

QString MarketPages::name(const QByteArray& path, const QUrlQuery& query, const QString& lang)
{
    const Page* page = pageOf(path, &query);
    return page ? inLanguage(lang, page->name) : QString();
}

QString MarketPages::body(const QByteArray& path, const QUrlQuery& query, const QString& lang) const
{
    if (path != kRanking)
        return QString();
    QString html;
    // A ranking lists the same stocks in an order of its own type, the same every time.
    const QString type = query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    // A copy, because the rotation below must leave the order of stocks_ alone.
    QList<Stock> rows = stocks_;
    // The minimum of 1 avoids a division by zero when the market has no stocks. With ten stocks
    // and a turn of 3, the fourth stock comes first and the first three go to the end. The type is
    // not looked up in the table, so an unknown one gets a steady order too.
    const std::size_t turn = qHash(type) % std::size_t(std::max<qsizetype>(rows.size(), 1));
    std::rotate(rows.begin(), rows.begin() + qsizetype(turn), rows.end());
    html += QStringLiteral("<table><tr><th>#</th><th>%1</th><th>%2</th></tr>").arg(inLanguage(lang, kCode), inLanguage(lang, kName));
    for (qsizetype i = 0; i < rows.size(); ++i)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(i + 1)
                    .arg(rows[i].code.toHtmlEscaped(), commodityName(rows[i].name, lang).toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

} // namespace newssim
