#include "ordaxis/order-entry/confirmation_form.h"

#include "basic/controls/draw_helpers.h"
#include "basic/langtext_rows.h"
#include "brokel/brokel.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/order-entry/confirm_log.h"
#include "ordaxis/order-entry/trader_gesture.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cstring>

namespace ordaxis {

namespace {

// The 12-point templates are the 8-point layouts scaled by their font.
QRect scaled(const QRect& du, bool large)
{
    const QRect px = dialogUnits(du.x(), du.y(), du.width(), du.height());
    if (!large)
        return px;
    return QRect(px.x() * 3 / 2, px.y() * 3 / 2, px.width() * 3 / 2, px.height() * 3 / 2);
}

} // namespace

ConfirmationForm::ConfirmationForm(COrdaxisCtrl& control, ConfirmationKind kind, const OrderStrRecordEx& order)
    : control_(control), kind_(kind), order_(order), record_()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    TraderGesture::watch();
    window_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
}

ConfirmationForm::~ConfirmationForm()
{
    // Whether or not it registered: a window gone from the registry receives nothing more.
    control_.DelHWnd(platform::handleToInt(window_->handle()));
}

platform::HWND ConfirmationForm::handle() const
{
    return window_->handle();
}

QString ConfirmationForm::okText() const
{
    const std::u16string_view lang(const_cast<KtLangText&>(texts_).GetText(1));
    return lang == u"Sell" ? QStringLiteral("Enter") : lang == u"卖出" ? QStringLiteral("确定(ENTER)")
                                                                         : QStringLiteral("確定(ENTER)");
}

QString ConfirmationForm::cancelText() const
{
    const std::u16string_view lang(const_cast<KtLangText&>(texts_).GetText(1));
    return lang == u"Sell" ? QStringLiteral("Esc") : QStringLiteral("取消(ESC)");
}

void ConfirmationForm::Open(int dialogId, int layoutFlag)
{
    large_ = layoutFlag != 0 || dialogId != templateOf(false).id;
    KtFillTexts(texts_, textRows());
    buildControls();
    applyLogoIcon(this);
    sideColour_ = order_.BuySell == 'B' ? platform::rgb(255, 0, 0) : platform::rgb(136, 216, 108);
    if (!symbolAux_.object())
        symbolAux_.bind(control_.quoteSite());
    initForm();
    // The trader who clicked or typed Confirm knows what comes up; any other form comes up under
    // whatever the trader is doing, and is held until it can have been read.
    const int holdMs = TraderGesture::underway() ? kStartDelayMs : kReadDelayMs;
    keepAboveOwner();
    // Ahead of the keyboard hook (installed at the start), which turns a release into a command.
    QCoreApplication::instance()->installEventFilter(this);
    // Centred on the screen, shown and active.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // Held once shown: the focus goes in as to any dialog, and on to Cancel while OK is held.
    hold(holdMs);
    raise();
    activateWindow();
}

// The window the order came from (active while the control opens the form) owns the form until
// it is answered: the form stays above it, a click on the main window brings no window over the
// form, and the order window takes no input, so the order it shows cannot be changed under the
// form. The owner is a window of the system's, not a parent widget: the control deletes the form,
// and an owner closed first only leaves it without one. An order with no window active (a script's)
// has a form on top of every window.
void ConfirmationForm::keepAboveOwner()
{
    QWidget* owner = QApplication::activeWindow();
    if (!owner || owner == this || !owner->windowHandle()) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        return;
    }
    owner_ = owner->windowHandle();
    setWindowModality(Qt::WindowModal);
}

// Every show (a change of the topmost flag shows the form again, on a system window that may be
// new) makes the form the owner's transient before the system shows it.
void ConfirmationForm::showEvent(QShowEvent* event)
{
    if (owner_) {
        winId();
        windowHandle()->setTransientParent(owner_);
    }
    QDialog::showEvent(event);
}

void ConfirmationForm::buildControls()
{
    const Template& t = templateOf(large_);
    setWindowTitle(caption());
    setFixedSize(scaled(QRect(0, 0, t.width, t.height), large_).size());
    QFont font = this->font();
    if (large_)
        font.setPointSizeF(font.pointSizeF() * 1.5);
    auto label = [&](const QRect& du) -> QLabel* {
        if (du.isEmpty())
            return nullptr;
        auto* l = new QLabel(this);
        l->setFont(font);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(scaled(du, large_));
        return l;
    };
    notice_ = label(t.notice);
    notice_->setText(qtext(0));
    risk_ = label(t.risk);
    warning_ = label(t.warning);
    for (QLabel* red : {risk_, warning_})
        if (red) {
            QPalette p = red->palette();
            p.setColor(QPalette::WindowText, QColor(255, 0, 0));
            red->setPalette(p);
        }
    ok_ = new QPushButton(okText(), this);
    ok_->setFont(font);
    ok_->setGeometry(scaled(t.ok, large_));
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(cancelText(), this);
    cancel_->setFont(font);
    cancel_->setGeometry(scaled(t.cancel, large_));
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { OnConfirm(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnReject(); });
    fitNotice();
}

// English and large print wrap the notice to more lines than the template gives it: the form
// grows by the difference under the notice, the sheet keeps its size, and what lies below the
// notice moves down with it.
void ConfirmationForm::fitNotice()
{
    const int extra = notice_->heightForWidth(notice_->width()) - notice_->height();
    if (extra <= 0)
        return;
    moveDownFrom(*this, notice_->geometry().bottom() + 1, extra);
    notice_->resize(notice_->width(), notice_->height() + extra);
    noticeGrowth_ = extra;
    setFixedSize(width(), height() + extra);
}

void ConfirmationForm::SetTopmost(bool topmost)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        show();
}

void ConfirmationForm::SetEnabled(bool enabled)
{
    setEnabled(enabled);
}

void ConfirmationForm::hold(int ms)
{
    confirmEnabled_ = false;
    ok_->setEnabled(false);
    // A key held from before the hold answers nothing when it is let go.
    pressedInside_.clear();
    window_->setTimer(kHoldTimer, static_cast<unsigned>(ms));
}

void ConfirmationForm::changeEvent(QEvent* event)
{
    // The focus back (from another program, a box over the form): the keys the trader was
    // typing there may go on here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && confirmEnabled_ && !handedOver_)
        hold(kReadDelayMs);
    QDialog::changeEvent(event);
}

bool ConfirmationForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Keys come to the form's window first, then to the widget with the focus.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || watched != windowHandle())
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (type == QEvent::KeyPress && !key.isAutoRepeat()) {
        // Typed before the trader can have read the form: nothing, nor its release.
        if (!confirmEnabled_)
            return true;
        pressedInside_.insert(key.key());
        return false;
    }
    // A repeat or a release of a key held since before the form came forward (an Enter typed
    // into a spreadsheet, a window raised under the typing) is not the trader's answer.
    if (!pressedInside_.contains(key.key()))
        return true;
    if (type == QEvent::KeyRelease && !key.isAutoRepeat())
        pressedInside_.erase(key.key());
    return false;
}

platform::LRESULT ConfirmationForm::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::WM_TIMER && wParam == kHoldTimer) {
        window_->killTimer(kHoldTimer);
        confirmEnabled_ = true;
        ok_->setEnabled(!handedOver_);
    } else if (msg == WM_COMMAND) {
        const auto id = static_cast<std::uint32_t>(wParam & 0xFFFF);
        if (id == COrdaxisApp::kCmdEnter)
            OnConfirm();
        else if (id == COrdaxisApp::kCmdEscape)
            OnReject();
    } else if (msg == platform::WM_BUSEVENT) {
        if (const auto* record = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            onBusEvent(*record);
    }
    return 0;
}

void ConfirmationForm::copyRecord()
{
    // A text goes over only when it is not empty; the record's own text stays "--" otherwise.
    auto copy = [](CharBuf& to, const CharBuf& from) {
        if (from.text() && *from.text())
            to.Assign(from.text());
    };
    for (auto field : {&OrderStrRecordEx::BranchNo, &OrderStrRecordEx::Account, &OrderStrRecordEx::Symbol,
                       &OrderStrRecordEx::Price, &OrderStrRecordEx::OrderInfo, &OrderStrRecordEx::Info,
                       &OrderStrRecordEx::StockFordt, &OrderStrRecordEx::StockPrcml, &OrderStrRecordEx::Fordt,
                       &OrderStrRecordEx::Prcml, &OrderStrRecordEx::Symbol2})
        copy(record_.*field, order_.*field);
    record_.lType = order_.lType;
    record_.mExch = order_.mExch;
    record_.sExch = order_.sExch;
    record_.Tran = order_.Tran;
    record_.oType = order_.oType;
    record_.BuySell = order_.BuySell;
    record_.Qty = order_.Qty;
    record_.DayTrade = order_.DayTrade;
    record_.BuySell2 = order_.BuySell2;
    record_.MtType = order_.MtType;
    record_.FTimes = order_.FTimes;
    completeRecord(record_);
}

void ConfirmationForm::OnConfirm()
{
    if (!confirmEnabled_ || handedOver_)
        return;
    copyRecord();
    block_ = ConfirmedOrder{static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&record_)), kind_};
    int date = 0, time = 0;
    MV_GetDateTime(&date, &time);
    if (date == 0 || time == 0)
        return;   // no heartbeat yet: the user may try again or cancel
    // The form hands its order over once: nothing after this takes input.
    handedOver_ = true;
    ok_->setEnabled(false);
    cancel_->setEnabled(false);
    writeLog(date, logLine(date, time));
    control_.postMessage(WM_ORDER_CONFIRMED, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&block_)));
    releasePending();
}

void ConfirmationForm::writeLog(std::int32_t date, const std::string& line)
{
    std::string why;
    if (!AppendConfirmLog(control_.sendDataFolder(), date, order_.BranchNo.view(), order_.Account.view(), line, &why))
        platform::messageBox(this, u"The order confirmation log could not be written (" + platform::toWide(why) +
                                       u"); the order is sent all the same.",
                             COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption), platform::MB_OK);
}

void ConfirmationForm::OnReject()
{
    if (handedOver_)
        return;
    handedOver_ = true;
    ok_->setEnabled(false);
    cancel_->setEnabled(false);
    control_.postMessage(WM_PROXY_CLOSED, static_cast<platform::WPARAM>(kind_), 0);
    releasePending();
}

void ConfirmationForm::reject()
{
    OnReject();
}

void ConfirmationForm::closeEvent(QCloseEvent* event)
{
    // The control destroys the form; closing only says so.
    event->ignore();
    OnReject();
}

void ConfirmationForm::releasePending()
{
    ListBase<tagSENDORDER>& list = control_.repeatOrders();
    for (int i = 0; i < list.GetCount(); ++i) {
        tagSENDORDER* e = list.GetAt(i);
        if (e->Account.view() == order_.Account.view() && e->BranchNo.view() == order_.BranchNo.view() &&
            e->Symbol.view() == order_.Symbol.view() && e->mExch == order_.mExch && e->sExch == order_.sExch &&
            e->count > 0)
            --e->count;
    }
    for (int i = 0; i < list.GetCount();) {
        if (list.GetAt(i)->count == 0)
            list.RemoveAt(i);
        else
            ++i;
    }
}

void ConfirmationForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    platform::Dc dc(painter);
    dc.setBkMode(platform::BkMode::Transparent);
    painted_.clear();
    paintForm(dc, rect().adjusted(0, 0, 0, -noticeGrowth_));
}

QImage ConfirmationForm::grabForm()
{
    return grab().toImage();
}

std::int64_t ConfirmationForm::lookUp(std::string_view symbol)
{
    const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), order_.mExch, 0xFFFF,
                                                         platform::Bstr(platform::toWide(symbol)));
    if (hInfo)
        symbolAux_.put_Handle(hInfo);
    return hInfo;
}

QString ConfirmationForm::symbolName()
{
    return QString::fromStdU16String(symbolAux_.get_Name());
}

std::string ConfirmationForm::recordName(const QString& name)
{
    return RecordName(name.toStdU16String());
}

std::string ConfirmationForm::lastDate()
{
    const std::int64_t ldate = symbolAux_.get_Ldate();
    return ldate ? platform::toNarrow(FormatTime64(u"%Y/%m/%d", ldate)) : std::string("--");
}

bool ConfirmationForm::holderName(std::string_view kinds, std::string& name) const
{
    const AccountEventList& accounts = control_.kernel().AccountList;
    const tagSETACCOUNTEVENT* first = nullptr;
    for (int i = 0; i < accounts.GetCount(); ++i) {
        const tagSETACCOUNTEVENT* a = accounts.GetAt(i);
        if (a->BranchNo.view() == order_.BranchNo.view() && a->Account.view() == order_.Account.view()) {
            name = std::string(a->Name.view());
            return true;
        }
        if (!first && kinds.find(a->AccountType) != std::string_view::npos)
            first = a;
    }
    if (!first)
        return false;
    name = std::string(first->Name.view());
    return true;
}

std::string ConfirmationForm::tradingDate() const
{
    const ListBase<tagSETEXCHINFOEVENT>& list = control_.kernel().ExchInfoList;
    std::string date;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i)->TranType == order_.Tran) {
            date = std::to_string(list.GetAt(i)->TradeDate);
            break;
        }
    date.insert(std::min<std::size_t>(4, date.size()), "/");
    date.insert(std::min<std::size_t>(7, date.size()), "/");
    return date;
}

QString ConfirmationForm::shownDate(const std::string& date)
{
    return date == "//" ? QStringLiteral("--") : wide(date);
}

std::string ConfirmationForm::tradingHours(std::string_view commodity) const
{
    const ListBase<tagSETEXCHINFOEVENT>& list = control_.kernel().ExchInfoList;
    std::string hours;
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETEXCHINFOEVENT* e = list.GetAt(i);
        if (e->TranType != order_.Tran || e->mExch != order_.mExch)
            continue;
        if (!commodity.empty() && e->ExtraType.view() == commodity)
            return std::string(e->ExchTime.view());
        if (e->ExtraType.view() == "ALL")
            hours = std::string(e->ExchTime.view());
    }
    return hours;
}

std::string ConfirmationForm::grouped(const std::string& price)
{
    if (!price.empty() && ((price[0] >= '0' && price[0] <= '9') || price[0] == '-'))
        return platform::toNarrow(AddThousandSep2(platform::toWide(price)));
    return price;
}

QFont ConfirmationForm::mainFont() const
{
    QFont f(QStringLiteral("arial"));
    f.setPixelSize(large_ ? 50 : 30);
    f.setWeight(QFont::Medium);
    return f;
}

QFont ConfirmationForm::titleFont() const
{
    QFont f(QStringLiteral("arial"));
    f.setPixelSize(large_ ? 72 : 60);
    f.setWeight(QFont::Black);   // the heaviest there is
    return f;
}

void ConfirmationForm::fitted(platform::Dc& dc, const QRect& rect, QFont font, platform::COLORREF colour,
                              const QString& text, int flags)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painted_.push_back(text);
    dc.painter().setPen(platform::toQColor(colour));
    FitFontToRect(rect, font, dc.painter(), text, flags | Qt::TextExpandTabs);
}

void ConfirmationForm::headerBand(platform::Dc& dc, int fw, int top, int bottom, const QString (&labels)[3],
                                  const QString (&values)[3])
{
    const int a = r(fw / 3.0) + 10, k = r(a * 0.5);
    const QFont font = mainFont();
    const int lefts[3] = {10, a, 4 * k};
    for (int i = 0; i < 3; ++i) {
        fitted(dc, ltrb(lefts[i], top, (2 * i + 1) * k, bottom), font, platform::rgb(0, 0, 0), labels[i],
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine);
        fitted(dc, ltrb((2 * i + 1) * k, top, (2 * i + 2) * k, bottom), font, platform::rgb(0, 0, 255), values[i],
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    }
}

void ConfirmationForm::sheet(platform::Dc& dc, const QRect& rect)
{
    basic::FillGradientV(rect, dc, platform::rgb(255, 255, 255), platform::rgb(255, 255, 255));
    dc.draw3dRect(rect, platform::fromQColor(palette().color(QPalette::Light)),
                  platform::fromQColor(palette().color(QPalette::Dark)));
}

void ConfirmationForm::setDisplay(std::size_t index, const std::string& text)
{
    if (display_.size() <= index)
        display_.resize(index + 1);
    display_[index] = CutNarrow(text, 199);   // a 200-byte text
}

QString ConfirmationForm::wide(std::string_view narrow)
{
    return QString::fromStdU16String(platform::toWide(narrow));
}

std::string ConfirmationForm::narrow(const QString& text)
{
    return platform::toNarrow(text.toStdU16String());
}

} // namespace ordaxis
