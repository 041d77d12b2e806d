// The position list's button cells: what a click hands to the grid order window's panels, or to
// the order and account window when no grid order window is open.
#include "position_fixture.h"

#include "ordaxis/core/order_windows.h"

#include "basic/controls/draw_helpers.h"

#include <QTest>

namespace positiontest {
namespace {

using ordaxis::COrderReportDlg;
using ordaxis::PanelKind;

// The enumerators are character codes, so the cast yields the letter that the expected logs show,
// such as S, T or F.
QString panelName(PanelKind p)
{
    return QString(QChar(static_cast<char>(p)));
}

// The grid order window's panels, writing down every call.
class RecordingPanels : public ordaxis::GridOrderPanels {
public:
    // The string views carry no promise of a terminating zero, so the size goes along with the
    // pointer. An account prints as branch-number and then its kind, for example "account S
    // 9A95-0012345 T".
    void SelectAccount(PanelKind p, std::string_view branch, std::string_view account, char kind) override
    {
        log << QStringLiteral("account %1 %2-%3 %4")
                   .arg(panelName(p), QString::fromLatin1(branch.data(), qsizetype(branch.size())),
                        QString::fromLatin1(account.data(), qsizetype(account.size())), QChar(kind));
    }
    // Shares the word "account" with SelectAccount but has no branch and no kind, so "account T
    // 7654321" in a log tells that the number-only call was made.
    void SelectAccountNumber(PanelKind p, std::string_view account) override
    {
        log << QStringLiteral("account %1 %2").arg(panelName(p), QString::fromLatin1(account.data(), qsizetype(account.size())));
    }
    void RunCommand(PanelKind p, int command) override { log << QStringLiteral("run %1 %2").arg(panelName(p)).arg(command); }
    void ShowTab(int command) override { log << QStringLiteral("tab %1").arg(command); }
    void SetCheck(PanelKind p, int control, bool checked) override
    {
        log << QStringLiteral("check %1 %2 %3").arg(panelName(p)).arg(control).arg(checked ? "on" : "off");
    }
    // The two exchange numbers print as a pair, and " leg" follows only for a second leg: an
    // outright gives "2/0", the spread "2/5 leg".
    void PutCommodity(PanelKind p, const ordaxis::PanelCommodity& c, bool secondLeg) override
    {
        log << QStringLiteral("put %1 %2 %3 %4/%5%6").arg(panelName(p), c.symbol, c.name).arg(c.exch).arg(c.sExch)
                   .arg(secondLeg ? " leg" : "");
    }
    void SetPrice(PanelKind p, const QString& price) override { log << QStringLiteral("price %1 %2").arg(panelName(p), price); }
    void SetLots(PanelKind p, const QString& lots) override { log << QStringLiteral("lots %1 %2").arg(panelName(p), lots); }
    void SetSide(PanelKind p, char side) override { log << QStringLiteral("side %1 %2").arg(panelName(p), QChar(side)); }
    void FocusPrice(PanelKind p) override { log << QStringLiteral("focus price %1").arg(panelName(p)); }
    void FocusSymbol(PanelKind p) override { log << QStringLiteral("focus symbol %1").arg(panelName(p)); }
    void ClearFlag(PanelKind p) override { log << QStringLiteral("clear flag %1").arg(panelName(p)); }

    QStringList log;
};

// Stands in for the order and account window. It starts hidden, and show() makes visible() true
// from then on, so a caller that asks first sees the state its own call left.
class RecordingMoneyQuery : public ordaxis::MoneyQueryPositionForm {
public:
    bool visible() const override { return shown; }
    void show() override
    {
        shown = true;
        log << "show";
    }
    void SelectMarket(char market) override { log << QStringLiteral("market %1").arg(QChar(market)); }
    void FillFromPosition(basic::KtListCtrl&, int column, int row, bool futures) override
    {
        log << QStringLiteral("fill %1 %2 %3").arg(column).arg(row).arg(futures ? "futures" : "stock");
    }
    void RunInputBarCommand(char market, int command) override
    {
        log << QStringLiteral("bar %1 %2").arg(QChar(market)).arg(command);
    }
    bool shown = false;
    QStringList log;
};

// Hands recording windows to the control through the process's factory table, so that a test can
// click a cell and compare the calls that come out. The table is shared by the whole process and
// has to be restored after the test.
class PositionButtons : public PositionTest {
protected:
    void SetUp() override
    {
        // The control copies the process's table when it is made.
        ordaxis::OrderWindowFactories& table = ordaxis::OrderWindowFactories::process();
        saved = table;
        // The lambda reads gridOpen when it is called, not when it is stored, so a test may still
        // close the grid order window after SetUp. A null pointer means that none is open.
        table.gridOrderWindow = [this](ordaxis::COrdaxisCtrl&) { return gridOpen ? &panels : nullptr; };
        table.moneyQuery = [this](ordaxis::COrdaxisCtrl&, bool wide) {
            wideMoneyQuery = wide;
            return &money;
        };
        PositionTest::SetUp();
        // The symbols come after the base SetUp, which empties the market. The stock has a unit of
        // 1000 shares and 2 decimals. The two futures differ in the sub exchange, 0 and 5, and by
        // that the test tells the spread from the outright.
        market().add({1, 0, u"2330", u"Demo Electronics", u"", 1000, 2});
        market().add({2, 0, u"FXN6", u"Demo Index Jun", u"NTD", 1, 1, 50});
        market().add({2, 5, u"FXN6/Q6", u"Demo Index Spread", u"NTD", 1, 1, 50});
    }
    void TearDown() override
    {
        PositionTest::TearDown();
        // The factories hold a pointer to this fixture, so they must leave the process's table
        // before the fixture is destroyed.
        ordaxis::OrderWindowFactories::process() = saved;
    }
    // Clicks the cell as the user does.
    void click(int row, int column)
    {
        // The row is scrolled into view before its rectangle is taken, because the click goes to a
        // point of the viewport. A failed ASSERT leaves only this helper; the calling test runs on
        // and then fails on its log.
        window->show();
        basic::KtListCtrl& l = list();
        l.EnsureVisible(row);
        const QRect r = l.GetSubItemRect(row, column);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, r.center());
    }
    // Finds the row by the address of its record, which spares the tests from assuming the page's
    // sort order. It gives -1 when no row shows the record. The reference that futures() returned
    // must therefore still be good after more positions are added.
    int rowOf(const void* record)
    {
        for (int row = 0; row < list().GetItemCount(); ++row)
            if (window->positionRecord(row) == record)
                return row;
        return -1;
    }

    // The factories return plain pointers to these two, so the fixture owns them and they outlive
    // the window and its clicks.
    RecordingPanels panels;
    RecordingMoneyQuery money;
    ordaxis::OrderWindowFactories saved;
    bool gridOpen = true;
    bool wideMoneyQuery = false;
};

// One stock position with two sellable parts, clicked in two columns. The logs are compared whole,
// so the order of the calls is pinned as well as their content.
TEST_F(PositionButtons, AStockButtonPutsItsQuantitySideTradeKindAndOrderType)
{
    account('T', "9A95", "0012345");
    auto& odd = stock("2330");
    odd.BitsBalanceToday = 300;
    odd.StockBalanceYesterday = 5000;
    odd.StockTrustSell = 2000;
    open();
    // The page is shown twice on purpose. Market::price writes only to registrations that exist,
    // and the first showing makes them; the second builds the rows with the price at hand.
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    market().price(u"2330", 4, 590.5);
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    ASSERT_EQ(list().GetItemCount(), 1);
    // Checked before the click because a cell that is no button logs nothing, which would look
    // like a lost command.
    ASSERT_TRUE(flags(0, 1) & basic::cellflag::Button);

    click(0, 1);
    // The account comes first and the commodity before price, side and lots. The quote of 590.5 is
    // handed over as "590.50", with the symbol's two decimals.
    EXPECT_EQ(panels.log, (QStringList{"account S 9A95-0012345 T", "tab 1003", "check S 1007 on", "run S 1007",
                                       "put S 2330 Demo Electronics 1/0", "focus symbol S", "price S 590.50",
                                       "side S S", "lots S 300", "focus price S"}))
        << "300 odd shares, not divided, odd-lot order type, the trade kind unchanged";

    panels.log.clear();
    click(0, 3);
    // Against the odd-lot click, other numbers are checked and run, and one more check, 1009, is
    // set just before the side.
    EXPECT_EQ(panels.log, (QStringList{"account S 9A95-0012345 T", "tab 1003", "check S 1005 on", "run S 1005",
                                       "put S 2330 Demo Electronics 1/0", "focus symbol S", "price S 590.50",
                                       "check S 1009 on", "side S S", "lots S 3", "focus price S"}))
        << "(5000 - 2000) / 1000 lots of cash stock to sell";

    // A cell that is no button does nothing.
    panels.log.clear();
    click(0, 12);
    EXPECT_TRUE(panels.log.isEmpty());
}

TEST_F(PositionButtons, AFuturesButtonClosesTheOpenLotsAndAnUnknownCommodityOnlyTellsSo)
{
    // No quote is set in this test, so the price that reaches the panel is empty and its log line
    // ends after "price T ".
    account('F', "F001", "7654321");
    auto& longs = futures("FXN6");
    longs.OILongToday = 2;
    auto& spread = futures("FXN6/Q6");
    spread.OIShortToday = 1;
    // The market does not know this code. Its registration is bound to handle 0 and its properties
    // read as empty, yet the row must be there to be clicked.
    auto& gone = futures("GONE");
    gone.OILongToday = 4;
    open();
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    ASSERT_EQ(list().GetItemCount(), 3) << "a futures row without a commodity still shows";

    click(rowOf(&longs), 8);
    // Two panels take the account: F gets branch and number, T the number alone. The commodity and
    // the order settings then go to T only.
    EXPECT_EQ(panels.log, (QStringList{"account F F001-7654321 F", "account T 7654321", "tab 1004",
                                       "put T FXN6 Demo Index Jun 2/0", "run T 1044", "clear flag T", "price T ",
                                       "check T 474 off", "check T 1047 off", "check T 1048 on", "check T 1049 off",
                                       "check T 1044 on", "lots T 2", "run T 248", "focus price T"}))
        << "sell the 2 long lots, closing";

    panels.log.clear();
    click(rowOf(&spread), 9);
    // Only the differences from the outright are checked: the leg mark, command 1045 where the
    // outright ran 1044, and 247 where it ran 248.
    EXPECT_TRUE(panels.log.contains("put T FXN6/Q6 Demo Index Spread 2/5 leg"));
    EXPECT_TRUE(panels.log.contains("run T 1045")) << "a spread switches to the spread entry";
    EXPECT_TRUE(panels.log.contains("run T 247")) << "buy back the short lot";

    panels.log.clear();
    click(rowOf(&gone), 8);
    EXPECT_TRUE(panels.log.isEmpty()) << "nothing changes in the order windows";
    // Exactly one message box, so the user is told once. The empty log above shows that the
    // account was not handed over either.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, u"此商品不可交易");
    EXPECT_EQ(control->module().sendMessageFlag, 1);
}

TEST_F(PositionButtons, WithoutAGridOrderWindowTheOrderAndAccountWindowTakesThePosition)
{
    // Set before the click, which is when it counts. The position still has 300 odd shares, so the
    // cell in column 1 is a button as before.
    gridOpen = false;
    account('T', "9A95", "0012345");
    stock("2330").BitsBalanceToday = 300;
    open();
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    click(0, 1);
    // The window is shown before it is filled. The fill names the clicked cell, column 1 and row
    // 0, and not the record, so the form has to read the position from the list.
    EXPECT_EQ(money.log, (QStringList{"show", "market S", "fill 1 0 stock", "bar S 229"}));
    EXPECT_TRUE(wideMoneyQuery) << "the order-panel size flag starts set";
    EXPECT_TRUE(panels.log.isEmpty());
}

} // namespace
} // namespace positiontest
