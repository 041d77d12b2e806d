// The price-ladder window's controls, start, account list, quantity and limit fields, the
// position field, the messages of its message window and its companions.
#include "ordaxis/foreign/futures_order_dlg.h"

#include "basic/controls/quick_listctrl.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/foreign/dlg_trade.h"
#include "ordaxis/foreign/foreign_texts.h"
#include "ordaxis/foreign/form_builder.h"
#include "ordaxis/foreign/goods_info.h"
#include "ordaxis/foreign/price_rules.h"
#include "ordaxis/foreign/trade_lists.h"
#include "ordaxis/windows/caption_fit.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "quonda/drivers/quote_event.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace ordaxis {

using foreign::ByLanguage;

namespace {

// Indexed by normal_: false gives FuturesOrder2 and true gives FuturesOrder1, so the large and the
// normal window remember separate places.
const char16_t* const kPlacement[2] = {u"FuturesOrder2", u"FuturesOrder1"};

} // namespace

// The order of the steps matters. The message window comes first because OnInitDialog hands its
// handle to the control, and buildControls comes before OnInitDialog because that one fills and
// disables the controls through their pointers. The window keeps a reference to the control, which
// has to outlive it.
CFuturesOrderDlg::CFuturesOrderDlg(COrdaxisCtrl& control, bool normalSize) : control_(control), normal_(normalSize)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    wnd_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    buildControls();
    OnInitDialog();
    show();
}

// The placement is saved while the window still has its geometry. The control is then told to drop
// the message window's handle, and an open quote registration is closed. The companions are
// destroyed before the other members are torn down, because they were built with references to
// this window.
CFuturesOrderDlg::~CFuturesOrderDlg()
{
    SaveDlgPlacement(this, kPlacement[normal_]);
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
    if (registration_)
        control_.CloseSymbol(registration_, 0xFFFF);
    registration_ = 0;
    picker_.reset();
    shortcuts_.reset();
    immediate_.reset();
}

platform::HWND CFuturesOrderDlg::messageWindow() const
{
    return wnd_->handle();
}

QString CFuturesOrderDlg::text(int n) const
{
    switch (n) {
    case kIncomplete: return ByLanguage(u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查");
    case kLogin: return ByLanguage(u"Please login", u"请先登录!", u"請先登錄!");
    case kBadLimit:
        return ByLanguage(u"Please enter the number of 1~9999!", u"请您输入1~9999的数字!", u"請您輸入1~9999的數字!");
    case kAuto: return ByLanguage(u"Auto", u"自动", u"自動");
    case kOpen: return ByLanguage(u"Open", u"新仓", u"新倉");
    case kFlatten: return ByLanguage(u"Flatten", u"平仓", u"平倉");
    case kDayTrade: return ByLanguage(u"DayTrade", u"当冲", u"當沖");
    case kRange: return ByLanguage(u"Out of range1~9999", u"数量为1~9999", u"數量為1~9999");
    case kBadQuantity:
        return ByLanguage(u"Please enter the number of 1~9999!", u"请您输入1~上限的数字!", u"請您輸入1~上限的數字!");
    case kPosition: return ByLanguage(u"Position", u"部位", u"部位");
    case kNoPrice: return ByLanguage(u"Checking your order condition!", u"送单条件不全,请检查!", u"送單條件不全,請檢查!");
    default: return QString();
    }
}

void CFuturesOrderDlg::buildControls()
{
    setWindowTitle(ByLanguage(u"Foreign Futures Order", u"国际期货下单", u"國際期貨下單"));
    // The point size sets the scale of the template places: 10 / 8 gives 1.25 and 16 / 8 gives 2,
    // applied to the form's own 190 by 296 units as well. FormBuilder also sets the form's font,
    // which the controls made afterwards inherit.
    const foreign::FormBuilder form(this, normal_ ? 10 : 16);
    setFixedSize(form.at(0, 0, 190, 296).size());
    // fitLabel measures with this font, so the code and name labels have to be drawn in it too;
    // another font on them would make the shortening wrong.
    tipFont_ = foreign::FieldFont(normal_ ? 20 : 30);
    const auto button = [&form](const QString& caption, int x, int y, int w, int h) {
        return form.pushButton(caption, x, y, w, h);
    };
    const auto edit = [&](int x, int y, int w, int h, bool readOnlyLook) {
        auto* e = new QLineEdit(this);
        e->setAlignment(Qt::AlignCenter);
        e->setReadOnly(readOnlyLook);
        form.place(e, x, y, w, h);
        return e;
    };

    form.label(ByLanguage(u"Account", u"帐号", u"帳號"), 4, 6, 26, 10, false);
    accounts_ = form.place(new QComboBox(this), 30, 4, 90, 13);
    pickerButton_ = button(QString::fromUtf16(u"《"), 124, 4, 22, 13);
    keyboard_ = button(ByLanguage(u"Keyboard Set", u"键盘设定", u"鍵盤設定"), 148, 4, 38, 13);
    code_ = form.label(QString(), 4, 20, 56, 12, true);
    name_ = form.label(QString(), 62, 20, 82, 12, true);
    code_->setFont(tipFont_);
    name_->setFont(tipFont_);
    fixed_ = form.place(new QCheckBox(ByLanguage(u"Fixed Mkt Depth", u"固定五档", u"固定五檔"), this), 148, 20, 40, 12);
    positionTitle_ = edit(4, 35, 30, 13, true);
    position_ = edit(36, 35, 40, 13, true);
    clearAll_ = button(ByLanguage(u"Clear All  (Alt+A)", u"全部出清(Alt+A)", u"全部出清(Alt+A)"), 80, 35, 106, 13);
    form.label(ByLanguage(u"Lots Limit", u"自订手数上限", u"自訂手數上限"), 4, 51, 70, 10, false);
    limitEdit_ = edit(76, 49, 30, 13, false);
    const char* counts[] = {"1", "5", "10", "100", "500"};
    const int presetX[] = {110, 125, 140, 155, 171}, presetW[] = {14, 14, 14, 15, 15};
    for (int i = 0; i < 5; ++i)
        presets_[i] = button(QString::fromLatin1(counts[i]), presetX[i], 49, presetW[i], 13);
    form.label(ByLanguage(u"Trade Type", u"交易类型", u"交易類型"), 4, 66, 50, 10, false);
    form.label(ByLanguage(u"Trade Condition", u"交易条件", u"交易條件"), 58, 66, 50, 10, false);
    tradeTypes_ = form.place(new QComboBox(this), 4, 77, 50, 13);
    conditions_ = form.place(new QComboBox(this), 58, 77, 50, 13);
    quantityUp_ = button(QString::fromUtf16(u"▲"), 112, 63, 30, 10);
    quantity_ = edit(112, 74, 30, 15, false);
    quantityDown_ = button(QString::fromUtf16(u"▼"), 112, 90, 30, 10);
    stopLabel_ = form.label(ByLanguage(u"Stop Loss/Trigger", u"止损/触发", u"止損/觸發"), 146, 63, 40, 9, true);
    stopUp_ = button(QString::fromUtf16(u"▲"), 146, 72, 40, 8);
    stop_ = edit(146, 81, 40, 12, false);
    stopDown_ = button(QString::fromUtf16(u"▼"), 146, 94, 40, 8);
    reports_ = button(ByLanguage(u"Immediate Report", u"即时回报", u"即時回報"), 4, 106, 58, 13);
    positions_ = button(ByLanguage(u"Immediate Position", u"即时部位", u"即時部位"), 64, 106, 58, 13);
    shortcutsButton_ = button(ByLanguage(u"Trade Shortcut  (Ctrl+L)", u"交易快捷(Ctrl+L)", u"交易快捷(Ctrl+L)"), 124,
                              106, 62, 13);
    latest_ = button(ByLanguage(u"Back To The Latest Price    (Ctrl+N) ", u"  回最新价    (Ctrl+N) ",
                                u"  回最新價    (Ctrl+N) "),
                     4, 122, 90, 13);
    cancelAll_ = button(ByLanguage(u"Pull All (Ctrl+A)", u"委托全删(Ctrl+A)", u"委託全刪(Ctrl+A)"), 96, 122, 90, 13);
    cancelBuys_ = button(ByLanguage(u"Pull Bids (Ctrl+B)", u"买单全删(Ctrl+B)", u"買單全刪(Ctrl+B)"), 4, 137,
                         90, 13);
    cancelSells_ = button(ByLanguage(u"Pull Offers (Ctrl+S)", u"卖单全删(Ctrl+S)", u"賣單全刪(Ctrl+S)"),
                          96, 137, 90, 13);
    form.label(ByLanguage(u"Best Bid (←)", u"最佳买进价(←)", u"最佳買進價(←)"), 4, 153, 90, 10, false);
    auto* sellCaption =
        form.label(ByLanguage(u"(→) Best Ask", u"(→)最佳卖出价", u"(→)最佳賣出價"), 96, 153, 90, 10, false);
    sellCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineUp_ = button(QString::fromUtf16(u"▲(↑)"), 4, 164, 182, 11);
    ladderList_ = form.place(new basic::QuickListCtrl(this), 4, 176, 182, 104);
    lineDown_ = button(QString::fromUtf16(u"▼(↓)"), 4, 281, 182, 11);
    FitCaptions(*this);   // the English captions are longer than the template's places

    connect(pickerButton_, &QPushButton::clicked, this, [this] { TogglePicker(); });
    // clicked fires for the user's click but not for setChecked. Code that changes the box itself
    // therefore calls onFixedClicked when it wants the same effect, as the F key does, or leaves
    // it out, as SelectSymbol does.
    connect(fixed_, &QCheckBox::clicked, this, [this] { onFixedClicked(); });
    connect(limitEdit_, &QLineEdit::textChanged, this, [this] { onLimitChanged(); });
    connect(quantity_, &QLineEdit::textChanged, this, [this] { onQuantityChanged(); });
    const int presetCounts[] = {1, 5, 10, 100, 500};
    for (int i = 0; i < 5; ++i)
        connect(presets_[i], &QPushButton::clicked, this, [this, n = presetCounts[i]] { presetQuantity(n); });
    connect(quantityUp_, &QPushButton::clicked, this, [this] { StepQuantity(1); });
    connect(quantityDown_, &QPushButton::clicked, this, [this] { StepQuantity(-1); });
    const auto stepStop = [this](int step) {
        stop_->setText(QString::number(stop_->text().toInt() + step));
    };
    connect(stopUp_, &QPushButton::clicked, this, [stepStop] { stepStop(1); });
    connect(stopDown_, &QPushButton::clicked, this, [stepStop] { stepStop(-1); });
    connect(reports_, &QPushButton::clicked, this, [this] { OnImmediate(IDC_REPORTS); });
    connect(positions_, &QPushButton::clicked, this, [this] { OnImmediate(IDC_POSITIONS); });
    connect(shortcutsButton_, &QPushButton::clicked, this, [this] { OpenTradeShortcuts(); });
    connect(latest_, &QPushButton::clicked, this, [this] { backToLatest(); });
    connect(cancelAll_, &QPushButton::clicked, this, [this] { CancelAllOrders(' '); });
    connect(cancelBuys_, &QPushButton::clicked, this, [this] { CancelAllOrders('B'); });
    connect(cancelSells_, &QPushButton::clicked, this, [this] { CancelAllOrders('S'); });
    connect(lineUp_, &QPushButton::clicked, this, [this] { LineUp(); });
    connect(lineDown_, &QPushButton::clicked, this, [this] { LineDown(); });
}

void CFuturesOrderDlg::OnInitDialog()
{
    applyLogoIcon(this);
    symbolAux_.bind(control_.quoteSite());
    quoteAux_.bind(control_.quoteSite());
    tradeTypes_->setEnabled(false);
    conditions_->setEnabled(false);
    positionTitle_->setText(text(kPosition));
    position_->clear();
    quantity_->setText(QStringLiteral("1"));
    stop_->setText(QStringLiteral("1"));
    for (QWidget* w : std::initializer_list<QWidget*>{stopLabel_, stopUp_, stopDown_, stop_})
        w->setEnabled(false);
    fillAccounts();
    setupLadder();
    enableLadder(false);
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    for (QWidget* w : std::initializer_list<QWidget*>{positionTitle_, position_, clearAll_, keyboard_})
        w->setEnabled(false);
    RestoreDlgPlacement(this, kPlacement[normal_]);
    // The text of the four edits sits a sixth of their height lower.
    for (QLineEdit* e : {position_, quantity_, limitEdit_, stop_})
        e->setTextMargins(0, static_cast<int>(e->height() / 6.0 + 0.5), 0, 0);
    immediate_ = std::make_unique<CImmediateBack>(control_, normal_, this);
    immediate_->setOwner(this);
}

// Entry i of the combo box belongs to accountCopies_[i], so both are cleared and filled together
// from the accounts of type S. The records are copied by value, so a later change of the kernel's
// list does not reach the selected account. Without a matching account the index is -1.
void CFuturesOrderDlg::fillAccounts()
{
    accounts_->clear();
    accountCopies_.clear();
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i)->AccountType == 'S')
            accountCopies_.push_back(*list.GetAt(i));
    for (const tagSETACCOUNTEVENT& a : accountCopies_)
        accounts_->addItem(QString::fromStdU16String(platform::toWide(a.BranchNo.view())) + QLatin1Char('-') +
                           QString::fromStdU16String(platform::toWide(a.Account.view())));
    accounts_->setCurrentIndex(accounts_->count() ? 0 : -1);
}

// Gives a pointer into accountCopies_, valid until fillAccounts runs again, or nullptr when
// nothing is selected, which callers have to expect.
const tagSETACCOUNTEVENT* CFuturesOrderDlg::selectedAccount() const
{
    const int entry = accounts_->currentIndex();
    return entry >= 0 && entry < static_cast<int>(accountCopies_.size()) ? &accountCopies_[std::size_t(entry)] : nullptr;
}

void CFuturesOrderDlg::enableLadder(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ladderList_, latest_, fixed_, lineUp_, lineDown_})
        w->setEnabled(enable);
}

QLineEdit* CFuturesOrderDlg::edit(int control) const
{
    switch (control) {
    case IDC_POSITION: return position_;
    case IDC_POSITION_TITLE: return positionTitle_;
    case IDC_LIMIT: return limitEdit_;
    case IDC_QUANTITY: return quantity_;
    case IDC_STOP: return stop_;
    default: return nullptr;
    }
}

QLabel* CFuturesOrderDlg::label(int control) const
{
    return control == IDC_CODE ? code_ : control == IDC_NAME ? name_ : nullptr;
}

QAbstractButton* CFuturesOrderDlg::button(int control) const
{
    switch (control) {
    case IDC_PICKER: return pickerButton_;
    case IDC_KEYBOARD: return keyboard_;
    case IDC_FIXED: return fixed_;
    case IDC_CLEAR_ALL: return clearAll_;
    case IDC_QTY_1: return presets_[0];
    case IDC_QTY_5: return presets_[1];
    case IDC_QTY_10: return presets_[2];
    case IDC_QTY_100: return presets_[3];
    case IDC_QTY_500: return presets_[4];
    case IDC_QTY_UP: return quantityUp_;
    case IDC_QTY_DOWN: return quantityDown_;
    case IDC_STOP_UP: return stopUp_;
    case IDC_STOP_DOWN: return stopDown_;
    case IDC_REPORTS: return reports_;
    case IDC_POSITIONS: return positions_;
    case IDC_LATEST: return latest_;
    case IDC_CANCEL_ALL: return cancelAll_;
    case IDC_CANCEL_BUYS: return cancelBuys_;
    case IDC_CANCEL_SELLS: return cancelSells_;
    case IDC_SHORTCUTS: return shortcutsButton_;
    case IDC_LINE_UP: return lineUp_;
    case IDC_LINE_DOWN: return lineDown_;
    default: return nullptr;
    }
}

void CFuturesOrderDlg::warn(int textNo, bool warning)
{
    platform::messageBox(this, text(textNo).toStdU16String(), COrdaxisApp::instance().Text(0),
                         warning ? platform::MB_OK | platform::MB_ICONWARNING : platform::MB_OK);
}

// Quantity.

void CFuturesOrderDlg::presetQuantity(int count)
{
    // With a limit of 50, the 10 button gives 10 and the 100 button gives 50. The new text then
    // goes through onQuantityChanged like typed text.
    quantity_->setText(QString::number(count == 1 || limit_ >= count ? count : limit_));
}

void CFuturesOrderDlg::StepQuantity(int step)
{
    // An empty text counts as 0. With a limit of 50, a step up from 50 makes 51 and is cut to 50;
    // a step down from 1 makes 0 and is raised to 1.
    const int q = quantity_->text().toInt() + step;
    quantity_->setText(q > limit_ ? QString::number(limit_) : q > 0 ? QString::number(q) : QStringLiteral("1"));
}

void CFuturesOrderDlg::onLimitChanged()
{
    // warned_ is shared with the quantity field. An edit with the focus in this field clears it,
    // so typed errors are reported each time, while bad text set from elsewhere is reported once.
    if (limitEdit_->hasFocus())
        warned_ = false;
    // A quantity chosen under the old limit may be too large for the new one, so it goes back to 1
    // before the limit changes.
    quantity_->setText(QStringLiteral("1"));
    const QString t = limitEdit_->text();
    // Only ASCII digits pass, so a sign, a space or a decimal point counts as bad. An empty text
    // passes too, as all_of holds for an empty range, and is handled below.
    const bool digits = std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits) {
        // Without the blocker, clear would emit textChanged and run this handler again from inside
        // itself. The same holds for the corrections below.
        const QSignalBlocker quiet(limitEdit_);
        limitEdit_->clear();
        limit_ = 1;
        if (!warned_) {
            warned_ = true;
            warn(kBadLimit, false);
        }
        return;
    }
    const long long n = t.isEmpty() ? 0 : t.toLongLong();
    // The length test also covers numbers too long for toLongLong, which returns 0 for them. It
    // counts leading zeros: 12345 and 00012 both end as 9999.
    if (t.size() > 4 || n >= 10000) {
        warn(kRange, false);
        limit_ = 9999;
        const QSignalBlocker quiet(limitEdit_);
        limitEdit_->setText(QStringLiteral("9999"));
        limitEdit_->setFocus();
    } else if (n > 0 || t.isEmpty()) {
        // An emptied field is accepted with a limit of 0, so the old number can be deleted before
        // a new one is typed; a typed 0 goes to the branch below and becomes 1.
        limit_ = static_cast<int>(n);
    } else {
        warn(kRange, false);
        limit_ = 1;
        const QSignalBlocker quiet(limitEdit_);
        limitEdit_->setText(QStringLiteral("1"));
        limitEdit_->setFocus();
    }
}

void CFuturesOrderDlg::onQuantityChanged()
{
    if (quantity_->hasFocus())
        warned_ = false;
    const QString t = quantity_->text();
    const bool digits = std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits) {
        const QSignalBlocker quiet(quantity_);
        quantity_->clear();
        if (!warned_) {
            warned_ = true;
            warn(kBadQuantity, false);
        }
        return;
    }
    const long long n = t.toLongLong();
    // With a limit of 50, 60 becomes 50 and 50 stays; an empty field is left alone. Ten or more
    // characters are replaced whatever their value, which catches numbers that toLongLong cannot
    // hold and returns as 0; without the length test these would be taken for a zero.
    if (!t.isEmpty() && (t.size() > 9 || n > limit_)) {
        const QSignalBlocker quiet(quantity_);
        quantity_->setText(QString::number(limit_));   // silently the limit
        quantity_->setFocus();
    } else if (!t.isEmpty() && n == 0) {
        warn(kBadQuantity, false);
    }
}

// The position field.

void CFuturesOrderDlg::ShowPosition(const std::string& symbol, std::uint16_t mExch)
{
    // The contract is remembered before the search, so currentSymbol and currentExch name it even
    // when it has no position. The symbol alone is not enough for a match: the exchange has to
    // agree too.
    positionSymbol_ = symbol;
    positionExch_ = mExch;
    const ListBase<tagSETOPENINTERESTEVENTOPTION>& list = control_.kernel().FuturesPositionsS;
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETOPENINTERESTEVENTOPTION& p = *list.GetAt(i);
        if (p.mExch != mExch || p.Symbol.view() != symbol)
            continue;
        // The long quantity is tested first: 3 long shows B3, 0 long with 2 short shows S2, and
        // two zeros leave the field empty.
        position_->setText(p.OILongToday ? QStringLiteral("B%1").arg(p.OILongToday)
                           : p.OIShortToday ? QStringLiteral("S%1").arg(p.OIShortToday)
                                            : QString());
        return;
    }
    position_->clear();
}

void CFuturesOrderDlg::fitLabel(QLabel* label, const QString& full)
{
    const QString shown = foreign::FittedText(full, QFontMetrics(tipFont_), label->width());
    label->setText(shown);
    label->setToolTip(shown != full ? full : QString());
}

// Choosing a contract.

void CFuturesOrderDlg::chooseCommodity(std::int64_t hInfo, const QString& code, const QString& name,
                                       platform::UINT message)
{
    fitLabel(code_, code);
    fitLabel(name_, name);
    // The caption doubles as TogglePicker's state, so it is set back for the next click to open
    // the picker again. A choice from the shortcut list leaves it as it is.
    if (message == WM_PICKED)
        pickerButton_->setText(QStringLiteral("<<"));
    hInfo_ = hInfo;
    // onBus skips a price equal to last_, so the old contract's price has to go before a quote of
    // the new one arrives.
    last_ = 0;
    SelectSymbol(hInfo);
    BuildLadder(hInfo, 0);
    ScrollToCentre();
}

void CFuturesOrderDlg::SelectSymbol(std::int64_t hInfo)
{
    symbolAux_.put_Handle(hInfo);
    const std::uint16_t exch = symbolAux_.get_Exch(), sExch = symbolAux_.get_sExch();
    // The callback words a code in the interface language: 0 gives Open, 1 Flatten, 2 DayTrade and
    // 9 Auto. Any other code gives an empty string.
    foreign::FillTradeLists(control_.kernel(), exch, sExch, *tradeTypes_, *conditions_, [this](char16_t code) {
        const int textNo = code == u'0' ? kOpen : code == u'1' ? kFlatten : code == u'2' ? kDayTrade
                                                    : code == u'9' ? kAuto : -1;
        return textNo >= 0 ? text(textNo) : QString();
    });
    enableLadder(true);
    fixed_->setChecked(false);
}

// Companions.

void CFuturesOrderDlg::TogglePicker()
{
    // The caption is the toggle's state: >> means this click hides the picker, and anything else,
    // the first 《 included, means it opens. The picker is created at the first opening and reused
    // afterwards.
    if (pickerButton_->text() == QLatin1String(">>")) {
        if (picker_)
            picker_->hide();
        pickerButton_->setText(QStringLiteral("<<"));
        return;
    }
    if (!picker_)
        picker_ = std::make_unique<CGoodsInfo>(control_, *this, normal_);
    PlacePicker();
    picker_->show();
    picker_->raise();
    pickerButton_->setText(QStringLiteral(">>"));
}

void CFuturesOrderDlg::PlacePicker()
{
    if (!picker_)
        return;
    const QRect frame = frameGeometry();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The room is counted from the left edge of the window's own screen, so a second monitor works
    // too. With a picker 300 wide on a screen that starts at 1920, a window at 2400 has 480 pixels
    // of room and the picker goes to 2095; at 2000 there are only 80 and it goes to 2000.
    const int screenLeft = screen ? screen->geometry().left() : 0;
    const int width = picker_->width();
    // Beside the window, 25 pixels lower; at its left edge when there is no room on the left.
    const int left = frame.left() - screenLeft < width ? frame.left() : frame.left() - width - 5;
    picker_->move(left, frame.top() + 25);
}

void CFuturesOrderDlg::OpenTradeShortcuts()
{
    if (shortcuts_) {
        shortcuts_->LoadGroups();
        shortcuts_->FillCells();
    } else {
        shortcuts_ = std::make_unique<CDlgTrade>(control_, *this, normal_);
    }
    const QRect area = frameGeometry();
    shortcuts_->move(area.center() - QPoint(shortcuts_->width() / 2, shortcuts_->height() / 2));
    shortcuts_->show();
    shortcuts_->raise();
}

void CFuturesOrderDlg::OnImmediate(int control)
{
    if (!immediate_) {
        immediate_ = std::make_unique<CImmediateBack>(control_, normal_, this);
        immediate_->setOwner(this);
    }
    // The account is read anew at each opening, so the reports window follows the combo box. With
    // no account it gets nullptr, and the flag given to selectTab is false.
    const tagSETACCOUNTEVENT* account = selectedAccount();
    immediate_->setAccount(account);
    immediate_->selectTab(control == IDC_POSITIONS ? 1 : 0, account != nullptr);
    immediate_->show();
    immediate_->raise();
}

// Closing hides these two companions and keeps them for the next opening. The placement is saved
// here as well as in the destructor, which may run much later.
void CFuturesOrderDlg::closeEvent(QCloseEvent* event)
{
    if (picker_)
        picker_->hide();
    if (shortcuts_)
        shortcuts_->hide();
    SaveDlgPlacement(this, kPlacement[normal_]);
    QDialog::closeEvent(event);
}

void CFuturesOrderDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    PlacePicker();
}

// Messages.

platform::LRESULT CFuturesOrderDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND: onKeyCommand(static_cast<std::uint32_t>(wParam & 0xFFFF)); break;
    case platform::WM_BUSEVENT:
        // lParam carries the address of the event, and a zero is skipped. The sender has to keep
        // the record alive until this call returns.
        if (lParam)
            onBus(*reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)));
        break;
    case WM_LINE_UP: LineUp(); break;
    case WM_LINE_DOWN: LineDown(); break;
    default: break;
    }
    return 0;
}

void CFuturesOrderDlg::onBus(const platform::BusEvent& record)
{
    if (const auto* quote = quonda::quoteEvent(record)) {
        // A registration_ of 0 means no quote is open; quotes of other registrations are dropped.
        if (!registration_ || quote->hRegQuote != registration_)
            return;
        quoteAux_.put_Handle(registration_);
        const double price = quoteAux_.GetData(4);
        if (price == last_)
            return;
        if (ladder_.rows().empty()) {
            // The first price of a contract chosen before its quote came: its ladder is shown
            // round the last price, as a choice with a price shows it.
            if (BuildLadder(hInfo_, 0) == 0)
                ScrollToCentre();
        } else if (fixed_->isChecked() && !holdingRows()) {
            // Fixed depth rebuilds the rows round the new price, but only while the pointer and
            // its buttons are off the ladder. During a hold FollowLastPrice is called instead,
            // because a rebuild could put another price under the pointer just before a click.
            BuildLadder(hInfo_, 0);
        } else
            FollowLastPrice();
    } else if (record.Type == BUS_ORD_RISKLIST2 || record.Type == BUS_ORD_REPORTSTOCK) {
        if (!ladder_.rows().empty())
            CollectOrders();
    }
}

void CFuturesOrderDlg::onKeyCommand(std::uint32_t key)
{
    switch (key) {
    case 37:
    case 39: {
        // In these two fields the arrows belong to text editing, so they must not send an order.
        if (quantity_->hasFocus() || limitEdit_->hasFocus()) {
            warned_ = false;
            return;
        }
        const std::vector<double>& rows = ladder_.rows();
        // Key 37 buys and 39 sells, in line with the arrows in the captions above the ladder. The
        // order goes to the row whose price equals last_ exactly; when no row does, nothing is
        // sent.
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (rows[std::size_t(r)] == last_) {
                SendAtRow(key == 37, r);
                return;
            }
        return;
    }
    case 97: CancelAllOrders(' '); break;
    case 'B': CancelAllOrders('B'); break;
    case 'S': CancelAllOrders('S'); break;
    case 'L': OpenTradeShortcuts(); break;
    case 'N':
        // The key arrives as a message and not through the button, so disabling latest_ does not
        // stop it. The ladder list is asked instead, which enableLadder switches together with the
        // button.
        if (ladderList_->isEnabled())
            backToLatest();
        break;
    case 'F':
        fixed_->setChecked(!fixed_->isChecked());
        onFixedClicked();
        break;
    case 'O': stop_->setFocus(); break;
    case 'Q': quantity_->setFocus(); break;
    default: break;
    }
}

// Watches the ladder's viewport without consuming its events: after the bookkeeping each one goes
// on to QDialog. Enter, leave, press and release keep the two flags that holdingRows joins, and
// releaseRows is called after they are updated.
bool CFuturesOrderDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ladderList_->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter: pointerOnLadder_ = true; break;
    case QEvent::Leave:
        pointerOnLadder_ = false;
        releaseRows();
        break;
    case QEvent::MouseButtonPress: buttonOnLadder_ = true; break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A cell acts on the release of the left button. It is looked up before releaseRows, while
        // the rows are still those the user saw; a row of -1 means the release hit none.
        if (mouse->button() == Qt::LeftButton) {
            int row = -1, column = -1;
            ladderList_->SubItemHitTest(mouse->position().toPoint(), row, column);
            if (row >= 0)
                onCellClick(row, column);
        }
        // Another button may still be down: releasing the left one while the right is held keeps
        // the hold.
        buttonOnLadder_ = mouse->buttons() != Qt::NoButton;
        // A release outside the ladder ends the hold as the pointer's leaving would.
        if (!ladderList_->viewport()->rect().contains(mouse->position().toPoint()))
            pointerOnLadder_ = false;
        releaseRows();
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ordaxis
