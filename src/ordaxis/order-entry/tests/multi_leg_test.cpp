// The multi-leg window on the demo market's option chains: the product list and the chain of
// the chosen product (monthly and weekly series), the five combination kinds, Update from the
// legs' quotes with the registrations it opens closed again, the sends with both legs and the
// confirmation variant, the refusals, the margin trial, and the options bar's button.
#include "live_windows_fixture.h"
#include "ordaxis/core/tests/sent_orders.h"
#include "margin_gateway.h"

#include "basic/tests/caption_check.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/order-entry/account_host.h"
#include "ordaxis/order-entry/dlg_double_order.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_order.h"

#include "quonda/quotes/regquote.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace ordaxis;
using namespace ordertest;

namespace {

// Gives the window its account from a plain pointer that the test sets or clears; null stands for
// no selected account. The account belongs to the control's list.
struct LegHost : AccountHost {
    const tagSETACCOUNTEVENT* account = nullptr;
    const tagSETACCOUNTEVENT* selectedAccount() const override { return account; }
};

// A confirmation that notes the order it was made for and the variant the control had then.
struct Confirmations {
    // The order is copied, so it can be checked after the send is over. dialog stays 0 until the
    // confirmation is opened.
    struct Made {
        OrderStrRecordEx order;
        std::int32_t variant;
        int dialog = 0;
    };
    std::vector<Made> made;
};
// Keeps its place in the log as an index, because the vector may move its entries when it grows
// and a pointer to one would then dangle. The log must outlive the confirmation.
class NotingConfirmation : public OrderConfirmation {
public:
    NotingConfirmation(Confirmations& log, std::size_t at) : log_(log), at_(at) {}
    void Open(int dialogId, int) override { log_.made[at_].dialog = dialogId; }
    void SetTopmost(bool) override {}
    void SetEnabled(bool) override {}

private:
    Confirmations& log_;
    std::size_t at_;
};

// How many holders a quote registration has now.
int holdersOf(std::int64_t registration)
{
    // The handle is the address of the registration's record, so this may be called only while the
    // registration is still open.
    const auto* r = reinterpret_cast<const _REGQUOTE*>(static_cast<std::intptr_t>(registration));
    return r->Holders0 + r->Holders1;
}

// The window is held by the fixture and works with its control and host, so both must outlive it.
// The drivers symbols and quote are shared by the helpers, and each reading depends on the handle
// set last.
class MultiLeg : public LiveWindows {
protected:
    void SetUp() override
    {
        LiveWindows::SetUp();
        COrdaxisApp::instance().loggedIn = true;
        const AccountEventList& accounts = control->kernel().AccountList;
        // Without a break the last futures account is taken; the pointer leads into the control's
        // own list.
        for (int i = 0; i < accounts.GetCount(); ++i)
            if (accounts.GetAt(i)->AccountType == 'F')
                host.account = accounts.GetAt(i);
        symbols.bind(control->quoteSite());
        quote.bind(control->quoteSite());
    }
    void TearDown() override
    {
        // The window goes first: it refers to the control, and closes the registrations it still
        // holds through it.
        window.reset();
        LiveWindows::TearDown();
    }
    DlgDoubleOrder& open(int templateId = DlgDoubleOrder::kTemplate)
    {
        // The new window is built before the assignment destroys the old one. Tests that open
        // several call window.reset() first, so that two never exist together.
        window = std::make_unique<DlgDoubleOrder>(*control, &host, templateId);
        window->show();
        return *window;
    }
    // Acts as a user's choice: setCurrentIndex() alone does not emit activated(), so the window
    // would not adjust its other lists. Tests that only need a value in place set the index
    // directly.
    void choose(int id, int index)
    {
        QComboBox* list = window->list(id);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Chooses the product as the user does and waits for its chain.
    bool chooseProduct(const QString& name)
    {
        // findText() gives -1 for an unknown name, and the test then fails at once instead of
        // waiting for a chain that cannot come.
        const int at = window->list(DlgDoubleOrder::IDC_PRODUCT)->findText(name);
        if (at < 0)
            return false;
        choose(DlgDoubleOrder::IDC_PRODUCT, at);
        // The chain is filled only after the data centre has announced its members, so the events
        // must run until it has months.
        return pump([this] { return !window->chain().months().empty(); });
    }
    // The settlement months of an option chain in the demo market, "yyyymm", ascending.
    static QStringList monthsOf(const QByteArray& chain)
    {
        QStringList months;
        // The product's name is matched as a prefix, weekly series are left out by their 'W', and
        // each month is taken once. Since "yyyymm" has a fixed width, sorting the text sorts by
        // date.
        for (const quotesim::USymbol& s : market->market.symbols())
            if (s.kind == quotesim::SymbolKind::Option && s.comn.startsWith(chain) && !s.setm.contains('W') &&
                !months.contains(QString::fromLatin1(s.setm.left(6))))
                months << QString::fromLatin1(s.setm.left(6));
        months.sort();
        return months;
    }
    std::string codeOf(std::int64_t handle) const
    {
        // Moves the shared driver to this option. Code that goes on to read other properties must
        // set its own handle again.
        symbols.put_Handle(handle);
        return platform::toNarrow(symbols.get_Symbol());
    }
    QLineEdit* price() const { return window->item<QLineEdit>(DlgDoubleOrder::IDC_PRICE); }
    QLineEdit* lots() const { return window->item<QLineEdit>(DlgDoubleOrder::IDC_LOTS); }
    void press(int id) const { window->item<QPushButton>(id)->click(); }

    LegHost host;
    quonda::SymbolAuxDriver symbols;
    quonda::QuoteAuxDriver quote;
    std::unique_ptr<DlgDoubleOrder> window;
};

TEST_F(MultiLeg, ListsTheProductsAndLaysOutTheChainOfTheChosenOne)
{
    DlgDoubleOrder& w = open();
    QComboBox* products = w.list(DlgDoubleOrder::IDC_PRODUCT);
    QStringList rows;
    for (int i = 0; i < products->count(); ++i)
        rows << products->itemText(i);
    EXPECT_EQ(rows, (QStringList{QString::fromUtf16(u"-------指數選擇權-------"), "TXO", "MXO", "TEO", "TFO",
                                 QString::fromUtf16(u"-------個股選擇權-------")}));
    // The group lines are rows of the list but stand for no product; their data is 0, which is how
    // they differ from the products.
    EXPECT_EQ(products->itemData(0).toLongLong(), 0);
    EXPECT_EQ(w.productRegistration(), 0) << "a group's line registers nothing";
    // The item data is the kind's character and not its position: index 4 holds '5'. The straddle
    // at index 2 is sent as MtType '3' in the same way.
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_KIND)->itemData(4).toInt(), '5');
    EXPECT_FALSE(w.list(DlgDoubleOrder::IDC_CALLPUT2)->isEnabled());

    ASSERT_TRUE(chooseProduct("TXO"));
    // The week-2 series of the first month sorts before that month's own series.
    const QStringList months = monthsOf("TXO");
    ASSERT_EQ(months.size(), 4);
    QStringList shown;
    for (int i = 0; i < w.list(DlgDoubleOrder::IDC_MONTH1)->count(); ++i)
        shown << w.list(DlgDoubleOrder::IDC_MONTH1)->itemText(i);
    EXPECT_EQ(shown, (QStringList{months[0] + "W2", months[0], months[1], months[2], months[3]}));
    // Leg 2's month list has the same five rows, the weekly series included.
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_MONTH2)->count(), 5);
    // The weekly series has five strikes, a month seventeen; both strike lists follow leg 1's month.
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_STRIKE1)->count(), 5);
    // Index 0 is the week-2 series, so index 1 is the first full month. The later tests choose it
    // too, to have seventeen strikes to work with.
    choose(DlgDoubleOrder::IDC_MONTH1, 1);
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_STRIKE1)->count(), 17);
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_STRIKE2)->count(), 17);
    const QStringList strike = {w.list(DlgDoubleOrder::IDC_STRIKE1)->itemText(0),
                                w.list(DlgDoubleOrder::IDC_STRIKE1)->itemText(16)};
    EXPECT_LT(strike[0].toDouble(), strike[1].toDouble());
    // Each strike row holds that month's call and put.
    const int row = w.list(DlgDoubleOrder::IDC_STRIKE1)->itemData(3).toInt();
    // at() takes the chain's row, the month's index and whether the put is wanted. The row comes
    // from the strike item's data, because the position in the list need not be the row in the
    // chain.
    const std::string call = codeOf(w.chain().at(row, 1, false)), put = codeOf(w.chain().at(row, 1, true));
    EXPECT_NE(call.find('C'), std::string::npos) << call;
    EXPECT_NE(put.find('P'), std::string::npos) << put;
    // What follows the letter must be the same in both codes, which shows that the pair belongs
    // together.
    EXPECT_EQ(call.substr(call.find('C') + 1), put.substr(put.find('P') + 1));
}

TEST_F(MultiLeg, EachKindShowsItsLegTwoListsAndSetsTheSides)
{
    DlgDoubleOrder& w = open();
    ASSERT_TRUE(chooseProduct("TXO"));
    // One row for each kind: which of leg 2's own lists it shows, the sides it sets at first and
    // whether leg 2's side can be chosen freely.
    struct Case {
        int kind;
        bool month2, strike2, callPut2;
        int side1, side2;        // 0 buy, 1 sell
        bool side2Editable;
    };
    const Case cases[] = {
        {0, false, true, false, 0, 1, true},    // price spread
        {1, true, false, false, 1, 0, true},    // time spread: leg 1 sells, leg 2 buys
        {2, false, false, true, 0, 0, false},   // straddle
        {3, false, true, true, 0, 0, false},    // strangle
        {4, false, false, true, 0, 1, true},    // conversion
    };
    for (const Case& c : cases) {
        choose(DlgDoubleOrder::IDC_KIND, c.kind);
        // isHidden() tells whether the window hid this list itself.
        EXPECT_EQ(!w.list(DlgDoubleOrder::IDC_MONTH2)->isHidden(), c.month2) << c.kind;
        EXPECT_EQ(!w.list(DlgDoubleOrder::IDC_STRIKE2)->isHidden(), c.strike2) << c.kind;
        EXPECT_EQ(!w.list(DlgDoubleOrder::IDC_CALLPUT2)->isHidden(), c.callPut2) << c.kind;
        EXPECT_EQ(w.list(DlgDoubleOrder::IDC_SIDE1)->currentIndex(), c.side1) << c.kind;
        EXPECT_EQ(w.list(DlgDoubleOrder::IDC_SIDE2)->currentIndex(), c.side2) << c.kind;
        // Straddle and strangle have the same side on both legs, so leg 2's list is locked and
        // follows leg 1; the other kinds let it be chosen.
        EXPECT_EQ(w.list(DlgDoubleOrder::IDC_SIDE2)->isEnabled(), c.side2Editable) << c.kind;
        EXPECT_EQ(w.list(DlgDoubleOrder::IDC_CALLPUT1)->currentIndex(), 0) << c.kind;   // call
    }

    // A straddle: a call on leg 1 makes leg 2 a put and the reverse; selling leg 1 sells both and
    // the window turns green.
    choose(DlgDoubleOrder::IDC_KIND, 2);
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_CALLPUT2)->currentIndex(), 1);
    choose(DlgDoubleOrder::IDC_CALLPUT1, 1);
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_CALLPUT2)->currentIndex(), 0);
    EXPECT_EQ(w.surfaceColor(), QColor(246, 164, 164));
    choose(DlgDoubleOrder::IDC_SIDE1, 1);
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_SIDE2)->currentIndex(), 1);
    EXPECT_EQ(w.surfaceColor(), QColor(136, 216, 108));
    // Checks a pixel near the corner as well, as the colour the window reports could differ from
    // what it paints.
    EXPECT_EQ(w.grab().toImage().pixelColor(3, 3), QColor(136, 216, 108));

    // A price spread: choosing leg 2's side turns leg 1 the other way.
    choose(DlgDoubleOrder::IDC_KIND, 0);
    choose(DlgDoubleOrder::IDC_SIDE2, 0);
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_SIDE1)->currentIndex(), 1);
    // The colour follows leg 1's side: it was turned to sell by the choice on leg 2, and the
    // window is green although leg 2 buys.
    EXPECT_EQ(w.surfaceColor(), QColor(136, 216, 108));
}

TEST_F(MultiLeg, UpdateComputesTheCombinationAndClosesTheRegistrationsItOpened)
{
    DlgDoubleOrder& w = open();
    ASSERT_TRUE(chooseProduct("TXO"));
    // The week-2 series has just five strikes; the indices 7 to 9 used below need the full month.
    choose(DlgDoubleOrder::IDC_MONTH1, 1);
    const int strikes = w.list(DlgDoubleOrder::IDC_STRIKE1)->count();
    ASSERT_EQ(strikes, 17);
    // Reads the strike list as it stands and takes month 1, so it gives the right options only
    // while leg 1 stays on that month.
    const auto legOf = [&](int strikeIndex, bool put) {
        return w.chain().at(w.list(DlgDoubleOrder::IDC_STRIKE1)->itemData(strikeIndex).toInt(), 1, put);
    };
    // The test holds the four options first, so their quotes are in when Update reads them.
    const std::int64_t options[4] = {legOf(7, false), legOf(8, false), legOf(8, true), legOf(9, false)};
    std::int64_t held[4] = {};
    int base[4] = {};   // the holders of the test's own registration; the window's adds as many
    for (int i = 0; i < 4; ++i) {
        held[i] = control->RegSymbol2(options[i], 0xFFFF);
        // A registration may count more than one holder, so the test keeps the starting number and
        // compares with it rather than with 1.
        base[i] = holdersOf(held[i]);
    }
    // Field 6 is the bid and 7 the ask. A combination needs one of them from each leg, so both
    // must have arrived.
    const auto quoted = [&](std::int64_t reg) {
        quote.put_Handle(reg);
        return !std::isnan(quote.GetData(6)) && !std::isnan(quote.GetData(7));
    };
    ASSERT_TRUE(pump([&] { return quoted(held[0]) && quoted(held[1]) && quoted(held[2]) && quoted(held[3]); }));
    const auto field = [&](int i, int f) {
        quote.put_Handle(held[i]);
        return quote.GetData(std::int16_t(f));
    };

    // A price spread bought at leg 1's ask, sold at leg 2's bid; a strangle bought on both.
    struct Case {
        int kind, strike1, strike2, callPut1;
        double expected;
    };
    // held[] has the call of strike 7, the call and the put of strike 8 and the call of strike 9.
    // The spread is the ask of the first less the bid of the second; the strangle, with leg 1 a
    // put, adds the asks of the third and fourth.
    const Case cases[] = {{0, 7, 8, 0, field(0, 7) - field(1, 6)}, {3, 8, 9, 1, field(2, 7) + field(3, 7)}};
    for (const Case& c : cases) {
        // The kind goes first because choosing it sets lists of its own, leg 1's call or put among
        // them; the case's values must come after.
        choose(DlgDoubleOrder::IDC_KIND, c.kind);
        choose(DlgDoubleOrder::IDC_CALLPUT1, c.callPut1);
        // The strikes are set without the user's signal: Update reads the lists as they stand when
        // it is pressed.
        w.list(DlgDoubleOrder::IDC_STRIKE1)->setCurrentIndex(c.strike1);
        w.list(DlgDoubleOrder::IDC_STRIKE2)->setCurrentIndex(c.strike2);
        press(DlgDoubleOrder::IDC_UPDATE);
        EXPECT_EQ(price()->text(), QString::number(c.expected, 'f', 1)) << c.kind;
        EXPECT_TRUE(w.refreshArmed());
    }
    // The strangle came last, on held[2] and held[3], so these have twice their starting holders.
    // The spread's two legs must be back at theirs, although the window is still open.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(holdersOf(held[i]), i >= 2 ? 2 * base[i] : base[i]) << "the window holds its last two legs, once";

    // Without quotes yet the price stays empty and the refresh waits; the legs' quotes fill it.
    choose(DlgDoubleOrder::IDC_KIND, 0);
    choose(DlgDoubleOrder::IDC_CALLPUT1, 0);
    w.list(DlgDoubleOrder::IDC_STRIKE1)->setCurrentIndex(2);
    w.list(DlgDoubleOrder::IDC_STRIKE2)->setCurrentIndex(3);
    // The test registers the two new legs itself, so that it can read their quotes and later count
    // their holders.
    const std::int64_t fresh[2] = {control->RegSymbol2(legOf(2, false), 0xFFFF), control->RegSymbol2(legOf(3, false), 0xFFFF)};
    const int freshBase[2] = {holdersOf(fresh[0]), holdersOf(fresh[1])};
    // The quotes may already be there, depending on the feed. Only when one is missing can the
    // empty price be checked; both ways end in the wait below.
    if (!quoted(fresh[0]) || !quoted(fresh[1])) {
        press(DlgDoubleOrder::IDC_UPDATE);
        EXPECT_TRUE(price()->text().isEmpty());
        EXPECT_TRUE(w.refreshArmed());
    } else {
        press(DlgDoubleOrder::IDC_UPDATE);
    }
    // A leg let go inside the data centre's quote event is closed just after it: wait for both.
    const auto legsBack = [&] {
        for (int i = 0; i < 4; ++i)
            if (holdersOf(held[i]) != base[i])
                return false;
        return true;
    };
    EXPECT_TRUE(pump([&] { return !price()->text().isEmpty() && legsBack(); }));
    EXPECT_FALSE(price()->text().isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(holdersOf(held[i]), base[i]) << "a leg that changed symbol let its registration go";

    // Every registration the window opened is closed again when it goes.
    window.reset();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(holdersOf(held[i]), base[i]);
    // The new legs are checked too: they were the window's current ones when it was destroyed, so
    // their release is the destructor's work.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(holdersOf(fresh[i]), freshBase[i]);
    // The test's registrations are closed last, since holdersOf() reads through them up to this
    // point.
    for (std::int64_t reg : {held[0], held[1], held[2], held[3], fresh[0], fresh[1]})
        control->CloseSymbol(reg, 0xFFFF);
}

TEST_F(MultiLeg, ASendCarriesBothLegsAndTheLargePrintVariantForTheCall)
{
    Confirmations log;
    // Takes the place of the real confirmation window and notes the variant at the moment of the
    // call, which could not be seen afterwards. The entry is added first, so its index is the size
    // less one.
    control->setConfirmationFactory([this, &log](ConfirmationKind, const OrderStrRecordEx& order) {
        log.made.push_back({order, control->confirmationVariant()});
        return std::unique_ptr<OrderConfirmation>(new NotingConfirmation(log, log.made.size() - 1));
    });
    // With 0 an order goes to a confirmation; the tests that set 1 send it directly. The message
    // makes the control read the stored value again.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    // Puts the panel's setting at 0 before the window opens. The variant is 1 after the send, so
    // the 2 noted during it comes from the large window.
    std::uint8_t largePrint = 0;
    platform::BusEvent panel{platform::BUS_ORDERPANEL, 1, &largePrint};
    control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&panel)));

    DlgDoubleOrder& w = open(DlgDoubleOrder::kTemplateLarge);
    ASSERT_TRUE(chooseProduct("TXO"));
    choose(DlgDoubleOrder::IDC_MONTH1, 1);
    choose(DlgDoubleOrder::IDC_KIND, 2);   // straddle
    // Chosen after the kind, which would set the sides to buy again. In a straddle this turns leg
    // 2 to sell as well.
    choose(DlgDoubleOrder::IDC_SIDE1, 1);
    // Index 1 here is FOK, and index 2 of the open and close list below is sent as oType '0'.
    w.list(DlgDoubleOrder::IDC_TIME_IN_FORCE)->setCurrentIndex(1);
    w.list(DlgDoubleOrder::IDC_OPEN_CLOSE)->setCurrentIndex(2);
    w.list(DlgDoubleOrder::IDC_STRIKE1)->setCurrentIndex(4);
    lots()->setText("3");
    price()->setText("215.5");
    press(DlgDoubleOrder::IDC_SEND);
    ASSERT_EQ(log.made.size(), 1u);
    // The strike item is turned into its chain row again, so the expected codes are found apart
    // from the order: the call for leg 1 and the put of the same row for leg 2.
    const int row = w.list(DlgDoubleOrder::IDC_STRIKE1)->itemData(4).toInt();
    const OrderStrRecordEx& o = log.made[0].order;
    EXPECT_EQ(o.Symbol.view(), codeOf(w.chain().at(row, 1, false)));
    EXPECT_EQ(o.Symbol2.view(), codeOf(w.chain().at(row, 1, true)));
    EXPECT_EQ(o.Tran, 'O');
    EXPECT_EQ(o.oType, '0');
    EXPECT_EQ(o.BuySell, 'S');
    EXPECT_EQ(o.BuySell2, 'S');
    EXPECT_EQ(o.MtType, '3');
    // 1 together with a second symbol marks the order as a combination, as the options form
    // expects it.
    EXPECT_EQ(o.FTimes, 1);
    EXPECT_EQ(o.Fordt.view(), "FOK");
    EXPECT_EQ(o.Prcml.view(), "LMT");
    EXPECT_EQ(o.Price.view(), "215.5");
    EXPECT_EQ(o.Qty, 3);
    EXPECT_EQ(o.DayTrade, 'N');
    // Only the first character is fixed here; the test leaves the rest of the field open.
    EXPECT_EQ(o.OrderInfo.view().substr(0, 1), "H");
    EXPECT_EQ(o.Info.view(), "AT");
    EXPECT_EQ(std::string(o.BranchNo.view()), std::string(host.account->BranchNo.view()));
    EXPECT_EQ(log.made[0].variant, 2) << "large print during the call";
    EXPECT_EQ(control->confirmationVariant(), 1) << "and back to 1 after it";
    EXPECT_EQ(w.list(DlgDoubleOrder::IDC_KIND)->currentIndex(), 2) << "the window keeps its inputs";
    shoot(&w, "multi_leg_large.png");
}

TEST_F(MultiLeg, TheMarketButtonsTakeTheSpinsLotsAndSendDirectly)
{
    // Sends directly, so the press must end in an order at the server without a confirmation. The
    // second value is the upper limit of the lots, the 2 in the message "1~2".
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_ONumDown", 2);
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    DlgDoubleOrder& w = open();
    ASSERT_TRUE(chooseProduct("TXO"));
    choose(DlgDoubleOrder::IDC_MONTH1, 1);
    choose(DlgDoubleOrder::IDC_KIND, 1);   // time spread: leg 1 sells this month, leg 2 buys the next
    // Leg 2 takes the month after leg 1's; index 0 of the list is the weekly series.
    choose(DlgDoubleOrder::IDC_MONTH2, 2);
    // Beyond the preset range, within the spin's: held to the preset range as every order is.
    lots()->setText("5");
    press(DlgDoubleOrder::IDC_RANGE_MARKET);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"張數必須在設定範圍內1~2");
    // The refusal puts the field back to 1 and sends nothing: one order in all is counted after
    // the second press.
    EXPECT_EQ(lots()->text(), "1");
    lots()->setText("2");
    press(DlgDoubleOrder::IDC_RANGE_MARKET);
    ASSERT_TRUE(pump([this] { return ordersReceived() == 1; }));
    // The strike was not chosen in this test, so the first of the month is expected, with the same
    // row for both legs.
    const int row = w.list(DlgDoubleOrder::IDC_STRIKE1)->itemData(0).toInt();
    const std::string leg2 = codeOf(w.chain().at(row, 2, false));
    // A copy of what the server has received; the iterator found below stays valid as long as this
    // copy does.
    const auto bodies = sim->receivedBodies();
    // The server also gets requests that are not orders. The search picks an order by its first
    // field and field 6, and starts from the end to find the latest.
    const auto order = std::find_if(bodies.rbegin(), bodies.rend(), [](const std::string& b) {
        return b.rfind("1=1;", 0) == 0 && b.find(";6=I;") != std::string::npos;
    });
    ASSERT_NE(order, bodies.rend());
    EXPECT_NE(order->find("O_" + leg2 + "_B_2"), std::string::npos) << *order;
    EXPECT_NE(order->find(codeOf(w.chain().at(row, 1, false))), std::string::npos) << *order;
    EXPECT_NE(order->find("MTL"), std::string::npos) << *order;
    EXPECT_EQ(control->confirmationVariant(), 1);
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/double_order.txt"));
}

TEST_F(MultiLeg, RefusesLotsOutOfRangeAWrongPriceAndAnEmptyDiff)
{
    Confirmations log;
    // Notes every confirmation asked for; the empty log at the end proves that none of the
    // refusals went further.
    control->setConfirmationFactory([this, &log](ConfirmationKind, const OrderStrRecordEx& order) {
        log.made.push_back({order, control->confirmationVariant()});
        return std::unique_ptr<OrderConfirmation>(new NotingConfirmation(log, log.made.size() - 1));
    });
    DlgDoubleOrder& w = open();
    ASSERT_TRUE(chooseProduct("TXO"));
    choose(DlgDoubleOrder::IDC_MONTH1, 1);

    // 0 lies just below the range. The price is valid, so the lots alone can cause the refusal.
    lots()->setText("0");
    price()->setText("12");
    press(DlgDoubleOrder::IDC_SEND);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"張數必須在設定範圍內1~200");
    EXPECT_EQ(boxes.calls().back().caption, u"提示(AP)");
    EXPECT_EQ(lots()->text(), "1");

    // The price is checked as the text changes, without a press: "12a" brings the message and
    // empties the field at once.
    price()->setText("12a");
    EXPECT_EQ(boxes.calls().back().text, u"價格錯誤請重新輸入!");
    EXPECT_TRUE(price()->text().isEmpty());
    const std::size_t shown = boxes.calls().size();
    price()->setText("-3.5");
    EXPECT_EQ(boxes.calls().size(), shown) << "a difference may be negative";

    // An empty price is not reported while editing, only at the send, since a combination must
    // have its sum or difference.
    price()->clear();
    press(DlgDoubleOrder::IDC_SEND);
    EXPECT_EQ(boxes.calls().back().text, u"請輸入和/差");

    // A leg with no option: a time spread into the week-2 series on a strike it does not have.
    choose(DlgDoubleOrder::IDC_KIND, 1);
    choose(DlgDoubleOrder::IDC_MONTH1, 1);
    // The lowest strike of the month must be chosen for leg 1, as the weekly series covers only
    // five strikes and has no option there for leg 2.
    w.list(DlgDoubleOrder::IDC_STRIKE1)->setCurrentIndex(0);
    choose(DlgDoubleOrder::IDC_MONTH2, 0);   // the week-2 series lacks the lowest strikes
    price()->setText("1");
    press(DlgDoubleOrder::IDC_SEND);
    EXPECT_EQ(boxes.calls().back().text, u"查無此商品");

    // No futures account selected in the host: nothing happens.
    choose(DlgDoubleOrder::IDC_MONTH2, 2);
    // The window asks its host for the account at the send, so clearing it here takes effect with
    // the window open.
    host.account = nullptr;
    const std::size_t before = boxes.calls().size();
    press(DlgDoubleOrder::IDC_SEND);
    EXPECT_EQ(boxes.calls().size(), before);
    EXPECT_TRUE(log.made.empty());
}

// Lots typed as no whole number are kept as typed and refused whole at Confirm and at the market
// buttons, in the order check's words in English and in simplified Chinese: "1.5" never goes as
// 15 lots, nor as the spin's 1.
TEST_F(MultiLeg, LotsThatAreNoWholeNumberAreKeptAndRefusedWhole)
{
    // With direct sending, lots accepted by mistake would reach the server at once and show in the
    // count at the end.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    for (const char* language : {"1033", "2052"}) {
        // The language is set before the window is made, and the window of the pass before is
        // destroyed first.
        ordaxistest::ScopedUiLanguage ui(language);
        window.reset();
        DlgDoubleOrder& w = open();
        ASSERT_TRUE(chooseProduct("TXO"));
        choose(DlgDoubleOrder::IDC_MONTH1, 1);
        price()->setText("12");
        for (const char* typed : {"1.5", "-3", "1e2", "7,0"})
            for (const int button : {DlgDoubleOrder::IDC_SEND, DlgDoubleOrder::IDC_MARKET}) {
                SCOPED_TRACE(std::string(language) + " \"" + typed + "\" button " + std::to_string(button));
                lots()->clear();
                // Typed key by key, as a user would: setText() would go round any filter on the
                // keys, and the test would not show that the field accepts them.
                QTest::keyClicks(lots(), QString::fromLatin1(typed));
                ASSERT_EQ(lots()->text(), QString::fromLatin1(typed)) << "the field keeps what was typed";
                // Counting the boxes before the press proves that each press brings exactly one
                // message and not a leftover from the case before.
                const std::size_t asked = boxes.calls().size();
                press(button);
                ASSERT_EQ(boxes.calls().size(), asked + 1);
                EXPECT_EQ(boxes.calls().back().text, OrderCheckText(OrderCheck::LotsNotANumber));
                EXPECT_EQ(boxes.calls().back().caption, COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption));
                EXPECT_EQ(lots()->text(), QString::fromLatin1(typed));
                // One case is enough for the pictures: the window and its message once in each
                // language.
                if (button == DlgDoubleOrder::IDC_SEND && std::string_view(typed) == "1.5") {
                    shoot(&w, QStringLiteral("multi_leg_lots_refused_%1.png").arg(QLatin1String(language)));
                    const platform::MessageBoxCall box = boxes.calls().back();
                    shoot(platform::makeMessageBox(&w, box.text, box.caption, box.type).get(),
                          QStringLiteral("multi_leg_lots_refused_box_%1.png").arg(QLatin1String(language)));
                }
            }
    }
    // A whole number still goes: the refusals held nothing back.
    lots()->setText("1");
    // Uses the window left from the last pass. The count of 1 covers the sixteen presses before it
    // too: four texts, two buttons and two languages, none of which sent an order.
    press(DlgDoubleOrder::IDC_MARKET);
    ASSERT_TRUE(pump([this] { return ordersReceived() == 1; }));
}

TEST_F(MultiLeg, TheMarginTrialSendsTheCombinationsKeysInOrder)
{
    MarginGateway gateway;
    gateway.configure();
    // The first answer has a premium of 0 and a margin of 12000, so the margin is shown; the
    // second has neither amount.
    gateway.answers = {"optpremium=0;cogtamt=12000;", "nothing"};
    DlgDoubleOrder& w = open();
    ASSERT_TRUE(chooseProduct("TXO"));
    choose(DlgDoubleOrder::IDC_MONTH1, 1);
    choose(DlgDoubleOrder::IDC_KIND, 2);   // straddle bought
    w.list(DlgDoubleOrder::IDC_STRIKE1)->setCurrentIndex(5);
    lots()->setText("2");
    price()->setText("310");
    press(DlgDoubleOrder::IDC_TRIAL);
    auto* result = w.item<QLineEdit>(DlgDoubleOrder::IDC_TRIAL_RESULT);
    ASSERT_TRUE(pump([&] { return result->text() == "12000"; }));
    EXPECT_EQ(w.item<QLabel>(DlgDoubleOrder::IDC_TRIAL_LABEL)->text(), QString::fromUtf16(u"保證金試算"));

    const int row = w.list(DlgDoubleOrder::IDC_STRIKE1)->itemData(5).toInt();
    // The call's properties serve for both legs, because a straddle has one strike and one month.
    // Only the letters C and P differ.
    symbols.put_Handle(w.chain().at(row, 1, false));
    const QString comn = QString::fromStdU16String(symbols.get_Comn());
    const QString strike = QString::number(symbols.get_Eprc(), 'f', symbols.get_fpDeciamlPoint());
    const QString setm = QString::number(symbols.get_Setm());
    // First come the type, commodity, kind, price and lots, then side, call or put, strike and
    // month for each leg. The kind is 3, the straddle's own number, not its index 2.
    const QStringList values = {"2", comn, "3", "310", "2", "B", "C", strike, setm, "B", "P", strike, setm};
    const QString check = QString::fromStdU16String(MakeLinkChksum(values.join(QString()).toStdU16String()));
    ASSERT_EQ(gateway.targets.size(), 1);
    EXPECT_TRUE(gateway.targets[0].startsWith("/gateway/index.phtml?GetMargin&")) << gateway.targets[0].toStdString();
    EXPECT_EQ(queryOf(gateway.targets[0]),
              (QStringList{"GetMargin", "ftype=2", "comn=" + comn, "gdtype=3", "price=310", "qty=2", "bs1=B", "poc1=C",
                           "eprc1=" + strike, "setm1=" + setm, "bs2=B", "poc2=P", "eprc2=" + strike, "setm2=" + setm,
                           "chksum=" + check}));

    press(DlgDoubleOrder::IDC_TRIAL);
    // An answer without an amount shows "<null>" and leaves the label of the last one in place.
    ASSERT_TRUE(pump([&] { return result->text() == "<null>"; }));
    EXPECT_EQ(w.item<QLabel>(DlgDoubleOrder::IDC_TRIAL_LABEL)->text(), QString::fromUtf16(u"保證金試算"));
    shoot(&w, "multi_leg.png");
}

// The window reads whole in each language: every caption fits its button ("Calc" in its narrow
// one), the legs' call and put are the language's words, and an English interface names the
// option groups' lines in English where the data centre's names are Chinese.
TEST_F(MultiLeg, TheWindowReadsWholeAndInTheInterfaceLanguage)
{
    // The expected texts are written out here and not taken from the program's own tables, so a
    // wrong entry there cannot confirm itself.
    const struct {
        const char* language;
        const char16_t *index, *stock, *call, *put;
    } cases[] = {{"1033", u"-------Index Options-------", u"-------Stock Options-------", u"CALL", u"PUT"},
                 {"2052", u"-------指数选择权-------", u"-------个股选择权-------", u"买权", u"卖权"},
                 {"1028", u"-------指數選擇權-------", u"-------個股選擇權-------", u"買權", u"賣權"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ordaxistest::ScopedUiLanguage ui(c.language);
        for (int templateId : {DlgDoubleOrder::kTemplate, DlgDoubleOrder::kTemplateLarge}) {
            // The old window goes before the new one is made; each is created under the language
            // and the template being checked.
            window.reset();
            DlgDoubleOrder& w = open(templateId);
            QComboBox* products = w.list(DlgDoubleOrder::IDC_PRODUCT);
            // Four products between the two group lines, so the groups are the rows 0 and 5 read
            // below.
            ASSERT_EQ(products->count(), 6);
            EXPECT_EQ(products->itemText(0), QString::fromUtf16(c.index));
            EXPECT_EQ(products->itemText(5), QString::fromUtf16(c.stock));
            for (int id : {DlgDoubleOrder::IDC_CALLPUT1, DlgDoubleOrder::IDC_CALLPUT2}) {
                EXPECT_EQ(w.list(id)->itemText(0), QString::fromUtf16(c.call)) << id;
                EXPECT_EQ(w.list(id)->itemText(1), QString::fromUtf16(c.put)) << id;
            }
            EXPECT_EQ(captioncheck::cutCaptions(w), std::vector<std::string>{}) << templateId;
            // Captions and list entries are checked apart, as a list may cut its choices while the
            // labels and buttons around it fit.
            EXPECT_EQ(captioncheck::cutChoices(w), std::vector<std::string>{}) << templateId;
            if (templateId == DlgDoubleOrder::kTemplate)
                shoot(&w, QStringLiteral("multi_leg_%1.png").arg(c.language));
        }
    }
}

TEST_F(MultiLeg, TheOptionsBarOpensOneWindowWithItsHostsAccount)
{
    // Removes the window's stored settings before it is created, so that choices kept from an
    // earlier run do not affect the test.
    KtRegistry(u"Order").DeleteKey(u"Order\\SimpleOrder");
    DlgSimpleOrder simple(*control);
    simple.show();
    simple.marketList()->setCurrentIndex(DlgSimpleOrder::kOptions);
    // The bars change on the user's signal, which setting the index in code does not send.
    emit simple.marketList()->activated(DlgSimpleOrder::kOptions);
    ASSERT_TRUE(simple.optionsBar()->multiLegButton()->isEnabled());
    simple.optionsBar()->multiLegButton()->click();
    DlgDoubleOrder* first = simple.optionsBar()->multiLegWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    simple.optionsBar()->multiLegButton()->click();
    // The second press must bring back the same window: exactly one is found among the bar's
    // children.
    EXPECT_EQ(simple.optionsBar()->findChildren<DlgDoubleOrder*>().size(), 1);
    EXPECT_EQ(simple.optionsBar()->multiLegWindow()->windowTitle(), QString::fromUtf16(u"複式交易"));
    // Choosing the options market must leave a futures account selected, since the multi-leg
    // window asks this host for its account.
    EXPECT_EQ(simple.selectedAccount()->AccountType, 'F');
}

} // namespace
