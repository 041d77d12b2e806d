// The demo news server: the page of a code, its colours and languages, what it refuses, and
// one request over loopback.
#include "newspages.h"
#include "newsserver.h"
#include "selectionpages.h"

#include "platform/chinese.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <stdexcept>

#include <gtest/gtest.h>

using newssim::NewsPages;
using newssim::NewsResponse;

namespace {

// Built on the first call and kept to the end of the program. The two stock finders below return
// references to its symbols, so it must outlive their use.
const quotesim::Universe& market()
{
    static const quotesim::Universe universe({.seed = 11, .stocks = 40});
    return universe;
}

// The first symbol that is a stock and isn't marked deleted; the tests rely on the pages having a
// name and data for it.
const quotesim::USymbol& firstStock()
{
    for (const quotesim::USymbol& s : market().symbols())
        if (s.kind == quotesim::SymbolKind::Stock && !s.deleted)
            return s;
    // Returning a reference leaves no way to say that nothing was found. GoogleTest reports the
    // exception as a failure of the running test.
    throw std::logic_error("no stock");
}

QString nameOf(const quotesim::USymbol& s)
{
    // The name is held as bytes in code page 950, so it is decoded to UTF-16 first. The length is
    // passed along instead of relying on a closing zero, and trimmed drops blanks around the name.
    // The result is the traditional form the tests compare with.
    return QString::fromStdU16String(platform::toWide(std::string_view(s.name.constData(), size_t(s.name.size())), 950)).trimmed();
}

// The first stock whose name is written otherwise in simplified characters.
const quotesim::USymbol& stockWithTwoScripts()
{
    // A name whose characters are the same in both scripts would let a page in the wrong script
    // pass, so such stocks are skipped.
    for (const quotesim::USymbol& s : market().symbols())
        if (s.kind == quotesim::SymbolKind::Stock && !s.deleted &&
            QString::fromStdU16String(platform::toSimplifiedChinese(nameOf(s).toStdU16String())) != nameOf(s))
            return s;
    throw std::logic_error("no stock with a name of two scripts");
}

// A wrong status is recorded without stopping the test, and the body comes back in any case. No
// Accept-Language is passed, so the language rests on the address alone.
QString get(const NewsPages& pages, const QByteArray& target, int status = 200)
{
    const NewsResponse r = pages.answer("GET", target);
    EXPECT_EQ(r.status, status) << target.constData();
    return QString::fromUtf8(r.body);
}

} // namespace

TEST(NewsPages, TheRelatedFilesPageNamesTheCommodityInTheAskedColoursAndLanguage)
{
    const NewsPages pages(market());
    const quotesim::USymbol& stock = firstStock();
    const QByteArray code = stock.code;
    // The %20 decodes to a blank after the colour word. The second request below leaves out both
    // that blank and no_search, and must still give the identical page.
    const QString page = get(pages, "/info/stk_rel_file.phtml?sno=" + code + "&no_search=Y&bgcolor=white%20");
    EXPECT_TRUE(page.contains(QString::fromLatin1(code) + ' ' + pages.nameOfCode(code).toHtmlEscaped())) << page.toStdString();
    EXPECT_TRUE(page.contains("background:#ffffff")) << "a trailing blank after the word is ignored";
    EXPECT_TRUE(page.contains("Related files"));
    EXPECT_EQ(page.count("<tr>"), 6);
    EXPECT_EQ(get(pages, "/info/stk_rel_file.phtml?sno=" + code + "&bgcolor=white"), page)
        << "the same page every time";

    EXPECT_TRUE(get(pages, "/info/stk_rel_file.phtml?sno=" + code + "&bgcolor=deep&lang=tw").contains("background:#082741"));
    EXPECT_TRUE(get(pages, "/info/stk_rel_file.phtml?sno=" + code + "&bgcolor=black&lang=cn").contains(QStringLiteral("相关文件")));
    // A code the market doesn't know is no error: the status stays 200 and the page says that it
    // has nothing.
    EXPECT_TRUE(get(pages, "/info/stk_rel_file.phtml?sno=ZZ99&bgcolor=black").contains("No related files for ZZ99."));
    // A page asked for in Chinese reads in Chinese, its announcements and its empty state too.
    const QString traditional = get(pages, "/info/stk_rel_file.phtml?sno=" + code + "&bgcolor=white&lang=tw");
    EXPECT_EQ(traditional.count("<tr>"), 6);
    // Words from the English announcements. If one of them is found, a row kept its English text
    // although the page around it was translated.
    for (const char* english : {"report", "resolutions", "announced", "notice", "statements", "spokesperson", "Clarification"})
        EXPECT_FALSE(traditional.contains(QLatin1String(english))) << traditional.toStdString();
    EXPECT_TRUE(get(pages, "/info/stk_rel_file.phtml?sno=ZZ99&bgcolor=black&lang=cn").contains(QStringLiteral("ZZ99 没有相关文件。")));
}

// A commodity's name in the script the program shows names in: traditional in a traditional
// Chinese page, simplified in any other; a page whose address names no language (the English
// pane's) reads in the browser's.
TEST(NewsPages, APageNamesTheCommodityInItsInterfacesScriptAndReadsInTheBrowsersLanguageWithoutOne)
{
    const NewsPages pages(market());
    const quotesim::USymbol& stock = stockWithTwoScripts();
    const QString traditional = nameOf(stock);
    const QString simplified = QString::fromStdU16String(platform::toSimplifiedChinese(traditional.toStdU16String()));
    // The second row sets the address against the browser: lang=tw wins over zh-CN. The third
    // shows that an English page still gives the name in simplified characters. In the fourth the
    // query is just a blank after the colour, which names no language, so the browser's zh-CN
    // decides.
    const struct {
        QByteArray query, acceptLanguage;
        QString name;
        const char16_t* heading;
    } cases[] = {
        {"&lang=cn", {}, simplified, u"相关文件"},
        {"&lang=tw", "zh-CN", traditional, u"相關文件"},
        {"", "en-US,en;q=0.9", simplified, u"Related files"},
        {"%20", "zh-CN,zh;q=0.9", simplified, u"相关文件"},
        {"", "zh-TW,zh;q=0.9", traditional, u"相關文件"},
    };
    for (const auto& c : cases) {
        // Both kinds of page must follow the same rule for the name, but the heading in the table
        // belongs to the related files page, so it is checked for that path alone.
        for (const QByteArray& path : {QByteArray("/info/stk_rel_file.phtml"), QByteArray("/app/profile.phtml")}) {
            const QByteArray target = path + "?sno=" + stock.code + "&bgcolor=white" + c.query;
            const NewsResponse r = pages.answer("GET", target, c.acceptLanguage);
            const QString page = QString::fromUtf8(r.body);
            EXPECT_TRUE(page.contains(QString::fromLatin1(stock.code) + ' ' + c.name.toHtmlEscaped()))
                << target.constData() << " " << c.acceptLanguage.constData() << "\n" << page.toStdString();
            if (path == NewsPages::kPath) {
                EXPECT_TRUE(page.contains(QString::fromUtf16(c.heading))) << target.constData() << "\n" << page.toStdString();
            }
        }
        // The pages' own lookup must agree: tw gives the traditional name and an empty language
        // the simplified one.
        EXPECT_EQ(pages.nameOfCode(stock.code, c.name == traditional ? QStringLiteral("tw") : QString()), c.name);
    }
}

TEST(NewsPages, TextFromTheRequestIsEscapedAndOtherRequestsAreRefused)
{
    const NewsPages pages(market());
    const QString page = get(pages, "/info/stk_rel_file.phtml?sno=%3Cscript%3Ealert(1)%3C%2Fscript%3E&bgcolor=white");
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    get(pages, "/info/other.phtml?sno=1101", 404);
    get(pages, "/", 404);
    // The path is a served one, so the 405 is due to the method.
    EXPECT_EQ(pages.answer("POST", "/info/stk_rel_file.phtml?sno=1").status, 405);
    // HEAD gets the status that GET would, with the body left out.
    const NewsResponse head = pages.answer("HEAD", "/info/stk_rel_file.phtml?sno=1");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
}

// A company page is titled by the menu item that opens it and its commodity, in the language of
// its address, and shows the demo's profile of a stock or says there is no such information;
// never its own address.
TEST(NewsPages, CompanyPagesAreTitledByTheirItemAndCommodityAndSayWhenTheDemoHasNoSuchInformation)
{
    const NewsPages pages(market());
    const quotesim::USymbol& stock = firstStock();
    const QString code = QString::fromLatin1(stock.code);
    const QString simplifiedName = QString::fromStdU16String(platform::toSimplifiedChinese(nameOf(stock).toStdU16String()));
    // The rows cover a stock with and without a profile, codes that have no name, where the title
    // ends with the code alone, and an address without sno, where the page speaks of the whole
    // market instead.
    const struct {
        QByteArray target;
        QString title;
        QString says;   // a text of the page's content
    } cases[] = {
        {"/info/margin.phtml?bgcolor=black&sno=" + stock.code + "&lang=tw", "融資融券 - " + code + " " + nameOf(stock),
         "示範服務沒有" + code + " " + nameOf(stock) + "的此項資料。"},
        {"/app/profile.phtml?bgcolor=white&sno=" + stock.code, "Co. Profile - " + code + " " + simplifiedName,
         "<td class=\"d\">Shares per lot</td><td>1000</td>"},
        {"/app/profile.phtml?bgcolor=white&sno=" + stock.code + "&lang=cn", "公司简介 - " + code + " " + simplifiedName,
         "<td class=\"d\">市场</td><td>上市</td>"},
        {"/app/profile.phtml?bgcolor=black&sno=TXF202612", "Co. Profile - TXF202612",
         "There is no such information for TXF202612 in the demo."},
        {"/app/holders.phtml?bgcolor=white&sno=0000&lang=cn", "大股东 - 0000", "演示服务没有0000的此项资料。"},
        {"/info/gstk.phtml?bgcolor=deep&lang=tw", "法人進出 - 大盤", "示範服務沒有大盤的此項資料。"},
        {"/app/brokers.phtml?type=mth&bgcolor=white&sno=" + stock.code, "Broker Trading - " + code + " " + simplifiedName,
         "There is no such information for " + code},
    };
    for (const auto& c : cases) {
        const QString page = get(pages, c.target);
        EXPECT_TRUE(page.contains("<title>" + c.title.toHtmlEscaped() + "</title>")) << page.toStdString();
        // Looked up as it stands, unlike the title, because some of these texts contain the table
        // cells' own markup.
        EXPECT_TRUE(page.contains(c.says)) << page.toStdString();
        EXPECT_FALSE(page.contains(".phtml")) << c.target.constData();
    }
    EXPECT_TRUE(get(pages, "/info/margin.phtml?bgcolor=black&sno=" + stock.code).contains("background:#000000"));
    const QString hostile = get(pages, "/app/profile.phtml?bgcolor=white&sno=%3Cb%3E");
    EXPECT_FALSE(hostile.contains("<b>"));
    get(pages, "/app/other.phtml?sno=1", 404);
}

TEST(NewsServer, AnswersOneRequestPerConnectionOverLoopback)
{
    // Qt's sockets need an application object for their events. It takes argc by reference and
    // keeps using argv, so these variables are declared before it and outlive it.
    int argc = 1;
    char name[] = "news_sim_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const NewsPages pages(market());
    newssim::NewsServer server(pages);
    // No port is given, so the system picks a free one, and exchange asks the server for it.
    // Without a listening server the rest of the test is pointless, hence the ASSERT.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));

    // Sends a request and returns what comes back until the connection closes. Client and server
    // share this thread, so the server gets to work when processEvents runs; a plain blocking wait
    // for the answer would leave it no turn.
    const auto exchange = [&](const QByteArray& request) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(socket.waitForConnected(5000));
        // Sent in two parts: the head may arrive in pieces.
        socket.write(request.left(10));
        // Pushes the first ten bytes out now. Otherwise they could wait in the socket's buffer and
        // leave together with the rest, and the head would not arrive in pieces.
        socket.flush();
        QCoreApplication::processEvents();
        socket.write(request.mid(10));
        QByteArray answer;
        // The server closing the connection ends the loop. The 200 rounds, with waits of up to 10
        // ms, keep a server that never closes from hanging the test: it gives up after about two
        // seconds of waiting.
        for (int i = 0; i < 200 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
            QCoreApplication::processEvents();
            socket.waitForReadyRead(10);
            answer += socket.readAll();
        }
        // Bytes that arrived together with the close may still be in the buffer after the loop has
        // ended.
        return answer + socket.readAll();
    };
    const QByteArray ok = exchange("GET /info/stk_rel_file.phtml?sno=" + firstStock().code + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(ok.startsWith("HTTP/1.0 200 OK\r\n")) << ok.left(200).constData();
    EXPECT_TRUE(ok.contains("text/html; charset=utf-8"));
    EXPECT_TRUE(ok.contains(firstStock().code));
    // The head is complete but its first line is no request line.
    EXPECT_TRUE(exchange("garbage\r\n\r\n").startsWith("HTTP/1.0 400 "));
    // No blank line ever ends this head, so the server has to refuse it for its length instead of
    // waiting for more.
    EXPECT_TRUE(exchange("GET /x HTTP/1.0\r\n" + QByteArray(20000, 'a')).startsWith("HTTP/1.0 400 "));
    // A page without a query, and the news menus' links on the host the request named.
    const QByteArray videos = exchange("GET /video/popular/menu.phtml HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(videos.startsWith("HTTP/1.0 200 OK\r\n") && videos.contains("Popular videos")) << videos.left(200).constData();
    // The menu's links are built from the Host header, port included. Inside the command the
    // address is percent-encoded, so news.local:81 appears as news.local%3A81.
    const QByteArray menu = exchange("GET /news/announce.phtml?compid=C&softn=S HTTP/1.1\r\nHost: news.local:81\r\n\r\n");
    EXPECT_TRUE(menu.contains("link=http%3A%2F%2Fnews.local%3A81%2Fnews%2Farticle.phtml")) << menu.left(2000).constData();
    // The account page hears the browser's language from the head, whatever the header's case.
    const QByteArray account = exchange("GET /account/query.phtml?bhno=RaQO&cseq=IJILKJM&key=DEMO HTTP/1.1\r\n"
                                        "Host: x\r\naccept-LANGUAGE: zh-TW,zh;q=0.9\r\n\r\n");
    EXPECT_TRUE(QString::fromUtf8(account).contains(QStringLiteral("帳務查詢"))) << account.left(2000).constData();
}

TEST(NewsPages, TheSelectionPageLinksEachStockToItsPageCommands)
{
    const NewsPages pages(market());
    const QString page = get(pages, "/selection/a1.phtml");
    const quotesim::USymbol& stock = firstStock();
    // The links expected below are spelled with mexc=1, so they fit only a stock of this exchange.
    ASSERT_EQ(stock.exch, 1);
    const QString code = QString::fromLatin1(stock.code);
    EXPECT_TRUE(page.contains("<title>Pemtro stock selection</title>"));
    EXPECT_TRUE(page.contains(pages.nameOfCode(stock.code)));
    // In the browser's language, the links the same.
    const QString traditional = QString::fromUtf8(pages.answer("GET", "/selection/a1.phtml", "zh-TW,zh;q=0.9").body);
    EXPECT_TRUE(traditional.contains(QStringLiteral("<title>Pemtro選股寶</title>"))) << traditional.toStdString();
    EXPECT_TRUE(traditional.contains(nameOf(stock)));
    EXPECT_TRUE(traditional.contains(QStringLiteral(">以 %1 買進<").arg(newssim::SelectionPrice(stock)))) << traditional.toStdString();
    EXPECT_FALSE(traditional.contains(QLatin1String("Buy"))) << traditional.toStdString();
    // Translating the page must not drop or add a command link.
    EXPECT_EQ(traditional.count(QStringLiteral("orvale.appcmd:")), page.count(QStringLiteral("orvale.appcmd:")));
    // The links are compared as written in the attribute, with &amp; for the ampersand. The
    // closing quotation mark is part of the text, so the order link without a price isn't
    // satisfied by the one that goes on with price.
    for (const QString& link : {"orvale.appcmd:run=show&amp;mexc=1&amp;sno=" + code + "&amp;time=0930\"",
                                "orvale.appcmd:run=kchart&amp;mexc=1&amp;sno=" + code + "&amp;time=0930\"",
                                "orvale.appcmd:run=order&amp;mexc=1&amp;sno=" + code + "&amp;time=0930\"",
                                "orvale.appcmd:run=order&amp;mexc=1&amp;sno=" + code + "&amp;time=0930&amp;price=" +
                                    newssim::SelectionPrice(stock) + "\""})
        EXPECT_TRUE(page.contains(link)) << link.toStdString();
    // One chart link is expected for a listed stock, so the page lists eight.
    EXPECT_EQ(page.count("class=\"kchart\""), 8);
    EXPECT_TRUE(pages.answer("HEAD", "/selection/a1.phtml").body.isEmpty());
    get(pages, "/selection/a2.phtml", 404);
}
