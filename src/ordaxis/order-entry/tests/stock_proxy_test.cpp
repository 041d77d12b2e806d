// The stock order form against the demo servers: the start-up delay, the log line, the one
// hand-over, the refusals, the risk warning and the pending-order count-down.
#include "order_entry_fixture.h"

#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/order-entry/dlg_stock_proxy.h"
#include "platform/chinese.h"
#include "platform/timerclock.h"
#include "ordaxis/order-entry/proxy_texts.h"
#include "ordaxis/order-entry/register_order_entry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <optional>

using namespace ordaxis;
using namespace ordertest;

namespace {

std::u16string proxyText(int n)
{
    return proxytexts::kStock[n].traditional;
}

class StockForm : public LiveOrders {
protected:
    void SetUp() override
    {
        // As the program does at start: every control made from now on has the forms.
        RegisterOrderEntryWindows(OrderWindowFactories::process());
        LiveOrders::SetUp();
        stock = &symbolOf(quotesim::SymbolKind::Stock, 1);
    }
    // Sends a stock order of the demo account and gives its form.
    DlgStockProxy* send(char oType = '0', const char* price = "590", const char* prcml = "LMT", char tran = 'C',
                        const char* fordt = "ROD", const char* orderInfo = "H")
    {
        // Odd shares are fewer than a lot.
        const std::int32_t result = control->SendStockOrder('T', "9A95", "0012345", 1, 0, stock->code.constData(),
                                                            tran, oType, 'B', price, tran == 'D' ? 100 : 1000, fordt,
                                                            prcml, orderInfo, "AT");
        EXPECT_EQ(result, 0);
        return dynamic_cast<DlgStockProxy*>(control->confirmationOf(kConfirmStock));
    }
    bool closed() { return pump([this] { return control->openConfirmations() == 0; }); }
    void enter(DlgStockProxy* form) { platform::sendMessage(form->handle(), WM_COMMAND, COrdaxisApp::kCmdEnter, 0); }
    void escape(DlgStockProxy* form) { platform::sendMessage(form->handle(), WM_COMMAND, COrdaxisApp::kCmdEscape, 0); }
    std::string big5(const char16_t* t) { return platform::toNarrow(t); }

    const quotesim::USymbol* stock = nullptr;
};

TEST_F(StockForm, EveryButtonHasACaptionInEnglishAndInChinese)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        DlgStockProxy* form = send();
        ASSERT_NE(form, nullptr) << language;
        EXPECT_EQ(uncaptionedButtons(*form), std::vector<std::string>()) << language;
        if (std::string(language) == "1033") {
            EXPECT_EQ(chineseCaptionedButtons(*form), std::vector<std::string>());
        }
        form->OnReject();
        ASSERT_TRUE(closed()) << language;
    }
}

// The demo order server names each account's holder in its account information: the form shows
// the client, in every language.
TEST_F(StockForm, TheFormNamesTheClientTheOrderServerGave)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        DlgStockProxy* form = send();
        ASSERT_NE(form, nullptr) << language;
        const QImage shot = form->grabForm();
        shot.save(QString::fromStdString(scratchFolder("shots") + "/stock-form-client-" + language + ".png"));
        EXPECT_EQ(form->displayTexts()[DlgStockProxy::kPrincipal], "Demo Stock") << language;
        form->OnReject();
        ASSERT_TRUE(closed()) << language;
    }
}

// A commodity's name is the data centre's for the user's language, as the commodity fields show
// it, in the stock, futures and options forms alike: a simplified interface never reads the
// traditional characters the order records keep the name in (鋼鐵 for 钢铁).
TEST_F(StockForm, EveryFormNamesTheCommodityAsTheDataCentreGivesItForTheLanguage)
{
    const auto nameOf = [](const quotesim::USymbol& u) {
        return platform::toWide(std::string_view(u.name.constData(), u.name.size()));
    };
    // Commodities whose names read differently in simplified characters.
    const auto differing = [&](quotesim::SymbolKind kind) {
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.kind == kind && !u.deleted && platform::toSimplifiedChinese(nameOf(u)) != nameOf(u))
                return &u;
        return static_cast<const quotesim::USymbol*>(nullptr);
    };
    stock = differing(quotesim::SymbolKind::Stock);
    const quotesim::USymbol* future = differing(quotesim::SymbolKind::Future);
    const quotesim::USymbol* option = differing(quotesim::SymbolKind::Option);
    ASSERT_TRUE(stock && future && option);
    for (const char* language : {"2052", "1028"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        const bool simplified = std::string_view(language) == "2052";
        const auto shown = [&](const quotesim::USymbol& u) {
            return QString::fromStdU16String(simplified ? platform::toSimplifiedChinese(nameOf(u)) : nameOf(u));
        };
        const auto code = [](const quotesim::USymbol& u) { return QString::fromLatin1(u.code); };

        DlgStockProxy* form = send();
        ASSERT_NE(form, nullptr);
        form->grabForm().save(QString::fromStdString(scratchFolder("shots") + "/stock-form-name-" + language + ".png"));
        EXPECT_TRUE(form->paintedTexts().contains(code(*stock) + shown(*stock))) << form->paintedTexts().join(u'|').toStdString();
        form->OnReject();
        ASSERT_TRUE(closed());

        for (const quotesim::USymbol* u : {future, option}) {
            const char tran = u == option ? 'O' : 'T';
            ASSERT_EQ(control->SendFutureOrder('F', "F000000", "9801234", static_cast<std::uint16_t>(u->exch), 0,
                                               u->code.constData(), tran, '0', 'B', "ROD", "LMT", 'N', "55", 2, "", ' ',
                                               ' ', 0, "H", "AT"),
                      0);
            auto* sheet = dynamic_cast<ConfirmationForm*>(control->confirmationOf(tran == 'O' ? kConfirmOption : kConfirmFutures));
            ASSERT_NE(sheet, nullptr);
            sheet->grabForm().save(QString::fromStdString(scratchFolder("shots") + "/" + (tran == 'O' ? "options" : "futures") +
                                                          "-form-name-" + language + ".png"));
            const QString named = tran == 'O' ? code(*u) + shown(*u) : shown(*u);
            EXPECT_TRUE(sheet->paintedTexts().contains(named)) << tran << ": " << sheet->paintedTexts().join(u'|').toStdString();
            sheet->OnReject();
            ASSERT_TRUE(closed());
        }
    }
}

TEST_F(StockForm, EnterWaitsForTheStartThenLogsTheLineAndHandsTheOrderOverOnce)
{
    ASSERT_TRUE(serverClock(20240115, 93005));
    const std::string file = logPath("20240115-9A95-0012345.txt");
    std::filesystem::remove(file);
    DlgStockProxy* form = send();
    ASSERT_NE(form, nullptr);
    enter(form);   // the release of the Enter key that sent the order
    EXPECT_FALSE(form->handedOver());
    ASSERT_TRUE(pump([form] { return form->confirmEnabled(); }));
    const QImage shot = form->grabForm();
    shot.save(QString::fromStdString(scratchFolder("shots") + "/stock-form-standard.png"));

    // A double click on OK, then a held Enter: one order.
    form->okButton()->click();
    form->okButton()->click();
    enter(form);
    ASSERT_TRUE(closed());
    ASSERT_TRUE(pump([this] { return ordersReceived() == 1; }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ordersReceived(), 1);

    // One line, in the system code page, with one CR LF.
    const std::u16string name = platform::toWide(std::string_view(stock->name.constData(), stock->name.size()));
    const std::string expected = "T 2024011593005 " + holderOf("TM") + " " + tradingDateText() + " 9A95-0012345 B " +
                                 stock->code.toStdString() + platform::toNarrow(name) + " " + big5(u"普通現股") +
                                 " 1000 ROD 590 " + lastDateOf(*stock) + " \r\n";
    const std::string written = readFile(file);
    EXPECT_EQ(written.substr(0, 16), "T 2024011593005 ");
    EXPECT_EQ(written, expected);
}

// Keys begun before the form came forward (an Enter typed into a spreadsheet as the terminal
// raised its window, a held Enter) never answer it, whatever the start-up delay: only a key
// pressed inside the form does.
TEST_F(StockForm, AKeyPressedBeforeTheFormCameForwardNeverAnswersIt)
{
    ASSERT_TRUE(serverClock(20240115, 93005));
    COrdaxisApp::instance();   // its keyboard hook turns key releases into the form's commands
    // Where the trader was typing.
    QWidget sheet;
    sheet.show();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        DlgStockProxy* form = send();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(pump([form] { return form->confirmEnabled() && form->isActiveWindow(); }));
        QWindow* window = form->windowHandle();
        // Pressed in the other window; its repeats and its release come to the form.
        QTest::sendKeyEvent(QTest::Press, sheet.windowHandle(), key, QString(), Qt::NoModifier);
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window, &repeat);
        QTest::sendKeyEvent(QTest::Release, window, key, QString(), Qt::NoModifier);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(control->confirmationOf(kConfirmStock), form) << key << ": the form is still up";
        EXPECT_FALSE(form->handedOver()) << key;
        // Pressed and released inside, the key answers.
        QTest::keyClick(window, key);
        ASSERT_TRUE(closed()) << key;
    }
    EXPECT_TRUE(pump([this] { return ordersReceived() == 2; })) << "Enter and the keypad's Enter sent, Esc cancelled";
}

// A form that comes up under the trader's typing (a spreadsheet row, a script: no click or key of
// the trader's on Confirm opened it) takes no key for a second, with its confirm button disabled
// to be seen; nor for a second after it gets the focus back. Its timer runs on a clock the test
// moves, so the second is the form's and not the machine's.
TEST_F(StockForm, KeysTypedIntoAFormWithinItsFirstSecondDoNothing)
{
    ASSERT_TRUE(serverClock(20240115, 93005));
    COrdaxisApp::instance();   // its keyboard hook turns key releases into the form's commands
    QWidget sheet;             // where the trader was typing
    sheet.show();
    platform::ManualClock clock;
    DlgStockProxy* form = send();
    ASSERT_NE(form, nullptr);
    platform::Wnd::fromHandle(form->handle())->setClock(&clock);
    ASSERT_TRUE(pump([form] { return form->isActiveWindow(); }));
    QWindow* window = form->windowHandle();
    const auto typeAll = [&] {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_B})
            QTest::keyClick(window, key);
        // Pressed in the held second and let go after it: nothing either.
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Return, QString(), Qt::NoModifier);
    };
    const auto unanswered = [&](const char* when) {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(control->confirmationOf(kConfirmStock), form) << when;
        EXPECT_FALSE(form->handedOver()) << when;
    };
    const auto stillHeld = [&](const char* when) {
        unanswered(when);
        EXPECT_FALSE(form->okButton()->isEnabled()) << when << ": the trader sees it held";
        EXPECT_FALSE(form->confirmEnabled()) << when;
    };
    clock.advance(999);
    typeAll();
    stillHeld("the first second");
    form->grabForm().save(QString::fromStdString(scratchFolder("shots") + "/stock-form-held.png"));
    clock.advance(1);
    EXPECT_TRUE(form->okButton()->isEnabled());
    QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Return, QString(), Qt::NoModifier);
    unanswered("the release of an Enter pressed in the held second");

    // The focus away to another window and back: held again.
    sheet.activateWindow();
    ASSERT_TRUE(pump([&] { return !form->isActiveWindow(); }));
    form->activateWindow();
    ASSERT_TRUE(pump([form] { return form->isActiveWindow(); }));
    clock.advance(999);
    typeAll();
    stillHeld("the first second back");
    clock.advance(1);
    QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Return, QString(), Qt::NoModifier);
    unanswered("the release of an Enter pressed in the held second back");
    ASSERT_TRUE(form->okButton()->isEnabled());
    form->grabForm().save(QString::fromStdString(scratchFolder("shots") + "/stock-form-ready.png"));
    // Typed after the second, Enter answers.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(closed());
    EXPECT_TRUE(pump([this] { return ordersReceived() == 1; }));
}

// The trader's own click on Confirm opens a form that takes its answer after the short start-up
// delay only, which swallows the release of the key that sent the order.
TEST_F(StockForm, AFormTheTradersOwnConfirmOpenedIsHeldOnlyBriefly)
{
    platform::ManualClock clock;
    QWidget ticket;
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), &ticket);
    DlgStockProxy* form = nullptr;
    QObject::connect(confirm, &QPushButton::clicked, [&] {
        form = send();
        if (form)
            platform::Wnd::fromHandle(form->handle())->setClock(&clock);
    });
    ticket.show();
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->confirmEnabled());
    clock.advance(100);
    EXPECT_TRUE(form->confirmEnabled());
    EXPECT_TRUE(form->okButton()->isEnabled());
    form->OnReject();
    ASSERT_TRUE(closed());

    // Opened by no gesture of the trader's, the same form is still held then.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    form = send();
    ASSERT_NE(form, nullptr);
    platform::Wnd::fromHandle(form->handle())->setClock(&clock);
    clock.advance(100);
    EXPECT_FALSE(form->confirmEnabled());
    form->OnReject();
    ASSERT_TRUE(closed());
}

TEST_F(StockForm, RefusalsCancelAndAStoppedClockSendNothing)
{
    ASSERT_TRUE(serverClock(20240115, 0));
    DlgStockProxy* form = send();
    ASSERT_NE(form, nullptr);
    // A second order while a form is open: refused with the control's message.
    EXPECT_EQ(control->SendStockOrder('T', "9A95", "0012345", 1, 0, stock->code.constData(), 'C', '0', 'B', "591", 1000,
                                      "ROD", "LMT", "H", "AT"),
              -1);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, control->texts().GetText(44));

    // No server time yet: OK does nothing and the form stays.
    ASSERT_TRUE(pump([form] { return form->confirmEnabled(); }));
    form->okButton()->click();
    EXPECT_FALSE(form->handedOver());
    EXPECT_EQ(control->openConfirmations(), 1u);

    // Esc closes it without sending; it takes nothing after that.
    escape(form);
    enter(form);
    ASSERT_TRUE(closed());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ordersReceived(), 0);
    EXPECT_FALSE(std::filesystem::exists(logPath("20240115-9A95-0012345.txt")));
}

TEST_F(StockForm, PriceAndKindTexts)
{
    struct Case {
        const char* price;
        const char* prcml;
        char tran;
        const char16_t* shown;
        const char16_t* kind;
    };
    const Case cases[] = {
        {"S0", "LMT", 'F', u"定盤價", u"定盤現股"}, {"S0", "MKT", 'C', u"市價", u"普通現股"},
        {"M0", "LMT", 'D', u"漲停價", u"零股現股"}, {"D0", "LMT", 'C', u"跌停價", u"普通現股"},
        {"12.5", "LMT", 'X', u"12.5", u"現股"},    {"1234.5", "LMT", 'C', u"1,234.5", u"普通現股"},
    };
    for (const Case& c : cases) {
        DlgStockProxy* form = send('0', c.price, c.prcml, c.tran);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->priceText().toStdU16String(), c.shown) << c.price << " " << c.prcml;
        EXPECT_EQ(form->kindText().toStdU16String(), c.kind) << c.tran;
        form->OnReject();
        ASSERT_TRUE(closed());
    }
}

TEST_F(StockForm, RiskAnswersChooseTheWarning)
{
    // The answer as the order library puts it on the bus, by order kind.
    struct Case {
        char oType;
        const char* answer;   // nullptr: an answer without "Risk"
        int text;             // -1: the warning stays empty
    };
    const Case cases[] = {
        {'0', "0", 23}, {'0', "1", 22}, {'0', nullptr, 23},
        {'7', "0", 23}, {'7', "1", 24}, {'7', nullptr, 23},
        {'1', "0", -1}, {'1', "1", -1}, {'1', nullptr, -1},
    };
    for (const Case& c : cases) {
        DlgStockProxy* form = send(c.oType);
        ASSERT_NE(form, nullptr);
        form->grabForm();   // the first paint asks
        ASSERT_TRUE(form->riskQuerySent());
        // The server's answer to the form's own query comes first: it grades every symbol 2,
        // which warns of a cash or a margin order and of no other. The case's answer replaces it.
        if (c.oType != '1') {
            ASSERT_TRUE(pump([form] { return !form->warningStatic()->text().isEmpty(); })) << c.oType;
        }
        form->warningStatic()->clear();
        ActiveEventRecord active;
        active.Type = 520;
        const std::string msg = c.answer ? std::string("{\"Risk\":\"") + c.answer + "\",\"mExch\":\"1\"}"
                                         : std::string("{\"mExch\":\"1\"}");
        active.Msg.Assign(msg.c_str());
        platform::BusEvent e{BUS_ORD_ACTIVE, sizeof active, &active};
        platform::sendMessage(form->handle(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
        const std::u16string shown = form->warningStatic()->text().toStdU16String();
        if (c.text < 0)
            EXPECT_EQ(shown, u"") << c.oType << " " << (c.answer ? c.answer : "none");
        else
            EXPECT_EQ(shown, proxyText(c.text)) << c.oType << " " << (c.answer ? c.answer : "none");
        form->OnReject();
        ASSERT_TRUE(closed());
    }
}

TEST_F(StockForm, TheServersRiskAnswerReachesTheFormAndNotThePositionCount)
{
    // The positions wait for one risk answer of their own.
    control->kernel().RiskAnswersDue = 1;
    window.clear();
    DlgStockProxy* form = send('0');
    ASSERT_NE(form, nullptr);
    form->grabForm();
    // The demo server grades every queried symbol 2: a cash order gets the day-trade warning.
    ASSERT_TRUE(pump([form] { return !form->warningStatic()->text().isEmpty(); }));
    EXPECT_EQ(form->warningStatic()->text().toStdU16String(), proxyText(22));
    EXPECT_EQ(control->kernel().RiskAnswersDue, 1);
    EXPECT_EQ(std::count(window.codes.begin(), window.codes.end(), BUS_ORD_RISKLIST1), 0);
    form->OnReject();
    ASSERT_TRUE(closed());
}

TEST_F(StockForm, AConfirmationCountsDownTheRepeatOrdersAndTheLargeLayout)
{
    ASSERT_TRUE(serverClock(20240115, 93005));
    for (int count : {1, 2}) {
        tagSENDORDER* e = control->repeatOrders().Add();
        e->BranchNo.Assign("9A95");
        e->Account.Assign("0012345");
        e->Symbol.Assign(stock->code.constData());
        e->mExch = 1;
        e->count = count;
    }
    tagSENDORDER* other = control->repeatOrders().Add();
    other->BranchNo.Assign("9A95");
    other->Account.Assign("0012345");
    other->Symbol.Assign("9999");
    other->mExch = 1;
    other->count = 3;

    std::optional<ConfirmationScope> large(std::in_place, *control, 2);
    DlgStockProxy* form = send();
    large.reset();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->largeLayout());
    EXPECT_EQ(form->warningStatic()->font().pixelSize(), 35);
    ASSERT_TRUE(pump([form] { return form->confirmEnabled(); }));
    form->grabForm().save(QString::fromStdString(scratchFolder("shots") + "/stock-form-large.png"));
    enter(form);
    ASSERT_TRUE(closed());
    ASSERT_EQ(control->repeatOrders().GetCount(), 2);
    EXPECT_EQ(control->repeatOrders().GetAt(0)->count, 1);
    EXPECT_EQ(control->repeatOrders().GetAt(1)->count, 3);   // another symbol: untouched
}

} // namespace
