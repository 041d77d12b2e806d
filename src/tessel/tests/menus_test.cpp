// The ways into the program's windows, on the frame as the program assembles it (quote windows,
// technical-analysis windows, the trading control) against the demo quote and order servers:
// every row of the menu table in every edition and language, the menus each toolbar button
// drops, the window's keys with a quote window active (the menu bar away), the windows the
// items open and the window list.
#include "ways_in_fixture.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/core/maccount_dlg.h"
#include "ordaxis/core/auto_send_order_dlg.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/futures_order_dlg.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "quonda/quondactrl.h"
#include "quonda/windows/findsymboldlg.h"
#include "tessel/child/child_frame.h"
#include "tessel/frame/menu_table.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/tech/tech_windows.h"
#include "tessel/views/dlg_goods_related.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tessel;

namespace {

// The commands whose windows or work exist: their items are enabled, all others disabled.
const std::set<int> kLanded = {
    32773, 32774, 33210, 33211, 35000, 35001, 57606, 33045, 33046, 33047, 33000, 40005, 5010, 50018, 507, 32841,
    40001, 40002, 40003, 40004, 40008,                          // System
    32964, 32965, 32966, 33270, 33153, 33203, 33131, 33132, 33116, 33117, 50005, 50006, 50007, 50008, // Order
    32996, 32963, 32956, 32957, 32958, 32959, 32960, 32961, 32962, 33273, 33275, 50009, // Information
    32973, 32974, 32978, 32979, 32980, 32981, 32982, 32983, 32984, 40012, 33158, 33159, 33030,
    33258, 33259, 33260, 33261, 33262, 33263, 33264, 33265, 33266, 33267,
    33160, 40011, 50010,                                        // news and tool windows
    33188, 50015, 50017,                                        // Interfaces
    32833, 32835, 32837,                                        // Port./Radar
    32843, 32845,                                               // Window
    32779, 32783, 32784, 32785, 33243, 33015, 33037, 33196,     // Layout
    32819, 32820, 32826, 32827, 33073, 33076,                   // Page
    33166, 33167, 33168, 33169, 33170, 32954, 32955,
    33017, 33023};                                              // the line menu
// Commands that only trading reaches.
const std::set<int> kTrading = {32964, 32965, 32966, 33131, 33132, 33116, 33117, 33153, 33203, 33270, 33188,
                                50005, 50006, 50007, 50008};
const std::set<int> kBryxPairs = {50005, 50006, 50007, 50008};

// The window's keys.
const std::map<int, QKeySequence> kKeys = {
    {32773, QKeySequence(Qt::Key_F2)},          {32774, QKeySequence(Qt::Key_F4)},
    {32964, QKeySequence(Qt::Key_F3)},          {32965, QKeySequence(Qt::Key_F5)},
    {32833, QKeySequence(Qt::Key_F6)},          {32845, QKeySequence(Qt::ALT | Qt::Key_Z)},
    {32954, QKeySequence(Qt::ALT | Qt::Key_Plus)}, {32955, QKeySequence(Qt::ALT | Qt::Key_Minus)},
    {33000, QKeySequence(Qt::ALT | Qt::Key_Asterisk)}, {40005, QKeySequence(Qt::Key_Space)},
    {33196, QKeySequence(Qt::Key_F7)},          {33015, QKeySequence(Qt::Key_F8)},
    {33037, QKeySequence(Qt::CTRL | Qt::Key_O)}, {32783, QKeySequence(Qt::CTRL | Qt::Key_1)},
    {32784, QKeySequence(Qt::CTRL | Qt::Key_2)}, {32785, QKeySequence(Qt::CTRL | Qt::Key_3)},
    {33243, QKeySequence(Qt::CTRL | Qt::Key_4)}};

// Captions a user reads, by language: 1033, 2052, 1028 (3076 reads 1028's).
struct Caption {
    MenuPlace menu;
    int id;   // 0: the title of the menu `menu` in the bar
    const char16_t* text[3];
};
const Caption kCaptions[] = {
    {MenuPlace::Information, 0, {u"Investment Info", u"投资情报", u"投資情報"}},
    {MenuPlace::Interfaces, 0, {u"Interfaces", u"增值接口", u"加值接口"}},
    {MenuPlace::PortRadar, 0, {u"Port./Radar", u"自选/雷达", u"自選/雷達"}},
    {MenuPlace::Information, 32996, {u"Symbol Search", u"商品检索", u"商品檢索"}},
    {MenuPlace::Interfaces, 33188, {u"Brokel", u"下单接口", u"下單接口"}},
    {MenuPlace::Print, 57606, {u"Setup...", u"设定...", u"設定..."}},
    {MenuPlace::Print, 35001, {u"Prev Print", u"打印预览", u"預覽列印"}},
    {MenuPlace::Window, 32843, {u"Main Window", u"主窗口", u"主視窗"}},
    {MenuPlace::Order, 33270, {u"Multi-account settings", u"多账号设定", u"多帳號設定"}},
    {MenuPlace::QuickOrder, 33131, {u"Standard", u"标准", u"標準"}},
    {MenuPlace::StockInfo, 32958, {u"Maj. Holders", u"大股东", u"董監持股"}},
    {MenuPlace::ShowTech, 33168, {u"K Chart - 3", u"技术分析 - 3", u"技術分析 - 3"}},
    {MenuPlace::Layout, 32783, {u"Layout 1", u"版面1", u"版面1"}},
    {MenuPlace::EditLine, 33017, {u"Delete\tDelete", u"删除\tDelete", u"刪除\tDelete"}},
};

int languageColumn(const char* language)
{
    const std::string l = language;
    return l == "1033" ? 0 : l == "2052" ? 1 : 2;
}

bool hasHan(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

QAction* windowKey(QWidget* frame, const QKeySequence& key)
{
    for (QAction* a : frame->actions())
        if (a->shortcut() == key)
            return a;
    return nullptr;
}

} // namespace

TEST_F(WaysInTest, EveryRowOfTheMenuTableInEveryEditionAndLanguage)
{
    struct Run {
        const char* edition;
        const char* language;
        bool trading;
    };
    std::vector<Run> runs;
    for (const char* edition : {"Demo", "ZQ-Prime", "BRYX", "PWB"})
        for (const char* language : {"1033", "2052", "1028", "3076"})
            runs.push_back({edition, language, true});
    runs.push_back({"Demo", "1033", false});
    runs.push_back({"BRYX", "1028", false});

    std::map<std::pair<int, int>, QString> traditional;   // (menu, id) -> 1028 caption
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.edition) + " " + run.language + (run.trading ? "" : " trading off"));
        writeConfigIni(std::string("[MenuInfo]\r\nType=") + run.edition + "\r\n");
        ::setenv("TESSEL_UI_LANGUAGE", run.language, 1);
        setTrading(run.trading);
        ASSERT_TRUE(startAssembled());
        const bool chinese = std::string(run.language) != "1033";
        const bool bryx = std::string(run.edition) == "BRYX";

        for (int pass = 0; pass < (bryx && run.trading ? 2 : 1); ++pass) {
            // BRYX shows its size pairs from the first time the Order menu opens.
            if (pass == 1)
                emit frame->menuAt(MenuPlace::Order)->aboutToShow();
            for (const MenuRow& row : menuRows()) {
                if (row.flags & ROW_SEPARATOR)
                    continue;
                const bool visible = (run.trading || !kTrading.count(row.id)) && (row.editions != Editions::Trading || run.trading) &&
                                     (!kBryxPairs.count(row.id) || (bryx && pass == 1));
                if (row.sub != MenuPlace::Keys) {
                    QMenu* opens = frame->menuAt(row.sub);
                    ASSERT_NE(opens, nullptr);
                    EXPECT_FALSE(opens->title().isEmpty());
                    EXPECT_EQ(opens->menuAction()->isVisible(), visible) << opens->title().toStdString();
                    // One language: Chinese titles in Chinese, none in English.
                    EXPECT_EQ(hasHan(opens->title()), chinese) << opens->title().toStdString();
                    continue;
                }
                if (row.menu == MenuPlace::Keys) {
                    ASSERT_NE(windowKey(frame, kKeys.at(row.id)), nullptr) << row.id;
                    continue;
                }
                QAction* item = itemIn(frame->menuAt(row.menu), row.id);
                ASSERT_NE(item, nullptr) << "item " << row.id;
                EXPECT_EQ(item->isVisible(), visible) << row.id;
                EXPECT_EQ(item->isEnabled(), kLanded.count(row.id) && visible) << row.id;
                const QString text = item->text();
                EXPECT_FALSE(text.isEmpty() || text.startsWith(QStringLiteral("--"))) << row.id;
                EXPECT_EQ(hasHan(text), chinese) << row.id << " " << text.toStdString();
                if (std::string(run.language) == "1028")
                    traditional[std::make_pair(int(row.menu), row.id)] = text;
                // 3076 reads 1028's texts, but for the program-trading button's own characters.
                if (std::string(run.language) == "3076" && row.id != 50017) {
                    EXPECT_EQ(text, traditional[std::make_pair(int(row.menu), row.id)]) << row.id;
                }
                // The bar's item shows the key; it is the window's own, so it works with the bar hidden.
                if (frame->action(row.id) == item) {
                    const auto key = kKeys.find(row.id);
                    EXPECT_EQ(item->shortcut(), key == kKeys.end() ? QKeySequence() : key->second) << row.id;
                    if (key != kKeys.end()) {
                        EXPECT_TRUE(frame->actions().contains(item)) << row.id;
                        EXPECT_EQ(item->shortcutContext(), Qt::WindowShortcut) << row.id;
                    }
                } else {
                    EXPECT_TRUE(item->shortcut().isEmpty()) << row.id;
                }
            }
        }
        const int column = languageColumn(run.language);
        for (const Caption& c : kCaptions) {
            const QString expected = QString::fromUtf16(c.text[column]);
            if (c.id == 0) {
                EXPECT_EQ(frame->menuAt(c.menu)->title(), expected);
            } else {
                QAction* item = itemIn(frame->menuAt(c.menu), c.id);
                ASSERT_NE(item, nullptr) << c.id;
                EXPECT_EQ(item->text(), expected) << c.id;
            }
        }
        // The bar's menus, left to right; Order is away while trading is off.
        QStringList titles;
        for (QAction* a : frame->menuBar()->actions())
            if (a->isVisible())
                titles << a->menu()->objectName();
        const QStringList expectedTitles = run.trading
            ? QStringList{"menuSystem", "menuOrder", "menuPortRadar", "menuInformation", "menuInterfaces", "menuWindow", "menuLayout", "menuPage"}
            : QStringList{"menuSystem", "menuPortRadar", "menuInformation", "menuInterfaces", "menuWindow", "menuLayout", "menuPage"};
        EXPECT_EQ(titles, expectedTitles);
        stopFrame();
    }
}

TEST_F(WaysInTest, EveryMenuDropsFromAToolbarButtonAsTheSameMenu)
{
    for (const char* language : {"1033", "1028"}) {
        SCOPED_TRACE(language);
        ::setenv("TESSEL_UI_LANGUAGE", language, 1);
        ASSERT_TRUE(startAssembled());
        basic::Wn_ImageToolBar* main = frame->toolBars()->toolBar(ToolBarConfig::Main);
        basic::Wn_ImageToolBar* edition = frame->toolBars()->toolBar(ToolBarConfig::Edition);
        // Buttons of the built-in bars drop the bar's menus themselves.
        const struct {
            int command;
            MenuPlace menu;
            basic::Wn_ImageToolBar* bar;
        } drops[] = {{32967, MenuPlace::Order, main},        {511, MenuPlace::Information, main},
                     {50019, MenuPlace::Interfaces, main},   {50016, MenuPlace::Window, main},
                     {504, MenuPlace::Layout, edition},
                     {505, MenuPlace::Link, frame->toolBars()->toolBar(ToolBarConfig::Link)}};
        for (const auto& d : drops) {
            QMenu* menu = frame->menuAt(d.menu);
            frame->OnCommand(d.command);
            ASSERT_TRUE(pump([menu] { return menu->isVisible(); })) << d.command;
            // Under its button (a menu that would leave the screen moves left).
            EXPECT_EQ(menu->pos().y(),
                      d.bar->mapToGlobal(d.bar->GetItemRect(d.bar->CommandToIndex(unsigned(d.command))).bottomLeft()).y())
                << d.command;
            menu->hide();
        }
        EXPECT_EQ(frame->contextPopup(5), frame->menuAt(MenuPlace::Order));
        EXPECT_EQ(frame->contextPopup(2), frame->menuAt(MenuPlace::Link));
        // The others from drop-down buttons appended to the edition toolbar.
        for (MenuPlace place : {MenuPlace::System, MenuPlace::PortRadar, MenuPlace::Page}) {
            QToolButton* button = nullptr;
            for (QToolButton* b : edition->findChildren<QToolButton*>())
                if (b->menu() == frame->menuAt(place))
                    button = b;
            ASSERT_NE(button, nullptr) << int(place);
            EXPECT_FALSE(button->text().contains(u'&'));
        }
        // Each menu of the bar as it drops, for the eye.
        const QString suffix = QString(language) == "1033" ? QStringLiteral("en") : QStringLiteral("zh_tw");
        for (QAction* a : frame->menuBar()->actions()) {
            QMenu* menu = a->menu();
            emit menu->aboutToShow();
            menu->popup(frame->mapToGlobal(QPoint(20, 20)));
            ASSERT_TRUE(pump([menu] { return menu->isVisible(); }));
            shoot(menu, QStringLiteral("menu_%1_%2.png").arg(menu->objectName(), suffix));
            menu->hide();
        }
        if (QString(language) == "1033") {
            frame->OnCommand(ID_FILE_NEW);
            ASSERT_TRUE(pump([this] { return frame->menuBar()->isHidden(); }));
            shoot(frame, QStringLiteral("menus_bar_away_%1.png").arg(suffix));
        }
        stopFrame();
    }
}

TEST_F(WaysInTest, KeysWorkWithAQuoteWindowActiveAndTextFieldsKeepTheirs)
{
    ASSERT_TRUE(startAssembled());
    ASSERT_TRUE(login());
    frame->OnCommand(ID_FILE_NEW);
    ASSERT_TRUE(pump([this] { return docs->activeChild() && frame->menuBar()->isHidden(); }));
    ASSERT_TRUE(activate(frame));
    docs->activeChild()->setFocus();

    // F4: the link logs out (the question answered Yes).
    QTest::keyClick(focused(), Qt::Key_F4);
    ASSERT_TRUE(pump([this] { return !frame->quoteLoggedIn(); }));
    // F2: the login dialog, and in again.
    QTest::keyClick(focused(), Qt::Key_F2);
    ASSERT_TRUE(login());
    ASSERT_TRUE(activate(frame));

    // Ctrl+2, then Ctrl+1: the layout switches, and back to the first.
    ASSERT_NE(app->settings().layoutFile.find("UserSeg1.dat"), std::string::npos);
    QTest::keyClick(docs->activeChild(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(pump([&] { return app->settings().layoutFile.find("UserSeg2.dat") != std::string::npos; }));
    EXPECT_TRUE(frame->action(32784)->isChecked());
    ASSERT_TRUE(activate(frame));
    QTest::keyClick(docs->activeChild(), Qt::Key_1, Qt::ControlModifier);
    ASSERT_TRUE(pump([&] { return app->settings().layoutFile.find("UserSeg1.dat") != std::string::npos; }));
    EXPECT_TRUE(frame->action(32783)->isChecked());
    EXPECT_NE(docs->activeChild(), nullptr);
    EXPECT_TRUE(frame->menuBar()->isHidden());

    // A text field keeps its Space; elsewhere Space hides the bars.
    auto* edit = new QLineEdit;
    frame->toolBars()->toolBar(ToolBarConfig::Edition)->addWidget(edit);
    ASSERT_TRUE(activate(frame));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(edit->text(), QStringLiteral(" "));
    advance(200);
    EXPECT_TRUE(frame->barOShown());
    docs->activeChild()->setFocus();
    QTest::keyClick(docs->activeChild(), Qt::Key_Space);
    EXPECT_TRUE(pump([this] { return !frame->barOShown() && !frame->barTShown(); }));
}

TEST_F(WaysInTest, TheSizeItemsOpenTheQuickOrderWindowInTheirSize)
{
    ASSERT_TRUE(startAssembled());
    ASSERT_TRUE(login());
    ASSERT_TRUE(tradingLogin());
    ordaxis::CCOMOrder* orders = trading()->comOrder();
    ASSERT_NE(orders, nullptr);
    const auto quickWindow = [orders] { return dynamic_cast<ordaxis::DlgQuickOrder*>(orders->quickOrderWindow()); };

    // Big: the control learns the size from the host's record, the window opens in it and
    // enters the window list; the radio mark moves.
    QAction* big = itemIn(frame->menuAt(MenuPlace::QuickOrder), 33132);
    QAction* standard = itemIn(frame->menuAt(MenuPlace::QuickOrder), 33131);
    ASSERT_TRUE(big->isEnabled());
    big->trigger();
    ASSERT_TRUE(pump([&] { return quickWindow() && quickWindow()->isVisible(); }));
    EXPECT_EQ(trading()->bus().quickPanel(), 0);
    EXPECT_FALSE(quickWindow()->standardLayout());
    EXPECT_TRUE(big->isChecked());
    EXPECT_FALSE(standard->isChecked());
    EXPECT_NE(app->windowMenu().commandOf(quickWindow()), 0u);
    QPointer<QWidget> first = quickWindow();

    // Standard: a new window takes the place of the one before.
    standard->trigger();
    ASSERT_TRUE(pump([&] { return !first && quickWindow() && quickWindow()->isVisible(); }));
    EXPECT_EQ(trading()->bus().quickPanel(), 1);
    EXPECT_TRUE(quickWindow()->standardLayout());
    EXPECT_TRUE(standard->isChecked() && !big->isChecked());

    // The order-panel items switch the order-panel size and open the window as well.
    itemIn(frame->menuAt(MenuPlace::OrderPanel), 33116)->trigger();
    ASSERT_TRUE(pump([&] { return trading()->bus().orderPanel() == 0 && quickWindow(); }));
    itemIn(frame->menuAt(MenuPlace::OrderPanel), 33117)->trigger();
    ASSERT_TRUE(pump([&] { return trading()->bus().orderPanel() == 1 && quickWindow(); }));
    EXPECT_TRUE(itemIn(frame->menuAt(MenuPlace::OrderPanel), 33117)->isChecked());

    ordaxis::DlgQuickOrder* quick = quickWindow();
    quick->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/frame-quick-order.png");
}

TEST_F(WaysInTest, BryxSizeItemsOpenTheForeignTicketAndTheLadderWindowInTheirSize)
{
    writeConfigIni("[MenuInfo]\r\nType=BRYX\r\n");
    ASSERT_TRUE(startAssembled());
    ASSERT_TRUE(login());
    ASSERT_TRUE(tradingLogin());
    ordaxis::CCOMOrder* orders = trading()->comOrder();
    ASSERT_NE(orders, nullptr);
    emit frame->menuAt(MenuPlace::Order)->aboutToShow();
    // Each pair: its popup, its standard and big items, the window it opens and its switch.
    const struct {
        MenuPlace popup;
        int standard, big;
        std::function<bool(bool normal)> opened;
        std::function<int()> panelSwitch;
    } pairs[] = {
        {MenuPlace::OrderPanel, 50005, 50006,
         [orders](bool normal) {
             const auto* t = dynamic_cast<ordaxis::DlgForeignOrder*>(orders->foreignTicket());
             return t && t->isVisible() && t->normalSize() == normal;
         },
         [this] { return int(trading()->bus().orderPanel()); }},
        {MenuPlace::QuickOrder, 50007, 50008,
         [orders](bool normal) {
             const auto* w = dynamic_cast<ordaxis::CFuturesOrderDlg*>(orders->futuresWindow());
             return w && w->isVisible() && w->normalSize() == normal;
         },
         [this] { return int(trading()->bus().quickPanel()); }},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.standard);
        QAction* big = itemIn(frame->menuAt(pair.popup), pair.big);
        QAction* standard = itemIn(frame->menuAt(pair.popup), pair.standard);
        ASSERT_TRUE(big && standard);
        ASSERT_TRUE(big->isVisible() && big->isEnabled());
        big->trigger();
        ASSERT_TRUE(pump([&] { return pair.opened(false); }));
        EXPECT_EQ(pair.panelSwitch(), 0);
        EXPECT_TRUE(big->isChecked());
        standard->trigger();
        ASSERT_TRUE(pump([&] { return pair.opened(true); }));
        EXPECT_EQ(pair.panelSwitch(), 1);
        EXPECT_TRUE(standard->isChecked() && !big->isChecked());
    }
}

TEST_F(WaysInTest, TheStrategyButtonOpensNumberedStrategyWindowsThatEnterTheWindowList)
{
    ASSERT_TRUE(startAssembled());
    ASSERT_TRUE(login());
    ASSERT_TRUE(tradingLogin());
    ordaxis::CCOMOrder* orders = trading()->comOrder();
    ASSERT_NE(orders, nullptr);
    basic::Wn_ImageToolBar* bar = frame->toolBars()->toolBar(ToolBarConfig::Main);
    ASSERT_TRUE(bar->buttonAt(bar->CommandToIndex(509))->isEnabled());
    frame->OnCommand(509);
    frame->OnCommand(509);
    ASSERT_EQ(orders->strategyWindows().size(), 2u);
    for (const auto& window : orders->strategyWindows()) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_NE(app->windowMenu().commandOf(window.get()), 0u);
    }
    EXPECT_EQ(trading()->strategyWindows()->currentWindow(), orders->strategyWindows().back().get());
}

TEST_F(WaysInTest, ItemsOpenTheAutomaticOrderMultiAccountSimpleOrderSymbolSearchRelatedGoodsAndPrintSetupWindows)
{
    ASSERT_TRUE(startAssembled());
    ASSERT_TRUE(login());
    ASSERT_TRUE(tradingLogin());
    // The account may use the outside-program interfaces.
    sim.command("frame 17 2 upgrd=2,bact=N,");
    ASSERT_TRUE(pump([this] { return !app->purview().IsBlocked(33188); }));
    ordaxis::CCOMOrder* orders = trading()->comOrder();
    ASSERT_NE(orders, nullptr);

    itemIn(frame->menuAt(MenuPlace::Interfaces), 33188)->trigger();
    ASSERT_TRUE(pump([orders] { return orders->autoOrderWindow() && orders->autoOrderWindow()->isVisible(); }));
    // It enters the window list.
    EXPECT_NE(app->windowMenu().commandOf(orders->autoOrderWindow()), 0u);

    itemIn(frame->menuAt(MenuPlace::Order), 33270)->trigger();
    ASSERT_TRUE(pump([orders] { return orders->accountWindow() && orders->accountWindow()->isVisible(); }));

    // The simple-order window, through the order object's DlgSOrder: made once, shown again.
    itemIn(frame->menuAt(MenuPlace::Order), 32966)->trigger();
    ASSERT_TRUE(pump([orders] { return orders->simpleOrderWindow() && orders->simpleOrderWindow()->isVisible(); }));
    QWidget* simple = orders->simpleOrderWindow();
    simple->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/frame-simple-order.png");
    simple->hide();
    itemIn(frame->menuAt(MenuPlace::Order), 32966)->trigger();
    ASSERT_TRUE(pump([simple] { return simple->isVisible(); }));
    EXPECT_EQ(orders->simpleOrderWindow(), simple);
    simple->hide();

    // The order settings, through the order object's DlgOrderSet.
    itemIn(frame->menuAt(MenuPlace::Order), 33153)->trigger();
    ASSERT_TRUE(pump([orders] { return orders->settingsWindow() && orders->settingsWindow()->isVisible(); }));
    orders->settingsWindow()->hide();

    // After the trading login an order sent with confirmation on (the default) shows its form,
    // made by the window factories the program registers; Cancel sends nothing.
    trading()->SendStockOrder('T', "9A95", "0012345", 1, 0, "2330", 'C', '0', 'B', "590", 1000, "ROD", "LMT", "H", "AT");
    auto form = [this] { return dynamic_cast<QDialog*>(trading()->confirmationOf(ordaxis::kConfirmStock)); };
    ASSERT_TRUE(pump([&] { return form() && form()->isVisible(); }));
    form()->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/frame-stock-form.png");
    form()->reject();
    ASSERT_TRUE(pump([&] { return !form(); }));

    auto* quote = dynamic_cast<quonda::CQuondaCtrl*>(frame->quote()->control());
    ASSERT_NE(quote, nullptr);
    itemIn(frame->menuAt(MenuPlace::Information), 32996)->trigger();
    ASSERT_TRUE(pump([quote] { return quote->findSymbolDlg() && quote->findSymbolDlg()->isVisible(); }));
    EXPECT_TRUE(quote->findSymbolDlg()->edit()->text().isEmpty());
    quote->findSymbolDlg()->hide();

    // The related-goods window: made by its item, listed in the window menu.
    QAction* relatedGoods = itemIn(frame->menuAt(MenuPlace::StockInfo), 32963);
    ASSERT_NE(relatedGoods, nullptr);
    relatedGoods->trigger();
    ASSERT_TRUE(pump([this] { return app->relatedGoods && app->relatedGoods->isVisible(); }));
    EXPECT_NE(app->windowMenu().commandOf(app->relatedGoods.get()), 0u);
    app->relatedGoods->hide();

    bool setupShown = false;
    QTimer::singleShot(0, frame.data(), [&] {
        if (auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget())) {
            setupShown = true;
            dialog->reject();
        }
    });
    itemIn(frame->menuAt(MenuPlace::Print), 57606)->trigger();
    QCoreApplication::processEvents();   // the check has run, whatever happened
    EXPECT_TRUE(setupShown);
}

TEST_F(WaysInTest, PwbReachesTheProblemReportFromItsButtonOnly)
{
    writeConfigIni("[MenuInfo]\r\nType=PWB\r\n");
    ASSERT_TRUE(startAssembled());
    basic::Wn_ImageToolBar* edition = frame->toolBars()->toolBar(ToolBarConfig::Edition);
    ASSERT_GE(edition->CommandToIndex(33207), 0);
    EXPECT_TRUE(edition->buttonAt(edition->CommandToIndex(33207))->isEnabled());
    EXPECT_EQ(frame->action(33207), nullptr);   // no item: its button carries it
}

TEST_F(WaysInTest, ATechnicalAnalysisWindowIsListedActivatedFromTheListAndGoneOnceClosed)
{
    ASSERT_TRUE(startAssembled());
    ASSERT_TRUE(login());
    itemIn(frame->menuAt(MenuPlace::ShowTech), 33166)->trigger();
    QWidget* chart = nullptr;
    ASSERT_TRUE(pump([&] { return (chart = app->GetTemplateFrame(0)) && chart->isVisible(); }));

    basic::ViewMenu& list = app->windowMenu();
    emit list.aboutToShow();
    const unsigned id = list.commandOf(chart);
    ASSERT_NE(id, 0u);
    ASSERT_NE(list.itemOf(id), nullptr);
    EXPECT_EQ(list.itemOf(id)->text(), chart->windowTitle());
    // The frame's own two items stay above the list.
    EXPECT_EQ(list.actions().at(0)->data().toInt(), 32843);
    EXPECT_EQ(list.actions().at(1)->data().toInt(), 32845);

    ASSERT_TRUE(activate(frame));
    list.itemOf(id)->trigger();
    EXPECT_TRUE(pump([chart] { return QApplication::activeWindow() == chart; }));

    chart->close();
    ASSERT_TRUE(pump([this] { return !app->GetTemplateFrame(0) || !app->GetTemplateFrame(0)->isVisible(); }));
    emit list.aboutToShow();
    EXPECT_EQ(list.itemOf(id), nullptr);
    EXPECT_EQ(list.actions().size(), 3);   // the frame's items and their separator
}

namespace {

// The items that open a window or a dialog, walked in each language: the trading windows of
// the Order menu, the symbol search, the watch-list and radar settings, the layout editor and
// the version dialog.
const std::pair<MenuPlace, int> kWindowItems[] = {
    {MenuPlace::System, 40008},     {MenuPlace::Order, 32966},      {MenuPlace::Order, 33153},
    {MenuPlace::Order, 33203},      {MenuPlace::Order, 33270},      {MenuPlace::QuickOrder, 33131},
    {MenuPlace::QuickOrder, 33132}, {MenuPlace::Information, 32996}, {MenuPlace::PortRadar, 32833},
    {MenuPlace::PortRadar, 32835},  {MenuPlace::Layout, 32779},
};

} // namespace

// Every window an item opens, modeless or modal, and the main window itself, in English and
// both Chinese interfaces: no caption wider than its control, no Chinese in the English
// interface, and no control without a caption where another language gives it one.
TEST_F(WaysInTest, EveryWindowAnItemOpensShowsItsCaptionsWholeInOneLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) {
        walk.look(*frame, "main");
        for (const auto& [menu, id] : kWindowItems) {
            QAction* item = itemIn(frame->menuAt(menu), id);
            ASSERT_NE(item, nullptr) << id;
            if (item->isVisible() && item->isEnabled())
                openAndLook(walk, std::to_string(id), [item] { item->trigger(); });
        }
    });
}
