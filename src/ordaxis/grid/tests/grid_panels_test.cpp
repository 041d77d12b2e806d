// The grid panels against the demo servers: the login gate, the quantity range and its message,
// the after-send clearing, the side bands, and what the futures and securities panels send
// (recorded at the confirmation, and seen by order-sim when sent at once).
#include "grid_fixture.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/price_decimals.h"
#include "ordaxis/core/tests/sent_orders.h"

#include "basic/controls/wn_button.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace gridtest;

namespace {

// Copies the buffer's view into a std::string, so that EXPECT_EQ against a const char* compares
// the characters and not two pointers, and a failure prints the text.
std::string text(const CharBuf& b)
{
    return std::string(b.view());
}

} // namespace

TEST_F(GridWindow, WithoutTheLoginThePanelsWaitForTheConnectFrame)
{
    // The flag lives in the application object and not in the window, so it is cleared before
    // open() and the window comes up logged out. The connect frame below sets it again.
    COrdaxisApp::instance().loggedIn = false;
    COkCodeDlg& w = open();
    // The two getters return different classes; the casts give the braced list one element type,
    // which the range-for needs.
    for (NineCheckPanel* panel : {static_cast<NineCheckPanel*>(w.securitiesPanel()), static_cast<NineCheckPanel*>(w.futuresPanel())}) {
        EXPECT_FALSE(panel->isEnabled());
        EXPECT_FALSE(panel->item(IDC_LOGIN_TEXT)->isHidden());
    }
    // The braces zero the fields the test does not set. A code of 0 opens the gate: the panel is
    // enabled, its login text hides and the application's flag turns true. A code of -1 disables
    // the panel again.
    ConnectRecord connected{};
    connected.code = 0;
    toPanel(*w.futuresPanel(), BUS_ORD_CONNECT, connected);
    EXPECT_TRUE(w.futuresPanel()->isEnabled());
    EXPECT_TRUE(w.futuresPanel()->item(IDC_LOGIN_TEXT)->isHidden());
    EXPECT_TRUE(COrdaxisApp::instance().loggedIn);
    ConnectRecord gone{};
    gone.code = -1;
    toPanel(*w.futuresPanel(), BUS_ORD_CONNECT, gone);
    EXPECT_FALSE(w.futuresPanel()->isEnabled());
}

TEST_F(GridWindow, TheUnitsStayInTheRangeOfTheSettings)
{
    // Stored before the window opens. If the value were taken, 7 would turn up as one of the
    // bounds checked below; 1 and 100 show that the default range stayed in force.
    KtRegistry(u"Order\\PreSet").WriteWord(u"m_FNumDown", 7);   // 2 bytes: not a value
    COkCodeDlg& w = open();
    w.OnFuturesTab();
    CDlgNineCheckFutures& f = *w.futuresPanel();
    EXPECT_EQ(f.lotRange().min, 1);
    EXPECT_EQ(f.lotRange().max, 100);
    struct Case {
        const char* typed;
        int button;
        const char* after;
    };
    // The result of a step is held within 1 to 100: "0" down gives 1, not -1, and "150" down gives
    // 100, not 149. Inside the range a step moves by one, from 5 to 6 or 4.
    for (const Case c : {Case{"0", IDC_UNITS_UP, "1"}, Case{"0", IDC_UNITS_DOWN, "1"}, Case{"150", IDC_UNITS_UP, "100"},
                         Case{"150", IDC_UNITS_DOWN, "100"}, Case{"", IDC_UNITS_UP, "1"}, Case{"", IDC_UNITS_DOWN, "1"},
                         Case{"5", IDC_UNITS_UP, "6"}, Case{"5", IDC_UNITS_DOWN, "4"}}) {
        // The text is set anew for each case, so no case starts from the number the previous click
        // left.
        f.setItemText(IDC_UNITS, QString::fromLatin1(c.typed));
        click(f, c.button);
        EXPECT_EQ(f.itemText(IDC_UNITS), QString::fromLatin1(c.after)) << c.typed << " " << c.button;
    }
    EXPECT_EQ(CDlgNineCheckBond(*control, nullptr, nullptr).lotRange().max, 499) << "no m_SNumDown: 499";

    // The log grows by one record for each order that gets as far as the confirmation. An
    // unchanged size is therefore how this test and later ones show that a refusal stopped the
    // order before that.
    RecordedOrders log;
    recordOrders(log);
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    enterSymbol(f, future.code);
    f.setItemText(IDC_PRICE, QStringLiteral("100"));
    // 101 is the first number past the upper bound of 100.
    f.setItemText(IDC_UNITS, QStringLiteral("101"));
    click(f, IDC_SEND);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, std::u16string(u"口數必須在設定範圍內1~100"));
    // The refusal puts 1 back in the field, which is why 101 has to be typed again before the next
    // press.
    EXPECT_EQ(f.itemText(IDC_UNITS), QStringLiteral("1"));
    EXPECT_TRUE(log.orders.empty());
    f.setItemText(IDC_UNITS, QStringLiteral("101"));
    // Choosing the close kind does not lift the range by itself. The test has added no position
    // yet, so 101 is refused just as before.
    click(f, CDlgNineCheckFutures::IDC_CLOSE);
    click(f, IDC_SEND);
    EXPECT_TRUE(log.orders.empty()) << "with nothing open, the range holds a close too";
    EXPECT_EQ(boxes.calls().back().text, std::u16string(u"口數必須在設定範圍內1~100"));
    // Closing units pass the range when that much is open.
    const AccountEventList& accounts = control->kernel().AccountList;
    // The position is added for each futures account, so the test does not depend on which one the
    // panel has selected.
    for (int i = 0; i < accounts.GetCount(); ++i) {
        if (accounts.GetAt(i)->AccountType != 'F')
            continue;
        // Add() hands back the new record to fill in place. Branch, account and symbol tie the
        // position to the order that closes it.
        tagSETOPENINTERESTEVENTOPTION* open = control->kernel().FuturesPositions.Add();
        open->BranchNo.Assign(accounts.GetAt(i)->BranchNo.text());
        open->Account.Assign(accounts.GetAt(i)->Account.text());
        open->Symbol.Assign(future.code.constData());
        // Both sides get 101, so the close is covered whichever side it takes. The amount equals
        // the units typed next: closing exactly what is open passes.
        open->OILongToday = open->OIShortToday = 101;
    }
    // The close kind, the commodity and the price are still in place from the sends above; just
    // the units are typed again.
    f.setItemText(IDC_UNITS, QStringLiteral("101"));
    click(f, IDC_SEND);
    // An ASSERT, because the next line reads the first record and an empty log has to end the test
    // here.
    ASSERT_EQ(log.orders.size(), 1u) << "closing units pass the range";
    EXPECT_EQ(log.orders[0].Qty, 101);
    // An empty quantity is an incomplete order.
    f.setItemText(IDC_UNITS, QString());
    // The log stays at one record, and the words are those for an incomplete order instead of the
    // range message.
    click(f, IDC_SEND);
    EXPECT_EQ(log.orders.size(), 1u);
    EXPECT_EQ(boxes.calls().back().text, std::u16string(u"送單條件不全,請檢查"));
}

TEST_F(GridWindow, AfterASendOnlyThePriceIsEmptiedWhenTheSettingsSaySo)
{
    // Both values are stored before the window opens. The checks at the end look at the price, the
    // commodity and the units, so a change that clears too much fails as well as one that clears
    // nothing.
    KtRegistry preset(u"Order\\PreSet");
    preset.WriteInt(u"m_EmpB", 1);
    preset.WriteInt(u"m_ClearItem", 2);
    // Direct sending takes the order to order-sim without a confirmation, so this test counts what
    // the server received instead of reading a log.
    sendDirectly();
    COkCodeDlg& w = open();
    w.OnFuturesTab();
    CDlgNineCheckFutures& f = *w.futuresPanel();
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    enterSymbol(f, future.code);
    f.setItemText(IDC_PRICE, QStringLiteral("100"));
    f.setItemText(IDC_UNITS, QStringLiteral("3"));
    // The count is compared with its own earlier value, so the test needs no particular starting
    // number.
    const int before = ordersReceived();
    click(f, IDC_SEND);
    // The order reaches the server while events are pumped; the fields are read after it has
    // arrived.
    ASSERT_TRUE(pump([&] { return ordersReceived() == before + 1; }));
    EXPECT_EQ(f.itemText(IDC_PRICE), QString());
    EXPECT_EQ(f.itemText(IDC_SYMBOL), QString::fromLatin1(future.code));
    EXPECT_EQ(f.itemText(IDC_UNITS), QStringLiteral("3"));
}

TEST_F(GridWindow, TheBandsTakeTheColoursOfTheActiveSide)
{
    COkCodeDlg& w = open();
    w.OnFuturesTab();
    CDlgNineCheckFutures& f = *w.futuresPanel();
    // The band's middle row at its right end, where no control covers it.
    auto bandPixel = [&](int k) {
        // Grabs the panel anew at each call, so a colour read after a click is that of the panel
        // as painted for the new side.
        const QRect band = f.BandRect(k);
        return f.grab().toImage().pixelColor(band.right() - 2, band.center().y());
    };
    // The panel opens on the buy side, whose three bands are shades of pink. The sell click below
    // turns the same three blue.
    EXPECT_EQ(bandPixel(1), QColor(247, 191, 205));
    EXPECT_EQ(bandPixel(2), QColor(241, 220, 228));
    EXPECT_EQ(bandPixel(3), QColor(253, 238, 242));
    click(f, IDC_SELL_BIG);
    // The big button of the active side is the disabled one, so after a click on sell it is buy
    // that can be pressed.
    EXPECT_TRUE(f.item(IDC_BUY_BIG)->isEnabled());
    EXPECT_FALSE(f.item(IDC_SELL_BIG)->isEnabled());
    EXPECT_EQ(bandPixel(1), QColor(183, 214, 255));
    EXPECT_EQ(bandPixel(2), QColor(215, 232, 255));
    EXPECT_EQ(bandPixel(3), QColor(235, 244, 255));
    EXPECT_EQ(bandPixel(7), QColor(255, 255, 255));
    const QRect b1 = f.BandRect(1), b2 = f.BandRect(2);
    // The step from band to band is an eighth of the span from the top of the buy button to the
    // bottom of the sell button, in whole pixels. QRect::bottom() is the last row inside, hence
    // the 1: rows 0 to 159 are 160 rows and put the bands 20 apart.
    EXPECT_EQ(b2.top() - b1.top(), (f.item(IDC_SELL_BIG)->geometry().bottom() + 1 - f.item(IDC_BUY_BIG)->geometry().top()) / 8);
    // The securities panel paints nine bands, the last white again.
    CDlgNineCheckBond& s = *w.securitiesPanel();
    // The sell click went to the futures panel, so the securities panel still has the pink of the
    // buy side. Its white band is number 8, where that of the futures panel was 7.
    EXPECT_EQ(s.BandColor(7), QColor(247, 191, 205));
    EXPECT_EQ(s.BandColor(8), QColor(255, 255, 255));
}

TEST_F(GridWindow, TheFuturesPanelSendsItsPriceWordsPositionKindsAndSpreads)
{
    RecordedOrders log;
    recordOrders(log);
    COkCodeDlg& w = open();
    w.OnFuturesTab();
    CDlgNineCheckFutures& f = *w.futuresPanel();
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    auto enter = [&] {
        enterSymbol(f, future.code);
    };
    // act sets up the panel once the commodity is in; the members after it are what the sent
    // record must then hold.
    struct Case {
        const char* name;
        std::function<void()> act;
        const char *prcml, *price, *fordt;
        char oType, dayTrade;
    };
    // The market and range buttons send the price codes S0 and T0 with FOK, while a typed price
    // goes as LMT with ROD. oType is '9' when no position button was pressed, '2' for a day trade
    // and '0' for an opening order. "1,234" goes out as 1234, since a comma that groups thousands
    // is dropped.
    const Case cases[] = {
        {"market", [&] { click(f, CDlgNineCheckFutures::IDC_MARKET); }, "MKT", "S0", "FOK", '9', 'N'},
        {"range", [&] { click(f, CDlgNineCheckFutures::IDC_RANGE); }, "MTL", "T0", "FOK", '9', 'N'},
        {"grouped", [&] { f.setItemText(IDC_PRICE, QStringLiteral("1,234")); }, "LMT", "1234", "ROD", '9', 'N'},
        {"day trade",
         [&] {
             f.setItemText(IDC_PRICE, QStringLiteral("99"));   // the future is priced in whole points
             click(f, CDlgNineCheckFutures::IDC_DAYTRADE);
         },
         "LMT", "99", "ROD", '2', 'Y'},
        {"open",
         [&] {
             f.setItemText(IDC_PRICE, QStringLiteral("98"));
             click(f, CDlgNineCheckFutures::IDC_OPEN);
         },
         "LMT", "98", "ROD", '0', 'N'},
    };
    for (const Case& c : cases) {
        w.OnFuturesTab();
        enter();
        c.act();
        // Taken before the press, so the ASSERT below proves that back() is the record of this
        // case and not of an earlier one.
        const std::size_t before = log.orders.size();
        ConfirmationScope besideOpen(*control);   // each case opens its own confirmation
        besideOpen.allowBesideOpen();
        click(f, IDC_SEND);
        ASSERT_EQ(log.orders.size(), before + 1) << c.name;
        const OrderStrRecordEx& o = log.orders.back();
        EXPECT_EQ(text(o.Prcml), c.prcml) << c.name;
        EXPECT_EQ(text(o.Price), c.price) << c.name;
        EXPECT_EQ(text(o.Fordt), c.fordt) << c.name;
        EXPECT_EQ(o.oType, c.oType) << c.name;
        EXPECT_EQ(o.DayTrade, c.dayTrade) << c.name;
        EXPECT_EQ(o.Tran, 'T') << c.name;
        // No case touches the side, so the records carry the buy side the panel starts with.
        EXPECT_EQ(o.BuySell, 'B') << c.name;
        EXPECT_EQ(text(o.Symbol), future.code.toStdString()) << c.name;
        // rfind with position 0 can match at index 0 alone, so this asks whether the text begins
        // with "H".
        EXPECT_EQ(text(o.OrderInfo).rfind("H", 0), 0u) << c.name;
    }
    // ROD after the market word empties the price; IOC keeps it.
    click(f, CDlgNineCheckFutures::IDC_MARKET);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it itself. Index 1 is IOC and index 0 is ROD.
    f.combo(CDlgNineCheckFutures::IDC_TIF)->setCurrentIndex(1);
    emit f.combo(CDlgNineCheckFutures::IDC_TIF)->activated(1);
    EXPECT_EQ(f.itemText(IDC_PRICE), QString::fromUtf16(u"市價"));
    f.combo(CDlgNineCheckFutures::IDC_TIF)->setCurrentIndex(0);
    emit f.combo(CDlgNineCheckFutures::IDC_TIF)->activated(0);
    EXPECT_EQ(f.itemText(IDC_PRICE), QString());

    // A spread on the sell side.
    click(f, CDlgNineCheckFutures::IDC_SPREAD);
    EXPECT_EQ(f.spreadFlag, 1);
    // The commodity is written into the panel without a pick, so no second leg is set, though the
    // second field shows a code. That is why Symbol2 is sent as "--" below: it does not come from
    // the field's text.
    f.symbol.Symbol = QString::fromLatin1(future.code);
    f.symbol.Exch = 2;
    f.setItemText(IDC_SYMBOL, QString::fromLatin1(future.code));
    f.setItemText(CDlgNineCheckFutures::IDC_SYMBOL2, QString::fromLatin1(future.code));
    click(f, IDC_SELL_BIG);
    f.setItemText(IDC_PRICE, QStringLiteral("5"));
    {
        ConfirmationScope besideOpen(*control);
        besideOpen.allowBesideOpen();
        click(f, IDC_SEND);
    }
    const OrderStrRecordEx& spread = log.orders.back();
    // One press of the big sell button sets the side fields of both legs to 'S'.
    EXPECT_EQ(spread.BuySell, 'S');
    EXPECT_EQ(spread.BuySell2, 'S');
    EXPECT_EQ(spread.MtType, '2');
    EXPECT_EQ(spread.FTimes, 1);
    EXPECT_EQ(text(spread.Symbol2), "--") << "no second symbol: the record's empty text";
    // Switching the mode clears the commodity and the price and sets the units to 1.
    f.setItemText(IDC_UNITS, QStringLiteral("7"));
    // The units were set to 7 first, because with 1 already in the field the reset could not be
    // seen.
    click(f, CDlgNineCheckFutures::IDC_SINGLE);
    EXPECT_EQ(f.itemText(IDC_SYMBOL), QString());
    EXPECT_EQ(f.itemText(IDC_PRICE), QString());
    EXPECT_EQ(f.itemText(IDC_UNITS), QStringLiteral("1"));
}

TEST_F(GridWindow, TheSecuritiesPanelSendsSharesPriceWordsAndFixedPrices)
{
    RecordedOrders log;
    recordOrders(log);
    COkCodeDlg& w = open();
    CDlgNineCheckBond& p = *w.securitiesPanel();
    const quotesim::USymbol& stock = stockOf(false);
    // Run before each case to show the securities tab and enter the commodity afresh. A failing
    // ASSERT leaves just the lambda, not the test.
    auto enter = [&] {
        w.OnSecuritiesTab();
        enterSymbol(p, stock.code);
        ASSERT_EQ(p.symbol.Symbol, QString::fromLatin1(stock.code));
    };
    // The expected share counts come from the demo's own data: the helper is bound to the quote
    // site, given the stock's handle and then asked for the unit.
    quonda::SymbolAuxDriver aux;
    aux.bind(control->quoteSite());
    aux.put_Handle(hInfoOf(stock));
    const std::int32_t unit = static_cast<std::int32_t>(aux.get_Unit());
    // With a unit of 0 the expected quantities would be 0 and prove nothing.
    ASSERT_GT(unit, 0);

    struct Case {
        const char* name;
        std::function<void()> act;
        const char *price, *prcml;
        char tran;
        std::int32_t qty;
    };
    // Typed units are multiplied by the commodity's unit, so 3 units of 1000 would go as 3000
    // shares, while an odd lot sends the 3 as it is. "+" becomes the price M0 and stays LMT; "/"
    // becomes S0 with MKT. The fixed price goes as S0 too, so StockPrcml and Tran are what tell it
    // from a market order.
    const Case cases[] = {
        {"regular", [&] { p.setItemText(IDC_PRICE, QStringLiteral("12.5")); }, "12.5", "LMT", 'C', 3 * unit},
        {"odd",
         [&] {
             click(p, CDlgNineCheckBond::IDC_ODD);
             p.setItemText(IDC_PRICE, QStringLiteral("12.5"));
         },
         "12.5", "LMT", 'D', 3},
        {"fixed", [&] { click(p, CDlgNineCheckBond::IDC_FIXED); }, "S0", "LMT", 'F', 3 * unit},
        {"limit up", [&] { p.setItemText(IDC_PRICE, QStringLiteral("+")); }, "M0", "LMT", 'C', 3 * unit},
        {"market", [&] { p.setItemText(IDC_PRICE, QStringLiteral("/")); }, "S0", "MKT", 'C', 3 * unit},
    };
    for (const Case& c : cases) {
        // The limit-up case expects 'C' right after the fixed case sent 'F', so entering again has
        // to bring the panel back to regular lots.
        enter();
        c.act();
        p.setItemText(IDC_UNITS, QStringLiteral("3"));
        const std::size_t before = log.orders.size();
        ConfirmationScope besideOpen(*control);
        besideOpen.allowBesideOpen();
        click(p, IDC_SEND);
        ASSERT_EQ(log.orders.size(), before + 1) << c.name;
        const OrderStrRecordEx& o = log.orders.back();
        EXPECT_EQ(text(o.Price), c.price) << c.name;
        EXPECT_EQ(text(o.StockPrcml), c.prcml) << c.name;
        EXPECT_EQ(o.Tran, c.tran) << c.name;
        EXPECT_EQ(o.Qty, c.qty) << c.name;
        EXPECT_EQ(o.BuySell, 'B') << c.name;
    }
    // The price shortcuts, and a word is never replaced through its own characters.
    enter();
    // The sign replaces the whole text, including the digits typed before it.
    p.setItemText(IDC_PRICE, QStringLiteral("12+"));
    EXPECT_EQ(p.itemText(IDC_PRICE), QString::fromUtf16(u"漲停"));
    p.setItemText(IDC_PRICE, QStringLiteral("/"));
    EXPECT_EQ(p.itemText(IDC_PRICE), QString::fromUtf16(u"市價"));
    // Emerging shares: 1000 a unit whatever the commodity's unit, 10 for a code "AU...".
    p.symbol.sExch = 4;
    p.symbol.Symbol = QStringLiteral("6123");
    // The 77 passed in as the unit would give 231 shares. The emerging stock gives 3 x 1000 = 3000
    // instead, and the code beginning "AU" gives 3 x 10 = 30 for the same call. With 'D' no factor
    // applies and 3 stays 3.
    EXPECT_EQ(p.SharesOf(3, 'C', 77), 3000);
    p.symbol.Symbol = QStringLiteral("AU9001");
    EXPECT_EQ(p.SharesOf(3, 'C', 77), 30);
    EXPECT_EQ(p.SharesOf(3, 'D', 77), 3);
    // The lot kind is set on the two buttons as a pair, one off and one on, because the range
    // asked for next depends on it.
    p.CheckButton(CDlgNineCheckBond::IDC_REGULAR, false);
    p.CheckButton(CDlgNineCheckBond::IDC_ODD, true);
    EXPECT_EQ(p.UnitRange(true).max, 999) << "odd shares of an emerging stock: 999 at the send";
}

// A typed price of 0, none, or below 0 reaches no order form from the securities or the futures
// panel, on either side: each says what is wrong in the words every order window uses. The
// securities panel reads a typed "-" as the limit-down price and shows it so: that order goes out
// as what it is.
TEST_F(GridWindow, APriceOfZeroOrNoneOpensNoOrderFormFromEitherPanelOnEitherSide)
{
    RecordedOrders log;
    recordOrders(log);
    COkCodeDlg& w = open();
    // The base-class reference lets one loop drive both panels; show brings up the panel's own tab
    // before the code is entered.
    struct Panel {
        NineCheckPanel& panel;
        std::function<void()> show;
        QByteArray code;
        bool limitDownWord;   // a typed "-" becomes the limit-down word
    };
    const Panel panels[] = {
        {*w.securitiesPanel(), [&] { w.OnSecuritiesTab(); }, stockOf(false).code, true},
        {*w.futuresPanel(), [&] { w.OnFuturesTab(); }, symbolOf(quotesim::SymbolKind::Future, 2).code, false},
    };
    for (const Panel& p : panels) {
        p.show();
        enterSymbol(p.panel, p.code);
        for (const char* typed : {"0", "", "0.00", "-1"})
            for (const int side : {IDC_BUY, IDC_SELL}) {
                SCOPED_TRACE(p.code.toStdString() + " \"" + typed + "\" " + (side == IDC_BUY ? "buy" : "sell"));
                // The side is chosen before the fields are filled, and the units are a valid 1, so
                // the price is the one thing left to refuse.
                click(p.panel, side);
                p.panel.setItemText(IDC_UNITS, QStringLiteral("1"));
                p.panel.setItemText(IDC_PRICE, QString::fromLatin1(typed));
                // Both counts are needed: a refusal must leave the log as it was and also add a
                // message box, so an order dropped in silence fails the test.
                const std::size_t before = log.orders.size(), asked = boxes.calls().size();
                ConfirmationScope besideOpen(*control);
                besideOpen.allowBesideOpen();
                click(p.panel, IDC_SEND);
                // The minus sign wins over the digit after it: the securities panel turns "-1"
                // into the limit-down word and sends D0, while the futures panel refuses the same
                // text. The string_view makes this a comparison of characters, not of pointers.
                if (p.limitDownWord && std::string_view(typed) == "-1") {
                    EXPECT_EQ(p.panel.itemText(IDC_PRICE), QString::fromUtf16(u"跌停"));
                    ASSERT_EQ(log.orders.size(), before + 1);
                    EXPECT_EQ(text(log.orders.back().Price), "D0");
                    EXPECT_EQ(log.orders.back().BuySell, side == IDC_BUY ? 'B' : 'S');
                    continue;
                }
                EXPECT_EQ(log.orders.size(), before);
                ASSERT_GT(boxes.calls().size(), asked);
                EXPECT_EQ(boxes.calls().back().text, u"請輸入大於0的價格。");
            }
    }
}

// A price finer than the commodity's step reaches no order form from either panel, in words that
// name the step; it goes neither rounded nor as typed. Within the step it goes as typed.
TEST_F(GridWindow, APriceFinerThanTheCommoditysStepIsRefusedOnEitherPanel)
{
    RecordedOrders log;
    recordOrders(log);
    COkCodeDlg& w = open();
    // finer has one decimal more than the commodity's prices and within has just as many: 21.555
    // against 21.55 with 2 decimals, 17000.5 against 17000 with none.
    struct Panel {
        NineCheckPanel& panel;
        std::function<void()> show;
        QByteArray code;
        const char* finer;
        const char* within;
        int decimals;   // of the commodity's prices
    };
    const Panel panels[] = {
        {*w.securitiesPanel(), [&] { w.OnSecuritiesTab(); }, stockOf(false).code, "21.555", "21.55", 2},
        {*w.futuresPanel(), [&] { w.OnFuturesTab(); }, symbolOf(quotesim::SymbolKind::Future, 2).code, "17000.5", "17000", 0},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.code.toStdString());
        p.show();
        enterSymbol(p.panel, p.code);
        click(p.panel, IDC_BUY);
        p.panel.setItemText(IDC_UNITS, QStringLiteral("1"));
        p.panel.setItemText(IDC_PRICE, QString::fromLatin1(p.finer));
        const std::size_t before = log.orders.size(), asked = boxes.calls().size();
        ConfirmationScope besideOpen(*control);
        besideOpen.allowBesideOpen();
        click(p.panel, IDC_SEND);
        EXPECT_EQ(log.orders.size(), before);
        ASSERT_GT(boxes.calls().size(), asked);
        // The expected words are built from the number of decimals, so a message that named the
        // other commodity's step would fail.
        EXPECT_EQ(boxes.calls().back().text, FinerPriceText(p.decimals));
        // The refused text stays in the field. The second press differs from the first in the
        // price alone, so the price is what let the order through.
        EXPECT_EQ(p.panel.itemText(IDC_PRICE), QString::fromLatin1(p.finer));
        p.panel.setItemText(IDC_PRICE, QString::fromLatin1(p.within));
        click(p.panel, IDC_SEND);
        ASSERT_EQ(log.orders.size(), before + 1);
        EXPECT_EQ(text(log.orders.back().Price), p.within);
    }
}

// Units or a price typed as no number reach no order form from either panel, in English and in
// simplified Chinese: the field keeps the text ("1.5" is never read as 15 or 1, "7,0" never as 70)
// and the refusal is the order check's, in the module's message caption, as every order window
// says it.
TEST_F(GridWindow, UnitsOrAPriceThatIsNoNumberAreRefusedWholeInTheWordsOfEveryOrderWindow)
{
    RecordedOrders log;
    recordOrders(log);
    for (const char* language : {"1033", "2052"}) {
        // Set before open(), so the window is built in this language. The object outlives the
        // close() at the end of the pass, so the window is closed before the setting ends.
        ordaxistest::ScopedUiLanguage ui(language);
        COkCodeDlg& w = open();
        struct Panel {
            NineCheckPanel& panel;
            std::function<void()> show;
            QByteArray code;
        };
        // Built again in each pass, as the references and closures belong to the window just
        // opened.
        const Panel panels[] = {
            {*w.securitiesPanel(), [&] { w.OnSecuritiesTab(); }, stockOf(false).code},
            {*w.futuresPanel(), [&] { w.OnFuturesTab(); }, symbolOf(quotesim::SymbolKind::Future, 2).code},
        };
        const std::u16string caption = COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption);
        struct Case {
            int field;
            const char* typed;
            OrderCheck refusal;
        };
        // Units refuse a point, a sign, an exponent and a comma alike. As a price "7,0" is refused
        // although the futures panel took "1,234" in the test above: its comma does not set off
        // three digits. A price that cannot be read shares the refusal PriceNotAboveZero.
        const Case cases[] = {
            {IDC_UNITS, "1.5", OrderCheck::LotsNotANumber}, {IDC_UNITS, "-3", OrderCheck::LotsNotANumber},
            {IDC_UNITS, "1e2", OrderCheck::LotsNotANumber}, {IDC_UNITS, "7,0", OrderCheck::LotsNotANumber},
            {IDC_PRICE, "7,0", OrderCheck::PriceNotAboveZero}, {IDC_PRICE, "1e2", OrderCheck::PriceNotAboveZero},
        };
        for (const Panel& p : panels) {
            p.show();
            enterSymbol(p.panel, p.code);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(language) + " " + p.code.toStdString() + (c.field == IDC_UNITS ? " units " : " price ") +
                             c.typed);
                click(p.panel, IDC_BUY);
                // Both fields get a valid value first; then the one under test is cleared and
                // typed, so the refusal can come from that field alone.
                p.panel.setItemText(IDC_UNITS, QStringLiteral("1"));
                p.panel.setItemText(IDC_PRICE, QStringLiteral("100"));
                QLineEdit* field = p.panel.edit(c.field);
                field->clear();
                // Key events pass through the line edit as a user's typing does, with any
                // validator applied, which setting the text would bypass. A field that dropped the
                // point and kept "15" would fail the next line.
                QTest::keyClicks(field, QString::fromLatin1(c.typed));
                ASSERT_EQ(field->text(), QString::fromLatin1(c.typed)) << "the field keeps what was typed";
                const std::size_t before = log.orders.size(), asked = boxes.calls().size();
                ConfirmationScope besideOpen(*control);
                besideOpen.allowBesideOpen();
                click(p.panel, IDC_SEND);
                EXPECT_EQ(log.orders.size(), before);
                ASSERT_GT(boxes.calls().size(), asked);
                EXPECT_EQ(boxes.calls().back().text, OrderCheckText(c.refusal));
                EXPECT_EQ(boxes.calls().back().caption, caption);
                EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "the refused text stays to be seen";
                // One case in each language is pictured. Comparing addresses picks out the futures
                // panel, which works because p refers to the array element itself.
                if (c.field == IDC_UNITS && std::string_view(c.typed) == "1.5" && &p == &panels[1]) {
                    shoot(host.get(), QStringLiteral("grid_units_refused_%1.png").arg(QLatin1String(language)));
                    const platform::MessageBoxCall box = boxes.calls().back();
                    // The box is a temporary that lives to the end of this statement, so it still
                    // exists while its picture is taken.
                    shoot(platform::makeMessageBox(host.get(), box.text, box.caption, box.type).get(),
                          QStringLiteral("grid_units_refused_box_%1.png").arg(QLatin1String(language)));
                }
            }
        }
        close();
    }
}

TEST_F(GridWindow, OrderSimReceivesTheOrdersOfBothPanels)
{
    sendDirectly();
    COkCodeDlg& w = open();
    CDlgNineCheckBond& p = *w.securitiesPanel();
    enterSymbol(p, stockOf(false).code);
    p.setItemText(IDC_PRICE, QStringLiteral("10"));
    int expected = ordersReceived();
    click(p, IDC_SEND);
    // Each order is awaited before the next is sent, so the server gets them in a fixed order for
    // the comparison with the stored file at the end.
    ASSERT_TRUE(pump([&] { return ordersReceived() == expected + 1; }));
    click(p, CDlgNineCheckBond::IDC_ODD);
    p.setItemText(IDC_PRICE, QStringLiteral("10"));
    click(p, IDC_SEND);
    ASSERT_TRUE(pump([&] { return ordersReceived() == expected + 2; }));

    w.OnFuturesTab();
    CDlgNineCheckFutures& f = *w.futuresPanel();
    enterSymbol(f, symbolOf(quotesim::SymbolKind::Future, 2).code);
    click(f, CDlgNineCheckFutures::IDC_MARKET);
    click(f, IDC_SEND);
    ASSERT_TRUE(pump([&] { return ordersReceived() == expected + 3; }));
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/grid_securities_and_futures.txt"));
}

TEST_F(GridWindow, AClickedSpreadOfEitherFuturesExchangeTakesTheSpreadModeAndGoesAsTwoLegs)
{
    sendDirectly();
    boxes.setAnswer(platform::IDYES);
    COkCodeDlg& w = open();
    int expected = ordersReceived();
    for (const std::uint16_t exch : {2, 12}) {
        SCOPED_TRACE(exch);
        const quotesim::USymbol& spread = spreadOf(exch);
        // The clicked price has to bring about the spread mode by itself: the test neither opens
        // the futures tab nor presses the spread button.
        w.SetPointValue(hInfoOf(spread), 1, 5);
        CDlgNineCheckFutures& f = *w.futuresPanel();
        EXPECT_EQ(f.spreadFlag, 1);
        EXPECT_TRUE(f.IsChecked(CDlgNineCheckFutures::IDC_SPREAD));
        EXPECT_EQ(f.itemText(CDlgNineCheckFutures::IDC_SYMBOL2), QString::fromLatin1(spread.code));
        click(f, IDC_SEND);
        // Both passes send to the same server, so the expected count runs on from one exchange to
        // the next.
        ++expected;
        ASSERT_TRUE(pump([&] { return ordersReceived() == expected; }));
        // Tag 13 holds the code. Tag 103 is checked for its presence, not its value.
        EXPECT_EQ(lastOrder().at(13), spread.code.toStdString());
        EXPECT_EQ(lastOrder().count(103), 1u) << "with its second leg";
    }
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/grid_spreads.txt"));
}

TEST_F(GridWindow, TheEmergingTabSendsTheBoardsSharesByTheThousandAndItsGoldByTen)
{
    sendDirectly();
    COkCodeDlg& w = open();
    // The emerging tab works on the securities panel, so the same object is driven here as on the
    // securities tab.
    w.OnEmergingTab();
    CDlgNineCheckBond& p = *w.securitiesPanel();
    struct Case {
        QByteArray code;
        int shares;   // of 3 units
    };
    // Three units give 3 x 1000 = 3000 shares for the board's stock and 3 x 10 = 30 for the code
    // beginning "AU". It is the rule SharesOf was called for directly above, here seen in what the
    // server receives.
    for (const Case& c : {Case{stockOf(true).code, 3000}, Case{"AU01", 30}}) {
        enterSymbol(p, c.code);
        ASSERT_EQ(p.symbol.Symbol, QString::fromLatin1(c.code));
        p.setItemText(IDC_UNITS, QStringLiteral("3"));
        p.setItemText(IDC_PRICE, QStringLiteral("25"));
        const int before = ordersReceived();
        click(p, IDC_SEND);
        ASSERT_TRUE(pump([&] { return ordersReceived() == before + 1; })) << c.code.constData();
        const auto tags = lastOrder();
        EXPECT_EQ(tags.at(13), c.code.toStdString());
        // Tag 14 carries the number of shares as text, so the expected number is turned into a
        // string.
        EXPECT_EQ(tags.at(14), std::to_string(c.shares)) << c.code.constData();
    }
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/grid_gold.txt"));
}

// A plain TEST without the window fixture: QuotaAddress is static and is called with just an
// edition name, once the hosts are stored.
TEST(GridQuotaPage, TheAddressIsHttpsOnPort443OfTheEditionsHost)
{
    KtRegistry link(u"Order\\Link");
    link.WriteString(u"QuotaHost", u"broker.example");
    link.WriteString(u"QuotaDemoHost", u"demo.example");
    struct Case {
        const char16_t* edition;
        const char* address;
    };
    // The edition decides which stored host is used: the first takes QuotaHost, the next two take
    // QuotaDemoHost, and the last gets no address although both are set.
    for (const Case c : {Case{u"PWB", "https://broker.example:443/app/kestr/stockinfo.phtml"},
                         Case{u"ZQ-Prime", "https://demo.example:443/app/kestr/stockinfo.phtml"},
                         Case{u"MVRA", "https://demo.example:443/app/kestr/stockinfo.phtml"},
                         Case{u"Demo", ""}})
        EXPECT_EQ(CDlgNineCheckBond::QuotaAddress(c.edition), QString::fromLatin1(c.address));
    link.WriteString(u"QuotaHost", u"");
    EXPECT_EQ(CDlgNineCheckBond::QuotaAddress(u"PWB"), QString()) << "no host set: no address";
}
