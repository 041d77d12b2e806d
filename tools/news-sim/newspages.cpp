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

struct Colours {
    const char* background;
    const char* text;
    const char* rule;
};

Colours coloursOf(const QString& word)
{
    if (word == QLatin1String("deep"))
        return {"#082741", "#c8cacc", "#2a4a66"};
    if (word == QLatin1String("black"))
        return {"#000000", "#ffffff", "#404040"};
    return {"#ffffff", "#000000", "#c0c0c0"};
}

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

// The company and market pages of the information window: each is titled by its path and
// query, in the colours of its background word, and names the commodity of its code.
constexpr const char* kInfoPaths[] = {
    "/app/profile.phtml", "/app/dividend.phtml", "/app/holders.phtml", "/info/margin.phtml",  "/info/stk_inc.phtml",
    "/app/chips.phtml",   "/info/gstk.phtml",    "/info/ftc3.phtml",   "/info/legal.phtml",   "/info/revenue.phtml",
    "/app/brokers.phtml",
};

bool isInfoPath(const QByteArray& path)
{
    return std::any_of(std::begin(kInfoPaths), std::end(kInfoPaths), [&](const char* p) { return path == p; });
}

} // namespace

NewsResponse NewsPages::infoPage(const QByteArray& method, const QByteArray& path, const QByteArray& query,
                                 const QString& lang) const
{
    const QUrlQuery items(QString::fromUtf8(query));
    const QString code = items.queryItemValue(QStringLiteral("sno"), QUrl::FullyDecoded).trimmed();
    const Colours colours = coloursOf(items.queryItemValue(QStringLiteral("bgcolor")).trimmed());
    const QString title = QString::fromUtf8(path) + QLatin1Char('?') + QUrl::fromPercentEncoding(query);
    const quotesim::USymbol* symbol = byCode_.value(code.toLatin1(), nullptr);
    const QString about = symbol           ? code + QLatin1Char(' ') + commodityName(symbol->name, lang)
                          : code.isEmpty() ? inLanguage(lang, {"Market", u"大盘", u"大盤"})
                                           : code;
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                                        "<style>body{margin:8px;font:13px sans-serif;background:%2;color:%3}"
                                        "h1{font-size:16px;margin:0 0 6px;border-bottom:1px solid %4}</style></head>"
                                        "<body><h1>%5</h1><p>%1</p>%6</body></html>")
                             .arg(title.toHtmlEscaped(), QLatin1String(colours.background), QLatin1String(colours.text),
                                  QLatin1String(colours.rule), about.toHtmlEscaped(), markets_.body(path, items, lang));
    NewsResponse response;
    response.body = method == "HEAD" ? QByteArray() : html.toUtf8();
    return response;
}

NewsPages::NewsPages(const quotesim::Universe& market)
    : chartFeed_(std::make_unique<ChartFeed>(market)), selection_(std::make_unique<SelectionPages>(market)), markets_(market)
{
    for (const quotesim::USymbol& s : market.symbols())
        if (!s.deleted && !byCode_.contains(s.code))
            byCode_.insert(s.code, &s);
}

QString NewsPages::nameOfCode(const QByteArray& code, const QString& lang) const
{
    const quotesim::USymbol* symbol = byCode_.value(code, nullptr);
    return symbol ? commodityName(symbol->name, lang) : QString();
}

NewsPages::~NewsPages() = default;

NewsResponse NewsPages::answer(const QByteArray& method, const QByteArray& target, const QByteArray& acceptLanguage) const
{
    if (method != "GET" && method != "HEAD")
        return {405, "Method Not Allowed", "only GET is served\n", false};
    const qsizetype mark = target.indexOf('?');
    if (target.left(mark) == kAccountPath)
        return accountPage(method, mark < 0 ? QByteArray() : target.mid(mark + 1), langOfAcceptLanguage(acceptLanguage));
    if (target.left(mark) == ChartFeed::kPath) {
        NewsResponse feed = chartFeed_->answer(target);
        if (method == "HEAD")
            feed.body.clear();
        return feed;
    }
    const QUrlQuery query(QString::fromUtf8(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    const QString lang = pageLanguage(query.queryItemValue(QStringLiteral("lang")), acceptLanguage);
    if (const NewsResponse* selection = selection_->answer(method, mark < 0 ? target : target.left(mark), lang))
        return *selection;
    if (isInfoPath(target.left(mark)) || MarketPages::serves(target.left(mark)))
        return infoPage(method, target.left(mark), mark < 0 ? QByteArray() : target.mid(mark + 1), lang);
    if (target.left(mark) != kPath)
        return {404, "Not Found", "no such page\n", false};
    const QString code = query.queryItemValue(QStringLiteral("sno"), QUrl::FullyDecoded).trimmed();
    const Colours colours = coloursOf(query.queryItemValue(QStringLiteral("bgcolor")).trimmed());
    const QString heading = inLanguage(lang, {"Related files", u"相关文件", u"相關文件"});

    const quotesim::USymbol* symbol = byCode_.value(code.toLatin1(), nullptr);
    const QString name = symbol ? commodityName(symbol->name, lang) : QString();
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
        std::array<const PageWords*, std::size(kSubjects)> subjects;
        std::transform(std::begin(kSubjects), std::end(kSubjects), subjects.begin(), [](const PageWords& w) { return &w; });
        std::shuffle(subjects.begin(), subjects.end(), random);
        QDate day = QDate::currentDate();
        html += QStringLiteral("<table>");
        for (int i = 0; i < 6; ++i) {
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
