// The information web window: the page address of every kind, skin, language and commodity,
// and the window itself over a recording browser (what it opens, what follows the bus).
#include "fake_symbol_aux.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/market_pages.h"
#include "tessel/frame/web_dlg.h"

#include "basic/ktregistry.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/recording_browser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tessel;
using platform::testing::RecordingBrowserEngine;

namespace {

const InfoHosts kHosts{QStringLiteral("http://info.local:81/x?y=1"), QStringLiteral("https://App.Local")};

} // namespace

// Kinds 32956 and 32961 go to the application host and the other page kinds to the information
// host. Skin 2 gives black, 1 gives deep and other values, such as 7, fall back to white. The
// language part is appended as passed, and a code is percent-encoded, so A&B becomes A%26B.
TEST(InfoPageAddress, KindSkinExchangeAndLanguage)
{
    // For kind 32962 the exchange chooses the page: 0 gives gstk without a sno, 2 gives ftc3 and 1
    // gives legal. Code 999998 adds fnsz and use to gstk, while 999999 does not. The "?&" of ftc3
    // appears for the black and white skins but not for deep, and the comparison is exact, so that
    // difference has to stay. Kinds without a company page, here 140 and 0, give an empty address.
    const struct {
        int kind;
        const char* code;
        int exchange;
        int skin;
        const char* language;
        const char* address;
    } cases[] = {
        {32959, "2330", 1, 2, "&lang=tw", "http://info.local:81/info/margin.phtml?bgcolor=black&sno=2330&lang=tw"},
        {32956, "2330", 1, 1, "&lang=cn", "https://app.local/app/profile.phtml?bgcolor=deep&sno=2330&lang=cn"},
        {32961, "2330", 1, 0, "", "https://app.local/app/chips.phtml?bgcolor=white&sno=2330"},
        {32957, "2330", 1, 7, "", "http://info.local:81/app/dividend.phtml?bgcolor=white&sno=2330"},
        {32958, "A&B", 1, 0, "", "http://info.local:81/app/holders.phtml?bgcolor=white&sno=A%26B"},
        {32960, "2330", 1, 0, "", "http://info.local:81/info/stk_inc.phtml?bgcolor=white&sno=2330"},
        {33273, "2330", 1, 0, "", "http://info.local:81/info/revenue.phtml?bgcolor=white&sno=2330"},
        {33275, "2330", 1, 2, "", "http://info.local:81/app/brokers.phtml?type=mth&bgcolor=black&sno=2330"},
        {32962, "999999", 0, 2, "&lang=tw", "http://info.local:81/info/gstk.phtml?bgcolor=black&lang=tw"},
        {32962, "999998", 0, 1, "", "http://info.local:81/info/gstk.phtml?bgcolor=deep&fnsz=12pt&use=8"},
        {32962, "TXF1", 2, 2, "", "http://info.local:81/info/ftc3.phtml?&bgcolor=black&sno=TXF1"},
        {32962, "TXF1", 2, 0, "", "http://info.local:81/info/ftc3.phtml?&bgcolor=white&sno=TXF1"},
        {32962, "TXF1", 2, 1, "", "http://info.local:81/info/ftc3.phtml?bgcolor=deep&sno=TXF1"},
        {32962, "2330", 1, 1, "", "http://info.local:81/info/legal.phtml?bgcolor=deep&sno=2330"},
        {140, "2330", 1, 0, "", ""},
        {0, "2330", 1, 0, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InfoPageAddress(c.kind, kHosts, QString::fromLatin1(c.code), c.exchange, c.skin, QString::fromLatin1(c.language)),
                  QString::fromLatin1(c.address))
            << c.kind << " " << c.code << " " << c.skin;
    // A host is accepted only as a full web address: another scheme, a bare name without a scheme
    // and an empty string each give an empty page address.
    for (const char* bad : {"javascript:alert(1)", "file:///etc", "info.local", ""})
        EXPECT_EQ(InfoPageAddress(32959, {QString::fromLatin1(bad), QString()}, QStringLiteral("1"), 1, 0, QString()), QString()) << bad;
}

// Each command is looked up in the page table first, and the entry found then builds the address
// from host, skin and language. The window number separates the /screen/ pages (2) from the rest
// (1).
TEST(MarketPageAddress, WindowKindSkinAndLanguageOfEveryCommand)
{
    // The kind equals the command except for the investment pages, which share kind 140. The two
    // /rss/ rows pass a language and expect none in the address, since those pages leave it out.
    // Skin 5 shows the fallback to white.
    const struct {
        int command;
        int window;
        int kind;
        int skin;
        const char* language;
        const char* address;   // after the information host's base
    } cases[] = {
        {140, 1, 140, 2, "&lang=tw", "/news/index.phtml?bgcolor=black&lang=tw"},
        {32973, 1, 32973, 0, "&lang=cn", "/market/opinion.phtml?bgcolor=white&lang=cn"},
        {32974, 1, 32974, 1, "", "/market/consultant.phtml?bgcolor=deep"},
        {32978, 1, 32978, 0, "", "/market/sectors.phtml?bgcolor=white"},
        {32979, 1, 32979, 1, "&lang=tw", "/rank/list.phtml?type=up&bgcolor=deep&lang=tw"},
        {32980, 1, 32980, 0, "", "/rank/list.phtml?type=down&bgcolor=white"},
        {32981, 1, 32981, 0, "", "/rank/list.phtml?type=volume&bgcolor=white"},
        {32982, 1, 32982, 0, "", "/rank/list.phtml?type=value&bgcolor=white"},
        {32983, 1, 32983, 0, "", "/rank/list.phtml?type=limitup&bgcolor=white"},
        {32984, 1, 32984, 5, "", "/rank/list.phtml?type=limitdown&bgcolor=white"},
        {40006, 1, 40006, 2, "&lang=cn", "/market/global.phtml?bgcolor=black&lang=cn"},
        {40012, 1, 40012, 0, "", "/market/overview.phtml?bgcolor=white"},
        {33158, 1, 33158, 1, "&lang=tw", "/rss/list.phtml?group=5&bgcolor=deep"},
        {33159, 1, 33159, 0, "&lang=cn", "/rss/list.phtml?group=1&bgcolor=white"},
        {33258, 1, 140, 2, "&lang=tw", "/invest/report.phtml?id=1&bgcolor=black&lang=tw"},
        {33267, 1, 140, 0, "", "/invest/report.phtml?id=10&bgcolor=white"},
        {33030, 2, 33030, 1, "&lang=cn", "/screen/indicator.phtml?bgcolor=deep&lang=cn"},
        {35002, 2, 35002, 0, "", "/screen/financial.phtml?bgcolor=white"},
        {50003, 2, 50003, 2, "&lang=tw", "/screen/risk.phtml?bgcolor=black&lang=tw"},
    };
    for (const auto& c : cases) {
        const MarketPage* page = FindMarketPage(c.command);
        // Stops the test on a missing entry, because the lines below dereference it.
        ASSERT_NE(page, nullptr) << c.command;
        EXPECT_EQ(page->window, c.window) << c.command;
        EXPECT_EQ(page->kind, c.kind) << c.command;
        EXPECT_EQ(MarketPageAddress(*page, kHosts, c.skin, QString::fromLatin1(c.language)),
                  QStringLiteral("http://info.local:81") + QLatin1String(c.address))
            << c.command;
    }
    // Every investment page is kind 140 with an address of its own; the company pages and other
    // commands have no market page.
    QStringList addresses;
    for (int command = 33258; command <= 33267; ++command) {
        ASSERT_NE(FindMarketPage(command), nullptr) << command;
        EXPECT_EQ(FindMarketPage(command)->kind, CWebDlg::kMarketKind);
        addresses << MarketPageAddress(*FindMarketPage(command), kHosts, 0, QString());
    }
    // The range holds ten commands, so ten addresses left after removing duplicates means that no
    // two share a page. In the table above, 33258 has id=1 and 33267 has id=10.
    addresses.removeDuplicates();
    EXPECT_EQ(addresses.size(), 10);
    // Includes 33268, directly after the last investment command, and 33160, directly after the
    // last /rss/ one, so a range that runs one too far is caught.
    for (int command : {0, 32956, 32962, 33273, 40011, 33160, 50009, 33268})
        EXPECT_EQ(FindMarketPage(command), nullptr) << command;
    // The information host alone decides here: with a file address in its place the result is
    // empty, although the application host is still valid.
    EXPECT_EQ(MarketPageAddress(*FindMarketPage(140), {QStringLiteral("file:///tmp"), kHosts.app}, 0, QString()), QString());
}

// An application host that is present but empty counts as unset and takes the news host, while the
// information host keeps its own value.
TEST(InfoHosts, FallBackToTheNewsHost)
{
    KtRegistry link(u"Tessel\\Link");
    link.WriteString(u"NewsHost", u"http://news.local");
    link.WriteString(u"InfoHost", u"http://info.local");
    link.WriteString(u"AppInfoHost", u"");
    const InfoHosts hosts = ReadInfoHosts();
    EXPECT_EQ(hosts.info, QStringLiteral("http://info.local"));
    EXPECT_EQ(hosts.app, QStringLiteral("http://news.local"));
}

// Drives the window through callbacks that read the fixture's members at each call, so a test
// changes the commodity or skin by assigning a member and then sending the bus message. The window
// is declared last and so destroyed first, while the menu, symbol source and browser engine it
// uses still exist.
class WebDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs an application object before any widget is created, and the print menu below is
        // already one.
        platform::testing::ensureGuiApp();
        KtRegistry link(u"Tessel\\Link");
        // The two hosts differ only in port, so an address shows which was chosen: 8123 for
        // information, 8124 for the application host.
        link.WriteString(u"InfoHost", u"http://127.0.0.1:8123");
        link.WriteString(u"AppInfoHost", u"http://127.0.0.1:8124");
        WebDlgHost host;
        host.currentCommodity = [this] { return current; };
        host.setCurrentCommodity = [this](std::int64_t h) { current = h; };
        host.skin = [this] { return skin; };
        host.symbolAux = [this] { return &symbol; };
        printMenu = std::make_unique<QMenu>();
        // An id of 0 marks a separator in this list. The other ids are stored as the action's
        // data, which is where the tests read them back.
        for (const auto& [text, id] : {std::pair{"Print", 35000}, std::pair{"Prev Print", 35001}, std::pair{"", 0},
                                       std::pair{"Setup...", 57606}}) {
            if (id == 0)
                printMenu->addSeparator();
            else
                printMenu->addAction(QString::fromLatin1(text))->setData(id);
        }
        // Passed as a plain pointer; the fixture keeps ownership.
        host.printMenu = printMenu.get();
        window = std::make_unique<CWebDlg>(std::move(host));
    }
    void bus(std::int32_t type) { send(platform::BusEvent{type, 0, nullptr}); }
    void bus(std::int32_t type, SymbolChangeRecord& change) { send(platform::BusEvent{type, sizeof change, &change}); }
    // The message carries the address of this by-value parameter, which is valid only until the
    // function returns. That is enough because sendMessage comes back after the window has handled
    // it; a posted message would find a dead pointer.
    void send(platform::BusEvent event)
    {
        platform::sendMessage(window->busWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
    }
    // Before a browser exists there is no last one, and the result is then an empty list instead
    // of a null access.
    QStringList visited() const { return engine.last ? engine.last->visited : QStringList(); }

    RecordingBrowserEngine engine;
    std::unique_ptr<QMenu> printMenu;
    FakeSymbolAux symbol;
    std::int64_t current = 0;
    int skin = 0;
    std::unique_ptr<CWebDlg> window;
};

TEST_F(WebDlgTest, OpensThePageOfTheCommodityAndFollowsTheBus)
{
    // No commodity yet: the market page of the institutional kind.
    window->OpenInfoPage(32962, 0);
    // Checked with ASSERT because back() on an empty list is not allowed.
    ASSERT_EQ(visited().size(), 1);
    EXPECT_TRUE(visited().back().startsWith(QStringLiteral("http://127.0.0.1:8123/info/gstk.phtml?bgcolor=white"))) << visited().back().toStdString();

    current = FakeSymbolAux::kStock;
    // A handle of 0 means the current commodity, taken from the host callback; the 2330 in the
    // address comes from the line above.
    window->OpenInfoPage(32956, 0);
    EXPECT_TRUE(visited().back().startsWith(QStringLiteral("http://127.0.0.1:8124/app/profile.phtml?bgcolor=white&sno=2330")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Foundry"));

    // A commodity change reopens the stored kind for the new commodity and makes it current.
    SymbolChangeRecord change{FakeSymbolAux::kFutures, 0};
    bus(platform::BUS_SYMBOLCHANGE, change);
    EXPECT_EQ(current, FakeSymbolAux::kFutures);
    EXPECT_TRUE(visited().back().contains(QStringLiteral("profile.phtml?bgcolor=white&sno=TXF1")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Index futures"));

    // A skin change reopens it in the new colours.
    skin = 2;
    // The skin message has no payload. The window asks the host for the skin while handling it, so
    // the member must be set first.
    bus(platform::BUS_SKIN);
    EXPECT_TRUE(visited().back().contains(QStringLiteral("bgcolor=black&sno=TXF1")));

    // A market page: a commodity change renames the window and leaves the page.
    window->Navigate(QStringLiteral("http://127.0.0.1:8123/market"), QStringLiteral("Market"));
    // The kind decides what a commodity change does. Under the company kind stored before, it
    // reopened the page; under the market kind it only renames the window.
    window->setPageKind(CWebDlg::kMarketKind);
    const qsizetype before = visited().size();
    change.firstHandle = FakeSymbolAux::kStock;
    bus(platform::BUS_SYMBOLCHANGE, change);
    EXPECT_EQ(visited().size(), before);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Foundry"));
    // A skin change leaves a market page and its caption to the frame's command.
    window->setWindowTitle(QStringLiteral("Market"));
    bus(platform::BUS_SKIN);
    EXPECT_EQ(visited().size(), before);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Market"));
}

TEST_F(WebDlgTest, ToolbarCommandsAndClosingHidesAlsoByEscape)
{
    // Refresh before any page does nothing.
    window->OnCommand(CWebDlg::ID_REFRESH);
    window->show();
    // No history has been reported by the browser yet, and in that state the command is passed on.
    // Once the history rules a direction out, it is dropped, as the history test shows.
    window->OnCommand(CWebDlg::ID_BACK);
    ASSERT_NE(engine.last, nullptr);
    // Only GoBack is listed, so the Refresh sent before any page left no call behind.
    EXPECT_EQ(engine.last->calls, QStringList{QStringLiteral("GoBack")});
    window->OpenInfoPage(32959, 0);
    for (int id : {CWebDlg::ID_FORWARD, CWebDlg::ID_REFRESH, CWebDlg::ID_STOP})
        window->OnCommand(id);
    EXPECT_EQ(engine.last->calls, (QStringList{QStringLiteral("GoBack"), QStringLiteral("GoForward"),
                                               QStringLiteral("Refresh"), QStringLiteral("Stop")}));
    EXPECT_EQ(window->minimumSize(), QSize(CWebDlg::kMinWidth, CWebDlg::kMinHeight));
    // QRect's bottom() is the last row inside the rectangle, so the next free row is one further.
    // Together with the height sum below, this leaves no gap or overlap between bar and page.
    EXPECT_EQ(window->explorer()->geometry().top(), window->toolBar()->geometry().bottom() + 1);
    EXPECT_EQ(window->explorer()->height() + window->toolBar()->height(), window->height());

    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    QDir().mkpath(folder);
    // Saved for viewing only; nothing is compared with it.
    window->grab().save(folder + "/web_dlg.png");

    window->close();
    // Closing only hides: the same object is shown again below, with its browser still in place.
    EXPECT_FALSE(window->isVisible());

    // Escape stops the page and closes the window too.
    window->show();
    window->activateWindow();
    // Waits for activation, since the window system may grant it later than the request.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const qsizetype calls = engine.last->calls.size();
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // Looks only at calls made after the key press, so the earlier toolbar calls do not count.
    EXPECT_EQ(engine.last->calls.mid(calls), QStringList{QStringLiteral("Stop")});
}

TEST_F(WebDlgTest, BackAndForwardFollowTheHistoryAndTheTitleTheInterfaceScript)
{
    window->OpenInfoPage(32959, 0);
    ASSERT_NE(engine.last, nullptr);
    // Reports no page behind and one ahead. The toolbar state must follow at once, and the Back
    // command below must not reach the browser even though it is sent directly.
    engine.last->setHistory(false, true);
    EXPECT_FALSE(window->commandAction(CWebDlg::ID_BACK)->isEnabled());
    EXPECT_TRUE(window->commandAction(CWebDlg::ID_FORWARD)->isEnabled());
    window->OnCommand(CWebDlg::ID_BACK);
    window->OnCommand(CWebDlg::ID_FORWARD);
    EXPECT_EQ(engine.last->calls, QStringList{QStringLiteral("GoForward")});

    // The variable belongs to the whole process, so its value is kept here and put back after the
    // loop.
    const QByteArray saved = qgetenv("TESSEL_UI_LANGUAGE");
    // The page title arrives in traditional characters. Language 1028 leaves it alone, while 2052
    // and also 1033 turn it into simplified ones. The window is not rebuilt between rounds, so the
    // language has to be read when the title arrives.
    for (const auto& [language, title] : {std::pair{"1028", u"公司資料"}, std::pair{"2052", u"公司资料"}, std::pair{"1033", u"公司资料"}}) {
        qputenv("TESSEL_UI_LANGUAGE", language);
        engine.last->setTitle(QStringLiteral("公司資料"));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf16(title)) << language;
    }
    qputenv("TESSEL_UI_LANGUAGE", saved);
    // A title of 2000 characters must be cut to the limit and not refused.
    engine.last->setTitle(QString(2000, QLatin1Char('x')));
    EXPECT_EQ(window->windowTitle().size(), CWebDlg::kTitleChars);
}

TEST_F(WebDlgTest, ToolbarPicturesAndBackgroundFollowTheSkin)
{
    // A pixel of the back arrow's shaft and of the stop cross, normal and hot.
    const auto ink = [this](int id, QIcon::Mode mode) {
        return window->commandAction(id)->icon().pixmap(QSize(32, 32), 1.0, mode).toImage().pixelColor(22, 16);
    };
    const auto stop = [this] {
        return window->commandAction(CWebDlg::ID_STOP)->icon().pixmap(QSize(32, 32), 1.0).toImage().pixelColor(16, 16);
    };
    EXPECT_EQ(ink(CWebDlg::ID_BACK, QIcon::Normal), QColor(58, 90, 128));
    EXPECT_EQ(ink(CWebDlg::ID_BACK, QIcon::Active), QColor(30, 120, 210));
    EXPECT_EQ(stop(), QColor(58, 90, 128));
    // The bar's background, seen where no button is.
    const auto bar = [this] { return window->toolBar()->grab().toImage().pixelColor(window->toolBar()->width() - 4, 4); };
    // Taken before the skin changes, because the lambda grabs the bar anew at each call and the
    // light value would be lost.
    const QColor lightBar = bar();

    skin = 2;
    bus(platform::BUS_SKIN);
    EXPECT_EQ(ink(CWebDlg::ID_BACK, QIcon::Normal), QColor(200, 200, 200));
    EXPECT_EQ(ink(CWebDlg::ID_BACK, QIcon::Active), QColor(255, 210, 0));
    EXPECT_EQ(stop(), QColor(200, 200, 200));
    // Lightness runs from 0 to 255. The wide limits ask for a clearly dark and a clearly light bar
    // without fixing exact colours.
    EXPECT_LT(bar().lightness(), 64);
    EXPECT_GT(lightBar.lightness(), 192);

    window->show();
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath());
    window->grab().save(folder + "/web_dlg_black.png");
}

TEST_F(WebDlgTest, ItsOwnMenuRepeatsTheSharedPrintEntries)
{
    QStringList entries;
    for (const QAction* a : window->systemMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + '=' + QString::number(a->data().toInt()));
    // The leading separator is the window's own. The one the shared menu has before Setup is not
    // repeated, so three entries follow it directly.
    EXPECT_EQ(entries, (QStringList{"-", "Print=35000", "Prev Print=35001", "Setup...=57606"}));

    // It opens from a right click on the toolbar.
    window->show();
    // The event is built by hand with both positions, and the global one is mapped from the same
    // local point so that the two agree.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(300, 10), window->toolBar()->mapToGlobal(QPoint(300, 10)));
    QApplication::sendEvent(window->toolBar(), &click);
    EXPECT_TRUE(window->systemMenu()->isVisible());
    window->systemMenu()->hide();

    // Each runs in the browser without asking; another command does nothing.
    window->OpenInfoPage(32959, 0);
    for (QAction* a : window->systemMenu()->actions())
        if (!a->isSeparator())
            a->trigger();
    // This id belongs to none of the print entries, so the list of calls below must still hold
    // exactly three.
    window->OnSysCommand(61536);
    EXPECT_EQ(engine.last->calls, (QStringList{"Print", "PrintPreview", "PageSetup"}));
    // The service's pages run scripts but stay off local files, pop-ups and downloads.
    EXPECT_EQ(engine.last->mode, platform::PageMode::Service);
    EXPECT_TRUE(engine.last->playScriptError(QStringLiteral("boom"))) << "a page's script error is the site's, never reported";
}
