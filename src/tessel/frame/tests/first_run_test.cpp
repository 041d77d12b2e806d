// What a new user meets first: the captions in the interface language, status panes whose texts
// fit, and the program closed from outside (logout, Ctrl+C) as its Exit closes it.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/frame/pane_update.h"
#include "tessel/shell/app_texts.h"
#include "tessel/shell/shutdown_signals.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>

#include <csignal>
#include <cstdlib>
#include <filesystem>

using namespace tessel;
namespace fs = std::filesystem;

namespace {

// Every caption a user reads in the frame's menu bar, toolbars, tray menu and bars.
QStringList captions(CMainFrame& frame)
{
    QStringList all;
    for (QAction* menu : frame.menuBar()->actions()) {
        all << menu->text();
        for (QAction* item : menu->menu()->actions())
            if (!item->isSeparator())
                all << item->text();
    }
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
        all << bar->windowTitle();
        // Names of outside services stay as they are in every language.
        for (QAction* item : bar->actions())
            if (!item->isSeparator() && item->text() != QLatin1String("Corbek"))
                all << item->text();
    }
    for (QAction* item : frame.trayMenu()->actions())
        if (!item->isSeparator())
            all << item->text();
    for (QDockWidget* bar : frame.findChildren<QDockWidget*>())
        all << bar->windowTitle();
    return all;
}

bool hasHan(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

TEST_F(MainFrameTest, MenusToolbarsAndTrayFollowTheInterfaceLanguage)
{
    struct Case {
        const char* language;
        QString system, exit, window;
    };
    const Case cases[] = {
        {"2052", QStringLiteral("系统(&S)"), QStringLiteral("退出(&X)"), QStringLiteral("窗口(&W)")},
        {"1028", QStringLiteral("系統(&S)"), QStringLiteral("結束(&X)"), QStringLiteral("視窗(&W)")},
    };
    for (const Case& c : cases) {
        ::setenv("TESSEL_UI_LANGUAGE", c.language, 1);
        ASSERT_TRUE(startFrame()) << c.language;
        const QStringList all = captions(*frame);
        ASSERT_GE(all.size(), 12) << c.language;
        for (const QString& caption : all)
            EXPECT_TRUE(hasHan(caption)) << c.language << ": " << caption.toStdString();
        QMenu* system = frame->menuBar()->findChild<QMenu*>(QStringLiteral("menuSystem"));
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->title(), c.system);
        EXPECT_EQ(frame->action(ID_APP_EXIT_TRAY)->text(), c.exit);
        EXPECT_EQ(frame->menuAt(MenuPlace::Window)->title(), c.window);
        closeFrame();
        delete frame.data();
        app.reset();
    }
    ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    installQtTexts(1033);
}

TEST_F(MainFrameTest, StatusPanesHoldTheirWidestTextsAndTheRotatingPaneElidesItsLongerOnes)
{
    ASSERT_TRUE(startFrame());
    frame->resize(1280, 800);
    frame->show();
    advance(100);
    basic::KT_StatusBar* bar = frame->panes().bar();
    const QFontMetrics metrics(bar->font());
    KtLangText& texts = frame->msgText();
    const auto fits = [&](int index, int text) {
        const QString shown = QString::fromUtf16(texts.GetText(text));
        return bar->GetItemRect(index).width() - 2 >= metrics.horizontalAdvance(shown);
    };
    for (int text : {MSG_QUOTE_CONNECTING, MSG_QUOTE_WAITING, MSG_QUOTE_LOGIN, MSG_QUOTE_TIMEOUT, MSG_QUOTE_DISCONNECT})
        EXPECT_TRUE(fits(0, text)) << text;
    for (int text : {MSG_ORDER_LOGIN, MSG_ORDER_DISCONNECT, MSG_ORDER_TIMEOUT, MSG_ORDER_OFF})
        EXPECT_TRUE(fits(1, text)) << text;
    EXPECT_TRUE(fits(4, MSG_SUPPLIER));   // the rotating pane, stretched over what the others leave
    EXPECT_GE(bar->GetItemRect(5).width() - 2, metrics.horizontalAdvance(QStringLiteral("23:59:59")));

    // Trading is off in these tests: the pane keeps the red gradient and says why it is red.
    EXPECT_EQ(frame->panes().text(PANE_TRADE_LINK), QStringLiteral("Order: Off"));
    EXPECT_EQ(bar->FindPaneColor(1)->bottomColor, kRed);

    // The rotating pane's long disclaimer does not hold the window wide: at the window's least
    // width the pane still holds the supplier's name and elides the disclaimer.
    frame->resize(frame->minimumSizeHint().width(), 600);
    advance(3000 * 3);
    for (int tick = 0; tick < 3 && !frame->panes().text(PANE_SUPPLIER).startsWith(QStringLiteral("No real-time")); ++tick)
        advance(3000);
    ASSERT_TRUE(frame->panes().text(PANE_SUPPLIER).startsWith(QStringLiteral("No real-time")));
    EXPECT_TRUE(fits(4, MSG_SUPPLIER));
    EXPECT_FALSE(fits(4, MSG_DISCLAIMER));
    const QImage shot = bar->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/status_panes.png")));
}

TEST_F(MainFrameTest, TheLogoIsTheWindowIconAndFillsTheLoginWindowsLogoPlace)
{
    ASSERT_TRUE(startFrame());
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_FALSE(frame->tray()->icon().isNull());
    Dlg_Login* login = frame->session().dialog();
    ASSERT_TRUE(pump([login] { return login->isVisible(); }));
    EXPECT_FALSE(login->windowIcon().isNull());
    const QImage shot = login->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(std::getenv("TESSEL_TEST_SCRATCH")) + "/login_with_logo.png")));
    // The logo is drawn 96 px wide at (10, 15): its top right tile is gold, its ground dark blue.
    const QColor gold = shot.pixelColor(QPoint(10 + 47 * 96 / 64, 15 + 15 * 96 / 64));
    EXPECT_GT(gold.red(), 200);
    EXPECT_GT(gold.green(), 150);
    EXPECT_LT(gold.blue(), 120);
    const QColor ground = shot.pixelColor(QPoint(10 + 8 * 96 / 64, 15 + 8 * 96 / 64));
    EXPECT_LT(ground.red(), 60);
    EXPECT_GT(ground.blue(), ground.red());
}

TEST_F(MainFrameTest, AnEndingSignalClosesAsExitDoesWithoutAskingAndWritesTheMarketCache)
{
    quotesim::SimProcess market;
    ASSERT_TRUE(market.start({"--market"}));
    KtRegistry(u"Tessel\\Link").WriteString(u"Port", QString::number(market.port()).toStdU16String());
    ASSERT_TRUE(startFrame());
    // An application that waits for the basics notes their arrival (notice 9/16).
    app->setUncleanStart(true);
    frame->reopenDocument = [] {};
    ASSERT_TRUE(login());
    ASSERT_TRUE(pump([this] { return app->reloadCountdown > 0; }));
    const fs::path basics = fs::path(app->paths().dataRoot) / "Quote" / "Basics";
    fs::remove_all(basics);
    fs::create_directories(basics);

    ShutdownSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    QObject::connect(&endSignals, &ShutdownSignals::received, frame.data(), [this] { frame->OnShutdownSignal(); });
    frame->setConfirmOnClose(true);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(pump([this] { return frame->destroyed(); }));
    EXPECT_TRUE(boxes.calls().empty());   // no question

    // As Exit: the user's settings and the market cache are written, the link is cut in order.
    EXPECT_TRUE(platform::registry::getValue(KtRegistry(u"Tessel\\UserData").KeyPath(), u"TesselMainFromBar"));
    for (const char* table : {"SInfo.dat", "ExcName.dat", "UpDateLog.dat"}) {   // the market's tables, past their header
        ASSERT_TRUE(fs::exists(basics / table)) << table;
        EXPECT_GT(fs::file_size(basics / table), 56u) << table;
    }
    std::uint8_t offOk = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\Config").ReadByte(u"OffOk", offOk));
    EXPECT_EQ(offOk, 2);
}

} // namespace
