// The order-and-account window against the demo servers: the account and market selectors, the
// send table checked at the order server, the keyboard, the bus, the clicked price, the report
// page with its filters and mass cancels, and the account web page.
#include "../../order-entry/tests/live_windows_fixture.h"
#include "ordaxis/core/tests/sent_orders.h"
#include "stock_orders.h"

#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/core/account_web_link.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/order_library.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/price_decimals.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/dlg_stock_proxy.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-report/report_cells.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/explorer.h"
#include "basic/tests/caption_check.h"
#include "platform/tests/recording_browser.h"
#include "quonda/quotes/regquote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace ordaxis;
using namespace ordertest;

namespace {

class MoneyQuery : public LiveWindows {
protected:
    void SetUp() override
    {
        RegisterAccountWindows(OrderWindowFactories::process());
        LiveWindows::SetUp();
        KtRegistry(u"Order").DeleteKey(u"Order\\DlgSize");
        COrdaxisApp::instance().loggedIn = true;
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
        control->sendMessage(WM_ORDER_PRESETCHANGED);
    }
    void TearDown() override
    {
        window.reset();
        LiveWindows::TearDown();
    }
    DlgMoneyQuery& open(bool standard = true)
    {
        window = std::make_unique<DlgMoneyQuery>(*control, standard);
        window->show();
        return *window;
    }
    void chooseMarket(char code)
    {
        window->marketList()->setCurrentIndex(window->marketList()->findData(int(code)));
        window->OnMarketChange();
    }
    std::int64_t handleOf(const quotesim::USymbol& u)
    {
        return control->VQGetHInfo(std::uint16_t(u.exch), 0xFFFF, QString::fromLatin1(u.code).toStdU16String(), nullptr);
    }
    int cancelsReceived() const
    {
        const auto bodies = sim->receivedBodies();
        return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](const std::string& b) {
            return b.rfind("1=1;", 0) == 0 && b.find(";6=D;") != std::string::npos;
        }));
    }
    bool sent(int orders) { return pump([&] { return ordersReceived() == orders; }); }
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    void bus(std::int32_t code, std::int32_t size, const void* data)
    {
        platform::BusEvent e{code, size, const_cast<void*>(data)};
        platform::sendMessage(window->messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    // The order server's unit notice for the stock chosen in the stock bar.
    void sendUnitNotice(const quotesim::USymbol& stock, const std::u16string& type)
    {
        const _SYMINFO* chosen = symInfoAt(window->stockBar()->symbolCombo(), 0);
        ASSERT_TRUE(chosen);
        ActiveEventRecord active;
        active.Type = 520;
        const std::u16string json = u"{\"Symbol\":\"" + QString::fromLatin1(stock.code).toStdU16String() + u"\",\"mExch\":\"" +
                                    QString::number(chosen->Exch).toStdU16String() + u"\",\"sExch\":" +
                                    QString::number(chosen->sExch).toStdU16String() + u",\"UType\":\"" + type +
                                    u"\",\"Unit\":\"1000\"}";
        active.Msg.Assign(platform::toNarrow(json).c_str());
        bus(BUS_ORD_ACTIVE, sizeof active, &active);
    }
    // Places a limit order directly through the control (the account of a kind), as another
    // window would, and waits for its report.
    void placeStock(const quotesim::USymbol& u, char side, const char* price)
    {
        const int before = control->kernel().ReportRows.GetCount();
        accountstest::sendStockLimit(*control, u, side, price, 1000);
        const bool placed = pump([&] { return control->kernel().ReportRows.GetCount() > before &&
                                      control->kernel().ReportRows.GetAt(before)->merged == 1 &&
                                      control->CanChangeOrder(*control->kernel().ReportRows.GetAt(before)); }, 5000);
        if (!placed)
            dumpReports();
        ASSERT_TRUE(placed);
    }
    // The control's report rows, for a test that waited for them in vain.
    void dumpReports() const
    {
        const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
        for (int i = 0; i < rows.GetCount(); ++i)
            std::fprintf(stderr, "row %d merged %d state %d status %c cdi %c uqty %d symbol2 %s\n", i,
                         rows.GetAt(i)->merged, rows.GetAt(i)->reporttype, rows.GetAt(i)->Status, rows.GetAt(i)->Cdi,
                         rows.GetAt(i)->uqty, std::string(rows.GetAt(i)->symbol2.view()).c_str());
        std::fprintf(stderr, "orders at the server: %d\n", ordersReceived());
    }
    // The account of a kind chosen in the account box as the user does.
    void chooseAccount(char kind)
    {
        const QString number = QString::fromLatin1(accountOf(kind).Account.view());
        QComboBox* box = window->accountList();
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).endsWith(QLatin1Char('-') + number)) {
                box->setCurrentIndex(i);
                emit box->activated(i);
                return;
            }
        ADD_FAILURE() << "no account of kind " << kind << " in the box";
    }
    const tagSETACCOUNTEVENT& accountOf(char kind) const
    {
        const AccountEventList& list = control->kernel().AccountList;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->AccountType == kind)
                return *list.GetAt(i);
        throw std::runtime_error("no such account");
    }

    // The program started again, in the interface language now set: the control takes its
    // words once, when it is made, so a window of another language needs a control of its own
    // (a new order server and login with it).
    void startAgain()
    {
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
    }

    std::unique_ptr<DlgMoneyQuery> window;
};

TEST_F(MoneyQuery, SelectorsListTheAccountsAndTheirMarketsAndEachMarketShowsItsBar)
{
    DlgMoneyQuery& w = open();
    ASSERT_EQ(w.accountList()->count(), 2);   // the foreign account is not listed
    EXPECT_EQ(w.accountList()->itemText(0), QString::fromUtf16(u"證券9A95-0012345"));
    const QStringList markets = {QString::fromUtf16(u"證券"), QString::fromUtf16(u"興櫃"), QString::fromUtf16(u"期貨"),
                                 QString::fromUtf16(u"選擇權")};
    ASSERT_EQ(w.marketList()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.marketList()->itemText(i), markets[i]);
    EXPECT_EQ(w.marketCode(), 'S');
    EXPECT_TRUE(w.stockBar()->isVisible());
    EXPECT_EQ(w.stockBar()->ready(), 1);
    EXPECT_TRUE(w.button(DlgMoneyQuery::IDC_LIMIT_UP)->isVisible());
    EXPECT_FALSE(w.button(DlgMoneyQuery::IDC_MARKET_PRICE)->isVisible());
    shoot(&w, "money_query_stock.png");

    chooseMarket('T');
    EXPECT_TRUE(w.futuresBar()->isVisible());
    EXPECT_FALSE(w.stockBar()->isVisible());
    EXPECT_EQ(w.accountList()->currentIndex(), 1) << "the futures market takes the futures account";
    EXPECT_TRUE(w.button(DlgMoneyQuery::IDC_MARKET_PRICE)->isVisible());
    EXPECT_FALSE(w.button(DlgMoneyQuery::IDC_LIMIT_UP)->isVisible());
    shoot(&w, "money_query_futures.png");
    chooseMarket('F');
    EXPECT_TRUE(w.optionsBar()->isVisible());
    shoot(&w, "money_query_options.png");

    // The large-print layout: the same controls at twice the size.
    window.reset();
    DlgMoneyQuery& large = open(false);
    EXPECT_GT(large.stockBar()->geometry().top(), 90);
    shoot(&large, "money_query_stock_large.png");
    chooseMarket('T');
    shoot(&large, "money_query_futures_large.png");
    chooseMarket('F');
    shoot(&large, "money_query_options_large.png");

    // A login without accounts: both selectors stay empty and no bar is ready.
    window.reset();
    control->kernel().AccountList.RemoveAll(true);
    DlgMoneyQuery& empty = open();
    EXPECT_EQ(empty.accountList()->count(), 0);
    EXPECT_EQ(empty.marketList()->count(), 0);
    EXPECT_EQ(empty.stockBar()->ready(), 0);
    EXPECT_EQ(empty.futuresBar()->ready(), 0);
}

// The account box decides the form: the futures account brings the futures bar, so a stock typed
// in the stock bar never goes out on it, and the securities account brings the stock bar back;
// the market box brings its account. Whatever window sends a stock on the futures account, the
// control refuses it in words.
TEST_F(MoneyQuery, ChoosingAnAccountOfAnotherKindSwitchesTheFormToWhatItTrades)
{
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    for (const char* language : {"1033", "2052"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        window.reset();
        DlgMoneyQuery& w = open();
        ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, 60), 0);
        w.stockBar()->quantityEdit()->setText("1");
        chooseAccount('F');
        EXPECT_EQ(w.marketCode(), 'T');
        EXPECT_EQ(w.marketList()->currentData().toInt(), int('T'));
        EXPECT_TRUE(w.futuresBar()->isVisible());
        EXPECT_FALSE(w.stockBar()->isVisible());
        EXPECT_TRUE(w.button(DlgMoneyQuery::IDC_MARKET_PRICE)->isVisible());
        EXPECT_FALSE(w.button(DlgMoneyQuery::IDC_LIMIT_UP)->isVisible());
        shoot(&w, QStringLiteral("money_query_futures_account_%1.png").arg(QLatin1String(language)));
        w.OnSendOrder();
        settle();
        EXPECT_EQ(control->openConfirmations(), 0u) << "no stock order on the futures account";

        chooseAccount('T');
        EXPECT_EQ(w.marketCode(), 'S');
        EXPECT_TRUE(w.stockBar()->isVisible());
        EXPECT_FALSE(w.futuresBar()->isVisible());

        const int futures = w.marketList()->findData(int('T'));
        w.marketList()->setCurrentIndex(futures);
        emit w.marketList()->activated(futures);
        EXPECT_EQ(w.marketCode(), 'T');
        EXPECT_TRUE(w.accountList()->currentText().endsWith(QString::fromLatin1(accountOf('F').Account.view())));
    }

    OrderTicket t = TicketFor(accountOf('F'), 1, 0, stock.code.toStdString());
    t.price = "60";
    t.lots = 1;
    t.lotSize = stock.unit;
    const std::size_t asked = boxes.calls().size();
    EXPECT_EQ(control->Send(t), RefusalCode(OrderCheck::AccountNotForMarket));
    ASSERT_GT(boxes.calls().size(), asked);
    EXPECT_EQ(boxes.calls().back().text, u"此帳戶不能交易此商品。");
    settle();
    EXPECT_EQ(control->openConfirmations(), 0u);
    EXPECT_EQ(ordersReceived(), 0);
}

// A quantity is taken whole or refused whole: "1.5" stays "1.5" in the field and is refused with
// words at Confirm, in every bar; no form opens for 15 lots, nor for 3 when "-3" was typed.
TEST_F(MoneyQuery, AQuantityThatIsNoWholeNumberIsRefusedInWordsNeverReadAsAnother)
{
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    struct Bar {
        quotesim::SymbolKind kind;
        std::uint16_t exch;
        InputBar* (*bar)(DlgMoneyQuery&);
    };
    const Bar bars[] = {
        {quotesim::SymbolKind::Stock, 1, [](DlgMoneyQuery& w) -> InputBar* { return w.stockBar(); }},
        {quotesim::SymbolKind::Future, 2, [](DlgMoneyQuery& w) -> InputBar* { return w.futuresBar(); }},
        {quotesim::SymbolKind::Option, 2, [](DlgMoneyQuery& w) -> InputBar* { return w.optionsBar(); }},
    };
    for (const char* language : {"1033", "2052"}) {
        ScopedUiLanguage ui(language);
        window.reset();
        DlgMoneyQuery& w = open();
        for (const Bar& b : bars)
            for (const char* typed : {"1.5", "-3", "1e2", "7,0"}) {
                SCOPED_TRACE(std::string(language) + " " + std::to_string(int(b.kind)) + " \"" + typed + "\"");
                ASSERT_EQ(w.PointValueOrder(handleOf(symbolOf(b.kind, b.exch)), 1, 60), 0);
                InputBar* bar = b.bar(w);
                QLineEdit* quantity = bar->findChild<QLineEdit*>(QStringLiteral("205"));
                ASSERT_NE(quantity, nullptr);
                quantity->clear();
                QTest::keyClicks(quantity, QString::fromLatin1(typed));
                EXPECT_EQ(quantity->text(), QString::fromLatin1(typed)) << "the field keeps what was typed";
                const std::size_t asked = boxes.calls().size();
                bar->findChild<QPushButton*>(QStringLiteral("230"))->click();
                ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked || control->openConfirmations() > 0; }));
                EXPECT_EQ(control->openConfirmations(), 0u);
                ASSERT_GT(boxes.calls().size(), asked);
                EXPECT_EQ(boxes.calls().back().text, std::string(language) == "1033"
                                                         ? u"Please enter the quantity as a whole number above 0."
                                                         : u"请输入大于0的整数数量。");
                if (std::string_view(typed) == "1.5" && b.kind == quotesim::SymbolKind::Stock)
                    shoot(&w, QStringLiteral("money_query_quantity_refused_%1.png").arg(QLatin1String(language)));
            }
    }
    settle();
    EXPECT_EQ(ordersReceived(), 0);
}

// A price typed into the stock bar reads the same in every language: '-' alone stands for the
// limit-down word, a digit typed after it is no price in English as in Chinese (the English word
// holds a '-' of its own), and the refusal comes in the order windows' message box.
TEST_F(MoneyQuery, ATypedPriceReadsTheSameInEveryLanguage)
{
    struct Language {
        const char* id;
        std::u16string limitDown, refusal;
    };
    const std::u16string caption = COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption);
    for (const Language& l : {Language{"1033", u"Limit-", u"Please enter the number!"},
                              Language{"2052", u"跌停", u"请您输入数字!"}}) {
        SCOPED_TRACE(l.id);
        ScopedUiLanguage ui(l.id);
        window.reset();
        DlgMoneyQuery& w = open();
        ASSERT_EQ(w.PointValueOrder(handleOf(symbolOf(quotesim::SymbolKind::Stock, 1)), 1, 60), 0);
        QLineEdit* price = w.stockBar()->priceEdit();
        price->clear();
        QTest::keyClicks(price, QStringLiteral("-"));
        EXPECT_EQ(price->text(), QString::fromStdU16String(l.limitDown));
        for (const char* typed : {"1", "e"}) {
            const std::size_t asked = boxes.calls().size();
            QTest::keyClicks(price, QString::fromLatin1(typed));
            ASSERT_GT(boxes.calls().size(), asked) << typed;
            EXPECT_EQ(boxes.calls()[asked].text, l.refusal) << typed;
            EXPECT_EQ(boxes.calls()[asked].caption, caption) << typed << ": the order windows' box";
            EXPECT_EQ(price->text(), QString()) << typed;
            QTest::keyClicks(price, QStringLiteral("-"));
        }
        shoot(&w, QStringLiteral("money_query_typed_price_%1.png").arg(QLatin1String(l.id)));
    }
}

TEST_F(MoneyQuery, EveryButtonHasACaptionInEnglishAndInChinese)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        for (const bool standard : {true, false}) {
            window.reset();
            DlgMoneyQuery& w = open(standard);
            EXPECT_EQ(uncaptionedButtons(w), std::vector<std::string>()) << language << (standard ? " standard" : " large");
            if (std::string(language) == "1033") {
                EXPECT_EQ(chineseCaptionedButtons(w), std::vector<std::string>()) << (standard ? "standard" : "large");
            }
            if (std::string(language) == "1033" && standard) {
                EXPECT_EQ(w.button(DlgMoneyQuery::IDC_STOCK_MARKET)->text(), QStringLiteral("Mkt Price"));
                // The limit buttons say the price they send, whichever side the bar shows.
                EXPECT_EQ(w.button(DlgMoneyQuery::IDC_LIMIT_UP)->text(), QStringLiteral("Limit+"));
                EXPECT_EQ(w.button(DlgMoneyQuery::IDC_LIMIT_DOWN)->text(), QStringLiteral("Limit-"));
                shoot(&w, "money_query_english.png");
            }
        }
    }
}

TEST_F(MoneyQuery, TheBarsAndPriceButtonsSendTheSendTable)
{
    DlgMoneyQuery& w = open();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, 12.5), 0);
    EXPECT_EQ(w.stockBar()->symbolCombo()->currentText(), QString::fromLatin1(stock.code) + " " + nameOf(stock.name));
    EXPECT_EQ(w.stockBar()->priceEdit()->text(), "12.50");

    struct Case {
        const char* price;
        const char* quantity;
        std::string sentPrice;   // as the order library writes it
        const char* prcml;
    };
    int orders = 0;
    for (const Case& c : {Case{"12.5", "3", "S12.50", "LMT"}, Case{"漲停", "1", "M0", "LMT"},
                          Case{"跌停", "1", "D0", "LMT"}, Case{"市價", "2", "S0", "MKT"}}) {
        w.stockBar()->priceEdit()->setText(QString::fromUtf8(c.price));
        w.stockBar()->quantityEdit()->setText(c.quantity);
        w.OnSendOrder();
        ASSERT_TRUE(sent(++orders)) << c.price;
        const auto tags = lastOrder();
        EXPECT_EQ(tags.at(13), stock.code.toStdString());
        EXPECT_EQ(tags.at(16), c.sentPrice) << c.price;
        EXPECT_EQ(tags.at(181), c.prcml) << c.price;
        EXPECT_EQ(std::atoi(tags.at(14).c_str()), std::atoi(c.quantity) * stock.unit) << c.price;
    }
    EXPECT_EQ(control->confirmationVariant(), 1);

    // One-click stock buttons.
    w.button(DlgMoneyQuery::IDC_LIMIT_UP)->click();
    ASSERT_TRUE(sent(++orders));
    EXPECT_EQ(lastOrder().at(16), "M0");

    // The futures market button goes "IOC" even when "FOK" shows; the range button "T0"/"MTL".
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    ASSERT_EQ(w.PointValueOrder(handleOf(future), 2, 17000), 0);
    EXPECT_EQ(w.marketCode(), 'T');
    EXPECT_EQ(w.futuresBar()->sideList()->currentIndex(), 1);
    w.futuresBar()->timeInForceList()->setCurrentIndex(2);
    w.futuresBar()->quantityEdit()->setText("2");
    w.button(DlgMoneyQuery::IDC_MARKET_PRICE)->click();
    ASSERT_TRUE(sent(++orders));
    auto tags = lastOrder();
    EXPECT_EQ(tags.at(13), future.code.toStdString());
    EXPECT_EQ(tags.at(181), "MKT");
    EXPECT_NE(lastOrderBody().find("IOC"), std::string::npos) << lastOrderBody();
    w.button(DlgMoneyQuery::IDC_RANGE)->click();
    ASSERT_TRUE(sent(++orders));
    EXPECT_EQ(lastOrder().at(181), "MTL");

    // The options market button keeps "FOK".
    const quotesim::USymbol& opt = symbolOf(quotesim::SymbolKind::Option, 2);
    ASSERT_EQ(w.PointValueOrder(handleOf(opt), 1, 55), 0);
    EXPECT_EQ(w.marketCode(), 'F');
    w.optionsBar()->timeInForceList()->setCurrentIndex(2);
    w.button(DlgMoneyQuery::IDC_MARKET_PRICE)->click();
    ASSERT_TRUE(sent(++orders));
    EXPECT_EQ(lastOrder().at(13), opt.code.toStdString());
    EXPECT_NE(lastOrderBody().find("FOK"), std::string::npos) << lastOrderBody();

    // Logged out: the words every order window uses, and nothing sent.
    COrdaxisApp::instance().loggedIn = false;
    w.OnSendOrder();
    w.button(DlgMoneyQuery::IDC_MARKET_PRICE)->click();
    settle();
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"請先登入交易。");
    EXPECT_EQ(ordersReceived(), orders);
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/order_and_account.txt"));
}

TEST_F(MoneyQuery, AnEmptiedOrCutShortCommodityFieldSendsNothing)
{
    DlgMoneyQuery& w = open();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, 12.5), 0);
    w.stockBar()->quantityEdit()->setText("1");
    for (const QString& typed : {QString(), QString::fromLatin1(stock.code.left(2))}) {
        SCOPED_TRACE(typed.toStdString());
        const std::size_t asked = boxes.calls().size();
        w.stockBar()->symbolCombo()->setEditText(typed);
        w.stockBar()->confirmButton()->click();
        ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
        EXPECT_EQ(boxes.calls().back().text, u"請選擇商品。") << "what is missing, not a word of progress";
        w.OnSendOrder();   // nor when the window is asked directly
        settle();
        EXPECT_EQ(ordersReceived(), 0);
    }
    w.stockBar()->symbolCombo()->setEditText(QString::fromLatin1(stock.code));
    w.stockBar()->confirmButton()->click();
    ASSERT_TRUE(sent(1));
    EXPECT_EQ(lastOrder().at(13), stock.code.toStdString());

    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    ASSERT_EQ(w.PointValueOrder(handleOf(future), 2, 17000), 0);
    w.futuresBar()->symbolCombo()->setEditText(QString());
    const std::size_t asked = boxes.calls().size();
    w.futuresBar()->confirmButton()->click();
    ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
    w.OnSendOrder();
    settle();
    EXPECT_EQ(ordersReceived(), 1);
}

// A typed price of 0, none, or below 0 reaches no order form from any bar, on either side. The
// stock bar reads a typed "-" as the limit-down price (and says so in its field): that one goes
// to the form as what it is.
TEST_F(MoneyQuery, APriceOfZeroOrNoneOpensNoOrderFormFromAnyBarOnEitherSide)
{
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    DlgMoneyQuery& w = open();
    struct Bar {
        const quotesim::USymbol& symbol;
        QLineEdit* price;
        QLineEdit* quantity;
        QPushButton* confirm;
    };
    const Bar bars[] = {
        {symbolOf(quotesim::SymbolKind::Stock, 1), w.stockBar()->priceEdit(), w.stockBar()->quantityEdit(),
         w.stockBar()->confirmButton()},
        {symbolOf(quotesim::SymbolKind::Future, 2), w.futuresBar()->priceEdit(), w.futuresBar()->quantityEdit(),
         w.futuresBar()->confirmButton()},
        {symbolOf(quotesim::SymbolKind::Option, 2), w.optionsBar()->priceEdit(), w.optionsBar()->quantityEdit(),
         w.optionsBar()->confirmButton()},
    };
    for (const Bar& b : bars)
        for (const char* typed : {"0", "", "0.00", "-1"})
            for (const int side : {1, 2}) {
                SCOPED_TRACE(b.symbol.code.toStdString() + " \"" + typed + "\" side " + std::to_string(side));
                ASSERT_EQ(w.PointValueOrder(handleOf(b.symbol), side, 12.5), 0);
                b.quantity->setText("1");
                b.price->setText(typed);
                const std::size_t asked = boxes.calls().size();
                b.confirm->click();
                ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked || control->openConfirmations() > 0; }));
                if (&b == &bars[0] && std::string_view(typed) == "-1") {
                    auto* form = dynamic_cast<DlgStockProxy*>(control->confirmationOf(kConfirmStock));
                    ASSERT_NE(form, nullptr);
                    EXPECT_EQ(b.price->text(), QString::fromUtf16(u"跌停"));
                    EXPECT_EQ(form->priceText(), QString::fromUtf16(u"跌停價"));
                    form->OnReject();
                    ASSERT_TRUE(pump([this] { return control->openConfirmations() == 0; }));
                    continue;
                }
                EXPECT_EQ(control->openConfirmations(), 0u);
                ASSERT_GT(boxes.calls().size(), asked);
                EXPECT_EQ(boxes.calls().back().text, u"請輸入大於0的價格。") << "an empty price in the words of the order check";
            }
    settle();
    EXPECT_EQ(ordersReceived(), 0);
}

// A price finer than the commodity's step is refused on every bar in words that name the step,
// never rounded to another price; zeros past the step change nothing.
TEST_F(MoneyQuery, APriceFinerThanTheCommoditysStepIsRefusedOnEveryBar)
{
    DlgMoneyQuery& w = open();
    const struct {
        const quotesim::USymbol& symbol;
        QLineEdit* price;
        const char* typed;
        const char* sent;   // null: refused
        int decimals;       // of the commodity's prices
    } cases[] = {
        {symbolOf(quotesim::SymbolKind::Stock, 1), w.stockBar()->priceEdit(), "12.555", nullptr, 2},
        {symbolOf(quotesim::SymbolKind::Stock, 1), w.stockBar()->priceEdit(), "12.550", "S12.55", 2},
        {symbolOf(quotesim::SymbolKind::Future, 2), w.futuresBar()->priceEdit(), "17000.5", nullptr, 0},
        {symbolOf(quotesim::SymbolKind::Future, 2), w.futuresBar()->priceEdit(), "17000", "S17000", 0},
        {symbolOf(quotesim::SymbolKind::Option, 2), w.optionsBar()->priceEdit(), "55.55", nullptr, 1},
        {symbolOf(quotesim::SymbolKind::Option, 2), w.optionsBar()->priceEdit(), "55.5", "S55.5", 1},
    };
    int orders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol.code.toStdString() + " " + c.typed);
        ASSERT_EQ(w.PointValueOrder(handleOf(c.symbol), 1, 12.5), 0);
        c.price->setText(QString::fromLatin1(c.typed));
        const std::size_t asked = boxes.calls().size();
        w.OnSendOrder();
        if (c.sent) {
            ASSERT_TRUE(sent(++orders));
            EXPECT_EQ(lastOrder().at(16), c.sent);
            continue;
        }
        ASSERT_EQ(boxes.calls().size(), asked + 1);
        EXPECT_EQ(boxes.calls().back().text, FinerPriceText(c.decimals));
        EXPECT_EQ(c.price->text(), QString::fromLatin1(c.typed)) << "the price was changed";
    }
    settle();
    EXPECT_EQ(ordersReceived(), orders);
}

// Whatever price the exchange sets that an order goes at, the order form, the order the server
// gets and the report all say the same one: a limit-up sell is a limit-up order, a limit-down one
// never reads "Limit+". A limit-up buy and a limit-down sell meet the market at once; a limit-down
// buy and a limit-up sell are filled at their limit, once the market gets there. The report shows
// the quantity ordered beside the quantity filled, and the filled status in the program's language.
TEST_F(MoneyQuery, AnOrderAtALimitPriceReadsTheSameInTheFormAtTheServerAndInTheReport)
{
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    // The server's market: 100 from the first order on, the day's limits 90 and 110.
    const std::string code = stock.code.toStdString();
    constexpr double kMarket = 100, kLimitDown = 90, kLimitUp = 110;
    struct Case {
        int button, side;
        const char* sent;
        const char16_t *form, *report;
    };
    struct Language {
        const char* id;
        const char16_t *up, *down, *upForm, *downForm, *filled;
    };
    for (const Language& l : {Language{"1028", u"漲停", u"跌停", u"漲停價", u"跌停價", u"全部成交"},
                              Language{"1033", u"Limit+", u"Limit-", u"Limit+", u"Limit-", u"Fully Filled"}}) {
        ScopedUiLanguage ui(l.id);
        startAgain();
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
        control->sendMessage(WM_ORDER_PRESETCHANGED);
        ASSERT_TRUE(serverClock(ordersim::TradingDate(), 93005));
        sim->setPrice(code, kMarket);
        int orders = 0;
        DlgMoneyQuery& w = open();
        for (const Case& c : {Case{DlgMoneyQuery::IDC_LIMIT_UP, 1, "M0", l.upForm, l.up},
                              Case{DlgMoneyQuery::IDC_LIMIT_UP, 2, "M0", l.upForm, l.up},
                              Case{DlgMoneyQuery::IDC_LIMIT_DOWN, 2, "D0", l.downForm, l.down},
                              Case{DlgMoneyQuery::IDC_LIMIT_DOWN, 1, "D0", l.downForm, l.down}}) {
            SCOPED_TRACE(std::string(l.id) + " " + c.sent + " side " + std::to_string(c.side));
            ASSERT_EQ(w.PointValueOrder(handleOf(stock), c.side, 12.5), 0);
            w.stockBar()->quantityEdit()->setText("1");
            w.button(c.button)->click();
            DlgStockProxy* form = nullptr;
            ASSERT_TRUE(pump([&] {
                form = dynamic_cast<DlgStockProxy*>(control->confirmationOf(kConfirmStock));
                return form && form->confirmEnabled();
            }));
            EXPECT_EQ(form->priceText(), QString::fromUtf16(c.form));
            if (c.side == 2 && c.button == DlgMoneyQuery::IDC_LIMIT_DOWN)
                form->grabForm().save(QString::fromStdString(scratchFolder("shots") + "/money_query_limit_down_sell_form_" +
                                                             l.id + ".png"));
            form->okButton()->click();
            ASSERT_TRUE(sent(++orders));
            EXPECT_EQ(lastOrder().at(16), c.sent);
            EXPECT_EQ(lastOrder().at(17), c.side == 1 ? "B" : "S");
            const int price = w.columnOfType(reportcell::kPrice), lots = w.columnOfType(reportcell::kLots),
                      filled = w.columnOfType(reportcell::kFilled), fillPrice = w.columnOfType(reportcell::kFillPrice);
            const bool up = std::string_view(c.sent) == "M0";
            const bool rests = up == (c.side == 2);
            if (rests) {
                // Its report is in: the server has placed it and matched it against 100. Only
                // then does the market move to its limit.
                ASSERT_TRUE(pump([&] { return w.reportList().GetItemCount() == orders; }));
                sim->setPrice(code, up ? kLimitUp : kLimitDown);
            }
            ASSERT_TRUE(pump([&] {
                return w.reportList().GetItemCount() == orders && w.reportList().GetItemText(0, filled) == "1,000";
            }));
            EXPECT_DOUBLE_EQ(w.reportList().GetItemText(0, fillPrice).remove(QLatin1Char(',')).toDouble(),
                             rests ? (up ? kLimitUp : kLimitDown) : kMarket)
                << "a limit-down buy or limit-up sell filled at its limit, the others at the market";
            EXPECT_EQ(w.reportList().GetItemText(0, price), QString::fromUtf16(c.report)) << "the report names the price";
            EXPECT_EQ(w.reportList().GetItemText(0, lots), "1,000") << "the quantity ordered, filled or not";
            EXPECT_EQ(w.reportList().GetItemText(0, w.columnOfType(reportcell::kStatus)), QString::fromUtf16(l.filled))
                << "the status in the program's language";
            sim->setPrice(code, kMarket);
        }
        ASSERT_TRUE(pump([&] { return w.reportList().isVisible(); })) << "w.reportList().isVisible()";
        shoot(&w, QStringLiteral("money_query_limit_prices_%1.png").arg(l.id));
    }
}

TEST_F(MoneyQuery, ASpreadOfEitherFuturesExchangeGoesAsTwoLegsFromTheBarAndItsButtons)
{
    DlgMoneyQuery& w = open();
    int orders = 0;
    for (const std::uint16_t exch : {2, 12}) {
        SCOPED_TRACE(exch);
        const quotesim::USymbol& spread = spreadOf(exch);
        ASSERT_EQ(w.PointValueOrder(handleOf(spread), exch == 2 ? 1 : 2, 5), 0);
        EXPECT_EQ(w.futuresBar()->spreadList()->currentIndex(), 1);
        w.futuresBar()->quantityEdit()->setText("1");
        w.OnSendOrder();
        ASSERT_TRUE(sent(++orders));
        EXPECT_EQ(lastOrder().at(13), spread.code.toStdString());
        EXPECT_EQ(lastOrder().at(103), exch == 2 ? "F__S_1" : "F__B_1") << "the second leg on the other side";
        w.button(DlgMoneyQuery::IDC_MARKET_PRICE)->click();
        ASSERT_TRUE(sent(++orders));
        EXPECT_EQ(lastOrder().at(103), exch == 2 ? "F__S_1" : "F__B_1");
    }
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/order_and_account_spreads.txt"));
}

TEST_F(MoneyQuery, AMarketOrderOutsideContinuousTradingAsksFirst)
{
    DlgMoneyQuery& w = open();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, DlgMoneyQuery::kMarketPrice), 0);
    EXPECT_EQ(w.stockBar()->priceEdit()->text(), QString::fromUtf16(u"市價"));
    // The securities market in state 9 (suspension).
    tagSETEXCHINFOEVENT* state = control->kernel().ExchInfoList.Add();
    state->ExtraType.Assign("ALL");
    state->mExch = 1;
    state->TranType = 'C';
    state->ExchState = 9;
    boxes.setAnswer(platform::IDCANCEL);
    w.OnSendOrder();
    settle();
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text.substr(0, 8), u"非逐筆交易時間，");
    EXPECT_EQ(ordersReceived(), 0);
    boxes.setAnswer(platform::IDOK);
    w.OnSendOrder();
    ASSERT_TRUE(sent(1));
    EXPECT_EQ(lastOrder().at(181), "MKT");
}

TEST_F(MoneyQuery, OneEnterOnConfirmSendsOneOrderAndEnterWalksTheFields)
{
    DlgMoneyQuery& w = open();
    w.activateWindow();
    ASSERT_TRUE(pump([&] { return w.isActiveWindow(); })) << "w.isActiveWindow()";
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, 20), 0);
    // Enter in the symbol field moves on to the price.
    w.stockBar()->symbolCombo()->setFocus();
    platform::sendMessage(w.messageWindow(), WM_COMMAND, COrdaxisApp::kCmdEnter, 0);
    EXPECT_EQ(QApplication::focusWidget(), w.stockBar()->priceEdit());
    platform::sendMessage(w.messageWindow(), WM_COMMAND, COrdaxisApp::kCmdLeft, 0);
    EXPECT_EQ(QApplication::focusWidget(), w.stockBar()->symbolCombo());

    // A press and a release of Enter on Confirm, through the keyboard hook as the user types it.
    COrdaxisApp& module = COrdaxisApp::instance();   // its hook turns key releases into commands
    COrdaxisApp::keyboardTarget = w.messageWindow();
    w.stockBar()->confirmButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.stockBar()->confirmButton());
    QTest::keyPress(w.windowHandle(), Qt::Key_Return);
    QTest::keyRelease(w.windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(sent(1));
    // Its report's notice pops up before the trader holds Enter: it leaves the window active, or
    // the held Enter would find the focus in the notice and send nothing.
    QWidget* notice = control->reportPopup()->widget();
    ASSERT_TRUE(pump([&] { return notice->isVisible(); })) << "the first order's report notice";
    settle();   // the activations its showing asked for
    ASSERT_EQ(QApplication::activeWindow(), &w) << "the notice took the activation";
    // A held Enter: repeated presses, the desktop's releases between them, one last release.
    w.stockBar()->confirmButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.stockBar()->confirmButton());
    module.keyFlags[0] = 0;
    for (int i = 0; i < 3; ++i) {
        QTest::sendKeyEvent(QTest::Press, w.windowHandle(), Qt::Key_Return, QString(), Qt::NoModifier);
        if (i < 2) {   // the desktop's release between two repeats is marked as a repeat
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(w.windowHandle(), &release);
        } else {
            QTest::sendKeyEvent(QTest::Release, w.windowHandle(), Qt::Key_Return, QString(), Qt::NoModifier);
        }
    }
    ASSERT_TRUE(sent(2));
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ordersReceived(), 2) << "each Enter sends one order";
    COrdaxisApp::keyboardTarget = nullptr;
}

// A refusal's box taken away with Enter: the keyboard hook sees the key's press and its release,
// and the release reaches the window again with the focus still on the button that asked (Enter
// pressed Confirm, a click the limit-up button): it presses nothing a second time.
TEST_F(MoneyQuery, TheEnterThatDismissesARefusalAsksNoSecondTime)
{
    DlgMoneyQuery& w = open();
    w.activateWindow();
    ASSERT_TRUE(pump([&] { return w.isActiveWindow(); })) << "w.isActiveWindow()";
    chooseMarket('S');
    COrdaxisApp::keyboardTarget = w.messageWindow();
    const auto enter = [&w] {
        QTest::keyPress(w.windowHandle(), Qt::Key_Return);
        QTest::keyRelease(w.windowHandle(), Qt::Key_Return);
    };
    struct Case {
        QPushButton* button;
        std::function<void()> press;
    };
    QPushButton* limitUp = w.button(DlgMoneyQuery::IDC_LIMIT_UP);
    for (const Case& c : {Case{w.stockBar()->confirmButton(), enter},
                          Case{limitUp, [limitUp] { QTest::mouseClick(limitUp, Qt::LeftButton); }}}) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        const std::size_t asked = boxes.calls().size();
        c.button->setFocus();
        c.press();
        ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
        EXPECT_EQ(boxes.calls().back().text, u"請選擇商品。");
        ASSERT_EQ(QApplication::focusWidget(), c.button);
        enter();   // the Enter that took the box away
        settle();
        EXPECT_EQ(boxes.calls().size(), asked + 1);
    }
    COrdaxisApp::keyboardTarget = nullptr;
}

TEST_F(MoneyQuery, BusRefillsTheSelectorsSetsTheCaTextAndAClickedPriceCanBeDeclined)
{
    DlgMoneyQuery& w = open();
    const ConnectRecord lost{-1, {}};
    bus(BUS_ORD_CONNECT, sizeof lost, &lost);
    EXPECT_EQ(w.accountList()->count(), 0);
    EXPECT_EQ(w.marketList()->count(), 0);
    EXPECT_TRUE(w.caLabel()->text().isEmpty());
    const ConnectRecord back{0, {}};
    bus(BUS_ORD_CONNECT, sizeof back, &back);
    bus(BUS_ORD_REFRESH, 0, nullptr);
    EXPECT_EQ(w.accountList()->count(), 2);
    EXPECT_EQ(w.marketList()->count(), 4);
    EXPECT_EQ(w.stockBar()->ready(), 1);

    control->kernel().CertExpiry[0] = 20240105;
    control->kernel().CertExpiry[1] = 93005;
    bus(BUS_ORD_CERTEXPIRY, 0, nullptr);
    EXPECT_EQ(w.caLabel()->text(), QString::fromUtf16(u"CA到期時間：2024/01/05 09:30:05"));

    // Off hours: the user's No keeps the price out of the bar and the control sends nothing.
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    tagSETEXCHINFOEVENT* state = control->kernel().ExchInfoList.Add();
    state->ExtraType.Assign("ALL");
    state->mExch = 1;
    state->TranType = 'C';
    state->ExchState = 9;
    boxes.setAnswer(platform::IDNO);
    EXPECT_EQ(w.PointValueOrder(handleOf(stock), 1, 20), -1);
    EXPECT_EQ(w.stockBar()->symbolCombo()->count(), 0);
    EXPECT_EQ(w.PointValueOrder(0, 1, 20), -1);
}

// An order whose sub-market is not its commodity's (a script author's or the automatic-order
// file's 0 for a stock listed without one) is listed with its commodity's name, not "NULL".
TEST_F(MoneyQuery, AnOrderFromAScriptIsListedWithItsCommoditysName)
{
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_NE(stock.sexc, 0) << "the case needs a stock listed without sub-market 0";
    const tagSETACCOUNTEVENT& account = accountOf('T');
    const std::string branch(account.BranchNo.view()), number(account.Account.view());
    control->SendStockOrder('T', branch.c_str(), number.c_str(), 1, 0, stock.code.constData(), 'C', '0', 'B', "10",
                            1000, "ROD", "LMT", "H", "AT");
    ASSERT_TRUE(pump([&] {
        const auto& rows = control->kernel().ReportRows;
        return rows.GetCount() > 0 && rows.GetAt(0)->merged == 1;
    }, 5000));
    DlgMoneyQuery& w = open();
    ASSERT_EQ(w.reportList().GetItemCount(), 1);
    EXPECT_EQ(w.reportList().GetItemText(0, w.columnOfType(reportcell::kSymbol)),
              QString::fromLatin1(stock.code) + nameOf(stock.name));   // a Chinese name joins its code
}

// A code typed key by key into the row's symbol field and Enter name the commodity: the symbol
// list that shows under the field while the user types leaves every key in the field (its
// showing handed the focus back with the whole text selected, and the next key replaced it:
// "TXF..." became "XF..."), and the order goes for that commodity.
TEST_F(MoneyQuery, ACodeTypedIntoTheRowAndEnterNameTheCommodity)
{
    const struct {
        char account, market;
        const quotesim::USymbol& symbol;
        const char* price;
    } cases[] = {
        {'F', 'T', symbolOf(quotesim::SymbolKind::Future, 2), "17000"},
        {'T', 'S', symbolOf(quotesim::SymbolKind::Stock, 1), "20"},
    };
    int orders = 0;
    DlgMoneyQuery& w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol.code.toStdString());
        w.activateWindow();
        ASSERT_TRUE(pump([&] { return w.isActiveWindow(); }));
        chooseAccount(c.account);
        chooseMarket(c.market);
        const bool futures = c.market == 'T';
        QComboBox* field = futures ? static_cast<QComboBox*>(w.futuresBar()->symbolCombo()) : w.stockBar()->symbolCombo();
        QLineEdit* price = futures ? w.futuresBar()->priceEdit() : w.stockBar()->priceEdit();
        field->setFocus();
        COrdaxisApp::keyboardTarget = w.messageWindow();   // the hook turns Enter's release into the command
        for (const char key : c.symbol.code)
            QTest::keyClick(w.windowHandle(), key);
        // Every key is in the field (a code the list finds alone is taken at once, with its name).
        EXPECT_TRUE(field->currentText().startsWith(QString::fromLatin1(c.symbol.code))) << field->currentText().toStdString();
        QTest::keyPress(w.windowHandle(), Qt::Key_Return);
        QTest::keyRelease(w.windowHandle(), Qt::Key_Return);
        COrdaxisApp::keyboardTarget = nullptr;
        EXPECT_TRUE(field->currentText().startsWith(QString::fromLatin1(c.symbol.code)));
        EXPECT_EQ(QApplication::focusWidget(), price);
        if (futures)
            shoot(&w, "money_query_typed_future.png");
        price->setText(QString::fromLatin1(c.price));
        w.OnSendOrder();
        ASSERT_TRUE(sent(++orders));
        EXPECT_EQ(lastOrder().at(13), c.symbol.code.toStdString());
    }
}

TEST_F(MoneyQuery, ReportPageFiltersColoursAndCancels)
{
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    placeStock(stock, 'B', "10");
    placeStock(stock, 'B', "11");
    placeStock(stock, 'B', "12");
    placeStock(stock, 'S', "9990");
    placeStock(stock, 'S', "9995");
    DlgMoneyQuery& w = open();
    EXPECT_TRUE(w.ReloadsOnMarketState());
    ASSERT_EQ(w.reportList().GetItemCount(), 5);
    // Newest on top; buy rows pink, the others blue.
    EXPECT_EQ(w.rowReport(0)->BuySell, 'S');
    EXPECT_EQ(w.rowReport(4)->BuySell, 'B');
    const int priceColumn = w.columnOfType(reportcell::kPrice);
    ASSERT_GE(priceColumn, 0);
    EXPECT_EQ(w.reportList().GetItemText(0, priceColumn), "9,995");
    const basic::_KTLCITEMTYPE* buy = w.reportList().GetCellInfo(4, priceColumn, false);
    const basic::_KTLCITEMTYPE* sell = w.reportList().GetCellInfo(0, priceColumn, false);
    ASSERT_TRUE(buy && sell);
    EXPECT_EQ(buy->backTop, DlgMoneyQuery::kBuyRow);
    EXPECT_EQ(sell->backTop, DlgMoneyQuery::kOtherRow);
    ASSERT_TRUE(pump([&] { return w.reportList().isVisible(); })) << "w.reportList().isVisible()";
    shoot(&w, "money_query_reports.png");

    // The filter table: a working order shows under "委托" and "未成交", not under "成交".
    struct Filter {
        bool filled, unfilled, orders, errors;
        int rows;
    };
    for (const Filter& f : {Filter{true, false, false, false, 0}, Filter{false, true, false, false, 5},
                            Filter{false, false, true, false, 5}, Filter{false, false, false, true, 0}}) {
        w.filterBox(DlgMoneyQuery::IDC_FILLED)->setChecked(f.filled);
        w.filterBox(DlgMoneyQuery::IDC_UNFILLED)->setChecked(f.unfilled);
        w.filterBox(DlgMoneyQuery::IDC_ORDERS)->setChecked(f.orders);
        w.filterBox(DlgMoneyQuery::IDC_ERRORS)->setChecked(f.errors);
        w.ReloadReports();
        EXPECT_EQ(w.reportList().GetItemCount(), f.rows) << f.filled << f.unfilled << f.orders << f.errors;
    }
    for (int id : {DlgMoneyQuery::IDC_FILLED, DlgMoneyQuery::IDC_UNFILLED, DlgMoneyQuery::IDC_ORDERS,
                   DlgMoneyQuery::IDC_ERRORS})
        w.filterBox(id)->setChecked(true);
    // Class 'G' keeps general orders only: an 'A' order is hidden.
    tagORDERREPORT& automatic = *control->kernel().ReportRows.GetAt(0);
    automatic.OrderInfo.Assign("A1");
    w.orderClassList()->setCurrentIndex(1);
    w.ReloadReports();
    EXPECT_EQ(w.reportList().GetItemCount(), 4);
    automatic.OrderInfo.Assign("H");
    w.orderClassList()->setCurrentIndex(0);
    w.ReloadReports();

    // The ticked rows cancel only themselves.
    const int check = w.columnOfType(reportcell::kCheck);
    w.reportList().SetCellStyle(1, check, basic::cellflag::CheckBox | basic::cellflag::Checked);
    boxes.setAnswer(platform::IDOK);
    w.button(DlgMoneyQuery::IDC_CANCEL_CHECKED)->click();
    ASSERT_TRUE(pump([&] { return cancelsReceived() == 1; }));
    // Pull Bids: the three working buys.
    boxes.setAnswer(platform::IDYES);
    const int before = cancelsReceived();
    w.button(DlgMoneyQuery::IDC_CANCEL_BUYS)->click();
    ASSERT_TRUE(pump([&] { return cancelsReceived() == before + 3; }));
    settle();
    EXPECT_EQ(cancelsReceived(), before + 3);
}

TEST_F(MoneyQuery, ATwoLegOrderTakesTwoRowsThatItsFillRefillsInPlace)
{
    // A price spread of two calls of one month: buy the first, sell the next strike.
    const quotesim::USymbol& leg1 = symbolOf(quotesim::SymbolKind::Option, 2);
    const auto next = std::find_if(market->market.symbols().begin(), market->market.symbols().end(), [&](const auto& u) {
        return u.kind == quotesim::SymbolKind::Option && u.comn == leg1.comn && u.poc == leg1.poc && u.eprc != leg1.eprc;
    });
    ASSERT_NE(next, market->market.symbols().end());
    const quotesim::USymbol& leg2 = *next;
    sim->setPrice(leg1.code.toStdString(), 120);
    sim->setPrice(leg2.code.toStdString(), 78);
    const tagSETACCOUNTEVENT& futures = accountOf('F');
    const std::string branch(futures.BranchNo.view()), number(futures.Account.view());
    control->SendFutureOrder('F', branch.c_str(), number.c_str(), std::uint16_t(leg1.exch), std::uint16_t(leg1.sexc),
                             leg1.code.constData(), 'O', '0', 'B', "ROD", "LMT", 'N', "40", 2, leg2.code.constData(), 'S',
                             '1', 1, "H", "AT");
    const ListBase<tagORDERREPORT>& reports = control->kernel().ReportRows;
    const bool placed = pump([&] { return reports.GetCount() == 1 && control->CanChangeOrder(*reports.GetAt(0)); }, 10000);
    if (!placed)
        dumpReports();
    ASSERT_TRUE(placed);
    EXPECT_EQ(reports.GetAt(0)->symbol2.view(), leg2.code.toStdString()) << "the report names the second leg";

    DlgMoneyQuery& w = open();
    chooseMarket('F');
    ASSERT_EQ(w.reportList().GetItemCount(), 2);
    EXPECT_EQ(w.rowReport(0), reports.GetAt(0));
    EXPECT_EQ(w.rowReport(1), reports.GetAt(0));
    const int symbolColumn = w.columnOfType(reportcell::kSymbol), lots = w.columnOfType(reportcell::kLots),
              status = w.columnOfType(reportcell::kStatus), filled = w.columnOfType(reportcell::kFilled);
    EXPECT_TRUE(w.reportList().GetItemText(0, symbolColumn).startsWith(QString::fromLatin1(leg1.code)));
    EXPECT_TRUE(w.reportList().GetItemText(1, symbolColumn).startsWith(QString::fromLatin1(leg2.code)));
    EXPECT_EQ(w.reportList().GetItemText(1, lots), "2");
    EXPECT_FALSE(w.reportList().GetItemText(0, status).isEmpty());
    EXPECT_TRUE(w.reportList().GetItemText(1, status).isEmpty());
    const basic::_KTLCITEMTYPE* first = w.reportList().GetCellInfo(0, lots, false);
    const basic::_KTLCITEMTYPE* second = w.reportList().GetCellInfo(1, lots, false);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->backTop, DlgMoneyQuery::kBuyRow);
    EXPECT_EQ(second->backTop, DlgMoneyQuery::kOtherRow) << "the second leg sells";

    // The legs 40 apart: the spread fills, and its fill rewrites both rows where they are.
    sim->setPrice(leg2.code.toStdString(), 80);
    ASSERT_TRUE(pump([&] { return w.reportList().GetItemText(0, filled) == "2"; }));
    EXPECT_EQ(w.reportList().GetItemCount(), 2);
    EXPECT_EQ(w.reportList().GetItemText(1, filled), "2");
    EXPECT_TRUE(w.reportList().GetItemText(1, symbolColumn).startsWith(QString::fromLatin1(leg2.code)));
    ASSERT_TRUE(pump([&] { return w.reportList().isVisible(); })) << "w.reportList().isVisible()";
    shoot(&w, "money_query_two_legs.png");
}

TEST_F(MoneyQuery, EmergingGoldIsSentInLotsOfTenWhereTheBoardsSharesGoByAThousand)
{
    DlgMoneyQuery& w = open();
    const auto& symbols = market->market.symbols();
    const auto board = std::find_if(symbols.begin(), symbols.end(), [](const quotesim::USymbol& u) {
        return u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc == 4 && !u.code.startsWith("AU");
    });
    ASSERT_NE(board, symbols.end());
    const quotesim::USymbol& gold = symbolCoded("AU01");
    struct Case {
        const quotesim::USymbol& symbol;
        int shares;   // of 3 lots
        int modes;    // the trade modes offered: gold has no odd lots
    };
    int orders = 0;
    for (const Case& c : {Case{*board, 3000, 2}, Case{gold, 30, 1}}) {
        ASSERT_EQ(w.PointValueOrder(handleOf(c.symbol), 1, 25), 0) << c.symbol.code.constData();
        EXPECT_EQ(w.marketCode(), 'E');
        platform::sendMessage(w.messageWindow(), WM_BAR_STOCKMODE, 0, 0);   // the bar's symbol item chosen
        EXPECT_EQ(w.stockBar()->tradeModeList()->count(), c.modes) << c.symbol.code.constData();
        w.stockBar()->quantityEdit()->setText("3");
        w.OnSendOrder();
        ASSERT_TRUE(sent(++orders)) << c.symbol.code.constData();
        const auto tags = lastOrder();
        EXPECT_EQ(tags.at(13), c.symbol.code.toStdString());
        EXPECT_EQ(tags.at(52), "4");
        EXPECT_EQ(tags.at(14), std::to_string(c.shares)) << c.symbol.code.constData();
    }
    // Both rows came in live: every column is as wide as its texts.
    basic::KtListCtrl& list = w.reportList();
    ASSERT_TRUE(pump([&] { return list.GetItemCount() == orders; }));
    const QFontMetrics metrics(list.font());
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (int c = 0; c + 1 < list.GetColumnCount(); ++c)
            EXPECT_LE(metrics.horizontalAdvance(list.GetItemText(row, c)), list.header().GetItemWidth(c))
                << "row " << row << ", column " << c << ": " << list.GetItemText(row, c).toStdString();
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/order_and_account_gold.txt"));
}

TEST_F(MoneyQuery, TheOpenPopUpsFollowTheMovedWindow)
{
    DlgMoneyQuery& w = open();
    w.move(100, 40);
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, 20), 0);
    platform::sendMessage(w.messageWindow(), WM_BAR_DETAIL, 0, 0);
    w.stockBar()->symbolCombo()->setEditText(QString::fromLatin1(stock.code.left(2)));
    platform::sendMessage(w.messageWindow(), WM_BAR_SYMTEXT, 0, 0);
    QWidget* bidAsk = w.bidAsk();
    QWidget* symbols = w.symbolList();
    ASSERT_TRUE(bidAsk->isVisible());
    ASSERT_TRUE(symbols->isVisible());
    // Each sits under its field; a move of the window takes both along.
    const auto under = [](const QWidget* popup, const QWidget* field) {
        return popup->pos() == field->mapToGlobal(QPoint(0, field->height()));
    };
    EXPECT_TRUE(under(bidAsk, w.stockBar()->priceEdit()));
    EXPECT_TRUE(under(symbols, w.stockBar()->symbolCombo()));
    const QPoint before = bidAsk->pos();
    w.move(w.pos() + QPoint(60, 30));
    ASSERT_TRUE(pump([&] { return bidAsk->pos() == before + QPoint(60, 30); })) << "the price pop-up follows its window";
    EXPECT_TRUE(under(bidAsk, w.stockBar()->priceEdit()));
    EXPECT_TRUE(under(symbols, w.stockBar()->symbolCombo()));
}

TEST_F(MoneyQuery, TheTradingUnitComesFromTheUnitNotice)
{
    DlgMoneyQuery& w = open();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, 20), 0);
    // Before the order server names the unit, the caption stands with no amount after it; the
    // server's answer to the query the click sent names it (no unit type: the shares word).
    EXPECT_TRUE(w.stockBar()->unitLabel()->isVisible());
    EXPECT_EQ(w.stockBar()->unitLabel()->text().toStdU16String(), u"交易單位：");
    EXPECT_TRUE(pump([&] { return w.stockBar()->unitLabel()->text() == QString::fromUtf16(u"交易單位：1000股"); }))
        << w.stockBar()->unitLabel()->text().toStdString();
    // The unit word is the fifth character of a unit type that is not empty, none when it is
    // shorter.
    struct Case {
        std::u16string type;
        const char16_t* shown;
    };
    for (const Case& c : {Case{u"整股單位張", u"交易單位：1000張"}, Case{u"股", u"交易單位：1000"},
                          Case{u"", u"交易單位：1000股"}}) {
        sendUnitNotice(stock, c.type);
        EXPECT_EQ(w.stockBar()->unitLabel()->text().toStdU16String(), c.shown);
        EXPECT_TRUE(w.stockBar()->unitLabel()->isVisible());
    }
    // Another symbol's notice changes nothing.
    ActiveEventRecord other;
    other.Type = 520;
    other.Msg.Assign("{\"Symbol\":\"9999\",\"mExch\":\"1\",\"sExch\":\"0\",\"UType\":\"\",\"Unit\":\"5\"}");
    bus(BUS_ORD_ACTIVE, sizeof other, &other);
    EXPECT_EQ(w.stockBar()->unitLabel()->text().toStdU16String(), u"交易單位：1000股");
}

// The unit sits in the stock bar under the commodity field, whole and inside the bar, with the
// air under its line that the captions have over theirs, and the rows under the bar clear of it,
// in every language and layout.
TEST_F(MoneyQuery, TheTradingUnitShowsWholeInsideTheStockBarInEveryLanguage)
{
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        for (const bool standard : {true, false}) {
            const std::string where = std::string(language) + (standard ? " standard" : " large");
            window.reset();
            DlgMoneyQuery& w = open(standard);
            ASSERT_EQ(w.PointValueOrder(handleOf(stock), 1, 20), 0) << where;
            // The order server's answer, then the order library's kept one, names the unit.
            const QString named =
                mqtext::Main(mqtext::kTradeUnit).replace(QLatin1String("%s"), QStringLiteral("1000")) + mqtext::Main(mqtext::kShares);
            EXPECT_TRUE(pump([&] { return w.stockBar()->unitLabel()->text() == named; }))
                << where << ": " << w.stockBar()->unitLabel()->text().toStdString();
            ASSERT_TRUE(w.stockBar()->unitLabel()->isVisible()) << where;
            EXPECT_EQ(captioncheck::cutCaptions(*w.stockBar()), std::vector<std::string>{}) << where;
            QLabel* unit = w.stockBar()->unitLabel();
            int captionsTop = unit->y();
            for (const QLabel* l : w.stockBar()->findChildren<QLabel*>())
                captionsTop = std::min(captionsTop, l->y());
            EXPECT_GE(w.stockBar()->height() - 1 - unit->geometry().bottom(), captionsTop) << where;
            EXPECT_LT(w.stockBar()->geometry().bottom(), w.button(DlgMoneyQuery::IDC_LIMIT_UP)->y()) << where;
            if (standard)
                shoot(w.stockBar(), QStringLiteral("money_query_unit_%1.png").arg(QLatin1String(language)));
        }
    }
}

// The commodity box keeps its width while a commodity is typed, listed and chosen into it: Price
// stays where the mouse is headed, and the chosen code and name show whole, in every language.
TEST_F(MoneyQuery, TheCommodityBoxKeepsItsWidthWhenACommodityIsChosen)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        window.reset();
        DlgMoneyQuery& w = open();
        w.activateWindow();
        ASSERT_TRUE(pump([&] { return w.isActiveWindow(); })) << "w.isActiveWindow()";
        chooseMarket('S');
        QComboBox* box = w.stockBar()->symbolCombo();
        const QRect boxBefore = box->geometry(), priceBefore = w.stockBar()->priceEdit()->geometry();
        box->setFocus();
        QTest::keyClicks(box, "11");
        settle();
        ASSERT_TRUE(w.symbolList()->isVisible()) << language;
        EXPECT_EQ(box->geometry(), boxBefore) << language << ": the list is open";
        platform::sendMessage(w.messageWindow(), WM_COMMAND, COrdaxisApp::kCmdEnter, 0);   // takes its first row
        settle();
        ASSERT_NE(symInfoAt(box, box->currentIndex()), nullptr) << language;
        EXPECT_EQ(box->geometry(), boxBefore) << language << ": " << box->currentText().toStdString();
        EXPECT_EQ(w.stockBar()->priceEdit()->geometry(), priceBefore) << language;
        EXPECT_EQ(captioncheck::cutChoices(*w.stockBar()), std::vector<std::string>{}) << language;
        // The order server's answer (the order library's kept one after the first language) names
        // the chosen stock's unit.
        const QString named = mqtext::Main(mqtext::kTradeUnit).replace(QLatin1String("%s"), QStringLiteral("1000")) +
                              mqtext::Main(mqtext::kShares);
        EXPECT_TRUE(pump([&] { return w.stockBar()->unitLabel()->text() == named; }))
            << language << ": " << w.stockBar()->unitLabel()->text().toStdString();
        shoot(w.stockBar(), QStringLiteral("money_query_commodity_%1.png").arg(QLatin1String(language)));
    }
}

TEST_F(MoneyQuery, AnAccountForBothMarketsCancelsTheChosenMarketOnly)
{
    // The control's reports of an 'M' account: two stock orders and one futures order.
    DlgMoneyQuery& w = open();
    // The 'M' account carries the futures account's number, so that the order library takes
    // its cancellations; the stock orders are given that number too.
    tagSETACCOUNTEVENT both = accountOf('F');
    both.AccountType = 'M';
    *control->kernel().AccountList.Add() = both;
    bus(BUS_ORD_REFRESH, 0, nullptr);
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    placeStock(stock, 'B', "10");
    placeStock(stock, 'S', "9990");
    const tagSETACCOUNTEVENT& futures = accountOf('F');
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    const std::string branch(futures.BranchNo.view()), number(futures.Account.view());
    control->SendFutureOrder('F', branch.c_str(), number.c_str(), std::uint16_t(future.exch), std::uint16_t(future.sexc),
                             future.code.constData(), 'T', '0', 'B', "ROD", "LMT", 'N', "100", 1, "", ' ', ' ', 0, "H",
                             "AT");
    ASSERT_TRUE(pump([&] { return control->kernel().ReportRows.GetCount() == 3 &&
                                  control->CanChangeOrder(*control->kernel().ReportRows.GetAt(2)); }));
    for (int i = 0; i < 2; ++i)
        control->kernel().ReportRows.GetAt(i)->Account.Assign(std::string(both.Account.view()).c_str());
    w.accountList()->setCurrentIndex(w.accountList()->count() - 1);
    chooseMarket('F');
    w.accountList()->setCurrentIndex(w.accountList()->count() - 1);
    ASSERT_EQ(w.selectedAccount()->AccountType, 'M');
    w.MassCancel(' ');
    pump([&] { return cancelsReceived() >= 1; }, 5000);
    settle();
    EXPECT_EQ(cancelsReceived(), 1) << "only the futures order";
}

TEST_F(MoneyQuery, TheAccountPageNavigatesToTheAccountsLink)
{
    platform::testing::RecordingBrowserEngine engine;
    KtRegistry link(u"Order\\Link");
    link.WriteString(u"SECAccUrl", u"https://broker.example/sec");
    link.WriteString(u"SECFrom", u"TS");
    link.WriteString(u"SECKey", u"K1");
    link.WriteString(u"SECChksum", u"1000");
    link.WriteString(u"FUTAccUrl", u"https://broker.example/fut");
    link.WriteString(u"FUTKey", u"K3");
    for (int template_ : {0, 1}) {
        link.WriteInt(u"CAWabType", template_);
        window.reset();
        DlgMoneyQuery& w = open();
        w.button(DlgMoneyQuery::IDC_PAGE_ACCOUNT)->click();
        ASSERT_TRUE(engine.last);
        ASSERT_FALSE(engine.last->visited.isEmpty());
        const QString expected = *BuildAccountWebLink(u"SEC", accountOf('T'));
        EXPECT_EQ(engine.last->visited.back(), expected);
        EXPECT_TRUE(expected.startsWith("https://broker.example/sec?"));
        EXPECT_EQ(expected.endsWith("&salesid="), template_ == 1);
        EXPECT_TRUE(w.browser()->isVisible());
        EXPECT_FALSE(w.reportList().isVisible());
        EXPECT_FALSE(w.windowTitle().contains(QString::fromLatin1(accountOf('T').Id.view().data())));
        chooseMarket('T');
        EXPECT_TRUE(engine.last->visited.back().startsWith("https://broker.example/fut?"));
    }
    link.DeleteKey(u"Order\\Link");
}

TEST_F(MoneyQuery, TheComObjectOpensTheWindowAndHandsItClickedPrices)
{
    auto owner = std::make_unique<CCOMOrder>();
    CCOMOrder& com = *owner;
    com.put_OcxHandle(control->GetHandle());
    std::int64_t handle = 0;
    com.DlgMQuery(&handle);
    ASSERT_NE(handle, 0);
    ASSERT_TRUE(com.moneyQueryWindow());
    EXPECT_EQ(control->moneyQueryWindow(), dynamic_cast<DlgMoneyQuery*>(com.moneyQueryWindow()));
    // A price from a quote view: the open window shows it, hidden or not.
    com.moneyQueryWindow()->hide();
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    com.PointValue(handleOf(future), 17000, 2);
    EXPECT_TRUE(com.moneyQueryWindow()->isVisible());
    auto* money = static_cast<DlgMoneyQuery*>(com.moneyQueryWindow());
    EXPECT_EQ(money->marketCode(), 'T');
    EXPECT_EQ(money->futuresBar()->priceEdit()->text(), "17000");
    // The control's own point-value order sends at once through the window.
    const std::string price = "17010";
    EXPECT_EQ(control->PointValueOrder(handleOf(future), 'T', '0', 'B', price.c_str(), 0, "ROD", "LMT", 'N'), 1);
    ASSERT_TRUE(sent(1));
    owner.reset();
    EXPECT_EQ(control->moneyQueryWindow(), nullptr) << "the window leaves the control when it goes";
}

// The control's own clicked-price orders, sent without the window, reach the order server byte
// for byte as kept: a stock on margin cut to its decimals, the emerging board's gold by its lot
// and a future.
TEST_F(MoneyQuery, TheControlsClickedPriceOrdersReachTheServerAsKept)
{
    struct Case {
        const quotesim::USymbol& symbol;
        char tran, oType, side;
        const char* price;
        std::uint32_t lots;
        const char* timeInForce;
        const char* priceKind;
        char dayTrade;
    };
    int orders = 0;
    for (const Case& c : {Case{symbolOf(quotesim::SymbolKind::Stock, 1), 'C', '3', 'B', "12.456", 2, "ROD", "LMT", 'N'},
                          Case{symbolCoded("AU01"), 'C', '0', 'S', "2500", 3, "IOC", "LMT", 'N'},
                          Case{symbolOf(quotesim::SymbolKind::Future, 2), 'T', '0', 'S', "17000", 2, "FOK", "LMT", 'Y'},
                          Case{spreadOf(2), 'T', '0', 'B', "5", 1, "ROD", "LMT", 'N'},
                          Case{spreadOf(12), 'T', '0', 'S', "5", 1, "ROD", "LMT", 'N'}}) {
        ASSERT_EQ(control->PointValueOrder(handleOf(c.symbol), c.tran, c.oType, c.side, c.price, c.lots, c.timeInForce,
                                           c.priceKind, c.dayTrade),
                  1)
            << c.symbol.code.constData();
        ASSERT_TRUE(sent(++orders)) << c.symbol.code.constData();
    }
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/point_value_order.txt"));
}

} // namespace

namespace {

// The holders of every quote registration of the data centre: what it keeps registered at the
// quote server.
int quoteHolders()
{
    auto& table = market->quonda->quoteRegistry().Table();
    int holders = 0;
    for (int i = 0; i < table.GetCount(); ++i)
        if (const _REGQUOTE* r = table.GetAt(i))
            holders += r->Holders0;
    return holders;
}

TEST_F(MoneyQuery, AFillShowsItsMarketValueOnThePositionPageAndTheNextPriceMovesItInPlace)
{
    const quotesim::USymbol& u = symbolOf(quotesim::SymbolKind::Stock, 1);
    DlgMoneyQuery& w = open();
    const int start = quoteHolders();
    w.button(DlgMoneyQuery::IDC_PAGE_POSITIONS)->click();
    accountstest::sendStockLimit(*control, u, 'B', "50", 2000);
    ASSERT_TRUE(sent(1));
    sim->setPrice(u.code.toStdString(), 50);
    basic::KtListCtrl& list = w.positionList();
    // The fill's position list (4114) builds the row; the registration's first quote gives the
    // price and the market value.
    ASSERT_TRUE(pump([&] { return list.GetItemCount() == 1; }));
    // The quote stream brings a price where the data centre had none for the symbol yet.
    market->sim.command("quotes start");
    ASSERT_TRUE(pump([&] { return !list.GetItemText(0, 12).isEmpty() && list.GetItemText(0, 12) != "--"; }));
    market->sim.command("quotes stop");
    auto* record = static_cast<tagSETOPENINTERESTEVENTSTOCK*>(w.positions().record(0));
    ASSERT_NE(record, nullptr);
    const auto value = [](double price) {
        return QString::fromStdU16String(FormatNumber(0, QString::number(std::int64_t(price * 2000 + 0.5)).toStdU16String()));
    };
    ASSERT_NE(record->lastPrice, 0);
    EXPECT_EQ(list.GetItemText(0, 13), value(record->lastPrice));
    EXPECT_EQ(quoteHolders(), start + 1);

    // The next price of the quote server rewrites the price and the value in place.
    const QString before = list.GetItemText(0, 12);
    market->sim.command("quotes start");
    ASSERT_TRUE(pump([&] { return list.GetItemText(0, 12) != before; }));
    market->sim.command("quotes stop");
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 13), value(record->lastPrice));
    shoot(&w, "money_query_positions_live.png");
    w.button(DlgMoneyQuery::IDC_PAGE_ESTIMATE)->click();
    EXPECT_EQ(w.positionList().GetItemText(0, 4), "2");
    shoot(&w, "money_query_estimate_live.png");

    // Leaving the page gives the registration back; so does closing the window.
    w.button(DlgMoneyQuery::IDC_PAGE_REPORTS)->click();
    EXPECT_EQ(quoteHolders(), start);
    w.button(DlgMoneyQuery::IDC_PAGE_POSITIONS)->click();
    EXPECT_EQ(quoteHolders(), start + 1);
    w.close();
    EXPECT_EQ(quoteHolders(), start);
}

} // namespace

