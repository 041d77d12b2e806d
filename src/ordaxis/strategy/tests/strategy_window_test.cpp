// The strategy window against the demo servers: how the COM order object opens and numbers
// the windows, the window's log, the account, commodity and position panel, the quick-symbol
// buttons and the live ladder.
#include "../../order-entry/tests/live_windows_fixture.h"
#include "ordaxis/core/tests/sent_orders.h"

#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/quick_info.h"
#include "ordaxis/strategy/dlg_explain.h"
#include "ordaxis/strategy/dlg_move_close.h"
#include "ordaxis/strategy/dlg_query_stock.h"
#include "ordaxis/strategy/dlg_set_num.h"
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/strategy/register_strategy.h"
#include "ordaxis/strategy/strategy_family.h"
#include "ordaxis/strategy/strategy_log.h"
#include "ordaxis/strategy/strategy_rules.h"

#include "basic/controls/kt_listctrl.h"
#include "quonda/drivers/aux_drivers.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/strategy/strategy_texts.h"
#include "ordaxis/windows/quota_dlg.h"
#include "platform/tests/recording_browser.h"

#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "ordaxis/order-entry/quick_records.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QFile>
#include <QComboBox>
#include <QKeyEvent>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "platform/wnd.h"
#include "platform/tests/recording_browser.h"
#include <QScreen>

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace ordertest;
using namespace ordaxis;

// Fixture for strategy windows on the demo servers. A test gets a window in one of two ways:
// open() asks the COM object as a host program would, which gives out the window number and keeps
// the window in com's list, or the test builds a CDlgStrategyPrice on the stack with family() and
// a number of its own choice. The quick-symbol file has to be written before either, since the
// windows take their buttons from it.
class StrategyWindows : public LiveWindows {
protected:
    void SetUp() override
    {
        // The factories go into the process-wide table before the base set-up runs, so that the
        // control finds the strategy windows registered when family() is looked up on it.
        RegisterStrategyWindows(OrderWindowFactories::process());
        LiveWindows::SetUp();
        COrdaxisApp::instance().loggedIn = true;
        // The market is shared by the tests, and openOnFuture() stops its quotes. Starting them
        // here and again in TearDown keeps a test that ended early from leaving the next one
        // without prices, and so without a ladder.
        market->sim.command("quotes start");
        com.put_OcxHandle(control->GetHandle());
        // A file left by an earlier test would put its symbols on the buttons. Removing a file
        // that does not exist is no error for this call.
        std::filesystem::remove(quickSymPath());
    }
    void TearDown() override
    {
        market->sim.command("quotes start");
        // com is a member and outlives TearDown, while the control goes in the base class's part.
        // It is told first, so that it lets go of the control while that still exists.
        com.ControlGone();
        LiveWindows::TearDown();
    }
    std::string quickSymPath() const { return control->dataRoot() + "Order/QuickSym/QuickSym.dat"; }
    // The recording browser of a page window of the strategy window.
    static platform::testing::RecordingBrowser* pageBrowser(QWidget* page)
    {
        // Null comes back for a page that is no CQuotaDlg and for one whose browser is not the
        // recording kind. The tests that use the result directly therefore create a
        // RecordingBrowserEngine before they open a window.
        auto* dialog = dynamic_cast<CQuotaDlg*>(page);
        return dialog ? dynamic_cast<platform::testing::RecordingBrowser*>(dialog->explorer().browser()) : nullptr;
    }
    // The quick-symbol file of the strategy windows, with these symbols in this order.
    void writeQuickSymbols(const std::vector<const quotesim::USymbol*>& symbols)
    {
        // The folder is created first because the save below writes into it and a new data root
        // need not have it yet.
        std::filesystem::create_directories(control->dataRoot() + "Order/QuickSym");
        ListBase<_KT_QUICKINFO> list;
        for (const quotesim::USymbol* u : symbols) {
            _KT_QUICKINFO* r = list.Add();
            const std::u16string code = platform::toWide(u->code.toStdString());
            std::copy(code.begin(), code.end(), r->Symbol);
            r->mExch = static_cast<std::uint16_t>(u->exch);
            // A symbol without a sub-exchange has a negative number in the simulator; the record's
            // field is unsigned 16 bits, and 0xFFFF stands there for no particular one.
            r->sExch = static_cast<std::uint16_t>(u->sexc < 0 ? 0xFFFF : u->sexc);   // none: any
        }
        // An ASSERT in a helper returns from the helper alone. After a failed save the test is
        // marked as failed, but its next line still runs.
        ASSERT_TRUE(SaveQuickInfoFile(list, platform::toWide(quickSymPath(), platform::CP_UTF8)));
    }
    static std::vector<const quotesim::USymbol*> symbolsOf(quotesim::SymbolKind kind, int exch, std::size_t n)
    {
        // Returns up to n symbols in the market's own order, and fewer when the market has fewer.
        // The pointers lead into the market's list and are not owned by the caller. Tests that
        // take element 0 rely on the demo market having at least one symbol of that kind.
        std::vector<const quotesim::USymbol*> out;
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.kind == kind && u.exch == exch && !u.deleted && out.size() < n)
                out.push_back(&u);
        return out;
    }
    // A future whose contract the data centre knows (its multiplier is a number).
    const quotesim::USymbol* futureWithMultiplier() const
    {
        // The multiplier is not in the simulator's symbol record, so each candidate's handle is
        // put into one driver and asked for it. The finite check refuses a NaN or an infinity, the
        // comparison a zero or a negative number. The first future that passes is taken; with none
        // the result is null, which callers have to check.
        quonda::SymbolAuxDriver symbol;
        symbol.bind(control->quoteSite());
        for (const quotesim::USymbol* u : symbolsOf(quotesim::SymbolKind::Future, 2, 1000)) {
            symbol.put_Handle(quonda::QuoteCtrlGetHInfo(control->quoteSite(), u->exch, 0xFFFF,
                                                        platform::toWide(u->code.toStdString())));
            if (std::isfinite(symbol.get_Bet()) && symbol.get_Bet() > 0)
                return u;
        }
        return nullptr;
    }
    // The control's strategy family (the program's, made through its window table).
    ordaxis::StrategyFamily& family() { return *ordaxis::StrategyFamily::of(*control); }
    CDlgStrategyPrice* open()
    {
        // Handle 0 means that the request was refused, for instance without a login or with five
        // windows open. Otherwise the new window is the last in com's list, which owns it: the
        // caller must not delete it, and a window that was closed leaves the list when the next
        // one opens.
        std::int64_t handle = 0;
        com.DlgStrategyOrder(&handle);
        if (handle == 0 || com.strategyWindows().empty())
            return nullptr;
        return dynamic_cast<CDlgStrategyPrice*>(com.strategyWindows().back().get());
    }
    // The window's quick-symbol button that carries a symbol's name.
    static QAbstractButton* quickButtonOf(CDlgStrategyPrice& w, const quotesim::USymbol& u)
    {
        // The search goes by caption because the position on the buttons is the reverse of the
        // order in the file. If two symbols share a name, the first button with it is returned.
        for (int i = 0; i < CDlgStrategyPrice::kQuickButtons; ++i)
            if (w.quickButton(i)->text() == nameOf(u.name))
                return w.quickButton(i);
        return nullptr;
    }
    // Chooses the symbol with its quick-symbol button and waits for its ladder.
    bool choose(CDlgStrategyPrice& w, const quotesim::USymbol& u)
    {
        // False has two causes: no button carries the symbol's name, or no ladder row came before
        // pump() gave up. On a window that already shows a commodity the old rows can satisfy the
        // wait at once, so a test that switches and needs the new ladder has to ask for more than
        // a row count.
        QAbstractButton* b = quickButtonOf(w, u);
        if (!b)
            return false;
        b->click();
        return pump([&] { return w.ladder().rowCount() > 0; });
    }
    int accountIndexOf(CDlgStrategyPrice& w, char kind) const
    {
        // Each item of the account box carries the address of its account record as an integer,
        // which is cast back here to read the kind. With no account of the kind the result is -1,
        // an index that would clear a combo box's selection, so some tests assert on it first.
        for (int i = 0; i < w.accountBox()->count(); ++i)
            if (reinterpret_cast<const tagSETACCOUNTEVENT*>(w.accountBox()->itemData(i).value<quintptr>())->AccountType == kind)
                return i;
        return -1;
    }
    // A futures position of the window's account in the window's commodity.
    tagSETOPENINTERESTEVENTOPTION& addFuturesPosition(const CDlgStrategyPrice& w, const quotesim::USymbol& u)
    {
        // The record is matched to the window by branch, account and symbol handle, so the window
        // needs its account and its commodity before this is called. Quantities and prices are
        // left to the caller, and the panel shows them after the next ShowPosition().
        tagSETOPENINTERESTEVENTOPTION* r = control->kernel().FuturesPositions.Add();
        r->AccountType = 'F';
        r->mExch = 2;
        r->BranchNo.Assign(w.account()->BranchNo.text());
        r->Account.Assign(w.account()->Account.text());
        r->Symbol.Assign(u.code.constData());
        r->hInfo = w.symbolHandle();
        return *r;
    }
    std::u16string lastBox() const { return boxes.calls().empty() ? u"" : boxes.calls().back().text; }
    // A real-time frame of the demo server with this last price; true once the ladder shows it.
    // The frame goes again while the server has no registration of the symbol yet (one that an
    // earlier window closed is made anew in the background).
    bool pushLast(CDlgStrategyPrice& w, const quotesim::USymbol& u, double price)
    {
        // The comparison is made on the ladder's own text of the price, not on doubles. The frame
        // carries the price as a whole number with two decimals: 123.45 goes out as 12345.
        // Rounding matters, since 0.29 * 100 is a little under 29 in binary and a cut would send
        // 28. Each attempt raises the volume, so that a repeated frame still counts as a newer
        // one. After 60 attempts the result is false.
        const std::u16string text = w.ladder().FormatPrice(price);
        for (int attempt = 0; attempt < 60; ++attempt) {
            market->sim.command("quotes push " + QByteArray::number(u.exch) + " " + u.code + " dec=2 4=" +
                                QByteArray::number(qRound64(price * 100)) + " 8=" + QByteArray::number(++volume));
            if (pump([&] { return w.ladder().lastPriceText() == text; }, 500))
                return true;
        }
        return false;
    }
    // A window on the future with a multiplier, its futures account, its ladder built and the
    // demo's own quotes stopped (the test pushes the prices).
    CDlgStrategyPrice* openOnFuture()
    {
        // The order of the steps matters. The quick-symbol file is written before the window reads
        // it, the futures account is chosen before the commodity, and the quotes are stopped after
        // the ladder has been built, because the ladder needs a price to get its rows. Null is
        // returned as soon as one step fails.
        const quotesim::USymbol* future = futureWithMultiplier();
        if (!future)
            return nullptr;
        chosenFuture = future;
        writeQuickSymbols({future});
        CDlgStrategyPrice* w = open();
        if (!w)
            return nullptr;
        w->OnAccountChange(accountIndexOf(*w, 'F'));
        if (!choose(*w, *future))
            return nullptr;
        market->sim.command("quotes stop");
        // The demo's session table opens its futures on a trading day of its own, not on the
        // test's: the window reads itself inside the session.
        w->setSessionReader([] { return true; });
        // The new session reader takes effect when the timer routine asks it. Calling the routine
        // here spares the test the wait for the window's own timer.
        w->OnTimer();
        return w;
    }
    // A window on the future that sends without confirmations, in touch mode with this
    // quantity; null unless its last price lies three rows or more below the ladder's top.
    CDlgStrategyPrice* touchWindowOnFuture(const QString& quantity, int& lastRow)
    {
        // Rows count downwards from the highest price, so a smaller row is a higher price. With
        // the last price on row 10, row 7 is the level three rows above it; a last price on row 2
        // would leave no such row, and the result is null. lastRow is set once a window has
        // opened, also when null is returned for this reason.
        sendDirectly();
        CDlgStrategyPrice* w = openOnFuture();
        if (!w)
            return nullptr;
        lastRow = w->ladder().RowOfText(w->ladder().lastPriceText());
        if (lastRow < 3)
            return nullptr;
        w->OnKindRadio(kTouchPrice);
        w->quantityEdit()->setText(quantity);
        return w;
    }
    void sendDirectly()
    {
        // The preset is stored first and the message sent second, since the message tells the
        // control to read its presets again. The tests call this before they open their window.
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        control->sendMessage(WM_ORDER_PRESETCHANGED);
    }
    static std::u16string logOf(const CDlgStrategyPrice& w)
    {
        // The file is in code page 950 and is turned into wide text, so positions and sizes taken
        // from the result count characters, not bytes. A file that cannot be opened gives an empty
        // text, in which a search finds nothing.
        QFile f(QString::fromStdString(w.logPath()));
        return f.open(QIODevice::ReadOnly) ? platform::toWide(f.readAll().toStdString(), 950) : std::u16string();
    }
    bool logHas(const CDlgStrategyPrice& w, const QString& part) const
    {
        return logOf(w).find(part.toStdU16String()) != std::u16string::npos;
    }

    // Set by openOnFuture() and null before it. It points into the market's symbol list and names
    // the symbol whose prices the test pushes.
    const quotesim::USymbol* chosenFuture = nullptr;
    int volume = 50000000;   // above any volume the demo reached: a frame is never stale

    CCOMOrder com;
};

TEST_F(StrategyWindows, EveryButtonHasACaptionInEnglishAndInChinese)
{
    const auto stocks = symbolsOf(quotesim::SymbolKind::Stock, 1, 1);
    const auto futures = symbolsOf(quotesim::SymbolKind::Future, 2, 1);
    writeQuickSymbols({stocks[0], futures[0]});
    // The direct-ordering radio is named by the label beside it; the price column's total shows
    // no total.
    const auto uncaptioned = [](const CDlgStrategyPrice& w) {
        // The trailing blank closes the object's name: without it a prefix for a button called
        // kind1 would also hide one called kind10.
        const std::string direct = "QRadioButton " + w.controls().kinds[0]->objectName().toStdString() + " ";
        const std::string priceTotal = "QPushButton " + w.controls().totals.price->objectName().toStdString() + " ";
        std::vector<std::string> found;
        for (const std::string& b : uncaptionedButtons(w))
            if (b.rfind(direct, 0) != 0 && b.rfind(priceTotal, 0) != 0)
                found.push_back(b);
        return found;
    };
    for (const char* language : {"1033", "2052", "1028"}) {
        // The language has to be set before the window is made, because its text tables read it at
        // that moment. Each pass therefore builds a window of its own.
        ScopedUiLanguage ui(language);
        CDlgStrategyPrice w(family(), u"1");
        w.show();
        EXPECT_EQ(uncaptioned(w), std::vector<std::string>()) << language << ", no commodity yet";
        // The last quick record is on the first button: the future, then the stock.
        for (const int quick : {1, 0}) {
            const bool stock = quick == 1;
            const std::uint16_t exch = stock ? 1 : 2;
            w.quickButton(quick)->click();
            // On the second pass the ladder still holds the future's rows, so a row count alone
            // would be true at once. Waiting for the commodity's exchange as well makes sure that
            // the captions checked are those of the stock.
            ASSERT_TRUE(pump([&] { return w.ladder().rowCount() > 0 && w.commodity() && w.commodity()->Exch == exch; }))
                << language;
            EXPECT_EQ(uncaptioned(w), std::vector<std::string>()) << language << (stock ? ", a stock" : ", a future");
            EXPECT_EQ(cutCaptions(w), std::vector<std::string>()) << language << (stock ? ", a stock" : ", a future");
            if (std::string(language) == "1033") {
                // The quick-symbol buttons carry the commodities' own names.
                std::vector<std::string> chinese;
                // A commodity's name comes from the market data and stays Chinese under an English
                // interface. Those buttons and the name label are taken out by their object names,
                // and what remains must be empty.
                for (const std::string& b : chineseCaptionedButtons(w)) {
                    bool quickSymbol = false;
                    for (int i = 0; i < CDlgStrategyPrice::kQuickButtons; ++i)
                        quickSymbol = quickSymbol || b.rfind("QPushButton " + w.quickButton(i)->objectName().toStdString() + " ", 0) == 0;
                    // The commodity's name above the ladder is the commodity's own too.
                    if (!quickSymbol && b.rfind("QLabel " + w.controls().name->objectName().toStdString() + " ", 0) != 0)
                        chinese.push_back(b);
                }
                EXPECT_EQ(chinese, std::vector<std::string>()) << (stock ? "a stock" : "a future");
                shoot(&w, QStringLiteral("strategy_window_english_%1.png").arg(stock ? "stock" : "futures"));
            } else if (stock) {
                shoot(&w, QStringLiteral("strategy_window_%1_stock.png").arg(language));
            }
        }
    }
}

TEST_F(StrategyWindows, TheOneTimeNoticeOpensCentredOnThePlacedWindowAndOnTheScreen)
{
    // The engine has to exist before the window opens, because the notice asks for its browser in
    // the course of opening.
    platform::testing::RecordingBrowserEngine engine;
    ASSERT_TRUE(family().noticeDue()) << "a new control has the notice to show";
    CDlgStrategyPrice* first = open();
    ASSERT_NE(first, nullptr);
    QWidget* notice = first->webPage();
    ASSERT_NE(notice, nullptr) << "the first strategy window opens the notice";
    EXPECT_FALSE(notice->isVisible()) << "no window before its page has loaded";
    // The recording browser loads nothing by itself. The test decides when a page counts as
    // loaded, which makes the hidden state before it something that can be checked.
    pageBrowser(notice)->finishLoading();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(family().noticeDue());
    // The window stands in the middle of the screen; the notice in the middle of the window,
    // not about the corner where the window was made.
    const QRect area = first->screen()->availableGeometry();
    const QRect placed = notice->geometry();
    // The centres may differ by a few pixels, as half of an odd width or height is rounded.
    EXPECT_LE((first->geometry().center() - area.center()).manhattanLength(), 4);
    // On the screen from its top-left corner on, and, along each side where it fits, whole.
    EXPECT_TRUE(area.contains(placed.topLeft())) << placed.x() << "," << placed.y();
    // A notice wider or higher than the screen cannot be centred on the window and stay whole, so
    // each direction is checked when the notice fits in it. Its top-left corner must be on the
    // screen in either case.
    if (placed.width() <= area.width()) {
        EXPECT_LE(std::abs(placed.center().x() - first->geometry().center().x()), 2);
        EXPECT_LE(placed.right(), area.right());
    }
    if (placed.height() <= area.height()) {
        EXPECT_LE(std::abs(placed.center().y() - first->geometry().center().y()), 2);
        EXPECT_LE(placed.bottom(), area.bottom());
    }
    // Both windows are painted into one picture of the screen area. Subtracting the area's corner
    // turns their screen positions into picture positions, which matters when a task bar moves the
    // usable area away from 0,0.
    QImage shot(area.size(), QImage::Format_RGB32);
    shot.fill(QColor(0x30, 0x40, 0x50));
    {
        QPainter painter(&shot);
        painter.drawImage(first->geometry().topLeft() - area.topLeft(), first->grab().toImage());
        painter.drawImage(notice->geometry().topLeft() - area.topLeft(), notice->grab().toImage());
    }
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/strategy_notice_on_screen.png"));
    // Whether the notice is due is kept by the family, not by the window, so a second window of
    // the same control finds it already shown.
    CDlgStrategyPrice* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->webPage(), nullptr) << "once in the control's life";
}

// A help address that cannot load (no server, a blocked host) leaves no empty browser window
// behind the strategy window: the one-time notice nobody asked for goes without a word, a page
// the trader asks for from the help popup is answered with a message over the window that asked.
TEST_F(StrategyWindows, APageThatCannotLoadShowsNoWindowAndTheTraderWhoAskedForItIsTold)
{
    platform::testing::RecordingBrowserEngine engine;
    ASSERT_TRUE(family().noticeDue()) << "a new control has the notice to show";
    CDlgStrategyPrice* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->webPage(), nullptr);
    // Counting the boxes beforehand separates the ones this step causes from those shown while the
    // window was opening.
    const std::size_t shown = boxes.calls().size();
    pageBrowser(w->webPage())->failLoading();
    // The page window goes a moment after its failure, once events have run, so the test waits for
    // the null pointer and does not read it at once.
    ASSERT_TRUE(pump([&] { return w->webPage() == nullptr; }, 5000));
    EXPECT_EQ(boxes.calls().size(), shown) << "the notice was not asked for";

    w->controls().help->click();
    QPushButton* datasheet = w->explain()->instructions();
    ASSERT_NE(datasheet, nullptr);
    datasheet->click();
    ASSERT_NE(w->webPage(), nullptr);
    // The page asked for exists but is still hidden. It is shown after it has loaded, so a failure
    // leaves nothing to take off the screen except the message.
    EXPECT_FALSE(w->webPage()->isVisible());
    pageBrowser(w->webPage())->failLoading();
    ASSERT_TRUE(pump([&] { return w->webPage() == nullptr; }, 5000));
    ASSERT_EQ(boxes.calls().size(), shown + 1);
    EXPECT_EQ(lastBox(), u"無法開啟該頁面，請稍後再試。");

    // Asked for again and loaded: shown over the window.
    datasheet->click();
    // The failed page was dropped, and the click made a new one. The earlier failure must not keep
    // it from loading, and no further message may appear.
    pageBrowser(w->webPage())->finishLoading();
    EXPECT_TRUE(w->webPage()->isVisible());
    EXPECT_EQ(boxes.calls().size(), shown + 1);
}

// Without a page engine nothing can load: the trader who asked is told at once.
TEST_F(StrategyWindows, WithoutAPageEngineAnAskedPageIsAMessageAndTheNoticeNothing)
{
    ASSERT_TRUE(family().noticeDue()) << "a new control has the notice to show";
    CDlgStrategyPrice* w = open();
    ASSERT_NE(w, nullptr);
    // No engine is created in this test, so the window gets no page object at all, not one that
    // fails later. The notice passes in silence and stays without a box.
    EXPECT_EQ(w->webPage(), nullptr);
    const std::size_t shown = boxes.calls().size();
    w->controls().help->click();
    w->explain()->disclaimer()->click();
    EXPECT_EQ(w->webPage(), nullptr);
    ASSERT_EQ(boxes.calls().size(), shown + 1);
    EXPECT_EQ(lastBox(), u"無法開啟該頁面，請稍後再試。");
}

TEST_F(StrategyWindows, SixRequestsOpenFiveAndAClosedWindowsNumberIsGivenOutAgain)
{
    COrdaxisApp::instance().loggedIn = false;
    // The handle starts at -1, so that the 0 afterwards shows that the call itself wrote it on
    // refusal.
    std::int64_t handle = -1;
    com.DlgStrategyOrder(&handle);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(lastBox(), u"登入交易後可使用該功能");
    COrdaxisApp::instance().loggedIn = true;

    CDlgStrategyPrice* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(family().currentWindow(), first);
    // Shown, the native window holds the least size a drag may reach, and the window grows to
    // it from the 700 x 850 it opened at, as the window manager grows it, within the screen.
    ASSERT_NE(first->windowHandle(), nullptr);
    EXPECT_EQ(first->windowHandle()->minimumSize(), CDlgStrategyPrice::kMinTrackSize);
    QCoreApplication::processEvents();
    // The width grows from 700 to the least width of 1100, while the height of 850 already
    // satisfies the minimum and stays.
    EXPECT_EQ(first->size(), QSize(1100, 850));
    EXPECT_TRUE(first->screen()->availableGeometry().contains(first->frameGeometry()));
    CDlgStrategyPrice* second = open();
    // The third window is opened before the second is closed, so number 3 is taken and number 2 is
    // a real gap between numbers in use.
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowNo(), u"2");
    second->close();
    EXPECT_EQ(family().freeNumbers(), std::set<std::u16string>{u"2"});

    CDlgStrategyPrice* again = open();
    ASSERT_NE(again, nullptr);
    // Closing gives the number back at once, but the window object stays in com's list until the
    // next open. First, third and the new one make three.
    EXPECT_EQ(com.strategyWindows().size(), 3u);   // the closed window went
    EXPECT_EQ(again->windowNo(), u"2");
    EXPECT_EQ(again->windowTitle(), QString::fromUtf16(u"搶價策略（洗價記錄 檔案編號 2）"));
    EXPECT_EQ(again->orderTag(), u"2S");
    EXPECT_TRUE(QString::fromStdString(again->logPath()).endsWith("_2.txt"));
    // With 1, 2 and 3 in use and no number free, the next windows count on from the highest: 4 and
    // 5. The request after that meets the limit and gets handle 0 with a message.
    EXPECT_TRUE(family().freeNumbers().empty());
    EXPECT_EQ(open()->windowNo(), u"4");
    EXPECT_EQ(open()->windowNo(), u"5");
    const std::size_t shown = boxes.calls().size();
    handle = -1;
    com.DlgStrategyOrder(&handle);
    EXPECT_EQ(handle, 0);
    ASSERT_EQ(boxes.calls().size(), shown + 1);
    EXPECT_EQ(lastBox(), u"已開啟之視窗達最大上限5組，請關閉其中任一視窗再開啟！");
}

TEST_F(StrategyWindows, EscClosesTheWayTheCloseButtonDoesAndTheLogRecordsIt)
{
    CDlgStrategyPrice w(family(), u"3");
    EXPECT_EQ(w.size(), CDlgStrategyPrice::kInitialSize);
    w.show();
    // The key event goes straight to the window, so the test does not depend on the keyboard
    // focus. The number 3 given at construction must come back as free, as it does after close().
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(family().freeNumbers(), std::set<std::u16string>{u"3"});
    // The day in the file's name is taken from the quote server's clock. The test asks the same
    // clock, so it also holds when the machine's own date is another one.
    const std::string day = platform::toNarrow(ServerTimeText(quonda::QuoteCtrlGetServerTime64(control->quoteSite()), true));
    EXPECT_EQ(w.logPath(), control->dataRoot() + "Order/Record/Record_" + day + "_3.txt");
    const std::u16string text = platform::toWide(readFile(w.logPath()), 950);
    EXPECT_NE(text.find(u"####################<視窗開啟>####################\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"<視窗即將關閉，刪除洗價物件><開始>\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"<視窗即將關閉，刪除洗價物件><結束>\r\n"), std::u16string::npos);
}

TEST_F(StrategyWindows, TheCommoditysMarketPicksTheAccountAndAnAccountOfBothKindsStays)
{
    const auto stocks = symbolsOf(quotesim::SymbolKind::Stock, 1, 1);
    const auto futures = symbolsOf(quotesim::SymbolKind::Future, 2, 1);
    writeQuickSymbols({stocks[0], futures[0]});
    // The account of kind M goes into the kernel's list before the window is made, so that the
    // window's account box contains it.
    tagSETACCOUNTEVENT* both = control->kernel().AccountList.Add();
    both->AccountType = 'M';
    both->BranchNo.Assign("9A95");
    both->Account.Assign("0077777");
    CDlgStrategyPrice w(family(), u"1");
    w.show();
    ASSERT_GE(accountIndexOf(w, 'F'), 0);
    // A futures account is chosen on purpose before the stock: the choice of the stock has to move
    // the window to a securities account of kind T. With kind M, which serves both markets, the
    // same switch must leave the account as it is, in both directions.
    w.OnAccountChange(accountIndexOf(w, 'F'));
    ASSERT_TRUE(choose(w, *stocks[0]));
    EXPECT_EQ(w.account()->AccountType, 'T');
    EXPECT_EQ(w.accountBox()->currentIndex(), accountIndexOf(w, 'T'));
    w.OnAccountChange(accountIndexOf(w, 'M'));
    ASSERT_TRUE(choose(w, *futures[0]));
    EXPECT_EQ(w.account()->AccountType, 'M');
    ASSERT_TRUE(choose(w, *stocks[0]));
    EXPECT_EQ(w.account()->AccountType, 'M');
    EXPECT_EQ(w.controls().name->text(), nameOf(stocks[0]->name));
}

TEST_F(StrategyWindows, TheStockPanelCountsLotsOfAThousandShares)
{
    const auto stocks = symbolsOf(quotesim::SymbolKind::Stock, 1, 1);
    writeQuickSymbols({stocks[0]});
    CDlgStrategyPrice w(family(), u"1");
    w.show();
    w.OnAccountChange(accountIndexOf(w, 'T'));
    ASSERT_TRUE(choose(w, *stocks[0]));
    tagSETOPENINTERESTEVENTSTOCK* r = control->kernel().StockPositions.Add();
    r->AccountType = 'T';
    r->mExch = 1;
    r->BranchNo.Assign(w.account()->BranchNo.text());
    r->Account.Assign(w.account()->Account.text());
    r->Symbol.Assign(stocks[0]->code.constData());
    // The panel counts whole lots: (25000 + 1000) / 1000 = 26. The 999 shares below come to no
    // whole lot and show as two dashes, not as 0.
    r->BuyStockBalanceToday = 25000;   // yesterday's balance
    r->StockMatchSell = 1000;          // bought today
    r->StockMatchPrice = 1;
    r->SecuBalanceYesterday = 999;     // under a lot
    w.ShowPosition();
    EXPECT_EQ(w.controls().cash.left->text(), "26");
    EXPECT_EQ(w.controls().shortSale.left->text(), "--");
    EXPECT_EQ(w.controls().cash.right->text(), "--");
    EXPECT_EQ(w.controls().profit.right->text(), "--");
    EXPECT_NE(w.controls().profit.left->text(), "--");   // (price - cost) x shares while a price is known

    // The trailing close of the same position: six rows, the cash long checked, in board lots.
    r->FinaMatchBuy = 3000;
    // The dialog is built directly here and filled by hand, without the window's checks for the
    // session and for running strategies. Its quantities are in lots too: 3000 shares on margin
    // make 3, and the quantity to close follows the row that is checked.
    CMoveClose dialog(w, *control);
    dialog.FillPositions(*w.account(), *w.commodity());
    dialog.show();
    EXPECT_TRUE(dialog.radio(kCashLong)->isChecked());
    EXPECT_EQ(dialog.rowLabel(kCashLong)->text(), QStringLiteral("買 26 張"));
    EXPECT_EQ(dialog.rowLabel(kTodayMargin)->text(), QStringLiteral("買 3 張"));
    EXPECT_EQ(dialog.rowLabel(kShortSale)->text(), QStringLiteral("賣 -- 張"));
    EXPECT_TRUE(dialog.radio(kTodayShort)->isVisible());
    EXPECT_EQ(dialog.closeQuantity(), 26);
    dialog.radio(kTodayMargin)->click();
    EXPECT_EQ(dialog.closeQuantity(), 3);
    EXPECT_FALSE(dialog.radio(kCashLong)->isChecked());
    shoot(&dialog, "trailing_close_securities.png");
}

TEST_F(StrategyWindows, TheFuturesPanelShowsProfitAndLossTimesTheMultiplier)
{
    // A future whose multiplier is missing would make the expected amount NaN or 0, so the test
    // takes one that has a usable number and fails clearly if there is none.
    const std::vector<const quotesim::USymbol*> futures = {futureWithMultiplier()};
    ASSERT_NE(futures[0], nullptr);
    writeQuickSymbols({futures[0]});
    CDlgStrategyPrice w(family(), u"1");
    w.show();
    w.OnAccountChange(accountIndexOf(w, 'F'));
    ASSERT_TRUE(choose(w, *futures[0]));
    tagSETOPENINTERESTEVENTOPTION* r = &addFuturesPosition(w, *futures[0]);
    r->OILongToday = 3;
    r->OIShortToday = 1;
    r->MatchLongPrice = 100;
    r->MatchShortPrice = 120;
    w.ShowPosition();
    quonda::SymbolAuxDriver symbol;
    ASSERT_TRUE(symbol.bind(control->quoteSite()));
    symbol.put_Handle(w.symbolHandle());
    // The price is read from the position record after ShowPosition(), so that the expected amount
    // uses the same price as the panel, although quotes may still be coming in.
    const double p = r->lastPrice;
    ASSERT_GT(p, 0);
    // The long part earns the rise above its price, the short part the fall below its own. At a
    // price of 110 this is (10 * 3 + 10 * 1) = 40, times the multiplier.
    const double want = ((p - 100) * 3 + (120 - p) * 1) * symbol.get_Bet();
    ASSERT_TRUE(std::isfinite(want));
    EXPECT_EQ(w.controls().profit.left->text().toStdU16String(), KtNumberFormat::FormatFixed(2, want));
    EXPECT_EQ(w.controls().profit.right->text(), w.controls().profit.left->text());   // both show the position's total
    // With a futures commodity the same labels carry other figures: the margin pair shows the long
    // and the short quantity, the left short-sale label the long price, and the left cash label
    // the side, here long because 3 is more than 1.
    EXPECT_EQ(w.controls().margin.left->text(), "3");
    EXPECT_EQ(w.controls().margin.right->text(), "1");
    EXPECT_EQ(w.controls().shortSale.left->text(), "100");
    EXPECT_EQ(w.controls().cash.left->text(), QString::fromUtf16(u"多"));
}

TEST_F(StrategyWindows, QuantitiesStayInsideTheirRange)
{
    const auto futures = symbolsOf(quotesim::SymbolKind::Future, 2, 1);
    const auto options = symbolsOf(quotesim::SymbolKind::Option, 2, 1);
    writeQuickSymbols({futures[0], options[0]});
    // The preset is a four-byte number, and a value of another size counts as absent. The 300 must
    // therefore not become the lower end, which stays at 1.
    const std::uint16_t twoBytes = 300;
    KtRegistry(u"Order\\PreSet").WriteBinary(u"m_ONumDown", &twoBytes, sizeof twoBytes);   // not 4 bytes: ignored
    CDlgStrategyPrice w(family(), u"1");
    w.show();
    w.OnAccountChange(accountIndexOf(w, 'F'));
    ASSERT_TRUE(choose(w, *futures[0]));
    EXPECT_EQ(w.lotMin(), 1);
    EXPECT_EQ(w.lotMax(), 100);
    const std::size_t shown = boxes.calls().size();
    // A refused quantity has two effects: the message names the range, and the edit is set back to
    // the lower end, 1. The upper end belongs to the range and passes.
    EXPECT_FALSE(w.CheckQuantityRange("0"));
    ASSERT_EQ(boxes.calls().size(), shown + 1);
    EXPECT_EQ(lastBox(), u"口數必須在設定範圍內1~100");
    EXPECT_EQ(w.quantityEdit()->text(), "1");
    EXPECT_TRUE(w.CheckQuantityRange("100"));
    ASSERT_TRUE(choose(w, *options[0]));
    EXPECT_EQ(w.lotMax(), 200);
}

TEST_F(StrategyWindows, TheLastTwentyQuickRecordsGetButtonsTheLastOnTheFirst)
{
    // 23 records are more than the buttons can show. Button i carries record 22 - i: button 0 has
    // the newest, number 22, and with twenty buttons the last has number 3, while records 0 to 2
    // get none.
    const auto stocks = symbolsOf(quotesim::SymbolKind::Stock, 1, 23);
    ASSERT_EQ(stocks.size(), 23u);
    writeQuickSymbols(stocks);
    CDlgStrategyPrice w(family(), u"1");
    for (int i = 0; i < CDlgStrategyPrice::kQuickButtons; ++i)
        EXPECT_EQ(w.quickButton(i)->text(), nameOf(stocks[std::size_t(22 - i)]->name)) << i;
}

// With no commodity chosen nothing is loading: the ladder stands empty and no label says it is
// loading, whatever the window's timer and its kind radios do, in every language. The label
// that covers a chosen commodity's ladder until its price comes speaks the user's language.
TEST_F(StrategyWindows, WithoutACommodityTheLadderStandsEmptyAndNothingSaysLoading)
{
    const std::map<std::string, QString> loadingTexts = {
        {"1033", QStringLiteral("Loading...")}, {"2052", QStringLiteral("加载中...")}, {"1028", QStringLiteral("載入中...")}};
    for (const auto& [language, loadingText] : loadingTexts) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language.c_str());
        CDlgStrategyPrice* w = open();
        ASSERT_NE(w, nullptr);
        w->resize(1100, 820);
        auto* loading = w->findChild<QLabel*>(QStringLiteral("loading"));
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->text(), loadingText);
        // The timer and the radio are called directly because both refresh the ladder, and either
        // could bring the label up. The events that follow let a late show take effect before the
        // check.
        w->OnTimer();
        w->OnKindRadio(kNoStrategy);
        QApplication::processEvents();
        EXPECT_FALSE(loading->isVisible());
        EXPECT_TRUE(w->ladder().lastPriceText().empty());
        shoot(w, ("strategy_window_no_commodity_" + language + ".png").c_str());
        w->close();
    }
}

TEST_F(StrategyWindows, ALiveLadderWithAPosition)
{
    const auto futures = symbolsOf(quotesim::SymbolKind::Future, 2, 2);
    const auto stocks = symbolsOf(quotesim::SymbolKind::Stock, 1, 2);
    const quotesim::USymbol* future = futureWithMultiplier();
    ASSERT_NE(future, nullptr);
    writeQuickSymbols({stocks[0], stocks[1], futures[0], futures[1], future});
    CDlgStrategyPrice* w = open();
    ASSERT_NE(w, nullptr);
    w->resize(1100, 820);
    w->OnAccountChange(accountIndexOf(*w, 'F'));
    ASSERT_TRUE(choose(*w, *future));
    tagSETOPENINTERESTEVENTOPTION* r = &addFuturesPosition(*w, *future);
    r->OILongToday = 2;
    // The entry price lies at least five points below the market, so that the long position has a
    // profit to show.
    r->MatchLongPrice = std::floor(w->ladder().lastPrice()) - 5;
    w->ShowPosition();
    // Quotes keep coming: the five levels show on the ladder and the totals count them.
    ASSERT_TRUE(pump([&] { return !w->ladder().fivePrices().empty() && w->ladder().bidTotal() > 0; }));
    const int row = w->ladder().RowOfText(w->ladder().lastPriceText());
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->ladder().markedRow(), row);
    EXPECT_NE(w->controls().profit.left->text(), "--");
    const QImage shot = w->grab().toImage();
    shoot(w, "strategy_window.png");
    EXPECT_FALSE(shot.isNull());
}

TEST_F(StrategyWindows, ATouchBuyAboveTheMarketFiresOnceAndALostLinkClearsTheStrategies)
{
    int lastRow = 0;
    CDlgStrategyPrice* w = touchWindowOnFuture(QStringLiteral("2"), lastRow);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->book().kind, kTouchPrice);
    // Three rows above the last price. A buy on touch waits there for the price to rise to it,
    // which is the direction in which the test then pushes.
    w->OnLadderClick(lastRow - 3, StrategyLadder::kBuyStrategies);
    ASSERT_EQ(w->levels().size(), 1u);
    EXPECT_EQ(w->ladderList()->GetItemText(lastRow - 3, StrategyLadder::kBuyStrategies), QStringLiteral("2"));
    w->resize(1100, 820);
    w->ladder().ScrollRowToCentre(lastRow);
    shoot(w, "strategy_touch_level.png");

    const int before = ordersReceived();
    // One row up is still two rows short of the level, so no order may go. pushLast() returns
    // after the ladder shows the price, and by then the window has dealt with it.
    ASSERT_TRUE(pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(lastRow - 1)));
    EXPECT_EQ(ordersReceived(), before);
    // The log's length is noted between the two prices, so that the search below sees the lines of
    // the firing and none written earlier.
    const std::size_t logged = logOf(*w).size();
    ASSERT_TRUE(pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(lastRow - 3)));
    ASSERT_TRUE(pump([&] { return ordersReceived() == before + 1; }));
    const auto tags = lastOrder();
    EXPECT_EQ(tags.at(13), chosenFuture->code.toStdString());
    EXPECT_EQ(tags.at(17), "B");
    EXPECT_EQ(tags.at(16), "S0") << "a market order";
    EXPECT_EQ(tags.at(181), "MKT");
    EXPECT_EQ(tags.at(101), "IOC");
    // The quantity is compared as a number, so that leading zeros or padding in the message make
    // no difference.
    EXPECT_EQ(std::atoi(tags.at(14).c_str()), 2);
    // The order's tag starts with the window's own tag, its number followed by S: 1S for the first
    // window, as 2S is for the second.
    EXPECT_EQ(tags.at(195).rfind("1SSOTSO", 0), 0u) << tags.at(195);
    // The fire, then the order sent, written once the pass is over.
    const std::u16string log = logOf(*w).substr(logged);
    const std::size_t fired = log.find(u"<策略條件達成><策略：觸價>"), sent = log.find(u"<策略條件達成><觸到價格送單><策略：觸價>");
    ASSERT_NE(fired, std::u16string::npos);
    ASSERT_NE(sent, std::u16string::npos);
    EXPECT_LT(fired, sent);

    // Another level, then the order link drops: the strategies go, and after a new login the
    // price reaching the level sends nothing.
    w->OnLadderClick(lastRow - 5, StrategyLadder::kBuyStrategies);
    ASSERT_FALSE(w->levels().empty());
    sim->dropLinks();
    ASSERT_TRUE(pump([&] { return w->levels().empty(); }));
    EXPECT_TRUE(logHas(*w, QStringLiteral("<清除所有洗價設定>")));
    const std::string id(ordersim::kDemoLoginId);
    ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", sim->port()), 0);
    ASSERT_TRUE(pump([&] { return COrdaxisApp::instance().loggedIn; }));
    ASSERT_TRUE(pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(lastRow - 5)));
    // A check that nothing was sent needs something to wait for. Once all that was sent so far has
    // arrived, an order on its way would already be in the count, which stays at the one from the
    // first level.
    ASSERT_TRUE(sentSoFarArrived());
    EXPECT_EQ(ordersReceived(), before + 1);
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/strategy_touch.txt"));
}

TEST_F(StrategyWindows, AFiredOrderThatCannotGoOutIsLoggedAfterItsFireBeforeItsMessageShows)
{
    int lastRow = 0;
    CDlgStrategyPrice* w = touchWindowOnFuture(QStringLiteral("1"), lastRow);
    ASSERT_NE(w, nullptr);
    // A limit 9999 rows above the level: off the ladder, so the fired order cannot be priced.
    w->controls().tickOffset->setText(QStringLiteral("9999"));
    w->OnSendPriceKind(-1);
    w->OnLadderClick(lastRow - 3, StrategyLadder::kBuyStrategies);
    // The level itself is accepted: the limit price is worked out when the level fires, not when
    // it is placed, so the failure comes up in the firing.
    ASSERT_EQ(w->levels().size(), 1u);

    // What the box sees of the log beyond what it held before the price came.
    const std::size_t logged = logOf(*w).size();
    std::u16string logAtBox;
    // The hook puts itself in front of the fixture's recorder and passes each call on to it, so
    // boxes still records and answers. It reads the log file while the box is up, which shows that
    // the held lines were written before the box began to wait.
    const platform::MessageBoxHook recorder = platform::setMessageBoxHook([&](const platform::MessageBoxCall& call) {
        logAtBox = logOf(*w).substr(logged);
        return recorder(call);
    });
    const int before = ordersReceived();
    const bool reached = pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(lastRow - 3));
    // The old hook is put back before the first ASSERT after the push. An ASSERT leaves the
    // function, and the hook refers to locals that are then gone.
    platform::setMessageBoxHook(recorder);
    ASSERT_TRUE(reached);
    EXPECT_EQ(lastBox().rfind(u"策略委託未送出：買賣：", 0), 0u) << platform::toNarrow(lastBox(), platform::CP_UTF8);
    const std::size_t fired = logAtBox.find(u"<策略條件達成><策略：觸價>"),
                      notSent = logAtBox.find(u"<策略條件達成><策略委託未送出：");
    ASSERT_NE(fired, std::u16string::npos) << "the pass's lines are in the file when the box shows";
    ASSERT_NE(notSent, std::u16string::npos);
    EXPECT_LT(fired, notSent);
    EXPECT_EQ(ordersReceived(), before);
}

TEST_F(StrategyWindows, DirectOrdersFromTheLadderAndTheCancelOfItsRow)
{
    sendDirectly();
    CDlgStrategyPrice* w = openOnFuture();
    ASSERT_NE(w, nullptr);
    const int lastRow = w->ladder().RowOfText(w->ladder().lastPriceText());
    ASSERT_GE(lastRow, 0);
    // Row 0 is the highest price on the ladder. A limit sell there is far above the market, so it
    // stays a working order that can be cancelled.
    const int row = 0;   // a sell at the highest price works
    w->quantityEdit()->setText(QStringLiteral("3"));
    const int before = ordersReceived();
    w->OnLadderClick(row, StrategyLadder::kSellOrders);
    ASSERT_TRUE(pump([&] { return ordersReceived() == before + 1; }));
    const auto tags = lastOrder();
    EXPECT_EQ(tags.at(17), "S");
    EXPECT_EQ(tags.at(181), "LMT");
    EXPECT_EQ(tags.at(101), "ROD");
    EXPECT_EQ(std::atoi(tags.at(14).c_str()), 3);
    // Its report comes back: the row shows the working quantity.
    ASSERT_TRUE(pump([&] { return w->ladderList()->GetItemText(row, StrategyLadder::kSellOrders) == QStringLiteral("3"); }));
    EXPECT_EQ(w->controls().totals.sellOrders->text(), QStringLiteral("3"));
    // Column 8 of another row cancels nothing; of its own row it cancels the order.
    const auto cancelsSent = [&] {
        // A cancel is told from a new order by its content: the body starts with 1=1; and has 6=D;
        // among its fields. The bodies received are counted, so an order that merely left the
        // ladder would not pass for a cancel.
        const auto bodies = sim->receivedBodies();
        return std::count_if(bodies.begin(), bodies.end(), [](const std::string& b) {
            return b.rfind("1=1;", 0) == 0 && b.find(";6=D;") != std::string::npos;
        });
    };
    // The row below has no order of the window. sentSoFarArrived() comes before the count, so a
    // cancel sent by mistake would have reached the server by then.
    w->OnLadderClick(row + 1, StrategyLadder::kSellCancel);
    ASSERT_TRUE(sentSoFarArrived());
    EXPECT_EQ(cancelsSent(), 0);
    EXPECT_EQ(w->ladderList()->GetItemText(row, StrategyLadder::kSellOrders), QStringLiteral("3"));
    w->OnLadderClick(row, StrategyLadder::kSellCancel);
    ASSERT_TRUE(pump([&] { return w->ladderList()->GetItemText(row, StrategyLadder::kSellOrders).isEmpty(); }));
}

TEST_F(StrategyWindows, KindSwitchesAskBeforeClearingAndTheRiskEventNamesTheDayTrade)
{
    sendDirectly();
    CDlgStrategyPrice* w = openOnFuture();
    ASSERT_NE(w, nullptr);
    const int lastRow = w->ladder().RowOfText(w->ladder().lastPriceText());
    w->resize(1100, 820);
    w->OnKindRadio(kOco);
    // Two clicks make one OCO pair, a buy level two rows above the market and a sell level two
    // rows below it. Both cells carry the label A-1, which shows that they belong together.
    w->OnLadderClick(lastRow - 2, StrategyLadder::kBuyStrategies);
    w->OnLadderClick(lastRow + 2, StrategyLadder::kSellStrategies);
    ASSERT_EQ(w->levels().size(), 2u);
    EXPECT_EQ(w->ladderList()->GetItemText(lastRow - 2, StrategyLadder::kBuyStrategies), QStringLiteral("A-1"));
    EXPECT_EQ(w->ladderList()->GetItemText(lastRow + 2, StrategyLadder::kSellStrategies), QStringLiteral("A-1"));
    w->ladder().ScrollRowToCentre(lastRow);
    shoot(w, "strategy_oco_pair.png");
    // Cancel keeps the pair and the OCO radio; OK clears them.
    boxes.setAnswer(platform::IDCANCEL);
    w->OnKindRadio(kTrailingStop);
    EXPECT_EQ(w->book().kind, kOco);
    EXPECT_TRUE(w->controls().kinds[kOco]->isChecked());
    EXPECT_EQ(w->levels().size(), 2u);
    boxes.setAnswer(platform::IDOK);
    w->OnKindRadio(kStopLossTakeProfit);
    EXPECT_EQ(w->book().kind, kStopLossTakeProfit);
    EXPECT_TRUE(w->levels().empty());
    EXPECT_TRUE(w->controls().tradeKinds[1]->isChecked()) << "a futures commodity opens new positions";
    EXPECT_EQ(w->book().positionKind, '0');

    // Entry ticks: 9999 passes, 10000 and a take-profit of 0 are refused in kind 3.
    const std::size_t shown = boxes.calls().size();
    // 10000 is one above the permitted end. The count of boxes rises by one for each refused
    // entry, which is what tells a refusal from an order in the steps below.
    w->controls().stopLoss->setText(QStringLiteral("10000"));
    w->OnLadderClick(lastRow, StrategyLadder::kBidVolume);
    ASSERT_EQ(boxes.calls().size(), shown + 1);
    EXPECT_EQ(lastBox(), u"輸入數量需介於1-9999！");
    w->controls().stopLoss->setText(QStringLiteral("3"));
    w->controls().takeProfit->setText(QStringLiteral("0"));
    w->OnLadderClick(lastRow, StrategyLadder::kBidVolume);
    EXPECT_EQ(boxes.calls().size(), shown + 2);
    w->OnKindRadio(kTrailingStop);
    const int before = ordersReceived();
    // The take-profit edit still holds 0 from the step before. The trailing kind does not read it,
    // so the same click that was refused a moment ago goes through.
    w->OnLadderClick(lastRow, StrategyLadder::kBidVolume);   // kind 4 asks no take-profit
    EXPECT_EQ(boxes.calls().size(), shown + 2);
    // The wait ends on the order or on a message box, whichever comes first, so a refusal by the
    // server does not have to run into the time limit.
    ASSERT_TRUE(pump([&] { return ordersReceived() == before + 1 || boxes.calls().size() > shown + 2; }));

    ActiveEventRecord active;
    active.Type = 520;
    active.Msg.Assign("{\"Risk\":\"2\"}");
    // The record's address travels as a 64-bit number, and the record is a local. It has to be
    // read during the broadcast, and the label is checked directly after it without any events in
    // between.
    control->BroadcastBus(BUS_ORD_ACTIVE, sizeof active, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&active)));
    EXPECT_EQ(w->controls().note->text(), QStringLiteral("可現股當沖先買后賣"));
}

TEST_F(StrategyWindows, AnAcceptedStrategyOrderTurnsTheReadyLightRedAndTheClearingPresetsLeaveTheWindowAlone)
{
    // Presets that make the grid panels empty their commodity, price and quantity after a send.
    KtRegistry preset(u"Order\\PreSet");
    preset.WriteInt(u"m_EmpB", 1);
    preset.WriteInt(u"m_ClearItem", 0);
    const std::uint16_t twoBytes = 7;
    preset.WriteBinary(u"m_FNumUp", &twoBytes, sizeof twoBytes);   // not 4 bytes: the default
    CDlgStrategyPrice* other = open();
    CDlgStrategyPrice* w = open();
    ASSERT_TRUE(other && w);
    ASSERT_EQ(family().currentWindow(), w);
    w->quantityEdit()->setText(QStringLiteral("4"));
    // The light is painted by the window and is no control of its own, so its state is read from
    // the colour at the middle of its rectangle.
    const auto light = [](CDlgStrategyPrice& window) {
        return window.grab().toImage().pixelColor(window.readyLightRect().center());
    };
    EXPECT_EQ(light(*w), QColor(0, 192, 0));

    // A result of 0 and an info that is exactly the accepted one must come together. -1 with AA
    // and 0 with AB leave the light green; 0 with AA turns it red and disables the stop-loss edit.
    struct Case {
        std::int32_t result;
        const char* info;
        bool ready;
    } cases[] = {{-1, "AA", true}, {0, "AB", true}, {0, "AA", false}};
    for (const Case& c : cases) {
        // Each case starts from the ready state, so that its outcome does not rest on the case
        // before it.
        w->EnableStopItems(true);
        w->OnOrderSent(c.result, c.info, true);
        // Both windows are told of the same send. The one that is not the family's current window
        // has to ignore it, or one order would block the strategies of each open window.
        other->OnOrderSent(c.result, c.info, true);   // not the control's current window
        SCOPED_TRACE(c.info + std::to_string(c.result));
        EXPECT_EQ(w->strategyReady(), c.ready);
        EXPECT_EQ(w->controls().stopLoss->isEnabled(), c.ready);
        EXPECT_EQ(light(*w), c.ready ? QColor(0, 192, 0) : QColor(224, 0, 0));
        EXPECT_TRUE(other->strategyReady());
        EXPECT_EQ(w->quantityEdit()->text(), QStringLiteral("4"));
    }
    shoot(w, "strategy_ready_light_red.png");
    // The call returns the presets it read, which shows that clearing is switched on in the
    // registry. The quantity of 4 nevertheless stood through the sends above.
    const CDlgStrategyPrice::AfterSendPresets read = w->ApplyPreSetAfterSend();
    EXPECT_EQ(read.clearOn, 1);
    EXPECT_EQ(read.clearItem, 0);
    EXPECT_EQ(read.lotMin, 1);
    // A report of the window's orders turns it green again.
    w->EnableStopItems(true);
    EXPECT_EQ(light(*w), QColor(0, 192, 0));
}

// Hovers a ladder cell as the mouse would: a move onto it, then the tooltip request.
void hoverLadderCell(CDlgStrategyPrice& w, int row, int column)
{
    // The events go to the viewport, because the cell's rectangle is in its coordinates and a
    // scrolling list receives its mouse there. sendEvent() delivers at once, so the tooltip text
    // can be checked as soon as this returns.
    QWidget* viewport = w.ladderList()->viewport();
    const QPoint at = w.ladderList()->GetSubItemRect(row, column).center();
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
}

TEST_F(StrategyWindows, HoveringAStrategyCellShowsItsOrdersAndOtherCellsShowNothing)
{
    CDlgStrategyPrice* w = openOnFuture();
    ASSERT_NE(w, nullptr);
    const int lastRow = w->ladder().RowOfText(w->ladder().lastPriceText());
    ASSERT_GE(lastRow, 3);
    w->resize(1100, 820);
    w->show();
    w->ladder().ScrollRowToCentre(lastRow);
    w->OnKindRadio(kTouchPrice);
    w->quantityEdit()->setText(QStringLiteral("2"));
    w->OnLadderClick(lastRow - 3, StrategyLadder::kBuyStrategies);
    ASSERT_EQ(w->levels().size(), 1u);

    hoverLadderCell(*w, lastRow - 3, StrategyLadder::kBuyStrategies);
    EXPECT_TRUE(w->levelTooltip().startsWith(QStringLiteral("##策略模式：觸價##\n數量：2\n")));
    EXPECT_TRUE(w->levelTooltip().contains(QStringLiteral("執行買"))) << w->levelTooltip().toStdString();
    EXPECT_FALSE(w->ladderList()->viewport()->toolTip().isEmpty());
    ASSERT_TRUE(pump([] { return QToolTip::isVisible(); }));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("數量：2")));
    // The window with its tooltip where the mouse is, as one picture.
    QImage shot = w->grab().toImage();
    // Qt's tooltip label is a private class, so it is found among the top-level windows by its
    // class name. Its screen position is turned into a position in the window's picture before it
    // is painted.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) {
            QPainter painter(&shot);
            painter.drawPixmap(w->mapFromGlobal(top->pos()), top->grab());
        }
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/strategy_level_tooltip.png"));

    // Any other column, or the sell side of a row without sell strategies: nothing.
    for (int column : {int(StrategyLadder::kPrice), int(StrategyLadder::kBuyOrders), int(StrategyLadder::kSellStrategies)}) {
        // Each of these follows a hover that set a text or left it empty, so the check also covers
        // the clearing: the strategy cell's tooltip must not stay when the mouse moves to another
        // column of the same row.
        hoverLadderCell(*w, lastRow - 3, column);
        EXPECT_TRUE(w->levelTooltip().isEmpty()) << column;
        EXPECT_TRUE(w->ladderList()->viewport()->toolTip().isEmpty()) << column;
    }
    // A strategy deleted while the mouse stays on its cell is not told of any more.
    hoverLadderCell(*w, lastRow - 3, StrategyLadder::kBuyStrategies);
    EXPECT_FALSE(w->levelTooltip().isEmpty());
    w->DeleteAllStrategies();
    // The text is made anew by the second hover over the same cell. It must look at the strategies
    // of that moment and not return what it told before.
    hoverLadderCell(*w, lastRow - 3, StrategyLadder::kBuyStrategies);
    EXPECT_TRUE(w->levelTooltip().isEmpty());
}

TEST_F(StrategyWindows, TheTreePickerAndTheTypedSearchSetACommodityUpAndAPickAsksBeforeClearingStrategies)
{
    CDlgStrategyPrice* w = openOnFuture();
    ASSERT_NE(w, nullptr);
    const std::u16string first = w->commodity()->Symbol;
    const int lastRow = w->ladder().RowOfText(w->ladder().lastPriceText());
    w->OnKindRadio(kTouchPrice);
    w->OnLadderClick(lastRow - 3, StrategyLadder::kBuyStrategies);
    ASSERT_EQ(w->levels().size(), 1u);

    // The tree picker: a futures class, then a row of another commodity.
    const auto pickFromTree = [&] {
        // The click on the tree button opens a modal dialog and does not return until that closes.
        // The work inside the dialog is therefore done by a timer, which the dialog's own event
        // loop keeps running. pickedName may be captured by reference because click() returns
        // before this function does.
        QString pickedName;
        auto* poll = new QTimer(w);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, w, &pickedName] {
            auto* tree = dynamic_cast<DlgOptionTree*>(QApplication::activeModalWidget());
            if (!tree)
                return;
            poll->stop();
            poll->deleteLater();
            tree->classTree()->setCurrentItem(tree->classTree()->topLevelItem(0)->child(0));
            // More than one row is waited for, so that at least one differs from the commodity the
            // window already has. Picking the same one would change nothing and prove nothing.
            if (pump([&] { return tree->symbolList()->count() > 1; }))
                for (int r = 0; r < tree->symbolList()->count(); ++r)
                    if (tree->symbolList()->item(r)->text() != QString::fromStdU16String(w->commodity()->Name)) {
                        tree->symbolList()->setCurrentRow(r);
                        pickedName = tree->symbolList()->item(r)->text();
                        tree->OnPickRow();
                        break;
                    }
            // If the pick did not close the dialog, it is closed through the event queue.
            // Otherwise the modal loop would go on and the click above would not return. The
            // queued call runs after this handler has ended.
            if (tree->isVisible())
                QMetaObject::invokeMethod(tree, &QDialog::close, Qt::QueuedConnection);
        });
        poll->start(10);
        w->controls().treePick->click();
        return pickedName;
    };
    std::size_t shown = boxes.calls().size();
    boxes.setAnswer(platform::IDCANCEL);
    // The name shows that a row was really picked. That the commodity stays is then the work of
    // the Cancel answer, not of a pick that never took place.
    ASSERT_FALSE(pickFromTree().isEmpty());
    ASSERT_EQ(boxes.calls().size(), shown + 1);
    EXPECT_EQ(lastBox(), w->text(36).toStdU16String());
    EXPECT_EQ(w->commodity()->Symbol, first) << "kept: the user keeps the running strategies";
    EXPECT_EQ(w->levels().size(), 1u);

    boxes.setAnswer(platform::IDOK);
    const QString treeName = pickFromTree();
    ASSERT_FALSE(treeName.isEmpty());
    EXPECT_TRUE(w->levels().empty());
    EXPECT_EQ(w->book().kind, kNoStrategy);
    EXPECT_EQ(QString::fromStdU16String(w->commodity()->Name), treeName);
    EXPECT_EQ(w->commodityBox()->currentText(),
              QString::fromStdU16String(w->commodity()->Symbol + u" " + w->commodity()->Name));
    EXPECT_EQ(w->controls().name->text(), treeName);
    EXPECT_EQ(w->symbolHandle(), w->commodity()->hInfo);
    EXPECT_NE(w->quoteRegistration(), 0) << "the picked commodity's quotes are registered for its ladder";

    // The typed search: the code of the first commodity, picked from the list under the box
    // (at once when it is the only match). No strategies run now: nothing is asked.
    shown = boxes.calls().size();
    QLineEdit* typed = w->commodityBox()->lineEdit();
    typed->setText(QString::fromStdU16String(first));
    // setText() does not emit textEdited, which Qt keeps for changes made by the user. The signal
    // is emitted by hand so that the search starts as if the code had been typed.
    emit typed->textEdited(typed->text());
    // Two outcomes are good: a single match is taken at once, or several fill the list. In the
    // second case the row with exactly this code is made current and the list's own message is
    // sent to the window as a pick.
    ASSERT_TRUE(pump([&] { return w->commodity()->Symbol == first || w->symbolList()->list()->topLevelItemCount() > 1; }));
    if (w->commodity()->Symbol != first) {
        EXPECT_TRUE(w->symbolList()->isVisible());
        QTreeWidget* list = w->symbolList()->list();
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(0) == QString::fromStdU16String(first))
                list->setCurrentItem(list->topLevelItem(r));
        platform::sendMessage(w->messageWindow(), WM_SYM_PICKED);
    }
    EXPECT_EQ(w->commodity()->Symbol, first);
    EXPECT_FALSE(w->symbolList()->isVisible());
    EXPECT_EQ(boxes.calls().size(), shown);
    // Going back to the first commodity must not add it a second time.
    EXPECT_EQ(w->commodityBox()->count(), 2) << "both commodities stay in the box's list";
    ASSERT_TRUE(pump([&] { return w->ladder().rowCount() > 0; }));
    EXPECT_NE(w->quoteRegistration(), 0);
}

} // namespace


namespace {

// The Execute of an open trailing close with this tick distance.
void executeTrailingClose(CDlgStrategyPrice& w, const char* ticks)
{
    // The dialog has to be open: moveClose() is null when the window refused it, and the callers
    // assert on that first.
    w.moveClose()->ticksEdit()->setText(QString::fromLatin1(ticks));
    w.moveClose()->executeButton()->click();
}

} // namespace

TEST_F(StrategyWindows, TheTrailingCloseOpensOnlyForAHeldPositionInSessionAndPlacesSplitStops)
{
    CDlgStrategyPrice* w = openOnFuture();
    ASSERT_NE(w, nullptr);
    w->resize(1100, 820);
    // Without a holding there is nothing to close. The same call is made again after each
    // condition changes, so each refusal below has one cause: first no position, then no session,
    // then the user's Cancel.
    w->OnTrailingClose();   // nothing held
    EXPECT_EQ(w->moveClose(), nullptr);
    tagSETOPENINTERESTEVENTOPTION& held = addFuturesPosition(*w, *chosenFuture);
    held.OILongToday = 1234;
    w->ShowPosition();

    w->setSessionReader([] { return false; });
    w->OnTimer();
    w->OnTrailingClose();
    EXPECT_EQ(lastBox(), u"非可交易時段，不開放搶價策略");
    EXPECT_EQ(w->moveClose(), nullptr);
    w->setSessionReader([] { return true; });
    w->OnTimer();
    // OCO levels running and Cancel on the kind question: nothing opens, the pair stays.
    const int lastRow = w->ladder().RowOfText(w->ladder().lastPriceText());
    w->OnKindRadio(kOco);
    w->OnLadderClick(lastRow - 2, StrategyLadder::kBuyStrategies);
    w->OnLadderClick(lastRow + 2, StrategyLadder::kSellStrategies);
    boxes.setAnswer(platform::IDCANCEL);
    w->OnTrailingClose();
    EXPECT_EQ(w->moveClose(), nullptr);
    EXPECT_EQ(w->levels().size(), 2u);
    // OK lets the next click clear the OCO pair and switch the kind. The dialog is then there, no
    // level is left, and the kind is the trailing stop.
    boxes.setAnswer(platform::IDOK);

    QAbstractButton* trailing = w->controls().trailingClose;
    ASSERT_TRUE(trailing->isVisible());
    // The button is clicked through its own method, which would work even under another control.
    // childAt() tells whether a mouse could reach it.
    EXPECT_EQ(w->childAt(trailing->geometry().center()), trailing) << "nothing lies over the button";
    trailing->click();
    CMoveClose* dialog = w->moveClose();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(w->levels().empty());
    EXPECT_EQ(w->book().kind, kTrailingStop);
    EXPECT_TRUE(dialog->radio(kCashLong)->isChecked());
    EXPECT_EQ(dialog->rowLabel(kCashLong)->text(), QStringLiteral("買 1234 口"));
    EXPECT_EQ(dialog->rowLabel(kCashShort)->text(), QStringLiteral("賣 -- 口"));
    EXPECT_FALSE(dialog->radio(kCashShort)->isEnabled());
    EXPECT_FALSE(dialog->rowLabel(kCashShort)->isEnabled());
    EXPECT_FALSE(dialog->radio(kMarginPurchase)->isVisible()) << "the securities rows are hidden";
    shoot(dialog, "trailing_close_futures.png");

    // Ticks out of range and past the ladder's end: a message, the dialog stays.
    const int rows = w->ladder().rowCount();
    // Counted down from the last price, this many ticks lead to the row just past the end: with
    // 400 rows and the last price on row 150, 250 ticks lead to row 400, while the last row is
    // 399.
    const std::string beyond = std::to_string(rows - lastRow);
    for (const char* ticks : {"0", "10000", beyond.c_str()}) {
        const std::size_t before = boxes.calls().size();
        executeTrailingClose(*w, ticks);
        ASSERT_EQ(boxes.calls().size(), before + 1) << ticks;
        EXPECT_TRUE(dialog->isVisible()) << ticks;
    }
    // The loop shows one box for each entry. The last one belongs to the distance past the ladder,
    // so the box before it is the answer to 10000.
    EXPECT_EQ(boxes.calls()[boxes.calls().size() - 2].text, u"輸入數量需介於1-9999！");
    const QString limits = QStringLiteral("商品%1,超過漲跌停價%2-%3!\r\n該策略無法成立。")
                               .arg(w->controls().name->text(),
                                    QString::fromStdU16String(w->ladder().FormatPrice(w->ladder().limitDown())),
                                    QString::fromStdU16String(w->ladder().FormatPrice(w->ladder().limitUp())));
    EXPECT_EQ(QString::fromStdU16String(lastBox()), limits);

    // 1,234 units in orders of at most the quantity range's top: one level two rows below the
    // last price, labels in capitals.
    const int most = w->lotMax();
    ASSERT_GT(most, 1);
    // Division rounded up. With a top of 100 this is (1234 + 99) / 100 = 13 orders: twelve of 100
    // and a last one of 1234 - 1200 = 34. The assertion above keeps the divisor from being 0.
    const std::size_t orders = std::size_t((1234 + most - 1) / most);
    executeTrailingClose(*w, "2");
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(w->levels().size(), 1u);
    const tagSTRATEGYQUICKSYMINFO& level = w->levels()[0];
    EXPECT_EQ(level.Side, 'S');
    // A larger row is a lower price, so the stop of a long position lies at lastRow + 2, two ticks
    // under the market.
    EXPECT_EQ(level.PriceText, w->ladder().FormatPrice(w->ladder().PriceOfRow(lastRow + 2)));
    ASSERT_EQ(level.Orders.size(), orders);
    EXPECT_EQ(level.Orders.front().remaining, most);
    EXPECT_EQ(level.Orders.back().remaining, 1234 - most * int(orders - 1));
    EXPECT_EQ(level.Quantity, 1234);
    EXPECT_EQ(level.Orders[0].label, u"A");
    EXPECT_EQ(level.Orders.back().label, MakeStrategyLabel(int(orders), true));
    w->ladder().ScrollRowToCentre(lastRow);
    shoot(w, "trailing_close_levels.png");
}

TEST_F(StrategyWindows, ATrailingCloseOfAFilledLongFollowsTheMarketAndSellsItOnce)
{
    sendDirectly();
    CDlgStrategyPrice* w = openOnFuture();
    ASSERT_NE(w, nullptr);
    w->quantityEdit()->setText(QStringLiteral("3"));
    const int before = ordersReceived();
    w->controls().marketBuy->click();   // a market buy of 3
    // The position is a real one this time: the demo server fills the buy, and the report brings
    // the 3 into the panel's long quantity. Without it the trailing close would refuse to open.
    ASSERT_TRUE(pump([&] { return w->controls().margin.left->text() == QStringLiteral("3"); })) << "no long position of 3";
    const int row = w->ladder().RowOfText(w->ladder().lastPriceText());
    // The price is about to climb five rows, so there must be room above the starting row.
    ASSERT_GE(row, 6);
    w->OnTrailingClose();
    ASSERT_NE(w->moveClose(), nullptr);
    ASSERT_TRUE(w->moveClose()->radio(kCashLong)->isChecked());
    executeTrailingClose(*w, "2");
    ASSERT_EQ(w->levels().size(), 1u);
    const std::size_t logSize = std::filesystem::file_size(w->logPath());

    // Each new high pulls the stop up with it. At row - 5 the stop stands two rows lower, at row -
    // 3. The count of orders still includes nothing but the opening buy.
    for (int up = 1; up <= 5; ++up)
        ASSERT_TRUE(pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(row - up)));
    ASSERT_EQ(w->levels().size(), 1u);
    EXPECT_EQ(w->levels()[0].PriceText, w->ladder().FormatPrice(w->ladder().PriceOfRow(row - 3)))
        << "the stop follows two rows below the market";
    EXPECT_EQ(ordersReceived(), before + 1);
    // One row down from the high is still one row above the stop, so nothing fires and the stop
    // does not follow the price down. The next push reaches row - 3 and sends the sell.
    ASSERT_TRUE(pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(row - 4)));
    ASSERT_TRUE(pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(row - 3)));
    ASSERT_TRUE(pump([&] { return ordersReceived() == before + 2; }));
    const auto tags = lastOrder();
    EXPECT_EQ(tags.at(17), "S");
    EXPECT_EQ(std::atoi(tags.at(14).c_str()), 3);
    EXPECT_EQ(tags.at(11), "9");
    EXPECT_EQ(tags.at(16), "S0");
    EXPECT_EQ(tags.at(181), "MKT");
    EXPECT_EQ(tags.at(101), "IOC");
    // The price moves away after the sale. A level that had not been removed could fire again
    // here, which the unchanged count rules out.
    ASSERT_TRUE(pushLast(*w, *chosenFuture, w->ladder().PriceOfRow(row - 1)));
    ASSERT_TRUE(sentSoFarArrived());
    EXPECT_EQ(ordersReceived(), before + 2) << "sold once";
    // The trailing moves and the fire are the strategy's own lines; the dialog wrote none.
    EXPECT_GT(std::filesystem::file_size(w->logPath()), logSize);
    EXPECT_FALSE(logHas(*w, QStringLiteral("移動平倉")));
}

TEST_F(StrategyWindows, TheQuantityButtonCaptionsAreEditedForTheWindowOnly)
{
    const QString defaults[] = {"1", "2", "3", "5", "10", "20"};
    CDlgStrategyPrice* w = open();
    ASSERT_NE(w, nullptr);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(w->controls().quantities[i]->text(), defaults[i]);
    w->controls().setQuantities->click();
    CDlgSetNum* editor = w->setNum();
    ASSERT_TRUE(editor->isVisible());
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(editor->captionEdit(i)->text(), defaults[i]);
    // Button 2 is changed from 3 to 7. The caption is also the quantity: the click further down
    // puts the new 7 into the quantity edit.
    editor->captionEdit(2)->setText(QStringLiteral("7"));
    shoot(editor, "quantity_buttons.png");
    editor->applyButton()->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(w->controls().quantities[2]->text(), QStringLiteral("7"));
    w->controls().quantities[2]->click();
    EXPECT_EQ(w->quantityEdit()->text(), QStringLiteral("7"));

    CDlgStrategyPrice* next = open();
    ASSERT_NE(next, nullptr);
    // A window opened after the edit starts with the default captions again, so the change was
    // kept in the first window and not stored for others.
    EXPECT_EQ(next->controls().quantities[2]->text(), QStringLiteral("3"));
}

TEST_F(StrategyWindows, TheHelpPopupOpensBesideItsButtonAndHidesWhenItLosesActivation)
{
    CDlgStrategyPrice* w = open();
    ASSERT_NE(w, nullptr);
    QAbstractButton* help = w->controls().help;
    help->click();
    CDlgExplain* popup = w->explain();
    ASSERT_TRUE(popup->isVisible());
    // The popup's corner is expected at the button's right edge, 5 pixels above its top, both in
    // screen coordinates.
    const QPoint corner = help->mapToGlobal(QPoint(help->width(), 0));
    EXPECT_EQ(popup->frameGeometry().topLeft(), QPoint(corner.x(), corner.y() - 5));
    QApplication::setActiveWindow(popup);
    // Activation reaches the popup through the event loop. It has to be active before it can lose
    // that state, so both changes are waited for.
    ASSERT_TRUE(pump([&] { return popup->isActiveWindow(); }, 5000));
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(pump([&] { return !popup->isVisible(); }, 5000));
}

TEST_F(StrategyWindows, TheHoldingsListShowsTheAccountsFuturesAndAPickSwitchesTheWindow)
{
    const quotesim::USymbol* future = futureWithMultiplier();
    ASSERT_NE(future, nullptr);
    CDlgStrategyPrice* w = open();
    ASSERT_NE(w, nullptr);
    w->OnAccountChange(accountIndexOf(*w, 'F'));
    const std::int64_t handle = quonda::QuoteCtrlGetHInfo(control->quoteSite(), 2, 0xFFFF,
                                                          platform::toWide(future->code.toStdString()));
    // A plain position, one of a combination (a position text with mttype) and one whose
    // commodity is not known yet.
    const auto add = [&](std::int64_t h, char mttype) -> tagSETOPENINTERESTEVENTOPTION& {
        tagSETOPENINTERESTEVENTOPTION* r = control->kernel().FuturesPositions.Add();
        r->AccountType = 'F';
        r->mExch = 2;
        r->BranchNo.Assign(w->account()->BranchNo.text());
        r->Account.Assign(w->account()->Account.text());
        r->Symbol.Assign(future->code.constData());
        r->hInfo = h;
        r->mttype = mttype;
        r->OILongToday = 2;
        return *r;
    };
    // Three positions of one contract that differ in one point each: a plain one, one with mttype
    // 1, and one whose handle is 0. The list leaves out the last until its commodity is known,
    // which gives the count of 2.
    tagSETOPENINTERESTEVENTOPTION& plain = add(handle, char(0xFF));
    add(handle, '1');
    tagSETOPENINTERESTEVENTOPTION& unknown = add(0, char(0xFF));
    CDlgQueryStock* holdings = w->queryStock();
    w->controls().holdings->click();
    ASSERT_TRUE(holdings->isVisible());
    EXPECT_EQ(holdings->list()->count(), 2) << "without the setting every known position is listed";
    // The demo's contracts settle in its first year: expired by the server's date.
    quonda::SymbolAuxDriver symbol;
    ASSERT_TRUE(symbol.bind(control->quoteSite()));
    symbol.put_Handle(handle);
    // Checked beforehand, because the empty list further down rests on it: with the setting at 0,
    // the plain position goes for its past settlement date and the other for its mttype.
    ASSERT_LT(symbol.get_Ldate(), symbol.get_ServerTime64());
    KtRegistry(u"Order\\Link").WriteInt(u"ShowDoubleOrder", 0);
    holdings->Refill();
    EXPECT_EQ(holdings->list()->count(), 0) << "neither the expired contract nor the combination's position";
    const std::uint16_t twoBytes = 0;
    // With a value of the wrong size the setting counts as missing, and the list goes back to
    // showing each position it knows.
    KtRegistry(u"Order\\Link").WriteBinary(u"ShowDoubleOrder", &twoBytes, sizeof twoBytes);   // read as absent

    // The data centre's basics notice: the unknown commodity is looked up, the list refilled.
    platform::QuoteNoticeRecord notice{9, 16, 0, 0};
    const platform::BusEvent e{platform::BUS_QUOTENOTICE, sizeof notice, &notice};
    // The notice is sent to the dialog's own message window. sendMessage() returns after it has
    // been handled, so the locals behind the two pointers last long enough. The lookup writes the
    // handle into the position record itself, and the list then has all 3.
    platform::sendMessage(holdings->messageWindow(), platform::WM_BUSEVENT, 0,
                          static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    EXPECT_EQ(unknown.hInfo, handle);
    EXPECT_EQ(holdings->list()->count(), 3);
    EXPECT_EQ(holdings->list()->item(0)->text().isEmpty(), false);
    shoot(holdings, "holdings.png");

    // 4115 refills from empty; without an account the rows stay.
    control->BroadcastBus(BUS_ORD_RISKLIST2, 0, 0);
    EXPECT_EQ(holdings->list()->count(), 3);
    // Index -1 leaves the window without an account. Refilling must then keep the 3 rows and not
    // empty the list.
    w->accountBox()->setCurrentIndex(-1);
    holdings->FillList();
    EXPECT_EQ(holdings->list()->count(), 3);
    w->OnAccountChange(accountIndexOf(*w, 'F'));

    // The pick has to turn main exchange 12 into 2 for the commodity while it keeps the handle, so
    // that the window asks for the same contract's quotes.
    plain.mExch = 12;   // as the position text may give it
    holdings->list()->setCurrentRow(0);
    holdings->OnPick();
    EXPECT_FALSE(holdings->isVisible());
    ASSERT_NE(w->commodity(), nullptr);
    EXPECT_EQ(w->commodity()->Symbol, platform::toWide(future->code.toStdString()));
    EXPECT_EQ(w->commodity()->Exch, 2) << "main exchange 12 is entered as 2";
    EXPECT_EQ(w->symbolHandle(), handle);
}

TEST_F(StrategyWindows, TheQuickOrderButtonDocksAQuickOrderWindowAtTheLeftEdgeThatFollowsTheWindowUntilTheSecondClick)
{
    const auto stocks = symbolsOf(quotesim::SymbolKind::Stock, 1, 1);
    writeQuickSymbols({stocks[0]});
    CDlgStrategyPrice w(family(), u"1");
    w.show();
    w.move(600, 40);
    w.OnAccountChange(accountIndexOf(w, 'T'));
    QAbstractButton* button = w.controls().quickOrder;
    ASSERT_NE(button, nullptr);
    // The mark on the button is painted by the window, so its colour is read from a picture. The
    // colour of the closed state is kept as a reference and no fixed value is written down.
    const auto markColour = [&] { return w.grab().toImage().pixelColor(w.quickOrderMarkRect().center()); };
    // State 2 stands for no companion and 3 for an open one; the second click must lead back from
    // 3 to 2.
    EXPECT_EQ(w.quickOrderState(), 2);
    const QColor closed = markColour();

    // Logged out, the button does nothing.
    COrdaxisApp::instance().loggedIn = false;
    button->click();
    EXPECT_EQ(w.quickOrder(), nullptr);
    COrdaxisApp::instance().loggedIn = true;

    button->click();
    ASSERT_NE(w.quickOrder(), nullptr);
    DlgQuickOrder& companion = *w.quickOrder();
    EXPECT_TRUE(companion.isVisible());
    EXPECT_TRUE(companion.standardLayout());
    EXPECT_EQ(control->quickOrderWindow(), &companion);
    // QRect::right() is the last pixel inside, one less than left plus width. With the window's
    // frame starting at 600, the companion ends at 599 and the two touch without a gap.
    EXPECT_EQ(companion.frameGeometry().right() + 1, w.frameGeometry().left());
    EXPECT_EQ(companion.frameGeometry().top(), w.frameGeometry().top());
    EXPECT_EQ(w.quickOrderState(), 3);
    EXPECT_NE(markColour(), closed);
    // It follows the window and takes its account and commodity.
    w.move(700, 60);
    EXPECT_EQ(companion.frameGeometry().right() + 1, w.frameGeometry().left());
    EXPECT_EQ(companion.frameGeometry().top(), w.frameGeometry().top());
    // The commodity is chosen after the companion has opened, so the checks below show that a
    // later choice is passed on as well, together with the account.
    ASSERT_TRUE(choose(w, *stocks[0]));
    ASSERT_NE(companion.selectedAccount(), nullptr);
    EXPECT_EQ(companion.selectedAccount()->Account.view(), w.account()->Account.view());
    EXPECT_EQ(companion.tabs()->currentIndex(), 0);
    EXPECT_TRUE(companion.stockPanel()->symbolBox()->currentText().startsWith(QString::fromLatin1(stocks[0]->code)));
    EXPECT_TRUE(pump([&] { return !companion.ladderPrices().empty(); }));
    shoot(&companion, "strategy_quick_order_companion.png");
    shoot(&w, "strategy_with_companion.png");

    // Maximised, the window makes room for the companion at the screen's left edge.
    w.showMaximized();
    // A maximised window would cover the companion. It therefore has to leave that state by
    // itself, which takes a few events: the companion ends at the screen's left edge and the
    // window starts where it stops.
    ASSERT_TRUE(pump([&] { return !w.isMaximized() && companion.frameGeometry().left() == 0; }));
    EXPECT_EQ(w.frameGeometry().left(), companion.frameGeometry().width());

    button->click();
    // The second click destroys the companion and does not just hide it: both the window's pointer
    // and the control's are null afterwards.
    EXPECT_EQ(w.quickOrder(), nullptr);
    EXPECT_EQ(control->quickOrderWindow(), nullptr);
    EXPECT_EQ(w.quickOrderState(), 2);
    EXPECT_EQ(markColour(), closed);
}
