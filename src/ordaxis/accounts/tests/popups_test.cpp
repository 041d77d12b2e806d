// The fill and report pop-ups and the market-state notice, fed by the control's bus with symbols
// of the demo market, their timers on a manual clock.
#include "ordaxis/accounts/dlg_deal_info.h"
#include "ordaxis/accounts/dlg_exch_info.h"
#include "ordaxis/accounts/dlg_report_info.h"
#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "basic/tests/caption_check.h"
#include "ordaxis/core/tests/control_fixture.h"
#include "plotrix/common/tests/live_market.h"

#include "basic/ktregistry.h"

#include "platform/codepage.h"
#include "platform/timerclock.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTreeWidget>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// The directory comes from TESSEL_TEST_SCRATCH and falls back to the system temp directory only
// when that variable is not set at all. A variable set to an empty string is used as it is, so the
// path would then start with the slash.
QString shotPath(const char* name)
{
    return qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/" + name;
}

// The simulated market is started once for the whole suite, while each test gets its own clock,
// control and symbols. Tests put rows on the control's bus and then step the manual clock, so
// nothing here waits for real seconds to pass.
class Popups : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        // Set before the first control exists, because the Chinese texts expected below depend on
        // it. The tests that want English override it and build their control again.
        setenv("TESSEL_UI_LANGUAGE", "1028", 1);
        market = new plotrixtest::LiveMarket(20, 5);
        ASSERT_TRUE(market->start({}, "registry-popups.dat"));
    }
    static void TearDownTestSuite()
    {
        delete market;
        market = nullptr;
    }

protected:
    void SetUp() override
    {
        ASSERT_NE(market, nullptr);
        // Tests write their switches and countdowns under this key. Deleting it before the control
        // is made keeps, for example, an m_IsSetReport of 0 or an m_OrderNum of 7 from leaking
        // into the next test.
        KtRegistry(u"Order").DeleteKey(u"Order\\PreSet");
        useEdition("");
        makeControl();
    }
    // Also called from inside tests, to rebuild everything under another language. The new control
    // is constructed before the assignment destroys the old one, so a test that wants only one
    // alive at a time resets first. Afterwards deal and report point at the new control's pop-ups,
    // and pointers taken earlier must not be used.
    void makeControl()
    {
        control = std::make_unique<COrdaxisCtrl>();
        control->SetQuoteOcxHandle(market->dataCentreWindow());
        OrderWindowFactories table;
        RegisterAccountWindows(table);
        control->setExchInfoFactory(table.exchInfo);
        control->setNoticePopupFactories(table.dealInfo, table.reportInfo);
        deal = dynamic_cast<Dlg_DealInfo*>(control->dealPopup());
        report = dynamic_cast<Dlg_ReportInfo*>(control->reportPopup());
        ASSERT_TRUE(deal && report);
        // Both pop-ups share one clock, so a single advance ticks the two of them.
        deal->setClock(&clock);
        report->setClock(&clock);
        // Starting with empty fields, the first listed stock of market 1 fills name and stock and
        // the next one fills name2 and stock2, which ends the loop. The name has to be assigned
        // before the code: both lines choose their target by whether stock is still empty, so
        // swapping them would put the first stock's name into name2.
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && !u.deleted) {
                (stock.isEmpty() ? name : name2) = QString::fromStdU16String(platform::toWide(u.name.toStdString()));
                (stock.isEmpty() ? stock : stock2) = u.code;
                if (!stock2.isEmpty())
                    break;
            }
    }
    // The control goes first, while the clock its pop-ups were given and the suite's market still
    // exist.
    void TearDown() override { control.reset(); }
    // Builds a complete row on the first demo stock that a test then alters. The sheet number ends
    // up in column 7 of the fill list, which is how tests tell which fill is showing. The time
    // packs hours, minutes, seconds and milliseconds: 93015123 reads as 09:30:15 and 123 ms.
    tagORDERREPORT fill(const char* sheet, std::int32_t qty = 1000)
    {
        tagORDERREPORT row;
        row.BranchNo.Assign("9A95");
        row.Account.Assign("0012345");
        row.Symbol.Assign(stock.constData());
        row.mprice.Assign("1234.5");
        row.OrderSheet.Assign(sheet);
        row.statusstr.Assign("Filled");
        row.mExch = 1;
        row.TranType = 'C';
        row.oType = '0';
        row.BuySell = 'B';
        row.mqty = qty;
        row.ttime = 93015123;
        return row;
    }
    // The bus carries the row's address as an integer, with its size beside it. The row therefore
    // has to live until the call returns, and no longer: callers pass temporaries that are gone
    // before the clock tick that shows them.
    void broadcast(std::int32_t code, const tagORDERREPORT& row)
    {
        control->BroadcastBus(code, sizeof row, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&row)));
    }
    // The row must exist, since its item is used without a check; callers first make sure that the
    // pop-up is showing or count its rows.
    QStringList rowTexts(QTreeWidget* list, int row)
    {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->topLevelItem(row)->text(c);
        return texts;
    }

    static inline plotrixtest::LiveMarket* market = nullptr;
    platform::ManualClock clock;
    // Declared after the clock and thus destroyed before it, even if TearDown did not reset it.
    std::unique_ptr<COrdaxisCtrl> control;
    // Borrowed from the control, which owns the pop-ups; both pointers dangle once it is reset,
    // until makeControl runs again.
    Dlg_DealInfo* deal = nullptr;
    Dlg_ReportInfo* report = nullptr;
    QByteArray stock, stock2;
    QString name, name2;
};

TEST_F(Popups, ThreeFillsInOneSecondLeaveTheThirdAndCountDownInTheCorner)
{
    for (const char* sheet : {"A0001", "A0002", "A0003"})
        broadcast(BUS_ORD_DEALSPECIAL, fill(sheet));
    EXPECT_EQ(deal->queued(), 3);
    EXPECT_FALSE(deal->isVisible());
    clock.advance(1000);   // one drain shows all three in turn
    EXPECT_EQ(deal->queued(), 0);
    ASSERT_TRUE(deal->isVisible());
    ASSERT_EQ(deal->list()->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(deal->list(), 0).mid(0, 8),
              (QStringList{"9A95-0012345", "普通現買", "Filled", QString::fromLatin1(stock) + name, "1,234.5",
                           "1,000", "09:30:15\"123", "A0003"}));
    // The available geometry leaves out task bars and docks, so the corner meant is that of the
    // usable area.
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(deal->frameGeometry().right(), area.right());
    EXPECT_EQ(deal->frameGeometry().bottom(), area.bottom());
    deal->grab().save(shotPath("fill-popup.png"));

    // The first entry keeps the whole title and the later ones only the number. The first tick
    // after showing still reads 5, so a countdown of 5 takes six ticks to reach 0 and hide. The
    // limit of 10 entries ends the loop if the pop-up never closes.
    QStringList captions{deal->windowTitle()};
    while (deal->isVisible() && captions.size() < 10) {
        clock.advance(1000);
        captions << deal->windowTitle().remove(QStringLiteral("秒後窗口自動關閉"));
    }
    EXPECT_EQ(captions, (QStringList{"5秒後窗口自動關閉", "5", "4", "3", "2", "1", "0"}));
    EXPECT_FALSE(deal->isVisible());
}

TEST_F(Popups, FillRowTexts)
{
    // An empty priceCode leaves the numeric price 1234.5 to be shown; any other code takes its
    // place in the price column.
    struct Case {
        std::uint16_t mExch;
        char tran, oType, side;
        const char* priceCode;
        std::int32_t qty, time;
        QStringList columns;   // B/S, price, lots, time
    };
    // A quantity of 0 shows as dashes, whereas a time of 0 is written out as zeros. The code S0
    // appears twice on purpose of comparison: 定盤價 on market 1, but 市價 on market 2.
    const Case cases[] = {
        {1, 'C', '0', 'B', "", 1000, 93015123, {"普通現買", "1,234.5", "1,000", "09:30:15\"123"}},
        {1, 'X', '0', 'B', "", 12345, 93015123, {"現買", "1,234.5", "12,345", "09:30:15\"123"}},
        {1, 'D', '2', 'S', "S0", 0, 93015123, {"零股券賣", "定盤價", "--", "09:30:15\"123"}},
        {2, 'T', '0', 'S', "S0", 1, 93015123, {"賣出", "市價", "1", "09:30:15\"123"}},
        {2, 'S', '0', 'B', "T0", 2, 93005123, {"買進", "範圍市價", "2", "09:30:05"}},   // a foreign fill: no milliseconds
        {1, 'F', '1', 'B', "M0", 3, 0, {"定盤資買", "漲停", "3", "00:00:00\"000"}},
    };
    for (const Case& c : cases) {
        // A new notice for each case, so that no field set for one row carries over to the next.
        // ShowDeal is called directly, without the queue or the clock.
        tagDEALNOTICE n = MakeDealNotice(fill("B1"));
        n.mexch = 1;   // the demo stock is looked up on its own market
        n.trantype = c.tran;
        n.otype = c.oType;
        n.buysell = c.side;
        std::strcpy(n.aprice, c.priceCode);
        n.mqty = c.qty;
        n.ttime = c.time;
        if (c.mExch != 1) {
            // Another market: the side alone, and the market price is not the block price.
            n.mexch = c.mExch;
            std::strcpy(n.symbol, stock.constData());
        }
        const bool shown = deal->ShowDeal(n);
        // Only the other market may decline the notice; on market 1 a refusal fails the assertion
        // below.
        if (c.mExch != 1 && !shown)
            continue;   // the demo stock is not listed on that market
        ASSERT_TRUE(shown);
        const QStringList row = rowTexts(deal->list(), 0);
        EXPECT_EQ((QStringList{row[1], row[4], row[5], row[6]}), c.columns) << c.tran << c.oType << c.side;
    }
}

// In English the fill pop-up names a price code as the order form and the report do (a block
// price is no market price), and its quantity column says that it counts shares or lots.
TEST_F(Popups, InEnglishAFillNamesItsPriceAsTheReportDoes)
{
    // Has to come before makeControl, as the control that SetUp built was made under the suite's
    // language.
    ScopedUiLanguage english{"1033"};
    makeControl();
    EXPECT_EQ(deal->list()->headerItem()->text(5), QStringLiteral("Fill Qty (sh/lots)"));
    const struct {
        const char* code;
        const char* shown;
    } cases[] = {{"S0", "Block price"}, {"M0", "Limit+"}, {"D0", "Limit-"}, {"T0", "Range"}};
    for (const auto& c : cases) {
        tagDEALNOTICE n = MakeDealNotice(fill("B1"));
        n.mexch = 1;
        std::strcpy(n.aprice, c.code);
        ASSERT_TRUE(deal->ShowDeal(n)) << c.code;
        EXPECT_EQ(rowTexts(deal->list(), 0)[4], QString::fromLatin1(c.shown)) << c.code;
    }
    // As the bus brings it, laid out to its texts.
    tagORDERREPORT block = fill("B2");
    block.TranType = 'F';
    block.aprice.Assign("S0");
    broadcast(BUS_ORD_DEALSPECIAL, block);
    clock.advance(1000);
    ASSERT_TRUE(deal->isVisible());
    EXPECT_EQ(rowTexts(deal->list(), 0)[4], QStringLiteral("Block price"));
    deal->grab().save(shotPath("fill-popup-english.png"));
}

TEST_F(Popups, SwitchedOffTheQueueWaitsAndUnknownSymbolsAreDropped)
{
    // Written after the control was made and still obeyed, so the switch is read while running.
    // Three ticks leave both fills queued, the unknown symbol included: it is dropped when the
    // queue drains, not when it arrives.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_IsSetReport", 0);
    tagORDERREPORT unknown = fill("C2");
    unknown.Symbol.Assign("NOSUCH");
    broadcast(BUS_ORD_DEALSPECIAL, unknown);
    broadcast(BUS_ORD_DEALSPECIAL, fill("C1"));
    clock.advance(3000);
    EXPECT_EQ(deal->queued(), 2);
    EXPECT_FALSE(deal->isVisible());

    KtRegistry(u"Order\\PreSet").WriteInt(u"m_IsSetReport", 1);
    clock.advance(1000);
    EXPECT_EQ(deal->queued(), 0);
    ASSERT_TRUE(deal->isVisible());
    // The unknown fill was queued ahead of C1, so this also shows that dropping it does not stop
    // the drain.
    EXPECT_EQ(deal->list()->topLevelItem(0)->text(7), QStringLiteral("C1"));   // the unknown one went unseen
}

// A damaged store's negative countdown reads as the settings dialog's least, one second.
TEST_F(Popups, ANegativeCountdownLastsOneSecondAndTheCloseBoxOnlyHides)
{
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_DealNum", -3);
    broadcast(BUS_ORD_DEALSPECIAL, fill("D1"));
    // The first tick shows the fill, the second leaves it up and the third hides it: a countdown
    // of 1 lasts two ticks, as 5 lasts six.
    clock.advance(1000);
    ASSERT_TRUE(deal->isVisible());
    clock.advance(1000);
    EXPECT_TRUE(deal->isVisible()) << "it still has its second";
    clock.advance(1000);
    EXPECT_FALSE(deal->isVisible());

    // With 5 seconds to go the pop-up cannot run out by itself before close() is called. The same
    // object then has to show D3, so closing must not destroy it.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_DealNum", 5);
    broadcast(BUS_ORD_DEALSPECIAL, fill("D2"));
    clock.advance(1000);
    ASSERT_TRUE(deal->isVisible());
    deal->close();
    EXPECT_FALSE(deal->isVisible());
    broadcast(BUS_ORD_DEALSPECIAL, fill("D3"));
    clock.advance(1000);
    EXPECT_TRUE(deal->isVisible());
    EXPECT_EQ(deal->list()->topLevelItem(0)->text(7), QStringLiteral("D3"));
}

TEST_F(Popups, ReportsOfTwoLegsAndRangePricesBottomLeft)
{
    // The report takes its own fields where the fill's differ: tprice 12 rather than mprice, tqty
    // 2 rather than mqty 1000, and ktime for the time.
    tagORDERREPORT row = fill("");
    row.KeyNo.Assign("K0001");
    row.tprice.Assign("12");
    row.Prcml.Assign("LMT");
    row.scoden.Assign("AT");
    row.symbol2.Assign(stock2.constData());
    row.mttype = '1';
    row.buysell2 = 'S';
    row.Cdi = 'I';
    row.tqty = 2;
    row.ktime = 93015123;
    broadcast(BUS_ORD_REPORTSPECIAL, row);
    // Written after the broadcast but before the tick, and still used: the countdown is read when
    // the report is shown, not when it is queued.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_OrderNum", 7);
    clock.advance(1000);
    ASSERT_TRUE(report->isVisible());
    EXPECT_EQ(report->countdown(), 7);   // a new order: m_OrderNum
    ASSERT_EQ(report->list()->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(report->list(), 0).mid(0, 11),
              (QStringList{"9A95-0012345", "普通現買", "Filled", QString::fromLatin1(stock) + name, "價格價差", "12",
                           "2", "09:30:15\"123", "--", "AT", "K0001"}));
    // The second leg's row repeats neither account, status nor combination; it has only its own
    // side and symbol.
    EXPECT_EQ(rowTexts(report->list(), 1).mid(0, 5),
              (QStringList{"", "賣出", "", QString::fromLatin1(stock2) + name2, ""}));
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(report->frameGeometry().left(), area.left());
    EXPECT_EQ(report->frameGeometry().bottom(), area.bottom());
    report->grab().save(shotPath("report-popup.png"));

    // One leg, a range price kind, a change: one row, no combination, m_DeleteNum.
    row.symbol2.Assign("--");
    row.Prcml.Assign("MTL");
    row.Cdi = 'C';
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_DeleteNum", 9);
    broadcast(BUS_ORD_REPORTSPECIAL, row);
    clock.advance(1000);
    ASSERT_EQ(report->list()->topLevelItemCount(), 1);
    EXPECT_EQ(report->list()->topLevelItem(0)->text(4), QString());
    EXPECT_EQ(report->list()->topLevelItem(0)->text(5), QStringLiteral("範圍市價"));
    // m_DeleteNum; the running countdown may tick in the same second.
    EXPECT_GE(report->countdown(), 8);
}

TEST_F(Popups, TheMarketNoticeShowsTheStateCountsDownAndLeavesTheActiveWindow)
{
    QWidget work;
    work.setWindowTitle(QStringLiteral("work"));
    work.show();
    work.activateWindow();
    // Activation arrives through the event loop, so the test waits for it; without an active
    // window to begin with, the later checks would prove nothing.
    ASSERT_TRUE(market->pump([&] { return QApplication::activeWindow() == &work; }));

    tagSETEXCHINFOEVENT state;
    // Dashes for the market name are shown as an empty text.
    state.ExchName.Assign("--");
    state.ExchTime.Assign("09:00-13:30");
    state.TradeDate = 20240105;
    state.ExchState = 9;
    control->BroadcastBus(BUS_ORD_EXCHINFO, sizeof state, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&state)));
    auto* notice = dynamic_cast<Dlg_ExchInfo*>(control->exchInfoWindow());
    ASSERT_NE(notice, nullptr);
    // The notice exists only after the broadcast, which shows it at once without a clock tick.
    // From here its countdown follows the manual clock.
    notice->setClock(&clock);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->stateStatic()->text(), QStringLiteral("暫停交易"));
    EXPECT_EQ(notice->marketStatic()->text(), QString());
    EXPECT_EQ(notice->dateStatic()->text(), QStringLiteral("2024/01/05"));
    EXPECT_EQ(notice->timesStatic()->text(), QStringLiteral("09:00-13:30"));
    notice->grab().save(shotPath("market-notice.png"));
    // The condition is never true, so the pump runs its full time and a late activation by the
    // notice would have arrived before the check.
    market->pump([] { return false; }, 200);
    EXPECT_EQ(QApplication::activeWindow(), &work);

    // An unknown state keeps the text of the previous one; a date of 0 reads as zeros.
    state.ExchState = 2;
    state.TradeDate = 0;
    state.ExchName.Assign("Stocks");
    control->BroadcastBus(BUS_ORD_EXCHINFO, sizeof state, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&state)));
    EXPECT_EQ(notice->stateStatic()->text(), QStringLiteral("暫停交易"));
    EXPECT_EQ(notice->dateStatic()->text(), QStringLiteral("0000/00/00"));
    EXPECT_EQ(notice->marketStatic()->text(), QStringLiteral("Stocks"));

    // The count starts at 3 and the first tick repeats it, so four ticks give the five entries.
    // The second broadcast changed the texts with no tick in between.
    QStringList counts{notice->countStatic()->text()};
    while (notice->isVisible() && counts.size() < 8) {
        clock.advance(1000);
        counts << notice->countStatic()->text();
    }
    EXPECT_EQ(counts, (QStringList{"3", "3", "2", "1", "0"}));
    EXPECT_FALSE(notice->isVisible());
    // Hiding a window can move the activation as well, so it is checked again after the notice has
    // closed.
    market->pump([] { return false; }, 200);
    EXPECT_EQ(QApplication::activeWindow(), &work);
}

// A fill's and a report's notice show over the window the user types in and leave it active,
// its focus where it was: the next key typed there is still the window's.
TEST_F(Popups, TheFillAndReportNoticesLeaveTheActiveWindowAndItsFocus)
{
    QWidget work;
    work.setWindowTitle(QStringLiteral("work"));
    auto* field = new QLineEdit(&work);
    work.show();
    work.activateWindow();
    field->setFocus();
    ASSERT_TRUE(market->pump([&] { return QApplication::activeWindow() == &work; }));
    // Checked only once the window is active, because setFocus on a widget of an inactive window
    // takes effect when that window is activated.
    ASSERT_EQ(QApplication::focusWidget(), field);

    tagORDERREPORT row = fill("");
    row.KeyNo.Assign("K0002");
    row.tprice.Assign("12");
    row.Cdi = 'I';
    row.tqty = 1;
    broadcast(BUS_ORD_REPORTSPECIAL, row);
    broadcast(BUS_ORD_DEALSPECIAL, fill("E1"));
    clock.advance(1000);   // one drain of each shows both
    ASSERT_TRUE(report->isVisible());
    ASSERT_TRUE(deal->isVisible());
    for (int i = 0; i < 20; ++i)   // the activations their showing asked for
        QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &work);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // A notice that comes while the other still shows leaves it so too.
    broadcast(BUS_ORD_DEALSPECIAL, fill("E2"));
    clock.advance(1000);
    ASSERT_TRUE(deal->isVisible());
    EXPECT_EQ(deal->list()->topLevelItem(0)->text(7), QStringLiteral("E2"));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &work);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(Popups, InEnglishThePopUpsTitlesSayWhenTheyCloseAndNoCaptionIsChinese)
{
    control.reset();
    ScopedUiLanguage english("1033");
    makeControl();
    broadcast(BUS_ORD_DEALSPECIAL, fill("A0001"));
    // Fills and reports travel in the same row type, so a fill row also serves to bring up the
    // report pop-up.
    broadcast(BUS_ORD_REPORTSPECIAL, fill("A0002"));
    clock.advance(1000);
    for (QWidget* popup : {static_cast<QWidget*>(deal), static_cast<QWidget*>(report)}) {
        ASSERT_TRUE(popup->isVisible());
        // Only the ending is compared, which leaves the number of seconds in front of it free.
        EXPECT_TRUE(popup->windowTitle().endsWith(QStringLiteral(" sec until this window closes")))
            << popup->windowTitle().toStdString();
        EXPECT_EQ(captioncheck::chineseCaptions(*popup), std::vector<std::string>());
        EXPECT_EQ(captioncheck::cutCaptions(*popup), std::vector<std::string>());
    }
    deal->grab().save(shotPath("fill-popup_1033.png"));
    report->grab().save(shotPath("report-popup_1033.png"));
}

TEST_F(Popups, TheEnglishNoticeSaysSuspension)
{
    control.reset();
    ScopedUiLanguage english("1033");
    makeControl();
    // Only the state is filled in, the same 9 that reads 暫停交易 in the Chinese test; the other
    // fields stay as the type initialises them.
    tagSETEXCHINFOEVENT state;
    state.ExchState = 9;
    control->BroadcastBus(BUS_ORD_EXCHINFO, sizeof state, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&state)));
    auto* notice = dynamic_cast<Dlg_ExchInfo*>(control->exchInfoWindow());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->stateStatic()->text(), QStringLiteral("Suspension"));
    // Column 4 is the one that holds 價格價差 in the two-leg report above.
    EXPECT_EQ(report->list()->headerItem()->text(4), QStringLiteral("Combination"));
}

} // namespace
