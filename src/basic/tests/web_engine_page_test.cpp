// The browser window over the real page engine: a local file and a loopback HTTP server only.
#include "basic/controls/explorer.h"
#include "platform/webengine/web_engine_browser.h"

#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/page_engine_app.h"
#include "platform/webengine/tests/loopback_pages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>

using basic::CExplorer1;

namespace {

using platform::testing::LoopbackPages;

// Each test gets its own control, while the engine and the application beneath it are shared by
// the suite. The raw view pointer is only borrowed from the control's browser, so it must not be
// used once TearDown has destroyed the control.
class WebEnginePageTest : public ::testing::Test {
protected:
    // Runs before the first SetUp of the suite, so the controls built there find the engine
    // already started.
    static void SetUpTestSuite()
    {
        platform::testing::startPageEngineApp();
    }
    void SetUp() override
    {
        // The directory is shared by the tests and not emptied between them. A page written again
        // under the same name simply replaces the earlier one, since WriteOnly truncates.
        dir = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/web";
        QDir().mkpath(dir);
        explorer = std::make_unique<CExplorer1>();
        explorer->resize(400, 300);
        explorer->show();
        ASSERT_NE(explorer->browser(), nullptr);
        // The cast gives null when the installed browser is built on some other widget. The
        // assertion then ends the test before its body could use the pointer.
        view = qobject_cast<QWebEngineView*>(explorer->browser()->widget());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { explorer.reset(); }

    // Returns the file's address as a string, ready both for load and for comparing with
    // get_LocationURL. The bytes are on disk by the time the caller navigates, because the QFile
    // closes as the function returns.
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
        // The spy has to exist before Navigate, or a load that ends quickly could signal before
        // anyone listens. Waiting is not enough by itself: loadFinished also comes for a failed
        // load, so its first argument decides the result.
        QSignalSpy done(view, &QWebEngineView::loadFinished);
        explorer->Navigate(url);
        return done.wait(30000) && done.front().value(0).toBool();
    }
    // Turns the engine's asynchronous script call into a blocking one by running the event loop
    // until the callback arrives. An invalid QVariant comes back after ten seconds without an
    // answer.
    QVariant script(const QString& code)
    {
        QVariant result;
        // A separate flag is needed because a script without a value also gives an invalid
        // QVariant, which could not be told from no answer yet.
        bool finished = false;
        view->page()->runJavaScript(code, [&](const QVariant& v) {
            result = v;
            finished = true;
        });
        if (!QTest::qWaitFor([&] { return finished; }, 10000))
            return QVariant();
        return result;
    }
    // The engine takes keys and mouse through a child widget that it sets as the view's focus
    // proxy. Events sent to the view itself would not reach the page, so the view is only the
    // fallback.
    QWidget* input() const { return view->focusProxy() ? view->focusProxy() : view; }

    QString dir;
    std::unique_ptr<CExplorer1> explorer;
    QWebEngineView* view = nullptr;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would run on without a page.
#define LOAD_OR_SKIP(url)                                                                   \
    if (!load(url))                                                                         \
        GTEST_SKIP() << "the page engine could not start or load a local page in this build"

} // namespace

// With Ctrl held, "x" is a shortcut and not text, so the field must end up with exactly "abc", not
// "xabc".
TEST_F(WebEnginePageTest, TypingFillsAPageFieldOnlyWhileCtrlIsUp)
{
    LOAD_OR_SKIP(writePage("form.html", "<html><body><input id=field></body></html>"));
    script("document.getElementById('field').focus()");
    QTest::keyPress(input(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClicks(input(), "x", Qt::ControlModifier);
    QTest::keyRelease(input(), Qt::Key_Control, Qt::NoModifier);
    QTest::keyClicks(input(), "abc");
    // Keys travel to the page's own process, so the value is polled instead of read once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script("document.getElementById('field').value").toString() == "abc"; }, 10000))
        << script("document.getElementById('field').value").toString().toStdString();
}

TEST_F(WebEnginePageTest, LoopbackPagesNavigateZoomAndGoBack)
{
    // No body is set, so the server answers with its own page, and the title checks count on that
    // page being titled with its path.
    LoopbackPages server;
    ASSERT_TRUE(server.isListening());
    QStringList completed;
    explorer->events().on(platform::DISPID_WB_NAVIGATECOMPLETE2, [&](platform::Args a) {
        completed << QString::fromStdU16String(a[0].toBstr());
    });
    LOAD_OR_SKIP(server.address("/one"));
    // Comparing the whole list also proves that one navigation reports its completion once.
    EXPECT_EQ(completed, QStringList{server.address("/one")});
    EXPECT_EQ(explorer->get_LocationURL(), server.address("/one"));
    EXPECT_EQ(view->title(), "/one");

    // Ctrl+wheel goes through the control's optical zoom.
    QWheelEvent notch(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the zoom can be read on the next lines without
    // waiting. A delta of 120 is one wheel notch, which takes the zoom from 100 to 105.
    QApplication::sendEvent(input(), &notch);
    platform::Variant zoom;
    // With no input value the command only reports the current zoom through the last argument.
    explorer->ExecWB(platform::OLECMDID_OPTICAL_ZOOM, 0, nullptr, &zoom);
    EXPECT_EQ(zoom.toInt64(), 105);
    EXPECT_NEAR(view->zoomFactor(), 1.05, 0.001);

    // An assertion and not a skip: the first page has already loaded, so the engine is known to
    // work and a failure here is a real one.
    ASSERT_TRUE(load(server.address("/two")));
    // Created after the second load has ended, so the only load it can report is the one GoBack
    // starts.
    QSignalSpy back(view, &QWebEngineView::loadFinished);
    explorer->GoBack();
    ASSERT_TRUE(back.wait(30000));
    EXPECT_EQ(explorer->get_LocationURL(), server.address("/one"));
    explorer->grab().save(dir + "/../explorer_loopback_page.png");
}

TEST_F(WebEnginePageTest, RestrictedPagesRunNoScriptAndSendLinksToTheUsersBrowser)
{
    QList<QUrl> opened;
    auto previous = platform::setWebAddressHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    explorer->setRestricted(true);
    // The title tells whether the script ran: "notice" if not, "script ran" if it did. Without a
    // margin and with links 100 pixels high, the first link covers y 0 to 99 and the second 100 to
    // 199, which is why the clicks below go to y 50 and y 150.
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
    // Nothing signals that a link was ignored, so the test gives the local address half a second
    // to turn up before comparing the list.
    QTest::qWait(500);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://127.0.0.1:9/news")});
    EXPECT_EQ(explorer->get_LocationURL(), page);
    platform::setWebAddressHook(std::move(previous));
}

TEST_F(WebEnginePageTest, AnOffTheRecordPageKeepsNothingOnDiskAndStillLoadsLoopbackPages)
{
    explorer->setOffTheRecord(true);
    // A page is tied to its profile when it is built, so the page is asked for only after the
    // switch.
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

namespace {

// Answers the host's script-error question as a site that lets pages go on does, and counts.
class GoOnTarget : public platform::OleCommandTarget {
public:
    int asked = 0;
    // Reports success without filling in any command state; the tests here rely only on Exec.
    platform::HRESULT QueryStatus(const platform::Guid*, std::uint32_t, platform::OleCmd*, platform::OleCmdText*) override
    {
        return platform::S_OK;
    }
    platform::HRESULT Exec(const platform::Guid* group, std::uint32_t id, std::uint32_t, const platform::Variant*,
                           platform::Variant* out) override
    {
        // The group may be null, so it is tested before being dereferenced. Other commands are
        // declined without being counted, which keeps asked a count of script errors alone.
        if (!group || *group != platform::CGID_DocHostCommandHandler || id != platform::OLECMDID_SHOWSCRIPTERROR)
            return platform::OLECMDERR_E_NOTSUPPORTED;
        ++asked;
        *out = platform::Variant(true);
        return platform::S_OK;
    }
};

// Catches what the engine would hand to the desktop for the schemes given, while it lives.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot's name, so "open" must stay a slot of a Q_OBJECT class and
    // match its spelling. The registration holds for the whole process, not just for one view.
    explicit DesktopCatcher(QStringList schemes) : schemes_(std::move(schemes))
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The registered handlers point at this object, so they have to be removed before it is gone.
    ~DesktopCatcher() override
    {
        for (const QString& scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }

private:
    QStringList schemes_;
};

} // namespace

TEST_F(WebEnginePageTest, ServicePagesRunScriptsAndHandCommandAddressesOnlyToTheHost)
{
    // Created before the page loads, so that an address handed over at any moment of the test is
    // recorded and no real program opens.
    DesktopCatcher desktop({QStringLiteral("orvale.appcmd"), QStringLiteral("file")});
    explorer->setPageMode(platform::PageMode::Service);
    GoOnTarget target;
    explorer->setHostCommandTarget(&target);

    LoopbackPages server;
    ASSERT_TRUE(server.isListening());
    server.body = [](const QByteArray& path) -> QByteArray {
        if (path != "/service")
            return {};
        return "<html><head><title>service</title><script>document.title='script ran'</script></head>"
               "<body style='margin:0'><a id=cmd href='orvale.appcmd:run=kchart&amp;sno=2330&amp;link=http%3A%2F%2Fx' "
               "style='display:block;height:100px'>command</a>"
               "<a href='file:///etc/hostname' style='display:block;height:100px'>local</a></body></html>";
    };
    struct Before {
        QString url;
        bool topFrame;
    };
    // Filled only by navigations the page starts: the test counts on its own Navigate not being
    // offered, since the click loop stops at the first entry and before[0] must be the command
    // link.
    QList<Before> before;
    explorer->events().on(platform::DISPID_WB_BEFORENAVIGATE2, [&](platform::Args a) {
        before << Before{QString::fromStdU16String(a[0].toBstr()), a[1].toBool()};
    });
    QList<std::pair<int, int>> progress;
    explorer->events().on(platform::DISPID_WB_PROGRESSCHANGE, [&](platform::Args a) {
        progress << std::pair{int(a[0].toInt64()), int(a[1].toInt64())};
    });
    LOAD_OR_SKIP(server.address("/service"));
    EXPECT_EQ(view->title(), "script ran");
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.front(), std::pair(0, 100));
    EXPECT_EQ(progress.back(), std::pair(0, 0)) << "the end of a load hides a progress bar";

    // The first click may come before the page takes input: click until the page answers.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Each click gets half a second to be answered, within fifteen seconds overall.
            // Several clicks may therefore get through, so the later checks look at the first
            // entry or search the list and never count it.
            QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
            return QTest::qWaitFor([&] { return !before.isEmpty(); }, 500);
        },
        15000));
    // A script's navigation is offered as well.
    script("location.href='orvale.appcmd:run=order&price=12.5'");
    auto offered = [&](const QString& url) {
        return std::any_of(before.begin(), before.end(), [&](const Before& b) { return b.url == url; });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return offered("orvale.appcmd:run=order&price=12.5"); }, 10000));
    // A local file is never loaded (the engine itself may refuse it before asking the host).
    QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 150));
    QTest::qWait(300);
    ASSERT_FALSE(before.isEmpty());
    // HTML turns each &amp; of the link into &, while %3A%2F%2F belongs to the address itself and
    // must reach the host undecoded.
    EXPECT_EQ(before[0].url, "orvale.appcmd:run=kchart&sno=2330&link=http%3A%2F%2Fx") << "escapes kept as written";
    EXPECT_TRUE(before[0].topFrame);
    EXPECT_EQ(explorer->get_LocationURL(), server.address("/service")) << "no command address or local file loads";
    EXPECT_TRUE(desktop.opened.isEmpty()) << "nothing goes to the desktop";

    // A failing script asks the host, which lets the page go on: later scripts still run.
    script("setTimeout(function(){ undefinedFunction(); }, 0); setTimeout(function(){ document.title='after'; }, 50)");
    // The first timer fails at 0 ms and the second sets the title at 50 ms, so the new title shows
    // that scripts still ran after the error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->title() == "after"; }, 10000));
    EXPECT_EQ(target.asked, 1);
}

TEST_F(WebEnginePageTest, AHostCanCancelAPagesNavigation)
{
    LoopbackPages server;
    ASSERT_TRUE(server.isListening());
    server.body = [](const QByteArray& path) -> QByteArray {
        if (path != "/first")
            return {};
        return "<html><head><title>first</title></head><body style='margin:0'>"
               "<a href='/second' style='display:block;height:100px'>second</a></body></html>";
    };
    // The handler captures this by reference, so changing it later switches the same handler from
    // refusing to allowing.
    bool cancel = true;
    explorer->events().on(platform::DISPID_WB_BEFORENAVIGATE2, [&](platform::Args a) {
        *static_cast<platform::Variant*>(a[2].toPointer()) = platform::Variant(cancel);
    });
    // This load succeeds although cancel is already true, because only navigations started by the
    // page are put to the handler.
    LOAD_OR_SKIP(server.address("/first"));
    QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    QTest::qWait(500);
    EXPECT_EQ(explorer->get_LocationURL(), server.address("/first"));
    EXPECT_FALSE(server.paths.contains("/second")) << "a cancelled navigation sends nothing";
    cancel = false;
    // Made only now, so it cannot pick up the load of the first page, and the wait ends with the
    // second.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QTest::mouseClick(input(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(explorer->get_LocationURL(), server.address("/second"));
}

#include "web_engine_page_test.moc"
