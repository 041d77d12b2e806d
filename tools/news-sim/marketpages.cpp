#include "marketpages.h"

#include "platform/codepage.h"

#include <QUrlQuery>

#include <algorithm>
#include <iterator>

namespace newssim {

namespace {

struct Page {
    const char* path;
    const char* name;
};
constexpr Page kPages[] = {
    {"/news/index.phtml", "News index"},          {"/market/opinion.phtml", "Brokers' opinions"},
    {"/market/consultant.phtml", "Consultants"},   {"/market/sectors.phtml", "Sector distribution"},
    {"/rank/list.phtml", "Ranking"},               {"/market/global.phtml", "Global indices"},
    {"/market/overview.phtml", "Market overview"}, {"/rss/list.phtml", "RSS headlines"},
    {"/invest/report.phtml", "Investment report"}, {"/screen/indicator.phtml", "Indicator screening"},
    {"/screen/financial.phtml", "Financial query"}, {"/screen/risk.phtml", "Risk review"},
};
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
        const std::u16string name = platform::toWide(std::string_view(s.name.constData(), size_t(s.name.size())), 950);
        stocks_.append({QString::fromLatin1(s.code), QString::fromStdU16String(name).trimmed()});
        if (stocks_.size() == kRankRows)
            break;
    }
}

bool MarketPages::serves(const QByteArray& path)
{
    return pageOf(path) != nullptr;
}

QString MarketPages::body(const QByteArray& path, const QUrlQuery& query) const
{
    const Page* page = pageOf(path);
    if (!page)
        return QString();
    QString html = QStringLiteral("<h2>%1</h2>").arg(QLatin1String(page->name));
    if (path != kRanking)
        return html;
    // A ranking lists the same stocks in an order of its own type, the same every time.
    const QString type = query.queryItemValue(QStringLiteral("type"), QUrl::FullyDecoded);
    QList<Stock> rows = stocks_;
    const std::size_t turn = qHash(type) % std::size_t(std::max<qsizetype>(rows.size(), 1));
    std::rotate(rows.begin(), rows.begin() + qsizetype(turn), rows.end());
    html += QStringLiteral("<table><tr><th>#</th><th>Code</th><th>Name</th></tr>");
    for (qsizetype i = 0; i < rows.size(); ++i)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(i + 1)
                    .arg(rows[i].code.toHtmlEscaped(), rows[i].name.toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

} // namespace newssim
