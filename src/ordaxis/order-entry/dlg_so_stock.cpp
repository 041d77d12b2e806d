/*
 * Builds the stock order bar and handles what the bar can settle alone: side colour, the side and
 * order-kind rule, clearing, and the completeness test before confirming. Everything that needs
 * symbols, prices or the trade mode goes to the host as WM_BAR_ messages. The trade-mode and
 * order-kind lists get no items here; the host fills them, for example through
 * DlgSimpleOrder::FillStockLists, and until both have a selection a confirm counts as incomplete.
 */
#include "ordaxis/order-entry/dlg_so_stock.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/choice_code.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/windows/caption_fit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace ordaxis {

namespace {

// Row numbers into texts_, whose row 0 is blank; a new text needs its row at the same position in
// the constructor.
enum Text : int { kLots = 1, kIncomplete = 2, kBuy = 3, kSell = 4 };
enum Caption : int { kOrderTypes, kCondition, kQuery, kCommodity, kPrice, kDetail, kSide, kConfirm, kClear };

} // namespace

// The order matters: layOut reads captions_ while it creates the widgets, and OnInitDialog then
// fills those widgets using texts_.
DlgSOStock::DlgSOStock(QWidget* parent, int templateId) : InputBar(parent)
{
    KtFillTexts(texts_, {
        {u"", u"", u""},
        {u"Lots", u"张数", u"張數"},
        {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
        {u"Buy", u"买", u"買"},
        {u"Sell", u"卖", u"賣"},
    });
    KtFillTexts(captions_, {
        {u"Order Types", u"交易模式", u"交易模式"},
        {u"TIF", u"下单条件", u"下單條件"},
        {u"Query", u"查询", u"查詢"},
        {u"Commodity", u"商品代码", u"商品代碼"},
        {u"Price", u"价格", u"價格"},
        {u"Q", u"查", u"查"},
        {u"B/S", u"买卖别", u"買賣別"},
        {u"Confirm", u"下单", u"下單"},
        {u"Clear", u"清除", u"清除"},
    });
    layOut(templateId);
    OnInitDialog();
    FitCaptions(*this);   // the English captions are longer than the template's places
    // A stock's code and short name: six characters, a blank and six wide ones.
    makeRoomFor(symbol_, QStringLiteral("000000 ") + QString(6, QChar(0x570B)));
}

DlgSOStock::~DlgSOStock() = default;

void DlgSOStock::layOut(int templateId)
{
    beginLayout(templateId == kTemplateLarge);
    auto caption = [this](int n) { return QString::fromUtf16(captions_.GetText(n)); };
    addCaption(caption(kOrderTypes), at(2, 1, 104, 34));
    addCaption(caption(kCondition), at(108, 1, 46, 34));
    addCaption(caption(kCommodity), at(156, 1, 98, 34));
    addCaption(caption(kPrice), at(254, 1, 62, 34));
    lotLabel_ = addCaption(QString(), at(318, 1, 56, 34));
    lotLabel_->setObjectName(QString::number(IDC_LOT_LABEL));
    addCaption(caption(kSide), at(376, 1, 40, 34));
    unitLabel_ = addCaption(QString(), at(183, 28, 130, 9));
    unitLabel_->setObjectName(QString::number(IDC_UNIT_LABEL));
    unitLabel_->hide();   // a host that shows the trading unit shows it

    tradeMode_ = addList(IDC_TRADE_MODE, at(4, 14, 52, 14));
    orderKind_ = addList(IDC_ORDER_KIND, at(58, 14, 46, 14));
    timeInForce_ = addList(IDC_TIME_IN_FORCE, at(111, 14, 40, 14));
    query_ = addButton(IDC_QUERY, caption(kQuery), at(157, 14, 24, 14));
    symbol_ = addList(IDC_SYMBOL, at(183, 14, 68, 14), true);
    price_ = addEdit(IDC_PRICE, at(257, 14, 40, 14));
    detail_ = addButton(IDC_DETAIL, caption(kDetail), at(298, 14, 15, 14));
    quantity_ = addEdit(IDC_QUANTITY, at(321, 14, 40, 14));
    stepper_ = addStepper(IDC_STEPPER, quantity_, at(361, 14, 10, 14));
    side_ = addList(IDC_SIDE, at(379, 14, 34, 14));
    confirm_ = addButton(IDC_CONFIRM, caption(kConfirm), at(419, 12, 36, 17));
    clear_ = addButton(IDC_CLEAR, caption(kClear), at(458, 12, 36, 17));
    // The trading unit's line lies under the fields at the foot of the bar: the bar keeps under
    // it the air its captions have over theirs.
    const int air = at(0, 1, 0, 0).y();
    // QRect::bottom() is the last row inside the label, hence the + 1. The label covers units 28
    // to 37, so with one unit of air the bar ends near 38, past the plain 37.
    resize(at(0, 0, 498, 0).width(), std::max(at(0, 0, 0, 37).height(), unitLabel_->geometry().bottom() + 1 + air));

    setFocusFields({{IDC_TRADE_MODE, tradeMode_}, {IDC_ORDER_KIND, orderKind_}, {IDC_TIME_IN_FORCE, timeInForce_},
                    {IDC_SYMBOL, symbol_}, {IDC_PRICE, price_}, {IDC_QUANTITY, quantity_}, {IDC_SIDE, side_},
                    {IDC_CONFIRM, confirm_}, {IDC_CLEAR, clear_}});

    // activated fires only for a user's choice, not for setCurrentIndex, so ClearInput can reset
    // the lists without sending WM_BAR_KINDCHANGE.
    connect(tradeMode_, &QComboBox::activated, this, [this] { sendToHost(WM_BAR_KINDCHANGE); });
    connect(orderKind_, &QComboBox::activated, this, [this] { CheckSideForKind(); });
    connect(symbol_, &QComboBox::activated, this, [this] { sendToHost(WM_BAR_STOCKMODE); });
    connect(symbol_->lineEdit(), &QLineEdit::textEdited, this, [this] { sendToHost(WM_BAR_SYMTEXT); });
    // Unlike textEdited above, textChanged also fires when code sets the price. The message
    // carries the field's own pointer, valid only as long as the bar lives.
    connect(price_, &QLineEdit::textChanged, this, [this] {
        sendToHost(WM_BAR_PRICEEDIT, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(price_)));
    });
    connect(side_, &QComboBox::activated, this, [this] { UpdateSideColor(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { onConfirm(); });
    connect(clear_, &QPushButton::clicked, this, [this] { ClearInput(); });
    connect(query_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_SYMTREE); });
    connect(detail_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_DETAIL); });
}

void DlgSOStock::OnInitDialog()
{
    // Buy must stay at index 0 and Sell at 1: the code here and the order window's send go by
    // index, while CheckSideForKind compares the item data.
    fillSides(side_, QString::fromUtf16(texts_.GetText(kBuy)), QString::fromUtf16(texts_.GetText(kSell)), int('B'),
              int('S'));
    setLotMarket(LotMarket::Stock);
    showLotRange(lotLabel_, QString::fromUtf16(texts_.GetText(kLots)), stepper_);
    tradeMode_->setFocus();
    colourBySide(side_);
    timeInForce_->addItem(QStringLiteral("ROD"), int('R'));
    timeInForce_->addItem(QStringLiteral("IOC"), int('I'));
    timeInForce_->addItem(QStringLiteral("FOK"), int('F'));
    timeInForce_->setCurrentIndex(0);
}

void DlgSOStock::onFieldFocus(int id, bool gained)
{
    const int index = indexOfField(id);
    if (gained) {
        frameField(id);
        if (id == IDC_PRICE)
            sendToHost(WM_BAR_PRICEFOCUS);
        return;
    }
    if (id == IDC_SYMBOL || id == IDC_PRICE)
        sendToHost(WM_BAR_ENDFIND);
    if (id == IDC_QUANTITY) {
        // The quantity's frame stays until another field takes the focus.
        sendToHost(WM_BAR_STOCKMODE2);
        return;
    }
    DrawFocusFrame(fieldOfIndex(index));
}

void DlgSOStock::onSurfacePressed()
{
    sendToHost(WM_BAR_ENDFIND);
}

// Tests only that the fields are filled: a quantity of 0 passes here, and the lot range is checked
// in the window's send. The symbol must match a listed item, and the price needs text even in
// trade mode 1, where the send puts "S0" in its place.
void DlgSOStock::onConfirm()
{
    confirmIfComplete({tradeMode_->currentIndex() >= 0 && orderKind_->currentIndex() >= 0 && side_->currentIndex() >= 0,
                       FindComboItem(symbol_) >= 0, !quantity_->text().isEmpty(), !price_->text().isEmpty()},
                      texts_.GetText(kIncomplete));
}

// Here the side wins: with the kind at index 3, choosing Buy puts the kind back to 0, while Sell
// leaves it. It also moves the focus to the side list, so a caller wanting it elsewhere must set
// it afterwards.
void DlgSOStock::UpdateSideColor()
{
    const int kind = orderKind_->currentIndex();
    colourBySide(side_);
    side_->setFocus();
    orderKind_->setCurrentIndex(kind == 3 && side_->currentIndex() == 0 ? 0 : kind);
}

// Here the kind wins: choosing the kind with data '7' while the side is 'B' moves the side to
// index 1, Sell. That change emits no activated signal, so UpdateSideColor is called directly.
void DlgSOStock::CheckSideForKind()
{
    if (side_->currentIndex() < 0 || orderKind_->currentIndex() < 0)
        return;
    if (dataOf(side_) == 'B' && dataOf(orderKind_) == '7') {
        side_->setCurrentIndex(1);
        UpdateSideColor();
    }
}

void DlgSOStock::ClearInput()
{
    // The old trade mode decides which fields to enable again, so both tests must come before the
    // list goes back to index 0.
    if (tradeMode_->currentIndex() == 1) {
        price_->setEnabled(true);
        detail_->setEnabled(true);
    }
    if (tradeMode_->currentIndex() == 2) {
        orderKind_->setEnabled(true);
        showLotRange(lotLabel_, QString::fromUtf16(texts_.GetText(kLots)), stepper_);
    }
    tradeMode_->setCurrentIndex(0);
    orderKind_->setCurrentIndex(0);
    // Removing the current item makes an editable list show a neighbour's text, so the edit text
    // is emptied after the removal.
    if (const int found = FindComboText(symbol_); found >= 0)
        symbol_->removeItem(found);
    symbol_->setEditText(QString());
    stepper_->setPosition(lotMinimum());
    price_->clear();
    side_->setCurrentIndex(0);
    UpdateSideColor();
    // Must come last, as UpdateSideColor has just focused the side list.
    tradeMode_->setFocus();
}

} // namespace ordaxis
