// The two-pane news window and the information tool window over a recording browser: the
// command links of the news pages (what opens, what is refused), status, progress and caption,
// the layouts, and the tool window's page and caption.
#include "tessel/frame/news_web_dlg.h"
#include "tessel/frame/rsc_tool_dlg.h"

#include "basic/ktregistry.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/recording_browser.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace tessel;
using platform::testing::RecordingBrowser;
using platform::testing::RecordingBrowserEngine;

namespace {

const QString kNewsHost = QStringLiteral("http://News.Local:81/ignored?x=1");
const QString kMenu = QStringLiteral("http://news.local:81/news/announce.phtml?compid=DEMO&softn=TESSEL");

// Warnings of the given category while it lives.
class WarningRecorder {
public:
    explicit WarningRecorder(const char* category) : category_(category)
    {
        current_ = this;
        // A Qt message handler is a plain function pointer, so the lambda can capture nothing and
        // reaches the recorder through the static current_, which has to be set first. Messages of
        // other categories are dropped, not passed on to the previous handler.
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && context.category && current_->category_ == context.category)
                current_->lines << text;
        });
    }
    ~WarningRecorder()
    {
        // The handler goes back before current_ is cleared, because the lambda uses current_
        // without a null check.
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines;

private:
    // There is one slot for the whole process, so only one recorder may live at a time.
    static inline WarningRecorder* current_ = nullptr;
    QString category_;
    QtMessageHandler previous_;
};

QString scratch(const char* name)
{
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QLatin1String(name);
}

class NewWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        // The host is handed over as a callback, not a value, so a test can change newsHost after
        // the window is built.
        window = std::make_unique<Dlg_NewWeb>(nullptr, [this] { return newsHost; });
        ASSERT_TRUE(window->Navigate(kMenu, QStringLiteral("Announcements")));
        left = browserOf(window->leftBrowser());
        right = browserOf(window->rightBrowser());
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
    }
    // The unchecked cast holds only because the fixture's RecordingBrowserEngine supplies the
    // browsers.
    RecordingBrowser* browserOf(basic::CExplorer1* explorer) { return static_cast<RecordingBrowser*>(explorer->browser()); }

    // Members are destroyed in reverse order, so the engine and newsHost, which the window's
    // callback reads, must stay declared before window. left and right are borrowed from the
    // window's explorers.
    RecordingBrowserEngine engine;
    QString newsHost = kNewsHost;
    std::unique_ptr<Dlg_NewWeb> window;
    RecordingBrowser* left = nullptr;
    RecordingBrowser* right = nullptr;
};

} // namespace

TEST_F(NewWebTest, WebNewsCommandsOpenTheDecodedArticleOnTheRightAndAreNeverSent)
{
    // The article address is encoded whole: its own & and = arrive as %26 and %3D and so do not
    // split the command into further pieces.
    const QString article = QStringLiteral("http%3A%2F%2Fnews.local%3A81%2Fnews%2Farticle.phtml%3Fid%3D3%26about%3DDEMO");
    // In the second case linkx counts as link because it begins with it. In the third, runner
    // counts as run and the later link wins, so /b opens and not /a. In the fourth the empty piece
    // between the two & is skipped, and the address opens with its capitals kept. The value of
    // run, unlike the keys, must match exactly, case included.
    const struct {
        QString command;
        const char* opened;   // in the right browser; null: nothing
    } cases[] = {
        {"orvale.appcmd:time=20261214&run=WebNews&link=" + article, "http://news.local:81/news/article.phtml?id=3&about=DEMO"},
        // Keys are matched by their beginning, and the last piece of a key counts.
        {"orvale.appcmd:run=WebNews&linkx=http%3A%2F%2Fnews.local%3A81%2Fa", "http://news.local:81/a"},
        {"orvale.appcmd:link=http%3A%2F%2Fnews.local%3A81%2Fa&runner=WebNews&link=http%3A%2F%2Fnews.local%3A81%2Fb", "http://news.local:81/b"},
        {"orvale.appcmd:run=WebNews&&link=HTTP://NEWS.LOCAL:81/c", "HTTP://NEWS.LOCAL:81/c"},
        {"orvale.appcmd:run=webnews&link=" + article, nullptr},
        {"orvale.appcmd:run=WebNewsX&link=" + article, nullptr},
        {"orvale.appcmd:time=1&link=" + article, nullptr},
        {"orvale.appcmd:run=WebNews", nullptr},
        {"orvale.appcmd:run=WebNews&link", nullptr},
        {"orvale.appcmd:", nullptr},
    };
    for (const auto& c : cases) {
        // visited grows over the whole loop, so each case is measured against the count just
        // before it.
        const qsizetype before = right->visited.size();
        // True means the browser was told to cancel the navigation, which is expected even for
        // commands that open nothing.
        EXPECT_TRUE(left->followFromPage(c.command)) << "cancelled: " << c.command.toStdString();
        EXPECT_EQ(left->visited.back(), kMenu) << "the left page stays";
        if (c.opened) {
            // The count is asserted first, so that back() is never called on an empty list.
            ASSERT_EQ(right->visited.size(), before + 1) << c.command.toStdString();
            EXPECT_EQ(right->visited.back(), QString::fromLatin1(c.opened));
        } else {
            EXPECT_EQ(right->visited.size(), before) << c.command.toStdString();
        }
    }
}

TEST_F(NewWebTest, LinksOffTheNewsHostAndCommandsFromFramesOrOtherPagesAreRefused)
{
    WarningRecorder warnings("tessel.news");
    // The links fail one part at a time: a scheme that is not the web's, another host, port 82 for
    // 81, https for http, ftp, and last a bare path that names no host at all.
    for (const char* link : {"file%3A%2F%2F%2Fetc%2Fpasswd", "javascript%3Aalert(1)", "data%3Atext%2Fhtml%2C%3Cb%3Ex",
                             "http%3A%2F%2Fevil.example%2Fnews", "http%3A%2F%2Fnews.local%3A82%2Fa",
                             "https%3A%2F%2Fnews.local%3A81%2Fa", "ftp%3A%2F%2Fnews.local%3A81%2Fa", "%2Fnews%2Farticle.phtml"}) {
        EXPECT_TRUE(left->followFromPage(QStringLiteral("orvale.appcmd:run=WebNews&link=") + QLatin1String(link))) << link;
        EXPECT_TRUE(right->visited.isEmpty()) << link;
    }
    // Each of the eight refused links logs exactly one warning.
    EXPECT_EQ(warnings.lines.size(), 8);
    EXPECT_TRUE(warnings.lines.value(0).contains(QStringLiteral("file:///etc/passwd"))) << warnings.lines.value(0).toStdString();

    // This link opens when the menu page itself sends it, so the refusals below come from the
    // sender or the setting, not from the link.
    const QString good = QStringLiteral("orvale.appcmd:run=WebNews&link=http%3A%2F%2Fnews.local%3A81%2Fa");
    // From a frame of the menu page.
    EXPECT_TRUE(left->followFromPage(good, false));
    // From a page of another host.
    window->leftBrowser()->Navigate(QStringLiteral("http://evil.example/news"));
    EXPECT_TRUE(left->followFromPage(good));
    // With no news host configured.
    window->leftBrowser()->Navigate(kMenu);
    newsHost = QStringLiteral("news.local:81");
    EXPECT_TRUE(left->followFromPage(good));
    EXPECT_TRUE(right->visited.isEmpty());
    // Eight from the links, plus one each for the frame, the foreign page and the unusable host.
    EXPECT_EQ(warnings.lines.size(), 11);

    // Not a command: the browser goes on (the prefix in capitals, or not at the start).
    newsHost = kNewsHost;
    // False means the navigation is left to the browser. The host is valid again here, so the
    // result depends on the address alone.
    for (const char* address : {"ORVALE.APPCMD:run=WebNews&link=http%3A%2F%2Fnews.local%3A81%2Fa",
                                "http://news.local:81/x?orvale.appcmd:run=WebNews", "http://news.local:81/news/other.phtml"})
        EXPECT_FALSE(left->followFromPage(QLatin1String(address))) << address;
    EXPECT_TRUE(right->visited.isEmpty());
}

TEST_F(NewWebTest, StatusProgressAndCaptionFollowTheBrowsers)
{
    // A child widget reports isVisible() only while its window is shown, so the bar checks below
    // need this.
    window->show();
    QProgressBar* bar = window->progressBar();
    EXPECT_FALSE(bar->isVisible()) << "no bar before a load";
    // A maximum of 0 ends the load: the bar hides and its value returns to 0, while progress 0 of
    // 100 still shows it. 30 of 60 gives 30 x 100 / 60 = 50, and 250 of 100 is capped at 100.
    const struct {
        RecordingBrowser* from;
        int progress, maximum;
        bool visible;
        int value;
    } steps[] = {
        {nullptr, 0, 100, true, 0}, {nullptr, 40, 100, true, 40}, {nullptr, 0, 0, false, 0},
        // Back with the next report, at progress x 100 / maximum.
        {nullptr, 30, 60, true, 50}, {nullptr, 250, 100, true, 100}, {nullptr, 7, 0, false, 0},
    };
    // Both panes feed the same bar and status line. The steps end with the bar hidden, so the
    // second browser starts from the same state as the first.
    for (RecordingBrowser* from : {left, right}) {
        for (const auto& s : steps) {
            from->setProgress(s.progress, s.maximum);
            EXPECT_EQ(bar->isVisible(), s.visible) << s.progress << "/" << s.maximum;
            EXPECT_EQ(bar->value(), s.value) << s.progress << "/" << s.maximum;
        }
        from->setStatusText(QStringLiteral("http://news.local:81/status"));
        EXPECT_EQ(window->statusLine()->text(), QStringLiteral("http://news.local:81/status"));
        from->setStatusText(QString());
        EXPECT_TRUE(window->statusLine()->text().isEmpty());
    }
    // Until an article reports a title, the caption is the one given to Navigate.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Announcements"));
    left->setTitle(QStringLiteral("The menu"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Announcements")) << "only the article's title";
    right->setTitle(QStringLiteral("DEMO/TESSEL: New margin rates"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DEMO/TESSEL: New margin rates"));
}

TEST_F(NewWebTest, LayoutPagesAndHiding)
{
    EXPECT_EQ(window->minimumSize(), QSize(Dlg_NewWeb::kMinWidth, Dlg_NewWeb::kMinHeight));
    window->resize(1200, 700);
    window->show();
    // The bottom strip takes 24 of the 700 pixels, leaving 676 for the panes. The left pane is 350
    // wide, one pixel separates them, and the right gets 1200 - 351 = 849. The bar keeps 100 at
    // the right end, so the status line gets 1100.
    EXPECT_EQ(window->leftBrowser()->geometry(), QRect(0, 0, 350, 676));
    EXPECT_EQ(window->rightBrowser()->geometry(), QRect(351, 0, 849, 676));
    EXPECT_EQ(window->statusLine()->geometry(), QRect(0, 676, 1100, 24));
    EXPECT_EQ(window->progressBar()->geometry(), QRect(1100, 676, 100, 24));
    for (RecordingBrowser* b : {left, right}) {
        EXPECT_EQ(b->mode, platform::PageMode::Service);
        EXPECT_TRUE(b->playScriptError(QStringLiteral("ReferenceError"))) << "the site keeps script errors quiet";
    }
    // A long command and a half-filled bar, so that the picture saved below shows both at work.
    left->setStatusText(QStringLiteral("orvale.appcmd:time=20261214&run=WebNews&link=http%3A%2F%2Fnews.local%3A81%2F"));
    left->setProgress(60, 100);
    window->grab().save(scratch("news_window_layout.png"));
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Closing only hides the window; it can be navigated again afterwards.
    EXPECT_TRUE(window->Navigate(kMenu, QStringLiteral("again")));
}

TEST(NewWebWithoutEngine, NavigatesNothing)
{
    platform::testing::ensureGuiApp();
    // No engine object lives in this test, so no browser can be made: Navigate fails and must
    // leave the caption unset.
    Dlg_NewWeb window(nullptr, [] { return kNewsHost; });
    EXPECT_FALSE(window.Navigate(kMenu, QStringLiteral("x")));
    EXPECT_TRUE(window.windowTitle().isEmpty());
}

TEST(RscTool, ShowsThePopularVideoPageOfItsServiceUnderItsCaption)
{
    platform::testing::ensureGuiApp();
    RecordingBrowserEngine engine;
    KtRegistry link(u"Tessel\\Link");
    const QByteArray saved = qgetenv("TESSEL_UI_LANGUAGE");
    // The first row takes VideoHost and replaces its path and query with the page's own. The
    // second has no VideoHost and falls back to NewsHost, keeping https. In the third neither is a
    // web address, so no page opens, yet the window still starts.
    const struct {
        const char16_t* video;
        const char16_t* news;
        const char* language;
        const char* address;   // empty: none opened
        const char16_t* caption;
    } cases[] = {
        {u"http://videos.local:90/any?x", u"http://news.local", "1028", "http://videos.local:90/video/popular/menu.phtml", u"Pemtro-網紅"},
        {u"", u"https://news.local", "2052", "https://news.local/video/popular/menu.phtml", u"Pemtro-网红"},
        {u"file:///tmp", u"javascript:x", "1033", "", u"Pemtro-Web Celebrity"},
    };
    for (const auto& c : cases) {
        link.WriteString(u"VideoHost", c.video);
        link.WriteString(u"NewsHost", c.news);
        qputenv("TESSEL_UI_LANGUAGE", c.language);
        // A new window for each row, made after the settings and the language are written, so that
        // it starts with them.
        Dlg_RscTool tool(nullptr);
        ASSERT_TRUE(tool.OnInitDialog());
        auto* browser = static_cast<RecordingBrowser*>(tool.explorer()->browser());
        // value(0) gives an empty string when nothing was visited, which is what the empty address
        // of the last row expects.
        EXPECT_EQ(browser->visited.value(0), QString::fromLatin1(c.address));
        EXPECT_EQ(tool.windowTitle(), QString::fromUtf16(c.caption));
        EXPECT_EQ(browser->mode, platform::PageMode::Service);
        EXPECT_TRUE(browser->playScriptError(QStringLiteral("ReferenceError")));
        EXPECT_EQ(tool.minimumSize(), QSize(Dlg_RscTool::kMinWidth, Dlg_RscTool::kMinHeight));
        tool.show();
        tool.resize(1300, 800);
        EXPECT_EQ(tool.explorer()->geometry(), QRect(0, 0, 1300, 800));
    }
    // The environment belongs to the whole process, so the language is put back for the tests that
    // follow.
    qputenv("TESSEL_UI_LANGUAGE", saved);
}

TEST(RscTool, IsNoWindowWithoutABrowser)
{
    platform::testing::ensureGuiApp();
    Dlg_RscTool tool(nullptr);
    EXPECT_FALSE(tool.OnInitDialog());
}
