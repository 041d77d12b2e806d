// The news window's pages of the demo news server: menus of command links whose decoded
// addresses are the server's own articles, the articles, the tool page, and what is refused.
#include "newsmenu.h"

#include <QRegularExpression>
#include <QUrl>

#include <cstring>

#include <gtest/gtest.h>

using newssim::NewsPages;
using newssim::NewsResponse;

namespace {

const quotesim::Universe& menuMarket()
{
    static const quotesim::Universe universe({.seed = 11, .stocks = 40});
    return universe;
}

const QByteArray kMenuHead = "GET / HTTP/1.1\r\nUser-Agent: t\r\nhost: 127.0.0.1:8765\r\n";

NewsResponse getMenu(const QByteArray& target, const QByteArray& head = kMenuHead)
{
    static const NewsPages pages(menuMarket());
    return newssim::newsMenuPage(pages, "GET", target, head, 4321);
}

// The commands of a menu page, in order, as the page writes them.
QStringList menuCommands(const QString& html)
{
    QStringList commands;
    static const QRegularExpression href(QStringLiteral("href=\"(orvale\\.appcmd:[^\"]*)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        commands << it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return commands;
}

QString menuLink(const QString& command)
{
    for (const QString& piece : command.mid(int(std::strlen("orvale.appcmd:"))).split(QLatin1Char('&')))
        if (piece.startsWith(QLatin1String("link=")))
            return piece.mid(5);
    return QString();
}

// The words a page shows: its markup and its command links left out.
QString shownText(const QString& html)
{
    QString text = html;
    text.remove(QRegularExpression(QStringLiteral("<head>.*</head>")));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text;
}

// An English word of three letters or more, one of them small (a code such as DEMO is none).
bool hasEnglishWord(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("(^|[^A-Za-z0-9])[A-Za-z]*[a-z][A-Za-z]*(?=$|[^A-Za-z0-9])"));
    for (auto m = word.globalMatch(text); m.hasNext();)
        if (m.next().captured(0).trimmed().size() >= 3)
            return true;
    return false;
}

} // namespace

TEST(NewsMenu, MenusLinkTheirArticlesThroughWebNewsCommandsOnTheAskedHost)
{
    const struct {
        QByteArray target;
        const char* heading;
    } menus[] = {
        {"/news/announce.phtml?compid=DEMO&softn=TESSEL", "Announcements - DEMO/TESSEL"},
        {"/news/announce.phtml?compid=DEMO&softn=TESSEL&lang=tw", "公告 - DEMO/TESSEL"},
        {"/news/stock_news.phtml?sno=ZZ99&lang=cn", "个股新闻 - ZZ99"},
    };
    for (const auto& m : menus) {
        const NewsResponse r = getMenu(m.target);
        ASSERT_EQ(r.status, 200) << m.target.constData();
        const QString html = QString::fromUtf8(r.body);
        EXPECT_TRUE(html.contains(QStringLiteral("<title>%1</title>").arg(QString::fromUtf8(m.heading)))) << html.toStdString();
        const QStringList commands = menuCommands(html);
        ASSERT_EQ(commands.size(), 8);
        for (const QString& command : commands) {
            EXPECT_TRUE(command.contains(QStringLiteral("&run=WebNews&"))) << command.toStdString();
            const QString link = menuLink(command);
            EXPECT_TRUE(link.startsWith(QStringLiteral("http%3A%2F%2F127.0.0.1%3A8765%2Fnews%2Farticle.phtml%3Fid%3D")))
                << link.toStdString();
            EXPECT_FALSE(link.contains(QLatin1Char('&'))) << "the link is one piece of the command";
        }
        EXPECT_EQ(getMenu(m.target).body, r.body) << "the same menu every time";
    }

    // The decoded link of the third announcement is an article of this server, titled by its subject.
    const QString link = QUrl::fromPercentEncoding(menuLink(menuCommands(QString::fromUtf8(getMenu(menus[0].target).body))[2]).toLatin1());
    const QUrl article(link);
    EXPECT_EQ(article.host(), QStringLiteral("127.0.0.1"));
    const NewsResponse r = getMenu(article.path(QUrl::FullyEncoded).toLatin1() + '?' + article.query(QUrl::FullyEncoded).toLatin1());
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.contains("<title>DEMO/TESSEL: System maintenance on Saturday night</title>")) << r.body.constData();
}

TEST(NewsMenu, TheCommodityMenuNamesAKnownCommodity)
{
    const quotesim::USymbol* stock = nullptr;
    for (const quotesim::USymbol& s : menuMarket().symbols())
        if (!stock && s.kind == quotesim::SymbolKind::Stock && !s.deleted)
            stock = &s;
    ASSERT_NE(stock, nullptr);
    const NewsPages pages(menuMarket());
    const QString html = QString::fromUtf8(getMenu("/news/stock_news.phtml?sno=" + stock->code).body);
    EXPECT_TRUE(html.contains(QStringLiteral("Stock news - %1 %2").arg(QString::fromLatin1(stock->code), pages.nameOfCode(stock->code).toHtmlEscaped())))
        << html.toStdString();
}

// The menus, their articles and the video menu read in the language the address asks for, else
// in the browser's; a menu's articles keep its language, and a commodity's name is in the
// script the program shows names in.
TEST(NewsMenu, MenusArticlesAndVideosReadInTheAskedLanguage)
{
    const QByteArray simplifiedHead = kMenuHead + "Accept-Language: zh-CN,zh;q=0.9\r\n";
    const QByteArray traditionalHead = kMenuHead + "Accept-Language: zh-TW,zh;q=0.9\r\n";
    const struct {
        QByteArray target, head;
        const char16_t* heading;
        const char16_t* subject;   // of the third article
    } menus[] = {
        {"/news/announce.phtml?compid=DEMO&softn=TESSEL&lang=cn", kMenuHead, u"公告 - DEMO/TESSEL", u"周六晚间系统维护"},
        {"/news/announce.phtml?compid=DEMO&softn=TESSEL&lang=tw", simplifiedHead, u"公告 - DEMO/TESSEL", u"週六晚間系統維護"},
        {"/news/announce.phtml?compid=DEMO&softn=TESSEL", traditionalHead, u"公告 - DEMO/TESSEL", u"週六晚間系統維護"},
        {"/news/stock_news.phtml?sno=ZZ99&lang=cn", kMenuHead, u"个股新闻 - ZZ99", u"分析师调高目标价"},
        {"/news/stock_news.phtml?sno=ZZ99&lang=tw", kMenuHead, u"個股新聞 - ZZ99", u"分析師調高目標價"},
    };
    for (const auto& m : menus) {
        const QString html = QString::fromUtf8(getMenu(m.target, m.head).body);
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>%1</h1>").arg(QString::fromUtf16(m.heading)))) << html.toStdString();
        EXPECT_FALSE(hasEnglishWord(shownText(html))) << m.target.constData() << "\n" << shownText(html).toStdString();
        const QStringList commands = menuCommands(html);
        ASSERT_EQ(commands.size(), 8);
        // The third article, asked for as the news window asks: by its address alone.
        const QUrl article(QUrl::fromPercentEncoding(menuLink(commands[2]).toLatin1()));
        const QString page = QString::fromUtf8(
            getMenu(article.path(QUrl::FullyEncoded).toLatin1() + '?' + article.query(QUrl::FullyEncoded).toLatin1()).body);
        EXPECT_TRUE(page.contains(QString::fromUtf16(m.subject))) << page.toStdString();
        EXPECT_FALSE(hasEnglishWord(shownText(page))) << m.target.constData() << "\n" << shownText(page).toStdString();
    }

    // A commodity's name: simplified but in a traditional Chinese page.
    const NewsPages pages(menuMarket());
    for (const quotesim::USymbol& s : menuMarket().symbols()) {
        if (s.kind != quotesim::SymbolKind::Stock || s.deleted || pages.nameOfCode(s.code, "tw") == pages.nameOfCode(s.code, "cn"))
            continue;
        for (const char* lang : {"cn", "tw"}) {
            const QString html = QString::fromUtf8(getMenu("/news/stock_news.phtml?sno=" + s.code + "&lang=" + lang).body);
            EXPECT_TRUE(html.contains(QString::fromLatin1(s.code) + ' ' + pages.nameOfCode(s.code, QString::fromLatin1(lang))))
                << lang << "\n" << html.toStdString();
        }
        break;
    }

    const QString videos = QString::fromUtf8(getMenu("/video/popular/menu.phtml", simplifiedHead).body);
    EXPECT_TRUE(videos.contains(QStringLiteral("<h1>热门影音</h1>"))) << videos.toStdString();
    EXPECT_FALSE(hasEnglishWord(shownText(videos))) << shownText(videos).toStdString();
}

TEST(NewsMenu, BadRequestsHostsAndHostileTextsAreRefusedOrEscaped)
{
    EXPECT_EQ(getMenu("/news/announce.phtml?compid=DEMO").status, 400);
    EXPECT_EQ(getMenu("/news/stock_news.phtml").status, 400);
    for (const char* id : {"0", "9", "x", ""})
        EXPECT_EQ(getMenu(QByteArray("/news/article.phtml?id=") + id).status, 404) << id;
    EXPECT_EQ(newssim::newsMenuPage(NewsPages(menuMarket()), "POST", "/news/announce.phtml", kMenuHead, 1).status, 405);

    // A Host header that is no plain host gives the server's own address instead.
    EXPECT_EQ(newssim::requestHost("GET / HTTP/1.1\r\nHost: evil\"><script>\r\n"), QByteArray());
    EXPECT_EQ(newssim::requestHost("GET / HTTP/1.1\r\nHost:  news.local:81 \r\n"), QByteArray("news.local:81"));
    const QString menu = QString::fromUtf8(getMenu("/news/announce.phtml?compid=A&softn=B", "GET / HTTP/1.1\r\nHost: a b\r\n").body);
    EXPECT_TRUE(menuLink(menuCommands(menu).value(0)).startsWith(QStringLiteral("http%3A%2F%2F127.0.0.1%3A4321%2F"))) << menu.toStdString();

    const QString hostile = QString::fromUtf8(getMenu("/news/stock_news.phtml?sno=%3Cb%3E").body);
    EXPECT_FALSE(hostile.contains("<b>"));
    EXPECT_TRUE(hostile.contains("&lt;b&gt;"));
    const QString article = QString::fromUtf8(getMenu("/news/article.phtml?id=1&about=%3Ci%3E").body);
    EXPECT_FALSE(article.contains("<i>"));
}

TEST(NewsMenu, ThePopularVideoMenu)
{
    const NewsResponse r = getMenu("/video/popular/menu.phtml");
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.contains("<title>Popular videos</title>"));
    EXPECT_EQ(QString::fromUtf8(r.body).count(QStringLiteral("<li>")), 6);
}
