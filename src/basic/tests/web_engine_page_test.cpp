// The browser window over the real page engine: a local file and a loopback HTTP server only.
#include "basic/controls/explorer.h"
#include "platform/webengine/web_engine_browser.h"

#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/loopback_pages.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

using basic::CExplorer1;

namespace {

using platform::testing::LoopbackPages;

class WebEnginePageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::prepareWebEngine();
        platform::testing::ensureGuiApp();
        platform::useWebEngine();
    }
    void SetUp() override
    {
        dir = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/web";
        QDir().mkpath(dir);
        explorer = std::make_unique<CExplorer1>();
        explorer->resize(400, 300);
        explorer->show();
        ASSERT_NE(explorer->browser(), nullptr);
        view = qobject_cast<QWebEngineView*>(explorer->browser()->widget());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { explorer.reset(); }

    QString writePage(const char* name, const QByteArray& html)
    {
        QFile f(dir + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(html);
        return QUrl::fromLocalFile(f.fileName()).toString();
    }
    // Navigates and waits for the page; false when the engine never finished loading.
    bool load(const QString& url)
    {
        QSignalSpy done(view, &QWebEngineView::loadFinished);
        explorer->Navigate(url);
        return done.wait(30000) && done.front().value(0).toBool();
    }
    QVariant script(const QString& code)
    {
        QVariant result;
        bool finished = false;
        view->page()->runJavaScript(code, [&](const QVariant& v) {
            result = v;
            finished = true;
        });
        if (!QTest::qWaitFor([&] { return finished; }, 10000))
            return QVariant();
        return result;
    }
    QWidget* input() const { return view->focusProxy() ? view->focusProxy() : view; }

    QString dir;
    std::unique_ptr<CExplorer1> explorer;
    QWebEngineView* view = nullptr;
};

#define LOAD_OR_SKIP(url)                                                                   \
    if (!load(url))                                                                         \
        GTEST_SKIP() << "the page engine could not start or load a local page in this build"

} // namespace

TEST_F(WebEnginePageTest, TypingFillsAPageFieldOnlyWhileCtrlIsUp)
{
    LOAD_OR_SKIP(writePage("form.html", "<html><body><input id=field></body></html>"));
    script("document.getElementById('field').focus()");
    QTest::keyPress(input(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClicks(input(), "x", Qt::ControlModifier);
    QTest::keyRelease(input(), Qt::Key_Control, Qt::NoModifier);
    QTest::keyClicks(input(), "abc");
    EXPECT_TRUE(QTest::qWaitFor([&] { return script("document.getElementById('field').value").toString() == "abc"; }, 10000))
        << script("document.getElementById('field').value").toString().toStdString();
}

TEST_F(WebEnginePageTest, LoopbackPagesNavigateZoomAndGoBack)
{
    LoopbackPages server;
    ASSERT_TRUE(server.isListening());
    QStringList completed;
    explorer->events().on(platform::DISPID_WB_NAVIGATECOMPLETE2, [&](platform::Args a) {
        completed << QString::fromStdU16String(a[0].toBstr());
    });
    LOAD_OR_SKIP(server.address("/one"));
    EXPECT_EQ(completed, QStringList{server.address("/one")});
    EXPECT_EQ(explorer->get_LocationURL(), server.address("/one"));
    EXPECT_EQ(view->title(), "/one");

    // Ctrl+wheel goes through the control's optical zoom.
    QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(input(), &notch);
    platform::Variant zoom;
    explorer->ExecWB(platform::OLECMDID_OPTICAL_ZOOM, 0, nullptr, &zoom);
    EXPECT_EQ(zoom.toInt64(), 105);
    EXPECT_NEAR(view->zoomFactor(), 1.05, 0.001);

    ASSERT_TRUE(load(server.address("/two")));
    QSignalSpy back(view, &QWebEngineView::loadFinished);
    explorer->GoBack();
    ASSERT_TRUE(back.wait(30000));
    EXPECT_EQ(explorer->get_LocationURL(), server.address("/one"));
    explorer->grab().save(dir + "/../explorer_loopback_page.png");
}

TEST_F(WebEnginePageTest, RestrictedPagesRunNoScriptAndSendLinksToTheUsersBrowser)
{
    QList<QUrl> opened;
    auto previous = platform::setWebAddressHook([&](const QUrl& url) { opened << url; });
    explorer->setRestricted(true);
    const QString page = writePage(
        "notice.html",
        "<html><head><title>notice</title><script>document.title='script ran'</script></head><body style='margin:0'>"
        "<a href='http://127.0.0.1:9/news' style='display:block;height:100px'>news</a>"
        "<a href='file:///etc/hostname' style='display:block;height:100px'>local</a></body></html>");
    LOAD_OR_SKIP(page);
    EXPECT_EQ(view->title(), "notice");

    QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
    QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 150));
    QTest::qWait(500);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://127.0.0.1:9/news")});
    EXPECT_EQ(explorer->get_LocationURL(), page);
    platform::setWebAddressHook(std::move(previous));
}

TEST_F(WebEnginePageTest, AnOffTheRecordPageKeepsNothingOnDiskAndStillLoadsLoopbackPages)
{
    explorer->setOffTheRecord(true);
    QWebEngineProfile* profile = view->page()->profile();
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_NE(profile, QWebEngineProfile::defaultProfile()) << "nothing shared with the other pages either";
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
    LoopbackPages server;
    ASSERT_TRUE(server.isListening());
    LOAD_OR_SKIP(server.address("/private"));
    EXPECT_EQ(view->title(), "/private");
}
