// The price-ladder window against the demo servers: a contract from the picker and from the
// shortcut list, the ladder on its last price (also over a tick table of two ticks, following
// the demo's walk across them, and with the fixed depth), the quantity and limit rules, sends
// and cancels at a row and in bulk of the selected account only, the keys, the working orders
// beside the prices and the position field, whole captions in three languages; screenshots of
// both sizes with the picker and the shortcut list.
#include "ordaxis/foreign/tests/foreign_fixture.h"
#include "ordaxis/core/tests/sent_orders.h"
#include "ordaxis/foreign/tests/caption_room.h"

#include "basic/controls/quick_listctrl.h"
#include "ordaxis/core/quick_info.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/foreign/dlg_trade.h"
#include "ordaxis/foreign/futures_order_dlg.h"
#include "ordaxis/foreign/goods_info.h"

#include "platform/appdata.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>

namespace foreigntest {

using ordaxis::CDlgTrade;
using ordaxis::CFuturesOrderDlg;
using ordaxis::CGoodsInfo;
using ordaxis::tagORDERREPORT;

class LadderWindow : public ForeignTicket {
protected:
    std::unique_ptr<CFuturesOrderDlg> open(bool normal = true)
    {
        auto w = std::make_unique<CFuturesOrderDlg>(*control, normal);
        return w;
    }
    // Picks a contract through the picker, as a double click in its list does.
    void pick(CFuturesOrderDlg& w, const QString& className, const QString& code)
    {
        w.TogglePicker();
        CGoodsInfo* p = w.picker();
        ASSERT_NE(p, nullptr);
        p->setActiveFlag(true);   // the notice counts only while the picker is active
        const QList<QTreeWidgetItem*> found = p->tree()->findItems(className, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        p->tree()->setCurrentItem(found.front());
        ASSERT_TRUE(pump([&] { return p->list()->topLevelItemCount() == 1 && p->list()->topLevelItem(0)->text(0) == code; }));
        p->list()->setCurrentItem(p->list()->topLevelItem(0));
        p->OnSymbolDblClk();
        ASSERT_TRUE(pump([&] { return w.rowPrices().size() == 101u; }));
    }
    static QString cell(const CFuturesOrderDlg& w, int row, int column)
    {
        const basic::QuickListCtrl& l = *w.ladder();
        if (column == 2)
            return l.centerTexts().at(std::size_t(row));
        const auto& side = column == 0 ? l.leftTexts() : l.rightTexts();
        return std::size_t(row) < side.size() ? side[std::size_t(row)] : QString();
    }
    // The row showing a price text, -1 when none does, and the order summary (column 0) beside
    // it, nothing when no row shows the price (the ladder follows the quote, so prices move).
    static int rowOf(const CFuturesOrderDlg& w, const QString& price)
    {
        const std::vector<QString>& texts = w.ladder()->centerTexts();
        const auto found = std::find(texts.begin(), texts.end(), price);
        return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
    }
    static std::optional<QString> summaryAt(const CFuturesOrderDlg& w, const QString& price)
    {
        const int row = rowOf(w, price);
        return row < 0 ? std::nullopt : std::optional(cell(w, row, 0));
    }
    // Sends at a row through the confirmation and returns the row's price text.
    QString sendConfirmed(CFuturesOrderDlg& w, bool buy, int row, int quantity)
    {
        const QString price = cell(w, row, 2);
        w.edit(CFuturesOrderDlg::IDC_QUANTITY)->setText(QString::number(quantity));
        w.onCellClick(row, buy ? CFuturesOrderDlg::kBuy : CFuturesOrderDlg::kSell);
        confirmForeign();
        return price;
    }
    // The key numbers of the cancels the order server received.
    std::vector<std::string> cancelledKeys() const
    {
        std::vector<std::string> keys;
        for (const std::string& b : sim->receivedBodies())
            if (b.rfind("1=1;", 0) == 0 && b.find(";6=D;") != std::string::npos)
                keys.push_back(tagsOf(b)[9]);
        return keys;
    }
};

TEST_F(LadderWindow, APickedContractGetsItsLadderAndTheQuantityKeepsToTheLimit)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf16(u"國際期貨下單"));
    EXPECT_EQ(w->accounts()->currentText(), QStringLiteral("F000000-9805678"));
    EXPECT_FALSE(w->ladder()->isEnabled());
    EXPECT_FALSE(w->tradeTypes()->isEnabled());
    // The hand-count limit is 1 at first: a preset above it gives the limit.
    EXPECT_EQ(w->handLimit(), 1);
    w->button(CFuturesOrderDlg::IDC_QTY_5)->click();
    EXPECT_EQ(w->edit(CFuturesOrderDlg::IDC_QUANTITY)->text(), QStringLiteral("1"));
    w->edit(CFuturesOrderDlg::IDC_LIMIT)->setText(QStringLiteral("10000"));
    EXPECT_EQ(texts().back(), w->text(CFuturesOrderDlg::kRange).toStdU16String());
    EXPECT_EQ(w->edit(CFuturesOrderDlg::IDC_LIMIT)->text(), QStringLiteral("9999"));
    EXPECT_EQ(w->handLimit(), 9999);
    w->edit(CFuturesOrderDlg::IDC_LIMIT)->setText(QStringLiteral("20"));
    w->button(CFuturesOrderDlg::IDC_QTY_100)->click();
    EXPECT_EQ(w->edit(CFuturesOrderDlg::IDC_QUANTITY)->text(), QStringLiteral("20"));
    w->edit(CFuturesOrderDlg::IDC_QUANTITY)->setText(QStringLiteral("35"));   // above the limit: silently 20
    EXPECT_EQ(w->edit(CFuturesOrderDlg::IDC_QUANTITY)->text(), QStringLiteral("20"));
    w->StepQuantity(1);
    EXPECT_EQ(w->edit(CFuturesOrderDlg::IDC_QUANTITY)->text(), QStringLiteral("20"));
    w->edit(CFuturesOrderDlg::IDC_QUANTITY)->setText(QStringLiteral("1"));
    w->StepQuantity(-1);
    EXPECT_EQ(w->edit(CFuturesOrderDlg::IDC_QUANTITY)->text(), QStringLiteral("1"));

    // The picker sits beside the window, 25 pixels lower, its right edge 5 pixels to the left.
    w->move(900, 100);
    pick(*w, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    CGoodsInfo* p = w->picker();
    EXPECT_TRUE(p->isHidden());   // the double click hides it
    EXPECT_EQ(w->button(CFuturesOrderDlg::IDC_PICKER)->text(), QStringLiteral("<<"));
    w->TogglePicker();
    EXPECT_EQ(p->frameGeometry().right() + 1, w->frameGeometry().left() - 5);
    EXPECT_EQ(p->y(), w->frameGeometry().top() + 25);
    // A class notice while the picker is inactive leaves its list.
    QApplication::setActiveWindow(w.get());   // the user works in the window, not in the picker
    ASSERT_TRUE(pump([&] { return !p->activeFlag(); }));
    const QList<QTreeWidgetItem*> rates =
        p->tree()->findItems(QStringLiteral("Interest Rate Futures"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(rates.size(), 1);
    p->tree()->setCurrentItem(rates.front());
    pump([] { return false; }, 500);
    EXPECT_EQ(p->list()->topLevelItem(0)->text(0), QStringLiteral("OEI2612"));
    w->TogglePicker();

    EXPECT_EQ(w->label(CFuturesOrderDlg::IDC_CODE)->text(), QStringLiteral("OEI2612"));
    EXPECT_TRUE(w->ladder()->isEnabled());
    EXPECT_EQ(w->tradeTypes()->currentText(), w->text(CFuturesOrderDlg::kOpen));
    EXPECT_EQ(w->conditions()->currentText(), QStringLiteral("ROD"));
    // The ladder: the last price on row 50, a quarter point a row, rows 32 pixels.
    const std::vector<double>& rows = w->rowPrices();
    EXPECT_EQ(rows[50], w->lastPrice());
    EXPECT_DOUBLE_EQ(rows[49], w->lastPrice() + 0.25);
    EXPECT_DOUBLE_EQ(rows[0], w->lastPrice() + 12.5);
    EXPECT_NEAR(rows[100], w->lastPrice() - 12.5, 1e-9);
    EXPECT_EQ(w->ladder()->m_strCaption, cell(*w, 50, 2));
    EXPECT_EQ(w->selectionMark(), 50);
    EXPECT_EQ(w->ladder()->rowHeight(), 32);
    const int width = w->ladder()->contentsRect().width() - w->ladder()->verticalScrollBar()->sizeHint().width();
    const int expected[6] = {width * 4 / 20, width * 3 / 20, width * 5 / 20, width * 3 / 20, width * 4 / 20,
                             width / 20 - 1};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(w->ladder()->header().GetItemWidth(c), expected[c]) << c;
    const QImage image = w->ladder()->grab().toImage();
    const QRect buyCell = w->ladder()->GetSubItemRect(52, 1);
    EXPECT_EQ(QColor(image.pixel(buyCell.center() + w->ladder()->viewport()->pos())), QColor(198, 216, 240));
    const QRect sellCell = w->ladder()->GetSubItemRect(52, 3);
    EXPECT_EQ(QColor(image.pixel(sellCell.center() + w->ladder()->viewport()->pos())), QColor(255, 204, 255));

    // Line up and down move the mark; past the top the ladder shifts and the old top is on row 50.
    const double top = rows[0];
    w->fixedBox()->setChecked(true);
    w->LineUp();
    EXPECT_EQ(w->selectionMark(), 49);
    EXPECT_FALSE(w->fixedBox()->isChecked());
    while (w->selectionMark() > 0)
        w->LineUp();
    w->LineUp();
    EXPECT_EQ(w->selectionMark(), 49);
    EXPECT_EQ(w->rowPrices()[50], top);
    // 249 centres again; the wheel's messages move the mark.
    w->button(CFuturesOrderDlg::IDC_LATEST)->click();
    EXPECT_EQ(w->rowPrices()[50], w->lastPrice());
    platform::sendMessage(w->messageWindow(), CFuturesOrderDlg::WM_LINE_DOWN, 0, 0);
    EXPECT_EQ(w->selectionMark(), 51);
    platform::sendMessage(w->messageWindow(), CFuturesOrderDlg::WM_LINE_UP, 0, 0);
    EXPECT_EQ(w->selectionMark(), 50);
    shoot(w.get(), QStringLiteral("ladder-325.png"));
}

TEST_F(LadderWindow, ARowSendsAtItsPriceThroughOneConfirmation)
{
    auto w = open();
    pick(*w, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    w->edit(CFuturesOrderDlg::IDC_LIMIT)->setText(QStringLiteral("10"));
    w->edit(CFuturesOrderDlg::IDC_QUANTITY)->setText(QStringLiteral("3"));
    // A buy at a row: one confirmation with the row's price text and value.
    const int row = 90;
    const double price = w->rowPrices()[row];
    w->onCellClick(row, CFuturesOrderDlg::kBuy);
    ASSERT_NE(confirmation(), nullptr);
    EXPECT_EQ(w->record().Price.view(), platform::toNarrow(cell(*w, row, 2).toStdU16String()));
    EXPECT_EQ(w->record().PriceValue, price);
    EXPECT_EQ(w->record().BuySell, 'B');
    EXPECT_EQ(w->record().Qty, 3);
    EXPECT_EQ(w->record().Fordt.view(), "ROD");
    EXPECT_EQ(w->record().Account.view(), "9805678");
    // A second click while the confirmation is open gets the control's text 44, no second form.
    const std::size_t boxesBefore = boxes.calls().size();
    w->onCellClick(row, CFuturesOrderDlg::kSell);
    ASSERT_EQ(boxes.calls().size(), boxesBefore + 1);
    EXPECT_EQ(boxes.calls().back().text, u"請確認委託書後才可再次下單！");
    EXPECT_EQ(control->openConfirmations(), 1u);
    // An empty quantity is refused before any confirmation.
    w->edit(CFuturesOrderDlg::IDC_QUANTITY)->clear();
    w->onCellClick(row, CFuturesOrderDlg::kBuy);
    EXPECT_EQ(boxes.calls().back().text, w->text(CFuturesOrderDlg::kIncomplete).toStdU16String());
    shoot(w.get(), QStringLiteral("ladder-orders-325.png"));
}

TEST_F(LadderWindow, TheArrowKeysSendAtTheLastPriceAndAFillShowsThePosition)
{
    auto w = open();
    pick(*w, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    w->edit(CFuturesOrderDlg::IDC_LIMIT)->setText(QStringLiteral("5"));
    w->edit(CFuturesOrderDlg::IDC_QUANTITY)->setText(QStringLiteral("2"));
    // Nothing while the focus is in the quantity.
    w->show();
    QApplication::setActiveWindow(w.get());
    w->edit(CFuturesOrderDlg::IDC_QUANTITY)->setFocus();
    ASSERT_TRUE(pump([&] { return w->edit(CFuturesOrderDlg::IDC_QUANTITY)->hasFocus(); }));
    platform::sendMessage(w->messageWindow(), ordaxis::WM_COMMAND, 37, 0);
    EXPECT_EQ(confirmation(), nullptr);
    w->ladder()->setFocus();
    platform::sendMessage(w->messageWindow(), ordaxis::WM_COMMAND, 37, 0);
    ASSERT_NE(confirmation(), nullptr);
    EXPECT_EQ(w->record().PriceValue, w->lastPrice());
    EXPECT_EQ(w->record().BuySell, 'B');
    char priceSent[32];
    std::snprintf(priceSent, sizeof priceSent, "%.2f", w->record().PriceValue);
    ASSERT_NO_FATAL_FAILURE(confirmForeign());
    ASSERT_TRUE(pump([&] { return control->kernel().ReportRowsS.GetCount() == 1; }));
    sim->setPrice("OEI2612", 1000);   // the order server's price falls under the buy: filled
    ASSERT_TRUE(pump([&] { return w->edit(CFuturesOrderDlg::IDC_POSITION)->text() == QStringLiteral("B2"); }));
    EXPECT_TRUE(ordaxistest::sentOrdersMatch(*sim, "sent_orders/foreign_ladder.txt",
                                             {{priceSent, "<last price>"}}));
}

TEST_F(LadderWindow, ConfirmedOrdersShowBesideTheirPricesUntilTheCancelsTakeThemAway)
{
    auto w = open();
    pick(*w, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    w->edit(CFuturesOrderDlg::IDC_LIMIT)->setText(QStringLiteral("10"));
    // The order server trades at the ladder's last price: buys below it and sells above it rest.
    sim->setPrice("OEI2612", w->lastPrice());
    const auto shows = [&](const QString& price, const QString& summary) {
        return pump([&] { return summaryAt(*w, price) == summary; });
    };
    const QString buy = sendConfirmed(*w, true, 60, 3);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shows(buy, QStringLiteral("B  0  W 3"))) << summaryAt(*w, buy).value_or(QStringLiteral("off the ladder")).toStdString();
    EXPECT_EQ(cell(*w, rowOf(*w, buy), 4), QStringLiteral("ROD"));
    // Rows counted from the buy's, as the ladder may have moved since.
    const QString sell = sendConfirmed(*w, false, rowOf(*w, buy) - 20, 2);
    ASSERT_FALSE(HasFatalFailure());
    const QString lowBuy = sendConfirmed(*w, true, rowOf(*w, buy) + 5, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shows(sell, QStringLiteral("S  0  W 2")));
    ASSERT_TRUE(shows(lowBuy, QStringLiteral("B  0  W 1")));
    EXPECT_EQ(summaryAt(*w, buy), QStringLiteral("B  0  W 3"));
    shoot(w.get(), QStringLiteral("ladder-working-orders-325.png"));

    // A click on the cancel cell of the buy's row, scrolled into view, cancels that order only.
    w->ladder()->EnsureVisible(rowOf(*w, buy));
    const QRect cancelCell = w->ladder()->GetSubItemRect(rowOf(*w, buy), CFuturesOrderDlg::kCancel);
    QTest::mouseClick(w->ladder()->viewport(), Qt::LeftButton, {}, cancelCell.center());
    ASSERT_TRUE(shows(buy, QString()));
    EXPECT_EQ(cancelledKeys().size(), 1u);
    EXPECT_EQ(summaryAt(*w, sell), QStringLiteral("S  0  W 2"));
    // Ctrl+S cancels the sells and leaves the buy; Ctrl+A the rest.
    platform::sendMessage(w->messageWindow(), ordaxis::WM_COMMAND, 'S', 0);
    ASSERT_TRUE(shows(sell, QString()));
    EXPECT_EQ(summaryAt(*w, lowBuy), QStringLiteral("B  0  W 1"));
    platform::sendMessage(w->messageWindow(), ordaxis::WM_COMMAND, 97, 0);
    ASSERT_TRUE(shows(lowBuy, QString()));
    EXPECT_EQ(cancelledKeys().size(), 3u);
}

// A foreign account's changes carry no price-or-quantity flag: the demo order server takes them
// by what they carry, and the order's report and its ladder row say what is working where.
TEST_F(LadderWindow, AForeignOrderChangedInPriceAndThenInQuantityWorksOnAtItsNewPriceWithWhatIsLeft)
{
    auto w = open();
    pick(*w, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    w->edit(CFuturesOrderDlg::IDC_LIMIT)->setText(QStringLiteral("10"));
    sim->setPrice("OEI2612", w->lastPrice());   // buys below the last price rest
    const QString placed = sendConfirmed(*w, true, 60, 3);
    ASSERT_FALSE(HasFatalFailure());
    const auto& rows = control->kernel().ReportRowsS;
    ASSERT_TRUE(pump([&] { return rows.GetCount() == 1 && rows.GetAt(0)->uqty == 3; }));
    const auto change = [&](const QString& price, std::uint32_t qty, char chgPrice) {
        const tagORDERREPORT& r = *rows.GetAt(0);
        const std::string branch(r.BranchNo.view()), account(r.Account.view()), key(r.KeyNo.view()),
            sheet(r.OrderSheet.view()), number(r.OrderNo.view());
        return control->ChangeOrder('S', branch.c_str(), account.c_str(), key.c_str(), sheet.c_str(), number.c_str(),
                                    static_cast<std::uint32_t>(r.bdate), "ROD", "LMT",
                                    QString(price).remove(QLatin1Char(',')).toStdString().c_str(),
                                    "STL", "OCO", qty, static_cast<std::int8_t>(chgPrice));
    };
    const QString lower = cell(*w, rowOf(*w, placed) + 2, 2);
    struct Step {
        const char* what;
        QString price;
        std::uint32_t qty;
        char chgPrice;
        QString shown;   // the report's price as the ladder shows it
        std::int32_t working;
    };
    for (const Step& s : {Step{"a new price", lower, 3, 'Y', lower, 3}, Step{"3 lots to 1", lower, 1, 'N', lower, 1}}) {
        ASSERT_EQ(change(s.price, s.qty, s.chgPrice), 0) << s.what;
        ASSERT_TRUE(pump([&] {
            const tagORDERREPORT& r = *rows.GetAt(0);
            return r.uqty == s.working && w->FormatLadderPrice(std::atof(std::string(r.tprice.view()).c_str())) == s.shown;
        })) << s.what << ": " << rows.GetAt(0)->tprice.view() << " with " << rows.GetAt(0)->uqty << " working";
        EXPECT_EQ(rows.GetAt(0)->valid, 'Y') << s.what;
        const QString summary = QStringLiteral("B  0  W %1").arg(s.working);
        EXPECT_TRUE(pump([&] { return summaryAt(*w, s.shown) == summary; }))
            << s.what << ": " << summaryAt(*w, s.shown).value_or(QStringLiteral("off the ladder")).toStdString();
        EXPECT_EQ(summaryAt(*w, placed).value_or(QString()), QString()) << s.what << ": nothing left at the old price";
    }
    EXPECT_TRUE(cancelledKeys().empty());
}

TEST_F(LadderWindow, CancelsTakeOnlyTheSelectedAccountsForeignOrders)
{
    // The selected foreign account's buy and sell of the window's contract, its buy of another
    // contract at the same price text, a second foreign account's buy and a stock order.
    const auto add = [this](const char* key, char type, const char* account, const char* symbol, char side) {
        tagORDERREPORT& r = *control->kernel().ReportRowsS.Add();
        r.merged = 1;
        r.lType = r.TranType = type;
        r.BranchNo.Assign("F000000");
        r.Account.Assign(account);
        r.KeyNo.Assign(key);
        r.OrderNo.Assign(key);
        r.Symbol.Assign(symbol);
        r.BuySell = side;
        r.Fordt.Assign("ROD");
        r.mExch = 30;
        r.sExch = 2;
        r.tqty = 1;
        r.reporttype = 528;
        r.kdate = r.bdate = 20261211;
        r.Status = 'W';   // a reserve order: the control lets it be cancelled
        return &r;
    };
    // Each cancel the control is asked for first tells the position lists' listeners which
    // kind of account it is for (these orders are not the order library's, so none leaves).
    struct CancelCalls : ordaxis::PositionListsListener {
        void OnPositionsEmptying(char kind) override { kinds.push_back(kind); }
        std::string kinds;
    } calls;
    auto w = open();
    pick(*w, QStringLiteral("Index Futures"), QStringLiteral("OEI2612"));
    // A row of a whole price, which the order server may write with or without its decimals.
    int row = 60;
    while (w->rowPrices()[std::size_t(row)] != std::floor(w->rowPrices()[std::size_t(row)]))
        ++row;
    const std::string price = QString::number(w->rowPrices()[std::size_t(row)], 'f', 2).toStdString();
    for (tagORDERREPORT* r : {add("KA", 'S', "9805678", "OEI2612", 'B'), add("KS", 'S', "9805678", "OEI2612", 'S'),
                              add("KO", 'S', "9805678", "OTN2612", 'B'), add("KB", 'S', "1111111", "OEI2612", 'B'),
                              add("KT", 'T', "9805678", "OEI2612", 'B')})
        r->tprice.Assign(price.c_str());
    control->kernel().ReportRowsS.GetAt(1)->tprice.Assign(price.substr(0, price.size() - 3).c_str());   // KS: "4493"
    control->addPositionListsListener(&calls);
    const struct {
        std::function<void()> cancel;
        const char* kinds;
    } cases[] = {
        {[&] { w->CancelAtRow(row); }, "SS"},            // KA, KS: not KO, KB, KT
        {[&] { w->CancelAllOrders('B'); }, "SS"},        // KA, KO
        {[&] { w->CancelAllOrders('S'); }, "S"},         // KS
        {[&] { w->CancelAllOrders(' '); }, "SSS"},       // KA, KS, KO
    };
    for (const auto& c : cases) {
        calls.kinds.clear();
        c.cancel();
        EXPECT_EQ(calls.kinds, c.kinds);
    }
    control->removePositionListsListener(&calls);
}

TEST_F(LadderWindow, TheMidCapLadderFollowsItsTickTableAcrossTheChangeOfTick)
{
    auto w = open();
    pick(*w, QStringLiteral("Mid-Cap Futures"), QStringLiteral("OMC2612"));
    // Half points below 100, whole points from 100, the last price on its row, one decimal.
    const auto table = [&] {
        const std::vector<double>& rows = w->rowPrices();
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            const double step = rows[r] > 100 + 1e-9 ? 1 : 0.5;
            if (std::fabs(rows[r] - rows[r + 1] - step) > 1e-9)
                return testing::AssertionFailure() << "rows " << r << " and " << r + 1 << ": " << rows[r] << ", " << rows[r + 1];
        }
        return testing::AssertionSuccess();
    };
    ASSERT_EQ(w->rowPrices().size(), 101u);
    EXPECT_TRUE(table());
    EXPECT_EQ(cell(*w, 50, 2), w->FormatLadderPrice(w->lastPrice()));
    EXPECT_EQ(w->FormatLadderPrice(99.5), QStringLiteral("99.5"));
    // Each new last price of the walk lands on the row of the one before (row 50 after the pick)
    // while the walk crosses 100 both ways.
    bool above = false, below = false;
    for (int update = 0; update < 40 && !(above && below); ++update) {
        const double before = w->lastPrice();
        ASSERT_TRUE(pump([&] { return w->lastPrice() != before; }));
        ASSERT_EQ(w->rowPrices().size(), 101u);
        EXPECT_EQ(w->rowPrices()[50], w->lastPrice());
        EXPECT_EQ(w->ladder()->m_strCaption, cell(*w, 50, 2));
        ASSERT_TRUE(table()) << "at " << w->lastPrice();
        (w->lastPrice() > 100 ? above : below) = true;
    }
    EXPECT_TRUE(above && below);
    // Shifted up, the last price stands on row 100 and follows there.
    w->BuildLadder(w->commodity(), 1);
    ASSERT_EQ(w->rowPrices()[100], w->lastPrice());
    double before = w->lastPrice();
    ASSERT_TRUE(pump([&] { return w->lastPrice() != before; }));
    EXPECT_EQ(w->rowPrices()[100], w->lastPrice());
    EXPECT_TRUE(table());
    // "Fixed Mkt Depth" centres at once and again on every new last price; 249 waits meanwhile.
    w->fixedBox()->click();
    EXPECT_EQ(w->rowPrices()[50], w->lastPrice());
    EXPECT_FALSE(w->button(CFuturesOrderDlg::IDC_LATEST)->isEnabled());
    w->BuildLadder(w->commodity(), 1);
    before = w->lastPrice();
    ASSERT_TRUE(pump([&] { return w->lastPrice() != before; }));
    EXPECT_EQ(w->rowPrices()[50], w->lastPrice());
    EXPECT_TRUE(table());
    w->fixedBox()->click();
    EXPECT_TRUE(w->button(CFuturesOrderDlg::IDC_LATEST)->isEnabled());
    shoot(w.get(), QStringLiteral("ladder-two-ticks-325.png"));
}

TEST_F(LadderWindow, TheRowsHoldStillUnderThePointerSoAClickSendsThePriceShownAndFollowAgainWhenItLeaves)
{
    auto w = open();
    pick(*w, QStringLiteral("Mid-Cap Futures"), QStringLiteral("OMC2612"));
    w->edit(CFuturesOrderDlg::IDC_LIMIT)->setText(QStringLiteral("10"));
    w->edit(CFuturesOrderDlg::IDC_QUANTITY)->setText(QStringLiteral("1"));
    w->show();
    QWidget* rows = w->ladder()->viewport();
    for (const bool fixed : {false, true}) {
        if (fixed)
            w->fixedBox()->click();
        const std::string mode = fixed ? "fixed depth" : "following";
        ASSERT_EQ(w->rowPrices()[50], w->lastPrice()) << mode;
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(rows, &enter);
        const std::vector<double> painted = w->rowPrices();
        const double before = w->lastPrice();
        ASSERT_TRUE(pump([&] { return w->lastPrice() != before; })) << mode;
        EXPECT_EQ(w->rowPrices(), painted) << mode << ": the rows under the pointer stay";
        EXPECT_EQ(w->ladder()->m_strCaption, w->FormatLadderPrice(w->lastPrice())) << mode << ": the marker moves";
        if (!fixed)
            shoot(w.get(), QStringLiteral("ladder-held-325.png"));
        // A click on a row sends that row's price as it was painted.
        const int row = 45;
        w->ladder()->EnsureVisible(row);
        const QRect buyCell = w->ladder()->GetSubItemRect(row, CFuturesOrderDlg::kBuy);
        QTest::mouseClick(rows, Qt::LeftButton, {}, buyCell.center());
        ASSERT_NE(confirmation(), nullptr) << mode;
        EXPECT_EQ(w->record().PriceValue, painted[row]) << mode;
        EXPECT_EQ(w->record().Price.view(), platform::toNarrow(w->FormatLadderPrice(painted[row]).toStdU16String()));
        confirmForeign();
        ASSERT_FALSE(HasFatalFailure());
        // Once the pointer leaves, the last price stands on its row again.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(rows, &leave);
        EXPECT_EQ(w->rowPrices()[50], w->lastPrice()) << mode;
        const double after = w->lastPrice();
        ASSERT_TRUE(pump([&] { return w->lastPrice() != after; })) << mode;
        EXPECT_EQ(w->rowPrices()[50], w->lastPrice()) << mode << ": following again";
    }
}

TEST_F(LadderWindow, EveryCaptionShowsWholeInEnglishAndInChinese)
{
    for (const char* language : {"1033", "2052", "1028"})
        for (const bool normal : {true, false}) {
            setenv("TESSEL_UI_LANGUAGE", language, 1);
            auto w = open(normal);
            const std::string where = std::string(language) + (normal ? " 325" : " 336");
            EXPECT_GE(foreigntest::expectCaptionsWhole(*w, where), 25) << where;
            EXPECT_EQ(ordaxistest::uncaptionedButtons(*w), std::vector<std::string>()) << where;
            if (std::string(language) == "1033") {
                EXPECT_EQ(ordaxistest::chineseCaptionedButtons(*w), std::vector<std::string>()) << where;
            }
            if (std::string(language) == "1033")
                shoot(w.get(), QStringLiteral("ladder-english-%1.png").arg(normal ? 325 : 336));
        }
    setenv("TESSEL_UI_LANGUAGE", "1028", 1);
}

TEST_F(LadderWindow, TheShortcutListChoosesFromTheQuickGroups)
{
    // Group 0 of the quick-symbol file holds thirteen records; group 3 has none.
    const std::string folder = platform::appDataFolder() + "/Haldmere/BRYX/Tessel/Order/QuickSym";
    std::filesystem::create_directories(folder);
    {
        std::vector<ordaxis::_KT_QUICKINFO> records(13);
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::u16string name = u"Indices", code = i % 2 ? u"OTN2612" : u"OEI2612";
            std::copy(name.begin(), name.end(), records[i].GroupName);
            std::copy(code.begin(), code.end(), records[i].Symbol);
            records[i].mExch = 30;
            records[i].sExch = 2;
        }
        std::ofstream out(folder + "/QuickSym.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(records.data()), std::streamsize(records.size() * sizeof records[0]));
    }
    auto w = open(false);   // the large size
    EXPECT_EQ(w->ladder()->rowHeight(), 40);
    w->OpenTradeShortcuts();
    CDlgTrade* s = w->shortcuts();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->groups()->itemText(0), QStringLiteral("Indices"));
    EXPECT_EQ(s->groups()->itemText(3), QString::fromUtf16(u"快捷4"));
    EXPECT_EQ(s->commodities().size(), 12u);
    EXPECT_FALSE(s->grid()->GetItemText(2, 3).isEmpty());
    // An empty cell changes nothing; a name makes its contract the window's.
    s->groups()->setCurrentIndex(3);
    s->OnCellClick(0, 0);
    EXPECT_EQ(w->commodity(), 0);
    s->groups()->setCurrentIndex(0);
    s->OnCellClick(0, 1);
    ASSERT_TRUE(pump([&] { return w->rowPrices().size() == 101u; }));
    EXPECT_EQ(w->label(CFuturesOrderDlg::IDC_CODE)->text(), QStringLiteral("OTN2612"));
    EXPECT_EQ(s->chosen(), w->commodity());
    // Fractional prices on the ladder.
    EXPECT_TRUE(cell(*w, 50, 2).contains(QLatin1Char('/')) || cell(*w, 50, 2).indexOf(QLatin1Char('.')) < 0)
        << cell(*w, 50, 2).toStdString();
    shoot(w.get(), QStringLiteral("ladder-336.png"));
    shoot(s, QStringLiteral("shortcuts-339.png"));
    w->TogglePicker();
    shoot(w->picker(), QStringLiteral("picker-337.png"));
    std::filesystem::remove(folder + "/QuickSym.dat");
}

} // namespace foreigntest
