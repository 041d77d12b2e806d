/*
 * Turns a request's method, target and Accept-Language into a finished response. answer() refuses
 * methods other than GET and HEAD, then tries the paths in a fixed order: account page, chart
 * feed, selection page, company and market pages, the news page, and 404 for the rest. The
 * language is settled once and passed down to the page builders, which find their commodity
 * through byCode_, an index filled in the constructor. That index holds addresses of the market's
 * symbols, so those have to stay in place as long as the NewsPages lives.
 */
#include "newspages.h"

#include "accountpage.h"
#include "chartfeed.h"
#include "pagelanguage.h"
#include "selectionpages.h"

#include <QDate>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>
#include <array>

namespace newssim {

namespace {

// CSS colours as literals that go straight into a page's style sheet; rule is the colour of the
// border lines.
struct Colours {
    const char* background;
    const char* text;
    const char* rule;
};

// The match is exact and case-sensitive. White, an empty word and an unknown word all end at the
// last line, so only these literals reach the style sheet and the word from the request itself
// does not.
Colours coloursOf(const QString& word)
{
    if (word == QLatin1String("deep"))
        return {"#082741", "#c8cacc", "#2a4a66"};
    if (word == QLatin1String("black"))
        return {"#000000", "#ffffff", "#404040"};
    return {"#ffffff", "#000000", "#c0c0c0"};
}

// The news page shuffles this table and shows the first six entries, so it must keep at least six.
const PageWords kSubjects[] = {
    {"Monthly revenue report", u"月营收报告", u"月營收報告"},
    {"Board meeting resolutions", u"董事会决议", u"董事會決議"},
    {"Ex-dividend date announced", u"公告除息日", u"公告除息日"},
    {"Investor conference notice", u"法说会通知", u"法說會通知"},
    {"Quarterly financial statements", u"季度财务报告", u"季度財務報告"},
    {"Change of spokesperson", u"发言人异动", u"發言人異動"},
    {"Shareholders' meeting notice", u"股东会通知", u"股東會通知"},
    {"Clarification of media reports", u"澄清媒体报导", u"澄清媒體報導"},
};

// The company pages of the information window, each named as the program's menu item that
// opens it: titled by that name and the commodity of their code, in the colours of their
// background word. The demo keeps a profile of its stocks; of everything else it says it has
// none.
struct InfoPath {
    const char* path;
    PageWords name;
};
// Paths are compared whole, so the order here has no effect as long as no path is entered twice.
// Several paths may share one name, as the three for institutions do.
constexpr InfoPath kInfoPaths[] = {
    {"/app/profile.phtml", {"Co. Profile", u"公司简介", u"基本資料"}},
    {"/app/dividend.phtml", {"XD/XR", u"除权除息", u"除權除息"}},
    {"/app/holders.phtml", {"Maj. Holders", u"大股东", u"董監持股"}},
    {"/info/margin.phtml", {"Margin", u"融资融券", u"融資融券"}},
    {"/info/stk_inc.phtml", {"FRR", u"财务比率", u"公司財報"}},
    {"/app/chips.phtml", {"Stock", u"个股", u"籌碼分析"}},
    {"/info/gstk.phtml", {"Inst.", u"法人", u"法人進出"}},
    {"/info/ftc3.phtml", {"Inst.", u"法人", u"法人進出"}},
    {"/info/legal.phtml", {"Inst.", u"法人", u"法人進出"}},
    {"/info/revenue.phtml", {"Monthly Revenue", u"每月营收", u"每月營收"}},
    {"/app/brokers.phtml", {"Broker Trading", u"券商进出", u"券商進出"}},
};
constexpr char kProfilePath[] = "/app/profile.phtml";
// The code the program sends when it knows no commodity.
constexpr char kNoCommodity[] = "999999";

// Null means that the path is not a company page. answer() uses this to route a request and
// infoPage() to choose the title and the wording; the pointer leads into the constant table and
// stays valid.
const InfoPath* infoPathOf(const QByteArray& path)
{
    const auto it = std::find_if(std::begin(kInfoPaths), std::end(kInfoPaths), [&](const InfoPath& p) { return path == p.path; });
    return it == std::end(kInfoPaths) ? nullptr : &*it;
}

// Decides by main and sub exchange together: 1 with a negative sub exchange is listed, 1 with 1 is
// OTC, and every other pair is emerging.
const char16_t* marketOf(const quotesim::USymbol& s, const QString& lang)
{
    const bool simplified = lang == QLatin1String("cn");
    if (s.exch == 1 && s.sexc < 0)
        return lang.isEmpty() ? u"Listed" : simplified ? u"上市" : u"上市";
    if (s.exch == 1 && s.sexc == 1)
        return lang.isEmpty() ? u"OTC" : simplified ? u"上柜" : u"上櫃";
    return lang.isEmpty() ? u"Emerging" : simplified ? u"兴柜" : u"興櫃";
}

// A stock's profile: what the demo market knows of it.
QString profileTable(const quotesim::USymbol& s, const QString& code, const QString& name, const QString& lang)
{
    const PageWords heads[] = {{"Code", u"代码", u"代碼"},
                               {"Name", u"名称", u"名稱"},
                               {"Market", u"市场", u"市場"},
                               {"Shares per lot", u"每张股数", u"每張股數"}};
    // The values pair with the heads by index, so both arrays need the same order and length. A
    // unit of zero or less is shown as 1000.
    const QString values[] = {code, name, QString::fromUtf16(marketOf(s, lang)), QString::number(s.unit > 0 ? s.unit : 1000)};
    QString html = QStringLiteral("<table>");
    for (std::size_t i = 0; i < std::size(heads); ++i)
        html += QStringLiteral("<tr><td class=\"d\">%1</td><td>%2</td></tr>").arg(inLanguage(lang, heads[i]), values[i].toHtmlEscaped());
    return html + QStringLiteral("</table>");
}

} // namespace

// answer() comes here only with a path from kInfoPaths or one that MarketPages serves, so a null
// company below means a market page. The content is settled in steps: what markets_ gives, then
// the profile table in its place for a stock, and a sentence saying there is nothing if it is
// still empty.
NewsResponse NewsPages::infoPage(const QByteArray& method, const QByteArray& path, const QByteArray& query,
                                 const QString& lang) const
{
    const QUrlQuery items(QString::fromUtf8(query));
    const QString code = items.queryItemValue(QStringLiteral("sno"), QUrl::FullyDecoded).trimmed();
    const Colours colours = coloursOf(items.queryItemValue(QStringLiteral("bgcolor")).trimmed());
    const quotesim::USymbol* symbol = byCode_.value(code.toLatin1(), nullptr);
    const InfoPath* company = infoPathOf(path);
    const QString name = symbol ? commodityName(symbol->name, lang) : QString();
    // A company page names its commodity; a market page is the market's.
    const QString about = symbol ? code + QLatin1Char(' ') + name
                          : code.isEmpty() || code == QLatin1String(kNoCommodity) ? inLanguage(lang, {"Market", u"大盘", u"大盤"})
                                                                                 : code;
    const QString page = company ? inLanguage(lang, company->name) : MarketPages::name(path, items, lang);
    const QString title = company ? page + QStringLiteral(" - ") + about : page;
    QString content = markets_.body(path, items, lang);
    // Only a symbol of the stock kind gets the table. For another kind or an unknown code the
    // content stays what markets_ gave, and if that is empty the sentence below takes over.
    if (company && path == kProfilePath && symbol && symbol->kind == quotesim::SymbolKind::Stock)
        content = profileTable(*symbol, code, name, lang);
    // The chosen text carries its own %1, which the inner arg() fills with the escaped name before
    // the outer one wraps the result in a paragraph.
    if (content.isEmpty() && company)
        content = QStringLiteral("<p>%1</p>").arg(inLanguage(lang, {"There is no such information for %1 in the demo.",
                                                                     u"演示服务没有%1的此项资料。", u"示範服務沒有%1的此項資料。"})
                                                      .arg(about.toHtmlEscaped()));
    else if (content.isEmpty())
        content = QStringLiteral("<p>%1</p>").arg(inLanguage(lang, {"The demo service publishes no %1.",
                                                                     u"演示服务没有发布%1。", u"示範服務沒有發布%1。"})
                                                      .arg(page.toHtmlEscaped()));
    // All five values go in through a single arg() call, which does not scan what it has inserted.
    // A "%2" inside a code or the content therefore stays as text, where chained calls would
    // replace it.
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                                        "<style>body{margin:8px;font:13px sans-serif;background:%2;color:%3}"
                                        "h1{font-size:16px;margin:0 0 6px;border-bottom:1px solid %4}"
                                        "table{border-collapse:collapse}td,th{padding:3px 8px;border-bottom:1px solid %4}"
                                        "td.d{white-space:nowrap}</style></head>"
                                        "<body><h1>%1</h1>%5</body></html>")
                             .arg(title.toHtmlEscaped(), QLatin1String(colours.background), QLatin1String(colours.text),
                                  QLatin1String(colours.rule), content);
    NewsResponse response;
    response.body = method == "HEAD" ? QByteArray() : html.toUtf8();
    return response;
}

NewsPages::NewsPages(const quotesim::Universe& market)
    : chartFeed_(std::make_unique<ChartFeed>(market)), selection_(std::make_unique<SelectionPages>(market)), markets_(market)
{
    // Skipping deleted symbols keeps one of them from hiding a live symbol with the same code.
    // Where live symbols share a code, the first in the market's order wins.
    for (const quotesim::USymbol& s : market.symbols())
        if (!s.deleted && !byCode_.contains(s.code))
            byCode_.insert(s.code, &s);
}

// With the default empty language the name comes out in simplified characters, since
// commodityName() keeps the traditional ones only for "tw".
QString NewsPages::nameOfCode(const QByteArray& code, const QString& lang) const
{
    const quotesim::USymbol* symbol = byCode_.value(code, nullptr);
    return symbol ? commodityName(symbol->name, lang) : QString();
}

// Defined here because the header only forward-declares ChartFeed and SelectionPages, and
// unique_ptr needs the complete types to delete them.
NewsPages::~NewsPages() = default;

NewsResponse NewsPages::answer(const QByteArray& method, const QByteArray& target, const QByteArray& acceptLanguage) const
{
    if (method != "GET" && method != "HEAD")
        return {405, "Method Not Allowed", "only GET is served\n", false};
    const qsizetype mark = target.indexOf('?');
    if (target.left(mark) == kAccountPath)
        return accountPage(method, mark < 0 ? QByteArray() : target.mid(mark + 1), langOfAcceptLanguage(acceptLanguage));
    if (target.left(mark) == ChartFeed::kPath) {
        // The feed is given the whole target with its query but not the method, so the body for
        // HEAD has to be dropped here.
        NewsResponse feed = chartFeed_->answer(target);
        if (method == "HEAD")
            feed.body.clear();
        return feed;
    }
    const QUrlQuery query(QString::fromUtf8(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    const QString lang = pageLanguage(query.queryItemValue(QStringLiteral("lang")), acceptLanguage);
    // A null result means the path is not a selection page and the search goes on. Otherwise the
    // stored response is copied, as it belongs to selection_.
    if (const NewsResponse* selection = selection_->answer(method, mark < 0 ? target : target.left(mark), lang))
        return *selection;
    if (infoPathOf(target.left(mark)) || MarketPages::serves(target.left(mark)))
        return infoPage(method, target.left(mark), mark < 0 ? QByteArray() : target.mid(mark + 1), lang);
    if (target.left(mark) != kPath)
        return {404, "Not Found", "no such page\n", false};
    const QString code = query.queryItemValue(QStringLiteral("sno"), QUrl::FullyDecoded).trimmed();
    const Colours colours = coloursOf(query.queryItemValue(QStringLiteral("bgcolor")).trimmed());
    const QString heading = inLanguage(lang, {"Related files", u"相关文件", u"相關文件"});

    const quotesim::USymbol* symbol = byCode_.value(code.toLatin1(), nullptr);
    const QString name = symbol ? commodityName(symbol->name, lang) : QString();
    // Without a symbol the title is the bare code from the request, which is why it is escaped
    // below.
    const QString title = symbol ? code + QLatin1Char(' ') + name : code;
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1 - %2</title>"
                                  "<style>body{margin:8px;font:13px sans-serif;background:%3;color:%4}"
                                  "h1{font-size:16px;margin:0 0 6px}table{border-collapse:collapse;width:100%}"
                                  "td{padding:3px 6px;border-bottom:1px solid %5}td.d{width:90px;white-space:nowrap}"
                                  "</style></head><body><h1>%1 - %2</h1>")
                       .arg(title.toHtmlEscaped(), heading, QLatin1String(colours.background),
                            QLatin1String(colours.text), QLatin1String(colours.rule));
    if (!symbol) {
        html += QStringLiteral("<p>%1</p>")
                    .arg(inLanguage(lang, {"No related files for %1.", u"%1 没有相关文件。", u"%1 沒有相關文件。"})
                             .arg(code.toHtmlEscaped()));
    } else {
        // The same announcements for a code every time: the code seeds them.
        QRandomGenerator random(quint32(qHash(symbol->code)));
        // Pointers are shuffled rather than the constant table itself, and as each subject occurs
        // once, the six shown are all different. The shuffle and the day steps draw from the same
        // generator, so changing the order or number of draws changes every code's list.
        std::array<const PageWords*, std::size(kSubjects)> subjects;
        std::transform(std::begin(kSubjects), std::end(kSubjects), subjects.begin(), [](const PageWords& w) { return &w; });
        std::shuffle(subjects.begin(), subjects.end(), random);
        // Subjects and gaps between days are fixed by the code, but they count back from today, so
        // the dates shown move with the clock.
        QDate day = QDate::currentDate();
        html += QStringLiteral("<table>");
        for (int i = 0; i < 6; ++i) {
            // bounded(4) gives 0 to 3, so each row lies 1 to 4 days before the one above and no
            // two share a date. Starting on the 20th with draws 0, 3 and 1, the rows read the
            // 19th, 15th and 13th.
            day = day.addDays(-1 - int(random.bounded(4)));
            const QString subject = inLanguage(lang, *subjects[std::size_t(i)]);
            html += QStringLiteral("<tr><td class=\"d\">%1</td><td>%2: %3</td></tr>")
                        .arg(day.toString(Qt::ISODate), name.toHtmlEscaped(), subject.toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("</body></html>");
    NewsResponse response;
    response.body = method == "HEAD" ? QByteArray() : html.toUtf8();
    return response;
}

} // namespace newssim
