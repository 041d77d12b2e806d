// The quick-order window, its panels and the two symbol pop-ups against the demo servers: the
// data centre on quote-sim, the trading control logged in to order-sim.
#include "live_windows_fixture.h"

#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/core/tests/sent_orders.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/heading_faces.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/snatchprice/ktsnatchpricelist.h"

#include "platform/msg_wnd.h"
#include "basic/controls/wn_button.h"
#include "ordaxis/core/report_index.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <climits>
#include <cmath>
#include <map>
#include <tuple>

namespace ordertest {

using namespace ordaxis;

namespace {

// Messages a window received, by number.
struct Recorder {
    std::vector<platform::UINT> seen;
    platform::MsgWnd wnd{nullptr, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM) {
                             seen.push_back(msg);
                             return platform::LRESULT{0};
                         }};
    int count(platform::UINT msg) const { return int(std::count(seen.begin(), seen.end(), msg)); }
};

} // namespace

class QuickOrder : public LiveWindows {
protected:
    void SetUp() override
    {
        LiveWindows::SetUp();
        COrdaxisApp::instance().loggedIn = true;
        market->sim.command("quotes start");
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
    DlgQuickOrder& open()
    {
        window = std::make_unique<DlgQuickOrder>(*control);
        window->show();
        return *window;
    }
    // Typed into a panel's symbol box as the user types.
    void type(TicketPanel* panel, const QByteArray& text)
    {
        QLineEdit* edit = panel->symbolBox()->lineEdit();
        edit->setText(QString::fromLatin1(text));
        emit edit->textEdited(edit->text());
    }
    // The stock of the demo market chosen from the symbol list (one match is taken at once).
    const quotesim::USymbol& chooseStock()
    {
        const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
        type(window->stockPanel(), stock.code);
        EXPECT_TRUE(pump([&] { return window->stockPanel()->symbolBox()->count() > 0 && !window->ladderPrices().empty(); }));
        return stock;
    }
    // The first future of the demo market typed into the futures panel, picked from the symbol
    // list when the panel does not take it at once; returns once its ladder is up.
    void chooseFuture()
    {
        const quotesim::USymbol& future = symbolOf(quotesim::SymbolKind::Future, 2);
        type(window->futuresPanel(), future.code);
        ASSERT_TRUE(pump([&] {
            return window->futuresPanel()->symbolBox()->count() > 0 || window->symbolList()->list()->topLevelItemCount() > 1;
        }));
        if (window->futuresPanel()->symbolBox()->count() == 0) {
            window->symbolList()->list()->setCurrentItem(window->symbolList()->list()->topLevelItem(0));
            platform::sendMessage(window->messageWindow(), WM_SYM_PICKED);
        }
        ASSERT_TRUE(pump([&] { return !window->ladderPrices().empty(); }));
    }
    std::vector<std::map<int, std::string>> bodies(const char* action, std::size_t from = 0) const
    {
        std::vector<std::map<int, std::string>> out;
        const auto all = sim->receivedBodies();
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].rfind("1=1;", 0) == 0 && all[i].find(std::string(";6=") + action + ";") != std::string::npos)
                out.push_back(tagsOf(all[i]));
        return out;
    }
    plotrix::KtSnatchPriceList& ladderOf(TicketPanel* panel)
    {
        return *dynamic_cast<plotrix::CPlotrixCtrl*>(panel->chart()->control())->snatchPrice();
    }
    // A click on the panel's ladder as the chart control reports it, and the post handled.
    void click(TicketPanel* panel, double price, std::uint16_t flags, std::int64_t handle = 0)
    {
        panel->OnItemCheck(handle, price, flags);
        QCoreApplication::processEvents();
    }

    // The message boxes shown since the last mark.
    void markBoxes() { boxMark = boxes.calls().size(); }
    std::vector<platform::MessageBoxCall> newBoxes() const
    {
        const auto all = boxes.calls();
        return std::vector<platform::MessageBoxCall>(all.begin() + std::ptrdiff_t(std::min(boxMark, all.size())), all.end());
    }

    // A report of the day of the demo branch as the control keeps it, entered in its symbol
    // group as the control's merge enters it.
    tagORDERREPORT& addReport(const _KT_SYMINFO& row, const char* account, char side, const std::string& price,
                              std::int32_t qty, std::int32_t state, const char* secondLeg = "--",
                              std::int32_t working = -1)
    {
        TradeKernel& k = control->kernel();
        const std::string code = platform::toNarrow(row.Symbol);
        tagORDERREPORT* r = k.ReportRows.Add();
        r->BranchNo.Assign("9A95");
        r->Account.Assign(account);
        r->Symbol.Assign(code.c_str());
        r->symbol2.Assign(secondLeg);
        r->tprice.Assign(price.c_str());
        r->BuySell = side;
        r->tqty = qty;
        r->uqty = working < 0 ? qty : working;
        r->reporttype = state;
        r->mExch = static_cast<std::int16_t>(row.Exch);
        r->valid = 'Y';
        const std::string key = GroupKeyOf("9A95", account, code, row.Exch);
        auto at = k.SymbolGroupIndex.find(key);
        if (at == k.SymbolGroupIndex.end()) {
            at = k.SymbolGroupIndex.emplace(key, k.SymbolGroups.GetCount()).first;
            k.SymbolGroups.Add();
        }
        *k.SymbolGroups.GetAt(at->second)->Add() = r;
        return *r;
    }
    // A price as the reports carry it: with the bound symbol's decimals.
    std::string priceText(double price) const
    {
        quonda::SymbolAuxDriver aux;
        aux.bind(control->quoteSite());
        aux.put_Handle(window->boundSymbol());
        char t[32];
        std::snprintf(t, sizeof t, "%.*lf", int(aux.get_DeciamlPoint()), price);
        return t;
    }

    std::unique_ptr<DlgQuickOrder> window;
    std::size_t boxMark = 0;
};

TEST_F(QuickOrder, EveryButtonHasACaptionInEnglishAndInChinese)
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
            shoot(&w, "quick_order_english.png");
    }
}

// An account's kind word and its number: Chinese reads them joined, an English word stands apart
// ("Securities9A95-0012345" read as one word).
TEST_F(QuickOrder, TheAccountBoxKeepsAnEnglishKindApartFromTheAccountNumber)
{
    const struct {
        const char* language;
        const char16_t *securities, *futures;
    } cases[] = {{"1033", u"Securities 9A95-0012345", u"Futures/Options F000000-9801234"},
                 {"2052", u"证券9A95-0012345", u"期货/选择权F000000-9801234"},
                 {"1028", u"證券9A95-0012345", u"期貨/選擇權F000000-9801234"}};
    for (const auto& c : cases) {
        ScopedUiLanguage ui(c.language);
        window.reset();
        DlgQuickOrder& w = open();
        ASSERT_EQ(w.accountBox()->count(), 2) << c.language;
        EXPECT_EQ(w.accountBox()->itemText(0), QString::fromUtf16(c.securities)) << c.language;
        EXPECT_EQ(w.accountBox()->itemText(1), QString::fromUtf16(c.futures)) << c.language;
        EXPECT_EQ(captioncheck::cutChoices(w), std::vector<std::string>{}) << c.language;
        shoot(&w, QStringLiteral("quick_order_accounts_%1.png").arg(c.language));
    }
}

// The English row names ("Sell Three") are wider than the template's room, and its height
// leaves the fifth bid under the edge: the pop-up grows so that the price and quantity columns
// and all ten rows stay in sight, in every language and in both print sizes.
TEST_F(QuickOrder, TheBidAskPopUpShowsItsTenRowsAndItsPriceAndQuantityColumnsWholeInEveryLanguage)
{
    for (const char* language : {"1033", "2052", "1028"})
        for (const bool large : {false, true}) {
            SCOPED_TRACE(std::string(language) + (large ? " large" : " standard"));
            ordaxistest::ScopedUiLanguage ui(language);
            Dlg_SymBidAsk book(*control, large, nullptr);
            book.show();
            QCoreApplication::processEvents();
            const QTableWidget& list = *book.list();
            const QHeaderView& header = *list.horizontalHeader();
            EXPECT_LE(header.sectionViewportPosition(2) + header.sectionSize(2), list.viewport()->width());
            const int last = Dlg_SymBidAsk::kRows - 1;
            EXPECT_LE(list.rowViewportPosition(last) + list.rowHeight(last), list.viewport()->height());
            EXPECT_EQ(captioncheck::cutCaptions(book), std::vector<std::string>{});
        }
}

TEST_F(QuickOrder, TheSymbolListListsOneMarketKindAndHandsOverASingleMatchAtOnce)
{
    Recorder owner;
    QWidget anchor;
    anchor.setGeometry(100, 100, 120, 24);
    anchor.show();
    Dlg_SymInfo list(*control, false, nullptr);
    list.notifyWindow = owner.wnd.handle();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);

    // A prefix, typed in lower case where the code has letters: upper-cased in place, stocks only.
    std::u16string typed = QString::fromLatin1(stock.code.left(2)).toLower().toStdU16String();
    list.PlaceUnder(&anchor);
    list.show();
    list.FindSymbols(typed, 'S');
    EXPECT_EQ(typed, QString::fromLatin1(stock.code.left(2)).toUpper().toStdU16String());
    ASSERT_GT(list.list()->topLevelItemCount(), 1);
    for (int i = 0; i < list.list()->topLevelItemCount(); ++i)
        EXPECT_EQ(list.GetMarketKind(list.list()->topLevelItem(i)->data(0, Qt::UserRole).toLongLong()), 'S');
    EXPECT_EQ(list.list()->currentItem(), list.list()->topLevelItem(0));
    EXPECT_EQ(owner.count(WM_SYM_PICKED), 0);
    EXPECT_EQ(list.pos(), anchor.mapToGlobal(QPoint(0, anchor.height())));
    shoot(&list, "quick_symbol_list.png");

    // The whole code: one row, handed over before the user presses anything.
    std::u16string code = QString::fromLatin1(stock.code).toStdU16String();
    list.FindSymbols(code, 'S');
    ASSERT_EQ(list.list()->topLevelItemCount(), 1);
    EXPECT_EQ(owner.count(WM_SYM_PICKED), 1);
    _SYMINFO picked;
    ASSERT_TRUE(list.GetSelSymbol(picked));
    EXPECT_EQ(picked.Symbol, code);
    EXPECT_EQ(picked.Exch, 1);
    EXPECT_GT(picked.Unit, 0);

    // Matches of another kind only: an empty list that stays up, nothing handed over.
    list.FindSymbols(code, 'T');
    EXPECT_EQ(list.list()->topLevelItemCount(), 0);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.GetSelHandle(), 0);
    EXPECT_FALSE(list.GetSelSymbol(picked));
    EXPECT_EQ(owner.count(WM_SYM_PICKED), 1);
    // An empty text hides it.
    std::u16string none;
    list.FindSymbols(none, 'S');
    EXPECT_FALSE(list.isVisible());
}

TEST_F(QuickOrder, TheBidAskPopUpHoldsItsBookRegistrationOnlyWhileShownAndHandsOverThePickedText)
{
    Recorder owner;
    QWidget anchor;
    anchor.setGeometry(100, 100, 120, 24);
    anchor.show();
    Dlg_SymBidAsk book(*control, false, nullptr);
    book.notifyWindow = owner.wnd.handle();
    const quotesim::USymbol& stock = symbolOf(quotesim::SymbolKind::Stock, 1);
    const qsizetype from = market->sim.currentLines().size();
    book.m_hInfo = market->handleOf(stock.code, stock.exch);
    book.PlaceUnder(&anchor);
    book.show();
    EXPECT_EQ(owner.count(WM_BIDASK_SHOWN), 1);
    ASSERT_NE(book.registration(), 0);
    const QByteArray registered = "quotes registered " + QByteArray::number(stock.exch) + " " + stock.code;
    ASSERT_TRUE(pump([&] { return !market->lines(registered, from).isEmpty(); }));
    // Five asks above five bids, each row with a price once the book arrived.
    ASSERT_TRUE(pump([&] {
        return book.list()->item(4, 1)->text() != QStringLiteral("--") && book.list()->item(5, 1)->text() != QStringLiteral("--") &&
               !book.list()->item(5, 1)->text().isEmpty();
    }));
    EXPECT_EQ(book.list()->item(0, 0)->text(), QString::fromUtf16(u"賣五"));
    EXPECT_EQ(book.list()->item(9, 0)->text(), QString::fromUtf16(u"買五"));
    EXPECT_GT(book.list()->item(4, 1)->text().toDouble(), book.list()->item(5, 1)->text().toDouble());
    shoot(&book, "quick_bid_ask.png");

    // A closed market shows no number, though quotes arrive.
    book.m_MarketState = 3;
    book.RefreshBook();
    for (int row = 0; row < Dlg_SymBidAsk::kRows; ++row) {
        EXPECT_EQ(book.list()->item(row, 1)->text(), QStringLiteral("--")) << row;
        EXPECT_EQ(book.list()->item(row, 2)->text(), QStringLiteral("--")) << row;
    }
    // Open again, the numbers come back though no price moved.
    book.m_MarketState = 1;
    book.RefreshBook();
    for (int row : {4, 5})
        EXPECT_NE(book.list()->item(row, 1)->text(), QStringLiteral("--")) << row;

    // The demo server marks the best ask as a market-price order from now on (flag word 38):
    // the Sell One price reads "市價".
    quonda::QuoteAuxDriver quote;
    ASSERT_TRUE(quote.bind(control->quoteSite()));
    quote.put_Handle(book.registration());
    const QByteArray limits = "quotes limits " + QByteArray::number(stock.exch) + " " + stock.code + " " +
                              QByteArray::number(std::llround(quote.GetData(43) * 100)) + " " +
                              QByteArray::number(std::llround(quote.GetData(44) * 100));
    // Field 38 comes with the plain quote (kind 0), which the order windows register beside the
    // book.
    const std::int64_t plain = control->RegSymbol2(book.m_hInfo, 0);
    market->sim.command(limits + " flags=32");
    ASSERT_TRUE(pump([&] { return book.list()->item(4, 1)->text() == QString::fromUtf16(u"市價"); }));
    EXPECT_NE(book.list()->item(5, 1)->text(), QString::fromUtf16(u"市價"));
    market->sim.command(limits);   // the flags go back to the stream's own
    ASSERT_TRUE(pump([&] { return book.list()->item(4, 1)->text() != QString::fromUtf16(u"市價"); }));
    // With the stream still, the best bid marked and then no longer: the same price comes back in
    // place of "市價", so a pick hands over a number and not a market order.
    market->sim.command("quotes stop");
    const QByteArray push = "quotes push " + QByteArray::number(stock.exch) + " " + stock.code + " 38=";
    market->sim.command(push + "16");
    ASSERT_TRUE(pump([&] { return book.list()->item(5, 1)->text() == QString::fromUtf16(u"市價"); }));
    market->sim.command(push + "0");
    ASSERT_TRUE(pump([&] { return book.list()->item(5, 1)->text() != QString::fromUtf16(u"市價"); }));
    EXPECT_DOUBLE_EQ(book.list()->item(5, 1)->text().toDouble(), quote.GetData(256));
    control->CloseSymbol(plain, 0);

    // A pick hands the row's text over and hides the pop-up, which closes the registration.
    const QString bid = book.list()->item(5, 1)->text();
    const qsizetype beforePick = market->sim.currentLines().size();
    book.list()->selectRow(5);
    book.Pick();
    EXPECT_EQ(owner.count(WM_PRICE_PICKED), 1);
    EXPECT_EQ(QString::fromStdU16String(book.GetPickedPrice()), bid);
    EXPECT_FALSE(book.isVisible());
    EXPECT_EQ(book.registration(), 0);
    EXPECT_TRUE(pump([&] { return !market->lines("quotes closed " + QByteArray::number(stock.exch) + " " + stock.code, beforePick).isEmpty(); }));
}

TEST_F(QuickOrder, TheWindowListsTheTradingAccountsBuildsTheLadderFromLimitUpAndColoursTheHeader)
{
    DlgQuickOrder& w = open();
    ASSERT_EQ(w.accountBox()->count(), 2);
    EXPECT_EQ(w.accountBox()->itemText(0), QString::fromUtf16(u"證券9A95-0012345"));
    EXPECT_EQ(w.accountBox()->itemText(1), QString::fromUtf16(u"期貨/選擇權F000000-9801234"));
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_EQ(w.tabs()->tabText(2), QString::fromUtf16(u"選擇權"));
    EXPECT_EQ(w.stockPanel()->rangeLabel()->text(), QString::fromUtf16(u"張數1~499"));
    EXPECT_EQ(w.futuresPanel()->rangeLabel()->text(), QString::fromUtf16(u"口數1~100"));
    EXPECT_EQ(w.optionsPanel()->rangeLabel()->text(), QString::fromUtf16(u"口數1~200"));

    const quotesim::USymbol& stock = chooseStock();
    EXPECT_TRUE(w.symbolCaption()->text().startsWith(QString::fromLatin1(stock.code)));
    // From limit-up down to limit-down, one step of the table apart.
    quonda::QuoteAuxDriver quote;
    ASSERT_TRUE(quote.bind(control->quoteSite()));
    const std::int64_t registration = control->RegSymbol2(w.boundSymbol(), 0xFFFF);
    quote.put_Handle(registration);
    const double limitUp = quote.GetData(43), limitDown = quote.GetData(44), reference = quote.GetData(4);
    const std::vector<double>& prices = w.ladderPrices();
    ASSERT_GT(prices.size(), 10u);
    EXPECT_NEAR(prices.front(), limitUp, 1e-6);
    EXPECT_GE(prices.back() + 1e-6, limitDown);
    EXPECT_TRUE(std::any_of(prices.begin(), prices.end(), [&](double p) { return std::fabs(p - reference) < 1e-6; }));
    for (std::size_t i = 1; i < prices.size(); ++i)
        ASSERT_LT(prices[i], prices[i - 1]) << i;

    // Open, high and low in red above the comparison price, green below, black at it.
    ASSERT_TRUE(pump([&] { return w.stockPanel()->valueStatic(TicketPanel::IDC_OPEN)->text() != QStringLiteral("-"); }));
    const double comparison = quote.GetData(5);
    const int ids[] = {TicketPanel::IDC_OPEN, TicketPanel::IDC_HIGH, TicketPanel::IDC_LOW};
    const double values[] = {quote.GetData(1), quote.GetData(2), quote.GetData(3)};
    for (int i = 0; i < 3; ++i) {
        const QColor shown = w.stockPanel()->valueStatic(ids[i])->palette().color(QPalette::WindowText);
        const QColor expected = std::fabs(values[i] - comparison) < 1e-4 ? QColor(0, 0, 0)
                                : values[i] > comparison                 ? QColor(255, 0, 0)
                                                                         : QColor(1, 107, 6);
        EXPECT_EQ(shown, expected) << ids[i];
    }
    control->CloseSymbol(registration, 0xFFFF);
    shoot(&w, "quick_order_stock.png");
}

TEST_F(QuickOrder, LadderClicksSendAtTheClickedPriceMarkTheWorkingOrdersAndCancelThemByPriceOrSide)
{
    sendDirectly(true);
    DlgQuickOrder& w = open();
    const quotesim::USymbol& symbol = chooseStock();
    TicketPanel* stock = w.stockPanel();
    const std::vector<double> prices = w.ladderPrices();
    // Below the best bid and above the best ask, where the ladder shows them (order-sim fills
    // nothing unless told).
    plotrix::KtSnatchPriceList& ladder = ladderOf(stock);
    ASSERT_TRUE(pump([&] { return ladder.ladder().bidRow() > 0 && ladder.ladder().askRow() > 2; }));
    const double low = ladder.ladder().price(ladder.ladder().bidRow() + 1);
    const double next = ladder.ladder().price(ladder.ladder().bidRow() + 2);
    const double high = ladder.ladder().price(ladder.ladder().askRow() - 1);
    // The order server trades between them: the buys and the sell rest there.
    sim->setPrice(symbol.code.toStdString(), (low + high) / 2);
    quonda::SymbolAuxDriver aux;
    ASSERT_TRUE(aux.bind(control->quoteSite()));
    aux.put_Handle(w.boundSymbol());
    const int decimals = aux.get_DeciamlPoint();
    const int unit = static_cast<int>(aux.get_Unit());
    const auto text = [decimals](double p) {
        char t[32];
        std::snprintf(t, sizeof t, "%.*lf", decimals, p);
        return std::string(t);
    };
    stock->lotSpin()->setPosition(2);

    // Only a left press in the bid or the ask column sends.
    const struct {
        std::uint16_t flags;
        const char* side;   // nullptr: nothing is sent
    } cases[] = {{0x44, "B"}, {0x104, "S"}, {0x84, nullptr}, {0x48, nullptr}, {0x24, nullptr}, {0x204, nullptr}};
    for (const auto& c : cases) {
        const std::size_t from = sim->receivedBodies().size();
        const double at = c.flags == 0x104 ? high : low;
        click(stock, at, c.flags);
        if (!c.side) {
            ASSERT_TRUE(sentSoFarArrived());
            EXPECT_TRUE(bodies("I", from).empty()) << c.flags;
            continue;
        }
        ASSERT_TRUE(pump([&] { return bodies("I", from).size() == 1; })) << c.flags;
        const auto tags = bodies("I", from)[0];
        EXPECT_EQ(tags.at(16), "S" + text(at)) << c.flags;
        EXPECT_EQ(tags.at(17), c.side) << c.flags;
        EXPECT_EQ(std::atoi(tags.at(14).c_str()), 2 * unit) << c.flags;
        EXPECT_EQ(tags.at(181), "LMT");
        EXPECT_EQ(tags.at(195).substr(0, 1), "H");
        EXPECT_EQ(control->confirmationVariant(), 1);
    }

    // Two more buys at the lowest price: the reports mark five lots there, the sell its own row.
    for (int i = 0; i < 2; ++i) {
        stock->lotSpin()->setPosition(i == 0 ? 1 : 2);
        click(stock, low, 0x44);
    }
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 4; }));
    ASSERT_TRUE(pump([&] {
        const auto& marks = w.orderMarks();
        return std::any_of(marks.begin(), marks.end(), [&](const tagQUICKORDERNUMBER& m) {
            return m.side == 'B' && m.qty == 5 * unit;
        });
    }));
    ASSERT_GE(ladder.ladder().FindRow(low), 0);
    EXPECT_EQ(ladder.ladder().sizes(ladder.ladder().FindRow(low))[plotrix::PriceLadder::kOwnBuy], 5u);
    EXPECT_EQ(ladder.ladder().sizes(ladder.ladder().FindRow(high))[plotrix::PriceLadder::kOwnSell], 2u);
    shoot(&w, "quick_order_marks.png");

    // A right click on the bid column cancels only with right-click cancel on; a left click on
    // the buy marker always does, at that price only.
    std::size_t from = sim->receivedBodies().size();
    click(stock, low, 0x48);
    ASSERT_TRUE(sentSoFarArrived());
    EXPECT_TRUE(bodies("D", from).empty());
    click(stock, next, 0x15, 5);
    ASSERT_TRUE(sentSoFarArrived());
    EXPECT_TRUE(bodies("D", from).empty());
    click(stock, low, 0x15, 5);
    ASSERT_TRUE(pump([&] { return bodies("D", from).size() == 3; }));
    for (const auto& tags : bodies("D", from))
        EXPECT_NEAR(std::atof(tags.at(16).c_str()), low, 1e-6);

    // Once those are gone, the buy side's button cancels the buy still working at the next price.
    ASSERT_TRUE(pump([&] {
        const auto& rows = control->kernel().ReportRows;
        int live = 0;
        for (int i = 0; i < rows.GetCount(); ++i)
            live += rows.GetAt(i)->BuySell == 'B' && rows.GetAt(i)->valid == 'Y' ? 1 : 0;
        return rows.GetCount() >= 4 && live == 0;
    }));
    // Their cancellations confirmed, the level shows none of them working.
    const auto ownBuysAtLow = [&] {
        const int r = ladder.ladder().FindRow(low);
        return r < 0 ? -1 : int(ladder.ladder().sizes(r)[plotrix::PriceLadder::kOwnBuy]);
    };
    ASSERT_TRUE(pump([&] { return ownBuysAtLow() == 0; })) << "the cancelled buys still marked: " << ownBuysAtLow();
    click(stock, next, 0x44);
    ASSERT_TRUE(pump([&] {
        const auto& rows = control->kernel().ReportRows;
        return rows.GetCount() >= 5 && rows.GetAt(rows.GetCount() - 1)->valid == 'Y';
    }));
    from = sim->receivedBodies().size();
    stock->button(TicketPanel::IDC_CANCEL_BUY)->click();
    ASSERT_TRUE(pump([&] { return bodies("D", from).size() == 1; }));
    EXPECT_NEAR(std::atof(bodies("D", from)[0].at(16).c_str()), next, 1e-6);
}

TEST_F(QuickOrder, AGeneralOrderOnTheEmergingBoardGoesByTheBoardsLotFromTheLadderAndTheLimitButtons)
{
    sendDirectly(true);
    DlgQuickOrder& w = open();
    TicketPanel* stock = w.stockPanel();
    // An emerging stock (1,000 shares a unit) and the emerging gold (one gram a unit), handed
    // over as another window hands a symbol over (the symbol list refuses the emerging board).
    const quotesim::USymbol* emerging = nullptr;
    for (const quotesim::USymbol& u : market->market.symbols())
        if (!emerging && u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc == 4 && !u.deleted &&
            u.code != "AU01")
            emerging = &u;
    ASSERT_NE(emerging, nullptr);
    // A lot of the board is 1,000 shares and one of its gold 10, whatever the commodity's unit,
    // as in the order-and-account and grid windows.
    const struct {
        const quotesim::USymbol* symbol;
        int unit;
        int perLot;
    } cases[] = {{emerging, 1000, 1000}, {&symbolCoded("AU01"), 1, 10}};
    for (const auto& c : cases) {
        const QByteArray& code = c.symbol->code;
        _KT_SYMINFO row;
        row.Symbol = QString::fromLatin1(code).toStdU16String();
        row.Exch = 1;
        row.sExch = 4;
        row.Unit = c.unit;
        row.hInfo = row.hInfo2 = control->VQGetHInfo(1, 4, row.Symbol, nullptr);
        ASSERT_NE(row.hInfo, 0) << code.constData();
        w.TakeSymbol(row);
        ASSERT_TRUE(pump([&] { return w.boundSymbol() == row.hInfo && w.ladderPrices().size() > 2; })) << code.constData();
        stock->lotSpin()->setPosition(3);

        std::size_t from = sim->receivedBodies().size();
        click(stock, w.ladderPrices()[w.ladderPrices().size() / 2], 0x44);
        ASSERT_TRUE(pump([&] { return bodies("I", from).size() == 1; })) << code.constData();
        EXPECT_EQ(bodies("I", from)[0].at(12), "C");
        EXPECT_EQ(bodies("I", from)[0].at(14), std::to_string(3 * c.perLot)) << code.constData();

        from = sim->receivedBodies().size();
        stock->button(TicketPanel::IDC_LIMIT_UP)->click();
        ASSERT_TRUE(pump([&] { return bodies("I", from).size() == 1; })) << code.constData();
        const auto tags = bodies("I", from)[0];
        EXPECT_EQ(tags.at(13), code.toStdString());
        EXPECT_EQ(tags.at(16), "M0");
        EXPECT_EQ(std::atoi(tags.at(14).c_str()), 3 * c.perLot) << code.constData();
    }
}

TEST_F(QuickOrder, SpreadingSendsEveryGapStepAndStopsAtTheEndOfTheLadder)
{
    sendDirectly(true);
    DlgQuickOrder& w = open();
    chooseStock();
    TicketPanel* stock = w.stockPanel();
    const std::vector<double> prices = w.ladderPrices();
    ASSERT_GT(prices.size(), 20u);
    stock->spreadCheck()->click();
    stock->levelsEdit()->setText("3");
    stock->gapEdit()->setText("2");
    EXPECT_TRUE(w.m_SpreadOn);
    EXPECT_EQ(w.m_SpreadLevels, 3);
    EXPECT_EQ(w.m_SpreadGap, 2);
    // A buy at index 10 sends at 10, 12 and 14.
    click(stock, prices[10], 0x44);
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 3; }));
    const auto sent = bodies("I");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::atof(sent[std::size_t(i)].at(16).c_str() + 1), prices[std::size_t(10 + 2 * i)], 1e-6) << i;
    // A sell at index 3 sends at 3 and 1, then meets the end of the ladder.
    markBoxes();
    click(stock, prices[3], 0x104);
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 5; }));
    EXPECT_NEAR(std::atof(bodies("I")[4].at(16).c_str() + 1), prices[1], 1e-6);
    ASSERT_TRUE(pump([&] { return !newBoxes().empty(); }));
    EXPECT_EQ(newBoxes().back().text, w.text(18).toStdU16String());
    // With confirmation on, each level opens its own form, and the newest is on top.
    sendDirectly(false);
    click(stock, prices[10], 0x44);
    ASSERT_TRUE(pump([&] { return control->openConfirmations() == 3; }));
    auto* newest = dynamic_cast<QWidget*>(control->newestConfirmation());
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(newest->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(control->confirmationVariant(), 1);
    // Out of range values fall back to 1.
    stock->levelsEdit()->setText("51");
    EXPECT_EQ(stock->levelsEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(w.m_SpreadLevels, 1);
}

TEST_F(QuickOrder, LoggedOutClicksSayWhyAndPostNothingButTheOptionsSellButton)
{
    DlgQuickOrder& w = open();
    chooseStock();
    COrdaxisApp::instance().loggedIn = false;
    const struct {
        TicketPanel* panel;
        const char16_t* row;
    } cases[] = {{w.stockPanel(), u"請先登入交易。"}, {w.futuresPanel(), u"請先登入交易。"},
                 {w.optionsPanel(), u"請先登入交易。"}};
    for (const auto& c : cases) {
        markBoxes();
        c.panel->OnItemCheck(0, 10, 0x44);
        ASSERT_EQ(newBoxes().size(), 1u);
        EXPECT_EQ(newBoxes()[0].text, c.row);
    }
    // The options market sell goes past the login check to the conditions (no symbol chosen).
    w.tabs()->setCurrentIndex(2);
    markBoxes();
    w.optionsPanel()->button(TicketPanel::IDC_MARKET_SELL)->click();
    ASSERT_EQ(newBoxes().size(), 1u);
    EXPECT_EQ(newBoxes()[0].text, u"請選擇商品。");
    EXPECT_FALSE(w.optionsPanel()->m_MarketBuy);
    // The futures sell checks the login first and leaves the side as it was.
    w.tabs()->setCurrentIndex(1);
    markBoxes();
    w.futuresPanel()->button(TicketPanel::IDC_MARKET_SELL)->click();
    ASSERT_EQ(newBoxes().size(), 1u);
    EXPECT_EQ(newBoxes()[0].text, u"請先登入交易。");
    EXPECT_TRUE(w.futuresPanel()->m_MarketBuy);
    COrdaxisApp::instance().loggedIn = true;
    w.tabs()->setCurrentIndex(0);

    // Lots out of range: the message names the range and the send stops.
    sendDirectly(true);
    w.stockPanel()->lotEdit()->setText("600");
    markBoxes();
    const std::size_t from = sim->receivedBodies().size();
    click(w.stockPanel(), w.ladderPrices().back(), 0x44);
    ASSERT_FALSE(newBoxes().empty());
    EXPECT_EQ(newBoxes()[0].text, u"張數必須在設定範圍內1~499");
    EXPECT_EQ(w.stockPanel()->m_LotRangeError, 1);
    EXPECT_EQ(w.stockPanel()->lotEdit()->text(), QStringLiteral("1"));
    ASSERT_TRUE(sentSoFarArrived());
    EXPECT_TRUE(bodies("I", from).empty());

    // New ranges relabel all three panels.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_FNumDown", 30);
    platform::sendMessage(w.messageWindow(), WM_ORDER_PRESETCHANGED);
    EXPECT_EQ(w.futuresPanel()->rangeLabel()->text(), QString::fromUtf16(u"口數1~30"));
    EXPECT_EQ(w.futuresPanel()->lotSpin()->high(), 30);
    // Stored ends beyond the range read as the settings dialog saves them; the up arrow steps.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SNumUp", INT_MAX);
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SNumDown", INT_MAX);
    platform::sendMessage(w.messageWindow(), WM_ORDER_PRESETCHANGED);
    EXPECT_EQ(w.stockPanel()->rangeLabel()->text(), QString::fromUtf16(u"張數1~499"));
    w.stockPanel()->lotSpin()->step(1);
    EXPECT_EQ(w.stockPanel()->lotEdit()->text(), QStringLiteral("2"));
}

TEST_F(QuickOrder, TheFuturesAndOptionsTabsTakeTheFuturesAccountAndBothLayoutsShow)
{
    DlgQuickOrder& w = open();
    w.tabs()->setCurrentIndex(1);
    EXPECT_EQ(w.accountBox()->currentIndex(), 1);
    ASSERT_NO_FATAL_FAILURE(chooseFuture());
    ASSERT_TRUE(pump([&] { return ladderOf(w.futuresPanel()).ladder().rowCount() > 0; }));
    // A futures ladder buy: trade kind 'T', the position kind's data, lots as they are.
    sendDirectly(true);
    const double futurePrice = w.ladderPrices().back();
    click(w.futuresPanel(), futurePrice, 0x44);
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 1; }));
    EXPECT_EQ(bodies("I")[0].at(12), "T");
    EXPECT_EQ(bodies("I")[0].at(11), "9");
    EXPECT_EQ(bodies("I")[0].at(14), "1");
    ASSERT_TRUE(pump([&] { return !w.orderMarks().empty(); }));
    shoot(&w, "quick_order_futures.png");

    // The options panel takes its symbol from the picker: put one in as the picker would.
    w.tabs()->setCurrentIndex(2);
    EXPECT_EQ(w.accountBox()->currentIndex(), 1);
    // An option near the money of the demo market's list (the far ones have no quotes).
    std::vector<const quotesim::USymbol*> options;
    for (const quotesim::USymbol& u : market->market.symbols())
        if (u.kind == quotesim::SymbolKind::Option && u.exch == 2 && !u.deleted && u.code.startsWith("TXO"))
            options.push_back(&u);
    ASSERT_FALSE(options.empty());
    const quotesim::USymbol& option = *options[options.size() / 2];
    const std::int64_t optionHandle = market->handleOf(option.code, option.exch);
    _KT_SYMINFO optionRow{QString::fromLatin1(option.code).toStdU16String(), 2, 0, u"", {}, 1, optionHandle, optionHandle, {}};
    w.optionsPanel()->symbolBox()->addItem(QString::fromLatin1(option.code), symRowData(&optionRow));
    w.optionsPanel()->symbolBox()->setCurrentIndex(0);
    w.optionsPanel()->OnSymbolSelect();
    ASSERT_TRUE(pump([&] { return ladderOf(w.optionsPanel()).ladder().rowCount() > 0 && !w.ladderPrices().empty(); }));
    click(w.optionsPanel(), w.ladderPrices().back(), 0x104);
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 2; }));
    EXPECT_EQ(bodies("I")[1].at(12), "O");
    EXPECT_EQ(bodies("I")[1].at(17), "S");
    shoot(&w, "quick_order_options.png");
    w.optionsPanel()->symbolBox()->clear();
    w.tabs()->setCurrentIndex(0);
    EXPECT_EQ(w.accountBox()->currentIndex(), 0);

    // Large print: the window of the host's big size.
    platform::BusEvent big{30, 1, nullptr};
    std::uint8_t size = 0;
    big.Data = &size;
    control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&big)));
    ASSERT_EQ(control->bus().quickPanel(), 0);
    window.reset();
    DlgQuickOrder& large = open();
    EXPECT_FALSE(large.standardLayout());
    chooseStock();
    shoot(&large, "quick_order_large.png");
}

TEST_F(QuickOrder, MarksSumTheAccountsCountedSingleLegReportsPerPriceAndSide)
{
    DlgQuickOrder& w = open();
    chooseStock();
    TicketPanel* stock = w.stockPanel();
    _KT_SYMINFO* row = stock->currentRow();
    ASSERT_NE(row, nullptr);
    const plotrix::PriceLadder& ladder = ladderOf(stock).ladder();
    ASSERT_TRUE(pump([&] { return ladder.rowCount() > 20; }));
    const double at = ladder.price(10), other = ladder.price(12), limitUp = ladder.price(0);
    const struct {
        const char* account;
        char side;
        std::string price;
        std::int32_t qty, state;
        const char* secondLeg;
        std::int32_t working = -1;   // -1: all of it
    } reports[] = {
        {"0012345", 'B', priceText(at), 1000, 528, "--"},
        {"0012345", 'B', priceText(at), 1000, 2, "--"},
        {"0012345", 'B', priceText(at), 1000, 0x40000, "--"},
        {"0012345", 'B', priceText(at), 3000, 544, "--", 1000},   // lowered from three lots to one
        {"0012345", 'B', priceText(at), 1000, 576, "--", 0},      // cancelled: nothing works
        {"0012345", 'B', priceText(other), 2000, 8, "--", 0},     // filled
        {"0012345", 'S', priceText(at), 2000, 1, "--"},         // the other side: a mark of its own
        {"0012345", 'B', "M0", 1000, 2048, "--"},              // at the limit-up price
        {"0012345", 'B', priceText(other), 1000, 16, "--"},    // a state that does not count
        {"0012345", 'S', priceText(other), 1000, 2, "TXO1"},   // a spread's report
        {"9801234", 'B', priceText(other), 5000, 2, "--"},     // another account's
    };
    for (const auto& r : reports)
        addReport(*row, r.account, r.side, r.price, r.qty, r.state, r.secondLeg, r.working);
    platform::sendMessage(w.messageWindow(), WM_TKT_SYMSEL, 0,
                          static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(row)));

    std::vector<std::tuple<std::string, std::int32_t, char>> marks;
    for (const tagQUICKORDERNUMBER& m : w.orderMarks())
        marks.emplace_back(m.price, m.qty, m.side);
    EXPECT_EQ(marks, (std::vector<std::tuple<std::string, std::int32_t, char>>{
                         {priceText(at), 4000, 'B'}, {priceText(other), 0, 'B'}, {priceText(at), 2000, 'S'},
                         {"M0", 1000, 'B'}}));
    const auto own = [&](double price, plotrix::PriceLadder::Column side) {
        const int r = ladder.FindRow(price);
        return r < 0 ? -1 : int(ladder.sizes(r)[side]);
    };
    EXPECT_EQ(own(at, plotrix::PriceLadder::kOwnBuy), 4);
    EXPECT_EQ(own(at, plotrix::PriceLadder::kOwnSell), 2);
    EXPECT_EQ(own(limitUp, plotrix::PriceLadder::kOwnBuy), 1);
    EXPECT_EQ(own(other, plotrix::PriceLadder::kOwnBuy), 0);
    EXPECT_EQ(own(other, plotrix::PriceLadder::kOwnSell), 0);

    // Once the orders are done the next notice takes the marks off the ladder.
    const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
    for (int i = 0; i < rows.GetCount(); ++i)
        rows.GetAt(i)->reporttype = 16;
    platform::sendMessage(w.messageWindow(), WM_TKT_SYMSEL, 0,
                          static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(row)));
    EXPECT_TRUE(w.orderMarks().empty());
    EXPECT_EQ(own(at, plotrix::PriceLadder::kOwnBuy), 0);
    EXPECT_EQ(own(at, plotrix::PriceLadder::kOwnSell), 0);
    EXPECT_EQ(own(limitUp, plotrix::PriceLadder::kOwnBuy), 0);
}

TEST_F(QuickOrder, APriceClickCancelsTheSelectedAccountsOrdersThereAndLeavesAnotherAccountsAlone)
{
    sendDirectly(true);
    DlgQuickOrder& w = open();
    chooseStock();
    TicketPanel* stock = w.stockPanel();
    const plotrix::PriceLadder& ladder = ladderOf(stock).ladder();
    ASSERT_TRUE(pump([&] { return ladder.bidRow() > 0; }));
    const double low = ladder.price(ladder.bidRow() + 1);
    click(stock, low, 0x44);
    const ListBase<tagORDERREPORT>& rows = control->kernel().ReportRows;
    ASSERT_TRUE(pump([&] { return rows.GetCount() == 1 && rows.GetAt(0)->valid == 'Y'; }));
    // The same order at the same price, as the other logged account's (the futures account).
    const tagSETACCOUNTEVENT* futures = nullptr;
    for (int i = 0; i < control->kernel().AccountList.GetCount(); ++i)
        if (control->kernel().AccountList.GetAt(i)->AccountType == 'F')
            futures = control->kernel().AccountList.GetAt(i);
    ASSERT_NE(futures, nullptr);
    tagORDERREPORT* foreign = control->kernel().ReportRows.Add();
    *foreign = *rows.GetAt(0);
    foreign->Account.Assign(futures->Account.text());

    const std::size_t from = sim->receivedBodies().size();
    click(stock, low, 0x15, 5);
    ASSERT_TRUE(pump([&] { return bodies("D", from).size() == 1; }));
    ASSERT_TRUE(sentSoFarArrived());
    EXPECT_EQ(bodies("D", from).size(), 1u);
}

TEST_F(QuickOrder, AnAccountOfBothMarketsIsLabelledSoAndTabChangesKeepIt)
{
    tagSETACCOUNTEVENT* both = control->kernel().AccountList.Add();
    both->AccountType = 'M';
    both->BranchNo.Assign("9A95");
    both->Account.Assign("0077777");
    DlgQuickOrder& w = open();
    ASSERT_EQ(w.accountBox()->count(), 3);
    EXPECT_EQ(w.accountBox()->itemText(2), QString::fromUtf16(u"(證期)9A95-0077777"));
    w.accountBox()->setCurrentIndex(2);
    w.OnAccountSelect();
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    for (int tab : {1, 2, 0, 1}) {
        w.tabs()->setCurrentIndex(tab);
        EXPECT_EQ(w.accountBox()->currentIndex(), 2) << tab;
    }
}

TEST_F(QuickOrder, OddLotsStayUnderOneUnitOrUnderAThousandSharesOnTheSecondBoard)
{
    DlgQuickOrder& w = open();
    TicketPanel* stock = w.stockPanel();
    stock->tradingKindBox()->setCurrentIndex(2);
    platform::sendMessage(w.messageWindow(), WM_TKT_RANGE);
    EXPECT_EQ(stock->rangeLabel()->text(), QString::fromUtf16(u"零股1~999"));
    EXPECT_EQ(stock->lotSpin()->high(), 999);
    EXPECT_EQ(stock->orderKindBox()->currentIndex(), 0);
    EXPECT_FALSE(stock->orderKindBox()->isEnabled());
    EXPECT_TRUE(stock->button(TicketPanel::IDC_LIMIT_UP)->isEnabled());

    // Symbols of a 500-share unit: on the main board under one unit, on the second under 1,000.
    // (Kept past the test: the panel reads its box's rows on every bus record.)
    static _KT_SYMINFO main{u"9901", 1, 0, u"Main", {}, 500, 0, 0, {}};
    static _KT_SYMINFO second{u"9902", 1, 4, u"Second", {}, 500, 0, 0, {}};
    stock->symbolBox()->addItem(QStringLiteral("9901 Main"), symRowData(&main));
    stock->symbolBox()->addItem(QStringLiteral("9902 Second"), symRowData(&second));
    const struct {
        const char* code;
        const char* lots;
        const char16_t* refusal;   // nullptr: accepted
    } cases[] = {
        {"9901", "499", nullptr},
        {"9901", "500", u"零股交易不得超過499股！"},
        {"9901", "0", u"零股交易不得超過499股！"},
        {"9902", "999", nullptr},
        {"9902", "1000", u"零股交易不得超過999股！"},
    };
    for (const auto& c : cases) {
        stock->symbolBox()->setEditText(QString::fromLatin1(c.code));
        stock->lotEdit()->setText(QString::fromLatin1(c.lots));
        stock->m_LotRangeError = 0;
        markBoxes();
        EXPECT_EQ(w.CheckLots(), c.refusal == nullptr) << c.code << " " << c.lots;
        if (!c.refusal) {
            EXPECT_TRUE(newBoxes().empty()) << c.lots;
            continue;
        }
        ASSERT_EQ(newBoxes().size(), 1u) << c.lots;
        EXPECT_EQ(newBoxes()[0].text, c.refusal);
        EXPECT_EQ(stock->lotEdit()->text(), QStringLiteral("1"));
        EXPECT_EQ(stock->m_LotRangeError, 1);
    }
    stock->symbolBox()->removeItem(stock->symbolBox()->count() - 1);
    stock->symbolBox()->removeItem(stock->symbolBox()->count() - 1);
}

TEST_F(QuickOrder, ASymbolListCutAtTheSearchLimitGrowsToEveryMatchWhenTheUserGoesIntoIt)
{
    int options = 0, stocks = 0;
    for (const quotesim::USymbol& u : market->market.symbols()) {
        options += !u.deleted && u.kind == quotesim::SymbolKind::Option && u.code.startsWith("TXO");
        stocks += !u.deleted && u.exch == 1 && u.code.startsWith("1");
    }
    ASSERT_GT(options, Dlg_SymInfo::kSearchLimit);
    ASSERT_LT(stocks, Dlg_SymInfo::kSearchLimit);
    Dlg_SymInfo list(*control, false, nullptr);
    list.show();
    const struct {
        const char* text;
        char kind;
        int listed, grown;
    } cases[] = {{"TXO", 'O', Dlg_SymInfo::kSearchLimit, options}, {"1", 'S', stocks, stocks}};
    for (const auto& c : cases) {
        std::u16string typed = QString::fromLatin1(c.text).toStdU16String();
        list.FindSymbols(typed, c.kind);
        ASSERT_EQ(list.list()->topLevelItemCount(), c.listed) << c.text;
        QTreeWidgetItem* chosen = list.list()->topLevelItem(c.listed / 2);
        list.list()->setCurrentItem(chosen);
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(list.list(), &in);
        EXPECT_EQ(list.list()->topLevelItemCount(), c.grown) << c.text;
        EXPECT_EQ(list.list()->indexOfTopLevelItem(list.list()->currentItem()), c.listed / 2) << c.text;
        // A second time in: nothing searched again.
        QCoreApplication::sendEvent(list.list(), &in);
        EXPECT_EQ(list.list()->topLevelItemCount(), c.grown) << c.text;
    }
}

TEST_F(QuickOrder, TheWindowNeverShrinksBelowItsOpeningSizeNorWidensAndTheLargePrintKeepsItsHeight)
{
    for (const bool standard : {true, false}) {
        window = std::make_unique<DlgQuickOrder>(*control, standard, nullptr);
        window->show();
        const QSize first = window->initialSize();
        window->resize(first - QSize(100, 100));
        EXPECT_EQ(window->size(), first) << standard;
        window->resize(first + QSize(100, 100));
        EXPECT_EQ(window->width(), first.width()) << standard;
        EXPECT_EQ(window->height(), first.height() + (standard ? 100 : 0)) << standard;
    }
    // Lent to a view as a child, the view sizes it; given back, the limits hold again.
    QWidget view;
    window->setParent(&view, Qt::Widget);
    window->resize(200, 300);
    EXPECT_EQ(window->size(), QSize(200, 300));
    window->setParent(nullptr, Qt::Window);
    EXPECT_EQ(window->minimumSize(), window->initialSize());
    window.reset();
}

TEST_F(QuickOrder, TheLadderHeadingsWearTheColoursOfTheirColumnsInTheStandardLayout)
{
    DlgQuickOrder& w = open();
    TicketPanel* stock = w.stockPanel();
    const QImage shot = stock->grab().toImage();
    const struct {
        int id, bitmap;
    } headings[] = {{258, 363}, {537, 362}, {267, 364}, {246, 365}, {284, 363}};
    for (const auto& h : headings) {
        auto* b = stock->findChild<basic::WnButton*>(QStringLiteral("button%1").arg(h.id));
        ASSERT_NE(b, nullptr) << h.id;
        ASSERT_TRUE(b->isVisible() && b->hasBitmap()) << h.id;
        const QRect r = b->geometry();
        // Near the top-left corner, inside the border and clear of the caption.
        const QColor face = shot.pixelColor(r.left() + 4, r.top() + 3);
        const QColor top = HeadingFaceOf(h.bitmap).top;
        EXPECT_NEAR(face.red(), top.red(), 16) << h.id;
        EXPECT_NEAR(face.green(), top.green(), 16) << h.id;
        EXPECT_NEAR(face.blue(), top.blue(), 16) << h.id;
        // The caption is drawn on the face.
        int dark = 0;
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 2; x < r.right() - 1; ++x)
                dark += qGray(shot.pixel(x, y)) < 110;
        EXPECT_GT(dark, 10) << h.id;
    }
    // Bid volumes pink, prices yellow, ask volumes green.
    EXPECT_GT(HeadingFaceOf(362).bottom.red(), HeadingFaceOf(362).bottom.green() + 60);
    EXPECT_GT(HeadingFaceOf(365).bottom.green(), HeadingFaceOf(365).bottom.red() + 60);
    EXPECT_GT(HeadingFaceOf(364).bottom.green(), HeadingFaceOf(364).bottom.blue() + 60);
    shoot(stock, "quick_order_headings.png");
}

// A calendar spread of either futures exchange, taken into the futures panel, shows the spread
// mode and goes as two legs from the market button and from a ladder click, the second leg on
// the other side, byte for byte as kept.
TEST_F(QuickOrder, ASpreadOfEitherFuturesExchangeGoesAsTwoLegsFromTheButtonsAndTheLadder)
{
    sendDirectly(true);
    boxes.setAnswer(platform::IDYES);
    DlgQuickOrder& w = open();
    w.tabs()->setCurrentIndex(1);
    _KT_SYMINFO rows[2];
    std::size_t orders = 0;
    for (int i = 0; i < 2; ++i) {
        const std::uint16_t exch = i == 0 ? 2 : 12;
        SCOPED_TRACE(exch);
        const quotesim::USymbol& spread = spreadOf(exch);
        _KT_SYMINFO& row = rows[i];
        row.Symbol = QString::fromLatin1(spread.code).toStdU16String();
        row.Exch = exch;
        row.sExch = static_cast<std::uint16_t>(spread.sexc);
        row.Unit = 1;
        row.hInfo = row.hInfo2 = control->VQGetHInfo(exch, row.sExch, row.Symbol, nullptr);
        ASSERT_NE(row.hInfo, 0);
        w.TakeSymbol(row);
        ASSERT_TRUE(pump([&] { return w.boundSymbol() == row.hInfo && !w.ladderPrices().empty(); }));
        EXPECT_EQ(w.futuresPanel()->legModeBox()->currentIndex(), 1) << "the spread mode";
        w.futuresPanel()->button(TicketPanel::IDC_MARKET_BUY)->click();
        ASSERT_TRUE(pump([&] { return bodies("I").size() == orders + 1; }));
        click(w.futuresPanel(), w.ladderPrices().back(), 0x104);
        ASSERT_TRUE(pump([&] { return bodies("I").size() == orders + 2; }));
        const auto sent = bodies("I");
        EXPECT_EQ(sent[orders].at(13), spread.code.toStdString());
        EXPECT_EQ(sent[orders].at(103), "F__S_1") << "a buy's second leg sells";
        EXPECT_EQ(sent[orders + 1].at(103), "F__B_1") << "a sell's second leg buys";
        orders += 2;
    }
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/quick_order_spreads.txt"));
}

// The orders of the limit and market buttons and of ladder clicks reach the order server byte
// for byte as kept: a stock's limit up and down and a bid, the emerging board's gold by its lot,
// a future at the market both ways and an ask.
TEST_F(QuickOrder, ButtonAndLadderOrdersReachTheServerAsKept)
{
    sendDirectly(true);
    DlgQuickOrder& w = open();
    TicketPanel* stock = w.stockPanel();
    chooseStock();
    stock->lotSpin()->setPosition(2);
    stock->button(TicketPanel::IDC_LIMIT_UP)->click();
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 1; }));
    stock->button(TicketPanel::IDC_LIMIT_DOWN)->click();
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 2; }));
    // A ladder click in the bid column: the ladder runs from the limit up to the limit down.
    click(stock, w.ladderPrices()[w.ladderPrices().size() / 2], 0x44);
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 3; }));

    _KT_SYMINFO gold;
    gold.Symbol = u"AU01";
    gold.Exch = 1;
    gold.sExch = 4;
    gold.Unit = 1;
    gold.hInfo = gold.hInfo2 = control->VQGetHInfo(1, 4, gold.Symbol, nullptr);
    ASSERT_NE(gold.hInfo, 0);
    w.TakeSymbol(gold);
    ASSERT_TRUE(pump([&] { return w.boundSymbol() == gold.hInfo && w.ladderPrices().size() > 2; }));
    stock->lotSpin()->setPosition(3);
    stock->button(TicketPanel::IDC_LIMIT_UP)->click();
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 4; }));

    w.tabs()->setCurrentIndex(1);
    ASSERT_NO_FATAL_FAILURE(chooseFuture());
    w.futuresPanel()->button(TicketPanel::IDC_MARKET_BUY)->click();
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 5; }));
    w.futuresPanel()->button(TicketPanel::IDC_MARKET_SELL)->click();
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 6; }));
    click(w.futuresPanel(), w.ladderPrices().back(), 0x104);
    ASSERT_TRUE(pump([&] { return bodies("I").size() == 7; }));
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/quick_order.txt"));
}

} // namespace ordertest
