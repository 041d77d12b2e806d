// The futures panel: single and spread modes, position kinds, price buttons and the send path.
#include "ordaxis/grid/dlg_nine_check_futures.h"

#include "basic/controls/wn_button.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/margin_query.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/grid/ok_code_dlg.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <initializer_list>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace ordaxis::grid {

namespace {

using F = CDlgNineCheckFutures;

// text(n) picks a row by position, and the k constants in the class header are those positions:
// kRange is 7, the lot range message, and kPrefixM is 14, the last row. A row inserted or removed
// in the middle shifts every later text, so the constants must move with it. The columns are
// English, simplified and traditional Chinese.
constexpr KtTextRow kFuturesCheckTexts[] = {
    // English has no text of its own for the rows below with an empty English text in the
    // window's table: it shows the English the other order windows give the same term rather
    // than empty labels, list items and captions.
    {u"Futures", u"期货", u"期貨"},
    {u"MKT", u"市价", u"市價"},
    {u"MTL", u"范围市价", u"範圍市價"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"Send", u"下单", u"下單"},
    {u"Clear", u"清除", u"清除"},
    {u"Out of range", u"口数必须在设定范围内", u"口數必須在設定範圍內"},
    {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
    {u"Margin", u"保证金试算", u"保證金試算"},
    {u"Incomplete input", u"资料输入不全", u"資料輸入不全"},
    {u"Mini", u"小", u"小"},
    {u"Margin", u"保证金", u"保證金"},
    {u"Premium", u"权利金", u"權利金"},
    {u"S&F", u"证期", u"證期"},
};

// The four numbers are left, top, right and bottom in grid cells: the symbol field spans columns 6
// to 11 of rows 8 to 10 and the pick button goes on from column 11. Several entries share cells on
// purpose, such as both name fields and the buttons of both legs, so only one of such a pair can
// be shown at a time. The second symbol field also overlaps the buy radio.
constexpr CellRule kRules[] = {
    {IDC_STATUS, 0, 16, 24, 18},
    {IDC_PRICE, 6, 12, 11, 14}, {IDC_BUY_BIG, 0, 0, 2, 8}, {IDC_SELL_BIG, 0, 8, 2, 16}, {IDC_UNITS, 6, 10, 11, 12},
    {IDC_CLEAR, 9, 14, 15, 16}, {F::IDC_AUTO, 6, 4, 10, 6}, {IDC_ACCOUNT_LABEL, 2, 1, 5, 2}, {IDC_ACCOUNT, 6, 1, 11, 1},
    {F::IDC_TYPE_LABEL, 2, 2, 5, 4}, {IDC_SYMBOL_LABEL, 2, 8, 5, 10}, {IDC_SIDE_LABEL, 2, 6, 5, 8},
    {IDC_SEND, 3, 14, 9, 16}, {IDC_PICK, 11, 8, 13, 10}, {IDC_SYMBOL, 6, 8, 11, 10},
    {IDC_UNITS_UP, 11, 10, 13, 12}, {IDC_UNITS_DOWN, 13, 10, 15, 12}, {IDC_PRICE_LABEL, 2, 12, 5, 14},
    {IDC_BUY, 6, 6, 10, 8}, {IDC_SELL, 10, 6, 14, 8}, {IDC_UNITS_LABEL, 2, 10, 5, 12}, {IDC_BIDASK, 11, 12, 13, 14},
    {F::IDC_SINGLE, 6, 2, 10, 4}, {F::IDC_SPREAD, 10, 2, 14, 4}, {F::IDC_OPEN, 10, 4, 14, 6},
    {F::IDC_CLOSE, 14, 4, 18, 6}, {F::IDC_DAYTRADE, 18, 4, 22, 6}, {F::IDC_NAME, 13, 8, 18, 10},
    {F::IDC_SYMBOL2, 6, 6, 11, 8}, {F::IDC_NAME2, 13, 8, 18, 10}, {F::IDC_LEG1_BUY, 18, 8, 20, 10},
    {F::IDC_LEG1_SELL, 20, 8, 22, 10}, {F::IDC_LEG2_BUY, 18, 8, 20, 10}, {F::IDC_LEG2_SELL, 20, 8, 22, 10},
    {F::IDC_TIF, 19, 11, 23, 11}, {F::IDC_LIMIT, 13, 12, 15, 14}, {F::IDC_MARKET, 15, 12, 17, 14},
    {F::IDC_RANGE, 17, 12, 19, 14}, {F::IDC_POSITION_LABEL, 2, 4, 7, 6}, {F::IDC_TIF_LABEL, 15, 11, 19, 12},
    {IDC_LOGIN_TEXT, 2, 4, 22, 7}, {IDC_TRIAL, 19, 12, 21, 14}, {IDC_TRIAL_RESULT, 21, 12, 24, 14},
};

} // namespace

QString CDlgNineCheckFutures::text(int n)
{
    // Built on the first call and shared by all panels of this class.
    static const GridTexts texts(kFuturesCheckTexts);
    return texts(n);
}

// Creates all controls first, then places them, and only then sets the starting state: a single
// order, automatic position, buy side. The helpers below look controls up by id, so a control has
// to be added before anything checks, hides or fills it.
CDlgNineCheckFutures::CDlgNineCheckFutures(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent)
    : NineCheckPanel(control, container, parent)
{
    const QColor red(255, 0, 0), blue(0, 0, 255);
    addSideButtons();
    addFuturesAccountRows();
    addRadio(IDC_SPREAD, TemplateText(u"價差", u"价差", u"Spread"), false);
    addPositionRadios();
    addRadio(IDC_DAYTRADE, TemplateText(u"當沖", u"当冲", u"Day Trade"), false);
    addLabel(IDC_SIDE_LABEL, TemplateText(u"買賣別", u"买卖别", u"B/S"));
    addSideRadios();
    addCommodityRow(IDC_NAME);
    // Hidden but still needed: in spread mode SendOrder refuses the order while this field is
    // empty.
    addEdit(IDC_SYMBOL2)->hide();
    QLineEdit* name2 = addEdit(IDC_NAME2);
    name2->setEnabled(false);
    name2->hide();
    addRadio(IDC_LEG1_BUY, TemplateText(u"買", u"买", u"Buy"), true, red)->hide();
    addRadio(IDC_LEG1_SELL, TemplateText(u"賣", u"卖", u"Sell"), false, blue)->hide();
    addRadio(IDC_LEG2_BUY, TemplateText(u"買", u"买", u"Buy"), true, red)->hide();
    addRadio(IDC_LEG2_SELL, TemplateText(u"賣", u"卖", u"Sell"), false, blue)->hide();
    addUnitsRow(u"口  數", u"口  数");
    addPriceRows();
    // The item order is relied on elsewhere: SendOrder uses the index to look up kTimeInForce, and
    // the market and range buttons select index 2, FOK.
    combo(IDC_TIF)->addItems({QStringLiteral("ROD"), QStringLiteral("IOC"), QStringLiteral("FOK")});
    combo(IDC_TIF)->setCurrentIndex(0);
    addTrialRow(text(kMarginCaption));
    addPush(IDC_SEND, TemplateText(u"下  單", u"下  单", u"Send"), 358);
    addPush(IDC_CLEAR, TemplateText(u"清 除", u"清 除", u"Clear"), 358);
    addLoginText();
    PlaceControls();

    // The big button of the active side is the disabled one, so a panel that starts on buy has
    // only the big sell button enabled.
    enableItem(IDC_BUY_BIG, false);
    enableItem(IDC_SELL_BIG, true);
    CheckButton(IDC_SINGLE, true);
    CheckButton(IDC_AUTO, true);
    CheckButton(IDC_BUY, true);
    CheckButton(IDC_LEG1_BUY, true);
    // The second leg starts opposite to the first, the same pairing that OnBuySide sets.
    CheckButton(IDC_LEG2_SELL, true);
    InitPanel();
    setItemText(IDC_UNITS, QString::number(range_.min));
}

CDlgNineCheckFutures::~CDlgNineCheckFutures() = default;

std::span<const CellRule> CDlgNineCheckFutures::cellRules() const
{
    return kRules;
}

QString CDlgNineCheckFutures::accountPrefix(char kind) const
{
    // Kind 'M' gets the S&F prefix; every other kind falls back to the futures one.
    return text(kind == 'M' ? kPrefixM : kPrefixF);
}

LotRange CDlgNineCheckFutures::readRange() const
{
    // The stored range is a different type from the panel's own LotRange, hence the qualified name
    // and the repacking of low and high.
    const ordaxis::LotRange stored = PresetLotRange(LotMarket::Futures);
    return {stored.low, stored.high};
}

std::span<const int> CDlgNineCheckFutures::hookFields() const
{
    // Static because the returned span only points at the array, which must outlive the call.
    static constexpr int kFields[] = {IDC_NAME};
    return kFields;
}

// ---- modes and sides ----

void CDlgNineCheckFutures::resetMode()
{
    // Both modes start from the same blank order, so nothing typed for a single commodity is
    // carried over into a spread or back.
    showItem(IDC_SIDE_LABEL, true);
    showItem(IDC_BUY, true);
    showItem(IDC_SELL, true);
    setItemText(IDC_SYMBOL, QString());
    setItemText(IDC_NAME, QString());
    setItemText(IDC_UNITS, QStringLiteral("1"));
    setItemText(IDC_PRICE, QString());
    // Also puts the leg buttons back to buy and sell, which SendOrder reads in spread mode.
    OnBuySide();
    combo(IDC_TIF)->setCurrentIndex(0);
    CheckButton(IDC_AUTO, true);
    // SendOrder looks at these three and not at the automatic button, so one left checked would
    // still decide the position kind of the next order.
    for (int id : std::initializer_list<int>{IDC_OPEN, IDC_CLOSE, IDC_DAYTRADE})
        CheckButton(id, false);
    update();
}

void CDlgNineCheckFutures::OnSingleMode()
{
    for (int id : std::initializer_list<int>{IDC_LEG1_BUY, IDC_LEG2_BUY, IDC_LEG1_SELL, IDC_LEG2_SELL, IDC_SYMBOL2, IDC_NAME2})
        showItem(id, false);
    resetMode();
}

void CDlgNineCheckFutures::OnSpreadMode()
{
    // The second leg stays hidden: a spread is one spread commodity, which the container also
    // copies into the second-leg fields.
    resetMode();
}

void CDlgNineCheckFutures::OnBuySide()
{
    NineCheckPanel::OnBuySide();
    // The legs follow the side: buying a spread buys leg 1 and sells leg 2. OnSellSide sets the
    // mirror image.
    CheckButton(IDC_LEG1_BUY, true);
    CheckButton(IDC_LEG1_SELL, false);
    CheckButton(IDC_LEG2_BUY, false);
    CheckButton(IDC_LEG2_SELL, true);
}

void CDlgNineCheckFutures::OnSellSide()
{
    NineCheckPanel::OnSellSide();
    CheckButton(IDC_LEG1_BUY, false);
    CheckButton(IDC_LEG1_SELL, true);
    CheckButton(IDC_LEG2_BUY, true);
    CheckButton(IDC_LEG2_SELL, false);
}

// ---- commands ----

void CDlgNineCheckFutures::onCommand(int id, int notify)
{
    // Edit changes are taken first, so their notifications never reach the button switch below.
    if (onEditChange(id, notify))
        return;
    // Notification 1 is a combo box's selection change. It ends here whatever the id, which keeps
    // the switch for button clicks.
    if (notify == 1) {
        if (id == IDC_ACCOUNT)
            OnAccountChange();
        else if (id == IDC_TIF)
            DropMarketWordOnFirstTif(text(kMarketWord), text(kRangeWord));
        return;
    }
    // Set before the mode handler runs, and left alone by every other command. SendOrder tests
    // this flag, not the radio buttons.
    if (id == IDC_SINGLE || id == IDC_SPREAD)
        spreadFlag = id == IDC_SPREAD ? 1 : 0;
    switch (id) {
    case IDC_SINGLE: OnSingleMode(); break;
    case IDC_SPREAD: OnSpreadMode(); break;
    case IDC_BUY_BIG: OnBuySide(); break;
    case IDC_SELL_BIG: OnSellSide(); break;
    case IDC_LEG1_BUY:
        // The side radios are brought into line with the leg, because OnSend takes its side from
        // them and sends nothing when neither is checked.
        CheckButton(IDC_BUY, true);
        CheckButton(IDC_SELL, false);
        enableItem(IDC_BUY_BIG, false);
        enableItem(IDC_SELL_BIG, true);
        update();
        break;
    case IDC_LEG1_SELL:
        CheckButton(IDC_BUY, false);
        CheckButton(IDC_SELL, true);
        enableItem(IDC_BUY_BIG, true);
        enableItem(IDC_SELL_BIG, false);
        update();
        break;
    case IDC_LEG2_BUY:
        CheckButton(IDC_LEG1_BUY, false);
        CheckButton(IDC_LEG1_SELL, true);
        enableItem(IDC_BUY_BIG, true);
        enableItem(IDC_SELL_BIG, false);
        update();
        break;
    case IDC_LEG2_SELL:
        CheckButton(IDC_LEG1_BUY, true);
        CheckButton(IDC_LEG1_SELL, false);
        enableItem(IDC_BUY_BIG, false);
        enableItem(IDC_SELL_BIG, true);
        update();
        break;
    case IDC_LIMIT: TakeLastPrice(); break;
    case IDC_MARKET:
    case IDC_RANGE:
        // Without a commodity the click does nothing. Otherwise the time in force becomes FOK and
        // the word itself goes into the price field, where OnSend later has PriceCode recognise
        // it.
        if (!itemText(IDC_SYMBOL).isEmpty()) {
            combo(IDC_TIF)->setCurrentIndex(2);
            setItemText(IDC_PRICE, text(id == IDC_MARKET ? kMarketWord : kRangeWord));
        }
        break;
    case IDC_SEND: OnSend(); break;
    case IDC_CLEAR: ClearFields(); break;
    case IDC_TRIAL: OnMarginQuery(); break;
    case IDC_PICK:
        legFlag = 1;
        sendToContainer(WM_GRID_PICKSYMBOL);
        break;
    case IDC_BIDASK: sendToContainer(WM_GRID_BIDASK); break;
    default: NineCheckPanel::onCommand(id, notify); break;
    }
}

// ---- trial ----

QString CDlgNineCheckFutures::trialCaption(bool premium) const
{
    return text(premium ? kPremiumCaption : kMarginCaption);
}

bool CDlgNineCheckFutures::buildMarginRequest(MarginRequest& request)
{
    // The helper object has to point at the current commodity before get_Comn is read for the
    // request below.
    symbolAux_.put_Handle(quonda::QuoteCtrlGetHInfo(control_.quoteSite(), symbol.Exch, symbol.sExch,
                                                    symbol.Symbol.toStdU16String()));
    request.add("&ftype=", QStringLiteral("1"));
    request.add("&comn=", QString::fromStdU16String(symbolAux_.get_Comn()));
    // 0 stands for a single order and 2 for a spread; the value stays empty if neither mode is
    // checked.
    request.add("&gdtype=", IsChecked(IDC_SINGLE) ? QStringLiteral("0") : IsChecked(IDC_SPREAD) ? QStringLiteral("2") : QString());
    request.add("&price=", itemText(IDC_PRICE));
    request.add("&qty=", itemText(IDC_UNITS));
    request.add("&bs1=", IsChecked(IDC_BUY) ? QStringLiteral("B") : IsChecked(IDC_SELL) ? QStringLiteral("S") : QString());
    return true;
}

// ---- send ----

void CDlgNineCheckFutures::OnSend()
{
    const QString price = itemText(IDC_PRICE).left(50);
    PriceKind kind = PriceKind::Limit;
    // PriceCode returns the price text for the ticket and can change kind, which starts as a limit
    // price, when the field holds one of the two market words.
    const std::string code = PriceCode(price, text(kMarketWord), text(kRangeWord), kind);
    // One check covers both sides, before any ticket is built.
    if ((IsChecked(IDC_BUY) || IsChecked(IDC_SELL)) && RefusedAsFiner(code))
        return;
    if (IsChecked(IDC_BUY))
        SendOrder(kind, code, Side::Buy);
    if (IsChecked(IDC_SELL))
        SendOrder(kind, code, Side::Sell);
}

// Fills a ticket step by step and sends it only at the very end, so each early return leaves
// nothing sent. A missing account or time in force returns without a message from here, while a
// missing commodity, price or quantity is reported.
void CDlgNineCheckFutures::SendOrder(PriceKind priceKind, const std::string& price, Side side)
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    OrderTicket t = TicketFor(*account, symbol.Exch, symbol.sExch, platform::toNarrow(symbol.Symbol.toStdU16String()));
    t.board = Board::Futures;
    // These defaults stand when none of the three position buttons below is checked. Day trade is
    // the one choice that has to set both fields.
    t.openClose = OpenClose::Automatic;
    t.dayTrade = DayTrade::No;
    if (IsChecked(IDC_OPEN))
        t.openClose = OpenClose::Open;
    else if (IsChecked(IDC_CLOSE))
        t.openClose = OpenClose::Close;
    else if (IsChecked(IDC_DAYTRADE))
        t.openClose = OpenClose::DayTrade, t.dayTrade = DayTrade::Yes;
    // Same order as the items the constructor adds to the combo box.
    static constexpr TimeInForce kTimeInForce[] = {TimeInForce::ROD, TimeInForce::IOC, TimeInForce::FOK};
    const int tif = combo(IDC_TIF)->currentIndex();
    // Qt gives -1 when nothing is selected, which would index before the table.
    if (tif < 0 || tif > 2)
        return;
    const QString units = itemText(IDC_UNITS);
    if (!CheckLotRange(units, text(kRange), IDC_CLOSE))
        return;
    // toInt gives 0 for empty text, for text that is not a number and for a value too large for
    // int, so all of these end at the quantity check further down.
    const std::int32_t qty = units.trimmed().toInt();
    // What is missing, in the words of every order window; an empty quantity is an incomplete
    // order: quantity 0 never goes out.
    if (itemText(IDC_SYMBOL).isEmpty() || (spreadFlag == 1 && itemText(IDC_SYMBOL2).isEmpty())) {
        ShowOrderCheck(this, OrderCheck::NoCommodity);
        return;
    }
    if (price.empty()) {
        // A spread price is a difference and may be zero or negative, so there only a missing
        // price is named; a single order is told that the price must be above zero.
        ShowOrderCheck(this, spreadFlag == 1 ? OrderCheck::NoPrice : OrderCheck::PriceNotAboveZero);
        return;
    }
    if (qty <= 0) {
        message(text(kIncomplete), platform::MB_OK);
        return;
    }
    // In a spread the leg 1 buttons decide the side and override the one passed in.
    if (spreadFlag == 1) {
        if (IsChecked(IDC_LEG1_BUY))
            side = Side::Buy;
        else if (IsChecked(IDC_LEG1_SELL))
            side = Side::Sell;
        if (IsChecked(IDC_LEG2_BUY) || IsChecked(IDC_LEG2_SELL))
            t.side2 = Side::Sell;
        t.combination = '2';
        // The ticket carries one leg, since the spread is entered as a single commodity.
        t.legs = 1;
    }
    t.side = side;
    t.timeInForce = kTimeInForce[tif];
    t.priceKind = priceKind;
    t.price = price;
    t.lots = qty;
    t.info = "AT";
    control_.Send(t);
}

void CDlgNineCheckFutures::ApplyPreSetAfterSend()
{
    // Passes on the low end of the stored lot range, read afresh rather than taken from range_.
    ClearAfterSend(PresetLotRange(LotMarket::Futures).low);
}

} // namespace ordaxis::grid
