#include "ordaxis/order-entry/dlg_simple_chioce.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/bar_services.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/sym_info.h"

#include "platform/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ordaxis {

namespace {

enum Text : int { kAuto, kOpen, kRod, kIoc, kFok, kFlatten, kLots, kIncomplete, kBuy, kSell, kOutOfRange, kNoSymbol,
                  kPremium, kMargin };
enum Caption : int { kOrderType, kMultiLeg, kCommodity, kQuery, kPrice, kDetail, kSide, kTrialButton, kConfirm,
                     kClear };

constexpr int kFieldIds[9] = {DlgSimpleChioce::IDC_OPEN_CLOSE, DlgSimpleChioce::IDC_TIME_IN_FORCE,
                              DlgSimpleChioce::IDC_SYMBOL,     DlgSimpleChioce::IDC_DESCRIPTION,
                              DlgSimpleChioce::IDC_PRICE,      DlgSimpleChioce::IDC_QUANTITY,
                              DlgSimpleChioce::IDC_SIDE,       DlgSimpleChioce::IDC_CONFIRM,
                              DlgSimpleChioce::IDC_CLEAR};

int indexOfField(int id)
{
    for (int i = 0; i < 9; ++i)
        if (kFieldIds[i] == id)
            return i;
    return -1;
}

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
        {u"", u"资料输入不全", u"資料輸入不全"},
        {u"", u"权利金试算", u"權利金試算"},
        {u"", u"保证金试算", u"保證金試算"},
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
    layOut(templateId);
    OnInitDialog();
}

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
    auto* trialLabel = addCaption(QString::fromUtf16(text(kMargin)), at(371, 1, 48, 34));
    trialLabel->setObjectName(QString::number(IDC_TRIAL_LABEL));

    openClose_ = addList(IDC_OPEN_CLOSE, at(4, 14, 34, 14));
    timeInForce_ = addList(IDC_TIME_IN_FORCE, at(40, 14, 36, 14));
    multiLeg_ = addButton(IDC_MULTI_LEG, caption(kMultiLeg), at(78, 14, 34, 14));
    multiLeg_->setEnabled(false);   // the multi-leg window is not offered yet
    query_ = addButton(IDC_QUERY, caption(kQuery), at(114, 14, 20, 14));
    symbol_ = addList(IDC_SYMBOL, at(135, 14, 66, 14));
    description_ = addList(IDC_DESCRIPTION, at(202, 14, 36, 14));
    price_ = addEdit(IDC_PRICE, at(242, 14, 34, 14));
    detail_ = addButton(IDC_DETAIL, caption(kDetail), at(277, 14, 13, 14));
    quantity_ = addEdit(IDC_QUANTITY, at(294, 14, 32, 14), true);
    stepper_ = addStepper(IDC_STEPPER, quantity_, at(326, 14, 10, 14));
    side_ = addList(IDC_SIDE, at(339, 14, 31, 14));
    trial_ = addButton(IDC_TRIAL, caption(kTrialButton), at(373, 14, 12, 14));
    trial_->setEnabled(false);   // the premium query is not offered yet
    trialResult_ = addEdit(IDC_TRIAL_RESULT, at(386, 14, 30, 14));
    trialResult_->setReadOnly(true);
    trialResult_->setFocusPolicy(Qt::NoFocus);
    confirm_ = addButton(IDC_CONFIRM, caption(kConfirm), at(419, 12, 37, 17));
    clear_ = addButton(IDC_CLEAR, caption(kClear), at(459, 12, 37, 17));
    resize(at(0, 0, 498, 37).size());

    for (int id : kFieldIds)
        watch(fieldOfIndex(indexOfField(id)), id);

    connect(symbol_, &QComboBox::activated, this, [this](int index) {
        description_->setCurrentIndex(index);
        if (const _SYMINFO* chosen = symInfoAt(symbol_, index))
            AnnounceSymbol(control_, symbolAux_, *chosen);
    });
    connect(description_, &QComboBox::activated, this, [this](int index) { symbol_->setCurrentIndex(index); });
    connect(price_, &QLineEdit::textChanged, this, [this] {
        sendToHost(WM_BAR_PRICEEDIT, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(price_)));
    });
    connect(side_, &QComboBox::activated, this, [this] { UpdateSideColor(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { onConfirm(); });
    connect(clear_, &QPushButton::clicked, this, [this] { ClearInput(); });
    connect(query_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_SYMTREE); });
    connect(detail_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_DETAIL); });
}

void DlgSimpleChioce::OnInitDialog()
{
    for (auto [n, data] : {std::pair{kAuto, '9'}, {kOpen, '0'}, {kFlatten, '1'}})
        openClose_->addItem(QString::fromUtf16(text(n)), int(data));
    for (int n : {kRod, kIoc, kFok})
        timeInForce_->addItem(QString::fromUtf16(text(n)));
    side_->addItem(QString::fromUtf16(text(kBuy)));
    side_->addItem(QString::fromUtf16(text(kSell)));
    for (QComboBox* list : {openClose_, timeInForce_, side_})
        list->setCurrentIndex(0);
    readLotRange();
    lotLabel_->setText(QStringLiteral("%1%2~%3").arg(QString::fromUtf16(text(kLots))).arg(lotMin_).arg(lotMax_));
    stepper_->setRange(lotMin_, lotMax_);
    stepper_->setPosition(lotMin_);
    openClose_->setFocus();
    setSurfaceColor(QColor(kBuyColor));
}

void DlgSimpleChioce::readLotRange()
{
    lotMin_ = readLot(u"m_ONumUp", 1);
    lotMax_ = readLot(u"m_ONumDown", 200);
}

QWidget* DlgSimpleChioce::fieldOfIndex(int index) const
{
    switch (index) {
    case 0: return openClose_;
    case 1: return timeInForce_;
    case 2: return symbol_;
    case 3: return description_;
    case 4: return price_;
    case 5: return quantity_;
    case 6: return side_;
    case 7: return confirm_;
    case 8: return clear_;
    default: return nullptr;
    }
}

void DlgSimpleChioce::onFieldFocus(int id, bool gained)
{
    const int index = indexOfField(id);
    if (gained) {
        if (id == IDC_PRICE || id == IDC_QUANTITY)
            (id == IDC_PRICE ? price_ : quantity_)->selectAll();
        setFrameIndex(index);
        return;
    }
    if (id == IDC_PRICE)
        sendToHost(WM_BAR_ENDFIND);
    if (id == IDC_QUANTITY && openClose_->currentIndex() >= 0 && openClose_->currentData().toInt() != '1') {
        readLotRange();
        CheckLotRange(this, quantity_, lotMin_, lotMax_, QString::fromUtf16(text(kOutOfRange)));
    }
    DrawFocusFrame(fieldOfIndex(index));
}

void DlgSimpleChioce::onConfirm()
{
    const bool complete = ready() != 0 && openClose_->currentIndex() >= 0 && timeInForce_->currentIndex() >= 0 &&
                          symbol_->currentIndex() >= 0 && description_->currentIndex() >= 0 &&
                          side_->currentIndex() >= 0 && !quantity_->text().isEmpty() && !price_->text().isEmpty();
    if (complete) {
        postToHost(WM_BAR_SEND);
        return;
    }
    platform::messageBox(this, text(kIncomplete), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption));
}

void DlgSimpleChioce::UpdateSideColor()
{
    setSurfaceColor(QColor(side_->currentIndex() == 0 ? kBuyColor : kSellColor));
}

void DlgSimpleChioce::ClearInput()
{
    openClose_->setCurrentIndex(0);
    timeInForce_->setCurrentIndex(0);
    if (const int chosen = symbol_->currentIndex(); chosen >= 0) {
        symbol_->removeItem(chosen);
        description_->removeItem(chosen);
        // Nothing chosen after the removal: both lists show blank until a choice.
        symbol_->setCurrentIndex(-1);
        description_->setCurrentIndex(-1);
    }
    price_->clear();
    stepper_->setPosition(lotMin_);
    side_->setCurrentIndex(0);
    UpdateSideColor();
    openClose_->setFocus();
    trialResult_->clear();
}

} // namespace ordaxis
