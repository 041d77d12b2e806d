#include "newsmenu.h"

#include "pagelanguage.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <iterator>

namespace newssim {

namespace {

constexpr char kAnnounce[] = "/news/announce.phtml";
constexpr char kStockNews[] = "/news/stock_news.phtml";
constexpr char kArticle[] = "/news/article.phtml";
constexpr char kVideoMenu[] = "/video/popular/menu.phtml";
constexpr int kArticles = 8;

const char* const kAnnouncements[kArticles] = {
    "Trading hours on the coming holiday",  "New margin rates from next month",  "System maintenance on Saturday night",
    "Quote service adds the emerging board", "Change of the settlement bank",      "Account statements now by e-mail",
    "Reminder: update your certificate",     "Fee schedule for foreign futures",
};
const char* const kStockSubjects[kArticles] = {
    "Monthly revenue rises on strong orders", "Board approves cash dividend",  "Analysts raise price targets",
    "New plant starts production",            "Quarterly profit beats estimates", "Institutional investors buy for a third day",
    "Company to attend investor conference",  "Shares hit a three-month high",
};
const char* const kVideos[] = {
    "Morning market briefing", "Reading the K chart in five minutes", "Margin trading explained",
    "This week's strongest sectors", "Futures basics for beginners", "Dividend season guide",
};

QString page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{margin:8px;font:13px sans-serif;background:#ffffff;color:#000000}"
                          "h1{font-size:16px;margin:0 0 8px;border-bottom:1px solid #c0c0c0}"
                          "ul{list-style:none;margin:0;padding:0}li{padding:4px 0;border-bottom:1px solid #e4e4e4}"
                          "span.d{color:#606060;margin-right:8px}a{color:#0645ad;text-decoration:none}"
                          "p{line-height:1.5}</style></head><body>%2</body></html>")
        .arg(title.toHtmlEscaped(), body);
}

NewsResponse answerWith(const QByteArray& method, const QString& html)
{
    NewsResponse response;
    response.body = method == "HEAD" ? QByteArray() : html.toUtf8();
    return response;
}

// A menu of article links, each an "orvale.appcmd:" command that names the article's address.
QString menuBody(const QString& heading, const QString& about, const char* const (&subjects)[kArticles],
                 const QByteArray& base)
{
    QString body = QStringLiteral("<h1>%1</h1><ul>").arg(heading.toHtmlEscaped());
    const QDate today = QDate::currentDate();
    for (int i = 0; i < kArticles; ++i) {
        const QDate day = today.addDays(-2 * i);
        const QByteArray article = base + kArticle + "?id=" + QByteArray::number(i + 1) + "&about=" +
                                   QUrl::toPercentEncoding(about);
        const QString command = QStringLiteral("orvale.appcmd:time=%1&run=WebNews&link=%2")
                                    .arg(day.toString(QStringLiteral("yyyyMMdd")), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(article))));
        body += QStringLiteral("<li><span class=\"d\">%1</span><a href=\"%2\">%3</a></li>")
                    .arg(day.toString(Qt::ISODate), command.toHtmlEscaped(), QString::fromLatin1(subjects[i]).toHtmlEscaped());
    }
    return body + QStringLiteral("</ul>");
}

QByteArray baseOf(const QByteArray& head, quint16 localPort)
{
    QByteArray host = requestHost(head);
    if (host.isEmpty())
        host = "127.0.0.1:" + QByteArray::number(localPort);
    return "http://" + host;
}

} // namespace

QByteArray requestHost(const QByteArray& head)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.-]{1,253}(:[0-9]{1,5})?$"));
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "host")
            continue;
        const QByteArray host = line.mid(colon + 1).trimmed();
        return plain.match(QString::fromLatin1(host)).hasMatch() ? host : QByteArray();
    }
    return QByteArray();
}

bool isNewsMenuPath(const QByteArray& path)
{
    return path == kAnnounce || path == kStockNews || path == kArticle || path == kVideoMenu;
}

NewsResponse newsMenuPage(const NewsPages& pages, const QByteArray& method, const QByteArray& target,
                          const QByteArray& head, quint16 localPort)
{
    if (method != "GET" && method != "HEAD")
        return {405, "Method Not Allowed", "only GET is served\n", false};
    const qsizetype mark = target.indexOf('?');
    const QByteArray path = mark < 0 ? target : target.left(mark);
    const QUrlQuery query(QString::fromUtf8(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    const auto value = [&](const char* key) { return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed(); };
    const QString lang = value("lang");

    if (path == kAnnounce) {
        const QString company = value("compid"), software = value("softn");
        if (company.isEmpty() || software.isEmpty())
            return {400, "Bad Request", "compid and softn are needed\n", false};
        const QString about = company + QLatin1Char('/') + software;
        const QString heading = inLanguage(lang, {"Announcements", u"公告", u"公告"}) + QStringLiteral(" - ") + about;
        return answerWith(method, page(heading, menuBody(heading, about, kAnnouncements, baseOf(head, localPort))));
    }
    if (path == kStockNews) {
        const QString code = value("sno");
        if (code.isEmpty())
            return {400, "Bad Request", "sno is needed\n", false};
        const QString name = pages.nameOfCode(code.toLatin1());
        const QString about = name.isEmpty() ? code : code + QLatin1Char(' ') + name;
        const QString heading = inLanguage(lang, {"Stock news", u"个股新闻", u"個股新聞"}) + QStringLiteral(" - ") + about;
        return answerWith(method, page(heading, menuBody(heading, about, kStockSubjects, baseOf(head, localPort))));
    }
    if (path == kArticle) {
        bool ok = false;
        const int id = value("id").toInt(&ok);
        if (!ok || id < 1 || id > kArticles)
            return {404, "Not Found", "no such article\n", false};
        const QString about = value("about");
        const bool company = about.contains(QLatin1Char('/'));
        const QString subject = QString::fromLatin1((company ? kAnnouncements : kStockSubjects)[id - 1]);
        const QString title = about + QStringLiteral(": ") + subject;
        const QString body = QStringLiteral("<h1>%1</h1><p>%2 (article %3). This demo article was written for the "
                                            "news window of the demo market; its text is the same every time it "
                                            "is asked for.</p><p>%4</p>")
                                 .arg(title.toHtmlEscaped(), subject.toHtmlEscaped(), QString::number(id),
                                      QStringLiteral("Figures in this article are made up and no advice."));
        return answerWith(method, page(title, body));
    }
    if (path != kVideoMenu)
        return {404, "Not Found", "no such page\n", false};
    QString body = QStringLiteral("<h1>Popular videos</h1><ul>");
    for (const char* video : kVideos)
        body += QStringLiteral("<li>&#9654; %1</li>").arg(QString::fromLatin1(video).toHtmlEscaped());
    return answerWith(method, page(QStringLiteral("Popular videos"), body + QStringLiteral("</ul>")));
}

} // namespace newssim
