// The securities panel: its controls, trading types, price words, send path and after-send clearing.
#include "ordaxis/grid/dlg_nine_check_bond.h"

#include "basic/controls/wn_button.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/grid/ok_code_dlg.h"
#include "ordaxis/windows/dialog_frame.h"
#include "ordaxis/windows/quota_dlg.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <initializer_list>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace ordaxis::grid {

namespace {

// Each row holds the English, Simplified and Traditional text. Callers of text() pick a row by a
// constant such as kMarketWord, so the row order must stay in step with those constants. The price
// words also serve as values: OnSend recognises a market or limit order by comparing the price
// field with them, so they must differ from each other and from the empty text.
constexpr KtTextRow kBondCheckTexts[] = {
    // English has no text of its own for the rows below with an empty English text in the
    // window's table: it shows the English the other order windows give the same term rather
    // than empty labels, list items and captions.
    {u"Stock", u"证券", u"證券"},
    {u"This commodity can’t be traded", u"此商品不可交易", u"此商品不可交易"},
    {u"Out of range", u"张数必须在设定范围内", u"張數必須在設定範圍內"},
    {u"Limit +", u"涨停", u"漲停"},
    {u"Limit -", u"跌停", u"跌停"},
    {u"Lots", u"张数", u"張數"},
    {u"Shares", u"股数", u"股數"},
    {u"Out of range", u"股数必须在设定范围内", u"股數必須在設定范圍內"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"Send", u"下单", u"下單"},
    {u"Clear", u"清除", u"清除"},
    {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
    {u"S&F", u"证期", u"證期"},
    // English gets a market-price word of its own: with an empty word an empty price field
    // would count as a market order.
    {u"MKT", u"市价", u"市價"},
    {u"Unit: %s", u"交易单位：%s", u"交易單位：%s"},
    {u" shares", u"股", u"股"},
    {u"--", u"非逐笔交易时间，不提供市价委托。\r\n按\"确定\"继续下单，按\"取消\"修改价格。",
     u"非逐筆交易時間，不提供市價委托。\r\n按\"確定\"繼續下單，按\"取消\"修改價格。"},
};

// An id, then the left, top, right and bottom of its place in grid cells. Neighbours share an
// edge: IDC_REGULAR ends at column 10, where IDC_FIXED begins. IDC_LOGIN_TEXT covers cells that
// other controls also use.
constexpr CellRule kRules[] = {
    {IDC_STATUS, 0, 16, 24, 18},
    {IDC_BUY_BIG, 0, 0, 2, 8}, {IDC_SELL_BIG, 0, 8, 2, 16}, {IDC_ACCOUNT_LABEL, 2, 1, 5, 2},
    {IDC_ACCOUNT, 6, 1, 11, 1}, {CDlgNineCheckBond::IDC_HIDDEN, 12, 1, 15, 2}, {CDlgNineCheckBond::IDC_QUOTA, 16, 1, 24, 2},
    {CDlgNineCheckBond::IDC_TYPE_LABEL, 2, 2, 5, 4}, {CDlgNineCheckBond::IDC_REGULAR, 6, 2, 10, 4},
    {CDlgNineCheckBond::IDC_FIXED, 10, 2, 14, 4}, {CDlgNineCheckBond::IDC_ODD, 14, 2, 18, 4},
    {CDlgNineCheckBond::IDC_KIND_LABEL, 2, 4, 5, 6}, {CDlgNineCheckBond::IDC_CASH, 6, 4, 10, 6},
    {CDlgNineCheckBond::IDC_MARGIN, 10, 4, 14, 6}, {CDlgNineCheckBond::IDC_SHORT, 14, 4, 18, 6},
    {CDlgNineCheckBond::IDC_DAYSELL, 18, 4, 22, 6}, {IDC_SIDE_LABEL, 2, 6, 5, 8}, {IDC_BUY, 6, 6, 10, 8},
    {IDC_SELL, 10, 6, 14, 8}, {IDC_SEND, 3, 16, 9, 18}, {IDC_CLEAR, 9, 16, 15, 18}, {IDC_SYMBOL_LABEL, 2, 8, 5, 10},
    {IDC_SYMBOL, 6, 8, 11, 10}, {IDC_PICK, 11, 8, 13, 10}, {CDlgNineCheckBond::IDC_NAME, 13, 8, 18, 10},
    {IDC_UNITS_LABEL, 2, 10, 5, 12}, {IDC_UNITS, 6, 10, 11, 12}, {IDC_UNITS_UP, 11, 10, 13, 12},
    {IDC_UNITS_DOWN, 13, 10, 15, 12}, {IDC_UNIT_LABEL, 16, 10, 21, 12}, {IDC_PRICE_LABEL, 2, 12, 5, 14},
    {IDC_PRICE, 6, 12, 11, 14}, {IDC_BIDASK, 11, 12, 13, 14}, {CDlgNineCheckBond::IDC_LAST, 13, 12, 15, 14},
    {CDlgNineCheckBond::IDC_LIMIT_UP, 15, 12, 17, 14}, {CDlgNineCheckBond::IDC_LIMIT_DOWN, 17, 12, 19, 14},
    {CDlgNineCheckBond::IDC_MARKET, 19, 12, 21, 14}, {CDlgNineCheckBond::IDC_TIF_LABEL, 2, 14, 5, 16},
    {CDlgNineCheckBond::IDC_ROD, 6, 14, 10, 16}, {CDlgNineCheckBond::IDC_IOC, 10, 14, 14, 16},
    {CDlgNineCheckBond::IDC_FOK, 14, 14, 18, 16}, {IDC_LOGIN_TEXT, 2, 4, 22, 10},
};

} // namespace

QString CDlgNineCheckBond::text(int n)
{
    // Built on the first call and shared by all panels.
    static const GridTexts texts(kBondCheckTexts);
    return texts(n);
}

// The order of steps matters: the controls are created first, then placed, and only then checked,
// enabled and filled, since those steps look the controls up by id.
CDlgNineCheckBond::CDlgNineCheckBond(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent)
    : NineCheckPanel(control, container, parent)
{
    addSideButtons();
    addLabel(IDC_ACCOUNT_LABEL, TemplateText(u"帳  號", u"帐  号", u"Account"));
    addCombo(IDC_ACCOUNT);
    addPush(IDC_HIDDEN, QString(), 355)->hide();
    addPush(IDC_QUOTA, TemplateText(u"資券現沖配額", u"资券现冲配额", u"Quota"), 355);
    addLabel(IDC_TYPE_LABEL, TemplateText(u"交易型態", u"交易型态", u"Trade Type"));
    addRadio(IDC_REGULAR, TemplateText(u"普通", u"普通", u"General"), true);
    addRadio(IDC_FIXED, TemplateText(u"定盤", u"定盘", u"Block"), false);
    addRadio(IDC_ODD, TemplateText(u"零股", u"零股", u"Odd"), false);
    addLabel(IDC_KIND_LABEL, TemplateText(u"交易種類", u"交易种类", u"Kind"));
    addRadio(IDC_CASH, TemplateText(u"現股", u"现股", u"Stock"), true);
    addRadio(IDC_MARGIN, TemplateText(u"融資", u"融资", u"Margin"), false);
    addRadio(IDC_SHORT, TemplateText(u"融券", u"融券", u"Short"), false);
    addRadio(IDC_DAYSELL, TemplateText(u"現沖賣", u"现冲卖", u"Day-Trade Sell"), false);
    addLabel(IDC_SIDE_LABEL, TemplateText(u"買 賣 別", u"买 卖 别", u"B/S"));
    addSideRadios();
    addCommodityRow(IDC_NAME);
    addUnitsRow(u"張  數", u"张  数");
    addLabel(IDC_UNIT_LABEL, QString());
    addLabel(IDC_PRICE_LABEL, TemplateText(u"價  格", u"价  格", u"Price"));
    addEdit(IDC_PRICE);
    addPush(IDC_BIDASK, QString(), 356);
    addPush(IDC_LAST, TemplateText(u"現", u"现", u"Cur"), 353);
    addPush(IDC_LIMIT_UP, TemplateText(u"漲", u"涨", u"Limit +"), 353);
    addPush(IDC_LIMIT_DOWN, TemplateText(u"跌", u"跌", u"Limit -"), 353);
    addPush(IDC_MARKET, TemplateText(u"市", u"市", u"MKT"), 353);
    addLabel(IDC_TIF_LABEL, TemplateText(u"委託條件", u"委托条件", u"Order Type"));
    addRadio(IDC_ROD, QStringLiteral("ROD"), true);
    addRadio(IDC_IOC, QStringLiteral("IOC"), false);
    addRadio(IDC_FOK, QStringLiteral("FOK"), false);
    addPush(IDC_SEND, TemplateText(u"下單", u"下单", u"Send"), 358);
    addPush(IDC_CLEAR, TemplateText(u"清除", u"清除", u"Clear"), 358);
    addLoginText();
    PlaceControls();

    CheckButton(IDC_REGULAR, true);
    CheckButton(IDC_CASH, true);
    CheckButton(IDC_BUY, true);
    CheckButton(IDC_ROD, true);
    // The big button of the side already chosen is the disabled one, as SelectBuySide and
    // UpdateTradeKinds keep it later; the panel starts on buy.
    enableItem(IDC_BUY_BIG, false);
    enableItem(IDC_SELL_BIG, true);
    InitPanel();
    // A panel opened after the login takes its account here, without waiting for a change in the
    // account list.
    if (COrdaxisApp::instance().loggedIn)
        OnAccountChange();
    // The quantity starts at the low end of the preset stock range.
    setItemText(IDC_UNITS, QString::number(PresetLotRange(LotMarket::Stock).low));
    showItem(IDC_UNIT_LABEL, true);
}

CDlgNineCheckBond::~CDlgNineCheckBond()
{
    // A quota window that was closed has deleted itself and the guarded pointer reads null, so the
    // delete then does nothing.
    delete quota_.data();
}

std::span<const CellRule> CDlgNineCheckBond::cellRules() const
{
    return kRules;
}

QString CDlgNineCheckBond::accountPrefix(char kind) const
{
    // A kind other than 'M' gets the other prefix.
    return text(kind == 'M' ? kPrefixM : kPrefixT);
}

std::span<const int> CDlgNineCheckBond::hookFields() const
{
    // Static because the returned span only points at the array, which must outlive the call.
    static constexpr int kFields[] = {IDC_NAME};
    return kFields;
}

// ---- trading type, trade kind and side ----

void CDlgNineCheckBond::ClearTradeKinds()
{
    // Leaves no kind checked, so callers check one right afterwards; SendOrder would otherwise
    // pass OpenClose::Unset.
    for (int id : std::initializer_list<int>{IDC_CASH, IDC_MARGIN, IDC_SHORT, IDC_DAYSELL})
        CheckButton(id, false);
}

void CDlgNineCheckBond::OnRegularLot()
{
    // Changing the trading type resets the trade kind to cash. The rest of this method brings back
    // what OnOddLot and OnFixedPrice disable or hide, so a control newly restricted there needs
    // restoring here too.
    ClearTradeKinds();
    CheckButton(IDC_CASH, true);
    for (int id : std::initializer_list<int>{IDC_SHORT, IDC_MARGIN, IDC_LIMIT_DOWN, IDC_LIMIT_UP, IDC_LAST, IDC_MARKET, IDC_PRICE, IDC_DAYSELL,
                   IDC_ROD, IDC_IOC, IDC_FOK})
        enableItem(id, true);
    // isHidden tells whether the cash button itself was hidden, and not whether the panel is on
    // screen. When it is hidden, IOC and FOK go as well and ROD is checked, so that SendOrder
    // cannot pick up a condition the user no longer sees.
    if (!item(IDC_CASH)->isHidden()) {
        showItem(IDC_IOC, true);
        showItem(IDC_FOK, true);
    } else {
        CheckButton(IDC_ROD, true);
        CheckButton(IDC_IOC, false);
        CheckButton(IDC_FOK, false);
        showItem(IDC_IOC, false);
        showItem(IDC_FOK, false);
    }
    // Without a container the panel counts as not being on the emerging tab. On that tab the
    // button stays as it was.
    if (!container_ || !container_->emergingTab())
        showItem(IDC_BIDASK, true);
    setItemText(IDC_UNITS_LABEL, text(kLotsLabel));
    // In English this reads "Unit: 1000 shares"; the figure is only display text, as SendOrder
    // takes the real lot size from SharesPerLot.
    setItemText(IDC_UNIT_LABEL, text(kUnitFormat).replace(QStringLiteral("%s"), QStringLiteral("1000")) + text(kUnitWord));
}

void CDlgNineCheckBond::OnOddLot()
{
    // Odd lots allow only cash and ROD. The controls for the other choices are unchecked as well
    // as disabled or hidden, because SendOrder reads the check marks and not the enabled state.
    ClearTradeKinds();
    CheckButton(IDC_CASH, true);
    CheckButton(IDC_ROD, true);
    CheckButton(IDC_IOC, false);
    CheckButton(IDC_FOK, false);
    for (int id : std::initializer_list<int>{IDC_MARGIN, IDC_SHORT, IDC_DAYSELL, IDC_MARKET})
        enableItem(id, false);
    for (int id : std::initializer_list<int>{IDC_PRICE, IDC_LAST, IDC_LIMIT_UP, IDC_LIMIT_DOWN})
        enableItem(id, true);
    showItem(IDC_IOC, false);
    showItem(IDC_FOK, false);
    // The market button is disabled for odd lots, so a market word left from another trading type
    // is removed too; OnSend would still read it as a market order.
    if (itemText(IDC_PRICE) == text(kMarketWord))
        setItemText(IDC_PRICE, QString());
    if (!container_ || !container_->emergingTab())
        showItem(IDC_BIDASK, true);
    setItemText(IDC_UNITS_LABEL, text(kSharesLabel));
    setItemText(IDC_UNIT_LABEL, text(kUnitFormat).replace(QStringLiteral("%s"), QStringLiteral("1")) + text(kUnitWord));
}

void CDlgNineCheckBond::OnFixedPrice()
{
    // No price is entered in this mode: the field is emptied and disabled, and OnSend supplies the
    // code instead. ROD is disabled but stays checked, so SendOrder still finds a condition.
    ClearTradeKinds();
    CheckButton(IDC_CASH, true);
    CheckButton(IDC_ROD, true);
    CheckButton(IDC_IOC, false);
    CheckButton(IDC_FOK, false);
    // Enabled explicitly, because the panel may come from the odd-lot type, which disables both.
    enableItem(IDC_MARGIN, true);
    enableItem(IDC_SHORT, true);
    for (int id : std::initializer_list<int>{IDC_PRICE, IDC_MARKET, IDC_LAST, IDC_LIMIT_UP, IDC_LIMIT_DOWN, IDC_ROD, IDC_DAYSELL})
        enableItem(id, false);
    for (int id : std::initializer_list<int>{IDC_BIDASK, IDC_IOC, IDC_FOK})
        showItem(id, false);
    setItemText(IDC_PRICE, QString());
    setItemText(IDC_UNITS_LABEL, text(kLotsLabel));
    setItemText(IDC_UNIT_LABEL, text(kUnitFormat).replace(QStringLiteral("%s"), QStringLiteral("1000")) + text(kUnitWord));
}

void CDlgNineCheckBond::SelectBuySide()
{
    CheckButton(IDC_SELL, false);
    CheckButton(IDC_BUY, true);
    // A day-trade sell cannot stand on the buy side, so it falls back to cash. Margin and short
    // keep their check marks.
    if (IsChecked(IDC_DAYSELL)) {
        CheckButton(IDC_DAYSELL, false);
        CheckButton(IDC_CASH, true);
    }
    enableItem(IDC_BUY_BIG, false);
    enableItem(IDC_SELL_BIG, true);
}

// Handles the move to the sell side: it first enables the kinds that the trading type permits,
// then checks sell and swaps the big buttons. The checked kind is left as it is.
void CDlgNineCheckBond::UpdateTradeKinds()
{
    if (IsChecked(IDC_FIXED)) {
        for (int id : std::initializer_list<int>{IDC_CASH, IDC_MARGIN, IDC_SHORT})
            enableItem(id, true);
        // Day-trade sell stays off for fixed-price orders, as OnFixedPrice left it.
        enableItem(IDC_DAYSELL, false);
    } else if (IsChecked(IDC_ODD)) {
        enableItem(IDC_CASH, true);
        for (int id : std::initializer_list<int>{IDC_MARGIN, IDC_SHORT, IDC_DAYSELL})
            enableItem(id, false);
    } else if (IsChecked(IDC_REGULAR)) {
        for (int id : std::initializer_list<int>{IDC_CASH, IDC_MARGIN, IDC_SHORT, IDC_DAYSELL})
            enableItem(id, true);
    }
    CheckButton(IDC_BUY, false);
    CheckButton(IDC_SELL, true);
    enableItem(IDC_BUY_BIG, true);
    enableItem(IDC_SELL_BIG, false);
}

// ---- commands ----

void CDlgNineCheckBond::onCommand(int id, int notify)
{
    // Field and list notices carry nonzero codes and are taken before the switch, which sees code
    // 0 only.
    if (id == IDC_PRICE && notify == 0x300) {
        OnPriceChanged();
        return;
    }
    if (id == IDC_SYMBOL && notify == 0x300) {
        sendToContainer(WM_GRID_SYMBOLEDIT);
        return;
    }
    if (id == IDC_ACCOUNT && notify == 1) {
        OnAccountChange();
        return;
    }
    // Other nonzero codes end here and do not reach the base class.
    if (notify != 0)
        return;
    switch (id) {
    case IDC_REGULAR: OnRegularLot(); break;
    case IDC_ODD: OnOddLot(); break;
    case IDC_FIXED: OnFixedPrice(); break;
    case IDC_CASH:
    case IDC_MARGIN:
    case IDC_SHORT:
        // These three kinds leave the side alone; only day-trade sell, below, forces one.
        ClearTradeKinds();
        CheckButton(id, true);
        break;
    case IDC_BUY_BIG:
    case IDC_BUY:
        SelectBuySide();
        update();
        break;
    case IDC_SELL_BIG:
    case IDC_SELL:
    case IDC_DAYSELL:
        UpdateTradeKinds();
        update();
        break;
    case IDC_LAST: TakeLastPrice(); break;
    // The limit and market buttons write a word and not a figure; OnSend turns the word into its
    // price code.
    case IDC_LIMIT_UP: setItemText(IDC_PRICE, text(kLimitUp)); break;
    case IDC_LIMIT_DOWN: setItemText(IDC_PRICE, text(kLimitDown)); break;
    case IDC_MARKET: setItemText(IDC_PRICE, text(kMarketWord)); break;
    case IDC_SEND: OnSend(); break;
    case IDC_QUOTA: OnQuotaPage(); break;
    case IDC_CLEAR: OnClear(); break;
    case IDC_PICK: sendToContainer(WM_GRID_PICKSYMBOL); break;
    case IDC_BIDASK: sendToContainer(WM_GRID_BIDASK); break;
    default: NineCheckPanel::onCommand(id, notify); break;
    }
}

void CDlgNineCheckBond::onBus(const platform::BusEvent& record)
{
    // The base class handles the record first, so the focus set below is not overtaken by its
    // work.
    NineCheckPanel::onBus(record);
    if (record.Type == BUS_ORD_REFRESH && COrdaxisApp::instance().loggedIn)
        if (QWidget* symbolEdit = item(IDC_SYMBOL))
            symbolEdit->setFocus();
}

void CDlgNineCheckBond::OnClear()
{
    // Only the entry fields are emptied; side, trading type, trade kind and order condition keep
    // their settings.
    setItemText(IDC_SYMBOL, QString());
    setItemText(IDC_NAME, QString());
    setItemText(IDC_UNITS, QStringLiteral("1"));
    setItemText(IDC_PRICE, QString());
}

// ---- price ----

void CDlgNineCheckBond::OnPriceChanged()
{
    // Set while this method itself writes the field, so a change notice from that write is
    // ignored.
    if (replacing_)
        return;
    const QString price = itemText(IDC_PRICE);
    // With no price left, the container's bid and ask display is closed too.
    if (price.isEmpty()) {
        if (container_)
            container_->HideBidAsk();
        return;
    }
    // A price word is never replaced again through its own characters ("Limit +").
    if (price == text(kMarketWord) || price == text(kLimitUp) || price == text(kLimitDown))
        return;
    int word = -1;
    // One of these characters anywhere replaces the whole text, and the first match wins: "12+"
    // becomes the limit-up word, and a text with both a slash and a plus becomes the market word.
    if (price.contains(u'/'))
        word = kMarketWord;
    else if (price.contains(u'+'))
        word = kLimitUp;
    else if (price.contains(u'-'))
        word = kLimitDown;
    if (word < 0)
        return;
    replacing_ = true;
    setItemText(IDC_PRICE, text(word));
    replacing_ = false;
}

// ---- quantity ----

namespace {

// Gives 0 when there is no driver object; UnitRange then keeps its default. The handle must be set
// before the unit is read, since the driver object answers for the handle it was last given.
std::int32_t readUnitOf(const quonda::SymbolAuxDriver& aux, std::int64_t hInfo)
{
    if (!aux.object())
        return 0;
    aux.put_Handle(hInfo);
    return static_cast<std::int32_t>(aux.get_Unit());
}

} // namespace

LotRange CDlgNineCheckBond::readRange() const
{
    // The preset range and the panel's range are different types, so the bounds are copied over
    // one by one.
    const ordaxis::LotRange stored = PresetLotRange(LotMarket::Stock);
    return {stored.low, stored.high};
}

// Outside odd lots this is the panel's stored range in lots. For odd lots it is in shares, from 1
// to one below a full lot: a unit of 100 gives 1 to 99.
LotRange CDlgNineCheckBond::UnitRange(bool forSend) const
{
    if (!IsChecked(IDC_ODD))
        return range_;
    // These bounds hold when no symbol is chosen or its unit is unknown.
    LotRange odd{1, 999};
    if (!symbol.Symbol.isEmpty() && symbol.hInfo) {
        const std::int32_t unit = readUnitOf(symbolAux_, symbol.hInfo);
        if (unit > 0)
            odd.max = unit - 1;
    }
    // On this exchange the check before sending uses 999 whatever the unit; a caller that passes
    // false still gets the unit's own bound.
    if (forSend && symbol.sExch == 4)
        odd.max = 999;
    return odd;
}

bool CDlgNineCheckBond::CheckLotRange(const QString& units)
{
    if (RefuseNoNumberUnits(units))
        return false;
    // An empty quantity passes here on purpose: SendOrder refuses it later with its own message.
    if (units.isEmpty())
        return true;
    const LotRange r = UnitRange(true);
    // Text that does not fit an int converts to 0, which is below the odd-lot minimum of 1.
    const std::int32_t n = units.trimmed().toInt();
    if (n >= r.min && n <= r.max)
        return true;
    message(text(IsChecked(IDC_ODD) ? kRangeShares : kRangeUnits) + QStringLiteral("%1~%2").arg(r.min).arg(r.max),
            platform::MB_OK);
    if (QWidget* unitsEdit = item(IDC_UNITS))
        unitsEdit->setFocus();
    // A refused quantity is replaced by the minimum, and the order is not sent; the user has to
    // press send again.
    setItemText(IDC_UNITS, QString::number(r.min));
    return false;
}

std::int64_t CDlgNineCheckBond::SharesOf(std::int32_t units, char tran, std::int32_t unit) const
{
    // Widened before the multiplication: 3,000,000 lots of 1,000 make 3,000,000,000 shares, more
    // than 32 bits with a sign can hold. SendOrder rejects such a total.
    return std::int64_t(units) * SharesPerLot(Board{tran}, symbol.sExch, symbol.Symbol.toStdU16String(), unit);
}

// ---- send ----

void CDlgNineCheckBond::OnSend()
{
    // The price text becomes a code here, and SendOrder then checks and sends it. The two limit
    // words get codes of their own but stay PriceKind::Limit; only the market word changes the
    // kind.
    const QString price = itemText(IDC_PRICE).left(50);
    PriceKind kind = PriceKind::Limit;
    std::string code;
    if (price == text(kLimitUp)) {
        code = "M0";
    } else if (price == text(kLimitDown)) {
        code = "D0";
    } else if (price == text(kMarketWord)) {
        // Without a container window the state is -1 and no question is asked. In states 3 and 9
        // the order goes on only if the user answers OK.
        const auto state = containerWnd_ ? platform::sendMessage(containerWnd_, WM_GRID_MARKETSTATE, 0, 0) : -1;
        if ((state == 3 || state == 9) &&
            message(text(kNotContinuous), platform::MB_ICONWARNING | platform::MB_OKCANCEL) != platform::IDOK)
            return;
        code = "S0";
        kind = PriceKind::Market;
    } else {
        // Without its grouping commas only, as PriceCode.
        code = PlainPrice(platform::toNarrow(price.toStdU16String()).substr(0, 49));
    }
    // Replaces whatever the field gave. This also keeps SendOrder from refusing the order for lack
    // of a price, since OnFixedPrice empties the field. The price kind is not changed here.
    if (IsChecked(IDC_FIXED))
        code = "S0";
    // With neither side checked the price check is skipped, so no message appears and nothing is
    // sent.
    if ((IsChecked(IDC_BUY) || IsChecked(IDC_SELL)) && RefusedAsFiner(code))
        return;
    if (IsChecked(IDC_BUY))
        SendOrder(kind, code, Side::Buy);
    else if (IsChecked(IDC_SELL))
        SendOrder(kind, code, Side::Sell);
}

// Collects the order from the check marks and fields and sends it only after every check passes:
// account, quantity range, commodity and price, empty quantity, total shares. A missing account
// ends it without a message.
void CDlgNineCheckBond::SendOrder(PriceKind priceKind, const std::string& price, Side side)
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    // The first checked button in this order wins, here and in the two choices below; with none
    // checked a neutral value is passed on.
    const TimeInForce tif = IsChecked(IDC_ROD)   ? TimeInForce::ROD
                            : IsChecked(IDC_IOC) ? TimeInForce::IOC
                            : IsChecked(IDC_FOK) ? TimeInForce::FOK
                                                 : TimeInForce::None;
    const char tran = IsChecked(IDC_REGULAR) ? WireLetter(Board::Regular)
                      : IsChecked(IDC_FIXED) ? WireLetter(Board::FixedPrice)
                      : IsChecked(IDC_ODD)   ? WireLetter(Board::OddLot)
                                             : 0;
    const OpenClose kind = IsChecked(IDC_CASH)      ? OpenClose::Cash
                           : IsChecked(IDC_MARGIN)  ? OpenClose::Margin
                           : IsChecked(IDC_SHORT)   ? OpenClose::ShortSale
                           : IsChecked(IDC_DAYSELL) ? OpenClose::DayTradeSell
                                                    : OpenClose::Unset;
    const std::int32_t unit = readUnitOf(symbolAux_, symbol.hInfo);
    const QString units = itemText(IDC_UNITS).left(50);
    // CheckLotRange has already told the user why and reset the field. An empty text gets through
    // and is caught below.
    if (!CheckLotRange(units))
        return;
    // What is missing, in the words of every order window; an empty quantity is an incomplete
    // order, never an order of 0 shares.
    if (itemText(IDC_SYMBOL).isEmpty() || price.empty()) {
        // When both are missing, only the commodity is named.
        ShowOrderCheck(this, itemText(IDC_SYMBOL).isEmpty() ? OrderCheck::NoCommodity : OrderCheck::PriceNotAboveZero);
        return;
    }
    if (units.trimmed().isEmpty()) {
        message(text(kIncomplete), platform::MB_OK);
        return;
    }
    const std::int32_t lots = units.trimmed().toInt();
    const std::int64_t shares = SharesOf(lots, tran, unit);
    // Catches a zero lot size or quantity as well as a total above 2,147,483,647.
    if (shares <= 0 || shares > INT32_MAX) {
        message(text(kIncomplete), platform::MB_OK);
        return;
    }
    OrderTicket t = TicketFor(*account, symbol.Exch, symbol.sExch, platform::toNarrow(symbol.Symbol.toStdU16String()));
    t.board = Board{tran};
    t.openClose = kind;
    t.side = side;
    t.timeInForce = tif;
    t.priceKind = priceKind;
    t.price = price;
    // Lots times shares per lot: checked as a whole above.
    t.lots = lots;
    // The same calculation as in SharesOf, with the same unit, so lots times lot size is the total
    // that was checked.
    t.lotSize = SharesPerLot(t.board, symbol.sExch, t.symbol, unit);
    t.info = "AT";
    control_.Send(t);
}

// Two presets decide what is emptied after a send: m_EmpB at 0 turns clearing off, and m_ClearItem
// picks the fields. With m_ClearItem not stored, 0 applies and all the entry fields are reset. A
// value outside 0 to 3 clears nothing.
void CDlgNineCheckBond::ApplyPreSetAfterSend()
{
    const std::int32_t clearItem = PresetInt(u"m_ClearItem", 0);
    const std::int32_t empB = PresetInt(u"m_EmpB", 0);
    const std::int32_t min = PresetLotRange(LotMarket::Stock).low;
    if (empB == 0)
        return;
    switch (clearItem) {
    case 0:
        setItemText(IDC_SYMBOL, QString());
        setItemText(IDC_NAME, QString());
        setItemText(IDC_PRICE, QString());
        setItemText(IDC_UNITS, QString::number(min));
        break;
    // The name goes together with the symbol, so that no name stays beside an empty code.
    case 1:
        setItemText(IDC_SYMBOL, QString());
        setItemText(IDC_NAME, QString());
        break;
    case 2: setItemText(IDC_PRICE, QString()); break;
    case 3: setItemText(IDC_UNITS, QString::number(min)); break;
    default: break;
    }
}

// ---- quota page ----

QString CDlgNineCheckBond::QuotaAddress(const std::u16string& edition)
{
    return CQuotaDlg::PageAddress(edition, QStringLiteral("/app/kestr/stockinfo.phtml"));
}

void CDlgNineCheckBond::OnQuotaPage()
{
    // Deletes the previous quota window first, so a panel has at most one open.
    delete quota_.data();
    quota_ = new CQuotaDlg(this);
    // Closing the window deletes it, which is why quota_ has to be a pointer that notices this.
    quota_->setAttribute(Qt::WA_DeleteOnClose);
    quota_->setWindowTitle(TemplateText(u"資券配額", u"资券配额", u"Margin and Short Quota"));
    quota_->ShowQuota(QuotaAddress(COrdaxisApp::instance().edition));
    // The final size is needed before the window is centred: half of it is subtracted from the
    // centre of the top window. A centre at 500, 400 and a half size of 200, 150 put the corner at
    // 300, 250.
    quota_->adjustSize();
    if (const QWidget* top = window())
        quota_->move(top->geometry().center() - quota_->rect().center());
    quota_->show();
}

// ---- size ----

void CDlgNineCheckBond::ResizeStep(int step)
{
    // At -2 a step of -1 still goes through and leaves -3; from there shrinking is refused.
    // Growing has no limit here. Each step down takes 18 pixels off the height, and each step up
    // adds as much.
    if (sizeIndex_ < -2 && step < 0)
        return;
    sizeIndex_ += step;
    NineCheckPanel::ResizeStep(step);
    // The width follows the rows (naturalWidth); the panels take the height of this one.
    resize(width(), height() + 18 * step);
}

} // namespace ordaxis::grid
