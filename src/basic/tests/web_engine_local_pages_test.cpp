// The page engine started as root without QTWEBENGINE_DISABLE_SANDBOX: it runs unsandboxed and
// so serves only this machine's pages. A program of its own, since the engine starts once.
#include "basic/controls/explorer.h"
#include "platform/webengine/web_engine_browser.h"

#include "platform/tests/gui_test_app.h"
#include "platform/webengine/tests/page_engine_app.h"
#include "platform/webengine/tests/loopback_pages.h"

#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using platform::testing::LoopbackPages;

TEST(LocalPages, OnlyLoopbackHostsLocalFilesAndInlineDataCount)
{
    const struct {
        const char* url;
        bool local;
    } cases[] = {
        {"http://127.0.0.1:8123/info/stk_rel_file.phtml?sno=1101", true},
        {"https://127.4.5.6/", true},
        {"http://[::1]:80/", true},
        {"http://LocalHost:9/x", true},
        {"ws://localhost/feed", true},
        {"file:///tmp/Msg.html", true},
        {"data:text/html,<b>x</b>", true},
        {"about:blank", true},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://10.0.0.1/", false},
        {"https://example.com/", false},
        {"http://[::ffff:8.8.8.8]/", false},
        {"file://fileserver/share/page.html", false},
        {"ftp://127.0.0.1/", false},
        {"javascript:alert(1)", false},
        {"http:///nohost", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isLocalPage(QUrl(QString::fromLatin1(c.url))), c.local) << c.url;
}

// An address of this machine other than loopback; empty when it has none.
QString outsideAddress()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QString();
}

TEST(LocalPages, AsRootTheEngineShowsLoopbackPagesAndFetchesNothingFromElsewhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the engine keeps its sandbox when not run as root";
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    platform::testing::startPageEngineApp();
    EXPECT_TRUE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));

    // One server on every address: the same page is reachable over loopback and from outside.
    LoopbackPages server(QHostAddress::AnyIPv4);
    ASSERT_TRUE(server.isListening());
    const QString outside = outsideAddress();
    server.body = [&](const QByteArray& path) -> QByteArray {
        if (path != "/page" || outside.isEmpty())
            return {};
        return "<html><head><title>page</title></head><body><img src=\"" +
               server.address("/picture.png", outside).toLatin1() + "\"></body></html>";
    };

    basic::CExplorer1 explorer;
    explorer.resize(300, 200);
    explorer.show();
    QStringList completed;
    explorer.events().on(platform::DISPID_WB_NAVIGATECOMPLETE2,
                         [&](platform::Args a) { completed << QString::fromStdU16String(a[0].toBstr()); });
    ASSERT_NE(explorer.browser(), nullptr) << "an engine is installed";
    auto* view = qobject_cast<QWebEngineView*>(explorer.browser()->widget());
    ASSERT_NE(view, nullptr);

    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    explorer.Navigate(server.address("/page"));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.front().value(0).toBool());
    EXPECT_EQ(completed, QStringList{server.address("/page")});
    EXPECT_TRUE(server.paths.contains("/page"));
    if (outside.isEmpty())
        GTEST_SKIP() << "this machine has no address besides loopback";
    // The server is reachable there, yet the page's picture from that address was never asked
    // for (the load waits for its pictures).
    QTcpSocket probe;
    probe.connectToHost(outside, server.serverPort());
    ASSERT_TRUE(probe.waitForConnected(5000));
    EXPECT_FALSE(server.paths.contains("/picture.png"));

    // Nor is a page of another address opened.
    loaded.clear();
    explorer.Navigate(server.address("/elsewhere", outside));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_FALSE(loaded.front().value(0).toBool());
    EXPECT_FALSE(server.paths.contains("/elsewhere"));
    EXPECT_EQ(completed.size(), 1);
}

} // namespace
