/*
 * Builds the news window's menus and articles and the video menu from fixed lists of subjects.
 * newsMenuPage() settles method, query and language once, then branches by path; menuBody() writes
 * the links and page() puts the frame around the result. No state is kept between a menu and its
 * articles: each link carries the article's id, the text it is about and the language, and the
 * article page rebuilds its title from these.
 */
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
// Length of both subject lists and upper limit of an article's id, which keeps the links of a menu
// and the check in newsMenuPage() in step.
constexpr int kArticles = 8;

// An article's id is its place in the list counted from 1, so moving an entry changes the subject
// that an existing link opens.
const PageWords kAnnouncements[kArticles] = {
    {"Trading hours on the coming holiday", u"连假期间交易时间", u"連假期間交易時間"},
    {"New margin rates from next month", u"下月起调整保证金", u"下月起調整保證金"},
    {"System maintenance on Saturday night", u"周六晚间系统维护", u"週六晚間系統維護"},
    {"Quote service adds the emerging board", u"报价新增兴柜市场", u"報價新增興櫃市場"},
    {"Change of the settlement bank", u"交割银行变更", u"交割銀行變更"},
    {"Account statements now by e-mail", u"对账单改以电子邮件寄送", u"對帳單改以電子郵件寄送"},
    {"Reminder: update your certificate", u"提醒：请更新凭证", u"提醒：請更新憑證"},
    {"Fee schedule for foreign futures", u"海外期货手续费表", u"海外期貨手續費表"},
};
const PageWords kStockSubjects[kArticles] = {
    {"Monthly revenue rises on strong orders", u"订单强劲 月营收成长", u"訂單強勁 月營收成長"},
    {"Board approves cash dividend", u"董事会通过现金股利", u"董事會通過現金股利"},
    {"Analysts raise price targets", u"分析师调高目标价", u"分析師調高目標價"},
    {"New plant starts production", u"新厂开始量产", u"新廠開始量產"},
    {"Quarterly profit beats estimates", u"季获利优于预期", u"季獲利優於預期"},
    {"Institutional investors buy for a third day", u"法人连三日买超", u"法人連三日買超"},
    {"Company to attend investor conference", u"公司将参加法说会", u"公司將參加法說會"},
    {"Shares hit a three-month high", u"股价创三个月新高", u"股價創三個月新高"},
};
const PageWords kVideos[] = {
    {"Morning market briefing", u"早盘行情解析", u"早盤行情解析"},
    {"Reading the K chart in five minutes", u"五分钟看懂K线图", u"五分鐘看懂K線圖"},
    {"Margin trading explained", u"融资融券一次懂", u"融資融券一次懂"},
    {"This week's strongest sectors", u"本周强势类股", u"本週強勢類股"},
    {"Futures basics for beginners", u"期货入门", u"期貨入門"},
    {"Dividend season guide", u"除权息季指南", u"除權息季指南"},
};

// The title is escaped here but the body goes in as it is, so a caller must have escaped outside
// text in it. Both are filled in one pass, which keeps percent codes in the body's links from
// being taken for placeholders.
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
QString menuBody(const QString& heading, const QString& about, const PageWords (&subjects)[kArticles],
                 const QString& lang, const QByteArray& base)
{
    QString body = QStringLiteral("<h1>%1</h1><ul>").arg(heading.toHtmlEscaped());
    const QDate today = QDate::currentDate();
    for (int i = 0; i < kArticles; ++i) {
        // Eight entries two days apart, from today back to 14 days ago. The dates move with the
        // calendar while the ids stay.
        const QDate day = today.addDays(-2 * i);
        // Encoding the text keeps a space or an ampersand in it from splitting the article's
        // query.
        const QByteArray article = base + kArticle + "?id=" + QByteArray::number(i + 1) + "&about=" +
                                   QUrl::toPercentEncoding(about) + (lang.isEmpty() ? QByteArray() : "&lang=" + QUrl::toPercentEncoding(lang));
        // The address is encoded a second time as a whole, so a slash in the text goes from %2F to
        // %252F. Decoding the link once gives back the article address with its own encoding
        // intact.
        const QString command = QStringLiteral("orvale.appcmd:time=%1&run=WebNews&link=%2")
                                    .arg(day.toString(QStringLiteral("yyyyMMdd")), QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(article))));
        // The three values must go in with one arg() call: the command holds %3A and %2F, which
        // chained calls would read as placeholders 3 and 2.
        body += QStringLiteral("<li><span class=\"d\">%1</span><a href=\"%2\">%3</a></li>")
                    .arg(day.toString(Qt::ISODate), command.toHtmlEscaped(), inLanguage(lang, subjects[i]).toHtmlEscaped());
    }
    return body + QStringLiteral("</ul>");
}

// The result has no slash at its end, since kArticle begins with one.
QByteArray baseOf(const QByteArray& head, quint16 localPort)
{
    QByteArray host = requestHost(head);
    if (host.isEmpty())
        host = "127.0.0.1:" + QByteArray::number(localPort);
    return "http://" + host;
}

} // namespace

QByteArray requestHeader(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        // Splitting at the first colon keeps a port in the value: "Host: demo:8080" gives
        // demo:8080. Trimming also drops the CR left at the line's end, and the first header of
        // that name wins.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray requestHost(const QByteArray& head)
{
    // The host ends up in links, so one with slashes, quotes or spaces is refused, and so is a
    // bracketed IPv6 address; baseOf() then falls back to the loopback address.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.-]{1,253}(:[0-9]{1,5})?$"));
    const QByteArray host = requestHeader(head, "Host");
    return plain.match(QString::fromLatin1(host)).hasMatch() ? host : QByteArray();
}

bool isNewsMenuPath(const QByteArray& path)
{
    // Must list the same paths as the branches of newsMenuPage(); a new page needs both.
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
    const QString lang = pageLanguage(value("lang"), requestHeader(head, "Accept-Language"));

    if (path == kAnnounce) {
        const QString company = value("compid"), software = value("softn");
        if (company.isEmpty() || software.isEmpty())
            return {400, "Bad Request", "compid and softn are needed\n", false};
        // The article page later tells announcements from stock news by this slash.
        const QString about = company + QLatin1Char('/') + software;
        const QString heading = inLanguage(lang, {"Announcements", u"公告", u"公告"}) + QStringLiteral(" - ") + about;
        return answerWith(method, page(heading, menuBody(heading, about, kAnnouncements, lang, baseOf(head, localPort))));
    }
    if (path == kStockNews) {
        const QString code = value("sno");
        if (code.isEmpty())
            return {400, "Bad Request", "sno is needed\n", false};
        const QString name = pages.nameOfCode(code.toLatin1(), lang);
        // Code 1234 with the name Demo becomes "1234 Demo"; an unknown code stands alone and still
        // gets its menu.
        const QString about = name.isEmpty() ? code : code + QLatin1Char(' ') + name;
        const QString heading = inLanguage(lang, {"Stock news", u"个股新闻", u"個股新聞"}) + QStringLiteral(" - ") + about;
        return answerWith(method, page(heading, menuBody(heading, about, kStockSubjects, lang, baseOf(head, localPort))));
    }
    if (path == kArticle) {
        bool ok = false;
        const int id = value("id").toInt(&ok);
        // A missing or non-numeric id leaves ok false, and the range 1 to 8 keeps id - 1 inside
        // both lists.
        if (!ok || id < 1 || id > kArticles)
            return {404, "Not Found", "no such article\n", false};
        const QString about = value("about");
        const bool company = about.contains(QLatin1Char('/'));
        const QString subject = inLanguage(lang, (company ? kAnnouncements : kStockSubjects)[id - 1]);
        const QString title = about + QStringLiteral(": ") + subject;
        // The inner text fills its own two placeholders before it becomes the second value here.
        // The title is escaped for the heading but handed to page() unescaped, since page()
        // escapes it itself.
        const QString body =
            QStringLiteral("<h1>%1</h1><p>%2</p><p>%3</p>")
                .arg(title.toHtmlEscaped(),
                     inLanguage(lang, {"%1 (article %2). This demo article was written for the news window of the demo "
                                       "market; its text is the same every time it is asked for.",
                                       u"%1（第 %2 篇）。这篇示范文章是为示范市场的新闻窗口所写，每次打开内容都相同。",
                                       u"%1（第 %2 篇）。這篇示範文章是為示範市場的新聞視窗所寫，每次開啟內容都相同。"})
                         .arg(subject.toHtmlEscaped(), QString::number(id)),
                     inLanguage(lang, {"Figures in this article are made up and no advice.", u"文中数字均为虚构，不构成投资建议。",
                                       u"文中數字均為虛構，不構成投資建議。"}));
        return answerWith(method, page(title, body));
    }
    // The other known paths have returned by now, so only the video menu goes on; it needs no
    // query values.
    if (path != kVideoMenu)
        return {404, "Not Found", "no such page\n", false};
    const QString heading = inLanguage(lang, {"Popular videos", u"热门影音", u"熱門影音"});
    QString body = QStringLiteral("<h1>%1</h1><ul>").arg(heading.toHtmlEscaped());
    for (const PageWords& video : kVideos)
        body += QStringLiteral("<li>&#9654; %1</li>").arg(inLanguage(lang, video).toHtmlEscaped());
    return answerWith(method, page(heading, body + QStringLiteral("</ul>")));
}

} // namespace newssim
