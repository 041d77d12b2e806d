#include "marketpages.h"

#include "pagelanguage.h"

#include <QUrlQuery>

#include <algorithm>
#include <iterator>

namespace newssim {

namespace {

struct Page {
    const char* path;
    PageWords name;
};
// The names the program's menus and toolbar give the same pages.
constexpr Page kPages[] = {
    {"/news/index.phtml", {"News index", u"新闻首页", u"新聞首頁"}},
    {"/market/opinion.phtml", {"Brokers' opinions", u"券商观点", u"券商觀點"}},
    {"/market/consultant.phtml", {"Consultants", u"投顾", u"投顧"}},
    {"/market/sectors.phtml", {"Sector distribution", u"类股分布", u"類股分佈"}},
    {"/rank/list.phtml", {"Ranking", u"排行", u"排行"}},
    {"/market/global.phtml", {"Global indices", u"国际指数", u"國際指數"}},
    {"/market/overview.phtml", {"Market overview", u"大盘概况", u"大盤概況"}},
    {"/rss/list.phtml", {"RSS headlines", u"头条新闻(RSS)", u"頭條新聞(RSS)"}},
    {"/invest/report.phtml", {"Investment report", u"投资情报", u"投資情報"}},
    {"/screen/indicator.phtml", {"Indicator screening", u"指标选股", u"指標選股"}},
    {"/screen/financial.phtml", {"Financial query", u"财务选股", u"財務選股"}},
    {"/screen/risk.phtml", {"Risk review", u"风险回顾", u"風險回顧"}},
};
constexpr PageWords kCode{"Code", u"代码", u"代碼"}, kName{"Name", u"名称", u"名稱"};
constexpr char kRanking[] = "/rank/list.phtml";
constexpr int kRankRows = 10;

const Page* pageOf(const QByteArray& path)
{
    const auto it = std::find_if(std::begin(kPages), std::end(kPages), [&](const Page& p) { return path == p.path; });
    return it == std::end(kPages) ? nullptr : &*it;
}

} // namespace

MarketPages::MarketPages(const quotesim::Universe& market)
{
    for (const quotesim::USymbol& s : market.symbols()) {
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

QString MarketPages::body(const QByteArray& path, const QUrlQuery& query, const QString& lang) const
{
    const Page* page = pageOf(path);
    if (!page)
        return QString();
    QString html = QStringLiteral("<h2>%1</h2>").arg(inLanguage(lang, page->name).toHtmlEscaped());
    if (path != kRanking)
        return html;
    // A ranking lists the same stocks in an order of its own type, the same every time.
    const QString type = query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    QList<Stock> rows = stocks_;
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
