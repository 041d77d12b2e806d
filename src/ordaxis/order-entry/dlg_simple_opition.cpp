/*
 * Runs the futures order line: it builds the fields, fills their lists and turns the user's
 * actions into messages to the host window or calls on the trading control. Construction goes in a
 * fixed order, texts first, then widgets, then list entries, then widths, because each step reads
 * what the one before made. A hidden two-entry list carries the calendar spread state: choosing a
 * symbol sets it, and the confirm check and the margin trial read it back. Symbol entries carry
 * _SYMINFO records, which are looked up again by index whenever they are needed.
 */
#include "ordaxis/order-entry/dlg_simple_opition.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/bar_services.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/margin_trial.h"
#include "ordaxis/order-entry/sym_info.h"
#include "ordaxis/windows/caption_fit.h"

#include "platform/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ordaxis {

namespace {

// The values are row positions in the table the constructor fills, so a name and its row must move
// together: kPrice is 15 and the sixteenth row is "Price". kUnused17 keeps its empty row so that
// kPremium and kMargin stay at 18 and 19.
enum Text : int { kStandard, kTimeSpread, kAuto, kOpen, kFlatten, kDayTrade, kRod, kIoc, kFok, kBuy, kSell, kLots,
                  kIncomplete, kOutOfRange, kDiff, kPrice, kNoSymbol, kUnused17, kPremium, kMargin };
// Positions in the second table, which is counted from 0 on its own: kClear is 8, the ninth
// caption row.
enum Caption : int { kOrderType, kCommodity, kQuery, kDetail, kSide, kTrial, kTrialButton, kConfirm, kClear };

bool calendarSpread(const _SYMINFO& s)
{
    return IsSpreadContract(s.Exch, s.sExch);
}

} // namespace

// Both text tables are filled before layOut, which already reads captions from them, and
// OnInitDialog needs the lists that layOut creates.
DlgSimpleOpition::DlgSimpleOpition(QWidget* parent, int templateId) : InputBar(parent)
{
    KtFillTexts(texts_, {
        {u"Standard", u"一般模式", u"一般模式"},
        {u"Time Spread", u"时间价差", u"時間價差"},
        {u"Auto", u"自动", u"自動"},
        {u"Open", u"新仓", u"新倉"},
        {u"Flatten", u"平仓", u"平倉"},
        {u"Day trade", u"当冲", u"當沖"},
        {u"ROD", u"ROD", u"ROD"},
        {u"IOC", u"IOC", u"IOC"},
        {u"FOK", u"FOK", u"FOK"},
        {u"Buy", u"买", u"買"},
        {u"Sell", u"卖", u"賣"},
        {u"Lots", u"口数", u"口數"},
        {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
        {u"Out of range", u"口数必须在设定范围内", u"口數必須在設定範圍內"},
        {u"Diff", u"差/和", u"差/和"},
        {u"Price", u"价格", u"價格"},
        // English has no text of its own for 16, 18 and 19: it shows the nearest English
        // rather than an empty message and label.
        {u"Incomplete input", u"资料输入不全", u"資料輸入不全"},
        {u"", u"", u""},
        {u"Premium", u"权利金试算", u"權利金試算"},
        {u"Margin", u"保证金试算", u"保證金試算"},
    });
    KtFillTexts(captions_, {
        {u"Order Type", u"交易模式", u"交易模式"},
        {u"Commodity", u"商品代码", u"商品代碼"},
        {u"Query", u"查询", u"查詢"},
        {u"Q", u"查", u"查"},
        {u"B/S", u"买卖别", u"買賣別"},
        {u"Margin", u"保证金试算", u"保證金試算"},
        {u"Calc", u"算", u"算"},
        {u"Confirm", u"下单", u"下單"},
        {u"Clear", u"清除", u"清除"},
    });
    layOut(templateId);
    OnInitDialog();
    FitCaptions(*this);   // the English captions are longer than the template's places
    // Comes after the captions are fitted, so the symbol list is widened from the places the
    // fields ended up in.
    widenToEntries(symbol_);
}

// Defined here and not in the header because MarginTrial is only forward-declared there, and
// unique_ptr needs the complete type to delete it.
DlgSimpleOpition::~DlgSimpleOpition() = default;

void DlgSimpleOpition::layOut(int templateId)
{
    // Chosen before the first at() call, since the places below depend on the template size.
    beginLayout(templateId == kTemplateLarge);
    auto caption = [this](int n) { return QString::fromUtf16(captions_.GetText(n)); };
    addCaption(caption(kOrderType), at(2, 1, 90, 34));
    addCaption(caption(kCommodity), at(94, 1, 104, 34));
    priceLabel_ = addCaption(QString::fromUtf16(text(kPrice)), at(198, 1, 62, 34));
    // addCaption takes no id, so the labels that change later get theirs as object name by hand.
    priceLabel_->setObjectName(QString::number(IDC_PRICE_LABEL));
    lotLabel_ = addCaption(QString(), at(262, 1, 56, 34));
    lotLabel_->setObjectName(QString::number(IDC_LOT_LABEL));
    addCaption(caption(kSide), at(318, 1, 40, 34));
    trialLabel_ = addCaption(caption(kTrial), at(358, 1, 64, 34));
    trialLabel_->setObjectName(QString::number(IDC_TRIAL_LABEL));

    // Has no place on the bar, yet its index is live state: 0 for a standard order, 1 for a
    // calendar spread.
    spread_ = addList(IDC_SPREAD, QRect());
    spread_->hide();
    spread_->setEnabled(false);
    openClose_ = addList(IDC_OPEN_CLOSE, at(6, 14, 46, 14));
    timeInForce_ = addList(IDC_TIME_IN_FORCE, at(54, 14, 38, 14));
    query_ = addButton(IDC_QUERY, caption(kQuery), at(96, 14, 24, 14));
    symbol_ = addList(IDC_SYMBOL, at(122, 14, 74, 14), true);
    price_ = addEdit(IDC_PRICE, at(200, 14, 42, 14));
    detail_ = addButton(IDC_DETAIL, caption(kDetail), at(243, 14, 15, 14));
    quantity_ = addEdit(IDC_QUANTITY, at(264, 14, 40, 14));
    // Sits flush against the quantity: 264 + 40 = 304.
    stepper_ = addStepper(IDC_STEPPER, quantity_, at(304, 14, 10, 14));
    side_ = addList(IDC_SIDE, at(320, 14, 34, 14));
    trial_ = addButton(IDC_TRIAL, caption(kTrialButton), at(360, 14, 15, 14));
    trialResult_ = addEdit(IDC_TRIAL_RESULT, at(376, 14, 44, 14));
    trialResult_->setReadOnly(true);
    // Tabbing and clicking pass over the result, which is filled by the margin trial and not
    // typed.
    trialResult_->setFocusPolicy(Qt::NoFocus);
    confirm_ = addButton(IDC_CONFIRM, caption(kConfirm), at(423, 12, 35, 17));
    clear_ = addButton(IDC_CLEAR, caption(kClear), at(460, 12, 35, 17));
    // The last button ends at 460 + 35 = 495, which leaves 3 units of margin in the width of 498.
    resize(at(0, 0, 498, 37).size());

    // The spread list is hidden and never takes the focus: it has no index.
    setFocusFields({{IDC_OPEN_CLOSE, openClose_}, {IDC_TIME_IN_FORCE, timeInForce_}, {IDC_SYMBOL, symbol_},
                    {IDC_PRICE, price_}, {IDC_QUANTITY, quantity_}, {IDC_SIDE, side_}, {IDC_CONFIRM, confirm_},
                    {IDC_CLEAR, clear_}});
    // Takes the label and result field as pointers, so it is made after both exist.
    marginTrial_ = std::make_unique<MarginTrial>(trialLabel_, trialResult_, QString::fromUtf16(text(kPremium)),
                                                 QString::fromUtf16(text(kMargin)));

    connect(symbol_, &QComboBox::activated, this, [this] { onSymbolChosen(); });
    // textEdited fires for typing alone; entries that the code selects or clears do not send this
    // message.
    connect(symbol_->lineEdit(), &QLineEdit::textEdited, this, [this] { sendToHost(WM_BAR_SYMTEXT); });
    // textChanged also fires when the code sets the price, so the host hears of picked prices too.
    // The message carries the edit itself as its LPARAM.
    connect(price_, &QLineEdit::textChanged, this, [this] {
        sendToHost(WM_BAR_PRICEEDIT, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(price_)));
    });
    connect(side_, &QComboBox::activated, this, [this] { UpdateSideColor(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { onConfirm(); });
    connect(clear_, &QPushButton::clicked, this, [this] { ClearInput(); });
    connect(query_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_SYMTREE); });
    connect(detail_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_DETAIL); });
    connect(trial_, &QPushButton::clicked, this, [this] { OnTrial(); });
}

void DlgSimpleOpition::OnInitDialog()
{
    spread_->addItem(QString::fromUtf16(text(kStandard)), int(' '));
    spread_->addItem(QString::fromUtf16(text(kTimeSpread)), int('2'));
    // The entry's data is the character code, not its position: Flatten is entry 1 with '1', but
    // Open is entry 2 with '0'. Code that needs the meaning must read the data.
    for (auto [n, data] : {std::pair{kAuto, '9'}, {kFlatten, '1'}, {kOpen, '0'}, {kDayTrade, '2'}})
        openClose_->addItem(QString::fromUtf16(text(n)), int(data));
    for (int n : {kRod, kIoc, kFok})
        timeInForce_->addItem(QString::fromUtf16(text(n)));
    fillSides(side_, QString::fromUtf16(text(kBuy)), QString::fromUtf16(text(kSell)));
    for (QComboBox* list : {spread_, openClose_, timeInForce_})
        list->setCurrentIndex(0);
    // showLotRange is given no market, so the bar's market has to be set before it is called.
    setLotMarket(LotMarket::Futures);
    showLotRange(lotLabel_, QString::fromUtf16(text(kLots)), stepper_);
    openClose_->setFocus();
    colourBySide(side_);
}

// Gaining the focus just frames the field. Losing it runs the field's leave action first and
// redraws the frame afterwards.
void DlgSimpleOpition::onFieldFocus(int id, bool gained)
{
    const int index = indexOfField(id);
    if (gained) {
        frameField(id);
        return;
    }
    // The host answers this by closing its symbol search and trying to take the code typed so far.
    if (id == IDC_SYMBOL || id == IDC_PRICE)
        sendToHost(WM_BAR_ENDFIND);
    if (id == IDC_QUANTITY) {
        checkRange();
        DrawFocusFrame(quantity_);
        return;
    }
    DrawFocusFrame(fieldOfIndex(index));
}

void DlgSimpleOpition::onSurfacePressed()
{
    sendToHost(WM_BAR_ENDFIND);
}

// Runs on the list's activated signal, which the host also emits itself after it has taken a typed
// code.
void DlgSimpleOpition::onSymbolChosen()
{
    const _SYMINFO* chosen = symInfoAt(symbol_, symbol_->currentIndex());
    if (chosen == nullptr)
        return;
    AnnounceSymbol(control_, symbolAux_, *chosen);
    const bool spread = calendarSpread(*chosen);
    // Set for ordinary symbols as well, so that a spread chosen earlier does not leave its state
    // behind.
    spread_->setCurrentIndex(spread ? 1 : 0);
    priceLabel_->setText(QString::fromUtf16(text(spread ? kDiff : kPrice)));
}

void DlgSimpleOpition::checkRange()
{
    // Compares the data '1' of the Flatten entry, since a position would break if the entries were
    // reordered. With no entry selected there is nothing to decide by, and the check is skipped.
    if (openClose_->currentIndex() < 0 || openClose_->currentData().toInt() == '1')
        return;
    checkQuantity(quantity_);
}

void DlgSimpleOpition::onConfirm()
{
    // The conditions go in order: every list has a selection, the symbol text matches an entry,
    // quantity and price are filled. The last value is no condition but tells whether this is a
    // spread.
    confirmIfComplete({spread_->currentIndex() >= 0 && openClose_->currentIndex() >= 0 &&
                           timeInForce_->currentIndex() >= 0 && side_->currentIndex() >= 0,
                       FindComboItem(symbol_) >= 0, !quantity_->text().isEmpty(), !price_->text().isEmpty(),
                       spread_->currentIndex() == 1},
                      text(kIncomplete));
}

void DlgSimpleOpition::UpdateSideColor()
{
    colourBySide(side_);
}

// The margin of the order on the bar, asked of the margin gateway.
void DlgSimpleOpition::OnTrial()
{
    // An editable list can keep its current index after its text is erased, so an empty text
    // counts as no symbol whatever the index says.
    const _SYMINFO* chosen = symbol_->currentText().isEmpty() ? nullptr : symInfoAt(symbol_, symbol_->currentIndex());
    if (chosen == nullptr) {
        platform::messageBox(this, text(kNoSymbol), COrdaxisApp::instance().Text(COrdaxisApp::kNoticeCaption));
        return;
    }
    if (control_) {
        // Bound on first use and kept for later trials; the handle is set anew each time because
        // the symbol may have changed.
        if (!symbolAux_.object())
            symbolAux_.bind(control_->quoteSite());
        symbolAux_.put_Handle(quonda::QuoteCtrlGetHInfo(control_->quoteSite(), chosen->Exch, chosen->sExch, chosen->Symbol));
    }
    // Selling 3 lots of a spread at 12 gives ftype 1, gdtype 2, price 12, qty 3 and bs1 S. Price
    // and quantity go out as typed.
    MarginRequest request;
    request.add("&ftype=", QStringLiteral("1"));
    request.add("&comn=", QString::fromStdU16String(symbolAux_.get_Comn()));
    request.add("&gdtype=", spread_->currentIndex() == 1 ? QStringLiteral("2") : QStringLiteral("0"));
    request.add("&price=", price_->text());
    request.add("&qty=", quantity_->text());
    request.add("&bs1=", side_->currentIndex() == 1 ? QStringLiteral("S") : QStringLiteral("B"));
    marginTrial_->ask(request, control_);
}

void DlgSimpleOpition::ClearInput()
{
    for (QComboBox* list : {spread_, openClose_, timeInForce_})
        list->setCurrentIndex(0);
    price_->clear();
    // Goes through the stepper, so that its position and the quantity start again from the
    // market's minimum.
    stepper_->setPosition(lotMinimum());
    side_->setCurrentIndex(0);
    UpdateSideColor();
    const int found = FindComboText(symbol_);
    if (found < 0)
        return;
    // The record is read before removeItem, because afterwards the same index would mean the next
    // entry.
    if (const _SYMINFO* s = symInfoAt(symbol_, found); s && IsSpreadContract(s->Exch, s->sExch))
        priceLabel_->setText(QString::fromUtf16(text(kPrice)));
    symbol_->removeItem(found);
    symbol_->setEditText(QString());
    openClose_->setFocus();
    trialResult_->clear();
}

} // namespace ordaxis
