// The price-ladder window's ladder: its columns, its prices built from the contract's tick
// table and last price, following the last price, scrolling and shifting at its ends, the price
// texts and the working orders beside them.
#include "ordaxis/foreign/futures_order_dlg.h"

#include "basic/controls/draw_helpers.h"
#include "basic/controls/quick_listctrl.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/foreign/ladder_orders.h"

#include "platform/codepage.h"

#include <QCheckBox>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <map>
#include <tuple>

namespace ordaxis {

namespace {

Q_LOGGING_CATEGORY(lcLadder, "tessel.ordaxis.ladder")

} // namespace

void CFuturesOrderDlg::setupLadder()
{
    // The list must have its rows before any cell is coloured or given text, so the columns come
    // first, then kLadderRows rows, then the buy, sell and cancel cells of each row.
    basic::QuickListCtrl& l = *ladderList_;
    l.m_bSmallFonts = normal_;
    l.m_bMultiLineSides = true;
    l.m_crSelect = kSelectedRow;
    l.SetRowHeight(normal_ ? 32 : 40);
    // The client width at creation, beside the scroll bar the 101 rows always need.
    const int w = l.contentsRect().width() - l.verticalScrollBar()->sizeHint().width();
    // The shares 4, 3, 5, 3, 4 and 1 add up to 20. Each division rounds down and the last column
    // gives up one more pixel, so the columns never exceed w: for 410 they are 82, 61, 102, 61, 82
    // and 19, together 407.
    const int widths[6] = {w * 4 / 20, w * 3 / 20, w * 5 / 20, w * 3 / 20, w * 4 / 20, w / 20 - 1};
    for (int c = 0; c < 6; ++c)
        l.InsertColumn(c, QString(), basic::hdf::Center, widths[c]);
    l.header().hide();
    l.AddRows(foreign::kLadderRows);
    for (int r = 0; r < foreign::kLadderRows; ++r) {
        l.SetCellColors(r, kBuy, kBuyCell, kBuyCell, 0);
        l.SetCellColors(r, kSell, kSellCell, kSellCell, 0);
        l.SetCellStyle(r, kCancel, basic::cellflag::Button);
        l.SetItemText(r, kCancel, QStringLiteral("-"));
    }
    l.viewport()->installEventFilter(this);
    connect(&l, &basic::QuickListCtrl::lineUp, this,
            [this] { platform::sendMessage(wnd_->handle(), WM_LINE_UP, 0, 0); });
    connect(&l, &basic::QuickListCtrl::lineDown, this,
            [this] { platform::sendMessage(wnd_->handle(), WM_LINE_DOWN, 0, 0); });
}

// Mode 1 shifts the ladder up and -1 shifts it down; both work on the rows already held and take
// no price. Any other mode centres the ladder on the last price. Returns 0 when rows were built,
// and -1 when there is no last price or no usable tick table.
int CFuturesOrderDlg::BuildLadder(std::int64_t hInfo, int mode)
{
    symbolAux_.put_Handle(hInfo);
    // The previous registration is closed before the next is made, so the window holds one at a
    // time. FollowLastPrice reads through the new one.
    if (registration_)
        control_.CloseSymbol(registration_, 0xFFFF);
    registration_ = control_.RegSymbol2(hInfo, 0xFFFF);
    control_.WatchQuotes(platform::handleToInt(messageWindow()), {registration_});
    quoteAux_.put_Handle(registration_);
    symbolAux_.put_Handle(hInfo);
    const std::vector<double> ticks = symbolAux_.GetFmtprc();
    // The price texts of the contract: decimals first (reading them finds its price table).
    const std::int32_t decimals = symbolAux_.get_DeciamlPoint();
    const std::int32_t fmtDecimals = symbolAux_.get_FmtDeciamlPoint();
    priceRecord_ = PriceRecordOf(decimals, fmtDecimals, symbolAux_.get_Decp());
    unit_ = static_cast<std::int32_t>(symbolAux_.get_Unit());
    double last = quoteAux_.GetData(4);
    if (std::isnan(last))
        last = quoteAux_.GetData(5);
    const bool usable = foreign::UsableTickTable(ticks);
    if (!usable && !std::isnan(last))
        qCWarning(lcLadder) << "the tick table of" << QString::fromStdU16String(symbolAux_.get_Symbol())
                            << "cannot build a ladder:" << ticks.size() << "values";
    if (std::isnan(last) || !usable) {
        ladder_.clear();
        RenderPrices();   // every row "--"
        return -1;
    }
    // last_ and ticks_ change only after both checks have passed, and RenderPrices needs the new
    // last_ to find the row to caption.
    last_ = last;
    ticks_ = ticks;
    if (mode == 1)
        ladder_.shiftUp(ticks_);
    else if (mode == -1)
        ladder_.shiftDown(ticks_);
    else {
        ladder_.centre(ticks_, last);
        // The mark goes to the first row here; callers that want it on the centre row call
        // ScrollToCentre afterwards.
        selectRow(0);
    }
    RenderPrices();
    return 0;
}

void CFuturesOrderDlg::FollowLastPrice()
{
    quoteAux_.put_Handle(registration_);
    const double price = quoteAux_.GetData(4);
    // An unchanged price costs no redraw, and a missing one leaves last_ as it was.
    if (price == last_ || std::isnan(price))
        return;
    const double old = last_;
    last_ = price;
    if (holdingRows()) {
        // Only the first price before the hold is kept. If the price goes from 100 to 101 to 102
        // while the rows are held, heldFrom_ stays 100 and releaseRows follows from 100 to 102 in
        // one step.
        if (!heldFrom_)
            heldFrom_ = old;
        ladderList_->m_strCaption = FormatLadderPrice(price);
    } else if (ladder_.follow(ticks_, old, price))
        RenderPrices();
    else
        ladderList_->m_strCaption = FormatLadderPrice(price);   // the marker moves to the new price
    ladderList_->viewport()->update();
}

// The pointer has left the ladder and no button is down: the last price goes back to the row
// it stood on before the rows were held (with the fixed depth, to the centre).
void CFuturesOrderDlg::releaseRows()
{
    if (holdingRows() || !heldFrom_)
        return;
    // The start price is copied and forgotten before the next checks, so an early return cannot
    // leave it behind for a later release.
    const double from = *heldFrom_;
    heldFrom_.reset();
    if (!hInfo_ || ladder_.rows().empty())
        return;
    if (fixed_->isChecked())
        BuildLadder(hInfo_, 0);
    else if (ladder_.follow(ticks_, from, last_))
        RenderPrices();
    ladderList_->viewport()->update();
}

QString CFuturesOrderDlg::FormatLadderPrice(double price) const
{
    // Only the value differs between prices of one contract; the decimals and denominator come
    // from the record BuildLadder prepared, so it must have run for this contract first.
    KtFormatValue record = priceRecord_;
    record.value = price;
    return QString::fromStdU16String(FormatPriceText(const_cast<NumberText&>(numbers_), record));
}

// Redraws the price column from ladder_. A row past the end of the ladder or without a number
// shows "--", and the order columns are filled only when the ladder has rows.
void CFuturesOrderDlg::RenderPrices()
{
    basic::QuickListCtrl& l = *ladderList_;
    l.m_strCaption.clear();
    l.ClearTexts();
    const std::vector<double>& rows = ladder_.rows();
    for (int r = 0; r < foreign::kLadderRows; ++r) {
        const bool priced = r < static_cast<int>(rows.size()) && !std::isnan(rows[std::size_t(r)]);
        const QString text = priced ? FormatLadderPrice(rows[std::size_t(r)]) : QStringLiteral("--");
        // The caption is the text of the row that equals the last price. The comparison is exact,
        // so it stays empty when no row holds that very value.
        if (priced && rows[std::size_t(r)] == last_)
            l.m_strCaption = text;
        l.DrawCell(r, kPrice, text);
    }
    if (!rows.empty())
        CollectOrders();
}

// Sums the order reports of the shown contract and writes them beside the matching price rows.
// RenderPrices calls it after the price texts are drawn, because those texts are what the orders
// are placed by.
void CFuturesOrderDlg::CollectOrders()
{
    basic::QuickListCtrl& l = *ladderList_;
    // The side texts start empty on every row (a rebuilt ladder gets them, a kept one has them
    // emptied); each order text then replaces its row's.
    const std::vector<QString>& texts = l.centerTexts();
    for (int r = 0; r < static_cast<int>(texts.size()); ++r) {
        // m_strMatch holds the row's own price text while its side cells are drawn, and is emptied
        // once the last order has been written.
        l.m_strMatch = texts[std::size_t(r)];
        l.DrawCell(r, kOrdersBuy, QString());
        l.DrawCell(r, kConditions, QString());
    }
    std::vector<foreign::LadderOrderSum> sums;
    std::map<std::tuple<int, int, std::string>, std::int64_t> resolved;   // one look-up per contract
    const ListBase<tagORDERREPORT>& reports = control_.kernel().ReportRowsS;
    for (int i = 0; i < reports.GetCount(); ++i) {
        const tagORDERREPORT& r = *reports.GetAt(i);
        auto key = std::make_tuple(int(r.mExch), int(r.sExch), std::string(r.Symbol.view()));
        auto found = resolved.find(key);
        if (found == resolved.end())
            found = resolved
                        .emplace(std::move(key), quonda::QuoteCtrlGetHInfo(control_.quoteSite(),
                                                                            static_cast<std::uint16_t>(r.mExch),
                                                                            static_cast<std::uint16_t>(r.sExch),
                                                                            platform::Bstr(platform::toWide(r.Symbol.view()))))
                        .first;
        // Without a chosen contract hInfo_ is 0, and the second test keeps a report whose look-up
        // also gives 0 from counting as a match.
        if (found->second != hInfo_ || !hInfo_)
            continue;
        foreign::AddOrderSum(sums, r.reporttype, r.BuySell, r.tprice.view(), r.Fordt.view(), r.mqty, r.uqty);
    }
    for (const foreign::LadderOrderCell& cell :
         foreign::OrderCells(std::move(sums), texts, [this](double p) { return FormatLadderPrice(p); }, unit_)) {
        l.m_strMatch = texts[std::size_t(cell.row)];
        l.DrawCell(cell.row, kOrdersBuy, cell.summary);
        l.DrawCell(cell.row, kConditions, cell.condition);
    }
    l.m_strMatch.clear();
}

// Keeps at most one row marked: the old mark is cleared before the new one is set. A negative row
// only clears it.
void CFuturesOrderDlg::selectRow(int row)
{
    if (mark_ >= 0)
        ladderList_->SetItemSelected(mark_, false);
    mark_ = row;
    if (row >= 0)
        ladderList_->SetItemSelected(row, true);
}

void CFuturesOrderDlg::scrollRows(int rows)
{
    QScrollBar* bar = ladderList_->verticalScrollBar();
    // The scroll bar limits the value to its own range, so callers may ask for more rows than are
    // left.
    bar->setValue(bar->value() + rows);
}

void CFuturesOrderDlg::ScrollToCentre()
{
    basic::QuickListCtrl& l = *ladderList_;
    l.setEnabled(true);
    // Half a page above the centre row becomes the top row. With a centre of 50 and 20 rows a page
    // the top is row 40; a page too large for that starts at row 0.
    const int half = l.GetCountPerPage() / 2;
    l.verticalScrollBar()->setValue(std::max(0, foreign::kLadderCentre - half));
    selectRow(foreign::kLadderCentre);
    l.viewport()->update();
}

// Moves the mark up one row. At the top row, or with no mark, it shifts the ladder instead and
// puts the mark on row 49, near the middle, so that stepping can go on.
void CFuturesOrderDlg::LineUp()
{
    if (mark_ <= 0) {
        scrollRows(49);
        ladderList_->setFocus();
        selectRow(49);
        // A shift leaves the mark alone, unlike a centring build, so the row selected just before
        // stays selected.
        BuildLadder(hInfo_, 1);
    } else {
        selectRow(mark_ - 1);
        if (mark_ < ladderList_->GetTopIndex())
            scrollRows(-1);
    }
    fixed_->setChecked(false);
    latest_->setEnabled(true);
    ladderList_->viewport()->update();
}

void CFuturesOrderDlg::LineDown()
{
    const int rows = ladderList_->GetItemCount();
    if (rows && mark_ >= rows - 1) {
        scrollRows(-49);
        ladderList_->setFocus();
        selectRow(51);
        BuildLadder(hInfo_, -1);
    } else {
        selectRow(mark_ + 1);
        ladderList_->setFocus();
        // The last visible row is the top row plus a page less one: with top row 40 and 20 rows a
        // page it is 59, so moving the mark to 60 scrolls by one.
        if (mark_ > ladderList_->GetTopIndex() + ladderList_->GetCountPerPage() - 1)
            scrollRows(1);
    }
    ladderList_->viewport()->update();
}

void CFuturesOrderDlg::backToLatest()
{
    if (!hInfo_)
        return;
    BuildLadder(hInfo_, 0);
    ScrollToCentre();
}

// Ticking the box centres the ladder at once, just as backToLatest does, and that button is
// disabled for as long as the box stays ticked.
void CFuturesOrderDlg::onFixedClicked()
{
    if (fixed_->isChecked()) {
        if (hInfo_) {
            BuildLadder(hInfo_, 0);
            ScrollToCentre();
        }
        latest_->setEnabled(false);
    } else {
        latest_->setEnabled(true);
    }
}

} // namespace ordaxis
