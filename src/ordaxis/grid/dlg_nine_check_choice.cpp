// The options panel: single and combination modes with their row arrangements, the leg rules of
// the five combination kinds, the combination price that follows the legs' quotes, the price
// buttons and the send path.
#include "ordaxis/grid/dlg_nine_check_choice.h"

#include "basic/controls/wn_button.h"
#include "ordaxis/core/margin_query.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/grid/ok_code_dlg.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "quonda/drivers/quote_event.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <initializer_list>

namespace ordaxis::grid {

namespace {

using C = CDlgNineCheckChoice;

// The row order is the numbering: text(n) fetches a row by position, so a row added or moved in
// the middle shifts the texts behind it. The five strategy names must stay in consecutive rows,
// because the constructor fetches them as kFirstKind + i.
constexpr KtTextRow kChoiceCheckTexts[] = {
    // English has no text of its own for the rows below with an empty English text in the
    // window's table: it shows the English the other order windows give the same term rather
    // than empty labels, list items and captions.
    {u"Futures", u"期货", u"期貨"},
    {u"Price Spread", u"价格价差", u"價格價差"},
    {u"Time Spread", u"时间价差", u"時間價差"},
    {u"Straddles", u"跨式组合", u"跨式組合"},
    {u"Strangles", u"勒式组合", u"勒式組合"},
    {u"Conversion/Reversals", u"转换/逆转组合", u"轉換/逆轉組合"},
    {u"MKT", u"市价", u"市價"},
    {u"MKT", u"范围市价", u"範圍市價"},
    {u"Diff", u"价差和", u"價差和"},
    {u"B/S", u"买卖别", u"買賣別"},
    {u"Price", u"价格", u"價格"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"Send", u"下单", u"下單"},
    {u"Clear", u"清除", u"清除"},
    {u"CheckPrice", u"限价", u"限價"},
    {u"Limit Price", u"范围市价", u"範圍市價"},
    {u"Out of range", u"口数必须在设定范围内", u"口數必須在設定範圍內"},
    {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
    {u"Margin", u"保证金试算", u"保證金試算"},
    {u"Incomplete input", u"资料输入不全", u"資料輸入不全"},
    {u"Margin", u"保证金", u"保證金"},
    {u"Premium", u"权利金", u"權利金"},
    {u"S&F", u"证期", u"證期"},
};

// The rules of the controls that keep their cells in both arrangements, then the rows that trade
// places: the template's combination arrangement (commodity row above the side row) and the
// single one.
#define CHOICE_COMMON_RULES                                                                                          \
    {IDC_STATUS, 0, 16, 24, 18}, {IDC_PRICE, 6, 12, 11, 14}, {IDC_BUY_BIG, 0, 0, 2, 8}, {IDC_SELL_BIG, 0, 8, 2, 16},  \
        {IDC_UNITS, 6, 10, 11, 12}, {IDC_CLEAR, 9, 14, 15, 16}, {C::IDC_AUTO, 6, 4, 10, 6},                          \
        {IDC_LOGIN_TEXT, 2, 4, 21, 11}, {IDC_TRIAL, 19, 12, 21, 14}, {IDC_TRIAL_RESULT, 21, 12, 24, 14},              \
        {IDC_ACCOUNT_LABEL, 2, 1, 5, 2}, {IDC_ACCOUNT, 6, 1, 11, 1}, {C::IDC_TYPE_LABEL, 2, 2, 5, 4},                \
        {IDC_SEND, 3, 14, 9, 16}, {IDC_UNITS_UP, 11, 10, 13, 12}, {IDC_UNITS_DOWN, 13, 10, 15, 12},                  \
        {IDC_PRICE_LABEL, 2, 12, 5, 14}, {IDC_UNITS_LABEL, 2, 10, 5, 12}, {IDC_BIDASK, 11, 12, 13, 14},              \
        {C::IDC_SINGLE, 6, 2, 10, 4}, {C::IDC_OPEN, 10, 4, 14, 6}, {C::IDC_CLOSE, 14, 4, 18, 6},                     \
        {C::IDC_SYMBOL2, 6, 8, 11, 10}, {C::IDC_NAME2, 13, 8, 18, 10}, {C::IDC_TIF, 19, 11, 24, 11},                 \
        {C::IDC_LIMIT, 13, 12, 15, 14}, {C::IDC_MARKET, 15, 12, 17, 14}, {C::IDC_RANGE, 17, 12, 19, 14},             \
        {C::IDC_POSITION_LABEL, 2, 4, 5, 6}, {C::IDC_TIF_LABEL, 15, 11, 19, 12}, {C::IDC_COMBO, 10, 2, 14, 4},       \
        {C::IDC_KIND, 18, 3, 22, 3}, {C::IDC_PICK2, 11, 8, 13, 10}, {C::IDC_KIND_LABEL, 14, 3, 18, 4}

// Each rule is a control followed by its left, top, right and bottom cell. This table differs from
// kSingleRules only in the rows of eleven controls; their columns are the same. IDC_SYMBOL, for
// example, spans columns 6 to 11 in both, but rows 6 to 8 here and 8 to 10 there.
constexpr CellRule kComboRules[] = {
    CHOICE_COMMON_RULES,
    {IDC_SYMBOL_LABEL, 2, 6, 5, 8}, {IDC_SIDE_LABEL, 2, 8, 5, 10}, {IDC_PICK, 11, 6, 13, 8}, {IDC_SYMBOL, 6, 6, 11, 8},
    {IDC_BUY, 6, 8, 9, 10}, {IDC_SELL, 10, 8, 14, 10}, {C::IDC_NAME, 13, 6, 18, 8}, {C::IDC_LEG1_BUY, 18, 6, 20, 8},
    {C::IDC_LEG1_SELL, 20, 6, 22, 8}, {C::IDC_LEG2_BUY, 18, 8, 20, 10}, {C::IDC_LEG2_SELL, 20, 8, 22, 10},
};

// Must stay equal to what SwapRows makes out of kComboRules. A control whose row differs between
// the two tables needs an entry in kSwappedRows, or, like IDC_PICK, its own handling in SwapRows;
// otherwise its cell depends on whether it came from the table or from a swap.
constexpr CellRule kSingleRules[] = {
    CHOICE_COMMON_RULES,
    {IDC_SYMBOL_LABEL, 2, 8, 5, 10}, {IDC_SIDE_LABEL, 2, 6, 5, 8}, {IDC_PICK, 11, 8, 13, 10}, {IDC_SYMBOL, 6, 8, 11, 10},
    {IDC_BUY, 6, 6, 9, 8}, {IDC_SELL, 10, 6, 14, 8}, {C::IDC_NAME, 13, 8, 18, 10}, {C::IDC_LEG1_BUY, 18, 8, 20, 10},
    {C::IDC_LEG1_SELL, 20, 8, 22, 10}, {C::IDC_LEG2_BUY, 18, 6, 20, 8}, {C::IDC_LEG2_SELL, 20, 6, 22, 8},
};

#undef CHOICE_COMMON_RULES

// The rows that trade places between the arrangements.
constexpr std::pair<int, int> kSwappedRows[] = {{IDC_SIDE_LABEL, IDC_SYMBOL_LABEL},
                                                {IDC_BUY, IDC_SYMBOL},
                                                {IDC_SELL, C::IDC_NAME},
                                                {C::IDC_LEG2_BUY, C::IDC_LEG1_BUY},
                                                {C::IDC_LEG2_SELL, C::IDC_LEG1_SELL}};

} // namespace

// The table object is built on the first call and then shared by all panels of this class.
QString CDlgNineCheckChoice::text(int n)
{
    static const GridTexts texts(kChoiceCheckTexts);
    return texts(n);
}

// Builds the controls, places them in the combination arrangement and then switches to single
// mode, which swaps the rows. Buy is the starting side, with leg 2 on sell because the first
// strategy in the list takes opposite sides.
CDlgNineCheckChoice::CDlgNineCheckChoice(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent)
    : NineCheckPanel(control, container, parent)
{
    const QColor red(255, 0, 0), blue(0, 0, 255);
    addSideButtons();
    addFuturesAccountRows();
    addRadio(IDC_COMBO, TemplateText(u"複式", u"复式", u"Multi-Leg"), false);
    addLabel(IDC_KIND_LABEL, TemplateText(u"策略", u"策略", u"Strategy"));
    QComboBox* kinds = addCombo(IDC_KIND);
    // The item data is the character code the ticket carries, '1' to '5', and not the list
    // position. The third entry has position 2 and data '3', and comboKind() reads it back as that
    // character.
    for (int i = 0; i < 5; ++i)
        kinds->addItem(text(kFirstKind + i), QVariant(int('1' + i)));
    kinds->setCurrentIndex(0);
    addPositionRadios();
    addCommodityRow(IDC_NAME);
    addRadio(IDC_LEG1_BUY, TemplateText(u"買", u"买", u"Buy"), true, red);
    addRadio(IDC_LEG1_SELL, TemplateText(u"賣", u"卖", u"Sell"), false, blue);
    addLabel(IDC_SIDE_LABEL, TemplateText(u"買賣別", u"买卖别", u"B/S"));
    addSideRadios();
    addEdit(IDC_SYMBOL2)->setReadOnly(true);
    addPush(IDC_PICK2, QString(), 356);
    addEdit(IDC_NAME2)->setReadOnly(true);
    addRadio(IDC_LEG2_BUY, TemplateText(u"買", u"买", u"Buy"), true, red);
    addRadio(IDC_LEG2_SELL, TemplateText(u"賣", u"卖", u"Sell"), false, blue);
    addUnitsRow(u"口  數", u"口  数");
    addPriceRows();
    addTrialRow(text(kMarginCaption));
    addPush(IDC_SEND, TemplateText(u"下單", u"下单", u"Send"), 358);
    addPush(IDC_CLEAR, TemplateText(u"清除", u"清除", u"Clear"), 358);
    addLoginText();
    PlaceControls();   // the template's combination arrangement

    // Has to come after PlaceControls: SwapRows exchanges cells that the controls already hold.
    OnSingleMode();
    fillTimeInForce(false);
    CheckButton(IDC_SINGLE, true);
    CheckButton(IDC_COMBO, false);
    for (int id : {IDC_BUY, IDC_LEG1_BUY, IDC_LEG2_SELL, IDC_AUTO})
        CheckButton(id, true);
    for (int id : {IDC_SELL, IDC_LEG1_SELL, IDC_LEG2_BUY, IDC_OPEN, IDC_CLOSE})
        CheckButton(id, false);
    // The same state as setActiveSide(true): the big button of the active side is disabled and the
    // opposite one can be pressed.
    enableItem(IDC_SELL_BIG, true);
    enableItem(IDC_BUY_BIG, false);
    InitPanel();
    setItemText(IDC_UNITS, QString::number(range_.min));
    for (int id : {IDC_SYMBOL, IDC_NAME, IDC_SYMBOL2, IDC_NAME2})
        edit(id)->setReadOnly(true);
}

// Closes the quote registrations of both legs through control_, which therefore has to outlive the
// panel.
CDlgNineCheckChoice::~CDlgNineCheckChoice()
{
    ReleaseLeg(0);
    ReleaseLeg(1);
}

// Follows singleRows_ and not comboFlag, because the arrangement changes only when SwapRows runs,
// while the mode flag is set earlier in the switch.
std::span<const CellRule> CDlgNineCheckChoice::cellRules() const
{
    if (singleRows_)
        return kSingleRules;
    return kComboRules;
}

// Kind 'M' has a prefix of its own; every other kind gets the kPrefixF text.
QString CDlgNineCheckChoice::accountPrefix(char kind) const
{
    return text(kind == 'M' ? kPrefixM : kPrefixF);
}

LotRange CDlgNineCheckChoice::readRange() const
{
    const ordaxis::LotRange stored = PresetLotRange(LotMarket::Options);
    return {stored.low, stored.high};
}

// The fields in the order the focus visits them; rebuildRing copies this order into the ring. The
// answer depends on comboFlag, so the flag must be set before the ring is rebuilt.
std::span<const int> CDlgNineCheckChoice::frameFields() const
{
    static constexpr int kSingle[] = {IDC_SYMBOL, IDC_UNITS, IDC_PRICE, IDC_SEND};
    static constexpr int kCombo[] = {IDC_SYMBOL, IDC_SYMBOL2, IDC_UNITS, IDC_PRICE, IDC_SEND};
    if (comboFlag == 1)
        return kCombo;
    return kSingle;
}

std::span<const int> CDlgNineCheckChoice::hookFields() const
{
    static constexpr int kFields[] = {IDC_SYMBOL2, IDC_NAME, IDC_NAME2};
    return kFields;
}

// The character stored with the selected strategy, or 0 when nothing is selected. OnSend takes 0
// as a reason to send nothing.
char CDlgNineCheckChoice::comboKind() const
{
    const QComboBox* kinds = combo(IDC_KIND);
    return kinds->currentIndex() < 0 ? 0 : static_cast<char>(kinds->currentData().toInt());
}

// True for list positions 2 and 3, whose item data is '3' and '4'. UpdateComboPrice adds the legs'
// prices for the same two characters, so both places must change together. With no selection the
// position is -1 and the legs count as opposite.
bool CDlgNineCheckChoice::sameSideKind() const
{
    const int position = combo(IDC_KIND)->currentIndex();
    return position == 2 || position == 3;
}

// ---- modes ----

void CDlgNineCheckChoice::SwapRows()
{
    // Only top and bottom change hands; each control keeps its own columns and width. Going from
    // combination to single, IDC_SYMBOL moves from rows 6-8 to 8-10 while IDC_BUY takes 6-8.
    for (const auto& [first, second] : kSwappedRows) {
        QRect ga = cellOf(first), gb = cellOf(second);
        const int top = ga.top(), bottom = ga.bottom();
        ga.setTop(gb.top());
        ga.setBottom(gb.bottom());
        gb.setTop(top);
        gb.setBottom(bottom);
        setCellOf(first, ga);
        setCellOf(second, gb);
        // IDC_PICK has no partner in kSwappedRows, so it follows the commodity field. At this
        // point gb already holds the field's new rows.
        if (second == IDC_SYMBOL) {
            QRect pick = cellOf(IDC_PICK);
            pick.setTop(gb.top());
            pick.setBottom(gb.bottom());
            setCellOf(IDC_PICK, pick);
        }
    }
    // A second call undoes the first, so callers test singleRows_ before calling; an unconditional
    // call would put the rows in the wrong arrangement for the mode.
    singleRows_ = !singleRows_;
    FitCaptions();
}

// Refills the container's ring with the fields of the current mode. Clearing first keeps
// IDC_SYMBOL2 from staying in the ring after a return to single mode. Without a container there is
// no ring to fill.
void CDlgNineCheckChoice::rebuildRing()
{
    if (!container_)
        return;
    KtTabOrder& ring = container_->ringOf(2);
    ring.Clear();
    for (int id : frameFields())
        if (QWidget* w = item(id)) {
            w->setFocusPolicy(Qt::ClickFocus);   // only the ring orders these fields
            ring.Add(w);
        }
}

// The list positions carry meaning elsewhere. Single orders have ROD 0, IOC 1, FOK 2; combinations
// have no ROD, so IOC is 0 and FOK is 1. The tables in OnSend and the positions chosen by the
// market buttons in onCommand rely on this order.
void CDlgNineCheckChoice::fillTimeInForce(bool combination)
{
    QComboBox* tif = combo(IDC_TIF);
    tif->clear();
    if (!combination)
        tif->addItem(QStringLiteral("ROD"));
    tif->addItems({QStringLiteral("IOC"), QStringLiteral("FOK")});
    tif->setCurrentIndex(0);
}

void CDlgNineCheckChoice::OnSingleMode()
{
    // Set first, since frameFields(), read by rebuildRing below, depends on it. Releasing the legs
    // then stops quotes from rewriting the price, as onBus finds no registration to match.
    comboFlag = 0;
    ReleaseLeg(0);
    ReleaseLeg(1);
    rebuildRing();
    for (int id : {IDC_KIND_LABEL, IDC_KIND, IDC_LEG1_BUY, IDC_LEG1_SELL, IDC_LEG2_BUY, IDC_LEG2_SELL, IDC_SYMBOL2,
                   IDC_NAME2, IDC_PICK2}) {
        showItem(id, false);
        enableItem(id, false);
    }
    for (int id : {IDC_BUY, IDC_SELL}) {
        showItem(id, true);
        enableItem(id, true);
    }
    setItemText(IDC_SIDE_LABEL, text(kSideLabel));
    setItemText(IDC_PRICE_LABEL, text(kPriceLabel));
    fillTimeInForce(false);
    CheckButton(IDC_AUTO, true);
    CheckButton(IDC_OPEN, false);
    CheckButton(IDC_CLOSE, false);
    if (!singleRows_)
        SwapRows();
    // Drawn after the swap, because the commodity field may just have changed rows.
    drawFocusFrame(focusIndex());
    update();
    if (QWidget* symbolEdit = item(IDC_SYMBOL))
        symbolEdit->setFocus();
}

// Switches to two legs. Pressing the button again in this mode does not move the rows, but it
// still releases both legs' quotes and puts the time in force back to IOC.
void CDlgNineCheckChoice::OnComboMode()
{
    comboFlag = 1;
    ReleaseLeg(0);
    ReleaseLeg(1);
    // The rows take the combination arrangement before the legs' controls show in it.
    if (singleRows_)
        SwapRows();
    for (int id : {IDC_KIND_LABEL, IDC_KIND}) {
        showItem(id, true);
        enableItem(id, true);
    }
    for (int id : {IDC_BUY, IDC_SELL}) {
        showItem(id, false);
        enableItem(id, false);
    }
    for (int id : {IDC_LEG1_BUY, IDC_LEG1_SELL, IDC_LEG2_BUY, IDC_LEG2_SELL, IDC_SYMBOL2, IDC_NAME2, IDC_PICK2}) {
        showItem(id, true);
        enableItem(id, true);
    }
    // The label belongs to the buy and sell radios that are hidden in this mode, so it is blanked;
    // OnSingleMode writes its text again.
    setItemText(IDC_SIDE_LABEL, QStringLiteral(" "));
    setItemText(IDC_PRICE_LABEL, text(kComboPriceLabel));
    fillTimeInForce(true);
    rebuildRing();
    drawFocusFrame(focusIndex());
    update();
    if (QWidget* symbolEdit = item(IDC_SYMBOL))
        symbolEdit->setFocus();
}

// ---- sides and legs ----

void CDlgNineCheckChoice::setActiveSide(bool buy)
{
    enableItem(IDC_BUY_BIG, !buy);
    enableItem(IDC_SELL_BIG, buy);
    update();
}

// Leg 1 on a side: leg 2 follows by the kind, and leg 1's side is the active one.
void CDlgNineCheckChoice::setLeg1(bool buy)
{
    CheckButton(IDC_LEG1_BUY, buy);
    CheckButton(IDC_LEG1_SELL, !buy);
    // With leg 1 on buy, the first strategy puts leg 2 on sell, and the third puts it on buy.
    const bool leg2Buy = sameSideKind() ? buy : !buy;
    CheckButton(IDC_LEG2_BUY, leg2Buy);
    CheckButton(IDC_LEG2_SELL, !leg2Buy);
    setActiveSide(buy);
}

// Leg 2 on a side: leg 1 follows by the kind, and the active side is leg 1's.
void CDlgNineCheckChoice::setLeg2(bool buy)
{
    CheckButton(IDC_LEG2_BUY, buy);
    CheckButton(IDC_LEG2_SELL, !buy);
    const bool leg1Buy = sameSideKind() ? buy : !buy;
    CheckButton(IDC_LEG1_BUY, leg1Buy);
    CheckButton(IDC_LEG1_SELL, !leg1Buy);
    // The big buttons show leg 1's side even when leg 2 was pressed. Pressing buy on leg 2 in the
    // first strategy turns leg 1 to sell, so sell becomes the active side.
    setActiveSide(leg1Buy);
}

// Sets the single order's radios and the legs' radios together, whichever are visible, so the
// chosen side survives a change of mode.
void CDlgNineCheckChoice::OnBuySide()
{
    CheckButton(IDC_BUY, true);
    CheckButton(IDC_SELL, false);
    setLeg1(true);
}

void CDlgNineCheckChoice::OnSellSide()
{
    CheckButton(IDC_BUY, false);
    CheckButton(IDC_SELL, true);
    setLeg1(false);
}

// A pair chosen for one strategy is not carried over to another: the shown commodities are emptied
// and the second leg's data is cleared along with its quote registration.
void CDlgNineCheckChoice::OnComboKindChange()
{
    for (int id : {IDC_SYMBOL, IDC_NAME, IDC_SYMBOL2, IDC_NAME2})
        setItemText(id, QString());
    symbol.Symbol2.clear();
    symbol.Comn2.clear();
    symbol.Text2.clear();
    symbol.Exch2 = 0;
    symbol.sExch2 = 0;
    symbol.hInfo2 = 0;
    ReleaseLeg(1);
    // Leg 1 keeps its side and leg 2 is derived again. With leg 1 on buy, going from the first
    // strategy to the third turns leg 2 from sell to buy.
    setLeg1(IsChecked(IDC_LEG1_BUY));
}

// ---- combination price ----

void CDlgNineCheckChoice::ReleaseLeg(int leg)
{
    LegQuote& q = legs_[leg];
    if (q.registration)
        control_.CloseSymbol(q.registration, 0xFFFF);
    q = LegQuote();
    watchLegQuotes();
}

// Hands over the complete pair each time, with 0 for a leg that is not registered. It has to run
// after every change to a registration.
void CDlgNineCheckChoice::watchLegQuotes()
{
    control_.WatchQuotes(platform::handleToInt(messageWindow()), {legs_[0].registration, legs_[1].registration});
}

// Fetches a leg's bid and ask, registering the commodity on first use and keeping that
// registration while hInfo stays the same. False means no commodity, a failed registration or a
// missing price; bid and ask may have been written even then, so callers must test the result.
bool CDlgNineCheckChoice::GetLegBidAsk(int leg, double& bid, double& ask)
{
    const std::int64_t hInfo = leg == 0 ? symbol.hInfo : symbol.hInfo2;
    LegQuote& q = legs_[leg];
    // A changed commodity closes the old registration before a new one is opened. The release
    // comes before the test for 0, so a leg that has been emptied does not keep its old quotes
    // running.
    if (q.registration == 0 || q.hInfo != hInfo) {
        ReleaseLeg(leg);
        if (hInfo == 0)
            return false;
        q.registration = control_.RegSymbol2(hInfo, 0xFFFF);
        q.hInfo = hInfo;
        watchLegQuotes();
    }
    if (q.registration == 0)
        return false;
    quoteAux_.put_Handle(q.registration);
    bid = quoteAux_.GetData(6);
    ask = quoteAux_.GetData(7);
    // A price that is not available arrives as NaN, and one missing side is enough to make the leg
    // unusable.
    return !std::isnan(bid) && !std::isnan(ask);
}

// Prices computed by the panel must be written through here. written_ remembers the text, and
// UpdateComboPrice takes a field that differs from it as typed by the user.
void CDlgNineCheckChoice::writePrice(const QString& price)
{
    written_ = price;
    setItemText(IDC_PRICE, price);
}

// Runs in two ways. From the bid/ask button keepText_ is false, so the field is emptied first and
// a typed price gives way to the computed one. From a quote keepText_ is true, and a typed price
// stops the updates until the button is pressed again.
void CDlgNineCheckChoice::UpdateComboPrice()
{
    autoPrice_ = true;
    if (!keepText_)
        writePrice(QString());
    // A price the panel did not write is the user's: it stands.
    const QString price = itemText(IDC_PRICE);
    if (!price.isEmpty() && price != written_) {
        autoPrice_ = false;
        return;
    }
    const char kind = comboKind();
    double bid1 = 0, ask1 = 0, bid2 = 0, ask2 = 0;
    // Both legs are registered, so that either leg's quote recomputes the price.
    const bool leg1Quoted = GetLegBidAsk(0, bid1, ask1);
    const bool leg2Quoted = GetLegBidAsk(1, bid2, ask2);
    // autoPrice_ remains set here, so the next quote of a registered leg tries again and fills the
    // price once both legs have one.
    if (!leg1Quoted || !leg2Quoted)
        return;
    // A bought leg costs its ask, a sold one brings its bid.
    const double leg1 = IsChecked(IDC_LEG1_BUY) ? ask1 : bid1;
    const double leg2 = IsChecked(IDC_LEG2_BUY) ? ask2 : bid2;
    // Same-side strategies add the legs, the others subtract leg 2 from leg 1. Buying leg 1 at ask
    // 52 and selling leg 2 at bid 30 gives 22; buying both at 52 and 31 gives 83. The difference
    // is negative when leg 2 is the dearer one.
    const double combination = kind == '3' || kind == '4' ? leg1 + leg2 : leg1 - leg2;
    symbolAux_.put_Handle(symbol.hInfo);
    // The decimals are those of leg 1's commodity, and a negative count is raised to 0. With one
    // decimal, 22 is written as 22.0.
    writePrice(QString::number(combination, 'f', std::max<int>(0, symbolAux_.get_DeciamlPoint())));
}

void CDlgNineCheckChoice::onBus(const platform::BusEvent& record)
{
    // Quote records end here, whether or not they concern a leg; other records go on to the base
    // class.
    if (const auto* q = quonda::quoteEvent(record)) {
        // The test against 0 matters because a released leg also has registration 0, and a quote
        // without a registration would otherwise match it.
        if (q->mType == 1 && q->hRegQuote != 0 && autoPrice_ &&
            (q->hRegQuote == legs_[0].registration || q->hRegQuote == legs_[1].registration)) {
            // Set only around this call, so that the recomputation respects a typed price. Left
            // on, it would make the bid/ask button respect it too.
            keepText_ = true;
            UpdateComboPrice();
            keepText_ = false;
        }
        return;
    }
    NineCheckPanel::onBus(record);
}

void CDlgNineCheckChoice::OnBidAsk()
{
    if (comboFlag == 1)
        UpdateComboPrice();
    else
        sendToContainer(WM_GRID_BIDASK);
}

// ---- commands ----

void CDlgNineCheckChoice::onCommand(int id, int notify)
{
    // Edit changes are offered to the base class first; what it takes does not reach the switch
    // below.
    if (onEditChange(id, notify))
        return;
    // Selection changes of the lists end in this branch even for an unlisted id, so they are not
    // mistaken for button presses.
    if (notify == 1) {
        if (id == IDC_ACCOUNT)
            OnAccountChange();
        else if (id == IDC_TIF)
            DropMarketWordOnFirstTif(text(kMarketWord), text(kMarketWord2));
        else if (id == IDC_KIND)
            OnComboKindChange();
        return;
    }
    switch (id) {
    case IDC_SINGLE: OnSingleMode(); break;
    case IDC_COMBO:
        // A second press in combination mode leaves the rows where they are.
        OnComboMode();
        break;
    case IDC_BUY_BIG: OnBuySide(); break;
    case IDC_SELL_BIG: OnSellSide(); break;
    case IDC_LEG1_BUY: setLeg1(true); break;
    case IDC_LEG1_SELL: setLeg1(false); break;
    case IDC_LEG2_BUY: setLeg2(true); break;
    case IDC_LEG2_SELL: setLeg2(false); break;
    case IDC_BUY: setActiveSide(true); break;
    case IDC_SELL: setActiveSide(false); break;
    case IDC_LIMIT: TakeLastPrice(); break;
    case IDC_MARKET:
    case IDC_RANGE:
        // A price word is entered only once a commodity is chosen.
        if (!itemText(IDC_SYMBOL).isEmpty()) {
            setItemText(IDC_PRICE, text(id == IDC_MARKET ? kMarketWord : kRangeWord));
            // Both positions are FOK: the single list has ROD in front of IOC and FOK, so FOK is 2
            // there and 1 in a combination.
            combo(IDC_TIF)->setCurrentIndex(comboFlag == 1 ? 1 : 2);
        }
        break;
    case IDC_SEND: OnSend(); break;
    case IDC_CLEAR: ClearFields(); break;
    case IDC_PICK:
        // Records which leg the pick is for, 1 for the first and 0 for the second. It has to be
        // set before the message goes out, because the message itself does not name the leg.
        legFlag = 1;
        sendToContainer(WM_GRID_PICKSYMBOL);
        break;
    case IDC_PICK2:
        legFlag = 0;
        sendToContainer(WM_GRID_PICKSYMBOL);
        break;
    case IDC_BIDASK: OnBidAsk(); break;
    case IDC_TRIAL: OnMarginQuery(); break;
    default: NineCheckPanel::onCommand(id, notify); break;
    }
}

// Takes the low end from the stored preset instead of range_, so a preset changed in the meantime
// counts for the next order.
void CDlgNineCheckChoice::ApplyPreSetAfterSend()
{
    ClearAfterSend(PresetLotRange(LotMarket::Options).low);
}

// ---- trial ----

QString CDlgNineCheckChoice::trialCaption(bool premium) const
{
    return text(premium ? kPremiumCaption : kMarginCaption);
}

// Adds the order's fields to the margin query and returns false when neither mode is checked. A
// single order ends after the first leg; a combination adds the strategy, both sides and the
// second leg.
bool CDlgNineCheckChoice::buildMarginRequest(MarginRequest& request)
{
    if (!IsChecked(IDC_SINGLE) && !IsChecked(IDC_COMBO))
        return false;
    // Gives B or S for a pair of radios, and an empty value when neither is checked.
    const auto side = [this](int buyId, int sellId) {
        return IsChecked(buyId) ? QStringLiteral("B") : IsChecked(sellId) ? QStringLiteral("S") : QString();
    };
    // The option's call or put, strike (with its strike decimals) and settlement month.
    const auto addLeg = [&](std::int64_t hInfo, const char* poc, const char* eprc, const char* setm) {
        // Moves the shared symbolAux_ to this leg, so whatever is read from it afterwards belongs
        // to the leg added last. The commodity code is therefore read before the legs are added.
        symbolAux_.put_Handle(hInfo);
        request.add(poc, QString::fromStdU16String(symbolAux_.get_Poc()));
        request.add(eprc, QString::number(symbolAux_.get_Eprc(), 'f', symbolAux_.get_fpDeciamlPoint()));
        request.add(setm, QString::number(symbolAux_.get_Setm()));
    };
    symbolAux_.put_Handle(symbol.hInfo);
    request.add("&ftype=", QStringLiteral("2"));
    request.add("&comn=", QString::fromStdU16String(symbolAux_.get_Comn()));
    request.add("&price=", itemText(IDC_PRICE));
    request.add("&qty=", itemText(IDC_UNITS));
    addLeg(symbol.hInfo, "&poc1=", "&eprc1=", "&setm1=");
    if (IsChecked(IDC_SINGLE)) {
        request.add("&gdtype=", QStringLiteral("0"));
        request.add("&bs1=", side(IDC_BUY, IDC_SELL));
        return true;
    }
    const int kind = combo(IDC_KIND)->currentIndex();
    // Single orders send 0, so strategies count from 1: list position 2 goes out as 3. Without a
    // selection the value is empty.
    request.add("&gdtype=", kind < 0 ? QString() : QString::number(kind + 1));
    request.add("&bs1=", side(IDC_LEG1_BUY, IDC_LEG1_SELL));
    request.add("&bs2=", side(IDC_LEG2_BUY, IDC_LEG2_SELL));
    addLeg(symbol.hInfo2, "&poc2=", "&eprc2=", "&setm2=");
    return true;
}

// ---- send ----

void CDlgNineCheckChoice::OnSend()
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    const OpenClose effect = IsChecked(IDC_OPEN)    ? OpenClose::Open
                             : IsChecked(IDC_CLOSE) ? OpenClose::Close
                                                    : OpenClose::Automatic;
    static constexpr TimeInForce kSingleTif[] = {TimeInForce::ROD, TimeInForce::IOC, TimeInForce::FOK};
    static constexpr TimeInForce kComboTif[] = {TimeInForce::IOC, TimeInForce::FOK};
    const int tif = combo(IDC_TIF)->currentIndex();
    // Keeps the position inside the table of the current mode, and also covers an empty list,
    // whose position is -1.
    if (tif < 0 || tif >= (comboFlag == 1 ? 2 : 3))
        return;
    const QString price = itemText(IDC_PRICE).left(50);
    if (itemText(IDC_SYMBOL).isEmpty()) {
        ShowOrderCheck(this, OrderCheck::NoCommodity);
        return;
    }
    if (price.isEmpty()) {
        ShowOrderCheck(this, comboFlag == 1 ? OrderCheck::NoPrice : OrderCheck::PriceNotAboveZero);
        return;
    }
    // Not assigned again in this method, so a kind other than Limit on the ticket can come only
    // from PriceCode, which is given the two price words to compare with.
    PriceKind priceKind = PriceKind::Limit;
    const std::string priceCode = PriceCode(price, text(kMarketWord), text(kRangeWord), priceKind);
    if (RefusedAsFiner(priceCode))
        return;
    const QString units = itemText(IDC_UNITS);
    if (!CheckLotRange(units, text(kRange), IDC_CLOSE))
        return;
    // Text that is not a whole number, or is too large for an int, converts to 0 and is caught by
    // the test below.
    const std::int32_t qty = units.trimmed().toInt();
    // An empty quantity is an incomplete order: quantity 0 never goes out.
    if (itemText(IDC_SYMBOL).isEmpty() || qty <= 0) {
        message(text(kIncomplete), platform::MB_OK);
        return;
    }
    OrderTicket t = TicketFor(*account, symbol.Exch, symbol.sExch, platform::toNarrow(symbol.Symbol.toStdU16String()));
    t.board = Board::Options;
    t.openClose = effect;
    t.side = IsChecked(IDC_SELL) ? Side::Sell : Side::Buy;
    // The same position means different things in the two modes: 0 is ROD for a single order and
    // IOC for a combination.
    t.timeInForce = comboFlag == 1 ? kComboTif[tif] : kSingleTif[tif];
    t.priceKind = priceKind;
    t.dayTrade = DayTrade::No;
    t.price = priceCode;
    t.lots = qty;
    if (comboFlag == 1) {
        if (itemText(IDC_SYMBOL2).isEmpty()) {
            message(text(kIncomplete), platform::MB_OK);
            return;
        }
        t.symbol2 = platform::toNarrow(symbol.Symbol2.toStdU16String());
        // Replaces the side taken above from the single order's radios, which are hidden in a
        // combination.
        t.side = IsChecked(IDC_LEG1_SELL) ? Side::Sell : Side::Buy;
        t.side2 = IsChecked(IDC_LEG2_SELL) ? Side::Sell : Side::Buy;
        t.combination = comboKind();
        // No strategy is selected, so the order is dropped without a message.
        if (t.combination == 0)
            return;
        t.legs = 1;
    }
    t.info = "AT";
    control_.Send(t);
}

// ---- painting ----

QColor CDlgNineCheckChoice::BandColor(int k) const
{
    static const QColor kColors[2][4] = {
        {QColor(255, 255, 255), QColor(247, 191, 205), QColor(241, 220, 228), QColor(253, 238, 242)},
        {QColor(255, 255, 255), QColor(183, 214, 255), QColor(215, 232, 255), QColor(235, 244, 255)}};
    if (k < 0 || k >= bandCount())
        return {};
    bool buy = IsChecked(IDC_BUY);
    // In a combination band 4 shows leg 2's side and the remaining bands leg 1's, so a strategy
    // with opposite sides has one band in the other colour.
    if (comboFlag == 1)
        buy = k == 4 ? !IsChecked(IDC_LEG2_SELL) : IsChecked(IDC_LEG1_BUY);
    return kColors[buy ? 0 : 1][k == 0 ? 0 : 1 + (k - 1) % 3];
}

} // namespace ordaxis::grid
