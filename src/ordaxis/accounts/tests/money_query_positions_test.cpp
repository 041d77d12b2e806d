// The order-and-account window's position and estimate pages over a data centre of our own: the
// securities and futures rows with their button cells and what a click loads into a bar, the
// live prices, the estimate with its totals under their columns, its workbook read back, the
// quota page, and the registrations the pages give back.
#include "../../order-report/tests/position_fixture.h"

#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/lot_stepper.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/explorer.h"

#include "platform/filedialog.h"
#include "platform/tests/read_only_folder.h"
#include "platform/tests/recording_browser.h"
#include "platform/tests/wait.h"
#include "platform/tests/xls_read_back.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>

#include <set>

namespace positiontest {
namespace {

using ordaxis::DlgMoneyQuery;
using ordaxis::PositionListPage;
using ordaxis::positionheader::Layout;

// Opens the window on a control with two accounts, securities at index 0 and futures at index 1,
// and six symbols. Tests add position records, set prices and then open a page; a price set later
// reaches the rows only through quote() or a rebuilt page.
class MoneyQueryPositions : public PositionTest {
protected:
    void SetUp() override
    {
        // Comes before the base set-up because a control takes the process's factory table when it
        // is made.
        ordaxis::RegisterAccountWindows(ordaxis::OrderWindowFactories::process());
        PositionTest::SetUp();
        ordaxis::COrdaxisApp::instance().loggedIn = true;
        // Without this, a dialog size kept from an earlier run could carry over into the geometry
        // the tests measure.
        KtRegistry(u"Order").DeleteKey(u"Order\\DlgSize");
        account('T', "9A95", "0012345");
        account('F', "F001", "7654321");
        market().add({1, 0, u"2330", u"Demo Electronics", u"", 1000, 2});
        market().add({1, 4, u"AU9999", u"Demo Gold", u"", 1, 2});
        market().add({1, 4, u"6666", u"Demo Emerging", u"", 1, 2});
        market().add({1, 0, u"1101", u"Demo Cement", u"", 1000, 2});
        market().add({2, 0, u"FITX", u"Demo Index Future", u"", 1, 0, 200});
        market().add({2, 0, u"TXO1", u"Demo Call", u"", 1, 1, 50, 0, u"C"});
    }
    void TearDown() override
    {
        // The window was made with a reference to the control, so it goes before the base class
        // takes the rest down.
        mq.reset();
        PositionTest::TearDown();
    }
    DlgMoneyQuery& openWindow(bool standard = true)
    {
        // The new window is built before the assignment destroys an earlier one. A test that must
        // not have two alive at once resets mq first.
        mq = std::make_unique<DlgMoneyQuery>(*control, standard);
        mq->resize(1400, 700);
        mq->show();
        return *mq;
    }
    void chooseAccount(int index)
    {
        // The handler is called by hand, so the change runs even when the index was already the
        // current one. An index of -1 leaves no account chosen.
        mq->accountList()->setCurrentIndex(index);
        mq->OnAccountChange();
    }
    basic::KtListCtrl& rows() { return mq->positionList(); }
    QString at(int row, int column) { return rows().GetItemText(row, column); }
    // A cell without a record counts as having no button, so the loops may ask about every column.
    bool button(int row, int column)
    {
        const basic::_KTLCITEMTYPE* c = rows().GetCellInfo(row, column, false);
        return c && (c->flags & basic::cellflag::Button);
    }
    platform::COLORREF colour(int row, int column)
    {
        const basic::_KTLCITEMTYPE* c = rows().GetCellInfo(row, column, false);
        return c ? c->textColor : platform::CLR_NONE;
    }
    // The row of a record of the page.
    int rowOf(const void* record)
    {
        // Finds the row by the record's address, not its text, which keeps two rows of one symbol
        // apart. It gives -1 when the page does not show the record, and a row found earlier goes
        // stale once the page is rebuilt in another order.
        const auto& r = mq->positions().rows();
        const auto it = std::find(r.begin(), r.end(), record);
        return it == r.end() ? -1 : static_cast<int>(it - r.begin());
    }
    // Only for the ids whose control is a label; the cast is unchecked, and the export control in
    // the same row is a button.
    QString summary(int id) { return static_cast<QLabel*>(mq->summaryControl(id))->text(); }
    // Where a control shows on the window.
    QRect onWindow(const QWidget* w) { return QRect(w->mapTo(mq.get(), QPoint(0, 0)), w->size()); }
    // 1101 bought on margin (3,000 shares at 45) and sold short (1,000 at 50).
    ordaxis::tagSETOPENINTERESTEVENTSTOCK& marginAndShortSale()
    {
        // At a price of 45 the margin shares earn nothing and the short sale earns (50 - 45) x
        // 1,000 = 5,000, the starting point of the estimate tests.
        auto& r = stock("1101");
        r.SecuBalanceToday = 1000;
        r.SecuMatchPrice = 50;
        r.FinaBalanceToday = 3000;
        r.FinaMatchPrice = 45;
        return r;
    }
    std::size_t openRegistrations() const
    {
        // Registrations made less those closed. Tests compare it with a count taken at the start,
        // so registrations held for other reasons do not matter.
        std::size_t n = 0;
        for (const auto& [reg, symbol] : market().registrations)
            n += market().closed.count(reg) ? 0 : 1;
        return n;
    }
    void save(const char* name)
    {
        const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
        QDir().mkpath(folder);
        // grab() renders the window afresh, so these pictures say nothing about whether the screen
        // itself was repainted.
        EXPECT_TRUE(mq->grab().save(folder + "/" + name));
    }

    std::unique_ptr<DlgMoneyQuery> mq;
};

TEST_F(MoneyQueryPositions, SecuritiesRowsShowLotsPricesAndValuesWithButtonsWhereAPositionCanBeClosed)
{
    // Quantities are in shares, and the cells show lots of 1,000. The references taken here are
    // used again after more records are added, so the records must stay where they are.
    auto& tsmc = stock("2330");
    tsmc.StockBalanceYesterday = 3000;
    tsmc.StockTrustSell = 1000;
    tsmc.StockTrustBuy = 3000;
    tsmc.BuyStockBalanceToday = 2000;
    tsmc.StockBalanceToday = 2000;
    tsmc.FinaMatchBuy = 3000;
    tsmc.SecuTrustSell = 1000;
    tsmc.BitsBalanceToday = 300;
    auto& gold = stock("AU9999");
    gold.sExch = 4;
    gold.StockBalanceYesterday = 30;
    gold.StockTrustBuy = 20;
    gold.StockTrustSell = 10;
    auto& emerging = stock("6666");
    emerging.sExch = 4;
    emerging.StockBalanceYesterday = 3000;
    auto& cement = stock("1101");
    cement.StockTrustBuy = 2000;
    cement.StockTrustSell = 2000;
    openWindow();
    market().price(u"2330", 4, 0);
    // The page is built once without a price and once with it. The cells checked first come from
    // the second build; no quote has been delivered yet.
    mq->OnPositionPage();
    market().price(u"2330", 4, 590);
    mq->OnPositionPage();
    ASSERT_EQ(mq->positions().layout(), Layout::StockPositions);
    ASSERT_EQ(rows().GetItemCount(), 4);
    // Records were added in the order 2330, AU9999, 6666, 1101, and the rows run the other way
    // round.
    const int t = rowOf(&tsmc), g = rowOf(&gold), e = rowOf(&emerging), c = rowOf(&cement);
    EXPECT_EQ(t, 3) << "the newest record on top";

    struct Cell {
        int row, column;
        const char* text;
    };
    // For 2330, the odd lots are worth 300 x 590 = 177,000 and today's balance 2,000 x 590 =
    // 1,180,000; pending buys of 3,000 less sells of 1,000 leave 2 lots in the buy column 8 and
    // nothing in 9. Gold shows 30 / 10 = 3 lots, and its pending difference of 10 shares stays
    // blank. Gold has no price, so both its price and its value are dashes.
    const Cell cells[] = {
        {t, 0, "2330 Demo Electronics"}, {t, 1, "300"}, {t, 2, "177,000"}, {t, 3, "3"}, {t, 8, "2"}, {t, 9, ""},
        {t, 10, "2"},                   {t, 12, "590.00"}, {t, 13, "1,180,000"},
        {g, 3, "3"},   // gold on the emerging board: 10 shares a lot
        {g, 8, ""},    {g, 9, ""},   // no net pending on the emerging board
        {e, 3, "3"},   // other emerging symbols: 1000 a lot
        {c, 8, ""},    {c, 9, ""},   // pending buys equal pending sells
        {g, 12, "--"}, {g, 13, "--"},
    };
    for (const Cell& cell : cells)
        EXPECT_EQ(at(cell.row, cell.column), QString::fromUtf8(cell.text)) << cell.row << "/" << cell.column;
    // The button rule of every column for the 2330 row: odd lots, yesterday's less pending
    // sells, today's buys, margin bought less pending short sells.
    const std::set<int> buttons = {1, 3, 10, 16};
    // All 26 columns are checked, so a button on a mere display cell fails too: columns 8 and 13
    // hold values but cannot be clicked.
    for (int column = 0; column < 26; ++column)
        EXPECT_EQ(button(t, column), buttons.count(column) == 1) << column;
    // Rows alternate their shade.
    EXPECT_EQ(rows().GetCellInfo(3, 0, false)->backTop, PositionListPage::kShadeWhite);
    EXPECT_EQ(rows().GetCellInfo(2, 0, false)->backTop, PositionListPage::kShadeGrey);

    // Column 16: a short sale of the margin shares bought today less the pending short sales.
    rows().cellCommand(t, 16);
    // The bar takes (3,000 - 1,000) / 1,000 = 2 lots, the amount still free to sell, at the price
    // the row shows.
    ordaxis::DlgSOStock& bar = *mq->stockBar();
    EXPECT_EQ(bar.orderKindList()->currentData().toInt(), int('2'));
    EXPECT_EQ(bar.sideList()->currentIndex(), 1) << "sell";
    EXPECT_EQ(bar.quantityEdit()->text(), "2");
    EXPECT_EQ(bar.priceEdit()->text(), "590.00");
    EXPECT_TRUE(bar.symbolCombo()->currentText().startsWith("2330"));
    // Column 1: odd-lot mode, the stepper from 1 to one short of a lot.
    rows().cellCommand(t, 1);
    // Here the quantity is in shares, not lots. The click before left the bar on a short sale in
    // whole lots, so this one has to change the mode and lock the order kind as well.
    EXPECT_EQ(bar.tradeModeList()->currentData().toInt(), int('D'));
    EXPECT_EQ(bar.lotLabel()->text(), u"零股1~999"_qs);
    EXPECT_EQ(bar.quantityEdit()->text(), "300");
    EXPECT_FALSE(bar.orderKindList()->isEnabled());
    save("money_query_positions_securities.png");

    // A quote rewrites the price and the values in place.
    market().price(u"2330", 4, 600);
    // Setting the price alone changes nothing on the page; the quote for the row's registration
    // does. The row number stays good because no rebuild happens: 2,000 x 600 = 1,200,000 and 300
    // x 600 = 180,000.
    quote(tsmc.hQuote);
    EXPECT_EQ(at(t, 12), "600.00");
    EXPECT_EQ(at(t, 13), "1,200,000");
    EXPECT_EQ(at(t, 2), "180,000");
}

// The order report window hands a clicked position to the COM object's order-and-account
// window: a new one while none shows (in the layout of the order-panel flag), else the one
// showing; its bar takes the closing order as a click on its own list would load it.
TEST_F(MoneyQueryPositions, AClickInTheOrderReportWindowLoadsTheClosingOrderIntoThisWindowsBar)
{
    auto& tsmc = stock("2330");
    tsmc.StockBalanceYesterday = 3000;
    tsmc.StockTrustSell = 1000;
    futures("FITX").OILongToday = 2;
    ordaxis::CCOMOrder com;
    // The COM object finds the control by its handle. The fixture's own window is not opened here,
    // so the one checked below is the one the click created.
    com.put_OcxHandle(control->GetHandle());
    open();
    page(ordaxis::COrderReportDlg::IDC_PAGE_POSITIONS);
    ASSERT_EQ(list().GetItemCount(), 1);
    // Column 3 shows yesterday's 3 lots, but the order is for 2: the 1,000 shares already pending
    // for sale are taken off.
    list().cellCommand(0, 3);
    auto* money = dynamic_cast<DlgMoneyQuery*>(com.moneyQueryWindow());
    ASSERT_TRUE(money);
    EXPECT_TRUE(money->isVisible());
    EXPECT_EQ(money->standardLayout(), control->bus().orderPanel() != 0);
    EXPECT_EQ(money->marketCode(), 'S');
    const ordaxis::DlgSOStock& bar = *money->stockBar();
    EXPECT_TRUE(bar.symbolCombo()->currentText().startsWith("2330"));
    EXPECT_EQ(bar.orderKindList()->currentData().toInt(), int('0'));
    EXPECT_EQ(bar.sideList()->currentIndex(), 1) << "sell yesterday's lots less the pending sells";
    EXPECT_EQ(bar.quantityEdit()->text(), "2");

    // Account 1 is the futures account. The page is opened again after the change, and its column
    // 8 holds the long contracts.
    window->accountCombo().setCurrentIndex(1);
    window->OnAccountSelect();
    page(ordaxis::COrderReportDlg::IDC_PAGE_POSITIONS);
    ASSERT_EQ(list().GetItemCount(), 1);
    list().cellCommand(0, 8);
    EXPECT_EQ(com.moneyQueryWindow(), money) << "the window showing takes the next position";
    // The same window changes its market as well as its bar: the code was 'S' for the securities
    // order before.
    EXPECT_EQ(money->marketCode(), 'T');
    EXPECT_EQ(money->futuresBar()->sideList()->currentIndex(), 1) << "sell the long lots";
    EXPECT_EQ(money->futuresBar()->quantityEdit()->text(), "2");
}

TEST_F(MoneyQueryPositions, FuturesRowsColourTheirProfitsAndAClickLoadsTheClosingOrderIntoTheBar)
{
    auto& fitx = futures("FITX");
    fitx.MatchLongPrice = 100;
    fitx.OILongToday = 1;
    auto& call = futures("TXO1");
    call.OIShortToday = 2;
    call.MatchShortPrice = 80;
    // A second FITX record, set apart from the first by its serial number and type. Both rows name
    // the same symbol, which is why rows are looked up by record.
    auto& combination = futures("FITX");
    combination.serno = 7;
    combination.mttype = 'S';
    combination.OILongToday = 1;
    openWindow();
    chooseAccount(1);
    mq->OnPositionPage();
    ASSERT_EQ(mq->positions().layout(), Layout::FuturesPositions);
    ASSERT_EQ(rows().GetItemCount(), 3) << "ShowDoubleOrder absent: combinations shown";
    const int f = rowOf(&fitx), o = rowOf(&call);
    // Price 0: no price, "--" for the profit, the long difference against 0 in green.
    EXPECT_EQ(at(f, 10), "");
    EXPECT_EQ(at(f, 15), "--");
    // The difference is taken even without a price, 0 - 100, while the profit in column 15 waits
    // for one.
    EXPECT_EQ(at(f, 13), "-100.00");
    EXPECT_EQ(colour(f, 13), ordaxis::positioncell::kGreen);
    // The contract is long only, so only the long column offers a closing order.
    EXPECT_TRUE(button(f, 8));
    EXPECT_FALSE(button(f, 9));

    // Long average 100, one contract, point value 200, price 101.
    market().price(u"FITX", 53, 101);
    // The position has no short contracts, so a new price must leave the short difference as it
    // was.
    const QString shortBefore = at(f, 14);
    quote(fitx.hQuote);
    EXPECT_EQ(at(f, 10), "101");
    // Column 13 is the difference per contract, 101 - 100; column 15 multiplies it by one contract
    // and the point value, 1 x 200 = 200.00. Gains are red and losses green, the usual colours of
    // the Taiwan market.
    EXPECT_EQ(at(f, 13), "1.00");
    EXPECT_EQ(colour(f, 13), ordaxis::positioncell::kRed);
    EXPECT_EQ(at(f, 15), "200.00");
    EXPECT_EQ(colour(f, 15), ordaxis::positioncell::kRed);
    EXPECT_EQ(at(f, 14), shortBefore);
    save("money_query_positions_futures.png");

    rows().cellCommand(f, 8);
    EXPECT_TRUE(mq->futuresBar()->isVisible());
    EXPECT_EQ(mq->futuresBar()->sideList()->currentIndex(), 1) << "a sell of the long contracts";
    EXPECT_EQ(mq->futuresBar()->quantityEdit()->text(), "1");
    EXPECT_EQ(mq->futuresBar()->openCloseList()->currentIndex(), 1);
    EXPECT_EQ(mq->futuresBar()->priceEdit()->text(), "101");
    // The letters are easily swapped: 'T' goes with the futures bar and 'F' with the options bar.
    EXPECT_EQ(mq->marketCode(), 'T');
    // An option's closing order needs the other bar, so the futures bar has to make way for it.
    rows().cellCommand(o, 9);
    EXPECT_TRUE(mq->optionsBar()->isVisible());
    EXPECT_FALSE(mq->futuresBar()->isVisible());
    EXPECT_EQ(mq->optionsBar()->sideList()->currentIndex(), 0) << "a buy of the short contracts";
    EXPECT_EQ(mq->optionsBar()->quantityEdit()->text(), "2");
    EXPECT_EQ(mq->marketCode(), 'F');

    // ShowDoubleOrder 0: no combinations and no expired contracts.
    KtRegistry(u"Order\\Link").WriteInt(u"ShowDoubleOrder", 0);
    market().serverTime = 1800000000;
    market().symbols[market().handleOf(u"TXO1")].lastDay = 1700000000;
    market().symbols[market().handleOf(u"FITX")].lastDay = 1900000000;
    chooseAccount(1);
    mq->OnPositionPage();
    ASSERT_EQ(rows().GetItemCount(), 1);
    EXPECT_EQ(mq->positions().record(0), &fitx);
}

TEST_F(MoneyQueryPositions, TheEstimateTotalsItsProfitsUnderTheirColumnsAndTheHeadersHaveTheirBands)
{
    auto& odd = stock("2330");
    // At 21 the odd lots earn 500 x (21 - 20.5) = 250.
    odd.BitsBalanceToday = 500;
    odd.BitsMatchPrice = 20.5;
    auto& shortSale = marginAndShortSale();
    openWindow();
    market().price(u"2330", 4, 0);
    mq->OnEstimatePage();
    market().price(u"2330", 4, 21);
    market().price(u"1101", 4, 45);
    mq->OnEstimatePage();
    ASSERT_EQ(mq->positions().layout(), Layout::Profit);
    const int o = rowOf(&odd), s = rowOf(&shortSale);
    EXPECT_EQ(at(o, 1), "500");
    EXPECT_EQ(at(o, 2), "20.50");
    EXPECT_EQ(at(o, 3), "250");
    EXPECT_EQ(at(s, 8), "3") << "3,000 margin shares in lots";
    EXPECT_EQ(at(s, 10), "--") << "bought at the price";
    EXPECT_EQ(at(s, 13), "5,000");
    EXPECT_EQ(at(s, 14), "NTD");
    EXPECT_EQ(summary(PositionListPage::IDC_TOTAL_ODD), "250");
    // The margin profit is zero, shown as dashes in the total as in the cell. The grand total is
    // 250 + 0 + 5,000 = 5,250.
    EXPECT_EQ(summary(PositionListPage::IDC_TOTAL_MARGIN), "--");
    EXPECT_EQ(summary(PositionListPage::IDC_TOTAL_SHORT), "5,000");
    EXPECT_EQ(summary(PositionListPage::IDC_GRAND_TOTAL), "5,250");

    // A live price moves the profits at once and the totals within a frame.
    market().price(u"1101", 4, 1279.5674);
    // Margin: 3,000 x (1279.5674 - 45) = 3,703,702.2. Short sale: 1,000 x (50 - 1279.5674) =
    // -1,229,567.4. Both are shown rounded.
    quote(shortSale.hQuote);
    EXPECT_EQ(at(s, 10), "3,703,702");
    // The cells are right when quote() returns, but the totals follow later, so the event loop has
    // to run before they can be read.
    EXPECT_TRUE(platform::testing::pumpUntil(
        [&] { return summary(PositionListPage::IDC_TOTAL_MARGIN) == "3,703,702"; }, platform::testing::kPatienceMs));
    EXPECT_EQ(at(s, 13), "-1,229,567");

    // The summary row stays under its columns after a column is resized.
    auto under = [&](int id, int first, int last) {
        // Measures the columns and the label in window coordinates. QRect's right and bottom are
        // the last pixel inside, hence the + 1 on each side of the comparison.
        basic::KtHeaderCtrl& header = rows().header();
        const int left = header.mapTo(mq.get(), header.GetItemRect(first).topLeft()).x();
        const int right = header.mapTo(mq.get(), header.GetItemRect(last).topRight()).x() + 1;
        const QRect r = onWindow(mq->summaryControl(id));
        EXPECT_EQ(r.left(), left) << id;
        EXPECT_EQ(r.right() + 1, right) << id;
        EXPECT_EQ(r.top(), rows().geometry().bottom() + 1) << id;
    };
    // Widening column 1 shifts every column to its right, so a label that did not follow would be
    // 37 pixels off, and the one across columns 1 and 2 would be too narrow.
    rows().header().SetItemWidth(1, rows().header().GetItemWidth(1) + 37);
    under(PositionListPage::IDC_TOTAL_ODD_TEXT, 1, 2);
    under(PositionListPage::IDC_TOTAL_ODD, 3, 3);
    under(PositionListPage::IDC_TOTAL_SHORT, 13, 13);
    EXPECT_TRUE(mq->summaryControl(PositionListPage::IDC_EXPORT)->isVisible());
    save("money_query_estimate_standard.png");

    // The headers: three bands over the securities and estimate columns, two over futures; this
    // window names the board-lot group "整股" (the order report window "現股").
    struct Want {
        DrawnCell cell;
        QString text;
    };
    auto checkHeader = [&](int bands, std::initializer_list<Want> cells) {
        // The header keeps its height of 80 whether it is split into three bands or two.
        EXPECT_EQ(rows().header().height(), 80);
        for (const Want& want : cells) {
            // Looks through all header records, as their order is not part of the check. A match
            // needs the same columns, the same bands and the same text; a single column's text
            // comes from the header item, a group's from its own caption.
            bool found = false;
            for (int i = 0; i < static_cast<int>(rows().header().GetCount()) && !found; ++i) {
                const basic::_WNHITEM& record = *rows().header().GetAt(i);
                const DrawnCell d = drawn(rows(), record, bands);
                if (d.firstColumn == want.cell.firstColumn && d.lastColumn == want.cell.lastColumn &&
                    d.band == want.cell.band && d.bands == want.cell.bands)
                    found = (record.column == record.firstColumn ? rows().header().GetItemText(record.column)
                                                                 : basic::KtHeaderCtrl::captionOf(record)) == want.text;
            }
            EXPECT_TRUE(found) << want.text.toStdString();
        }
    };
    checkHeader(3, {{{1, 3, 2, 1}, u"零股"_qs}, {{4, 7, 2, 1}, u"整股"_qs}, {{4, 5, 1, 1}, u"今餘"_qs},
                    {{14, 14, 0, 2}, u"幣別"_qs}});
    mq->OnPositionPage();
    checkHeader(3, {{{3, 13, 2, 1}, u"整股"_qs}, {{8, 9, 1, 1}, u"委託凈額"_qs}, {{20, 25, 2, 1}, u"融券"_qs}});
    chooseAccount(1);
    mq->OnPositionPage();
    checkHeader(2, {{{1, 2, 1, 1}, u"昨日留倉"_qs}, {{8, 9, 1, 1}, u"目前留倉"_qs}, {{16, 16, 0, 2}, u"幣別"_qs}});
}

// What the screen shows, not what a fresh render would: a live price repaints its cells on the
// window itself (its backing store, which the offscreen screen hands back) within a frame.
TEST_F(MoneyQueryPositions, ALivePriceRepaintsItsCellsOnTheScreen)
{
    auto& shortSale = marginAndShortSale();
    openWindow();
    market().price(u"1101", 4, 45);
    mq->OnEstimatePage();
    const int s = rowOf(&shortSale);
    ASSERT_GE(s, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mq.get()));
    QScreen* screen = mq->screen();
    const auto shown = [&] { return screen->grabWindow(mq->winId()).toImage(); };
    // The margin profit's cell (column 10) in window coordinates.
    const QRect cell = rows().GetSubItemRect(s, 10).translated(rows().viewport()->mapTo(mq.get(), QPoint()));
    ASSERT_TRUE(platform::testing::pumpUntil([&] { return !shown().isNull(); }, platform::testing::kPatienceMs));
    // repaint() paints before it returns. A paint still pending here would change the picture
    // later and pass for the effect of the quote.
    mq->repaint();   // the old profit painted in full before the price moves
    const QImage before = shown().copy(cell);

    market().price(u"1101", 4, 46);
    quote(shortSale.hQuote);
    // The price is one above the cost, 3,000 x (46 - 45). The text has changed at once; what
    // remains to be seen is the painting, which waits for the event loop.
    ASSERT_EQ(at(s, 10), "3,000");
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return shown().copy(cell) != before; }, platform::testing::kPatienceMs))
        << "the cell still shows its old profit";
    // The totals under the columns follow within a frame, on the screen too.
    EXPECT_TRUE(platform::testing::pumpUntil(
        [&] { return summary(PositionListPage::IDC_TOTAL_MARGIN) == "3,000"; }, platform::testing::kPatienceMs));
    mq->repaint();   // the picture kept shows the totals as they now stand
    const QString folder = qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(shown().save(folder + "/money_query_estimate_live_repaint.png"));
}

// The columns are sized when the page is built; a profit a live price makes longer than its
// column widens it (and the totals under it follow), never cut; a shorter one narrows nothing.
TEST_F(MoneyQueryPositions, ALiveProfitThatOutgrowsItsColumnWidensItAndTheTotalsFollow)
{
    auto& shortSale = marginAndShortSale();
    openWindow();
    market().price(u"1101", 4, 45);
    mq->OnEstimatePage();
    const int s = rowOf(&shortSale);
    // The column is sized for a dash and its caption, so the seven-digit profit below cannot rely
    // on room left by an earlier number.
    ASSERT_EQ(at(s, 10), "--");
    basic::KtHeaderCtrl& header = rows().header();
    // Compares the column with the cell's current text in the list's own font, plus 12 pixels of
    // margin.
    auto fits = [&](int column) {
        return header.GetItemWidth(column) >= QFontMetrics(rows().font()).horizontalAdvance(at(s, column)) + 12;
    };

    market().price(u"1101", 4, 1279.5674);
    quote(shortSale.hQuote);
    ASSERT_EQ(at(s, 10), "3,703,702");
    ASSERT_EQ(at(s, 13), "-1,229,567");
    EXPECT_TRUE(fits(10));
    EXPECT_TRUE(fits(13));
    ASSERT_TRUE(platform::testing::pumpUntil(
        [&] { return summary(PositionListPage::IDC_TOTAL_MARGIN) == "3,703,702"; }, platform::testing::kPatienceMs));
    EXPECT_EQ(summary(PositionListPage::IDC_TOTAL_SHORT), "-1,229,567");
    // 3,703,702.2 - 1,229,567.4 = 2,474,134.8, rounded up.
    EXPECT_EQ(summary(PositionListPage::IDC_GRAND_TOTAL), "2,474,135");
    // Both columns grew, so the label under 13 has to take its new width and also move by what
    // column 10 gained.
    for (auto [id, column] : {std::pair{PositionListPage::IDC_TOTAL_MARGIN, 10}, {PositionListPage::IDC_TOTAL_SHORT, 13}}) {
        const QRect r = onWindow(mq->summaryControl(id));
        EXPECT_EQ(r.left(), header.mapTo(mq.get(), header.GetItemRect(column).topLeft()).x()) << id;
        EXPECT_EQ(r.width(), header.GetItemWidth(column)) << id;
    }
    save("money_query_estimate_live_profit.png");

    // The profit falls to five characters while the column keeps its width, so the layout does not
    // jump back and forth with the price.
    const int wide = header.GetItemWidth(10);
    market().price(u"1101", 4, 46);
    quote(shortSale.hQuote);
    EXPECT_EQ(at(s, 10), "3,000");
    EXPECT_EQ(header.GetItemWidth(10), wide);
}

TEST_F(MoneyQueryPositions, TheWorkbookHoldsTheRowsTheSubtotalsAndTheTotalAndASaveKeepsAnOldFileWhenItFails)
{
    // With the newest record on top, the sheet lists 6666, 1101 and 2330 in rows 3, 4 and 5, below
    // three rows of header.
    for (const char* code : {"2330", "1101", "6666"}) {
        auto& r = stock(code);
        r.BuyStockBalanceToday = 1000;
        r.StockMatchPrice = 100;
    }
    // Same symbol, other account number. If it were counted, there would be a fourth row and the
    // subtotal would not stand in row 6.
    stock("2330", "9A95", "0099999").BuyStockBalanceToday = 5000;   // another account
    market().symbols[market().handleOf(u"1101")].currency = u"USD";
    openWindow();
    mq->OnEstimatePage();
    // 2330 earns 1,000 x (1334.5674 - 100) = 1,234,567.4; the other two stand at their cost and
    // earn nothing, so the totals equal this one profit.
    market().price(u"2330", 4, 1334.5674);
    market().price(u"1101", 4, 100);
    market().price(u"6666", 4, 100);
    mq->OnEstimatePage();

    std::vector<platform::FileDialogCall> dialogs;
    QTemporaryDir dir;
    const QString path = dir.path() + "/estimate.xls";
    // Answers the file dialog with a fixed path and records what it was asked. The hook refers to
    // locals of this test, so the previous one is put back on the skipped path as well as on the
    // normal one.
    const auto previous = platform::setFileDialogHook([&](const platform::FileDialogCall& call) {
        dialogs.push_back(call);
        return std::optional<std::string>(path.toStdString());
    });
    for (int pass = 0; pass < 2; ++pass) {
        // Removed before each pass, so the second pass cannot read back the first one's workbook.
        QFile::remove(path);
        static_cast<QPushButton*>(mq->summaryControl(PositionListPage::IDC_EXPORT))->click();
        QString error;
        const auto book = xlstest::readBack(path, &error);
        ASSERT_TRUE(book) << "export " << pass << ": " << error.toStdString();
        auto cell = [&](int row, int column) {
            const auto c = xlstest::cellAt(*book, row, column);
            return c ? c->text : QStringLiteral("<none>");
        };
        EXPECT_EQ(cell(3, 0), "6666 Demo Emerging");
        EXPECT_EQ(cell(5, 7), "1,234,567") << "1234567.4 rounded";
        // The sheet puts dashes for the home currency and names only a foreign one, whereas the
        // list on the screen shows NTD.
        EXPECT_EQ(cell(3, 14), "--") << "home currency";
        EXPECT_EQ(cell(4, 14), "USD");
        EXPECT_EQ(cell(6, 1), u"小計"_qs);
        EXPECT_EQ(cell(6, 7), "1,234,567");
        EXPECT_EQ(cell(6, 3), "--") << "a zero total";
        EXPECT_EQ(cell(7, 1), u"總計試算損益"_qs);
        // The total sits one column further right than the subtotal above it, and row 8 proves
        // that nothing follows.
        EXPECT_EQ(cell(7, 8), "1,234,567");
        EXPECT_EQ(cell(8, 0), "<none>");
        EXPECT_EQ(xlstest::cellAt(*book, 7, 8)->format["h"].toInt(), 3);
        EXPECT_EQ(xlstest::cellAt(*book, 3, 0)->format["h"].toInt(), 1);
        EXPECT_EQ(xlstest::cellAt(*book, 0, 1)->format["h"].toInt(), 2);
        EXPECT_EQ((*book)["sheets"].toArray()[0].toObject()["merged"].toArray().size(), 18 + 6) << "the header's and the totals rows'";
    }
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].filter, u"Excel 檔案(*.xls)|*.xls||");
    EXPECT_EQ(dialogs[0].defaultExt, u"xls");
    EXPECT_EQ(dialogs[0].defaultName, u"試算損益-證券9A95-0012345");
    EXPECT_TRUE(boxes.calls().empty());

    {
        // A known file in the way of the export: after the refused write it must still hold these
        // exact bytes.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("the user's old workbook");
    }
    {
        // The folder refuses writes only within this block, so the file can be read and the folder
        // removed afterwards. Root can write regardless, and then the failure cannot be staged.
        platformtest::ReadOnlyFolder refusing(dir.path());
        if (!refusing.refuses()) {
            platform::setFileDialogHook(previous);
            GTEST_SKIP() << "no way here to make a folder refuse root's writes";
        }
        EXPECT_FALSE(mq->ExportEstimate(path));
    }
    platform::setFileDialogHook(previous);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the user's old workbook");
    // Nothing but the old workbook may be in the folder, so a half-written export under another
    // name would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"estimate.xls"}) << "no temporary file left";
    // The successful exports raised no box, so the single one is the failure's, and it names the
    // path.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(QString::fromStdU16String(boxes.calls()[0].text).contains(path));

    chooseAccount(-1);
    EXPECT_FALSE(mq->ExportEstimate(path)) << "no account: nothing written";
}

TEST_F(MoneyQueryPositions, TheQuotaPageOpensOverHttpsOnPort443ByEdition)
{
    KtRegistry link(u"Order\\Link");
    link.WriteString(u"QuotaHost", u"broker.example");
    link.WriteString(u"QuotaDemoHost", u"demo.example");
    struct Case {
        const char16_t* edition;
        const char* address;
    };
    // The edition is matched by its exact spelling: ZQ-PRIME and ZQ-Prime lead to the demo host,
    // but zq-prime gives no address at all. An empty edition gives none either.
    for (const Case c : {Case{u"PWB", "https://broker.example:443/app/quill/stockinfo.phtml"},
                         Case{u"ZQ-PRIME", "https://demo.example:443/app/quill/stockinfo.phtml"},
                         Case{u"MVRA", "https://demo.example:443/app/quill/stockinfo.phtml"},
                         Case{u"ZQ-Prime", "https://demo.example:443/app/quill/stockinfo.phtml"},
                         Case{u"zq-prime", ""}, Case{u"", ""}})
        EXPECT_EQ(DlgMoneyQuery::QuotaPageAddress(c.edition), QString::fromLatin1(c.address))
            << QString::fromStdU16String(c.edition).toStdString();

    // Stands in for the browser and records the addresses visited, so nothing is loaded over the
    // network. It is in place before the window can ask for a browser.
    platform::testing::RecordingBrowserEngine engine;
    openWindow();
    ordaxis::COrdaxisApp::instance().edition = u"OTHER";
    mq->button(DlgMoneyQuery::IDC_PAGE_QUOTA)->click();
    ASSERT_NE(mq->quotaWindow(), nullptr);
    EXPECT_TRUE(mq->quotaWindow()->isVisible());
    EXPECT_EQ(mq->quotaWindow()->notice(), ordaxis::CQuotaDlg::Notice::NoPage) << "no page: the window says so";
    EXPECT_FALSE(mq->quotaWindow()->explorer().hasBrowser()) << "nothing to load";
    // A QPointer turns null when its window is deleted. No event loop runs between the click and
    // the check, so the earlier window must be gone by the time the click returns.
    QPointer<ordaxis::CQuotaDlg> first = mq->quotaWindow();
    ordaxis::COrdaxisApp::instance().edition = u"PWB";
    mq->button(DlgMoneyQuery::IDC_PAGE_QUOTA)->click();
    EXPECT_TRUE(first.isNull()) << "the earlier window goes";
    ASSERT_TRUE(engine.last);
    EXPECT_EQ(engine.last->visited, QStringList{"https://broker.example:443/app/quill/stockinfo.phtml"});
    EXPECT_EQ(mq->quotaWindow()->notice(), ordaxis::CQuotaDlg::Notice::Asking);
    // The application object is shared by the whole process, so the edition is cleared for later
    // tests.
    ordaxis::COrdaxisApp::instance().edition.clear();
}

TEST_F(MoneyQueryPositions, LeavingThePagesOrEmptyingThePositionListsGivesEveryRegistrationBack)
{
    stock("2330").StockBalanceToday = 1000;
    stock("1101").StockBalanceToday = 1000;
    futures("FITX").OILongToday = 1;
    openWindow();
    // Counts whatever the window holds on its first page, so the figures below are differences.
    const std::size_t start = openRegistrations();
    mq->OnPositionPage();
    // Two, not three: the FITX record belongs to the futures account, and the securities account
    // is the one chosen.
    EXPECT_EQ(openRegistrations(), start + 2);
    mq->OnReportPage();
    EXPECT_EQ(openRegistrations(), start);
    mq->OnEstimatePage();
    EXPECT_EQ(openRegistrations(), start + 2);
    // Closing hides the window without deleting it; the registrations must go back then, not when
    // the object is destroyed, and the same window is shown again below.
    mq->close();
    EXPECT_EQ(openRegistrations(), start);

    // A cancel empties the control's securities positions while quotes stream: the page forgets
    // its rows at once and gives their registrations back; a click or a quote finds nothing.
    mq->show();
    mq->OnPositionPage();
    ASSERT_EQ(rows().GetItemCount(), 2);
    // Copied out, because the record that holds it goes with the cancel.
    const std::int64_t registration = control->kernel().StockPositions.GetAt(0)->hQuote;
    control->CancelOrder('T', "9A95", "0012345", "k", "s", "o", 0);
    EXPECT_EQ(control->kernel().StockPositions.GetCount(), 0);
    EXPECT_EQ(rows().GetItemCount(), 0);
    EXPECT_EQ(openRegistrations(), start);
    // A late click on row 0 and a late quote for a returned registration can still arrive. With
    // the records gone, either would reach dead memory if the page had kept its rows.
    rows().cellCommand(0, 3);
    quote(registration);
    // The next refresh builds the page from the new list.
    stock("2330").StockBalanceToday = 2000;
    // The event can live on the stack: sendMessage returns only after the control has handled it.
    platform::BusEvent refreshed{ordaxis::BUS_ORD_RISKLIST1, 0, nullptr};
    control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&refreshed)));
    ASSERT_EQ(rows().GetItemCount(), 1);
    // A position is held but no price has come, so the value shows dashes, not zero.
    EXPECT_EQ(at(0, 13), "--");
}

// The notes under the position list take four lines: their band is as tall as the lines need, in
// every language and layout.
TEST_F(MoneyQueryPositions, TheNotesUnderThePositionsShowTheirFourLinesWhole)
{
    stock("2330").StockBalanceToday = 2000;
    for (const char* language : {"1033", "2052", "1028"}) {
        ordaxistest::ScopedUiLanguage ui(language);
        for (const bool standard : {true, false}) {
            const std::string where = std::string(language) + (standard ? " standard" : " large");
            // Drops the old window first, so each one is built alone and under the language just
            // set.
            mq.reset();
            openWindow(standard);
            mq->OnPositionPage();
            // The label is found by its object name, which is the control's id written as a
            // number.
            const auto* notes = mq->findChild<QLabel*>(QString::number(DlgMoneyQuery::IDC_NOTES));
            ASSERT_TRUE(notes && notes->isVisible()) << where;
            EXPECT_EQ(notes->text().count(u'\n'), 3) << where;
            // The size hint is the height the text needs in the current font, so the check holds
            // in each language without fixed pixel numbers.
            EXPECT_GE(notes->height(), notes->sizeHint().height()) << where;
            EXPECT_LT(rows().geometry().bottom(), notes->y()) << where << ": the list runs over the notes";
            if (standard && std::string(language) != "1033")
                save(("money_query_notes_" + std::string(language) + ".png").c_str());
        }
    }
}

TEST_F(MoneyQueryPositions, TheLargePrintLayoutShowsThePagesTooAndNoLoginRefusesThem)
{
    auto& r = stock("2330");
    r.BuyStockBalanceToday = 2000;
    r.StockMatchPrice = 580;
    r.StockBalanceToday = 2000;
    openWindow(false);
    // Widened beyond the usual 1400 by 700 for the larger print; the header is 150 high here
    // against 80 in the standard layout.
    mq->resize(2000, 900);
    mq->OnPositionPage();
    market().price(u"2330", 4, 590);
    mq->OnPositionPage();
    EXPECT_EQ(rows().header().height(), 150);
    save("money_query_positions_large.png");
    mq->OnEstimatePage();
    // 2,000 x (590 - 580) = 20,000, the same column as in the standard layout.
    EXPECT_EQ(at(0, 7), "20,000");
    save("money_query_estimate_large.png");

    // The login ends while the window is open, so the refusal must come when the page is asked
    // for. Boxes are counted from here, leaving earlier ones out.
    ordaxis::COrdaxisApp::instance().loggedIn = false;
    const std::size_t before = boxes.calls().size();
    mq->OnEstimatePage();
    ASSERT_EQ(boxes.calls().size(), before + 1);
    EXPECT_EQ(QString::fromStdU16String(boxes.calls().back().text), u"請先登錄!"_qs);
}

} // namespace
} // namespace positiontest
