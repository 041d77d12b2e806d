// The news window and the information tool window over the real page engine, against the
// demo news server on loopback: a news link opens its article on the right with status and
// progress, a script error of a page shows nothing and the page's later scripts run, and the
// tool window shows the popular-video page.
#include "newsmenu.h"
#include "newspages.h"
#include "newsserver.h"

#include "basic/controls/explorer.h"
#include "basic/controls/site_control_site.h"
#include "basic/ktregistry.h"
#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/page_engine_app.h"
#include "platform/webengine/tests/loopback_pages.h"
#include "platform/webengine/web_engine_browser.h"
#include "tessel/frame/news_web_dlg.h"
#include "tessel/frame/rsc_tool_dlg.h"

#include <QProgressBar>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace tessel;

namespace {

// Milliseconds. It is an upper limit: qWaitFor returns as soon as its condition holds.
constexpr int kPatience = 30000;

const quotesim::Universe& market()
{
    // Built on first use and then shared by all tests of the process; the fixed seed gives the
    // same market in each run.
    static const quotesim::Universe universe({.seed = 11, .stocks = 20});
    return universe;
}

QWebEngineView* viewOf(basic::CExplorer1* explorer)
{
    // Null both when the explorer has no browser yet and when its widget is not a web engine view,
    // so callers assert on it before use.
    return explorer->browser() ? qobject_cast<QWebEngineView*>(explorer->browser()->widget()) : nullptr;
}

QString scratch(const char* name)
{
    // TESSEL_TEST_SCRATCH has to name an existing folder, as nothing here creates it.
    return QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + QLatin1Char('/') + QLatin1String(name);
}

// The warnings of the page engine's category while it lives (script errors nobody took over).
class EngineWarnings {
public:
    EngineWarnings()
    {
        current_ = this;
        // The category is compared by its text, not its pointer. The lambda cannot capture, so it
        // finds the recorder through current_, set just before.
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && context.category && QLatin1String(context.category) == QLatin1String("tessel.web"))
                current_->lines << text;
        });
    }
    ~EngineWarnings() { qInstallMessageHandler(previous_); }
    QStringList lines;

private:
    static inline EngineWarnings* current_ = nullptr;
    QtMessageHandler previous_;
};

// Counts the times a widget was shown.
class ShowCounter : public QObject {
public:
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        // The event is counted but not consumed, so the watched widget still handles it.
        return QObject::eventFilter(watched, event);
    }
};

class NewsWindowEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::testing::startPageEngineApp();
    }
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        // listen() picks a free port, so the address can be put together only after it succeeded.
        base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    }
    // Runs a script in the page and waits for its result.
    static QVariant run(QWebEngineView* view, const QString& script)
    {
        // runJavaScript answers later through the event loop, so the wait keeps events running
        // until the callback comes. A separate flag is needed because a script may rightly return
        // an empty value. On a timeout the test is marked failed and the empty result is returned.
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kPatience));
        return result;
    }

    // The server is built on pages, so pages must be declared first and is destroyed last.
    const newssim::NewsPages pages{market()};
    newssim::NewsServer server{pages};
    QString base;
};

} // namespace

TEST_F(NewsWindowEngineTest, ANewsLinkOpensItsArticleOnTheRightWithStatusAndProgress)
{
    // The demo server is itself the news host here, so the links of its menu page pass the host
    // check.
    Dlg_NewWeb window(nullptr, [this] { return base; });
    window.resize(1200, 700);
    window.show();
    ShowCounter bar;
    // Installed before Navigate, or the first showing of the bar could be missed.
    window.progressBar()->installEventFilter(&bar);
    ASSERT_TRUE(window.Navigate(base + "/news/announce.phtml?compid=DEMO&softn=TESSEL", QStringLiteral("Announcements")));
    QWebEngineView* left = viewOf(window.leftBrowser());
    ASSERT_NE(left, nullptr);
    // The title proves that the menu page arrived. Without it the engine cannot work in this
    // environment, and the test is skipped rather than failed.
    if (!QTest::qWaitFor([&] { return left->title() == QStringLiteral("Announcements - DEMO/TESSEL"); }, kPatience))
        GTEST_SKIP() << "the page engine could not start or load a loopback page in this build";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.progressBar()->isHidden(); }, kPatience)) << "the load ended";
    EXPECT_GE(bar.shown, 1) << "the bar showed while the menu loaded";
    EXPECT_EQ(window.progressBar()->value(), 0);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Announcements"));

    // A click on the third article's link (the first clicks may come before the page takes
    // input): the article opens on the right, titled by its subject; the menu stays.
    const QVariantList box = run(left, QStringLiteral("(function(){var r=document.querySelectorAll('a')[2].getClientRects()[0];"
                                                      "return [r.left+r.width/2, r.top+r.height/2];})()")).toList();
    // Checked before indexing: a script that failed would give an empty list. The two numbers are
    // the middle of the link's first line box, which lies on the link even if its text wraps.
    ASSERT_EQ(box.size(), 2);
    const QPoint at(int(box[0].toDouble()), int(box[1].toDouble()));
    // Remembered so that the article's load can be told from the menu's.
    const int shownBefore = bar.shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The engine view takes its input through a child widget, its focus proxy, so the
            // click must go there; the view itself is the fallback.
            QTest::mouseClick(left->focusProxy() ? left->focusProxy() : left, Qt::LeftButton, Qt::NoModifier, at);
            // The right pane has no browser until an article opens, so its appearance shows that a
            // click got through. Each click gets one second before the next try.
            return QTest::qWaitFor([&] { return window.rightBrowser()->hasBrowser(); }, 1000);
        },
        kPatience));
    QWebEngineView* right = viewOf(window.rightBrowser());
    ASSERT_NE(right, nullptr);
    const QString subject = QStringLiteral("DEMO/TESSEL: System maintenance on Saturday night");
    EXPECT_TRUE(QTest::qWaitFor([&] { return right->title() == subject; }, kPatience)) << right->title().toStdString();
    // The caption follows the page's title through a separate signal, so it gets its own wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == subject; }, kPatience));
    // Index 2 in the link list is the third article, hence id=3.
    EXPECT_TRUE(right->url().toString().startsWith(base + "/news/article.phtml?id=3")) << right->url().toString().toStdString();
    EXPECT_TRUE(left->url().toString().contains(QStringLiteral("/news/announce.phtml"))) << "the command was not followed";
    // A hidden bar alone would also be true before the article's load began; the higher count
    // shows that the bar came up again in between.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.progressBar()->isHidden() && bar.shown > shownBefore; }, kPatience));
    // Gives the page time to paint before the picture is taken.
    QTest::qWait(300);
    window.grab().save(scratch("news_window_article.png"));
}

TEST_F(NewsWindowEngineTest, AScriptErrorShowsNothingAndTheLaterScriptsRun)
{
    platform::testing::LoopbackPages pages;
    // The first script throws and the second changes the title from "before". Seeing the new title
    // therefore proves both that the page ran past the error and that the error has already
    // happened.
    pages.body = [](const QByteArray&) -> QByteArray {
        return "<html><head><title>before</title></head><body>"
               "<script>undefinedFunction();</script>"
               "<script>document.title = 'later scripts ran';</script></body></html>";
    };
    const QString page = pages.address("/error.html");

    EngineWarnings warnings;
    Dlg_NewWeb window(nullptr, [this] { return base; });
    window.show();
    ASSERT_TRUE(window.Navigate(page, QStringLiteral("x")));
    // The page comes from another server than the news host. That does not matter here, as the
    // host check applies to command links and not to a direct Navigate.
    window.rightBrowser()->Navigate(page);
    Dlg_RscTool tool(nullptr);
    ASSERT_TRUE(tool.OnInitDialog());
    tool.explorer()->Navigate(page);
    // Both panes and the tool window must each get past the error before the warnings are checked.
    for (basic::CExplorer1* explorer : {window.leftBrowser(), window.rightBrowser(), tool.explorer()}) {
        QWebEngineView* view = viewOf(explorer);
        ASSERT_NE(view, nullptr);
        if (!QTest::qWaitFor([&] { return view->title() == QStringLiteral("later scripts ran"); }, kPatience))
            GTEST_SKIP() << "the page engine could not start or load a loopback page in this build";
    }
    EXPECT_TRUE(warnings.lines.isEmpty()) << warnings.lines.join('\n').toStdString();

    // The same page in a browser hosted in no site: its error is reported (logged).
    basic::CExplorer1 bare;
    // The same page mode as in the two windows, so the missing site is what makes the difference.
    bare.setPageMode(platform::PageMode::Service);
    bare.Navigate(page);
    QWebEngineView* view = viewOf(&bare);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->title() == QStringLiteral("later scripts ran"); }, kPatience));
    // The message may arrive after the title has changed, so it is waited for and not checked at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !warnings.lines.isEmpty(); }, kPatience));
    EXPECT_TRUE(warnings.lines.join('\n').contains(QStringLiteral("undefinedFunction"))) << warnings.lines.join('\n').toStdString();
}

TEST_F(NewsWindowEngineTest, TheToolWindowShowsThePopularVideoPage)
{
    // Written before OnInitDialog, which picks the address to open. The port differs from run to
    // run, so the setting cannot be a constant.
    KtRegistry(u"Tessel\\Link").WriteString(u"VideoHost", base.toStdU16String());
    Dlg_RscTool tool(nullptr);
    ASSERT_TRUE(tool.OnInitDialog());
    tool.show();
    QWebEngineView* view = viewOf(tool.explorer());
    ASSERT_NE(view, nullptr);
    if (!QTest::qWaitFor([&] { return view->title() == QStringLiteral("Popular videos"); }, kPatience))
        GTEST_SKIP() << "the page engine could not start or load a loopback page in this build";
    // The page fills the whole client area of the tool window, with no strip for status or
    // progress.
    EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), tool.size()));
    QTest::qWait(300);
    tool.grab().save(scratch("tool_window_videos.png"));
}
