#include "ordaxis/order-entry/dlg_simple_opition.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/service_helpers.h"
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

enum Text : int { kStandard, kTimeSpread, kAuto, kOpen, kFlatten, kDayTrade, kRod, kIoc, kFok, kBuy, kSell, kLots,
                  kIncomplete, kOutOfRange, kDiff, kPrice, kNoSymbol, kUnused17, kPremium, kMargin };
enum Caption : int { kOrderType, kCommodity, kQuery, kDetail, kSide, kTrial, kTrialButton, kConfirm, kClear };

// The field of each focus index (the spread list is hidden and never takes the focus).
constexpr int kFieldIds[8] = {DlgSimpleOpition::IDC_OPEN_CLOSE, DlgSimpleOpition::IDC_TIME_IN_FORCE,
                              DlgSimpleOpition::IDC_SYMBOL, DlgSimpleOpition::IDC_PRICE,
                              DlgSimpleOpition::IDC_QUANTITY, DlgSimpleOpition::IDC_SIDE,
                              DlgSimpleOpition::IDC_CONFIRM, DlgSimpleOpition::IDC_CLEAR};

int indexOfField(int id)
{
    for (int i = 0; i < 8; ++i)
        if (kFieldIds[i] == id)
            return i;
    return -1;
}

bool calendarSpread(const _SYMINFO& s)
{
    return (s.Exch == 2 || s.Exch == 12) && (s.sExch == 5 || s.sExch == 7);
}

} // namespace

DlgSimpleOpition::DlgSimpleOpition(QWidget* parent, int templateId) : InputBar(parent)
{
    KtFillTexts(texts_, {
        {u"Standard", u"一般模式", u"一般模式"},
        {u"Time sSpread", u"时间价差", u"時間價差"},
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
        {u"", u"资料输入不全", u"資料輸入不全"},
        {u"", u"", u""},
        {u"", u"权利金试算", u"權利金試算"},
        {u"", u"保证金试算", u"保證金試算"},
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
}

DlgSimpleOpition::~DlgSimpleOpition() = default;

void DlgSimpleOpition::layOut(int templateId)
{
    beginLayout(templateId == kTemplateLarge);
    auto caption = [this](int n) { return QString::fromUtf16(captions_.GetText(n)); };
    addCaption(caption(kOrderType), at(2, 1, 90, 34));
    addCaption(caption(kCommodity), at(94, 1, 104, 34));
    priceLabel_ = addCaption(QString::fromUtf16(text(kPrice)), at(198, 1, 62, 34));
    priceLabel_->setObjectName(QString::number(IDC_PRICE_LABEL));
    lotLabel_ = addCaption(QString(), at(262, 1, 56, 34));
    lotLabel_->setObjectName(QString::number(IDC_LOT_LABEL));
    addCaption(caption(kSide), at(318, 1, 40, 34));
    trialLabel_ = addCaption(caption(kTrial), at(358, 1, 64, 34));
    trialLabel_->setObjectName(QString::number(IDC_TRIAL_LABEL));

    spread_ = addList(IDC_SPREAD, QRect());
    spread_->hide();
    spread_->setEnabled(false);
    openClose_ = addList(IDC_OPEN_CLOSE, at(6, 14, 46, 14));
    timeInForce_ = addList(IDC_TIME_IN_FORCE, at(54, 14, 38, 14));
    query_ = addButton(IDC_QUERY, caption(kQuery), at(96, 14, 24, 14));
    symbol_ = addList(IDC_SYMBOL, at(122, 14, 74, 14), true);
    price_ = addEdit(IDC_PRICE, at(200, 14, 42, 14));
    detail_ = addButton(IDC_DETAIL, caption(kDetail), at(243, 14, 15, 14));
    quantity_ = addEdit(IDC_QUANTITY, at(264, 14, 40, 14), true);
    stepper_ = addStepper(IDC_STEPPER, quantity_, at(304, 14, 10, 14));
    side_ = addList(IDC_SIDE, at(320, 14, 34, 14));
    trial_ = addButton(IDC_TRIAL, caption(kTrialButton), at(360, 14, 15, 14));
    trial_->setEnabled(false);   // the margin query is not offered yet
    trialResult_ = addEdit(IDC_TRIAL_RESULT, at(376, 14, 44, 14));
    trialResult_->setReadOnly(true);
    trialResult_->setFocusPolicy(Qt::NoFocus);
    confirm_ = addButton(IDC_CONFIRM, caption(kConfirm), at(423, 12, 35, 17));
    clear_ = addButton(IDC_CLEAR, caption(kClear), at(460, 12, 35, 17));
    resize(at(0, 0, 498, 37).size());

    for (int id : kFieldIds)
        watch(fieldOfIndex(indexOfField(id)), id);

    connect(symbol_, &QComboBox::activated, this, [this] { onSymbolChosen(); });
    connect(symbol_->lineEdit(), &QLineEdit::textEdited, this, [this] { sendToHost(WM_BAR_SYMTEXT); });
    connect(price_, &QLineEdit::textChanged, this, [this] {
        sendToHost(WM_BAR_PRICEEDIT, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(price_)));
    });
    connect(side_, &QComboBox::activated, this, [this] { UpdateSideColor(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { onConfirm(); });
    connect(clear_, &QPushButton::clicked, this, [this] { ClearInput(); });
    connect(query_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_SYMTREE); });
    connect(detail_, &QPushButton::clicked, this, [this] { sendToHost(WM_BAR_DETAIL); });
}

void DlgSimpleOpition::OnInitDialog()
{
    spread_->addItem(QString::fromUtf16(text(kStandard)), int(' '));
    spread_->addItem(QString::fromUtf16(text(kTimeSpread)), int('2'));
    for (auto [n, data] : {std::pair{kAuto, '9'}, {kFlatten, '1'}, {kOpen, '0'}, {kDayTrade, '2'}})
        openClose_->addItem(QString::fromUtf16(text(n)), int(data));
    for (int n : {kRod, kIoc, kFok})
        timeInForce_->addItem(QString::fromUtf16(text(n)));
    side_->addItem(QString::fromUtf16(text(kBuy)));
    side_->addItem(QString::fromUtf16(text(kSell)));
    for (QComboBox* list : {spread_, openClose_, timeInForce_, side_})
        list->setCurrentIndex(0);
    readLotRange();
    lotLabel_->setText(QStringLiteral("%1%2~%3").arg(QString::fromUtf16(text(kLots))).arg(lotMin_).arg(lotMax_));
    stepper_->setRange(lotMin_, lotMax_);
    stepper_->setPosition(lotMin_);
    openClose_->setFocus();
    setSurfaceColor(QColor(kBuyColor));
}

void DlgSimpleOpition::readLotRange()
{
    lotMin_ = readLot(u"m_FNumUp", 1);
    lotMax_ = readLot(u"m_FNumDown", 100);
}

QWidget* DlgSimpleOpition::fieldOfIndex(int index) const
{
    switch (index) {
    case 0: return openClose_;
    case 1: return timeInForce_;
    case 2: return symbol_;
    case 3: return price_;
    case 4: return quantity_;
    case 5: return side_;
    case 6: return confirm_;
    case 7: return clear_;
    default: return nullptr;
    }
}

void DlgSimpleOpition::onFieldFocus(int id, bool gained)
{
    const int index = indexOfField(id);
    if (gained) {
        if (id == IDC_SYMBOL)
            symbol_->lineEdit()->selectAll();
        if (id == IDC_PRICE || id == IDC_QUANTITY)
            (id == IDC_PRICE ? price_ : quantity_)->selectAll();
        setFrameIndex(index);
        return;
    }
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

void DlgSimpleOpition::onSymbolChosen()
{
    const _SYMINFO* chosen = symInfoAt(symbol_, symbol_->currentIndex());
    if (chosen == nullptr)
        return;
    AnnounceSymbol(control_, symbolAux_, *chosen);
    const bool spread = calendarSpread(*chosen);
    spread_->setCurrentIndex(spread ? 1 : 0);
    priceLabel_->setText(QString::fromUtf16(text(spread ? kDiff : kPrice)));
}

void DlgSimpleOpition::checkRange()
{
    if (openClose_->currentIndex() < 0 || openClose_->currentData().toInt() == '1')
        return;
    readLotRange();
    CheckLotRange(this, quantity_, lotMin_, lotMax_, QString::fromUtf16(text(kOutOfRange)));
}

void DlgSimpleOpition::onConfirm()
{
    const bool complete = ready() != 0 && spread_->currentIndex() >= 0 && openClose_->currentIndex() >= 0 &&
                          timeInForce_->currentIndex() >= 0 && FindComboText(symbol_) >= 0 &&
                          side_->currentIndex() >= 0 && !quantity_->text().isEmpty() && !price_->text().isEmpty();
    if (complete) {
        postToHost(WM_BAR_SEND);
        return;
    }
    platform::messageBox(this, text(kIncomplete), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption));
}

void DlgSimpleOpition::UpdateSideColor()
{
    setSurfaceColor(QColor(side_->currentIndex() == 0 ? kBuyColor : kSellColor));
}

void DlgSimpleOpition::ClearInput()
{
    for (QComboBox* list : {spread_, openClose_, timeInForce_})
        list->setCurrentIndex(0);
    price_->clear();
    stepper_->setPosition(lotMin_);
    side_->setCurrentIndex(0);
    UpdateSideColor();
    const int found = FindComboText(symbol_);
    if (found < 0)
        return;
    if (const _SYMINFO* s = symInfoAt(symbol_, found); s && (s->sExch == 5 || s->sExch == 7))
        priceLabel_->setText(QString::fromUtf16(text(kPrice)));
    symbol_->removeItem(found);
    symbol_->setEditText(QString());
    openClose_->setFocus();
    trialResult_->clear();
}

} // namespace ordaxis
