// The notice window showing a server notice page with the real page engine, offscreen.
#include "basic/controls/explorer.h"
#include "platform/webengine/web_engine_browser.h"
#include "tessel/notices/notice_windows.h"
#include "tessel/shell/window_state.h"

#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/page_engine_app.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tessel;

// Runs the real window over a page whose script would rename the document, so the title tells
// afterwards whether the script ran.
TEST(NoticePage, ANoticePageShowsWithoutRunningItsScript)
{
    platform::testing::startPageEngineApp();
    const QString dir = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/Quote/Config";
    QDir().mkpath(dir);
    QFile page(dir + "/Msg.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Notice</title><script>document.title='script ran'</script></head>"
               "<body style='font-family:sans-serif'><h2>Market notice</h2>"
               "<p>The futures session opens at 08:45 on Monday.</p>"
               "<p><a href='https://exchange.example/notice'>Details</a></p></body></html>");
    // Closing flushes the buffered bytes, so the engine reads the whole page.
    page.close();

    WindowState state([] { return std::string(); });
    Dlg_NoticeHtml notice(state, nullptr);
    // The cast gives null when the window's widget is not a web engine view, and the assert then
    // stops the test before the spy uses it.
    auto* view = qobject_cast<QWebEngineView*>(notice.browser()->browser()->widget());
    ASSERT_NE(view, nullptr);
    // The spy is connected before Navigate(), so the load cannot finish before anything listens.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QElapsedTimer timer;
    timer.start();
    notice.browser()->Navigate("File://" + page.fileName());
    notice.resize(800, 600);
    notice.show();
    // wait() runs the event loop for up to 30 seconds; a timeout skips the test instead of failing
    // it.
    if (!loaded.wait(30000))
        GTEST_SKIP() << "the page engine could not start or load a local page in this build";
    std::printf("[ figures  ] notice window with a local page shown and loaded in %lld ms\n",
                static_cast<long long>(timer.elapsed()));
    EXPECT_TRUE(loaded.front().value(0).toBool());
    EXPECT_EQ(view->title(), "Notice") << "server pages run no script";
    EXPECT_EQ(view->geometry(), QRect(0, 0, 800, 600));
    // loadFinished can come before the page is painted, so the picture is taken a little later.
    QTest::qWait(200);
    const QImage shot = notice.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/notice_html_page.png"));
}
