/*
 * Builds the one-line options order bar, fills its lists and texts in three languages, and turns
 * the user's input into messages to the host or requests to the trading control. The constructor
 * fills the text tables first, then lays out the widgets and wires their signals, and last sets
 * the starting values. The symbol and description lists are two views of the same rows, so a
 * choice or a removal in one is repeated at the same index in the other. Confirming hands the
 * completeness of the fields to the base bar, while the premium or margin trial and the multi-leg
 * window are handled here with the control. Without a control the multi-leg window does not open.
 */
#include "ordaxis/order-entry/dlg_simple_chioce.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/bar_services.h"
#include "ordaxis/order-entry/dlg_double_order.h"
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

// The values are row numbers into the table the constructor fills, so a new text must go in at the
// same place in both. For example kIncomplete is 7, the eighth row.
enum Text : int { kAuto, kOpen, kRod, kIoc, kFok, kFlatten, kLots, kIncomplete, kBuy, kSell, kOutOfRange, kNoSymbol,
                  kPremium, kMargin };
// Row numbers into captions_, under the same rule: kClear is 9, the tenth and last row.
enum Caption : int { kOrderType, kMultiLeg, kCommodity, kQuery, kPrice, kDetail, kSide, kTrialButton, kConfirm,
                     kClear };

} // namespace

DlgSimpleChioce::DlgSimpleChioce(QWidget* parent, int templateId) : InputBar(parent)
{
    KtFillTexts(texts_, {
        {u"Auto", u"自动", u"自動"},
        {u"Open", u"新仓", u"新倉"},
        {u"ROD", u"ROD", u"ROD"},
        {u"IOC", u"IOC", u"IOC"},
        {u"FOK", u"FOK", u"FOK"},
        {u"Flatten", u"平仓", u"平倉"},
        {u"Lots", u"口数", u"口數"},
        {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
        {u"Buy", u"买", u"買"},
        {u"Sell", u"卖", u"賣"},
        {u"Out of range", u"口数必须在设定范围内", u"口數必須在設定範圍內"},
        // English has no text of its own for 11-13: it shows the nearest English rather than
        // an empty message and label.
        {u"Incomplete input", u"资料输入不全", u"資料輸入不全"},
        {u"Premium", u"权利金试算", u"權利金試算"},
        {u"Margin", u"保证金试算", u"保證金試算"},
    });
    KtFillTexts(captions_, {
        {u"Order Type", u"交易模式", u"交易模式"},
        {u"Multi-Leg", u"复式交易", u"複式交易"},
        {u"Commodity", u"商品代码", u"商品代碼"},
        {u"Query", u"查询", u"查詢"},
        {u"Price", u"价格", u"價格"},
        {u"Q", u"查", u"查"},
        {u"B/S", u"买卖别", u"買賣別"},
        {u"Calc", u"算", u"算"},
        {u"Confirm", u"下单", u"下單"},
        {u"Clear", u"清除", u"清除"},
    });
    // Runs after both tables are filled, because the captions and list entries are read from them,
    // and before OnInitDialog, which uses the widgets created here.
    layOut(templateId);
    OnInitDialog();
    FitCaptions(*this);   // the English captions are longer than the template's places
    // An option's code and its name, a weekly series' the longest: a class, a month, a week, a
    // side and a strike ("TXO202612W2C17300"), and eight wide characters, seven digits and the
    // week ("台指選擇權12月17300買權W2").
    makeRoomFor(symbol_, QStringLiteral("MXO000000W0C00000"));
    makeRoomFor(description_, QString(8, QChar(0x570B)) + QStringLiteral("0000000W0"));
}

// Defined here, where MarginTrial and DlgDoubleOrder are complete types. The header only
// forward-declares them, and unique_ptr needs the full type to delete its object.
DlgSimpleChioce::~DlgSimpleChioce() = default;

void DlgSimpleChioce::layOut(int templateId)
{
    beginLayout(templateId == kTemplateLarge);
    auto caption = [this](int n) { return QString::fromUtf16(captions_.GetText(n)); };
    addCaption(caption(kOrderType), at(2, 1, 104, 34));
    addCaption(caption(kCommodity), at(112, 1, 128, 34));
    addCaption(caption(kPrice), at(240, 1, 50, 34));
    lotLabel_ = addCaption(QString(), at(292, 1, 48, 34));
    lotLabel_->setObjectName(QString::number(IDC_LOT_LABEL));
    addCaption(caption(kSide), at(337, 1, 34, 34));
    trialLabel_ = addCaption(QString::fromUtf16(text(kMargin)), at(371, 1, 48, 34));
    trialLabel_->setObjectName(QString::number(IDC_TRIAL_LABEL));

    // Places are left, top, width and height in template units: this list spans 4 to 38, and the
    // next starts at 40.
    openClose_ = addList(IDC_OPEN_CLOSE, at(4, 14, 34, 14));
    timeInForce_ = addList(IDC_TIME_IN_FORCE, at(40, 14, 36, 14));
    multiLeg_ = addButton(IDC_MULTI_LEG, caption(kMultiLeg), at(78, 14, 34, 14));
    query_ = addButton(IDC_QUERY, caption(kQuery), at(114, 14, 20, 14));
    symbol_ = addList(IDC_SYMBOL, at(135, 14, 66, 14));
    description_ = addList(IDC_DESCRIPTION, at(202, 14, 36, 14));
    price_ = addEdit(IDC_PRICE, at(242, 14, 34, 14));
    detail_ = addButton(IDC_DETAIL, caption(kDetail), at(277, 14, 13, 14));
    quantity_ = addEdit(IDC_QUANTITY, at(294, 14, 32, 14));
    stepper_ = addStepper(IDC_STEPPER, quantity_, at(326, 14, 10, 14));
    side_ = addList(IDC_SIDE, at(339, 14, 31, 14));
    trial_ = addButton(IDC_TRIAL, caption(kTrialButton), at(373, 14, 12, 14));
    trialResult_ = addEdit(IDC_TRIAL_RESULT, at(386, 14, 30, 14));
    // The result field only displays: typing is blocked, and neither Tab nor a click gives it the
    // focus.
    trialResult_->setReadOnly(true);
    trialResult_->setFocusPolicy(Qt::NoFocus);
    confirm_ = addButton(IDC_CONFIRM, caption(kConfirm), at(419, 12, 37, 17));
    clear_ = addButton(IDC_CLEAR, caption(kClear), at(459, 12, 37, 17));
    resize(at(0, 0, 498, 37).size());

    setFocusFields({{IDC_OPEN_CLOSE, openClose_}, {IDC_TIME_IN_FORCE, timeInForce_}, {IDC_SYMBOL, symbol_},
                    {IDC_DESCRIPTION, description_}, {IDC_PRICE, price_}, {IDC_QUANTITY, quantity_}, {IDC_SIDE, side_},
                    {IDC_CONFIRM, confirm_}, {IDC_CLEAR, clear_}});
    // Made after the label and the result field exist, since it is given their pointers along with
    // both wordings of the label.
    marginTrial_ = std::make_unique<MarginTrial>(trialLabel_, trialResult_, QString::fromUtf16(text(kPremium)),
                                                 QString::fromUtf16(text(kMargin)));

    // activated fires for a user's choice, not for setCurrentIndex, so the two lists can set each
    // other without a loop.
    connect(symbol_, &QComboBox::activated, this, [this](int index) {
        description_->setCurrentIndex(index);
        if (const _SYMINFO* chosen = symInfoAt(symbol_, index))
            AnnounceSymbol(control_, symbolAux_, *chosen);
    });
    connect(description_, &QComboBox::activated, this, [this](int index) { symbol_->setCurrentIndex(index); });
    // textChanged also fires when code changes the text, so ClearInput emptying a filled price
    // notifies the host too. The message carries the edit's own pointer, which is valid only while
    // the bar lives.
    connect(price_, &QLineEdit::textChanged, this, [this] {
        sendToHost(WM_BAR_PRICEEDIT, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(price_)));
    });
    connect(side_, &QComboBox::activated, this, [this] { UpdateSideColor(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { onConfirm(); });
    connect(clear_, &QPushButton::clicked, this, [this] { ClearInput(); });
    connect(query_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_SYMTREE); });
    connect(detail_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_DETAIL); });
    connect(trial_, &QPushButton::clicked, this, [this] { OnTrial(); });
    connect(multiLeg_, &QPushButton::clicked, this, [this] { OnMultiLeg(); });
}

void DlgSimpleChioce::OnInitDialog()
{
    // The item data is a character code kept as int, so Flatten holds '1', which is 49.
    // onFieldFocus compares against that value, not against the list position. Auto must stay
    // first, as ClearInput goes back to index 0.
    for (auto [n, data] : {std::pair{kAuto, '9'}, {kOpen, '0'}, {kFlatten, '1'}})
        openClose_->addItem(QString::fromUtf16(text(n)), int(data));
    for (int n : {kRod, kIoc, kFok})
        timeInForce_->addItem(QString::fromUtf16(text(n)));
    fillSides(side_, QString::fromUtf16(text(kBuy)), QString::fromUtf16(text(kSell)));
    for (QComboBox* list : {openClose_, timeInForce_})
        list->setCurrentIndex(0);
    setLotMarket(LotMarket::Options);
    showLotRange(lotLabel_, QString::fromUtf16(text(kLots)), stepper_);
    openClose_->setFocus();
    colourBySide(side_);
}

void DlgSimpleChioce::onFieldFocus(int id, bool gained)
{
    const int index = indexOfField(id);
    if (gained) {
        frameField(id);
        return;
    }
    // Leaving the price ends the search its edits may have started at the host.
    if (id == IDC_PRICE)
        sendToHost(WM_BAR_ENDFIND);
    // Flattening orders skip the lot range check, and so does a bar with no open or close choice.
    if (id == IDC_QUANTITY && openClose_->currentIndex() >= 0 && openClose_->currentData().toInt() != '1')
        checkQuantity(quantity_);
    DrawFocusFrame(fieldOfIndex(index));
}

void DlgSimpleChioce::onConfirm()
{
    // Four groups are tested: the three choice lists, the symbol with its description, the
    // quantity and the price. The tests ask only whether something is present, not what its value
    // is.
    confirmIfComplete({openClose_->currentIndex() >= 0 && timeInForce_->currentIndex() >= 0 && side_->currentIndex() >= 0,
                       symbol_->currentIndex() >= 0 && description_->currentIndex() >= 0, !quantity_->text().isEmpty(),
                       !price_->text().isEmpty()},
                      text(kIncomplete));
}

void DlgSimpleChioce::UpdateSideColor()
{
    colourBySide(side_);
}

// The premium or margin of the option order on the bar, asked of the margin gateway.
void DlgSimpleChioce::OnTrial()
{
    const _SYMINFO* chosen = symInfoAt(symbol_, symbol_->currentIndex());
    if (chosen == nullptr) {
        platform::messageBox(this, text(kNoSymbol), COrdaxisApp::instance().Text(COrdaxisApp::kNoticeCaption));
        return;
    }
    if (control_) {
        // The driver is bound once, on first use, but its handle is set at each trial because the
        // chosen symbol may have changed since.
        if (!symbolAux_.object())
            symbolAux_.bind(control_->quoteSite());
        symbolAux_.put_Handle(quonda::QuoteCtrlGetHInfo(control_->quoteSite(), chosen->Exch, chosen->sExch, chosen->Symbol));
    }
    MarginRequest request;
    request.add("&ftype=", QStringLiteral("2"));
    request.add("&comn=", QString::fromStdU16String(symbolAux_.get_Comn()));
    request.add("&gdtype=", QStringLiteral("0"));
    request.add("&price=", price_->text());
    request.add("&qty=", quantity_->text());
    // fillSides was given buy before sell, so index 1 is the sell side.
    request.add("&bs1=", side_->currentIndex() == 1 ? QStringLiteral("S") : QStringLiteral("B"));
    request.add("&poc1=", QString::fromStdU16String(symbolAux_.get_Poc()));
    // Fixed notation with the symbol's own decimals: 17300 with 2 decimals gives 17300.00, where
    // the general format could give 1.7e+04.
    request.add("&eprc1=", QString::number(symbolAux_.get_Eprc(), 'f', symbolAux_.get_fpDeciamlPoint()));
    request.add("&setm1=", QString::number(symbolAux_.get_Setm()));
    marginTrial_->ask(request, control_);
}

// Opens the multi-leg window, replacing one opened before, centred over the host window.
void DlgSimpleChioce::OnMultiLeg()
{
    // The old window goes before the control is tested, so at most one exists, and a click without
    // a control still closes it.
    multiLegWindow_.reset();
    if (!control_)
        return;
    const bool standard = control_->bus().orderPanel() != 0;
    // Owned by the unique_ptr although the bar is also its parent. Members are destroyed before
    // the QWidget base deletes its children, so the window is deleted once.
    multiLegWindow_ = std::make_unique<DlgDoubleOrder>(*control_, accountHost_,
                                                       standard ? DlgDoubleOrder::kTemplate : DlgDoubleOrder::kTemplateLarge,
                                                       this);
    const QWidget* over = parentWidget() ? parentWidget() : this;
    const QPoint centre = over->mapToGlobal(over->rect().center());
    // Half the window's size is taken off the centre to get its top left corner: 400 by 300 around
    // (800, 500) goes to (600, 350).
    multiLegWindow_->move(centre - QPoint(multiLegWindow_->width() / 2, multiLegWindow_->height() / 2));
    multiLegWindow_->show();
}

void DlgSimpleChioce::ClearInput()
{
    openClose_->setCurrentIndex(0);
    timeInForce_->setCurrentIndex(0);
    // The chosen row is removed, not just deselected. The index is read once beforehand, because
    // removing the row changes the current index while the description must lose the same row.
    if (const int chosen = symbol_->currentIndex(); chosen >= 0) {
        symbol_->removeItem(chosen);
        description_->removeItem(chosen);
        // Nothing chosen after the removal: both lists show blank until a choice.
        symbol_->setCurrentIndex(-1);
        description_->setCurrentIndex(-1);
    }
    price_->clear();
    stepper_->setPosition(lotMinimum());
    side_->setCurrentIndex(0);
    // Called by hand, since setting the index in code does not fire the side list's activated
    // signal.
    UpdateSideColor();
    openClose_->setFocus();
    trialResult_->clear();
}

} // namespace ordaxis
