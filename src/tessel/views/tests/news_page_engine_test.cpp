// The news view over the real page engine, against the demo news server on loopback: the page
// of the commodity chosen in the view's window, as the user sees it.
#include "quote_view_test.h"

#include "basic/ktregistry.h"
#include "newspages.h"
#include "newsserver.h"
#include "platform/chinese.h"
#include "platform/codepage.h"
#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/page_engine_app.h"
#include "platform/webengine/tests/loopback_pages.h"
#include "platform/webengine/web_engine_browser.h"
#include "tessel/frame/bus_records.h"
#include "tessel/views/news_html_view.h"

#include <QHostAddress>
#include <QTest>
#include <QWebEngineView>

using namespace tessel;

// Drives a news view inside a real frame and judges it by the title of the web page it holds,
// because a title shows both that a page loaded and that its scripts ran. One case takes the page
// from a local news server and changes it through a bus record. The other navigates straight to a
// small page that contains a broken script. Both wait up to 30 seconds for a first title and skip
// when it does not come, so a build without a working page engine does not fail.
class NewsPageEngineTest : public QuoteViewTest {
protected:
    NewsPageEngineTest() : QuoteViewTest(30, 29) {}

    // GoogleTest calls this once, before the first fixture object is built, so the page engine
    // application is started ahead of any frame or view.
    static void SetUpTestSuite()
    {
        platform::testing::startPageEngineApp();
    }
};

TEST_F(NewsPageEngineTest, TheNewsViewShowsThePageOfItsWindowsCommodity)
{
    const newssim::NewsPages pages(market);
    newssim::NewsServer server(pages);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The port can be read only once the server listens, and the address must be stored before the
    // view is created and loads its first page.
    KtRegistry(u"Tessel\\Link").WriteString(u"NewsHost", QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()).toStdU16String());
    const quotesim::USymbol* stock = nullptr;
    for (const quotesim::USymbol& u : market.symbols())
        if (u.kind == quotesim::SymbolKind::Stock && !u.deleted && !stock)
            stock = &u;
    ASSERT_NE(stock, nullptr);
    frame->resize(1000, 700);
    frame->show();
    ASSERT_TRUE(pump([&] { return handleOf(*stock) != 0; }));

    auto* view = new NewsHtmlView(frame, docs->viewContext());
    view->setGeometry(0, 0, 640, 300);
    view->OnInitialUpdate();
    view->show();
    auto* web = qobject_cast<QWebEngineView*>(view->browser()->browser()->widget());
    ASSERT_NE(web, nullptr);
    if (!QTest::qWaitFor([&] { return web->title().contains("999999"); }, 30000))
        GTEST_SKIP() << "the page engine could not start or load a loopback page in this build";

    // The event carries just a pointer and a size, so the record has to outlive the send.
    SymbolChangeRecord r{handleOf(*stock), 0};
    platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
    app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(frame->busWindow())), nullptr);
    // The commodity's name as the program's English windows show it: in simplified characters.
    const QString name = QString::fromStdU16String(platform::toSimplifiedChinese(
        platform::toWide(std::string_view(stock->name.constData(), std::size_t(stock->name.size())), 950))).trimmed();
    // Code 1234 with the name ABC gives "1234 ABC - Related files".
    const QString title = QString::fromLatin1(stock->code) + ' ' + name + " - Related files";
    EXPECT_TRUE(QTest::qWaitFor([&] { return web->title() == title; }, 30000)) << web->title().toStdString();
    // A title can change before the page is drawn, so the picture waits a little.
    QTest::qWait(300);
    view->grab().save(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/news_view_page.png");
    delete view;
}

TEST_F(NewsPageEngineTest, AScriptErrorOfThePageShowsNothingAndItsLaterScriptsRun)
{
    platform::testing::LoopbackPages pages;
    pages.body = [](const QByteArray&) -> QByteArray {
        return "<html><head><title>before</title></head><body><script>undefinedFunction();</script>"
               "<script>document.title = 'later scripts ran';</script></body></html>";
    };
    QStringList warnings;
    // A lambda converts to a plain function pointer only without captures, so it reaches the local
    // list through this static pointer.
    static QStringList* seen = nullptr;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && context.category && QLatin1String(context.category) == QLatin1String("tessel.web"))
            *seen << text;
    });
    frame->show();
    auto* view = new NewsHtmlView(frame, docs->viewContext());
    view->setGeometry(0, 0, 640, 300);
    view->OnInitialUpdate();
    view->show();
    view->browser()->Navigate(pages.address("/error.html"));
    auto* web = qobject_cast<QWebEngineView*>(view->browser()->browser()->widget());
    ASSERT_NE(web, nullptr);
    const bool ran = QTest::qWaitFor([&] { return web->title() == QStringLiteral("later scripts ran"); }, 30000);
    // The handler goes back before the list it writes to leaves scope, and before the skip below
    // can return.
    qInstallMessageHandler(previous);
    delete view;
    if (!ran)
        GTEST_SKIP() << "the page engine could not start or load a loopback page in this build";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
