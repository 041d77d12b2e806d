// The strategy window's orders: the mode and kind radios and the send options, the ladder's
// clicks, the order reports (the working quantities of the ladder and the arming of stop
// strategies), the sends through the trading control and the window's side of the book's host.
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/strategy/strategy_family.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/windows/dialog_frame.h"
#include "ordaxis/strategy/strategy_log.h"
#include "ordaxis/strategy/strategy_rules.h"
#include "ordaxis/strategy/strategy_send.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/ktregistry.h"
#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ordaxis {

namespace {

// The strategy-column captions (buy / sell strategies) of each kind.
constexpr int kKindHeads[][2] = {{17, 17}, {18, 9}, {14, 10}, {15, 11}, {16, 12}};

// Account, symbol, key and tag texts of the window are wide while the fields of an order report
// are narrow, so a wide text passes through here before it is compared with a report or put in a
// ticket.
std::string narrow(const std::u16string& s)
{
    return platform::toNarrow(s);
}

// The opposite way: texts of a report that go to the quote control or into the book's EntryReport
// are made wide first.
std::u16string wide(std::string_view s)
{
    return platform::toWide(std::string(s));
}

// Commas are removed before parsing, so "1,050.5" gives 1050.5. Empty or non-numeric text gives
// NaN, not 0; NaN fails every comparison, so such a report can never match a price in
// CancelWorkingOrders.
double number(std::string_view text)
{
    bool ok = false;
    const double v = QString::fromLatin1(text.data(), qsizetype(text.size())).remove(u',').toDouble(&ok);
    return ok ? v : std::nan("");
}

// One finished closing order. OnClosePosition collects these before it sends the first, because
// the total must be known by then.
struct CloseOrder {
    StrategyOrderArgs args;
};

// An empty part counts as not found, although find() would report it at position 0. Without this
// rule an empty order tag would match every report.
bool contains(std::string_view text, std::string_view part)
{
    return !part.empty() && text.find(part) != std::string_view::npos;
}

} // namespace

// ---- controls ----------------------------------------------------------------------------------

void CDlgStrategyPrice::buildOrderControls()
{
    ui_.mode = makeLabel(QStringLiteral("mode"), text(17));
    // Indexed by kind, like kindNames below, so both must keep the order of the kind constants.
    // The direct radio has no caption of its own; the mode label stands beside it.
    const QString kindCaptions[] = {QString(), dialogCaption(QStringLiteral("觸價"), QStringLiteral("触价"), QStringLiteral("Touch")),
                                    QStringLiteral("OCO"),
                                    dialogCaption(QStringLiteral("停損停利"), QStringLiteral("停损停利"), QStringLiteral("Stop/Profit")),
                                    dialogCaption(QStringLiteral("移動停損"), QStringLiteral("移动停损"), QStringLiteral("Trailing Stop"))};
    const char* kindNames[] = {"directOrdering", "touchKind", "ocoKind", "stopProfitKind", "trailingKind"};
    for (int kind = kNoStrategy; kind <= kTrailingStop; ++kind) {
        ui_.kinds[std::size_t(kind)] = makeRadio(kindNames[kind], kindCaptions[kind]);
        // clicked comes from the user only, unlike toggled. checkKindRadio can therefore set the
        // radios from code without entering OnKindRadio again.
        connect(ui_.kinds[std::size_t(kind)], &QAbstractButton::clicked, this, [this, kind] { OnKindRadio(kind); });
    }

    // Direct ordering: market buttons, cancels of the working orders, close, time in force.
    ui_.marketBuy = makeButton(QStringLiteral("marketBuy"), dialogCaption(QStringLiteral("市買"), QStringLiteral("市买"), QStringLiteral("Mkt Buy")),
                               [this] { SendDirectOrder(u"S0", 'B'); });
    ui_.marketSell = makeButton(QStringLiteral("marketSell"), dialogCaption(QStringLiteral("市賣"), QStringLiteral("市卖"), QStringLiteral("Mkt Sell")),
                                [this] { SendDirectOrder(u"S0", 'S'); });
    ui_.cancelBuys = makeButton(QStringLiteral("cancelBuys"), dialogCaption(QStringLiteral("買刪"), QStringLiteral("买删"), QStringLiteral("Del Buys")),
                                [this] { OnCancelOrders('B'); });
    ui_.cancelSells = makeButton(QStringLiteral("cancelSells"), dialogCaption(QStringLiteral("賣刪"), QStringLiteral("卖删"), QStringLiteral("Del Sells")),
                                 [this] { OnCancelOrders('S'); });
    ui_.closePosition = makeButton(QStringLiteral("closePosition"), text(22), [this] { OnClosePosition(); });
    ui_.cancelAll = makeButton(QStringLiteral("cancelAll"), text(76), [this] { OnCancelEverything(); });
    const char* timesInForce[] = {"ROD", "IOC", "FOK"};
    for (std::size_t i = 0; i < ui_.timeInForce.size(); ++i) {
        ui_.timeInForce[i] = makeRadio(QStringLiteral("timeInForce") + timesInForce[i], QLatin1String(timesInForce[i]));
        // Sets the whole group from the clicked index, so a second click on the chosen radio
        // leaves it checked and there is always one for SendDirectOrder to read.
        connect(ui_.timeInForce[i], &QAbstractButton::clicked, this, [this, i] {
            for (std::size_t other = 0; other < ui_.timeInForce.size(); ++other)
                ui_.timeInForce[other]->setChecked(other == i);
        });
    }
    // SendDirectOrder takes the text of the checked radio as time in force; with none checked it
    // would pass an empty text.
    ui_.timeInForce[0]->setChecked(true);
    // The quantity buttons copy their caption into the quantity.
    const char16_t* quantities[] = {u"1", u"2", u"3", u"5", u"10", u"20"};
    // The caption is read at the click and not captured here, so a caption changed later is what
    // reaches the quantity edit, cut to 50 characters.
    for (std::size_t i = 0; i < ui_.quantities.size(); ++i)
        ui_.quantities[i] = makeButton(QStringLiteral("quantity%1").arg(i + 1), QString::fromUtf16(quantities[i]),
                                       [this, i] { quantity_->setText(ui_.quantities[i]->text().left(50)); });
    ui_.setQuantities = makeButton(QStringLiteral("setQuantities"), dialogCaption(QStringLiteral("設 定"), QStringLiteral("设 定"), QStringLiteral("Set")),
                                   [this] { OnSetQuantities(); });

    // While a kind runs: its name, stop-loss and take-profit ticks, side cancels, send price.
    ui_.kindName = makeLabel(QStringLiteral("kindName"));
    ui_.stopLossCaption = makeLabel(QStringLiteral("stopLossCaption"), text(33));
    ui_.stopLoss = makeEdit(QStringLiteral("stopLoss"), QStringLiteral("1"));
    ui_.takeProfitCaption = makeLabel(QStringLiteral("takeProfitCaption"), text(32));
    ui_.takeProfit = makeEdit(QStringLiteral("takeProfit"), QStringLiteral("1"));
    // The book is created near the end of this method. The lambda reads the member when the button
    // is clicked, so building the button earlier is fine.
    ui_.pullBuys = makeButton(QStringLiteral("pullBuys"), dialogCaption(QStringLiteral("買策取消"), QStringLiteral("买策取消"), QStringLiteral("Pull Buys")),
                              [this] { book_->CancelSide('B'); });
    ui_.pullSells = makeButton(QStringLiteral("pullSells"), dialogCaption(QStringLiteral("賣策取消"), QStringLiteral("卖策取消"), QStringLiteral("Pull Sells")),
                               [this] { book_->CancelSide('S'); });
    sendPrice_ = new QGroupBox(dialogCaption(QStringLiteral("委託單送單價格"), QStringLiteral("委托单送单价格"), QStringLiteral("Send Price")), this);
    sendPrice_->setObjectName(QStringLiteral("sendPrice"));
    ui_.sendMarket = makeRadio(QStringLiteral("sendMarket"), logText(32).isEmpty() ? QStringLiteral("MKT") : logText(32));
    ui_.sendLimit = makeRadio(QStringLiteral("sendLimit"), logText(31));
    ui_.sendOffset = makeRadio(QStringLiteral("sendOffset"), text(65));
    // These numbers are the values of book_->sendPriceKind: 0 is market, 1 is limit, -1 is the
    // price with a tick offset.
    for (int kind : {0, 1, -1})
        connect(sendPriceRadio(kind), &QAbstractButton::clicked, this, [this, kind] { OnSendPriceKind(kind); });
    // Setting the check from code does not emit clicked, so OnSendPriceKind does not run and no
    // log line is written while the window is being built.
    ui_.sendMarket->setChecked(true);
    ui_.trailingClose = makeButton(QStringLiteral("trailingClose"), text(49), [this] { OnTrailingClose(); });   // over the send-price group, made after it
    ui_.tickOffset = makeEdit(QStringLiteral("tickOffset"), QStringLiteral("0"));
    // editingFinished comes on Enter as well as when the edit loses the focus, so the offset is
    // checked and logged in both cases.
    connect(ui_.tickOffset, &QLineEdit::editingFinished, this, [this] { OnTickOffsetKillFocus(); });
    ui_.ticksCaption = makeLabel(QStringLiteral("ticksCaption"), dialogCaption(QStringLiteral("檔"), QStringLiteral("档"), QStringLiteral("Ticks")));
    ui_.showFills = new QCheckBox(dialogCaption(QStringLiteral("顯示成交量"), QStringLiteral("显示成交量"), QStringLiteral("Show Fills")), this);
    ui_.showFills->setObjectName(QStringLiteral("showFills"));
    // The fills are part of the text in the order cells, so a change needs the cells written
    // again. With no ladder rows there is nothing to rewrite.
    connect(ui_.showFills, &QCheckBox::toggled, this, [this] {
        if (ladder_->rowCount() > 0)
            ReloadStrategyList();
    });
    ui_.rightClickDelete = new QCheckBox(dialogCaption(QStringLiteral("右鍵刪除"), QStringLiteral("右键删除"), QStringLiteral("Right-Click Delete")), this);
    ui_.rightClickDelete->setObjectName(QStringLiteral("rightClickDelete"));
    ui_.note = makeLabel(QStringLiteral("note"), text(85));

    // The book is given the ladder to work on and this window as its host, so ladder_ must exist
    // by now. The host's methods are at the end of the file.
    book_ = std::make_unique<StrategyBook>(*ladder_, *this);
    // Mouse events of a scrolling view go to its viewport, not to the view itself, so a filter on
    // list_ would miss the clicks and moves that eventFilter handles.
    list_->viewport()->installEventFilter(this);
    list_->viewport()->setMouseTracking(true);   // the level tooltip follows the hovered cell
    connect(list_, &basic::KtListCtrl::cellCommand, this, [this](int row, int column) { OnLadderCommand(row, column); });
}

// Maps a send price kind to its radio. Whatever is neither 0 nor 1 gives the offset radio.
QRadioButton* CDlgStrategyPrice::sendPriceRadio(int kind) const
{
    return kind == 0 ? ui_.sendMarket : kind == 1 ? ui_.sendLimit : ui_.sendOffset;
}

// Walks the three known kinds and checks just the matching one; a kind outside them would leave
// the group without a choice.
void CDlgStrategyPrice::checkSendPriceRadio(int kind)
{
    for (int k : {0, 1, -1})
        sendPriceRadio(k)->setChecked(k == kind);
}

// Places the rows from top downwards and returns the bottom of the last one. The rows depend on
// book_->off, so a change of mode needs a new layout. With h = 22 the result is top + 99 in direct
// mode (25 + 27 + 25 + 22) and top + 134 while a kind runs (25 + 27 + 60 + 22).
int CDlgStrategyPrice::layoutOrderControls(int top, int right)
{
    const int left = kLadderLeftEdge;
    const int width = right - left;
    const int h = 22;
    // Row 1: the mode and the kinds.
    ui_.mode->setGeometry(left, top, 64, h);
    ui_.kinds[kNoStrategy]->setGeometry(left + 64, top, 22, h);
    placeRow({ui_.kinds[kTouchPrice], ui_.kinds[kOco], ui_.kinds[kStopLossTakeProfit], ui_.kinds[kTrailingStop]},
             left + 90, top, width - 90, h);
    top += h + 3;
    // Row 2: the mode's buttons.
    const bool direct = book_->off;
    // Six equal columns, each button 2 pixels narrower than its column as a gap: a width of 304
    // gives columns of 50 and buttons of 48.
    const int buttonW = (width - 4) / 6;
    if (direct) {
        int x = left;
        for (QPushButton* b : {ui_.marketBuy, ui_.marketSell, ui_.cancelBuys, ui_.cancelSells, ui_.closePosition, ui_.cancelAll}) {
            b->setGeometry(x, top, buttonW - 2, h + 2);
            x += buttonW;
        }
    } else {
        ui_.kindName->setGeometry(left, top, 70, h);
        ui_.stopLossCaption->setGeometry(left + 72, top, 30, h);
        ui_.stopLoss->setGeometry(left + 102, top, 44, h);
        ui_.takeProfitCaption->setGeometry(left + 150, top, 30, h);
        ui_.takeProfit->setGeometry(left + 180, top, 44, h);
        // The three buttons share what the tick edits leave to the right of 230 pixels. A width of
        // 380 gives 50 each; under 350 they stay at 40.
        const int bw = std::max((right - (left + 230)) / 3, 40);
        ui_.pullBuys->setGeometry(left + 230, top, bw - 2, h + 2);
        ui_.pullSells->setGeometry(left + 230 + bw, top, bw - 2, h + 2);
        ui_.cancelAll->setGeometry(left + 230 + 2 * bw, top, bw - 2, h + 2);
    }
    top += h + 5;
    // Row 3: time in force (direct) or the send price (a kind).
    if (direct) {
        for (std::size_t i = 0; i < ui_.timeInForce.size(); ++i)
            ui_.timeInForce[i]->setGeometry(left + int(i) * 60, top, 58, h);
        // The three radios end at left + 178, so the quantity buttons start at 190 and step by 34.
        // The sixth begins at left + 360.
        for (std::size_t i = 0; i < ui_.quantities.size(); ++i)
            ui_.quantities[i]->setGeometry(left + 190 + int(i) * 34, top, 32, h);
        // The factor 6 is the number of quantity buttons; it has to change together with the list
        // in buildOrderControls.
        ui_.setQuantities->setGeometry(left + 190 + 6 * 34, top, 50, h);
        top += h + 3;
    } else {
        // The group is only a frame: the radios and edits on it are placed in the same coordinates
        // as the group itself, 16 pixels below its top to leave its title free.
        sendPrice_->setGeometry(left, top, width, 2 * h + 12);
        const int y = top + 16;
        ui_.sendMarket->setGeometry(left + 5, y, 70, h);
        ui_.sendLimit->setGeometry(left + 78, y, 90, h);
        ui_.sendOffset->setGeometry(left + 5, y + h, 190, h);
        ui_.tickOffset->setGeometry(left + 200, y + h, 44, h - 2);
        ui_.ticksCaption->setGeometry(left + 248, y + h, std::max(20, ui_.ticksCaption->sizeHint().width()), h);
        ui_.trailingClose->setGeometry(right - 105, y, 100, h + 2);
        top += 2 * h + 16;
    }
    // The captions depend on the language, so the check boxes grow with their size hint above a
    // minimum, and the note takes what remains of the row.
    const int filledW = std::max(110, ui_.showFills->sizeHint().width());
    const int deleteW = std::max(100, ui_.rightClickDelete->sizeHint().width());
    ui_.showFills->setGeometry(left, top, filledW, h);
    ui_.rightClickDelete->setGeometry(left + filledW + 2, top, deleteW, h);
    const int noteLeft = left + filledW + deleteW + 5;
    ui_.note->setGeometry(noteLeft, top, std::max(right - noteLeft, 40), h);
    return top + h;
}

// Shows the controls of the mode and the kind.
void CDlgStrategyPrice::ShowKindControls()
{
    // Works from book_->off and book_->kind alone, so a caller must set both before calling this.
    // Changing them without the call leaves the controls of the old mode on screen.
    const bool direct = book_->off;
    for (QWidget* w : {ui_.marketBuy, ui_.marketSell, ui_.cancelBuys, ui_.cancelSells, ui_.closePosition, ui_.setQuantities})
        w->setVisible(direct);
    for (QWidget* w : ui_.timeInForce)
        w->setVisible(direct);
    for (QWidget* w : ui_.quantities)
        w->setVisible(direct);
    // Shows the whole set for any kind first; the block below then hides the tick edits that the
    // current kind does not use. That order matters, as the reverse would show them again.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_.trailingClose, ui_.pullBuys, ui_.pullSells, ui_.sendMarket, ui_.sendOffset,
                                                      sendPrice_, ui_.kindName, ui_.stopLossCaption, ui_.takeProfitCaption,
                                                      ui_.ticksCaption, ui_.stopLoss, ui_.takeProfit, ui_.tickOffset})
        w->setVisible(!direct);
    // The limit radio needs a commodity that is not of exchange 1, the exchange this window treats
    // as securities.
    ui_.sendLimit->setVisible(!direct && m_pCommodity && m_pCommodity->Exch != 1);
    // The button stays visible in both modes but acts differently, see OnCancelEverything, so its
    // caption follows the mode.
    ui_.cancelAll->setText(text(direct ? 76 : 75));
    if (!direct) {
        const int kind = book_->kind;
        ui_.kindName->setText(kind == kTouchPrice ? text(72) : kind == kOco ? QStringLiteral("OCO") : kind == kStopLossTakeProfit ? text(73) : text(74));
        // A stop-loss belongs to the stop/profit and the trailing kinds, a take-profit to the
        // stop/profit kind only. Touch and OCO show neither.
        const bool stop = kind == kStopLossTakeProfit || kind == kTrailingStop;
        ui_.stopLossCaption->setVisible(stop);
        ui_.stopLoss->setVisible(stop);
        ui_.takeProfitCaption->setVisible(kind == kStopLossTakeProfit);
        ui_.takeProfit->setVisible(kind == kStopLossTakeProfit);
    }
    // The ladder has to know the mode too. The layout comes last because the rows are of different
    // heights in the two modes.
    ladder_->setStrategyOff(direct);
    LayoutControls();
}

// Empty for direct ordering and for values outside the kinds, which also keeps the index inside
// the array of radios.
QString CDlgStrategyPrice::kindCaption(std::int32_t kind) const
{
    return kind <= kNoStrategy || kind > kTrailingStop ? QString() : ui_.kinds[std::size_t(kind)]->text();
}

void CDlgStrategyPrice::checkKindRadio(int kind)
{
    for (int k = kNoStrategy; k <= kTrailingStop; ++k)
        ui_.kinds[std::size_t(k)]->setChecked(k == kind);
}

// ---- kinds and options ---------------------------------------------------------------------

void CDlgStrategyPrice::OnKindRadio(int kind)
{
    // Kept from the start: the refusals below show this kind again, the question about existing
    // levels compares with it and the log line names it.
    const int old = book_->kind;
    if (kind == kNoStrategy) {
        // Direct ordering switches the controls over before the readiness test, so the direct
        // buttons appear even while the stop items are held by a sent order. The kind itself
        // changes only at the end.
        book_->off = true;
        ShowKindControls();
    }
    checkKindRadio(old);   // a refused click leaves the old selection shown
    if (!m_StrategyReady)
        return;
    if (kind != kNoStrategy) {
        if (!m_InTrading) {
            message(text(62));
            return;
        }
        book_->off = false;
    }
    ladder_->FillLadder();
    // Levels belong to one kind, so another kind can only start after the user agrees to lose
    // them. Choosing the running kind again keeps them without a question.
    if (!book_->levels().empty() && old != kind && (kind != kNoStrategy || old != kNoStrategy)) {
        if (!confirmClearStrategies()) {
            if (kind != kNoStrategy && old == kNoStrategy)
                book_->off = true;   // the old mode goes on as it was
            return;
        }
        book_->DeleteAllStrategies();
    } else if (kind == kNoStrategy && !book_->levels().empty()) {
        // Reached only when the old kind was none as well; a change from a running kind is handled
        // above, with its question. The remaining levels go without asking.
        book_->DeleteAllStrategies();
    }
    // The new radio is checked only here, once no refusal can follow from the user, so until then
    // the screen shows the old kind.
    checkKindRadio(kind);
    ui_.heads.buyStrategies->setText(text(kKindHeads[kind][0]));
    ui_.heads.sellStrategies->setText(text(kKindHeads[kind][1]));
    // Read before the checks change, because the log line is written only if the text really
    // differs.
    const QString oldTrade = TradeKindText();
    if (kind == kNoStrategy) {
        setTradeKindChecks(0);
        if (const QString now = TradeKindText(); now != oldTrade)
            logLine(logText(38), {oldTrade, now});
        if (!m_pCommodity)
            return;
    } else if (m_hInfo != 0) {
        if (!m_pCommodity)
            return;
        // The stop/profit and trailing kinds choose the second trade kind for futures and options;
        // the others, and securities in general, take the first.
        setTradeKindChecks(kind == kStopLossTakeProfit || kind == kTrailingStop ? (m_pCommodity->Exch == 1 ? 0 : 1) : 0);
        if (const QString now = TradeKindText(); now != oldTrade)
            logLine(logText(38), {oldTrade, now});
    }
    const bool stock = m_pCommodity && m_pCommodity->Exch == 1;
    // The same codes OnTradeKind gives for these radios: for futures the second is '0' and the
    // first is '9', for securities the first is '0'. Keep the two places in step, or the radio
    // shown and the code sent would differ.
    book_->positionKind = kind == kStopLossTakeProfit || kind == kTrailingStop ? '0' : stock ? '0' : '9';
    // An empty name stands for direct ordering on either side, and on the left also for choosing
    // the same kind again.
    logLine(logText(3), {old == kind ? QString() : kindCaption(old), kind == kNoStrategy ? QString() : kindCaption(kind)});
    ui_.sendOffset->setText(text(kind >= kStopLossTakeProfit ? 66 : 65));
    // Set after the last early return and just before ShowKindControls, which reads both values.
    book_->kind = kind;
    book_->off = kind == kNoStrategy;
    ShowKindControls();
}

// Changes the radios only. The position kind of the book and m_TradeKindRadio are up to the
// caller.
void CDlgStrategyPrice::setTradeKindChecks(int index)
{
    for (std::size_t i = 0; i < ui_.tradeKinds.size(); ++i)
        ui_.tradeKinds[i]->setChecked(int(i) == index);
}

// The text of the checked trade kind, empty without a commodity or a check. Securities have four
// kinds and other commodities three, so the loop does not look at the fourth radio for futures.
QString CDlgStrategyPrice::TradeKindText() const
{
    if (!m_pCommodity)
        return {};
    const bool stock = m_pCommodity->Exch == 1;
    const int texts[] = {stock ? 54 : 23, stock ? 55 : 21, stock ? 56 : 24, 51};
    QString result;
    for (int i = 0; i < (stock ? 4 : 3); ++i)
        if (ui_.tradeKinds[std::size_t(i)]->isChecked())
            result = text(texts[i]);
    return result;
}

void CDlgStrategyPrice::OnTradeKind(int index)
{
    // The click has already moved the check, so the remembered choice is put back first. Both
    // refusals below can then simply return.
    setTradeKindChecks(m_TradeKindRadio);
    if (!m_StrategyReady)
        return;
    if (!m_InTrading) {
        message(text(62));
        return;
    }
    setTradeKindChecks(index);
    m_TradeKindRadio = index;
    // The old text comes from the book and the new one from the radios, so positionKind must not
    // change before this line.
    const QString old = book_->PositionKindText(book_->positionKind), now = TradeKindText();
    if (old != now)
        logLine(logText(38), {old, now});
    const bool stock = m_pCommodity && m_pCommodity->Exch == 1;
    // For securities the first three radios give '0', '1' and '2', for other commodities '9', '0'
    // and '2'; the fourth gives '7'. Without a commodity the first three leave the code as it was.
    if (index == 3)
        book_->positionKind = '7';
    else if (m_pCommodity)
        book_->positionKind = index == 0 ? (stock ? '0' : '9') : index == 1 ? (stock ? '1' : '0') : '2';
}

// Sends nothing, only stores the choice and logs it. OnClosePosition later turns 0 into S0 with
// MKT and 1 into T0 with MTL, and refuses -1.
void CDlgStrategyPrice::OnSendPriceKind(int kind)
{
    checkSendPriceRadio(kind);
    book_->sendPriceKind = kind;
    if (kind == -1)
        logLine(logText(39) + logText(40), {ui_.tickOffset->text()});
    else
        logLine(logText(39) + QStringLiteral("<") + logText(kind == 0 ? 32 : 31) + QStringLiteral(">"), {});
}

void CDlgStrategyPrice::OnTickOffsetKillFocus()
{
    bool ok = false;
    const int ticks = ui_.tickOffset->text().toInt(&ok);
    // Whole numbers from 0 to 9999 pass. Text such as "12a" or "-1" brings the message and puts 0
    // back, and the log line below then names the 0.
    if (!ok || ticks < 0 || ticks > 9999) {
        message(text(69));
        ui_.tickOffset->setText(QStringLiteral("0"));
    }
    logLine(logText(39) + logText(41), {ui_.tickOffset->text()});
}

// Text that is no number gives 0. The range is not tested here but in OnTickOffsetKillFocus, when
// the edit is finished.
std::int32_t CDlgStrategyPrice::tickOffset() const
{
    return ui_.tickOffset->text().toInt();
}

// Fills "%s" of a log text with the given texts, in order, and writes the line.
void CDlgStrategyPrice::logLine(const QString& format, std::initializer_list<QString> args)
{
    // Each search starts at the beginning again, so an argument must not contain "%s" itself.
    // Arguments beyond the last placeholder are dropped, and placeholders without an argument stay
    // in the line.
    QString line = format;
    for (const QString& a : args) {
        const qsizetype at = line.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        line.replace(at, 2, a);
    }
    WriteLog(line.toStdU16String());
}

// ---- ladder clicks ---------------------------------------------------------------------------

bool CDlgStrategyPrice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && (event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip)) {
        // The cell under the mouse: its tooltip is built when the mouse reaches another cell,
        // and again when it is about to show, so it never tells of strategies already gone.
        const QPoint at = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                                             : static_cast<QHelpEvent*>(event)->pos();
        int row = -1, column = -1;
        list_->SubItemHitTest(at, row, column);
        // Column is x and row is y, as ShowLevelTooltip stores them. Comparing with tipCell_ saves
        // building the text for each small move inside one cell.
        if (event->type() == QEvent::ToolTip || QPoint(column, row) != tipCell_)
            ShowLevelTooltip(column, row);
    }
    if (commodities_ && (watched == commodities_ || watched == commodities_->lineEdit())) {
        if (event->type() == QEvent::FocusIn) {
            // This filter runs before the box handles the event itself. Queued, the selection is
            // made afterwards, so the box's own focus handling cannot undo it.
            QMetaObject::invokeMethod(commodities_->lineEdit(), &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            control_.DelFindSymbolDlg(platform::handleToInt(wnd_->handle()));
            // If the focus went into the symbol popup itself, it is the active window and has to
            // stay; it is hidden only when the user went elsewhere.
            if (m_pSymInfo && m_pSymInfo->isVisible() && QApplication::activeWindow() != m_pSymInfo.get())
                m_pSymInfo->hide();
        }
    }
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        int row = -1, column = -1;
        list_->SubItemHitTest(mouse->position().toPoint(), row, column);
        // A left click may open message boxes and send orders, so it runs from the event loop once
        // the list has finished with the release. Row and column are copied, since the mouse may
        // have moved on by then. A right click is handled at once.
        if (mouse->button() == Qt::LeftButton)
            QMetaObject::invokeMethod(this, [this, row, column] { OnLadderClick(row, column); }, Qt::QueuedConnection);
        else if (mouse->button() == Qt::RightButton)
            OnLadderRightClick(row, column);
    }
    return QDialog::eventFilter(watched, event);
}

// Turns a click into an action by its column: strategy columns add touch or OCO strategies, cancel
// columns cancel working orders, order columns send direct orders and the volume columns send
// entry orders. The tests run first, so the branches may count on a price, a commodity and an
// account.
void CDlgStrategyPrice::OnLadderClick(int row, int column)
{
    const int kind = book_->kind;
    if (!m_InTrading) {
        message(text(62));
        return;
    }
    // With the trade kind of code '7', touch and OCO strategies are accepted on the sell side
    // only.
    if ((kind == kTouchPrice || kind == kOco) && book_->positionKind == '7' && column == StrategyLadder::kBuyStrategies) {
        message(text(59));
        return;
    }
    if (row < 0 || column < 0 || ladder_->rowCount() == 0)
        return;
    // NaN and 0 both mean that the row has no price to trade at.
    const double p = ladder_->PriceOfRow(row);
    if (std::isnan(p) || p == 0)
        return;
    if (!m_pCommodity || !m_pAccount || commodities_->currentIndex() < 0)
        return;
    // Only the strategy columns are tested against the quantity range at this point; a click that
    // only cancels must not fail because of the quantity.
    const bool strategyColumn = column == StrategyLadder::kBuyStrategies || column == StrategyLadder::kSellStrategies;
    if (strategyColumn && !CheckQuantityRange(quantity_->text().left(49)))
        return;
    std::u16string t = ladder_->FormatPrice(p);
    std::erase(t, u',');
    // Relies on the order of the columns: everything up to kBuyOrders lies on the buy side, and of
    // the rest only the bid volume does.
    const char side = column <= StrategyLadder::kBuyOrders || column == StrategyLadder::kBidVolume ? 'B' : 'S';
    const std::int32_t quantity = quantity_->text().toInt();
    switch (column) {
    case StrategyLadder::kBuyStrategies:
    case StrategyLadder::kSellStrategies:
        // Other kinds add nothing here. For OCO the pair state flips just before the order is
        // added, after all the tests above, so a click refused by them does not flip it.
        if (kind == kTouchPrice)
            book_->AddTouchOrder(side, quantity, p, tickOffset());
        else if (kind == kOco && book_->FlipOcoPair())   // a refused click keeps the pair state
            book_->AddOcoOrder(side, quantity, p, tickOffset());
        break;
    case StrategyLadder::kBuyCancel:
    case StrategyLadder::kSellCancel:
        // Takes the price from the text as shown, so it compares like with like: the reports carry
        // their prices as text too.
        if (book_->off)
            CancelWorkingOrders(side, QString::fromStdU16String(t).toDouble());
        break;
    case StrategyLadder::kBuyOrders:
    case StrategyLadder::kSellOrders:
        // Both are tested because OnKindRadio sets off before it changes the kind, so off alone
        // does not prove that no kind is chosen.
        if (book_->off && kind == kNoStrategy)
            SendDirectOrder(t, side);
        break;
    case StrategyLadder::kBidVolume:
    case StrategyLadder::kAskVolume: SendEntryOrder(side, t); break;
    default: break;
    }
}

// Sends the entry order of a volume cell through SendStrategyOrder. Touch and OCO have no entry
// order and ignore the click. m_pCommodity is used without a test, so the caller must have made
// sure of it, as OnLadderClick does.
void CDlgStrategyPrice::SendEntryOrder(char side, const std::u16string& price)
{
    const int kind = book_->kind;
    if (kind == kTouchPrice || kind == kOco)
        return;
    // Accepts whole numbers from 1 to 9999. An empty edit and "0" both fail, unlike the tick
    // offset, where 0 is a proper value.
    const auto ticks = [](const QLineEdit* edit) {
        bool ok = false;
        const int v = edit->text().toInt(&ok);
        return ok && v >= 1 && v <= 9999;
    };
    const bool needsProfit = side == 'S' || kind == kStopLossTakeProfit;
    const bool needsStop = side == 'S' || kind == kStopLossTakeProfit || kind == kTrailingStop;
    if ((needsStop && !ticks(ui_.stopLoss)) || (needsProfit && !ticks(ui_.takeProfit))) {
        message(text(44));
        return;
    }
    const bool stock = m_pCommodity->Exch == 1;
    const char code = book_->positionKind;
    // A securities buy thus passes with '0' or '1' and, by the next test, a sell with '2' or '7'.
    // Futures and options skip both tests.
    if (stock && side == 'B' && (code == '2' || code == '7')) {
        message(text(57));
        return;
    }
    if (stock && side == 'S' && (code == '0' || code == '1')) {
        message(text(58));
        return;
    }
    StrategySendRequest request;
    request.price = price;
    // Only futures and options name a price kind here; for securities the field stays empty.
    request.priceKindText = stock ? u"" : u"LMT";
    request.side = side;
    request.positionKind = code;
    SendStrategyOrder(request);
}

// Deletes the strategies under the mouse when the check box allows it. Unlike OnLadderCommand this
// works on the strategy columns themselves, not on the delete columns.
void CDlgStrategyPrice::OnLadderRightClick(int row, int column)
{
    if (ladder_->rowCount() == 0 || row < 0 || !ui_.rightClickDelete->isChecked())
        return;
    const char side = column == StrategyLadder::kBuyStrategies ? 'B' : column == StrategyLadder::kSellStrategies ? 'S' : 0;
    const double p = ladder_->PriceOfRow(row);
    // The index is keyed by the price as FormatPrice writes it and the side, so a level is found
    // by exact text and not by comparing doubles. Using the text without commas here would miss
    // prices from a thousand up if they are shown grouped.
    if (side && book_->index().count({ladder_->FormatPrice(p), side})) {
        book_->DeleteStrategiesAt(side, p);
        repaintStrategies();
    }
}

// The delete cells beside the strategy columns: they work whenever a kind runs, without regard to
// the right-click check box. Clicks in other columns give side 0 and do nothing.
void CDlgStrategyPrice::OnLadderCommand(int row, int column)
{
    if (book_->off || ladder_->rowCount() == 0)
        return;
    const char side = column == StrategyLadder::kBuyDelete ? 'B' : column == StrategyLadder::kSellDelete ? 'S' : 0;
    const double p = ladder_->PriceOfRow(row);
    if (side && book_->index().count({ladder_->FormatPrice(p), side})) {
        book_->DeleteStrategiesAt(side, p);
        repaintStrategies();
    }
}

// ---- sending and cancelling ------------------------------------------------------------------

OrderContext CDlgStrategyPrice::orderContext() const
{
    // A snapshot of the window for the functions that make the orders, so they need no access to
    // the controls. Without a commodity the order counts as not being for securities.
    OrderContext context;
    context.stock = m_pCommodity && m_pCommodity->Exch == 1;
    context.option = m_IsOption;
    context.quantityText = quantity_->text().toStdU16String();
    context.kind = book_->kind;
    context.windowTag = m_OrderTag;
    return context;
}

// The common last step of strategy, direct and closing orders: builds the ticket and hands it to
// the control. Account and commodity are used without a test, so a caller must check them first.
std::int32_t CDlgStrategyPrice::sendArgs(const StrategyOrderArgs& a, bool besideOpen)
{
    OrderTicket t = TicketFor(*m_pAccount, m_pCommodity->Exch, m_pCommodity->sExch, narrow(m_pCommodity->Symbol));
    t.board = Board{a.tran};
    t.openClose = OpenClose{a.oType};
    t.side = Side{a.buySell};
    t.price = narrow(a.price);
    t.lots = a.qty;
    const std::optional<TimeInForce> tif = TimeInForceOf(narrow(a.fordt));
    const std::optional<PriceKind> kind = PriceKindOf(narrow(a.prcml));
    // A time in force or price kind text that is not recognised stops the order here with -1;
    // nothing reaches the control.
    if (!tif || !kind)
        return -1;
    t.timeInForce = *tif;
    t.priceKind = *kind;
    // Only futures and options take the day trade flag from the arguments; a securities ticket
    // keeps what TicketFor gave it.
    if (!a.stock)
        t.dayTrade = DayTrade{a.dayTrade};
    t.orderInfo = narrow(a.orderInfo);
    t.info = narrow(a.info);
    // A named local, so that it lasts until Send has returned. As an unnamed temporary it would
    // end before the order is sent.
    ConfirmationScope scope(control_);
    if (besideOpen)
        scope.allowBesideOpen();
    return control_.Send(t);
}

std::int32_t CDlgStrategyPrice::SendStrategyOrder(const StrategySendRequest& request)
{
    // Taken back at once, also when the order is refused below, so the permission given by
    // clearPendingCheck covers one call and cannot reach a later order.
    const bool besideOpen = std::exchange(besideOpenNext_, false);
    if (!m_pCommodity || !m_pAccount) {
        message(text(4));
        return -1;
    }
    const std::optional<StrategyOrderArgs> args = MakeStrategyOrder(request, orderContext());
    if (!args)
        return -1;
    // Must come before the send: OnOrderSent answers only in the window that is current, and the
    // result may arrive while sendArgs is still running.
    family_.setCurrent(this);
    return sendArgs(*args, besideOpen);
}

void CDlgStrategyPrice::SendDirectOrder(const std::u16string& price, char side)
{
    if (!m_pCommodity || !m_pAccount)
        return;
    // The captions of the radios are the time in force codes themselves, ROD, IOC and FOK, so they
    // must not be translated.
    std::u16string tif;
    for (const QRadioButton* radio : ui_.timeInForce)
        if (radio->isChecked())
            tif = radio->text().toStdU16String();
    if (const std::optional<StrategyOrderArgs> args = MakeDirectOrder(price, side, book_->positionKind, tif, orderContext()))
        sendArgs(*args);
}

// Every working order of the report list of one side: of the window's account and commodity.
void CDlgStrategyPrice::OnCancelOrders(char side)
{
    cancelWorking([side](const tagORDERREPORT& r) { return r.BuySell == side; });
}

void CDlgStrategyPrice::CancelWorkingOrders(char side, double price)
{
    cancelWorking([side, price](const tagORDERREPORT& r) {
        // Prices are compared as numbers with a small tolerance, so "1,050.50" in a report matches
        // 1050.5 from the ladder. A report price that is no number gives NaN and is not chosen.
        return r.BuySell == side && std::fabs(number(r.tprice.view()) - price) < 0.000001;
    });
}

void CDlgStrategyPrice::OnCancelEverything()
{
    // In direct mode the working orders of both sides are cancelled through the report list; while
    // a kind runs the book decides what its strategies have to take back.
    if (book_->off)
        cancelWorking([](const tagORDERREPORT&) { return true; });
    else
        book_->CancelAll();
}

// Cancels the reports for which pick returns true, after the common tests on validity, account and
// symbol. pick therefore has to look only at what is special, such as side or price.
template <typename Pick> void CDlgStrategyPrice::cancelWorking(Pick pick)
{
    if (!m_pAccount || !m_pCommodity)
        return;
    const std::string symbol = narrow(m_pCommodity->Symbol);
    // The rows are chosen completely before the first cancel goes out, so the walk by index does
    // not run while CancelOrder works. The pointers lead into the control's list and own nothing.
    std::vector<const tagORDERREPORT*> chosen;
    const ListBase<tagORDERREPORT>& rows = control_.kernel().ReportRows;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const tagORDERREPORT& r = *rows.GetAt(i);
        if (r.valid == 'Y' && r.BranchNo.view() == m_pAccount->BranchNo.view() &&
            r.Account.view() == m_pAccount->Account.view() && r.Symbol.view() == symbol && pick(r))
            chosen.push_back(&r);
    }
    for (const tagORDERREPORT* r : chosen)
        control_.CancelOrder(m_pAccount->AccountType, m_pAccount->BranchNo.text(), m_pAccount->Account.text(),
                             r->KeyNo.text(), r->OrderSheet.text(), r->OrderNo.text(), std::uint32_t(r->bdate));
}

// Cancels the order the book names by its key and sheet numbers, then empties the ladder's order
// cells. The next ReloadStrategyList fills them again from the reports.
void CDlgStrategyPrice::cancelEntryOrder(const std::u16string& keyNo, const std::u16string& orderSheet)
{
    if (!m_pCommodity || !m_pAccount || commodities_->currentIndex() < 0)
        return;
    const std::string key = narrow(keyNo), sheet = narrow(orderSheet), symbol = narrow(m_pCommodity->Symbol);
    const ListBase<tagORDERREPORT>& rows = control_.kernel().ReportRows;
    std::vector<const tagORDERREPORT*> chosen;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const tagORDERREPORT& r = *rows.GetAt(i);
        // The account is not compared here; key, sheet, exchange and symbol have to identify the
        // order, and the control must still allow a change to it.
        if (r.symbol2.view() == "--" && std::uint16_t(r.mExch) == m_pCommodity->Exch &&
            std::uint16_t(r.sExch) == m_pCommodity->sExch && r.Symbol.view() == symbol && r.KeyNo.view() == key &&
            r.OrderSheet.view() == sheet && control_.CanChangeOrder(r))
            chosen.push_back(&r);
    }
    // Branch, account and type come from the report and not from the window, since the order may
    // belong to another account than the one selected now.
    for (const tagORDERREPORT* r : chosen)
        control_.CancelOrder(r->lType, r->BranchNo.text(), r->Account.text(), r->KeyNo.text(), r->OrderSheet.text(),
                             r->OrderNo.text(), std::uint32_t(r->bdate));
    // Only the cells written last time hold quantities (a new ladder starts empty).
    for (const auto& [row, column] : orderCells_)
        list_->SetItemText(row, column, QString());
    orderCells_.clear();
}

// The position's closing orders: stocks side by side from the panel's values, futures and
// options from the position's long and short units of today.
void CDlgStrategyPrice::OnClosePosition()
{
    if (!m_pCommodity || !m_pAccount)
        return;
    // Touch and OCO strategies live on beside a close. In every other case the levels go, after a
    // question if there are any, and the window falls back to direct ordering. A refusal ends the
    // close before anything is sent.
    if (book_->kind != kTouchPrice && book_->kind != kOco) {
        if (!book_->levels().empty() && !confirmClearStrategies())
            return;
        book_->DeleteAllStrategies();
        book_->kind = kNoStrategy;
        book_->off = true;
        checkKindRadio(kNoStrategy);
        ShowKindControls();
    }
    const std::string branch(m_pAccount->BranchNo.view()), account(m_pAccount->Account.view()),
        symbol = narrow(m_pCommodity->Symbol);
    // The same five fields are written into the record at the end of this method; both places must
    // agree, or a second close would not find the first and the position could be closed twice.
    ListBase<tagSENDORDER>& pending = control_.repeatOrders();
    for (int i = 0; i < pending.GetCount(); ++i) {
        const tagSENDORDER& p = *pending.GetAt(i);
        if (p.BranchNo.view() == branch && p.Account.view() == account && p.Symbol.view() == symbol &&
            p.mExch == m_pCommodity->Exch && p.sExch == m_pCommodity->sExch && p.count > 0)
            return;   // the last close still waits for its orders to pass
    }
    m_CloseCount = 0;
    family_.setCurrent(this);
    std::vector<CloseOrder> closes;
    // Despite its name this only collects orders and counts them; they go out at the end of the
    // method. Zero or negative units add none.
    const auto send = [&](char side, char code, const std::u16string& price, const std::u16string& prcml,
                          std::int32_t units) {
        if (units <= 0)
            return;
        // A quantity is cut into pieces with m_LotMax as the limit, each becoming an order of its
        // own and raising the count by one.
        for (std::int32_t chunk : CloseChunks(units, m_LotMax)) {
            StrategyOrderArgs a;
            a.stock = m_pCommodity->Exch == 1;
            a.tran = a.stock ? 'C' : m_IsOption ? 'O' : 'T';
            a.oType = code;
            a.buySell = side;
            a.price = price;
            // The panel counts securities in units of 1000, so 3 becomes an order quantity of
            // 3000. ArmFromReport divides by the same 1000 on the way back.
            a.qty = a.stock ? chunk * 1000 : chunk;
            a.fordt = a.stock ? u"ROD" : u"IOC";
            a.prcml = a.stock ? u"LMT" : prcml;
            // These marks are recognised later: "H" lets OnOrderReport enable the stop items
            // again, and "AA" makes OnOrderSent disable them after an accepted send.
            a.orderInfo = u"H";
            a.info = u"AA";
            closes.push_back({a});
            ++m_CloseCount;
        }
    };
    if (m_pCommodity->Exch == 1) {
        // The panel's texts are the source of the units: "--" is 0, so that cell creates no order,
        // and "1,200" is 1200.
        const auto units = [](const QLabel* label) {
            const QString t = label->text();
            return t == QStringLiteral("--") ? 0 : QString(t).remove(u',').toInt();
        };
        // Each cell is closed by the side that opposes it: short sale cells are bought back,
        // margin cells are sold, and of the cash row the right cell is bought and the left one
        // sold.
        send('B', '0', u"M0", u"", units(ui_.cash.right));
        send('B', '2', u"M0", u"", units(ui_.shortSale.left));
        send('B', '1', u"M0", u"", units(ui_.shortSale.right));
        send('S', '0', u"D0", u"", units(ui_.cash.left));
        send('S', '1', u"D0", u"", units(ui_.margin.left));
        send('S', '2', u"D0", u"", units(ui_.margin.right));
    } else {
        // A close has no level that a tick offset could refer to, so the offset kind is refused;
        // only market and limit lead to a price below.
        if (book_->sendPriceKind == -1) {
            message(text(67));
            return;
        }
        const std::u16string price = book_->sendPriceKind == 0 ? u"S0" : u"T0";
        const std::u16string prcml = book_->sendPriceKind == 0 ? u"MKT" : u"MTL";
        // The units of today's long and short position (the panel shows captions there).
        send('B', '1', price, prcml, m_FuturePosition.OIShortToday);
        send('S', '1', price, prcml, m_FuturePosition.OILongToday);
    }
    // Without this return an empty position would still add a record, with a count of 0 that no
    // order ever works off.
    if (m_CloseCount == 0)
        return;
    // Counted down by the control as it passes each of the orders on, confirmed or not; the
    // record goes in before the orders, which may pass at once.
    tagSENDORDER* record = pending.Add();
    record->BranchNo.Assign(branch.c_str());
    record->Account.Assign(account.c_str());
    record->Symbol.Assign(symbol.c_str());
    record->mExch = m_pCommodity->Exch;
    record->sExch = m_pCommodity->sExch;
    // One per collected order, pieces included: 3 pieces for a long and 1 for a short position
    // make 4. While the count is above 0, the test at the top refuses another close of the same
    // position.
    record->count = m_CloseCount;
    for (const CloseOrder& order : closes)
        sendArgs(order.args, true);   // a confirmation still open does not refuse the next
}

// ---- after a send --------------------------------------------------------------------------

void CDlgStrategyPrice::OnOrderSent(std::int32_t result, std::string_view info, bool)
{
    // Only the control's current, visible strategy window: an accepted strategy or closing
    // order holds the stop items until its report comes back.
    if (family_.currentWindow() != this || !isVisible())
        return;
    // Disabled only for an accepted order marked "AA". OnOrderReport enables the items again once
    // a report of the last sheet arrives.
    if (result == 0 && info == "AA")
        EnableStopItems(false);
    ApplyPreSetAfterSend();
}

// Reads the two settings from the registry and the lower end of the futures lot range, whichever
// commodity is shown. The method is const and changes no control.
CDlgStrategyPrice::AfterSendPresets CDlgStrategyPrice::ApplyPreSetAfterSend() const
{
    KtRegistry preset(u"Order\\PreSet");
    AfterSendPresets values;
    preset.ReadInt(u"m_ClearItem", values.clearItem);
    preset.ReadInt(u"m_EmpB", values.clearOn);
    values.lotMin = PresetLotRange(LotMarket::Futures).low;
    return values;
}

// m_StrategyReady is the lock that OnKindRadio, OnTradeKind and OnTrailingClose test, so changing
// it here holds or frees them all. The light and the two edits show the same state, and only the
// light's rectangle is repainted.
void CDlgStrategyPrice::EnableStopItems(bool on)
{
    m_StrategyReady = on;
    m_ReadyLight = on ? 1 : 0;
    for (QLineEdit* edit : {ui_.stopLoss, ui_.takeProfit})
        edit->setEnabled(on);
    update(readyLightRect());
}

// ---- order reports ---------------------------------------------------------------------------

bool CDlgStrategyPrice::ownReport(const tagORDERREPORT& r, std::string_view symbol) const
{
    // Without an account no report is the window's own. The symbol is passed in narrow form so
    // that a loop over the reports converts it once.
    return m_pAccount && r.Symbol.view() == symbol && r.Account.view() == m_pAccount->Account.view() &&
           r.BranchNo.view() == m_pAccount->BranchNo.view();
}

// Rebuilds m_Strategies from the complete report list, summing by side and price, and has it
// shown. Starting from empty each time means that a report processed twice cannot be counted
// twice.
void CDlgStrategyPrice::ReloadStrategyList()
{
    if (m_hInfo == 0)
        return;
    m_Strategies.clear();
    const std::string tag = narrow(m_OrderTag);
    const std::string symbol = m_pCommodity ? narrow(m_pCommodity->Symbol) : std::string();
    // The lot unit belongs to the commodity, so it is read again here; ShowOrderQuantities divides
    // by it.
    if (m_SymbolAux.object()) {
        m_SymbolAux.put_Handle(m_hInfo);
        m_LotUnit = m_SymbolAux.get_Unit();
    }
    const ListBase<tagORDERREPORT>& rows = control_.kernel().ReportRows;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const tagORDERREPORT& r = *rows.GetAt(i);
        // In direct mode each order of the account counts, while a kind runs only those that carry
        // this window's tag in OrderInfo.
        if (!m_pCommodity || !ownReport(r, symbol) || r.symbol2.view() != "--" || (!book_->off && !contains(r.OrderInfo.view(), tag)))
            continue;
        const int type = r.reporttype;
        const bool order = type == 4 || type == 8;
        if (!order && type != 512 && type != 528 && type != 544 && type != 576)
            continue;
        // Reports are merged by the price text and not by its number, so "100" and "100.0" would
        // make two entries.
        auto it = std::find_if(m_Strategies.begin(), m_Strategies.end(), [&](const tagSTRATEGY& s) {
            return s.Side == r.BuySell && s.PriceText.view() == r.tprice.view();
        });
        if (it == m_Strategies.end()) {
            m_Strategies.emplace_back();
            it = std::prev(m_Strategies.end());
            it->PriceText.Assign(r.tprice.text());
            it->Side = r.BuySell;
        }
        if (order) {
            // Cancelled units are taken off at once: tqty 10, cqty 2 and mqty 3 give 8 ordered and
            // 3 filled, so 5 are shown as open. The other report types add only uqty and no fills.
            it->Ordered += r.tqty - r.cqty;
            it->Filled += r.mqty;
        } else {
            it->Ordered += r.uqty;
        }
    }
    ShowOrderQuantities();
}

void CDlgStrategyPrice::ShowOrderQuantities()
{
    // Only the cells written last time hold quantities (a new ladder starts empty).
    for (const auto& [row, column] : orderCells_)
        list_->SetItemText(row, column, QString());
    orderCells_.clear();
    std::sort(m_Strategies.begin(), m_Strategies.end(),
              [](const tagSTRATEGY& a, const tagSTRATEGY& b) { return a.PriceText.view() < b.PriceText.view(); });
    const bool withFilled = ui_.showFills->isChecked();
    // Converts to lots by whole division; the test avoids dividing by a unit of 0. With a unit of
    // 1000, 5000 open and 3000 filled read "5(3)", or just "5" when fills are hidden.
    const auto cell = [&](std::int32_t open, std::int32_t filled) {
        if (m_LotUnit != 0) {
            open /= m_LotUnit;
            filled /= m_LotUnit;
        }
        return withFilled ? QStringLiteral("%1(%2)").arg(open).arg(filled) : QString::number(open);
    };
    // Index 0 is the buy side and 1 the sell side.
    std::int32_t open[2] = {}, filled[2] = {};
    for (const tagSTRATEGY& s : m_Strategies) {
        const int row = ladder_->RowOfPrice(number(s.PriceText.view()));
        // Prices outside the ladder have no row and are left out of the totals too. A completely
        // filled entry is shown only if fills are, as its open quantity is 0.
        if (row < 0 || s.Ordered == 0 || (!withFilled && s.Ordered == s.Filled))
            continue;
        const int side = s.Side == 'B' ? 0 : 1;
        const int column = side == 0 ? StrategyLadder::kBuyOrders : StrategyLadder::kSellOrders;
        list_->SetItemText(row, column, cell(s.Ordered - s.Filled, s.Filled));
        orderCells_.emplace_back(row, column);
        open[side] += s.Ordered - s.Filled;
        filled[side] += s.Filled;
    }
    ui_.totals.buyOrders->setText(cell(open[0], filled[0]));
    ui_.totals.sellOrders->setText(cell(open[1], filled[1]));
}

// The row with the sheet number remembered by OnOrderBusEvent, null if there is none. The search
// runs from the end, so of several rows with that number the last in the list counts. The pointer
// belongs to the control's list.
const tagORDERREPORT* CDlgStrategyPrice::lastFillReport() const
{
    if (m_LastFillSheet == "--" || m_LastFillSheet.empty())
        return nullptr;
    const ListBase<tagORDERREPORT>& rows = control_.kernel().ReportRows;
    for (int i = rows.GetCount() - 1; i >= 0; --i)
        if (rows.GetAt(i)->OrderSheet.view() == m_LastFillSheet)
            return rows.GetAt(i);
    return nullptr;
}

// Refreshes the order cells in either mode; arming and releasing the stop items follow only while
// a kind runs.
void CDlgStrategyPrice::OnOrderReport()
{
    if (ladder_->rowCount() == 0)
        return;
    ReloadStrategyList();
    if (book_->off)
        return;
    ArmFromReport();
    const ListBase<tagORDERREPORT>& rows = control_.kernel().ReportRows;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const tagORDERREPORT& r = *rows.GetAt(i);
        // A report for the last sheet marked "S" or "H" shows that the order sent before has come
        // back, so the window may take the next one.
        if (r.OrderSheet.view() == m_LastFillSheet && (contains(r.OrderInfo.view(), "S") || contains(r.OrderInfo.view(), "H")))
            EnableStopItems(true);
    }
}

// Hands the last report to the book: waiting orders are added, changes followed and fills armed.
// Only the stop/profit and trailing kinds do this, and only for a report with this window's tag
// and the commodity now shown.
void CDlgStrategyPrice::ArmFromReport()
{
    const int kind = book_->kind;
    if (kind != kStopLossTakeProfit && kind != kTrailingStop)
        return;
    const tagORDERREPORT* u = lastFillReport();
    if (!u || !contains(u->OrderInfo.view(), narrow(m_OrderTag)) || !m_pCommodity)
        return;
    // The exchange and symbol of the report are resolved to a quote handle and compared with the
    // window's. A report for a commodity the user has left must not arm levels on the new ladder.
    if (quonda::QuoteCtrlGetHInfo(control_.quoteSite(), std::uint16_t(u->mExch), std::uint16_t(u->sExch),
                                  wide(u->Symbol.view())) != m_hInfo)
        return;
    const bool stock = m_pCommodity->Exch == 1;
    // Securities reports count single shares, the book counts in thousands: 3000 becomes 3.
    const auto units = [stock](std::int32_t q) { return stock ? q / 1000 : q; };
    EntryReport e;
    e.type = u->reporttype;
    e.keyNo = wide(u->KeyNo.view());
    e.orderSheet = wide(u->OrderSheet.view());
    e.side = u->BuySell;
    e.orderType = u->oType;
    e.orderPrice = number(u->tprice.view());
    e.matchPrice = number(u->mprice.view());
    // Text that is no number gives trade number 0.
    e.tradeNo = QString::fromLatin1(u->tseno.view().data(), qsizetype(u->tseno.view().size())).toInt();
    switch (e.type) {
    case 528:
        if (contains(u->OrderInfo.view(), "TSO"))
            return;   // an order a strategy sent
        // A waiting entry takes the stop-loss and take-profit ticks as they stand in the edits at
        // this moment, which is why EnableStopItems locks the edits after a send.
        e.quantity = units(u->uqty);
        book_->AddWaitingOrder(e, ui_.stopLoss->text().toInt(), ui_.takeProfit->text().toInt(), tickOffset());
        break;
    case 1:
    case 2:
    case 512:
    case 544:
    case 576:
        e.quantity = units(u->uqty);
        book_->FollowEntry(e);
        break;
    case 4:
    case 8:
        // A fill brings its quantity in sqty, unlike the types above, which use uqty.
        e.quantity = units(u->sqty);
        book_->ArmFromFill(e, tickOffset());
        break;
    default: break;
    }
}

// The sheet number arrives with the deal and report specials and is used on BUS_ORD_REPORT, so a
// special has to come before the report event for arming to find its order.
void CDlgStrategyPrice::OnOrderBusEvent(const platform::BusEvent& record)
{
    switch (record.Type) {
    case BUS_ORD_DEALSPECIAL:
    case BUS_ORD_REPORTSPECIAL:
        if (const auto* r = platform::busRecord<tagORDERREPORT>(record)) {
            // A record without a sheet number leaves the last one in place.
            if (!r->OrderSheet.view().empty())
                m_LastFillSheet = std::string(r->OrderSheet.view());
        }
        break;
    case BUS_ORD_CONNECT:
        if (const auto* c = platform::busRecord<ConnectRecord>(record)) {
            if (c->code == 0)
                COrdaxisApp::instance().loggedIn = true;
            else if (c->code == -1) {
                // On code -1 the levels are dropped and "--" marks that no sheet is known, which
                // lastFillReport tests. Codes other than 0 and -1 change nothing.
                book_->DeleteAllStrategies();
                m_LastFillSheet = "--";
            }
        }
        break;
    case BUS_ORD_ACTIVE:
        if (const auto* active = platform::busRecord<ActiveEventRecord>(record)) {
            if (active->Type != 520)
                break;
            const QJsonDocument doc = QJsonDocument::fromJson(
                QByteArray(active->Msg.view().data(), qsizetype(active->Msg.view().size())));
            const QJsonValue risk = doc.isObject() ? doc.object().value(QStringLiteral("Risk")) : QJsonValue();
            // Risk may come as a string or as a number; both become text, so "2" and 2 lead to the
            // same note. A missing value becomes empty and counts like "0".
            const QString value = risk.isString() ? risk.toString() : risk.isDouble() ? QString::number(risk.toInt()) : QString();
            // 0 to 3 give the texts 85 to 88. An unknown value such as "7" gives -1, and the note
            // stays as it is.
            const int n = value.isEmpty() || value == QStringLiteral("0") ? 85 : value == QStringLiteral("1") ? 86
                        : value == QStringLiteral("2")                    ? 87
                        : value == QStringLiteral("3")                    ? 88
                                                                          : -1;
            if (n >= 0)
                ui_.note->setText(text(n));
        }
        break;
    case BUS_ORD_REPORT: OnOrderReport(); break;
    case BUS_ORD_REFRESH:
        // The control's lists were read again: the account box is filled anew, first entry chosen.
        if (COrdaxisApp::instance().loggedIn) {
            accounts_->clear();
            m_Accounts.clear();
            // Set to null before the box is filled, so that nothing run by fillAccounts can use an
            // account of the old list.
            m_pAccount = nullptr;
            fillAccounts();
            m_AccountIndex = 0;
            // The items carry the address of their account as an integer; the first is taken, or
            // null if the box stayed empty.
            m_pAccount = accounts_->count() > 0
                             ? reinterpret_cast<tagSETACCOUNTEVENT*>(accounts_->itemData(0).value<quintptr>())
                             : nullptr;
        }
        break;
    default: break;
    }
}

// ---- the book's host -------------------------------------------------------------------------

QString CDlgStrategyPrice::uiText(int n) const
{
    return text(n);
}

void CDlgStrategyPrice::WriteLog(const QString& line)
{
    // The temporary string lives until the call returns, so the view is valid throughout it but
    // must not be kept by the callee.
    WriteLog(std::u16string_view(line.toStdU16String()));
}

void CDlgStrategyPrice::showMessage(const QString& text)
{
    message(text);
}

std::u16string CDlgStrategyPrice::timeOfDay()
{
    // The time comes from the quote server and not from the computer's clock.
    return ServerTimeText(quonda::QuoteCtrlGetServerTime64(control_.quoteSite()));
}

bool CDlgStrategyPrice::hasCommodity() const
{
    return m_pCommodity != nullptr;
}

// Stricter than hasCommodity: the box must also have a current entry.
bool CDlgStrategyPrice::commoditySelected() const
{
    return m_pCommodity != nullptr && commodities_->currentIndex() >= 0;
}

bool CDlgStrategyPrice::securities() const
{
    return m_pCommodity && m_pCommodity->Exch == 1;
}

// Lets the next SendStrategyOrder go out beside a confirmation that is still open. That call
// resets the flag.
void CDlgStrategyPrice::clearPendingCheck()
{
    besideOpenNext_ = true;
}

void CDlgStrategyPrice::repaintStrategies()
{
    if (ladder_->rowCount() > 0)
        ladder_->PaintStrategyColumns(book_->levels(), book_->kind);
}

QString CDlgStrategyPrice::limitRefusal() const
{
    QString t = text(45);
    // The placeholders are filled in the order name, lower limit, upper limit, so a translated
    // text must keep that order.
    for (const QString& a : {ui_.name->text(), QString::fromStdU16String(ladder_->FormatPrice(ladder_->limitDown())),
                             QString::fromStdU16String(ladder_->FormatPrice(ladder_->limitUp()))}) {
        const qsizetype at = t.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            t.replace(at, 2, a);
    }
    return t;
}

// Takes column before row, the reverse of the click handlers. Cells outside the two strategy
// columns get an empty text, which removes the tip of the cell left behind.
void CDlgStrategyPrice::ShowLevelTooltip(int column, int row)
{
    tipCell_ = QPoint(column, row);
    const char side = column == StrategyLadder::kBuyStrategies ? 'B' : column == StrategyLadder::kSellStrategies ? 'S' : 0;
    QString tip = side ? book_->LevelTooltip(side, row) : QString();
    tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (tip.endsWith(QLatin1Char('\n')))
        tip.chop(1);
    // Keeps the plain text, before the conversion for display.
    levelTip_ = tip;
    // Plain text: the conditions ">=" and "<=" are shown as they are.
    const QString shown = tip.isEmpty() ? QString() : Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal);
    list_->viewport()->setToolTip(shown);
    // setToolTip does not change a tip already on screen, so it is shown again with the new text;
    // an empty text hides it.
    if (QToolTip::isVisible())
        QToolTip::showText(QCursor::pos(), shown, list_->viewport());
}

} // namespace ordaxis
