// The control's send calls without an order server: sent-order rows, confirmations and their
// guard, the closing-quantity check, order tags, and the market checks the order windows use.
#include "control_fixture.h"

#include "brokel/login_account.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/login_dlg.h"

#include "basic/ktregistry.h"

#include "platform/messagebox.h"

#include <QDateTime>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// A confirmation window as the control sees it: what it was opened with, and its fate.
struct ConfirmationLog {
    struct Opened {
        ConfirmationKind kind;
        int dialog;
        int layout;
        std::string symbol, price, orderInfo, info;
    };
    std::vector<Opened> opened;
    int closed = 0;
    std::vector<bool> enabled;
};

class RecordingConfirmation : public OrderConfirmation {
public:
    RecordingConfirmation(ConfirmationLog& log, ConfirmationKind kind, const OrderStrRecordEx& order)
        : log_(log), kind_(kind), order_(order)
    {
    }
    ~RecordingConfirmation() override { ++log_.closed; }
    void Open(int dialogId, int layoutFlag) override
    {
        log_.opened.push_back({kind_, dialogId, layoutFlag, std::string(order_.Symbol.view()),
                               std::string(order_.Price.view()), std::string(order_.OrderInfo.view()),
                               std::string(order_.Info.view())});
    }
    void SetTopmost(bool) override {}
    void SetEnabled(bool enabled) override { log_.enabled.push_back(enabled); }
    // The user's OK: the block the control reads back.
    ConfirmedOrder block{0, 0};
    ConfirmedOrder* confirm()
    {
        block = {static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&order_)), kind_};
        return &block;
    }

private:
    ConfirmationLog& log_;
    ConfirmationKind kind_;
    OrderStrRecordEx order_;
};

class OrderServicesTest : public ControlTest {
protected:
    void start(bool sendWithoutConfirmation)
    {
        app();
        useEdition("");
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", sendWithoutConfirmation ? 1 : 0);
        makeControl();
        control->setClock([] { return QDateTime(QDate(2020, 7, 5), QTime(9, 3, 7, 45)); });
        control->setConfirmationFactory([this](ConfirmationKind kind, const OrderStrRecordEx& order) {
            auto made = std::make_unique<RecordingConfirmation>(confirmations, kind, order);
            last = made.get();
            return made;
        });
    }
    std::int32_t sendStock(const char* orderInfo = "H", char oType = '0')
    {
        return control->SendStockOrder('T', "9A95", "0012345", 1, 0, "2330", 'C', oType, 'B', "590", 10, "", "LMT",
                                       orderInfo, "AT");
    }
    std::int32_t closeFutures(std::int32_t qty, const char* orderInfo)
    {
        return control->SendFutureOrder('F', "F000000", "9801234", 2, 1, "TXFA4", 'T', '1', 'S', "ROD", "LMT", 'N',
                                        "17000", qty, "", 'B', ' ', 0, orderInfo, "AT");
    }
    ConfirmationLog confirmations;
    RecordingConfirmation* last = nullptr;
    platform::MessageBoxRecorder boxes;
};

} // namespace

TEST_F(OrderServicesTest, ASendKeepsARowAndOpensItsConfirmation)
{
    start(false);
    EXPECT_EQ(sendStock(), 0);
    ASSERT_EQ(control->sentOrders().GetCount(), 1);
    const tagORDERREPORT* row = control->sentOrders().GetAt(0);
    EXPECT_EQ(row->OrderInfo.view(), "H202075 93745");
    EXPECT_EQ(row->lType, 'T');
    EXPECT_EQ(row->tqty, 10);
    EXPECT_EQ(row->uqty, 10);
    EXPECT_EQ(row->mqty, 0);
    EXPECT_EQ(row->valid, 'N');
    EXPECT_EQ(row->ReportFlag, 3);
    EXPECT_EQ(row->kdate, 20200705);
    EXPECT_EQ(row->ktime, 90307);
    ASSERT_EQ(confirmations.opened.size(), 1u);
    EXPECT_EQ(confirmations.opened[0].dialog, 241);
    EXPECT_EQ(confirmations.opened[0].layout, 0);
    EXPECT_EQ(confirmations.opened[0].orderInfo, "H202075 93745");
    EXPECT_EQ(confirmations.opened[0].info, "AT");

    // While it is open a second send is refused, unless the sender cleared the guard.
    EXPECT_EQ(sendStock(), -1);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, std::u16string(control->texts().GetText(44)));
    EXPECT_EQ(control->module().sendMessageFlag, 1);
    {
        ConfirmationScope besideOpen(*control);
        besideOpen.allowBesideOpen();
        EXPECT_EQ(sendStock(), 0);
        EXPECT_TRUE(control->singleConfirmation()) << "every send takes the lift back";
    }
    EXPECT_EQ(control->openConfirmations(), 2u);
    // A window's scope ends however its send went: a refused send leaves neither the large
    // print nor a lifted check behind for the next window's send.
    {
        ConfirmationScope large(*control, 2);
        large.allowBesideOpen();
        EXPECT_EQ(control->confirmationVariant(), 2);
        EXPECT_EQ(control->SendForeignOrder(nullptr), -1);
    }
    EXPECT_EQ(control->confirmationVariant(), 1);
    EXPECT_TRUE(control->singleConfirmation());

    // OK: the order goes to the order library (which, without a server, refuses it: the order
    // was not sent, as trading is not connected) and the confirmation goes; a closed one just goes.
    control->sendMessage(WM_ORDER_CONFIRMED, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(last->confirm())));
    EXPECT_EQ(control->openConfirmations(), 1u);
    EXPECT_EQ(boxes.calls().back().text, std::u16string(control->texts().GetText(54)));
    control->sendMessage(WM_PROXY_CLOSED, 5);   // no such kind: nothing closes
    EXPECT_EQ(control->openConfirmations(), 1u);
}

TEST_F(OrderServicesTest, ForeignOrdersAreAlwaysConfirmedAndNoWindowMeansNoOrder)
{
    start(true);
    OrderStrRecordEx foreign;
    foreign.Symbol.Assign("CLF4");
    foreign.Price.Assign("71.25");
    foreign.Tran = 'S';
    EXPECT_EQ(control->SendForeignOrder(&foreign), 0);
    ASSERT_EQ(confirmations.opened.size(), 1u);
    EXPECT_EQ(confirmations.opened[0].kind, kConfirmForeign);
    EXPECT_EQ(confirmations.opened[0].dialog, 333);
    EXPECT_EQ(confirmations.opened[0].price, "71.25");
    control->sendMessage(WM_PROXY_CLOSED, kConfirmForeign);
    EXPECT_EQ(control->openConfirmations(), 0u);
    EXPECT_EQ(confirmations.closed, 1);

    control->setConfirmationFactory({});
    EXPECT_EQ(control->SendForeignOrder(&foreign), -1);
}

TEST_F(OrderServicesTest, ADirectSendTheLibraryRefusesSaysSoAndLeavesNoRow)
{
    start(true);
    // No order server: the library refuses, and the row of an order that never left goes. The
    // trader is told, as after a confirmation: nothing else would say the order did not go.
    const std::int32_t result = sendStock();
    EXPECT_NE(result, 0);
    EXPECT_EQ(control->sentOrders().GetCount(), 0);
    EXPECT_TRUE(confirmations.opened.empty());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, std::u16string(control->texts().GetText(54)));   // not sent: not connected
}

TEST_F(OrderServicesTest, AClosingOrderCannotExceedTheOpenPosition)
{
    start(false);
    tagSETOPENINTERESTEVENTOPTION* position = control->kernel().FuturesPositions.Add();
    position->BranchNo.Assign("F000000");
    position->Account.Assign("9801234");
    position->Symbol.Assign("TXFA4");
    position->OILongToday = 3;   // a sell closes long lots

    EXPECT_EQ(closeFutures(5, "H"), -1);
    EXPECT_EQ(boxes.calls().back().text, std::u16string(control->texts().GetText(49)));
    EXPECT_EQ(control->sentOrders().GetCount(), 0);
    EXPECT_EQ(closeFutures(5, "HS"), 0);   // an order marked 'S' goes on
    ASSERT_EQ(confirmations.opened.size(), 1u);
    EXPECT_EQ(confirmations.opened[0].kind, kConfirmFutures);
    EXPECT_EQ(confirmations.opened[0].dialog, 246);
    ConfirmationScope besideOpen(*control);
    besideOpen.allowBesideOpen();
    EXPECT_EQ(closeFutures(3, "H"), 0);
}

TEST_F(OrderServicesTest, OrdersMayChangeWhileTheirMarketIsOpen)
{
    start(false);
    TradeKernel& k = control->kernel();
    k.OnExchInfo("mexch@2;sexch@1;trantype@T;extratype@ALL;exchstate@1;");
    k.OnExchInfo("mexch@2;sexch@1;trantype@T;extratype@MXF;exchstate@9;");
    k.OnExchInfo("mexch@1;sexch@1;trantype@C;extratype@ALL;exchstate@1;");
    const struct {
        const char* pairs;
        bool changeable;
    } rows[] = {
        {"mexch@2;sexch@1;trantype@T;extratype1@TXF;valid@Y;status@Y;", true},
        {"mexch@2;sexch@1;trantype@T;extratype1@MXF;valid@Y;status@Y;", false},   // its commodity is halted
        {"mexch@2;sexch@1;trantype@T;extratype1@TXF;valid@N;status@Y;", false},   // a past day
        {"mexch@2;sexch@1;trantype@T;extratype1@MXF;valid@N;status@W;", true},    // reserve orders always
        {"mexch@2;sexch@1;trantype@T;extratype1@MXF;valid@N;status@X;cdi@C;", true},
        {"mexch@2;sexch@1;trantype@T;extratype1@MXF;valid@N;status@X;cdi@D;", false},
        {"mexch@3;sexch@1;trantype@T;extratype1@TXF;valid@Y;status@Y;", false},   // no state known
    };
    for (const auto& r : rows) {
        tagORDERREPORT row;
        ReadOrderReport(r.pairs, true, row, nullptr);
        EXPECT_EQ(control->CanChangeOrder(row), r.changeable) << r.pairs;
    }
    EXPECT_TRUE(control->IsExchOpen(2, 1, "TXF"));    // only "ALL" says open
    EXPECT_FALSE(control->IsExchOpen(2, 1, "MXF"));   // its own entry wins
    EXPECT_TRUE(control->IsExchOpen(1, 1, "2330"));   // securities: kind 'C'
    EXPECT_FALSE(control->IsExchOpen(1, 4, "2330"));  // odd lots ask for kind 'E'
    EXPECT_FALSE(control->IsExchOpen(5, 1, "ALL"));
}

TEST_F(OrderServicesTest, TheOrderSettingsAreReadAgainWhenTheyChange)
{
    start(false);
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    EXPECT_EQ(control->sendWithoutConfirmation(), 0);
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    EXPECT_EQ(control->sendWithoutConfirmation(), 1);
    KtRegistry(u"Order\\PreSet").WriteBinary(u"m_SenB", "\1\0", 2);   // another size: off
    control->sendMessage(WM_ORDER_PRESETCHANGED);
    EXPECT_EQ(control->sendWithoutConfirmation(), 0);
}

TEST_F(OrderServicesTest, TheNextAccountListLogsInTheExtraAccountsOfThisLoginOnly)
{
    start(false);
    control->Init();
    KtRegistry(u"Order\\LogIn").WriteString(u"ID", u"A123456789");
    auto extra = [this](const char16_t* owner, const char16_t* account, const char16_t* password) {
        _KT_MACCOUNTINFO* m = control->mAccounts().Add();
        *m = {};
        std::u16string_view(owner).copy(m->ownerId, 49);
        std::u16string_view(account).copy(m->account, 49);
        std::u16string_view(password).copy(m->password, 19);
        m->kind = 'F';
    };
    extra(u"A123456789", u"9801234", u"demo1234");
    extra(u"A123456789", u"9805678", u"");   // no password at hand: passed over
    extra(u"B000000000", u"7777777", u"x");
    control->SaveMAccountData();
    ASSERT_TRUE(std::filesystem::exists(control->mAccountPath()));

    control->BroadcastBus(BUS_ORD_REFRESH, 0, 0);
    EXPECT_EQ(control->mAccounts().GetCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(control->mAccountPath()));
    EXPECT_FALSE(control->reloginRequested());

    extra(u"B000000000", u"7777777", u"x");
    control->BroadcastBus(BUS_ORD_REFRESH, 0, 0);   // asked for once only
    EXPECT_EQ(control->mAccounts().GetCount(), 1);
}

TEST_F(OrderServicesTest, MessagesOfTheSendPathsHoldTheOpenConfirmationsBack)
{
    start(false);
    CCOMOrder com;
    com.put_OcxHandle(control->GetHandle());
    EXPECT_EQ(sendStock(), 0);
    EXPECT_EQ(sendStock(), -1);   // text 44 while the first is open
    EXPECT_EQ(confirmations.enabled, (std::vector<bool>{false, true}));
}

TEST_F(OrderServicesTest, AClickedPriceBecomesAnOrderOfTheFirstAccountOfItsMarket)
{
    start(false);
    registerAuxStandIns();
    QuoteSiteStandIn site;
    control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    control->module().loggedIn = false;
    EXPECT_EQ(control->PointValueOrder(0x2330, 'C', '3', 'B', "590.456", 2, "ROD", "LMT", 'N'), 0);
    ASSERT_NE(control->loginDialog(), nullptr) << "no login yet: the login dialog opens";

    control->module().loggedIn = true;
    brokel::LoginAccountRecord futures{};
    futures.AccountType = 'F';
    std::strcpy(futures.BranchNo, "F000000");
    std::strcpy(futures.Account, "9801234");
    control->kernel().OnMainEvent(1, 1, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&futures)));
    EXPECT_EQ(control->PointValueOrder(0x2330, 'C', '3', 'B', "590.456", 2, "ROD", "LMT", 'N'), 0);
    EXPECT_EQ(boxes.calls().back().text, std::u16string(control->texts().GetText(46))) << "no securities account";

    brokel::LoginAccountRecord stock{};
    stock.AccountType = 'T';
    std::strcpy(stock.BranchNo, "9A95");
    std::strcpy(stock.Account, "0012345");
    control->kernel().OnMainEvent(1, 1, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&stock)));
    EXPECT_EQ(control->PointValueOrder(0x2330, 'C', '3', 'B', "590.456", 2, "ROD", "LMT", 'N'), 1);
    ASSERT_EQ(confirmations.opened.size(), 1u);
    EXPECT_EQ(confirmations.opened[0].price, "590.45") << "cut to the symbol's two decimals";
    EXPECT_EQ(confirmations.opened[0].info, "AT");
    EXPECT_EQ(confirmations.opened[0].dialog, 241);
    const tagORDERREPORT* row = control->sentOrders().GetAt(control->sentOrders().GetCount() - 1);
    EXPECT_EQ(row->tqty, 2000) << "two lots of the symbol's unit";
    EXPECT_EQ(row->oType, '1') << "oType 3 goes as 1";
    EXPECT_EQ(row->Account.view(), "0012345");
}

// A spreadsheet's order row: the control says what became of it, and shows no refusal's box (the
// sheet marks the cell at fault); a row that comes while trading is logged out, or while another
// confirmation waits, is not taken and comes again.
TEST_F(OrderServicesTest, ASheetRowIsTakenOrToldWhyNotWithoutABox)
{
    start(false);
    registerAuxStandIns();
    QuoteSiteStandIn site;
    control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
    const auto row = [&](const char* price, std::uint32_t lots) {
        return SheetOrderResult(control->SheetOrder(0x2330, 'C', '0', 'B', price, lots, nullptr, nullptr, 0));
    };
    control->module().loggedIn = false;
    EXPECT_EQ(row("590", 1), SheetOrderResult::WaitingForLogin);
    DlgLogIn* login = control->loginDialog();
    ASSERT_NE(login, nullptr) << "the login window says why";
    ASSERT_TRUE(login->isVisible());
    EXPECT_EQ(row("590", 1), SheetOrderResult::WaitingForLogin);
    EXPECT_EQ(control->loginDialog(), login) << "the login window the trader may be typing into stays as it is";
    // Asked once: closed by the trader, it is not opened again at the row's next quotes.
    login->hide();
    for (int quote = 0; quote < 3; ++quote)
        EXPECT_EQ(row("590", 1), SheetOrderResult::WaitingForLogin);
    EXPECT_EQ(control->loginDialog(), login);
    EXPECT_FALSE(login->isVisible()) << "the login window came again at a quote";

    control->module().loggedIn = true;
    brokel::LoginAccountRecord stock{};
    stock.AccountType = 'T';
    std::strcpy(stock.BranchNo, "9A95");
    std::strcpy(stock.Account, "0012345");
    control->kernel().OnMainEvent(1, 1, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&stock)));
    const struct {
        const char* price;
        std::uint32_t lots;
        SheetOrderResult result;
    } refused[] = {
        {"0", 1, SheetOrderResult::BadPrice},
        {"0.00", 1, SheetOrderResult::BadPrice},
        {"", 1, SheetOrderResult::BadPrice},
        {"590", 0, SheetOrderResult::BadQuantity},
        {"590", 2147483647, SheetOrderResult::BadQuantity},   // lots of 1,000 shares
    };
    for (const auto& c : refused)
        EXPECT_EQ(row(c.price, c.lots), c.result) << c.price << " x " << c.lots;
    EXPECT_TRUE(confirmations.opened.empty());
    EXPECT_EQ(row("590", 1), SheetOrderResult::Taken);
    ASSERT_EQ(confirmations.opened.size(), 1u);
    EXPECT_EQ(row("591", 2), SheetOrderResult::WaitingForConfirmation) << "the first row's confirmation is up";
    EXPECT_EQ(confirmations.opened.size(), 1u);
    EXPECT_TRUE(boxes.calls().empty()) << QString::fromStdU16String(boxes.calls().front().text).toStdString();
}
