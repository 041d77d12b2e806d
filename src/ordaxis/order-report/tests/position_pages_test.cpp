// The positions and profit pages: their grouped headers, the stock, futures and profit rows, the
// totals under the profit page, and the live prices of the rows.
#include "position_fixture.h"

#include "ordaxis/order-report/position_cells.h"

#include "basic/controls/draw_helpers.h"
#include "basic/tests/caption_check.h"
#include "platform/tests/wait.h"

#include <QScrollBar>

#include <algorithm>
#include <iterator>

namespace positiontest {
namespace {

using ordaxis::COrderReportDlg;
using ordaxis::positionheader::Layout;

// A securities account with 2330 (unit 1000, decimals 2) and the gold and emerging symbols of
// sub exchange 4.
class StockPositions : public PositionTest {
protected:
    // The base SetUp runs before the account and the symbols are added to the fixture. In add()
    // the number after the empty text is the unit and the last one the decimals, so 1101 shows one
    // decimal fewer than 2330.
    void SetUp() override
    {
        PositionTest::SetUp();
        account('T', "9A95", "0012345");
        market().add({1, 0, u"2330", u"Demo Electronics", u"", 1000, 2});
        // Both symbols of sub exchange 4 are given unit 1, so the divisors 10 and 1000 that the
        // row test expects of them cannot come from this field.
        market().add({1, 4, u"AU01", u"Demo Gold", u"", 1, 2});
        market().add({1, 4, u"6666", u"Demo Emerging", u"", 1, 2});
        market().add({1, 0, u"1101", u"Demo Cement", u"", 1000, 1});
    }
};

// Each case picks an account and a page, then looks up every expected cell among the header's
// records by its place and compares its height, text and colours. Header records that no case
// lists are not checked here.
TEST_F(StockPositions, EachLayoutDrawsItsHeaderCellsInTheirBandsOverTheirColumns)
{
    // Added after the securities account of SetUp, so it is entry 1 of the account combo, which
    // the third case selects.
    account('F', "F001", "7654321");
    open();
    struct Case {
        Layout layout;
        int account;
        int page;
        int columns, bands;
        // Cells checked: own titles and group cells with their texts.
        std::vector<std::pair<DrawnCell, QString>> cells;
    };
    // A cell reads {first column, last column, lowest band, bands tall}, with band 0 at the
    // bottom. In the first case {25, 25, 0, 2} fills bands 0 and 1 of the last column, and the
    // group {20, 25, 2, 1} lies over it in band 2.
    const Case cases[] = {
        {Layout::StockPositions, 0, COrderReportDlg::IDC_PAGE_POSITIONS, 26, 3,
         {{{0, 0, 0, 2}, u"商品"_qs}, {{0, 0, 2, 1}, QString()}, {{3, 13, 2, 1}, u"現股"_qs},
          {{4, 4, 0, 1}, u"委"_qs}, {{4, 5, 1, 1}, u" 買 "_qs}, {{8, 9, 1, 1}, u"委託凈額"_qs},
          {{12, 12, 0, 2}, u"即時價位"_qs}, {{14, 19, 2, 1}, u"融資"_qs}, {{20, 25, 2, 1}, u"融券"_qs},
          {{25, 25, 0, 2}, u"今餘"_qs}}},
        {Layout::Profit, 0, COrderReportDlg::IDC_PAGE_PROFIT, 15, 3,
         {{{1, 3, 2, 1}, u"零股"_qs}, {{4, 5, 1, 1}, u"今餘"_qs}, {{4, 7, 2, 1}, u"現股"_qs},
          {{6, 6, 0, 2}, u"平均成本"_qs}, {{11, 13, 2, 1}, u"融券"_qs}, {{14, 14, 0, 2}, u"幣別"_qs}}},
        {Layout::FuturesPositions, 1, COrderReportDlg::IDC_PAGE_POSITIONS, 17, 2,
         {{{0, 0, 0, 2}, u"商品"_qs}, {{1, 2, 1, 1}, u"昨日留倉"_qs}, {{7, 7, 0, 2}, u"本日了結"_qs},
          {{8, 9, 1, 1}, u"目前留倉"_qs}, {{13, 14, 1, 1}, u"價差"_qs}, {{16, 16, 0, 2}, u"幣別"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        // The account comes before the page because its kind decides the layout: the same
        // positions page is StockPositions for account 0 and FuturesPositions for account 1.
        window->accountCombo().setCurrentIndex(c.account);
        window->OnAccountSelect();
        page(c.page);
        ASSERT_EQ(window->positionLayout(), c.layout);
        basic::KtListCtrl& l = list();
        // The closing column follows the real ones, so its index equals their number: with 26
        // columns, 0 to 25, it is column 26 and 10 pixels wide.
        EXPECT_EQ(l.GetColumnCount(), c.columns + 1) << "one closing column";
        EXPECT_EQ(l.header().GetItemWidth(c.columns), 10);
        EXPECT_EQ(l.header().height(), 80);
        const int records = static_cast<int>(l.header().GetCount());
        for (const auto& [want, text] : c.cells) {
            bool found = false;
            for (int i = 0; i < records && !found; ++i) {
                const basic::_WNHITEM& record = *l.header().GetAt(i);
                const DrawnCell d = drawn(l, record, c.bands);
                // Only columns and lowest band identify a cell. The height is compared afterwards,
                // so a cell of the wrong height is reported as such and not as missing.
                if (d.firstColumn != want.firstColumn || d.lastColumn != want.lastColumn || d.band != want.band)
                    continue;
                found = true;
                EXPECT_EQ(d.bands, want.bands) << want.firstColumn << "-" << want.lastColumn;
                // A record whose column is also its first column shows that column's own title,
                // which is kept as the item text. Any other record is a group cell and carries its
                // own caption.
                const bool own = record.column == record.firstColumn;
                EXPECT_EQ(own ? l.header().GetItemText(record.column) : basic::KtHeaderCtrl::captionOf(record), text);
                EXPECT_EQ(record.topColor, 0xFFFFFFu);
                EXPECT_EQ(record.bottomColor, 0xEEEEEEu);
            }
            EXPECT_TRUE(found) << "no cell over columns " << want.firstColumn << "-" << want.lastColumn << " in band "
                               << want.band;
        }
    }
    // The profit header leaves the band above the currency empty.
    window->accountCombo().setCurrentIndex(0);
    window->OnAccountSelect();
    page(COrderReportDlg::IDC_PAGE_PROFIT);
    for (int i = 0; i < static_cast<int>(list().header().GetCount()); ++i) {
        const DrawnCell d = drawn(list(), *list().header().GetAt(i), 3);
        EXPECT_FALSE(d.lastColumn == 14 && d.band == 2);
    }
}

// Every header cell is named in each language, English too (only the blank corners above the
// symbol and currency columns stay empty), and every group caption fits over its columns:
// "Margin" over three narrow columns is not cut.
TEST_F(StockPositions, EveryHeaderCellIsNamedAndEveryGroupCaptionFitsInEachLanguage)
{
    account('F', "F001", "7654321");
    // One position gives the stock account's pages a row, so the pictures taken below show more
    // than headers.
    stock("2330").BuyStockBalanceToday = 1000;
    const struct {
        int account, page;
    } pages[] = {{0, COrderReportDlg::IDC_PAGE_PROFIT}, {0, COrderReportDlg::IDC_PAGE_POSITIONS},
                 {1, COrderReportDlg::IDC_PAGE_POSITIONS}};
    for (const char* language : {"1033", "2052", "1028"}) {
        // The window is opened after the language is switched and reset before this object leaves
        // its scope, so each pass builds and destroys its window under one language.
        const ordaxistest::ScopedUiLanguage scoped(language);
        open();
        // Counts the group captions measured over the three pages. Without the minimum checked
        // after the loop, a header that had lost its groups would pass unnoticed.
        int groups = 0;
        for (const auto& p : pages) {
            window->accountCombo().setCurrentIndex(p.account);
            window->OnAccountSelect();
            page(p.page);
            basic::KtHeaderCtrl& header = list().header();
            const QFontMetrics metrics(header.font());
            for (int i = 0; i < static_cast<int>(header.GetCount()); ++i) {
                const basic::_WNHITEM& record = *header.GetAt(i);
                const QString caption = basic::KtHeaderCtrl::captionOf(record);
                const bool own = record.column == record.firstColumn;
                // A blank cell is accepted only in band 2, over the single column 0 or 14. The
                // futures header has just bands 0 and 1, so there any blank cell fails.
                if ((own ? header.GetItemText(record.column) : caption).isEmpty()) {
                    const DrawnCell d = drawn(list(), record, p.account == 1 ? 2 : 3);
                    EXPECT_TRUE(d.band == 2 && d.firstColumn == d.lastColumn && (d.firstColumn == 0 || d.firstColumn == 14))
                        << language << " page " << p.page << ": columns " << d.firstColumn << "-" << d.lastColumn
                        << " band " << d.band << " unnamed";
                }
                // Own titles need a name but are not measured; the width check is for group
                // captions alone.
                if (own || caption.isEmpty())
                    continue;
                ++groups;
                // The inset is taken off twice, once for each side, leaving the width the text
                // really has.
                EXPECT_GE(header.RecordRect(record).width() - 2 * basic::KtHeaderCtrl::kRecordTextInset,
                          metrics.horizontalAdvance(caption))
                    << language << " page " << p.page << " " << caption.toStdString();
            }
        }
        EXPECT_GE(groups, 6) << language;
        // 1028 takes no picture in this test, so the choice of file name has just 1033 and 2052 to
        // tell apart.
        if (std::string(language) != "1028") {
            window->accountCombo().setCurrentIndex(0);
            window->OnAccountSelect();
            page(COrderReportDlg::IDC_PAGE_PROFIT);
            shot(std::string(language) == "1033" ? "position_profit_1033.png" : "position_profit_2052.png");
        }
        window.reset();
    }
}

// Quantities are stored in shares and shown in lots. A cell becomes a button when lots remain
// after the pending closing orders: 5 lots with 2 pending sale keep the button, 1 lot with 5
// pending does not.
TEST_F(StockPositions, StockRowsDivideByTheirLotUnitAndPutButtonsWhereAPositionCanBeClosed)
{
    auto& gold = stock("AU01");
    gold.StockBalanceYesterday = 50;   // 5 lots of 10
    auto& emerging = stock("6666");
    emerging.StockBalanceYesterday = 5000;
    emerging.StockTrustSell = 2000;    // 5 - 2 lots of 1000
    auto& cash = stock("2330");
    cash.BuyStockBalanceToday = 1500;
    cash.StockBalanceToday = 1500;
    cash.BitsBalanceToday = 300;
    cash.StockTrustBuy = 3000;
    cash.StockTrustSell = 5000;
    // Columns 14 to 19 are margin, 20 to 25 short. The short lot of yesterday is used up by the
    // pending buy, 1 - 1 = 0, so column 20 has no button, while the 3 matched lots leave one in
    // column 24.
    auto& margin = stock("1101");
    margin.FinaBalanceYesterday = 2000;
    margin.FinaMatchBuy = 1000;
    margin.SecuBalanceYesterday = 1000;
    margin.SecuTrustBuy = 1000;   // nothing left to close
    margin.SecuMatchSell = 3000;
    // Same symbol and same first account part as the cash position, different account number: rows
    // must be chosen by the whole account, not by symbol.
    auto& otherAccount = stock("2330", "9A95", "0099999");
    otherAccount.StockBalanceToday = 1000;
    open();
    market().price(u"2330", 4, 0);   // not registered yet: set after the page registers
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    // No quote is sent after this, so the 590.50 expected below has to be read by the rebuild
    // itself.
    market().price(u"2330", 4, 590.5);
    page(COrderReportDlg::IDC_PAGE_POSITIONS);   // rebuilt with the price

    ASSERT_EQ(list().GetItemCount(), 4) << "the other account's position is not shown";
    // New stock rows go on top.
    auto rowOf = [&](const void* r) {
        // Rows are matched by address: positionRecord returns the very record that stock() handed
        // out, so the test can go on changing it through its reference. -1 means the record is not
        // shown.
        for (int row = 0; row < list().GetItemCount(); ++row)
            if (window->positionRecord(row) == r)
                return row;
        return -1;
    };
    // Records were added as gold, emerging, cash, margin. Each new row goes to the top, so the
    // last one added is row 0 and the first is row 3.
    EXPECT_EQ(rowOf(&margin), 0);
    EXPECT_EQ(rowOf(&gold), 3);

    const int g = rowOf(&gold), e = rowOf(&emerging), c = rowOf(&cash), m = rowOf(&margin);
    EXPECT_EQ(cell(g, 0), u"AU01 Demo Gold"_qs);
    EXPECT_EQ(cell(g, 3), "5") << "gold divides by 10";
    EXPECT_EQ(cell(e, 3), "5") << "other symbols of sub exchange 4 divide by 1000";
    EXPECT_TRUE(flags(e, 3) & basic::cellflag::Button) << "5 - 2 lots left";

    EXPECT_EQ(cell(c, 10), "1") << "1500 shares are one lot";
    // 590.5 x 1500 = 885,750. Multiplying the lot shown in column 10 instead would give 590,500.
    EXPECT_EQ(cell(c, 13), "885,750") << "the value uses all 1500 shares";
    EXPECT_EQ(cell(c, 12), "590.50");
    // The odd-lot quantity stays in shares and is not divided by the unit; its value is 300 x
    // 590.5 = 177,150.
    EXPECT_EQ(cell(c, 1), "300");
    EXPECT_EQ(cell(c, 2), "177,150");
    EXPECT_TRUE(flags(c, 1) & basic::cellflag::Button);
    // The pending orders are netted and the result goes to one side: 3 - 5 = -2 leaves the buy
    // cell empty and puts 2 in the sell cell.
    EXPECT_EQ(cell(c, 8), "") << "pending buy 3 lots, sell 5 lots";
    EXPECT_EQ(cell(c, 9), "2");
    EXPECT_FALSE(flags(c, 10) & basic::cellflag::Button) << "1 lot bought, 5 pending sale";
    EXPECT_FALSE(flags(c, 11) & basic::cellflag::Button);

    EXPECT_EQ(cell(m, 12), "--") << "no price";
    EXPECT_EQ(cell(m, 13), "--");
    EXPECT_TRUE(flags(m, 14) & basic::cellflag::Button);
    EXPECT_TRUE(flags(m, 16) & basic::cellflag::Button);
    EXPECT_FALSE(flags(m, 20) & basic::cellflag::Button);
    EXPECT_TRUE(flags(m, 24) & basic::cellflag::Button);
    // These columns must not be buttons. Columns 1, 3, 10 and 11 are left out because the other
    // rows test them, and 14, 16, 20 and 24 were checked just above.
    for (int col : {0, 2, 4, 5, 6, 7, 8, 9, 12, 13, 15, 17, 18, 19, 21, 22, 23, 25})
        EXPECT_FALSE(flags(m, col) & basic::cellflag::Button) << col;

    // Equal pending quantities leave both net cells empty.
    cash.StockTrustSell = 3000;
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    EXPECT_EQ(cell(rowOf(&cash), 8), "");
    EXPECT_EQ(cell(rowOf(&cash), 9), "");
    shot("position_stock.png");
}

// Three records cover a loss, a gain below one unit of currency and a position without cost. The
// subtotals add up the texts of their column, so each agrees with the rows above it, and the grand
// total adds the subtotals.
TEST_F(StockPositions, TheProfitPageShowsRoundedProfitsAndAddsTheShownTextsInItsTotalsCells)
{
    auto& loss = stock("2330");
    loss.BuyStockBalanceToday = 1000;
    loss.StockMatchPrice = 602.3456;   // (590 - 602.3456) x 1000 = -12345.6
    auto& odd = stock("1101");
    odd.BitsBalanceToday = 3;
    odd.BitsMatchPrice = 40.2;         // (40.5 - 40.2) x 3 = 0.9 -> "1"
    // A short position gains when the price falls, so its profit is cost less price, the reverse
    // of the two cases above.
    odd.SecuBalanceToday = 2000;
    odd.SecuMatchPrice = 41;           // (41 - 40.5) x 2000 = 1000
    auto& flat = stock("AU01");
    flat.FinaBalanceToday = 20;
    flat.FinaMatchPrice = 0;           // no cost: "--"
    open();
    page(COrderReportDlg::IDC_PAGE_PROFIT);
    // Prices are set after the first build, which registers the symbols, and the second build
    // reads them.
    market().price(u"2330", 4, 590);
    market().price(u"1101", 5, 40.5);   // field 4 missing: field 5
    page(COrderReportDlg::IDC_PAGE_PROFIT);
    ASSERT_EQ(list().GetItemCount(), 3);
    // Newest on top again: the records were added as loss, odd, flat, which gives rows 2, 1 and 0.
    const int l = 2, o = 1, f = 0;
    EXPECT_EQ(window->positionRecord(l), &loss);
    EXPECT_EQ(cell(l, 7), "-12,346");
    EXPECT_EQ(cell(l, 4), "1");
    // The cost is rounded for display only. The profit in column 7 comes from the full 602.3456;
    // the rounded 602.35 would have given -12,350.
    EXPECT_EQ(cell(l, 6), "602.35");
    EXPECT_EQ(cell(l, 14), "--");
    EXPECT_EQ(cell(o, 3), "1");
    EXPECT_EQ(cell(o, 2), "40.20");
    EXPECT_EQ(cell(o, 13), "1,000");
    EXPECT_EQ(cell(f, 10), "--");
    EXPECT_EQ(cell(f, 8), "2");

    // The cast checks nothing, so this may be called only with ids whose control is a QLabel.
    auto label = [&](int id) { return static_cast<QLabel*>(window->control(id))->text(); };
    EXPECT_EQ(label(COrderReportDlg::IDC_TOTAL_ODD), "1") << "the shown, rounded text";
    EXPECT_EQ(label(COrderReportDlg::IDC_TOTAL_STOCK), "-12,346");
    // The one margin row shows "--" and adds nothing, and a sum of 0 is shown as "--" too.
    EXPECT_EQ(label(COrderReportDlg::IDC_TOTAL_MARGIN), "--") << "a total of 0";
    EXPECT_EQ(label(COrderReportDlg::IDC_TOTAL_SHORT), "1,000");
    // 1 - 12,346 + 1,000 = -11,345, the margin part counting as 0.
    EXPECT_EQ(label(COrderReportDlg::IDC_GRAND_TOTAL), "-11,345");

    // The totals cells sit under their columns, 30 pixels high, the second row 40 under that.
    window->show();
    basic::KtHeaderCtrl& header = list().header();
    auto columnLeft = [&](int c) { return header.mapTo(window.get(), header.GetItemRect(c).topLeft()).x(); };
    auto columnRight = [&](int c) { return columnLeft(c) + header.GetItemWidth(c); };
    // QRect::bottom() is the last pixel inside the rectangle, so one more gives the first pixel
    // below the list. The two totals rows take 30 + 40 of the 100 pixels left there.
    const int listBottom = list().geometry().bottom() + 1;
    EXPECT_EQ(listBottom, window->height() - 100);
    struct Place {
        int id, first, last, top, height;
    } places[] = {
        {COrderReportDlg::IDC_TOTAL_BLANK, 0, 0, 0, 30},      {COrderReportDlg::IDC_TOTAL_ODD_TEXT, 1, 2, 0, 30},
        {COrderReportDlg::IDC_TOTAL_ODD, 3, 3, 0, 30},        {COrderReportDlg::IDC_TOTAL_STOCK_TEXT, 4, 6, 0, 30},
        {COrderReportDlg::IDC_TOTAL_STOCK, 7, 7, 0, 30},      {COrderReportDlg::IDC_TOTAL_MARGIN_TEXT, 8, 9, 0, 30},
        {COrderReportDlg::IDC_TOTAL_MARGIN, 10, 10, 0, 30},   {COrderReportDlg::IDC_TOTAL_SHORT_TEXT, 11, 12, 0, 30},
        {COrderReportDlg::IDC_TOTAL_SHORT, 13, 13, 0, 30},    {COrderReportDlg::IDC_EXPORT, 0, 0, 30, 40},
        {COrderReportDlg::IDC_GRAND_TOTAL_TEXT, 1, 7, 30, 40}, {COrderReportDlg::IDC_GRAND_TOTAL, 8, 13, 30, 40},
    };
    // Cells and header are both mapped to window coordinates, so they compare directly even when
    // their parent widgets differ.
    auto onWindow = [&](int id) {
        const QWidget* w = window->control(id);
        return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    };
    // The expected place is worked out from the header at every call, so the same check serves
    // before and after scrolling. The width runs from the left edge of the first column to the
    // right edge of the last.
    const auto underColumns = [&](const Place& p) {
        return QRect(columnLeft(p.first), list().geometry().bottom() + 1 + p.top, columnRight(p.last) - columnLeft(p.first), p.height);
    };
    const auto placedUnderColumns = [&] {
        for (const Place& p : places) {
            EXPECT_EQ(onWindow(p.id), underColumns(p)) << p.id;
            EXPECT_TRUE(window->control(p.id)->isVisible()) << p.id;
        }
    };
    placedUnderColumns();
    // The end cell fills what is left between column 13 and the list's right edge, so its width is
    // not fixed like a column's.
    const QRect end = onWindow(COrderReportDlg::IDC_TOTAL_END);
    EXPECT_EQ(end.left(), columnRight(13));
    EXPECT_EQ(end.right(), list().geometry().right());
    shot("position_profit.png");

    // In a window narrower than the columns the row scrolls with the list: the short subtotal
    // comes into view under its column, and no cell runs under the window's edge meanwhile.
    window->resize(700, 400);
    // Without a scroll range the checks below would prove nothing, so the test stops here if the
    // columns still fit.
    ASSERT_GT(list().horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(captioncheck::clippedCaptions(*window), std::vector<std::string>());
    list().horizontalScrollBar()->setValue(list().horizontalScrollBar()->maximum());
    // The cells may move only once events are processed, hence the wait. The call after it repeats
    // the comparison cell by cell, so that a failure names the control.
    EXPECT_TRUE(platform::testing::pumpUntil([&] {
        return std::all_of(std::begin(places), std::end(places), [&](const Place& p) { return onWindow(p.id) == underColumns(p); });
    })) << "the totals follow the list's scroll";
    placedUnderColumns();
    // Scrolled to the end, column 13 must lie wholly inside the list. Its right edge is one past
    // its last pixel, so it is compared with right() + 1.
    EXPECT_GE(columnLeft(13), list().geometry().left());
    EXPECT_LE(columnRight(13), list().geometry().right() + 1);
    EXPECT_EQ(onWindow(COrderReportDlg::IDC_TOTAL_END).right(), list().geometry().right());
    EXPECT_EQ(captioncheck::clippedCaptions(*window), std::vector<std::string>());
    shot("position_profit_narrow_scrolled.png");

    // The other pages hide the totals.
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    EXPECT_FALSE(window->control(COrderReportDlg::IDC_GRAND_TOTAL)->isVisible());
    EXPECT_TRUE(window->control(COrderReportDlg::IDC_NOTES)->isVisible());
}

// Setting a price only stores it in the market; quote() then announces one registration, and just
// the rows of that record are rewritten.
TEST_F(StockPositions, AQuoteRewritesOnlyTheRowsOfItsRecord)
{
    auto& a = stock("2330");
    a.StockBalanceToday = 2000;
    a.BuyStockBalanceToday = 2000;
    a.StockMatchPrice = 580;
    auto& b = stock("1101");
    b.StockBalanceToday = 1000;
    b.BuyStockBalanceToday = 1000;
    b.StockMatchPrice = 40;
    open();
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    // The test does not rely on the row order here: it finds one record and takes the other row
    // for the second.
    const int rowA = window->positionRecord(0) == &a ? 0 : 1, rowB = 1 - rowA;
    EXPECT_EQ(cell(rowA, 12), "--");

    market().price(u"2330", 4, 590);
    market().price(u"1101", 4, 41);   // changed, but no quote of it arrives
    quote(market().registrationOf(u"2330"));
    EXPECT_EQ(cell(rowA, 12), "590.00");
    EXPECT_EQ(cell(rowA, 13), "1,180,000");
    EXPECT_EQ(a.lastPrice, 590);
    EXPECT_EQ(cell(rowB, 12), "--") << "another record's row is left alone";

    // On the profit page the row's profit and the totals follow the quote.
    page(COrderReportDlg::IDC_PAGE_PROFIT);
    const int profitA = window->positionRecord(0) == &a ? 0 : 1;
    // (590 - 580) x 2,000 = 20,000. The quote at 575 then gives (575 - 580) x 2,000 = -10,000 in
    // the same row.
    EXPECT_EQ(cell(profitA, 7), "20,000");
    market().price(u"2330", 4, 575);
    quote(market().registrationOf(u"2330"));
    EXPECT_EQ(cell(profitA, 7), "-10,000");
    // Changing to the profit page rebuilt every row, so 1101 has now picked up its 41, for which
    // no quote was sent: (41 - 40) x 1,000 = 1,000, and -10,000 + 1,000 = -9,000.
    EXPECT_EQ(static_cast<QLabel*>(window->control(COrderReportDlg::IDC_TOTAL_STOCK))->text(), "-9,000");

    // The reports page closes every registration.
    page(COrderReportDlg::IDC_PAGE_REPORTS);
    // A handle of 0 means not registered, and it must be cleared both in the records and in the
    // market.
    EXPECT_EQ(a.hQuote, 0);
    EXPECT_EQ(b.hQuote, 0);
    EXPECT_EQ(market().registrationOf(u"2330"), 0);
}

// A futures account with two contracts on either side of a fixed server time: FXN6 ends after it
// and FXD5 before it. Expiry is therefore tested without depending on the day the test runs.
class FuturesPositions : public PositionTest {
protected:
    void SetUp() override
    {
        PositionTest::SetUp();
        account('F', "F001", "7654321");
        // The last two numbers are the decimals, 1, and the multiplier, 50, by which the profit in
        // money is reckoned.
        Symbol near{2, 0, u"FXN6", u"Demo Index Jun", u"NTD", 1, 1, 50};
        near.lastDay = 1'900'000'000;   // 2030
        market().add(near);
        Symbol old{2, 0, u"FXD5", u"Demo Index Dec", u"", 1, 1, 50};
        old.lastDay = 1'700'000'000;    // 2023
        market().add(old);
        market().serverTime = 1'800'000'000;   // 2027
    }
};

TEST_F(FuturesPositions, ProfitsAreColouredByTheirSignAndShowDoubleOrderZeroHidesLegsAndExpiredContracts)
{
    auto& longs = futures("FXN6");
    longs.MatchLongPrice = 100.5;
    longs.OILongToday = 2;
    longs.MatchLong = 2;
    auto& expired = futures("FXD5");
    expired.OIShortToday = 1;
    expired.MatchShortPrice = 90;
    // A second record of the same contract. Its serno and mttype mark it as a leg, which is what
    // sets it apart from the plain position when legs are hidden.
    auto& leg = futures("FXN6");
    leg.serno = 7;
    leg.mttype = '1';
    leg.OILongToday = 1;
    leg.MatchLongPrice = 99;
    open();
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    ASSERT_EQ(window->positionLayout(), Layout::FuturesPositions);
    ASSERT_EQ(list().GetItemCount(), 3) << "ShowDoubleOrder absent: everything shown";
    EXPECT_EQ(window->positionRecord(0), &longs) << "futures rows are appended";
    EXPECT_EQ(cell(0, 15), "--") << "no price yet";
    EXPECT_EQ(leg.groupHead, 1);

    market().price(u"FXN6", 53, 101);
    quote(market().registrationOf(u"FXN6"));
    EXPECT_EQ(cell(0, 10), "101.0");
    // Column 10 uses the contract's one decimal. Column 13 is the difference per unit, 101 -
    // 100.5, and column 15 multiplies it by lots and multiplier.
    EXPECT_EQ(cell(0, 13), "0.50");
    // Colours are stored as blue, green, red from the high byte down, so 0x0000FF is red.
    EXPECT_EQ(textColour(0, 13), 0x0000FFu);
    EXPECT_EQ(cell(0, 15), "50.00") << "(101 - 100.5) x 2 x 50";
    EXPECT_EQ(textColour(0, 15), 0x0000FFu) << "red above 0";
    EXPECT_EQ(cell(0, 11), "100.50");
    EXPECT_EQ(cell(0, 8), "2");
    EXPECT_TRUE(flags(0, 8) & basic::cellflag::Button);
    EXPECT_FALSE(flags(0, 9) & basic::cellflag::Button);
    EXPECT_EQ(cell(0, 16), "NTD");
    EXPECT_EQ(cell(1, 16), "--");
    shot("position_futures.png");

    market().price(u"FXN6", 53, 100);
    quote(market().registrationOf(u"FXN6"));
    EXPECT_EQ(cell(0, 15), "-50.00");
    EXPECT_EQ(textColour(0, 15), 0x009900u) << "green below 0";
    // The price now equals the cost. The difference is a true 0.00, but a profit of 0 is shown as
    // "--", as it is when there is no price.
    market().price(u"FXN6", 53, 100.5);
    quote(market().registrationOf(u"FXN6"));
    EXPECT_EQ(cell(0, 13), "0.00");
    EXPECT_EQ(textColour(0, 13), platform::CLR_NONE) << "the default colour at 0";
    EXPECT_EQ(cell(0, 15), "--");
    // A price missing in one field can be taken from another, as the stock pages do from 4 to 5,
    // so all three fields are cleared to leave no price at all.
    market().price(u"FXN6", 53, 0);
    market().price(u"FXN6", 4, 0);
    market().price(u"FXN6", 5, 0);
    quote(market().registrationOf(u"FXN6"));
    EXPECT_EQ(cell(0, 15), "--") << "price 0";

    // The setting is read when the page is rebuilt. With 0 the leg goes for its mttype and serno,
    // and FXD5 because its last day lies before the server time.
    KtRegistry(u"Order\\Link").WriteInt(u"ShowDoubleOrder", 0);
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    ASSERT_EQ(list().GetItemCount(), 1) << "the leg and the expired contract go";
    EXPECT_EQ(window->positionRecord(0), &longs);
}

TEST_F(FuturesPositions, AnAccountOfBothKindsGetsNoLivePricesOnThePositionsPage)
{
    // The 'F' account of SetUp is replaced by one of kind 'M' with the same numbers, so the
    // futures position still belongs to it.
    control->kernel().AccountList.RemoveAll(true);
    account('M', "F001", "7654321");
    auto& longs = futures("FXN6");
    longs.MatchLongPrice = 100.5;
    longs.OILongToday = 2;
    open();
    // The combo keeps the market as an int, so the letter is converted before the lookup.
    window->marketCombo().setCurrentIndex(window->marketCombo().findData(QVariant(int('T'))));
    window->OnMarketSelect();
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    ASSERT_EQ(list().GetItemCount(), 1);
    market().price(u"FXN6", 53, 101);
    quote(market().registrationOf(u"FXN6"));
    // The same price and quote put 101.0 in this cell for the 'F' account of the test above. Here
    // the cell stays empty and does not even get the "--" of a missing price.
    EXPECT_EQ(cell(0, 10), "") << "not updated for an 'M' account";
}

} // namespace
} // namespace positiontest
