// The simple-order window against the demo servers: its lists and the market-account coupling
// (each market with an account of its kind), the send table for the three bars, the order form
// first when confirmations are on, the pickers, the Enter walk, the window's position and the
// lot ranges.
#include "live_windows_fixture.h"
#include "ordaxis/core/tests/sent_orders.h"

#include "basic/tests/caption_check.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/price_decimals.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/confirmation_form.h"
#include "ordaxis/order-entry/dlg_chioce_tree.h"
#include "ordaxis/order-entry/dlg_detail.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_simple_order.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/windows/caption_fit.h"
#include "plotrix/drivers/cdplotrix.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QTest>

#include <functional>
#include <map>

using namespace ordaxis;
using namespace ordertest;

namespace {

// The first option the chart's option list shows.
std::int64_t firstOption(plotrix::CPlotrixCtrl& chart)
{
    const auto& list = chart.optSel()->list();
    for (int r = 0; r < int(list.strikes().size()); ++r)
        for (int c = 0; c < 2 * list.seriesCount(); ++c)
            if (list.cell(r, c) != 0)
                return list.cell(r, c);
    return 0;
}

class SimpleOrder : public LiveWindows {
protected:
    void SetUp() override
    {
        LiveWindows::SetUp();
        KtRegistry(u"Order").DeleteKey(u"Order\\SimpleOrder");
        COrdaxisApp::instance().loggedIn = true;   // as the login dialog leaves it
    }
    void TearDown() override
    {
        window.reset();
        LiveWindows::TearDown();
    }
    void sendDirectly(bool direct)
    {
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", direct ? 1 : 0);
        control->sendMessage(WM_ORDER_PRESETCHANGED);
    }
    DlgSimpleOrder& open()
    {
        window = std::make_unique<DlgSimpleOrder>(*control);
        window->show();
        return *window;
    }
    // The window made afresh and active, as the user's click leaves it.
    DlgSimpleOrder& openActive()
    {
        window.reset();
        DlgSimpleOrder& w = open();
        w.activateWindow();
        EXPECT_TRUE(pump([&] { return QApplication::activeWindow() == &w; }));
        return w;
    }
    // The market chosen as the user does.
    void chooseMarket(int index)
    {
        window->marketList()->setCurrentIndex(index);
        emit window->marketList()->activated(index);
    }
    void chooseAccount(int index)
    {
        window->accountList()->setCurrentIndex(index);
        emit window->accountList()->activated(index);
    }
    const tagSETACCOUNTEVENT& accountOf(char kind) const
    {
        const AccountEventList& list = control->kernel().AccountList;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->AccountType == kind)
                return *list.GetAt(i);
        throw std::runtime_error("no such account");
    }
    // The quote window names a symbol for this window.
    void symbolFromQuotes(const quotesim::USymbol& u)
    {
        const std::int64_t hInfo = control->VQGetHInfo(std::uint16_t(u.exch), 0xFFFF,
                                                      QString::fromLatin1(u.code).toStdU16String(), nullptr);
        ASSERT_NE(hInfo, 0);
        struct {
            std::int64_t hInfo;
            std::int32_t window;
        } change{hInfo, static_cast<std::int32_t>(platform::handleToInt(window->messageWindow()))};
        platform::BusEvent e{platform::BUS_SYMBOLCHANGE, sizeof change, &change};
        platform::sendMessage(window->messageWindow(), platform::WM_BUSEVENT, 0,
                              static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    bool sent(int orders) { return pump([&] { return ordersReceived() == orders; }); }
    // Lets what was posted run (a send that would reach the server is on its way by then).
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    // Runs act on the modal dialog of type T as soon as it is up; whatever act did, the dialog
    // is closed afterwards, so a failing check never leaves the test waiting on it.
    template <class T>
    void onModal(std::function<void(T&)> act)
    {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->deleteLater();
            poll->stop();
            act(*dialog);
            if (dialog->isVisible())
                QMetaObject::invokeMethod(dialog, &QDialog::close, Qt::QueuedConnection);
        });
        poll->start(10);
    }
    void enter() { platform::sendMessage(window->messageWindow(), WM_COMMAND, COrdaxisApp::kCmdEnter, 0); }
    // A stock at the price sent from the stock bar with confirmations on: its order form once it
    // shows, or null.
    ConfirmationForm* openStockForm(DlgSimpleOrder& w, const char* price)
    {
        symbolFromQuotes(symbolOf(quotesim::SymbolKind::Stock, 1));
        w.stockBar()->priceEdit()->setText(QString::fromLatin1(price));
        w.stockBar()->confirmButton()->click();
        ConfirmationForm* form = nullptr;
        pump([&] {
            form = dynamic_cast<ConfirmationForm*>(control->confirmationOf(kConfirmStock));
            return form && form->isVisible();
        });
        return form;
    }

    std::unique_ptr<DlgSimpleOrder> window;
    _SYMINFO option;   // an option the test puts into the options bar, as a picker would
};

TEST_F(SimpleOrder, EveryButtonHasACaptionInEnglishAndInChinese)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        window.reset();
        auto& w = open();
        EXPECT_EQ(uncaptionedButtons(w), std::vector<std::string>()) << language;
        if (std::string(language) == "1033") {
            EXPECT_EQ(chineseCaptionedButtons(w), std::vector<std::string>());
        }
        if (std::string(language) == "1033")
            shoot(&w, "simple_order_english.png");
    }
}

TEST_F(SimpleOrder, EachMarketTakesTheFirstAccountOfItsKindAndEmptiesTheOtherBars)
{
    DlgSimpleOrder& w = open();
    ASSERT_EQ(w.marketList()->count(), 3);
    EXPECT_EQ(w.marketList()->itemText(2), QString::fromUtf16(u"選擇權"));
    // The securities and the futures accounts; the foreign one is not listed.
    ASSERT_EQ(w.accountList()->count(), 2);
    EXPECT_EQ(w.accountList()->itemText(0), QString::fromUtf16(u"證券9A95-0012345"));
    EXPECT_EQ(w.accountList()->itemText(1), QString::fromUtf16(u"期貨F000000-9801234"));
    EXPECT_TRUE(w.stockBar()->isVisible());
    EXPECT_EQ(w.stockBar()->ready(), 1);
    EXPECT_EQ(w.stockBar()->tradeModeList()->itemText(1), QString::fromUtf16(u"定盤"));
    EXPECT_EQ(w.stockBar()->orderKindList()->itemText(2), QString::fromUtf16(u"融券"));
    shoot(&w, "simple_order_stock.png");

    w.stockBar()->priceEdit()->setText("12");
    w.stockBar()->quantityEdit()->setText("7");
    chooseMarket(DlgSimpleOrder::kOptions);
    EXPECT_EQ(w.accountList()->currentIndex(), 1);
    EXPECT_TRUE(w.optionsBar()->isVisible());
    EXPECT_FALSE(w.stockBar()->isVisible());
    EXPECT_FALSE(w.futuresBar()->isVisible());
    EXPECT_TRUE(w.stockBar()->priceEdit()->text().isEmpty());
    EXPECT_EQ(w.stockBar()->quantityEdit()->text(), "1");
    EXPECT_EQ(w.optionsBar()->ready(), 1);
    shoot(&w, "simple_order_options.png");

    chooseMarket(DlgSimpleOrder::kStocks);
    EXPECT_EQ(w.accountList()->currentIndex(), 0);
    chooseAccount(1);
    EXPECT_EQ(w.marketList()->currentIndex(), DlgSimpleOrder::kFutures);
    EXPECT_TRUE(w.futuresBar()->isVisible());
    shoot(&w, "simple_order_futures.png");

    // Two securities accounts and no futures account: the futures market keeps no account of
    // its own, its bar is not ready and nothing goes with a securities account.
    AccountEventList& accounts = control->kernel().AccountList;
    for (int i = accounts.GetCount() - 1; i >= 0; --i)
        if (accounts.GetAt(i)->AccountType == 'F')
            accounts.RemoveAt(i);
    tagSETACCOUNTEVENT second = accountOf('T');
    second.Account.Assign("0099999");
    *accounts.Add() = second;
    w.RefreshAccounts();
    ASSERT_EQ(w.accountList()->count(), 2);
    chooseMarket(DlgSimpleOrder::kFutures);
    EXPECT_EQ(w.futuresBar()->ready(), 0);
    symbolFromQuotes(symbolOf(quotesim::SymbolKind::Future, 2));
    w.futuresBar()->priceEdit()->setText("100");
    w.futuresBar()->confirmButton()->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"送單條件不全,請檢查");
    platform::sendMessage(w.messageWindow(), WM_BAR_SEND);   // even when asked directly
    w.limitUpButton()->click();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ordersReceived(), 0);
}

TEST_F(SimpleOrder, TheBarsSendTheArgumentsOfTheSendTable)
{
    sendDirectly(true);
    DlgSimpleOrder& w = open();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    symbolFromQuotes(stock);
    ASSERT_EQ(w.stockBar()->symbolCombo()->count(), 1);
    EXPECT_EQ(w.stockBar()->symbolCombo()->currentText(),
              QString::fromLatin1(stock.code) + " " + nameOf(stock.name));

    struct StockCase {
        int mode, kind, side;
        const char* price;
        const char* quantity;
        const char* tran;
        const char* oType;
        const char* sidetag;
        std::string sentPrice;   // as the order library writes it
        int qty;
    };
    const StockCase stockCases[] = {
        {0, 1, 0, "12.5", "3", "C", "1", "B", "S12.50", 3 * stock.unit},
        {1, 0, 1, "", "2", "F", "0", "S", " 0", 2 * stock.unit},   // block: "S0" and lots
        {2, 2, 0, "13", "150", "D", "0", "B", "S13.00", 150},          // odd lots: shares, kind 0
    };
    int orders = 0;
    for (const StockCase& c : stockCases) {
        w.stockBar()->tradeModeList()->setCurrentIndex(c.mode);
        emit w.stockBar()->tradeModeList()->activated(c.mode);
        if (c.mode != 2)
            w.stockBar()->orderKindList()->setCurrentIndex(c.kind);
        w.stockBar()->sideList()->setCurrentIndex(c.side);
        if (c.mode != 1)
            w.stockBar()->priceEdit()->setText(c.price);
        w.stockBar()->quantityEdit()->setText(c.quantity);
        w.stockBar()->confirmButton()->click();
        ASSERT_TRUE(sent(++orders)) << c.mode;
        const auto tags = lastOrder();
        EXPECT_EQ(tags.at(13), stock.code.toStdString());
        EXPECT_EQ(tags.at(12), c.tran);
        EXPECT_EQ(tags.at(11), c.oType);
        EXPECT_EQ(tags.at(17), c.sidetag);
        EXPECT_EQ(tags.at(16), c.sentPrice) << c.mode;
        EXPECT_EQ(std::atoi(tags.at(14).c_str()), c.qty) << c.mode;
        EXPECT_EQ(tags.at(181), "LMT");
    }
    EXPECT_EQ(w.lastAccountIndex(), 0);
    // The limit-up button sends "M0" in place of the price; a price that is no number sends
    // nothing.
    w.stockBar()->tradeModeList()->setCurrentIndex(0);
    emit w.stockBar()->tradeModeList()->activated(0);
    w.limitUpButton()->click();
    ASSERT_TRUE(sent(++orders));
    EXPECT_EQ(lastOrder().at(16), "M0");
    w.stockBar()->priceEdit()->setText("abc");
    w.stockBar()->confirmButton()->click();
    ASSERT_TRUE(pump([this] { return !boxes.calls().empty(); }));
    EXPECT_EQ(ordersReceived(), orders);

    // Futures: the open-or-close item's data, day trade with 'Y', the time in force by name.
    chooseMarket(DlgSimpleOrder::kFutures);
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    symbolFromQuotes(future);
    struct FuturesCase {
        int openClose;
        const char* oType;
    };
    for (const FuturesCase& c : {FuturesCase{1, "1"}, FuturesCase{2, "0"}, FuturesCase{3, "2"}, FuturesCase{0, "9"}}) {
        w.futuresBar()->openCloseList()->setCurrentIndex(c.openClose);
        w.futuresBar()->timeInForceList()->setCurrentIndex(1);
        w.futuresBar()->priceEdit()->setText("17000");
        w.futuresBar()->quantityEdit()->setText("2");
        w.futuresBar()->confirmButton()->click();
        ASSERT_TRUE(sent(++orders)) << c.oType;
        const auto tags = lastOrder();
        EXPECT_EQ(tags.at(13), future.code.toStdString());
        EXPECT_EQ(tags.at(12), "T");
        EXPECT_EQ(tags.at(11), c.oType);
        EXPECT_EQ(tags.at(14), "2");
    }
    EXPECT_EQ(w.lastAccountIndex(), 1);

    // Options: open-or-close by index.
    chooseMarket(DlgSimpleOrder::kOptions);
    const quotesim::USymbol& opt = symbolOf(quotesim::SymbolKind::Option, 2);
    option.Symbol = QString::fromLatin1(opt.code).toStdU16String();
    option.Exch = std::uint16_t(opt.exch);
    option.sExch = std::uint16_t(opt.sexc);
    w.optionsBar()->symbolList()->insertItem(0, QString::fromLatin1(opt.code), symInfoData(&option));
    w.optionsBar()->descriptionList()->insertItem(0, nameOf(opt.name));
    w.optionsBar()->symbolList()->setCurrentIndex(0);
    w.optionsBar()->descriptionList()->setCurrentIndex(0);
    w.optionsBar()->openCloseList()->setCurrentIndex(1);
    w.optionsBar()->priceEdit()->setText("55");
    w.optionsBar()->quantityEdit()->setText("4");
    w.optionsBar()->confirmButton()->click();
    ASSERT_TRUE(sent(++orders));
    const auto tags = lastOrder();
    EXPECT_EQ(tags.at(13), opt.code.toStdString());
    EXPECT_EQ(tags.at(12), "O");
    EXPECT_EQ(tags.at(11), "0");
    EXPECT_EQ(tags.at(14), "4");
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/simple_order.txt"));
}

TEST_F(SimpleOrder, AnOrderGoesOnlyForTheCommodityItsFieldNamesWhole)
{
    sendDirectly(true);
    DlgSimpleOrder& w = open();
    const quotesim::USymbol& first = symbolOf(quotesim::SymbolKind::Stock, 1);
    const quotesim::USymbol* second = nullptr;
    for (const quotesim::USymbol& u : market->market.symbols())
        if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc < 0 && !u.deleted && u.code != first.code) {
            second = &u;
            break;
        }
    ASSERT_NE(second, nullptr);
    symbolFromQuotes(first);
    symbolFromQuotes(*second);   // the one the list has selected from now on
    QComboBox* field = w.stockBar()->symbolCombo();
    ASSERT_EQ(field->count(), 2);
    w.stockBar()->priceEdit()->setText("12");
    w.stockBar()->quantityEdit()->setText("1");
    const struct {
        QString typed;
        const quotesim::USymbol* sent;   // none: the incomplete order
    } cases[] = {
        {QString(), nullptr},
        {QString::fromLatin1(first.code.left(first.code.size() - 1)), nullptr},   // a code cut short
        {QString::fromLatin1(first.code), &first},
        {QStringLiteral(" ") + QString::fromLatin1(first.code) + QStringLiteral(" "), &first},
        {field->itemText(0), second},
    };
    int orders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const std::size_t asked = boxes.calls().size();
        field->setEditText(c.typed);
        w.stockBar()->confirmButton()->click();
        if (c.sent) {
            ASSERT_TRUE(sent(++orders));
            EXPECT_EQ(lastOrder().at(13), c.sent->code.toStdString());
            continue;
        }
        ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
        EXPECT_EQ(boxes.calls().back().text, u"請選擇商品。");
        platform::sendMessage(w.messageWindow(), WM_BAR_SEND);   // nor when asked directly
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(ordersReceived(), orders);
    }

    // The futures bar: an emptied field sends nothing, though the list keeps its selection.
    chooseMarket(DlgSimpleOrder::kFutures);
    symbolFromQuotes(symbolOf(quotesim::SymbolKind::Future, 2));
    w.futuresBar()->priceEdit()->setText("17000");
    w.futuresBar()->quantityEdit()->setText("1");
    w.futuresBar()->symbolCombo()->setEditText(QString());
    const std::size_t asked = boxes.calls().size();
    w.futuresBar()->confirmButton()->click();
    ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
    EXPECT_EQ(boxes.calls().back().text, u"請選擇商品。");
    w.limitUpButton()->click();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ordersReceived(), orders);
}

// A code typed into the symbol field names its commodity: Enter there lists it (code and name)
// and walks on to the price, leaving the field for Confirm with the mouse takes it too. A code
// the data centre does not know, or one of the other market, is refused in words and Enter
// stays in the field; nothing is sent for it.
TEST_F(SimpleOrder, ATypedCodeAndEnterNameTheCommodity)
{
    sendDirectly(true);
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
    const struct {
        int market;
        QString typed;
        const quotesim::USymbol* named;   // none: refused with these words
        std::u16string words;
    } cases[] = {
        {DlgSimpleOrder::kStocks, QString::fromLatin1(stock.code), &stock, {}},
        {DlgSimpleOrder::kStocks, QStringLiteral(" ") + QString::fromLatin1(stock.code).toLower(), &stock, {}},
        {DlgSimpleOrder::kFutures, QString::fromLatin1(future.code), &future, {}},
        {DlgSimpleOrder::kFutures, QString::fromLatin1(future.code).toLower(), &future, {}},
        {DlgSimpleOrder::kStocks, QStringLiteral("ZZ99"), nullptr, u"請選擇商品。"},
        {DlgSimpleOrder::kStocks, QString::fromLatin1(future.code), nullptr, u"此商品不是證券商品"},
        {DlgSimpleOrder::kFutures, QString::fromLatin1(stock.code), nullptr, u"此商品不是期貨商品"},
    };
    int orders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DlgSimpleOrder& w = openActive();
        chooseMarket(c.market);
        InputBar* bar = w.currentBar();
        QComboBox* field = c.market == DlgSimpleOrder::kStocks ? static_cast<QComboBox*>(w.stockBar()->symbolCombo())
                                                               : w.futuresBar()->symbolCombo();
        QLineEdit* price = c.market == DlgSimpleOrder::kStocks ? w.stockBar()->priceEdit() : w.futuresBar()->priceEdit();
        field->setFocus();
        QTest::keyClicks(field->lineEdit(), c.typed);
        const std::size_t asked = boxes.calls().size();
        enter();
        if (!c.named) {
            ASSERT_EQ(boxes.calls().size(), asked + 1);
            EXPECT_EQ(boxes.calls().back().text, c.words);
            EXPECT_EQ(field->count(), 0);
            EXPECT_EQ(QApplication::focusWidget(), field) << "Enter walked on";
            enter();   // the release of the Enter that took the box away
            bar->findChild<QPushButton*>(QString::number(DlgSOStock::IDC_CONFIRM))->click();
            settle();
            EXPECT_EQ(ordersReceived(), orders);
            enter();   // and of the one that took Confirm's box away
            continue;
        }
        EXPECT_EQ(boxes.calls().size(), asked);
        ASSERT_EQ(field->count(), 1);
        EXPECT_TRUE(field->currentText().startsWith(QString::fromLatin1(c.named->code) + QLatin1Char(' ')));
        EXPECT_GT(field->currentText().size(), c.named->code.size() + 1) << "no name";
        EXPECT_EQ(QApplication::focusWidget(), price);
        price->setText(c.market == DlgSimpleOrder::kStocks ? QStringLiteral("21") : QStringLiteral("17000"));
        bar->findChild<QPushButton*>(QString::number(DlgSOStock::IDC_CONFIRM))->click();
        ASSERT_TRUE(sent(++orders));
        EXPECT_EQ(lastOrder().at(13), c.named->code.toStdString());
    }

    // Typed, then Confirm clicked with the mouse: leaving the field takes the code.
    for (const char* language : {"1033", "2052", "1028"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        DlgSimpleOrder& w = openActive();
        QComboBox* field = w.stockBar()->symbolCombo();
        field->setFocus();
        QTest::keyClicks(field->lineEdit(), QString::fromLatin1(stock.code));
        w.stockBar()->priceEdit()->setText(QStringLiteral("21"));
        QTest::mouseClick(w.stockBar()->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(sent(++orders));
        EXPECT_EQ(lastOrder().at(13), stock.code.toStdString());
        shoot(&w, QStringLiteral("simple_order_typed_code_%1.png").arg(QLatin1String(language)));
    }
}

// A price finer than the commodity's step is refused before the order form, in words that name
// the step, and never goes rounded; zeros past the step change nothing.
TEST_F(SimpleOrder, APriceFinerThanTheCommoditysStepIsRefusedNotRounded)
{
    sendDirectly(true);
    DlgSimpleOrder& w = open();
    const struct {
        int market;
        const char* typed;
        const char* sent;   // null: refused
        int decimals;       // of the commodity's prices
    } cases[] = {
        {DlgSimpleOrder::kStocks, "21.555", nullptr, 2}, {DlgSimpleOrder::kStocks, "21.550", "S21.55", 2},
        {DlgSimpleOrder::kFutures, "17000.5", nullptr, 0}, {DlgSimpleOrder::kFutures, "17000.0", "S17000", 0},
    };
    int orders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        chooseMarket(c.market);
        const bool stocks = c.market == DlgSimpleOrder::kStocks;
        symbolFromQuotes(stocks ? symbolOf(quotesim::SymbolKind::Stock, 1) : symbolOf(quotesim::SymbolKind::Future, 2));
        QLineEdit* price = stocks ? w.stockBar()->priceEdit() : w.futuresBar()->priceEdit();
        price->setText(QString::fromLatin1(c.typed));
        const std::size_t asked = boxes.calls().size();
        (stocks ? w.stockBar()->confirmButton() : w.futuresBar()->confirmButton())->click();
        if (c.sent) {
            ASSERT_TRUE(sent(++orders));
            EXPECT_EQ(lastOrder().at(16), c.sent);
            continue;
        }
        ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
        EXPECT_EQ(boxes.calls().back().text, FinerPriceText(c.decimals));
        EXPECT_EQ(price->text(), QString::fromLatin1(c.typed));
    }
    settle();
    EXPECT_EQ(ordersReceived(), orders);
}

// The stock bar shows its lot range ("張數1~499"): a quantity outside it is refused before the
// order form with the order-and-account window's words, whether it is 600 lots or a number no
// order record could hold; the range's ends go out.
TEST_F(SimpleOrder, AQuantityOutsideTheBarsLotRangeIsRefusedBeforeTheFormAndNeverWraps)
{
    sendDirectly(false);
    DlgSimpleOrder& w = open();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    ASSERT_EQ(stock.unit, 1000);
    symbolFromQuotes(stock);
    EXPECT_EQ(w.stockBar()->lotLabel()->text(), QString::fromUtf16(u"張數1~499"));
    w.stockBar()->priceEdit()->setText("12");
    const struct {
        const char* lots;
        bool sent;
    } cases[] = {
        {"600", false},  {"500", false}, {"0", false}, {"2147484", false}, {"99999999999999999999", false},
        {"499", true},   {"1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lots);
        const std::size_t asked = boxes.calls().size();
        w.stockBar()->quantityEdit()->setText(c.lots);
        w.stockBar()->confirmButton()->click();
        if (c.sent) {
            ASSERT_TRUE(pump([this] { return control->confirmationOf(kConfirmStock) != nullptr; }));
            control->DestroyConfirmation(kConfirmStock);
            continue;
        }
        ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
        EXPECT_EQ(boxes.calls().back().text, u"張數必須在設定範圍內1~499");
        EXPECT_EQ(control->openConfirmations(), 0u);
        EXPECT_EQ(w.stockBar()->quantityEdit()->text(), "1") << "the field offers the range's start";
    }
    // Odd shares show no lot range and go as typed.
    w.stockBar()->tradeModeList()->setCurrentIndex(2);
    emit w.stockBar()->tradeModeList()->activated(2);
    w.stockBar()->priceEdit()->setText("12");
    w.stockBar()->quantityEdit()->setText("600");
    w.stockBar()->confirmButton()->click();
    ASSERT_TRUE(pump([this] { return control->confirmationOf(kConfirmStock) != nullptr; }));
    control->DestroyConfirmation(kConfirmStock);
    settle();
    EXPECT_EQ(ordersReceived(), 0);

    // In English the words are the order-and-account window's too.
    ScopedUiLanguage english{"1033"};
    window.reset();
    DlgSimpleOrder& e = open();
    symbolFromQuotes(stock);
    e.stockBar()->priceEdit()->setText("12");
    e.stockBar()->quantityEdit()->setText("600");
    const std::size_t asked = boxes.calls().size();
    e.stockBar()->confirmButton()->click();
    ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
    EXPECT_EQ(boxes.calls().back().text, u"Out of range1~499");
    shoot(&e, "simple_order_lot_range_english.png");
}

// A typed price of 0, none, or below 0 reaches no order form from any bar, on either side: each
// says what is wrong, in the words every order window uses.
TEST_F(SimpleOrder, APriceOfZeroOrNoneOpensNoOrderFormFromAnyBarOnEitherSide)
{
    sendDirectly(false);
    DlgSimpleOrder& w = open();
    const quotesim::USymbol& opt = symbolOf(quotesim::SymbolKind::Option, 2);
    option.Symbol = QString::fromLatin1(opt.code).toStdU16String();
    option.Exch = std::uint16_t(opt.exch);
    option.sExch = std::uint16_t(opt.sexc);
    struct Bar {
        int market;
        QLineEdit* price;
        QLineEdit* quantity;
        QComboBox* side;
        QPushButton* confirm;
    };
    const Bar bars[] = {
        {DlgSimpleOrder::kStocks, w.stockBar()->priceEdit(), w.stockBar()->quantityEdit(), w.stockBar()->sideList(),
         w.stockBar()->confirmButton()},
        {DlgSimpleOrder::kFutures, w.futuresBar()->priceEdit(), w.futuresBar()->quantityEdit(),
         w.futuresBar()->sideList(), w.futuresBar()->confirmButton()},
        {DlgSimpleOrder::kOptions, w.optionsBar()->priceEdit(), w.optionsBar()->quantityEdit(),
         w.optionsBar()->sideList(), w.optionsBar()->confirmButton()},
    };
    for (const Bar& b : bars) {
        chooseMarket(b.market);
        if (b.market == DlgSimpleOrder::kStocks)
            symbolFromQuotes(symbolOf(quotesim::SymbolKind::Stock, 1));
        else if (b.market == DlgSimpleOrder::kFutures)
            symbolFromQuotes(symbolOf(quotesim::SymbolKind::Future, 2));
        else {
            w.optionsBar()->symbolList()->insertItem(0, QString::fromLatin1(opt.code), symInfoData(&option));
            w.optionsBar()->descriptionList()->insertItem(0, nameOf(opt.name));
            w.optionsBar()->symbolList()->setCurrentIndex(0);
            w.optionsBar()->descriptionList()->setCurrentIndex(0);
        }
        for (const char* typed : {"0", "", "0.00", "-1"})
            for (const int side : {0, 1}) {
                SCOPED_TRACE(std::to_string(b.market) + " \"" + typed + "\" side " + std::to_string(side));
                b.side->setCurrentIndex(side);
                b.quantity->setText("1");
                b.price->setText(typed);
                const std::size_t asked = boxes.calls().size();
                b.confirm->click();
                ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked || control->openConfirmations() > 0; }));
                EXPECT_EQ(control->openConfirmations(), 0u);
                ASSERT_GT(boxes.calls().size(), asked);
                EXPECT_EQ(boxes.calls().back().text, u"請輸入大於0的價格。") << "an empty price in the words of the order check";
            }
    }
    // The limit buttons without a commodity say which is missing.
    chooseMarket(DlgSimpleOrder::kStocks);
    w.stockBar()->symbolCombo()->setEditText(QString());
    const std::size_t asked = boxes.calls().size();
    w.limitUpButton()->click();
    ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
    EXPECT_EQ(boxes.calls().back().text, u"請選擇商品。");
    settle();
    EXPECT_EQ(ordersReceived(), 0);
}

TEST_F(SimpleOrder, LotRangesFromADamagedSettingsStoreKeepToTheirLimits)
{
    KtRegistry preset(u"Order\\PreSet");
    preset.WriteInt(u"m_SNumUp", 2147484);
    preset.WriteInt(u"m_SNumDown", 2147483647);
    preset.WriteInt(u"m_FNumUp", -4);
    DlgSimpleOrder& w = open();
    EXPECT_EQ(w.stockBar()->quantityEdit()->text(), "1");
    EXPECT_EQ(w.stockBar()->lotLabel()->text(), QString::fromUtf16(u"張數1~499"));
    EXPECT_EQ(w.futuresBar()->quantityEdit()->text(), "1");
    platform::sendMessage(w.messageWindow(), WM_ORDER_PRESETCHANGED);   // the settings were saved
    EXPECT_EQ(w.stockBar()->quantityEdit()->text(), "1");
    EXPECT_EQ(w.futuresBar()->lotLabel()->text().right(5), QStringLiteral("1~100"));
}

// A lot range read again after the settings were saved may be longer than the one the bars were
// laid out for ("Lots100~200" for "Lots1~200"): each bar shows it whole, its fields right of the
// label move over, and the window widens to hold them.
TEST_F(SimpleOrder, ALongerLotRangeReadAgainShowsWholeAndTheFieldsBesideItMoveOver)
{
    struct Case {
        const char* bar;
        const char16_t* low;
        const char16_t* high;
        std::int32_t lots;
        std::function<InputBar*(DlgSimpleOrder&)> of;
        std::function<QLabel*(DlgSimpleOrder&)> label;
    };
    const Case cases[] = {
        {"stock", u"m_SNumUp", u"m_SNumDown", kStockLotUpper, [](DlgSimpleOrder& w) -> InputBar* { return w.stockBar(); },
         [](DlgSimpleOrder& w) { return w.stockBar()->lotLabel(); }},
        {"futures", u"m_FNumUp", u"m_FNumDown", kFuturesLotUpper,
         [](DlgSimpleOrder& w) -> InputBar* { return w.futuresBar(); }, [](DlgSimpleOrder& w) { return w.futuresBar()->lotLabel(); }},
        {"options", u"m_ONumUp", u"m_ONumDown", kOptionsLotUpper,
         [](DlgSimpleOrder& w) -> InputBar* { return w.optionsBar(); }, [](DlgSimpleOrder& w) { return w.optionsBar()->lotLabel(); }},
    };
    for (const char* language : {"1033", "2052", "1028"}) {
        ScopedUiLanguage ui(language);
        KtRegistry preset(u"Order\\PreSet");
        for (const Case& c : cases) {
            preset.WriteInt(c.low, 1);
            preset.WriteInt(c.high, c.lots);
        }
        window.reset();
        DlgSimpleOrder& w = open();
        for (const Case& c : cases) {
            preset.WriteInt(c.low, c.lots);   // the longest range the settings keep
        }
        platform::sendMessage(w.messageWindow(), WM_ORDER_PRESETCHANGED);
        for (const Case& c : cases) {
            const std::string where = std::string(language) + " " + c.bar;
            InputBar* bar = c.of(w);
            QLabel* label = c.label(w);
            EXPECT_TRUE(label->text().endsWith(QStringLiteral("%1~%1").arg(c.lots))) << where;
            EXPECT_EQ(captioncheck::cutCaptions(*bar), std::vector<std::string>{}) << where;
            // The label's text ends before the next control of its row begins.
            for (const QWidget* other : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != label && other->x() > label->x() && other->geometry().intersects(label->geometry().adjusted(0, 0, 200, 0))) {
                    EXPECT_LE(label->x() + CaptionWidth(*label), other->x()) << where << " runs into " << other->metaObject()->className();
                }
            EXPECT_LE(bar->x() + bar->childrenRect().right(), w.width()) << where << ": a field past the window";
        }
        chooseMarket(DlgSimpleOrder::kOptions);
        shoot(&w, QStringLiteral("simple_order_long_lots_%1.png").arg(QLatin1String(language)));
    }
}

// The simple order takes the futures of exchange 2 only (a symbol of another exchange from the
// quotes is "not futures"); its calendar spread, picked from the bar's list, shows the spread mode
// and goes as two legs whichever side, the second on the other side, byte for byte as kept.
TEST_F(SimpleOrder, ASpreadGoesAsTwoLegsTheSecondOnTheOtherSide)
{
    sendDirectly(true);
    DlgSimpleOrder& w = open();
    chooseMarket(DlgSimpleOrder::kFutures);
    symbolFromQuotes(spreadOf(2));
    QComboBox* symbols = w.futuresBar()->symbolCombo();
    emit symbols->activated(0);
    EXPECT_EQ(w.futuresBar()->spreadList()->currentIndex(), 1);
    int orders = 0;
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        w.futuresBar()->sideList()->setCurrentIndex(side);
        w.futuresBar()->priceEdit()->setText("5");
        w.futuresBar()->quantityEdit()->setText("1");
        w.futuresBar()->confirmButton()->click();
        ASSERT_TRUE(sent(++orders));
        const auto tags = lastOrder();
        EXPECT_EQ(tags.at(13), spreadOf(2).code.toStdString());
        EXPECT_EQ(tags.at(103), side == 0 ? "F__S_1" : "F__B_1") << "the second leg on the other side";
    }
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/simple_order_spreads.txt"));
}

TEST_F(SimpleOrder, WithConfirmationsOnTheOrderFormOpensFirst)
{
    sendDirectly(false);
    ASSERT_NE(openStockForm(open(), "20"), nullptr);
    EXPECT_EQ(ordersReceived(), 0);
}

TEST_F(SimpleOrder, EnterWalksTheFieldsPressesConfirmThenClearAndStartsOver)
{
    sendDirectly(true);
    DlgSimpleOrder& w = open();
    w.activateWindow();
    ASSERT_TRUE(pump([&] { return QApplication::activeWindow() == &w; }));
    symbolFromQuotes(symbolOf(quotesim::SymbolKind::Stock, 1));

    w.stockBar()->tradeModeList()->setFocus();
    enter();
    EXPECT_EQ(QApplication::focusWidget(), w.stockBar()->orderKindList());
    w.stockBar()->priceEdit()->setText("21");
    w.stockBar()->sideList()->setFocus();
    enter();   // Confirm
    ASSERT_TRUE(sent(1));
    enter();   // Clear
    ASSERT_TRUE(pump([&] { return w.stockBar()->symbolCombo()->currentText().isEmpty(); }));
    enter();   // and from the start
    EXPECT_EQ(QApplication::focusWidget(), w.stockBar()->tradeModeList());

    // The Right arrow steps back; a held Enter (its repeated releases) counts once.
    w.stockBar()->priceEdit()->setFocus();
    platform::sendMessage(w.messageWindow(), WM_COMMAND, COrdaxisApp::kCmdRight, 0);
    EXPECT_EQ(QApplication::focusWidget(), w.stockBar()->symbolCombo());
    w.stockBar()->tradeModeList()->setFocus();
    QWindow* native = w.windowHandle();
    ASSERT_NE(native, nullptr);
    for (const bool repeat : {true, true, false}) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(native, &release);
    }
    EXPECT_EQ(QApplication::focusWidget(), w.stockBar()->orderKindList());
}

// Enter in the open side list picks the side and does only that: the key's release, which comes
// to the window once the list has closed, opens no order form. Enter typed afterwards goes on to
// Confirm.
TEST_F(SimpleOrder, TheEnterThatPicksFromTheSideListOnlyPicks)
{
    sendDirectly(false);
    COrdaxisApp::instance();   // its keyboard hook turns key releases into the window's commands
    DlgSimpleOrder& w = openActive();
    symbolFromQuotes(symbolOf(quotesim::SymbolKind::Stock, 1));
    w.stockBar()->priceEdit()->setText("21");
    QComboBox* side = w.stockBar()->sideList();
    side->setCurrentIndex(0);
    side->setFocus();
    side->showPopup();
    ASSERT_TRUE(pump([] { return QApplication::activePopupWidget() != nullptr; }));
    QWindow* native = w.windowHandle();
    QTest::keyClick(native, Qt::Key_Down);
    QTest::keyPress(native, Qt::Key_Return);
    ASSERT_TRUE(pump([] { return QApplication::activePopupWidget() == nullptr; }));
    QTest::keyRelease(native, Qt::Key_Return);
    settle();
    EXPECT_EQ(side->currentIndex(), 1) << "the side picked";
    EXPECT_EQ(control->confirmationOf(kConfirmStock), nullptr) << "the pick opened an order form";
    QTest::keyClick(native, Qt::Key_Return);
    EXPECT_TRUE(pump([this] { return control->confirmationOf(kConfirmStock) != nullptr; })) << "Enter on to Confirm";
}

// The Enter walk pressed Confirm and a refusal's box came up; the release of the Enter that took
// the box away reaches the walk after it: it ends the message only. It never goes on to Clear,
// which would empty the form the user is to mend (a sell coming back as an empty buy form).
TEST_F(SimpleOrder, TheEnterThatDismissesARefusalLeavesTheFormAsItWas)
{
    sendDirectly(true);
    for (const char* language : {"1033", "2052"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        DlgSimpleOrder& w = openActive();
        const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
        symbolFromQuotes(stock);
        const QString chosen = w.stockBar()->symbolCombo()->currentText();
        ASSERT_FALSE(chosen.isEmpty());
        w.stockBar()->sideList()->setCurrentIndex(1);   // sell
        for (const char* price : {"", "0.00"}) {
            SCOPED_TRACE(price);
            w.stockBar()->priceEdit()->setText(QString::fromLatin1(price));
            const std::size_t asked = boxes.calls().size();
            w.stockBar()->sideList()->setFocus();
            enter();   // Confirm
            ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
            enter();   // the release of the Enter that took the box away
            settle();
            EXPECT_EQ(boxes.calls().size(), asked + 1);
            EXPECT_EQ(w.stockBar()->symbolCombo()->currentText(), chosen) << "Clear was pressed";
            EXPECT_EQ(w.stockBar()->sideList()->currentIndex(), 1);
            EXPECT_EQ(w.stockBar()->priceEdit()->text(), QString::fromLatin1(price));
        }
        shoot(&w, QStringLiteral("simple_order_after_refusal_%1.png").arg(QLatin1String(language)));
        // The walk goes on from where the user is: the mended price and Enter to Confirm send it.
        w.stockBar()->priceEdit()->setText("21");
        w.stockBar()->sideList()->setFocus();
        const int before = ordersReceived();
        enter();
        ASSERT_TRUE(sent(before + 1));
        EXPECT_EQ(lastOrder().at(17), "S");
    }
}

// Logged out, the limit buttons say what is missing in the words Confirm uses, with a commodity
// chosen or none; nothing is sent.
TEST_F(SimpleOrder, LoggedOutTheLimitButtonsSayWhatConfirmSays)
{
    sendDirectly(true);
    for (const char* language : {"1033", "2052"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        window.reset();
        DlgSimpleOrder& w = open();
        COrdaxisApp::instance().loggedIn = false;
        const std::u16string words = std::string(language) == "1033" ? u"Please log in to trading first." : u"请先登录交易。";
        for (const bool chosen : {false, true}) {
            if (chosen)
                symbolFromQuotes(symbolOf(quotesim::SymbolKind::Stock, 1));
            for (const int id : {int(DlgSimpleOrder::IDC_LIMIT_UP), int(DlgSimpleOrder::IDC_LIMIT_DOWN), int(DlgSOStock::IDC_CONFIRM)}) {
                SCOPED_TRACE(std::to_string(id) + (chosen ? " chosen" : " none"));
                QPushButton* button = id == DlgSOStock::IDC_CONFIRM ? w.stockBar()->confirmButton()
                                                                    : w.findChild<QPushButton*>(QString::number(id));
                ASSERT_NE(button, nullptr);
                const std::size_t asked = boxes.calls().size();
                button->click();
                ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
                EXPECT_EQ(boxes.calls().back().text, words);
            }
        }
        shoot(&w, QStringLiteral("simple_order_logged_out_%1.png").arg(QLatin1String(language)));
        COrdaxisApp::instance().loggedIn = true;
    }
    settle();
    EXPECT_EQ(ordersReceived(), 0);
}

// A quantity is taken whole or refused whole, in the words of every order window: "1.5" stays in
// the field and nothing is sent, neither 15 lots nor, for "-3", 3.
TEST_F(SimpleOrder, AQuantityThatIsNoWholeNumberIsRefusedInWordsNeverReadAsAnother)
{
    sendDirectly(true);
    for (const char* language : {"1033", "2052"}) {
        ScopedUiLanguage ui(language);
        window.reset();
        DlgSimpleOrder& w = open();
        symbolFromQuotes(symbolOf(quotesim::SymbolKind::Stock, 1));
        w.stockBar()->priceEdit()->setText("21");
        for (const int mode : {0, 2})   // regular lots, and odd shares, which keep no lot range
            for (const char* typed : {"1.5", "-3", "1e2", "7,0"}) {
                SCOPED_TRACE(std::string(language) + " mode " + std::to_string(mode) + " \"" + typed + "\"");
                w.stockBar()->tradeModeList()->setCurrentIndex(mode);
                emit w.stockBar()->tradeModeList()->activated(mode);
                w.stockBar()->priceEdit()->setText("21");
                QLineEdit* quantity = w.stockBar()->quantityEdit();
                quantity->clear();
                QTest::keyClicks(quantity, QString::fromLatin1(typed));
                EXPECT_EQ(quantity->text(), QString::fromLatin1(typed)) << "the field keeps what was typed";
                const std::size_t asked = boxes.calls().size();
                w.stockBar()->confirmButton()->click();
                ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
                EXPECT_EQ(boxes.calls().back().text, std::string(language) == "1033"
                                                         ? u"Please enter the quantity as a whole number above 0."
                                                         : u"请输入大于0的整数数量。");
                if (mode == 0 && std::string_view(typed) == "1.5")
                    shoot(&w, QStringLiteral("simple_order_quantity_refused_%1.png").arg(QLatin1String(language)));
            }
    }
    settle();
    EXPECT_EQ(ordersReceived(), 0);
}

// An order form waits above the window it came from until it is answered: it is that window's
// transient (the window manager keeps it above, a click on another window brings nothing over
// it) and its modal dialog, so the order window takes no click and no key meanwhile, and the
// order it shows cannot be changed under the form. Answered, the window takes input again.
TEST_F(SimpleOrder, AnOpenOrderFormStaysAboveItsWindowWhichTakesNoInputUntilItIsAnswered)
{
    sendDirectly(false);
    for (const char* language : {"1033", "2052"}) {
        SCOPED_TRACE(language);
        ScopedUiLanguage ui(language);
        DlgSimpleOrder& w = openActive();
        symbolFromQuotes(symbolOf(quotesim::SymbolKind::Stock, 1));
        w.stockBar()->priceEdit()->setText("20");
        QLineEdit* quantity = w.stockBar()->quantityEdit();
        quantity->setText("1");
        w.stockBar()->confirmButton()->click();
        ConfirmationForm* form = nullptr;
        ASSERT_TRUE(pump([&] {
            form = dynamic_cast<ConfirmationForm*>(control->confirmationOf(kConfirmStock));
            return form && form->isVisible();
        }));
        ASSERT_NE(form->windowHandle(), nullptr);
        EXPECT_EQ(form->windowHandle()->transientParent(), w.windowHandle()) << "the form is not above its window";
        EXPECT_EQ(QGuiApplication::modalWindow(), form->windowHandle());
        form->grabForm().save(QString::fromStdString(scratchFolder("shots")) +
                              QStringLiteral("/simple_order_form_above_%1.png").arg(QLatin1String(language)));

        // Clicks and keys on the order window change nothing while the form waits.
        QTest::mouseClick(quantity, Qt::LeftButton);
        EXPECT_NE(QApplication::focusWidget(), quantity);
        QTest::keyClick(w.windowHandle(), Qt::Key_9);
        // Through the window, as the desktop delivers a click: one sent to the list itself would
        // pass by the form's modality and open the list.
        QComboBox* side = w.stockBar()->sideList();
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, side->mapTo(&w, side->rect().center()));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        settle();
        EXPECT_EQ(quantity->text(), "1");
        EXPECT_EQ(w.stockBar()->sideList()->currentIndex(), 0);

        form->OnReject();
        ASSERT_TRUE(pump([this] { return control->openConfirmations() == 0; }));
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        ASSERT_TRUE(pump([&] { return QApplication::activeWindow() == &w; }));
        quantity->setFocus();
        quantity->setCursorPosition(int(quantity->text().size()));
        QTest::keyClick(w.windowHandle(), Qt::Key_9);
        EXPECT_EQ(quantity->text(), "19") << "answered, the window takes keys again";
    }
    EXPECT_EQ(ordersReceived(), 0);
}

// The trading link drops while the order form is open: confirming it says that the order was not
// sent and why, in the program's language, where it said only "Send Error"; nothing is sent.
TEST_F(SimpleOrder, ALinkLostUnderAnOpenOrderFormSaysTheOrderWasNotSentAndWhy)
{
    sendDirectly(false);
    ConfirmationForm* form = openStockForm(openActive(), "20");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pump([&] { return form->confirmEnabled(); }));
    sim->dropLinks();
    ASSERT_TRUE(pump([] { return !COrdaxisApp::instance().loggedIn; }, 10000)) << "the control never saw the link go";
    const std::size_t asked = boxes.calls().size();
    form->OnConfirm();
    ASSERT_TRUE(pump([&] { return boxes.calls().size() > asked; }));
    EXPECT_EQ(boxes.calls().back().text, u"委託未送出：未連線到交易主機。");
    settle();
    EXPECT_EQ(ordersReceived(), 0);
}

TEST_F(SimpleOrder, PositionRoundTripAndLotRangesAgain)
{
    DlgSimpleOrder& w = open();
    w.move(40, 50);
    w.hide();
    std::int32_t stored[4] = {};
    ASSERT_TRUE(KtRegistry(u"Order\\SimpleOrder").ReadBinary(u"Position", stored, sizeof stored));
    EXPECT_EQ(stored[0], w.frameGeometry().left());
    EXPECT_EQ(stored[3] - stored[1], w.frameGeometry().height());
    const std::int32_t moved[4] = {70, 80, 70 + stored[2] - stored[0], 80 + stored[3] - stored[1]};
    KtRegistry(u"Order\\SimpleOrder").WriteBinary(u"Position", moved, sizeof moved);
    w.show();
    EXPECT_EQ(w.pos(), QPoint(70, 80));
    w.hide();
    KtRegistry(u"Order\\SimpleOrder").WriteBinary(u"Position", moved, 12);   // not 16 bytes: centred
    w.show();
    EXPECT_NEAR(w.frameGeometry().center().x(), QApplication::primaryScreen()->availableGeometry().center().x(), 2);

    KtRegistry preset(u"Order\\PreSet");
    for (auto [name, value] : {std::pair{u"m_SNumUp", 2}, {u"m_SNumDown", 9}, {u"m_FNumUp", 3}, {u"m_FNumDown", 30},
                               {u"m_ONumUp", 4}})
        preset.WriteInt(name, value);
    preset.WriteWord(u"m_ONumDown", 40);   // the wrong size: the default
    platform::sendMessage(w.messageWindow(), WM_ORDER_PRESETCHANGED);
    EXPECT_EQ(w.stockBar()->lotLabel()->text(), QString::fromUtf16(u"張數2~9"));
    EXPECT_EQ(w.stockBar()->quantityEdit()->text(), "2");
    EXPECT_EQ(w.futuresBar()->lotLabel()->text(), QString::fromUtf16(u"口數3~30"));
    EXPECT_EQ(w.futuresBar()->quantityEdit()->text(), "3");
    EXPECT_EQ(w.optionsBar()->lotLabel()->text(), QString::fromUtf16(u"口數4~200"));
    EXPECT_EQ(w.optionsBar()->quantityEdit()->text(), "4");
    w.stockBar()->stepper()->step(20);
    EXPECT_EQ(w.stockBar()->quantityEdit()->text(), "9");
}

TEST_F(SimpleOrder, PickersFillTheBarsAndAPickedPriceComesWithTheSymbolsDecimals)
{
    DlgSimpleOrder& w = open();
    platform::sendMessage(w.messageWindow(), WM_BAR_DETAIL);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"請先選擇商品");

    // The stock picker from the bar's query button: a class, then a double-click on a row.
    QString pickedName;
    onModal<DlgStockTree>([&](DlgStockTree& dlg) {
        DlgStockTree* picker = &dlg;
        picker->classTree()->setCurrentItem(picker->classTree()->topLevelItem(0)->child(0));
        ASSERT_TRUE(pump([&] { return picker->symbolList()->count() > 0; }));
        picker->symbolList()->setCurrentRow(0);
        pickedName = picker->symbolList()->item(0)->text();
        picker->OnPickRow();
    });
    w.stockBar()->queryButton()->click();
    ASSERT_EQ(w.stockBar()->symbolCombo()->count(), 1);
    EXPECT_TRUE(w.stockBar()->symbolCombo()->currentText().endsWith(" " + pickedName));

    // The price picker: a double-clicked price, with the symbol's decimals.
    std::int16_t decimals = -1;
    onModal<DlgDetail>([&](DlgDetail& dlg) {
        DlgDetail* detail = &dlg;
        auto* chart = dynamic_cast<plotrix::CPlotrixCtrl*>(detail->chart()->control());
        ASSERT_NE(chart, nullptr);
        pump([] { return false; }, 300);   // the panel paints its first quote
        shoot(detail, "price_picker.png");
        const _SYMINFO* s = symInfoAt(w.stockBar()->symbolCombo(), 0);
        const std::int64_t hInfo = control->VQGetHInfo(s->Exch, 0xFFFF, s->Symbol, nullptr);
        chart->FireItemCheckEx(hInfo, 0, true, 12.3456, plotrix::plotrixctrl::event::kItemDbCheck);
        decimals = detail->m_PickedDecimals;
    });
    w.stockBar()->detailButton()->click();
    ASSERT_GE(decimals, 0);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.*lf", std::clamp(int(decimals), 0, 9), 12.3456);
    EXPECT_EQ(w.stockBar()->priceEdit()->text(), QString::fromLatin1(expected));

    // Closed without a pick: the price is emptied.
    onModal<DlgDetail>([](DlgDetail&) {});
    w.stockBar()->detailButton()->click();
    EXPECT_TRUE(w.stockBar()->priceEdit()->text().isEmpty());

    // The options picker fills the option and its description, side by side.
    chooseMarket(DlgSimpleOrder::kOptions);
    QString optionCode;
    onModal<DlgChioceTree>([&](DlgChioceTree& dlg) {
        DlgChioceTree* picker = &dlg;
        auto* chart = dynamic_cast<plotrix::CPlotrixCtrl*>(picker->chart()->control());
        picker->classList()->setCurrentRow(1);
        ASSERT_TRUE(pump([&] { return chart->optSel()->list().seriesCount() > 0; }));
        chart->FireSymbolChange(firstOption(*chart), true);
        optionCode = picker->m_PickedSymbol;
    });
    w.optionsBar()->queryButton()->click();
    ASSERT_FALSE(optionCode.isEmpty());
    EXPECT_EQ(w.optionsBar()->symbolList()->currentText(), optionCode);
    EXPECT_FALSE(w.optionsBar()->descriptionList()->currentText().isEmpty());
}

} // namespace
