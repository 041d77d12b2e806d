// The compact window over a frame logged in to the demo quote server: its board, settings,
// paging, opacity keys, bus records, recovery and click orders.
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "basic/tests/caption_check.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "platform/dispatch_driver.h"
#include "platform/message_bus.h"
#include "quonda/drivers/quonda_lookup.h"
#include "tessel/classtree/class_node.h"
#include "tessel/compactwin/compact_feature.h"
#include "tessel/compactwin/compact_setup.h"
#include "tessel/compactwin/compact_window.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/watchwin/dlg_det.h"
#include "universe.h"
#include "watch_list_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include <QCheckBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSlider>

#include <cmath>
#include <limits>

using namespace tessel;

namespace {

// A click order as it reaches the trading control's dispatch member: letters and texts.
struct PointCall {
    std::int64_t hInfo = 0;
    char tran = 0, oType = 0, buySell = 0;
    std::string price;
    std::uint32_t qty = 0;
    std::string fordt, prcml;
    char dayTrade = 0;
};

// Stands in for the trading control: records every click order.
class OrderRecorder : public platform::Dispatch {
public:
    OrderRecorder()
    {
        addMethod(ordaxis::ctrl::kPointValueOrder, 9, [this](platform::Args a) {
            const auto text = [](const platform::Variant& v) { return std::string(static_cast<const char*>(v.toPointer())); };
            orders.push_back({a[0].toInt64(), char(a[1].toInt64()), char(a[2].toInt64()), char(a[3].toInt64()),
                              text(a[4]), std::uint32_t(a[5].toInt64()), text(a[6]), text(a[7]), char(a[8].toInt64())});
            return platform::Variant(std::int32_t(0));
        });
    }
    std::vector<PointCall> orders;
};

// Stands in for the click-order bar: a layout and the defaults of each.
class BarRecorder : public ClickOrderBar {
public:
    Defaults GetOrderDefaults() const override { return {buy, !stock, stock ? 1 : 0, size}; }
    bool stockLayout() const override { return stock; }
    void SaveSettings(bool toStock, bool option, int) override
    {
        switches.push_back(toStock ? "stock" : option ? "options" : "futures");
        stock = toStock;
    }
    std::string orderTypeData(int index) const override { return stock ? std::string(1, "02"[index]) : "IOC"; }
    QWidget* widget() override { return &bar; }

    bool buy = true;
    bool stock = true;
    std::uint32_t size = 3;
    std::vector<std::string> switches;
    QWidget bar;
};

class CompactWindowTest : public MainFrameTest {
protected:
    QStringList simArguments() const override { return {"--stocks", "40"}; }
    void SetUp() override
    {
        MainFrameTest::SetUp();
        plugKept(feature);
    }

    Dlg_ZoomOut* compact() const { return feature->window(); }

    // Starts, writes the user's watch lists and logs in; true once the data centre knows 1101.
    bool startLoggedIn()
    {
        if (!startFrame())
            return false;
        writeWatchLists(app->paths().dataRoot, "demo",
                        {{u"Tech", {watchCommodity(u"1101"), watchCommodity(u"1102"), watchCommodity(u"1103")}},
                         {u"Banks", {watchCommodity(u"1104")}}});
        return login() && pump([this] { return watchLists()->watchUserCom().GroupCount() > 0 && handleOf(u"1101") != 0; });
    }
    std::int64_t handleOf(std::u16string_view code, std::uint16_t exch = 1, std::uint16_t sub = 65535)
    {
        quonda::QuondaCommodityLookup lookup(*frame->quote(), frame->auxObject(u"SymbolAux"));
        return lookup.find(watchCommodity(code, exch, sub));
    }
    std::int32_t firstIndex() const { return std::int32_t(platform::DispatchDriver(easyAux()).get(6).toInt64()); }
    std::int32_t boardCount() const { return std::int32_t(platform::DispatchDriver(easyAux()).get(8).toInt64()); }
    platform::Dispatch* easyAux() const { return compact()->easyQuoteAux(); }

    // Picks watch-list groups through the settings dialog.
    void pickGroups(std::initializer_list<int> checked, int pageSize, int seconds)
    {
        compact()->runSetup = [&](DlgZoomOutSetup& setup) {
            for (int i = 0; i < setup.groupList()->count(); ++i)
                setup.groupList()->item(i)->setCheckState(
                    std::find(checked.begin(), checked.end(), i) != checked.end() ? Qt::Checked : Qt::Unchecked);
            setup.pageSizeSlider()->setValue(pageSize);
            setup.secondsSlider()->setValue(seconds);
            setup.OnOK();
            return true;
        };
        compact()->OnCommand(Dlg_ZoomOut::ID_SETTINGS);
    }
    void sendBus(platform::BusEvent& e, platform::HWND from) { app->sendBusEvent(&e, platform::WPARAM(platform::handleToInt(from)), nullptr); }

    CompactWindow* feature = nullptr;
};

} // namespace

TEST_F(CompactWindowTest, WithoutALoginTheCompactWindowIsRefused)
{
    ASSERT_TRUE(startFrame());
    frame->OnCommand(ID_SHOW_COMPACT);
    EXPECT_FALSE(compact()->isVisible());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, frame->msgText().GetText(MSG_NOT_LOGGED_IN));
}

TEST_F(CompactWindowTest, ThePickedWatchListsFillTheBoardWhichPagesOnTheTimer)
{
    ASSERT_TRUE(startLoggedIn());
    frame->show();
    frame->OnCommand(ID_SHOW_COMPACT);
    ASSERT_TRUE(compact()->isVisible());
    EXPECT_FALSE(frame->isVisible()) << "the compact window stands in for the main window";

    // No group picked yet: the two fixed commodities the data centre knows.
    std::vector<std::int64_t> fixed;
    for (auto [code, sub] : {std::pair{u"999999", 0}, std::pair{u"999998", 1}})
        if (const std::int64_t h = handleOf(code, 1, std::uint16_t(sub)))
            fixed.push_back(h);
    ASSERT_FALSE(fixed.empty()) << "the demo market serves the fixed commodities";
    EXPECT_EQ(compact()->shownHandles(), fixed);

    // The settings dialog offers every group but the positions, ticked as picked.
    compact()->runSetup = [this](DlgZoomOutSetup& setup) {
        EXPECT_EQ(setup.groupList()->count(), watchLists()->watchUserCom().GroupCount() - 1);
        EXPECT_EQ(setup.groupList()->item(0)->text(), QStringLiteral("Tech"));
        EXPECT_EQ(setup.groupList()->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(setup.opacitySlider()->minimum(), 10);
        EXPECT_EQ(setup.secondsSlider()->maximum(), 5);
        EXPECT_EQ(setup.pageSizeSlider()->value(), 2);
        EXPECT_TRUE(setup.onTopBox()->isChecked());
        setup.show();
        EXPECT_TRUE(setup.grab().save(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_SCRATCH")) + "/compact_setup.png"));
        return false;
    };
    compact()->OnCommand(Dlg_ZoomOut::ID_SETTINGS);
    EXPECT_EQ(compact()->settings().pageSize, 2) << "cancel changes nothing";

    // Tech picked with five per page: three shown, and the page size lowered to three.
    pickGroups({0}, 5, 0);
    EXPECT_EQ(compact()->shownHandles(),
              (std::vector<std::int64_t>{handleOf(u"1101"), handleOf(u"1102"), handleOf(u"1103")}));
    EXPECT_EQ(boardCount(), 3);
    EXPECT_EQ(compact()->settings().pageSize, 3);
    EXPECT_FALSE(compact()->messageWindow().hasTimer(Dlg_ZoomOut::kPageTimer)) << "0 seconds: no paging";

    // Both groups: the page size stays lowered; paging every 2 s moves the first commodity on.
    pickGroups({0, 1}, 3, 2);
    EXPECT_EQ(compact()->shownHandles().size(), 4u);
    EXPECT_EQ(compact()->settings().pageSize, 3);
    EXPECT_EQ(compact()->messageWindow().timerInterval(Dlg_ZoomOut::kPageTimer), 2000u);
    const std::int32_t before = firstIndex();
    advance(2000);
    EXPECT_NE(firstIndex(), before);
    pickGroups({0, 1}, 3, 0);
    EXPECT_FALSE(compact()->messageWindow().hasTimer(Dlg_ZoomOut::kPageTimer));

    // The board's size gives the window's.
    std::int32_t cx = 0, cy = 0;
    plotrix::EasyQuoteAuxDriver(easyAux()).GetSize(&cx, &cy);
    ASSERT_GT(cx, 0);
    EXPECT_EQ(compact()->size(), QSize(cx, cy));
    EXPECT_EQ(compact()->chart()->geometry(), QRect(0, 0, cx, cy));

    // Let quotes arrive, then keep a picture of the board.
    QElapsedTimer waited;
    waited.start();
    pump([&waited] { return waited.elapsed() > 1500; });
    const QImage shot = compact()->grab().toImage();
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(scratch) + "/compact_window.png"));

    // Hiding empties the board; Recovery brings the main window back in its place.
    compact()->OnCommand(Dlg_ZoomOut::ID_RECOVERY);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(compact()->isVisible());
    EXPECT_EQ(boardCount(), 0);
}

// Alt+Z, Window > "Compact window" and Window > "Main Window" never leave the program without
// a window to come back through: the compact window stays, and without a tray the main window
// is never hidden with nothing in its place.
TEST_F(CompactWindowTest, AHiddenMainWindowAlwaysLeavesAWayBack)
{
    ASSERT_TRUE(startLoggedIn());
    bool tray = false;
    frame->systemTrayAvailable = [&tray] { return tray; };
    frame->showMaximized();
    ASSERT_TRUE(pump([this] { return frame->isVisible(); }));

    frame->OnCommand(ID_SHOW_COMPACT);
    ASSERT_TRUE(compact()->isVisible());
    ASSERT_FALSE(frame->isVisible());
    // The desktop reports the withdrawn main window as no longer minimised (a window manager
    // that never iconified it does): the compact window stays on screen.
    frame->windowHandle()->setWindowStates(Qt::WindowNoState);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(compact()->isVisible()) << "the compact window is the only way back";
    EXPECT_FALSE(frame->isVisible());
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(compact()->grab().save(QString::fromLocal8Bit(scratch) + "/compact_window_after_alt_z.png"));

    // Closing the compact window without a tray brings the main window back.
    compact()->close();
    EXPECT_FALSE(compact()->isVisible());
    EXPECT_TRUE(frame->isVisible());

    // "Main Window" without a tray: nothing could bring it back, so it stays.
    frame->OnCommand(ID_SHOW_MAIN);
    EXPECT_TRUE(frame->isVisible());

    // With a tray it goes to the tray and comes back as it was, maximised.
    tray = true;
    frame->showMaximized();
    frame->OnCommand(ID_SHOW_MAIN);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(compact()->isVisible());
    frame->OnCommand(ID_SHOW_MAIN);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(boxes.calls().empty());
}

// After Alt+Z the desktop may tell the hidden main window's state as it likes: one window
// manager drops "maximised" when it withdraws a window, another keeps it iconic. "Recovery"
// (Alt+X) and closing the compact window, with a tray or without, bring the main window back on
// screen as it was: maximised, and never mapped as an icon that nothing on the desktop restores.
TEST_F(CompactWindowTest, RecoveryAndClosingTheCompactWindowBringTheMainWindowBackAsItWas)
{
    ASSERT_TRUE(startLoggedIn());
    bool tray = false;
    frame->systemTrayAvailable = [&tray] { return tray; };
    frame->showMaximized();
    ASSERT_TRUE(pump([this] { return frame->isVisible(); }));

    // The states the main window has each time it is shown: minimised there means iconic.
    struct ShowStates : QObject {
        std::vector<Qt::WindowStates> seen;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                seen.push_back(static_cast<QWindow*>(o)->windowStates());
            return false;
        }
    } shows;
    frame->windowHandle()->installEventFilter(&shows);

    const struct {
        const char* desktop;
        Qt::WindowStates reported;   // what the desktop says of the withdrawn window
        bool tray;
        bool close;                  // closes the compact window instead of "Recovery"
    } cases[] = {
        {"drops maximised, no tray, Recovery", Qt::WindowNoState, false, false},
        {"drops maximised, no tray, closed", Qt::WindowNoState, false, true},
        {"keeps it iconic, no tray, Recovery", Qt::WindowMinimized, false, false},
        {"keeps it iconic, no tray, closed", Qt::WindowMinimized, false, true},
        {"keeps it iconic, a tray, closed", Qt::WindowMinimized, true, true},
        {"drops maximised, a tray, Recovery", Qt::WindowNoState, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        tray = c.tray;
        frame->OnCommand(ID_SHOW_COMPACT);
        ASSERT_TRUE(compact()->isVisible());
        ASSERT_FALSE(frame->isVisible());
        frame->windowHandle()->setWindowStates(c.reported);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();

        shows.seen.clear();
        if (c.close)
            compact()->close();
        else
            compact()->OnCommand(Dlg_ZoomOut::ID_RECOVERY);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_FALSE(compact()->isVisible());
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_FALSE(frame->isMinimized());
        ASSERT_FALSE(shows.seen.empty());
        EXPECT_FALSE(shows.seen.front() & Qt::WindowMinimized) << "mapped as an icon";
    }
    frame->windowHandle()->removeEventFilter(&shows);
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(frame->grab().save(QString::fromLocal8Bit(scratch) + "/main_window_after_recovery.png"));
    EXPECT_TRUE(boxes.calls().empty());
}

// A window manager withdraws the main window at Alt+Z and drops its maximised size: the window
// comes back at its normal size and the desktop makes it large again only after it is shown. The
// side bars (Catalog above List) come back as the user left them, not squeezed into the normal
// size and grown back by another rule. (The offscreen desktop does not size a maximised window:
// the test is the desktop and gives the window its sizes.)
TEST_F(CompactWindowTest, TheSideBarsKeepTheirSizesThroughAnAltZRoundTrip)
{
    ASSERT_TRUE(startLoggedIn());
    frame->systemTrayAvailable = [] { return false; };
    frame->showMaximized();
    const QSize large(frame->minimumSizeHint().width() + 40, 760);
    frame->resize(large);
    ASSERT_TRUE(pump([&] { return frame->isVisible() && frame->size() == large; }));
    auto* catalog = frame->findChild<QDockWidget*>(QStringLiteral("bar103"));
    auto* list = frame->findChild<QDockWidget*>(QStringLiteral("bar132"));
    ASSERT_TRUE(catalog && list);
    frame->resizeDocks({catalog, list}, {420, 150}, Qt::Vertical);
    advance(100);
    const int catalogHeight = catalog->height(), listHeight = list->height();
    ASSERT_GT(catalogHeight, listHeight + 150) << "the user's split, not an even one";

    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        frame->OnCommand(ID_SHOW_COMPACT);
        ASSERT_FALSE(frame->isVisible());
        // Withdrawn: no longer maximised, back at its normal size.
        frame->windowHandle()->setWindowStates(Qt::WindowNoState);
        frame->resize(large.width(), 420);
        advance(100);
        compact()->OnCommand(Dlg_ZoomOut::ID_RECOVERY);
        ASSERT_TRUE(frame->isVisible());
        ASSERT_EQ(frame->height(), 420) << "shown at the normal size first";
        frame->resize(large);   // then maximised by the desktop
        ASSERT_TRUE(pump([&] { return frame->size() == large; }));
        advance(300);
        EXPECT_NEAR(catalog->height(), catalogHeight, 2);
        EXPECT_NEAR(list->height(), listHeight, 2);
    }
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(frame->grab().save(QString::fromLocal8Bit(scratch) + "/main_window_after_alt_z_round_trips.png"));
}

TEST_F(CompactWindowTest, OnlyTheFramesWatchListRecordsReloadTheBoard)
{
    ASSERT_TRUE(startLoggedIn());
    frame->OnCommand(ID_SHOW_COMPACT);
    pickGroups({0}, 2, 0);
    ASSERT_EQ(compact()->shownHandles().size(), 3u);
    watchLists()->watchUserCom().DeleteSymbol(0, 0);

    _CLASSTREE market;
    market.kind = 0;
    _CLASSTREE watchList;
    watchList.kind = 3;
    platform::BusEvent group{platform::BUS_GROUP, sizeof(_CLASSTREE), &market};
    sendBus(group, frame->busWindow());
    EXPECT_EQ(compact()->shownHandles().size(), 3u) << "a market group is not the window's business";
    group.Data = &watchList;
    MsgWnd stranger{nullptr, nullptr};
    sendBus(group, stranger.handle());
    EXPECT_EQ(compact()->shownHandles().size(), 3u) << "only the main frame is heard";
    sendBus(group, frame->busWindow());
    EXPECT_EQ(compact()->shownHandles().size(), 2u);
}

TEST_F(CompactWindowTest, OpacityKeysStopAtTenAndAHundred)
{
    ASSERT_TRUE(startFrame());
    const struct {
        std::uint32_t start;
        int command;
        std::uint32_t after;
    } cases[] = {{11, Dlg_ZoomOut::ID_LESS_OPAQUE, 10}, {10, Dlg_ZoomOut::ID_LESS_OPAQUE, 10},
                 {99, Dlg_ZoomOut::ID_MORE_OPAQUE, 100}, {100, Dlg_ZoomOut::ID_MORE_OPAQUE, 100},
                 {50, Dlg_ZoomOut::ID_MORE_OPAQUE, 52}};
    for (const auto& c : cases) {
        compact()->settings().opacity = c.start;
        compact()->OnCommand(c.command);
        compact()->OnCommand(c.command);
        EXPECT_EQ(compact()->settings().opacity, c.after) << c.start;
    }
    EXPECT_NEAR(compact()->windowOpacity(), (52 * 255 / 100) / 255.0, 0.002) << "the alpha of the last step";
}

TEST_F(CompactWindowTest, SettingsSurviveTheWindowAndBadStoredValuesKeepTheDefaults)
{
    ASSERT_TRUE(startLoggedIn());
    frame->OnCommand(ID_SHOW_COMPACT);
    pickGroups({1}, 1, 5);
    compact()->settings().opacity = 40;
    compact()->OnCommand(Dlg_ZoomOut::ID_TRADE_MODE);
    const int groups = watchLists()->watchUserCom().GroupCount();
    closeFrame();

    CompactSettings saved;
    saved.Load(app->state(), groups);
    EXPECT_EQ(saved.opacity, 40u);
    EXPECT_EQ(saved.seconds, 5);
    EXPECT_EQ(saved.pageSize, 1);
    EXPECT_EQ(saved.quoteMode, 0);
    ASSERT_EQ(saved.groups.size(), std::size_t(groups));
    EXPECT_EQ(saved.groups[1], 1);
    EXPECT_EQ(saved.groups[0], 0);

    // A value of another size is not taken.
    const std::uint8_t shortTran = 7;
    app->state().saveAuxData(1, u"Tran", CompactSettings::kAuxA, CompactSettings::kAuxB, &shortTran);
    CompactSettings fresh;
    fresh.Load(app->state(), groups + 1);
    EXPECT_EQ(fresh.opacity, 100u);
    EXPECT_EQ(fresh.groups, std::vector<std::int32_t>(std::size_t(groups + 1), 0)) << "another group count";
}

TEST_F(CompactWindowTest, ATradeModeClickSendsTheBarsOrderAndSwitchesAWrongLayoutInTheSameClick)
{
    ASSERT_TRUE(startLoggedIn());
    const quotesim::Universe market;
    QByteArray futureCode;
    for (const quotesim::USymbol& s : market.symbols())
        if (s.kind == quotesim::SymbolKind::Future && futureCode.isEmpty())
            futureCode = s.code;
    std::int64_t future = 0;
    ASSERT_TRUE(pump([&] { return (future = handleOf(QString::fromLatin1(futureCode).toStdU16String(), 2)) != 0; }))
        << "the futures basics arrive";
    const std::int64_t stock = handleOf(u"1101");

    OrderRecorder orders;
    BarRecorder bar;
    compact()->setTradingControl(&orders);
    compact()->setOrderBar(&bar);
    compact()->OnItemCheck(stock, 25.5);
    EXPECT_TRUE(orders.orders.empty()) << "quote mode sends nothing";

    compact()->OnCommand(Dlg_ZoomOut::ID_TRADE_MODE);
    compact()->OnItemCheck(future, 18000);
    ASSERT_EQ(orders.orders.size(), 1u);
    EXPECT_EQ(bar.switches, std::vector<std::string>{"futures"});
    const PointCall& o = orders.orders[0];
    EXPECT_EQ(o.hInfo, future);
    EXPECT_EQ(o.tran, 'T');
    EXPECT_EQ(o.oType, '9');
    EXPECT_EQ(o.buySell, 'B');
    EXPECT_EQ(o.price, "18000.00000000");
    EXPECT_EQ(o.qty, 3u);
    EXPECT_EQ(o.fordt, "IOC");
    EXPECT_EQ(o.prcml, "LMT");
    EXPECT_EQ(o.dayTrade, 'N');

    compact()->OnItemCheck(stock, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(orders.orders.size(), 1u);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, compact()->messageTexts().GetText(1));
    compact()->setOrderBar(nullptr);
}

TEST_F(CompactWindowTest, TheFramesClickBarRidesTheTradeModeAndHandsOverItsDefaults)
{
    ASSERT_TRUE(startLoggedIn());
    const std::int64_t stock = handleOf(u"1101");
    Dlg_Det* bar = feature->orderBar();
    ASSERT_NE(bar, nullptr);
    OrderRecorder orders;
    compact()->setTradingControl(&orders);
    frame->show();
    frame->OnCommand(ID_SHOW_COMPACT);
    ASSERT_TRUE(compact()->isVisible());
    compact()->OnCommand(Dlg_ZoomOut::ID_TRADE_MODE);
    QApplication::setActiveWindow(compact());
    ASSERT_TRUE(pump([&] { return bar->isVisible() && bar->parentWidget() == compact(); }));
    // The main window is away: the bar goes without its step buttons.
    EXPECT_TRUE(bar->compact());
    EXPECT_TRUE(bar->control(Dlg_Det::IDC_PLUS5)->isHidden());
    // The window is as wide as the bar's captions need: Buy, Securities and the order type whole.
    EXPECT_EQ(captioncheck::cutCaptions(*bar), std::vector<std::string>{});
    EXPECT_EQ(captioncheck::cutChoices(*bar), std::vector<std::string>{});
    EXPECT_LE(bar->geometry().right(), compact()->width() - 1);

    static_cast<QAbstractButton*>(bar->control(Dlg_Det::IDC_SELL))->click();
    bar->sizeEdit()->setText("7");
    emit bar->sizeEdit()->textEdited("7");
    compact()->OnItemCheck(stock, 25.5);
    ASSERT_EQ(orders.orders.size(), 1u);
    const PointCall& o = orders.orders[0];
    EXPECT_EQ(o.hInfo, stock);
    EXPECT_EQ(o.tran, 'C');
    EXPECT_EQ(o.oType, '0');
    EXPECT_EQ(o.buySell, 'S');
    EXPECT_EQ(o.qty, 7u);
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    EXPECT_TRUE(compact()->grab().save(QString::fromLocal8Bit(scratch ? scratch : ".") + "/compact_click_bar.png"));

    frame->show();
    EXPECT_FALSE(bar->compact());
}

TEST_F(CompactWindowTest, TheTradingSettingCommandStoresTheChoosersSides)
{
    ASSERT_TRUE(startFrame());
    ASSERT_EQ(app->settings().fieldBs[0].side, 1);
    QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->findChild<QAbstractButton*>(QStringLiteral("1092"))->click();
        chooser->reject();
    });
    frame->OnCommand(33203);
    EXPECT_EQ(app->settings().fieldBs[0].side, 2);
    FieldBsTable stored{};
    ASSERT_TRUE(KtRegistry(u"Tessel\\UserData").ReadBinary(u"FieldBS", stored.data(), sizeof stored));
    EXPECT_EQ(stored[0].side, 2);
}
