/*
 * Builds a settings dialog control by control, fills it from the registry and writes the values
 * back once the user confirms. The constructor fixes the order: the texts come first because
 * building the layout reads them, and loading comes last because it fills the finished controls.
 * The report switch and the report seconds are copied into members as the user edits them, while
 * the other settings are read from their controls at saving. The lot values have no control and
 * pass through lots_ from loading to saving. Saving ends with a message to the open windows, so
 * the writes have to come before it.
 */
#include "ordaxis/order-entry/dlg_preset.h"

#include "ordaxis/core/preset_ranges.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace ordaxis {

namespace {

constexpr const char16_t* kKey = u"Order\\PreSet";
// The three six-element arrays share one index, that of the Lot enum in the header. Minimums stand
// at even places and maximums at odd ones, and OnSave picks its correction by that parity.
constexpr const char16_t* kLotNames[6] = {u"m_SNumUp", u"m_SNumDown", u"m_FNumUp",
                                          u"m_FNumDown", u"m_ONumUp", u"m_ONumDown"};
constexpr std::int32_t kLotDefaults[6] = {1, kStockLotUpper, 1, kFuturesLotUpper, 1, kOptionsLotUpper};
constexpr std::int32_t kLotUpper[6] = {kStockLotUpper, kStockLotUpper, kFuturesLotUpper,
                                       kFuturesLotUpper, kOptionsLotUpper, kOptionsLotUpper};
// The index is the row of the report kind list and the slot in seconds_, so the three must keep
// the same order.
constexpr const char16_t* kSecondNames[3] = {u"m_OrderNum", u"m_DeleteNum", u"m_DealNum"};

// These are row numbers into the table the constructor passes to KtFillTexts; a row added there in
// the middle needs its name at the same place here.
enum Text : int { kOrderType, kSymbol, kPrice, kLots, kSide, kAskSave, kClearAll, kCommodity, kNumberError,
                  kKindOrder, kKindChange, kKindFill };

// Which interface language the captions of the controls follow.
bool english(KtLangText& texts)
{
    // The language is recognised by the wording of the first text row, so this literal and that
    // row have to change together.
    return std::u16string_view(texts.GetText(kOrderType)) == u"Order Type";
}

std::int32_t readInt(KtRegistry& key, const char16_t* name, std::int32_t fallback)
{
    std::int32_t value = 0;
    // The fallback stands in for a failed read; a stored zero is a value like others and is
    // returned.
    return key.ReadInt(name, value) ? value : fallback;
}

// An up-down control keeps its position inside its range; positions go as their low 16 bits.
std::int32_t spinPosition(std::int32_t value, std::int32_t upper)
{
    // The cast keeps the low 16 bits as a signed number before the clamp. A stored 65541 becomes
    // 5, and 40000 becomes -25536 and so ends as 1.
    return std::clamp<std::int32_t>(static_cast<std::int16_t>(value), 1, upper);
}

} // namespace

DlgPreSet::DlgPreSet(COrdaxisCtrl& control, QWidget* parent) : QDialog(parent), control_(control)
{
    KtFillTexts(texts_, {
        {u"Order Type", u"交易模式", u"交易模式"},
        {u"Symbol", u"商品代码", u"商品代碼"},
        {u"Price", u"价格", u"價格"},
        {u"Lots", u"张数", u"張數"},
        {u"B/S", u"买卖别", u"買賣別"},
        {u"Do you want to save the setting", u"是否保存设定值？", u"是否保存設定值？"},
        {u"Clear all", u"全部清空", u"全部清空"},
        {u"Commodity", u"商品", u"商品"},
        {u"Number Error", u"下单预设数量必须小于下单上限数量", u"下單預設數量必須小于下單上限數量"},
        {u"Order", u"委托", u"委託"},
        {u"Chg/Del", u"删改", u"刪改"},
        {u"Fill", u"成交", u"成交"},
    });
    // The handler answers 0 to whatever arrives; the object is kept for the window handle that
    // handle() returns.
    window_ = std::make_unique<DialogWindow>(this, [](platform::UINT, platform::WPARAM, platform::LPARAM) {
        return platform::LRESULT{0};
    });
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing leaves the object alive, so its owner deletes it and can still read its values
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildLayout();
    OnInitDialog();
}

DlgPreSet::~DlgPreSet() = default;

platform::HWND DlgPreSet::handle() const
{
    return window_->handle();
}

const char16_t* DlgPreSet::text(int n)
{
    return texts_.GetText(n);
}

void DlgPreSet::buildLayout()
{
    const bool en = english(texts_);
    // The Chinese script is told by the symbol text, and traditional is what remains when neither
    // test matches.
    const bool simplified = std::u16string_view(text(kSymbol)) == u"商品代码";
    auto caption = [&](const char16_t* traditional, const char16_t* simple, const char16_t* englishText) {
        return QString::fromUtf16(en ? englishText : simplified ? simple : traditional);
    };
    setWindowTitle(caption(u"下單設定", u"下单设定", u"Setting"));
    setFixedSize(dialogUnits(0, 0, 206, 150).size());

    positionLabel_ = new QLabel(caption(u"下單游標位置", u"下单游标位置", u"Cursor Position"), this);
    positionLabel_->setGeometry(dialogUnits(10, 12, 70, 10));
    position_ = new QComboBox(this);
    position_->setObjectName(QStringLiteral("219"));
    position_->setGeometry(dialogUnits(84, 9, 112, 14));
    empty_ = new QCheckBox(caption(u"下單後清空欄位", u"下单后清空栏位", u"Clear fields after sending"), this);
    empty_->setGeometry(dialogUnits(10, 30, 120, 12));
    clearItem_ = new QComboBox(this);
    clearItem_->setGeometry(dialogUnits(134, 29, 62, 14));
    sendDirect_ = new QCheckBox(caption(u"不提示下單確認（下單時不顯示委托書）", u"不提示下单确认（下单时不显示委托书）",
                                        u"Send orders without confirmation"),
                                this);
    sendDirect_->setGeometry(dialogUnits(10, 50, 186, 12));
    report_ = new QCheckBox(caption(u"回報提示", u"回报提示", u"Report prompt"), this);
    report_->setGeometry(dialogUnits(10, 72, 60, 12));
    reportKind_ = new QComboBox(this);
    reportKind_->setGeometry(dialogUnits(72, 71, 54, 14));
    secondsEdit_ = new QLineEdit(this);
    secondsEdit_->setGeometry(dialogUnits(130, 71, 40, 14));
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setGeometry(dialogUnits(171, 71, 10, 7));
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setGeometry(dialogUnits(171, 78, 10, 7));
    range_ = new QCheckBox(caption(u"策略搶價選擇「範圍市價」委託送單", u"策略抢价选择「范围市价」委托送单",
                                   u"Strategy orders at range market price"),
                           this);
    range_->setGeometry(dialogUnits(10, 94, 186, 12));
    save_ = new QPushButton(caption(u"確定", u"确定", u"Enter"), this);
    save_->setGeometry(dialogUnits(146, 126, 50, 16));
    save_->setDefault(true);
    // The rows keep their texts whole in every language.
    fitRow(this, {positionLabel_, position_});
    fitRow(this, {empty_, clearItem_});
    fitRow(this, {report_, reportKind_, secondsEdit_, up_, down_});
    fitRow(this, {sendDirect_});
    fitRow(this, {range_});

    connect(save_, &QPushButton::clicked, this, [this] { OnSave(); });
    // The clicked signal is not sent by setChecked, so loading the stored state does not run
    // onReportClicked.
    connect(report_, &QCheckBox::clicked, this, [this] { onReportClicked(); });
    connect(reportKind_, &QComboBox::currentIndexChanged, this, [this](int i) { onKindChanged(i); });
    // textChanged is also sent for setText, so a kind change and a step of the arrows both reach
    // seconds_ through onSecondsChanged without storing the number themselves.
    connect(secondsEdit_, &QLineEdit::textChanged, this, [this](const QString& t) { onSecondsChanged(t); });
    connect(up_, &QToolButton::clicked, this, [this] { stepSeconds(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepSeconds(-1); });
}

// Expects empty lists, since the items are appended without clearing. The signals are already
// connected here, which is why two of the fills below are blocked.
void DlgPreSet::OnInitDialog()
{
    applyLogoIcon(this);
    // The row number is what gets stored under Position, so the order is part of the stored
    // format: 0 is the order type and 4 the side.
    for (int n : {kOrderType, kSymbol, kPrice, kLots, kSide})
        position_->addItem(QString::fromUtf16(text(n)));
    // The same holds for m_ClearItem: 0 clears everything, 1 the commodity, 2 the price and 3 the
    // lots.
    for (int n : {kClearAll, kCommodity, kPrice, kLots})
        clearItem_->addItem(QString::fromUtf16(text(n)));

    KtRegistry key(kKey);
    // With nothing stored, reports are on and the three kinds get 5 seconds.
    isSetReport_ = readInt(key, u"m_IsSetReport", 1);
    for (int k = 0; k < 3; ++k)
        seconds_[k] = ReportSeconds(readInt(key, kSecondNames[k], 5));
    for (int i = 0; i < 6; ++i)
        lots_[i] = spinPosition(readInt(key, kLotNames[i], kLotDefaults[i]), kLotUpper[i]);
    const std::int32_t senB = readInt(key, u"m_SenB", 0);
    const std::int32_t empB = readInt(key, u"m_EmpB", 0);
    isRange_ = readInt(key, u"m_IsRange", 0);
    const std::int32_t clearItem = readInt(key, u"m_ClearItem", 0);
    const std::int32_t position = readInt(key, u"Position", 0);

    // A stored number outside a list leaves it without a selection.
    clearItem_->setCurrentIndex(clearItem >= 0 && clearItem < clearItem_->count() ? clearItem : -1);
    position_->setCurrentIndex(position >= 0 && position < position_->count() ? position : -1);

    {
        // The first item added to an empty list becomes current and would run onKindChanged before
        // the seconds field has been filled.
        const QSignalBlocker quiet(reportKind_);
        for (int n : {kKindOrder, kKindChange, kKindFill})
            reportKind_->addItem(QString::fromUtf16(text(n)));
        reportKind_->setCurrentIndex(0);
    }
    report_->setChecked(isSetReport_ != 0);
    enableReportItems(isSetReport_ != 0);
    {
        const QSignalBlocker quiet(secondsEdit_);
        secondsEdit_->setText(QString::number(seconds_[0]));
    }
    range_->setChecked(isRange_ != 0);
    sendDirect_->setChecked(senB != 0);
    empty_->setChecked(empB != 0);
    // The box is hidden but keeps its check state, and OnSave reads it from there, so the stored
    // value survives a save unchanged.
    range_->hide();
}

void DlgPreSet::enableReportItems(bool enable)
{
    reportKind_->setEnabled(enable);
    secondsEdit_->setEnabled(enable);
    up_->setEnabled(enable);
    down_->setEnabled(enable);
}

void DlgPreSet::onReportClicked()
{
    isSetReport_ = report_->isChecked() ? 1 : 0;
    enableReportItems(isSetReport_ != 0);
}

void DlgPreSet::onKindChanged(int index)
{
    if (index < 0 || index > 2)
        return;
    // The list already stands on the new kind when its signal arrives, so the text set here is
    // stored back into the slot it came from and not into the previous kind's.
    secondsEdit_->setText(QString::number(seconds_[index]));
}

void DlgPreSet::onSecondsChanged(const QString& typed)
{
    const int kind = reportKind_->currentIndex();
    if (kind < 0 || kind > 2)
        return;
    // Text that is not a number gives 0; it is saved only by OK.
    bool ok = false;
    // Blanks around the number are accepted. The number is kept as typed; ReportSeconds is applied
    // to it when the arrows are used or the key is next loaded.
    const int value = typed.trimmed().toInt(&ok);
    seconds_[kind] = ok ? value : 0;
}

void DlgPreSet::stepSeconds(int delta)
{
    bool ok = false;
    const int now = secondsEdit_->text().trimmed().toInt(&ok);
    // The inner call brings the typed number into range before the step, the outer one brings the
    // result back into it. From 7 the up arrow gives 8; a text that is no number counts as 1, so
    // the up arrow gives 2.
    secondsEdit_->setText(QString::number(ReportSeconds(ReportSeconds(ok ? now : 1) + delta)));
}

void DlgPreSet::OnSave()
{
    const std::u16string caption = COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption);
    // A minimum has to lie strictly below its maximum: 5 with 5 is refused as 6 with 5 is. The
    // return leaves the dialog open with nothing written and nobody told.
    if (lots_[SNumUp] >= lots_[SNumDown] || lots_[FNumUp] >= lots_[FNumDown] || lots_[ONumUp] >= lots_[ONumDown]) {
        platform::messageBox(this, text(kNumberError), caption, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // A minimum outside its range becomes 1, a maximum its upper bound.
    for (int i = 0; i < 6; ++i)
        lots_[i] = i % 2 == 0 ? LotMinimum(lots_[i], kLotUpper[i]) : LotMaximum(lots_[i], kLotUpper[i]);
    if (platform::messageBox(this, text(kAskSave), caption, platform::MB_OKCANCEL) == platform::IDOK) {
        KtRegistry key(kKey);
        for (int i = 0; i < 6; ++i)
            key.WriteInt(kLotNames[i], lots_[i]);
        key.WriteInt(u"m_SenB", sendDirect_->isChecked() ? 1 : 0);
        key.WriteInt(u"m_IsRange", range_->isChecked() ? 1 : 0);
        key.WriteInt(u"m_EmpB", empty_->isChecked() ? 1 : 0);
        // A list without a selection is written as -1, which the next load again turns into no
        // selection.
        key.WriteInt(u"Position", position_->currentIndex());
        key.WriteInt(u"m_ClearItem", clearItem_->currentIndex());
        key.WriteInt(u"m_IsSetReport", isSetReport_);
        for (int k = 0; k < 3; ++k)
            key.WriteInt(kSecondNames[k], seconds_[k]);
    }
    notifyChanged();
    accept();
}

// The message carries no values; receivers read the registry themselves, so this has to run after
// the writes in OnSave.
void DlgPreSet::notifyChanged()
{
    // Synchronous: every open window has read the key again before the dialog closes. A copy:
    // a receiver may leave the registry while it is told.
    const std::vector<platform::HWND> windows = control_.bus().windows();
    for (platform::HWND w : windows)
        platform::sendMessage(w, WM_ORDER_PRESETCHANGED, 0, 0);
    control_.sendMessage(WM_ORDER_PRESETCHANGED, 0, 0);
}

} // namespace ordaxis
