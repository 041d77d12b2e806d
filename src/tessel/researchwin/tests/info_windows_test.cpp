// The frame's market, news and ranking commands: each opens its information web window from its
// menu item or toolbar button on its own page with the caption of its entry, the second window
// only after the quote login, and a shown window takes its page again after a skin change.
#include "main_frame_fixture.h"
#include "watch_list_files.h"

#include "basic/controls/explorer.h"
#include "basic/controls/image_toolbar.h"
#include "basic/ktregistry.h"
#include "platform/tests/recording_browser.h"
#include "quonda/drivers/quonda_lookup.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/market_pages.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/researchwin/info_windows.h"

#include <QAction>
#include <QMenu>

using namespace tessel;
using platform::testing::RecordingBrowser;

namespace {

constexpr char16_t kInfoHost[] = u"http://127.0.0.1:8123";

class InfoWindowsTest : public MainFrameTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "20"}; }
    void SetUp() override
    {
        MainFrameTest::SetUp();
        KtRegistry link(u"Tessel\\Link");
        link.WriteString(u"InfoHost", kInfoHost);
        link.WriteString(u"AppInfoHost", kInfoHost);
        plugKept(info);
    }
    bool startIn(const char* edition)
    {
        writeConfigIni(std::string("[MenuInfo]\r\nType=") + edition + "\r\n");
        if (!startFrame())
            return false;
        frame->show();
        frame->resize(1280, 800);
        advance(40);
        return true;
    }
    static RecordingBrowser* browserOf(CWebDlg* window)
    {
        return window ? dynamic_cast<RecordingBrowser*>(window->explorer()->browser()) : nullptr;
    }
    static QString lastPage(CWebDlg* window)
    {
        RecordingBrowser* browser = browserOf(window);
        return browser && !browser->visited.isEmpty() ? browser->visited.back() : QString();
    }
    QString expectedAddress(int command) const
    {
        return MarketPageAddress(*FindMarketPage(command), ReadInfoHosts(), frame->skinType(), QString());
    }
    CWebDlg* windowOf(int command) const { return info->webWindow(FindMarketPage(command)->window); }
    QAction* button(ToolBarConfig::Bar bar, unsigned id) const
    {
        basic::Wn_ImageToolBar* toolBar = frame->toolBars()->toolBar(bar);
        const int index = toolBar->CommandToIndex(id);
        return index < 0 ? nullptr : toolBar->buttonAt(index);
    }
    // Runs an entry and checks that its window shows its page under the entry's caption.
    void expectOpens(QAction* entry, int command, const QString& caption)
    {
        ASSERT_NE(entry, nullptr) << command;
        ASSERT_TRUE(entry->isEnabled()) << command;
        entry->trigger();
        CWebDlg* window = windowOf(command);
        ASSERT_NE(window, nullptr) << command;
        EXPECT_TRUE(window->isVisible()) << command;
        EXPECT_EQ(lastPage(window), expectedAddress(command)) << command;
        EXPECT_EQ(window->windowTitle(), caption) << command;
        EXPECT_EQ(window->filledBy(), command);
        EXPECT_EQ(window->pageKind(), FindMarketPage(command)->kind);
    }

    platform::testing::RecordingBrowserEngine engine;
    InfoWindows* info = nullptr;
};

QAction* itemIn(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu() && a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace

TEST_F(InfoWindowsTest, EveryMarketCommandOpensItsPageFromItsEntryTheSecondWindowOnlyWhenLoggedIn)
{
    ASSERT_TRUE(startIn("ZQ-Prime"));
    // Menu items: every row of a market page, first window first.
    int items = 0;
    for (const MenuRow& row : menuRows()) {
        const MarketPage* page = FindMarketPage(row.id);
        if (!page || page->window != 1 || row.menu == MenuPlace::Keys)
            continue;
        QAction* item = itemIn(frame->menuAt(row.menu), row.id);
        expectOpens(item, row.id, item ? item->text() : QString());
        ++items;
    }
    EXPECT_EQ(items, 22);
    // The company pages' items open the first window on the page of their kind.
    int companyPages = 0;
    for (const MenuRow& row : menuRows()) {
        if (!IsInfoPageKind(row.id) || row.menu == MenuPlace::Keys)
            continue;
        QAction* item = itemIn(frame->menuAt(row.menu), row.id);
        ASSERT_NE(item, nullptr) << row.id;
        item->trigger();
        EXPECT_TRUE(info->webWindow(1)->isVisible());
        EXPECT_EQ(info->webWindow(1)->pageKind(), row.id);
        EXPECT_EQ(info->webWindow(1)->filledBy(), row.id);
        EXPECT_EQ(lastPage(info->webWindow(1)), InfoPageAddress(row.id, ReadInfoHosts(), QStringLiteral("999999"), 0, 0, QString()));
        ++companyPages;
    }
    EXPECT_EQ(companyPages, 9);
    // The buttons of the main and market toolbars, captioned by their texts.
    for (const auto& [bar, id] : {std::pair{ToolBarConfig::Main, 140u}, std::pair{ToolBarConfig::Market, 40006u}}) {
        QAction* b = button(bar, id);
        expectOpens(b, int(id), b ? b->text() : QString());
    }
    EXPECT_EQ(info->webWindow(1)->windowTitle(), QStringLiteral("Global Index"));
    // The window's own menu repeats the frame's print menu.
    QStringList own;
    for (const QAction* a : info->webWindow(1)->systemMenu()->actions())
        if (!a->isSeparator())
            own << a->text();
    EXPECT_EQ(own, (QStringList{"Print", "Prev Print", "Setup..."}));

    // The second window's pages need the quote login: before it only the login-required text.
    KtLangText funcTexts;
    loadFrameFuncTexts(funcTexts);
    const QString required = QString::fromUtf16(funcTexts.GetText(FUNC_NOT_LOGGED_IN));
    for (QAction* entry : {itemIn(frame->menuAt(MenuPlace::Information), 33030), button(ToolBarConfig::Market, 35002),
                           button(ToolBarConfig::Market, 50003)}) {
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        const std::size_t before = boxes.calls().size();
        entry->trigger();
        ASSERT_EQ(boxes.calls().size(), before + 1);
        EXPECT_EQ(QString::fromStdU16String(boxes.calls().back().text), required);
    }
    EXPECT_EQ(info->webWindow(2), nullptr);

    ASSERT_TRUE(login());
    expectOpens(itemIn(frame->menuAt(MenuPlace::Information), 33030), 33030, QStringLiteral("Indicator Screening"));
    expectOpens(button(ToolBarConfig::Market, 35002), 35002, QStringLiteral("financial analysis"));
    expectOpens(button(ToolBarConfig::Market, 50003), 50003, QStringLiteral("Risk"));
    EXPECT_NE(info->webWindow(2), info->webWindow(1));
    EXPECT_TRUE(lastPage(info->webWindow(1)).contains(QStringLiteral("/market/global.phtml")))
        << "the first window keeps its page";
}

TEST_F(InfoWindowsTest, ASkinChangeOpensTheLastMarketPageOfEachShownWindowAgain)
{
    ASSERT_TRUE(startIn("Demo"));
    ASSERT_TRUE(login());
    frame->OnCommand(32979);
    frame->OnCommand(33030);
    CWebDlg* first = info->webWindow(1);
    CWebDlg* second = info->webWindow(2);
    ASSERT_TRUE(first && second);

    // A commodity in view: the skin change must not put its name over a market page.
    ASSERT_TRUE(pump([this] {
        app->currentCommodity = quonda::QuondaCommodityLookup(*frame->quote(), frame->auxObject(u"SymbolAux")).find(watchCommodity(u"1101"));
        return app->currentCommodity != 0;
    }));
    frame->OnCommand(33047);
    EXPECT_EQ(lastPage(first), QString::fromUtf16(kInfoHost) + QStringLiteral("/rank/list.phtml?type=up&bgcolor=black"));
    EXPECT_EQ(lastPage(second), QString::fromUtf16(kInfoHost) + QStringLiteral("/screen/indicator.phtml?bgcolor=black"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Top Gainers"));

    // A hidden window stays as it is; a company page follows the skin once, by itself.
    second->close();
    frame->OnCommand(32959);
    const qsizetype firstBefore = browserOf(first)->visited.size();
    const qsizetype secondBefore = browserOf(second)->visited.size();
    frame->OnCommand(33046);
    EXPECT_EQ(browserOf(second)->visited.size(), secondBefore);
    EXPECT_EQ(browserOf(first)->visited.size(), firstBefore + 1);
    EXPECT_TRUE(lastPage(first).contains(QStringLiteral("/info/margin.phtml?bgcolor=deep"))) << lastPage(first).toStdString();
}
