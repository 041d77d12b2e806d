/*
 * Shows the trading date, market, state and hours of an exchange in a small window that closes
 * itself after a short countdown. SetExchInfo fills the labels from a record and leaves showing
 * the window to its caller. Each show event restarts the countdown, and timer messages arriving
 * through window_ drive tick() until it hides the window. Care is taken in both directions not to
 * take the activation from the window in use.
 */
#include "ordaxis/accounts/dlg_exch_info.h"

#include "basic/langtext_rows.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/codepage.h"
#include "platform/timerclock.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace ordaxis {

Dlg_ExchInfo::Dlg_ExchInfo(COrdaxisCtrl&)
{
    KtFillTexts(texts_, {
        {u"Official trading", u"正式交易", u"正式交易"},
        {u"Reservation", u"预约", u"預約"},
        {u"Suspension", u"暂停交易", u"暫停交易"},
    });
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    window_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    // The language is found by reading back which wording of the third text was chosen, so the
    // captions match the texts. Rewording that row means changing these two comparisons too;
    // without a match the captions fall back to Traditional Chinese.
    const bool english = std::u16string_view(texts_.GetText(2)) == u"Suspension";
    const bool simplified = std::u16string_view(texts_.GetText(2)) == u"暂停交易";
    auto caption = [&](const char16_t* traditional, const char16_t* simple, const char16_t* en) {
        return QString::fromUtf16(english ? en : simplified ? simple : traditional);
    };
    setWindowTitle(caption(u"股市狀態", u"股市状态", u"Status"));
    setFixedSize(dialogUnits(0, 0, 160, 78).size());
    auto row = [&](const QString& label, int y) {
        auto* l = new QLabel(label, this);
        l->setGeometry(dialogUnits(8, y, 62, 10));
        auto* value = new QLabel(this);
        value->setGeometry(dialogUnits(72, y, 82, 10));
        return value;
    };
    date_ = row(caption(u"日  期：", u"日  期：", u"Date:"), 8);
    market_ = row(caption(u"股市別：", u"股市别：", u"Exchange:"), 22);
    state_ = row(caption(u"狀  態：", u"状  态：", u"Status:"), 36);
    times_ = row(caption(u"開盤收盤時間：", u"开盘收盘时间：", u"OpenCloseTime:"), 50);
    count_ = new QLabel(this);
    count_->setGeometry(dialogUnits(140, 64, 14, 10));
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

Dlg_ExchInfo::~Dlg_ExchInfo()
{
    window_->killTimer(kCountdownTimer);
}

void Dlg_ExchInfo::setClock(platform::TimerClock* clock)
{
    window_->setClock(clock);
}

platform::HWND Dlg_ExchInfo::handle() const
{
    return window_->handle();
}

// "--" stands for no market name and shows as empty. States 1, 3 and 9 select texts 0, 1 and 2.
void Dlg_ExchInfo::SetExchInfo(const tagSETEXCHINFOEVENT& record)
{
    date_->setText(QString::fromStdU16String(FormatDate8(static_cast<std::uint32_t>(record.TradeDate))));
    const std::string_view name = record.ExchName.view();
    market_->setText(name == "--" ? QString() : QString::fromStdU16String(platform::toWide(name)));
    // An unknown state keeps what the previous one showed.
    const int text = record.ExchState == 1 ? 0 : record.ExchState == 3 ? 1 : record.ExchState == 9 ? 2 : -1;
    if (text >= 0)
        state_->setText(QString::fromUtf16(texts_.GetText(text)));
    times_->setText(QString::fromStdU16String(platform::toWide(record.ExchTime.view())));
}

void Dlg_ExchInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().topLeft() + QPoint(20, 20));
    // The start value is 3 but the window stays for four ticks: they show 3, 2, 1 and 0, and the
    // one that shows 0 closes it, about four seconds after opening.
    countdown_ = 3;
    count_->setText(QString::number(countdown_));
    window_->setTimer(kCountdownTimer, 1000);
}

platform::LRESULT Dlg_ExchInfo::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg == platform::WM_TIMER && wParam == kCountdownTimer)
        tick();
    return 0;
}

void Dlg_ExchInfo::tick()
{
    count_->setText(QString::number(countdown_));
    if (countdown_-- != 0)
        return;
    // Closes without taking the activation from the window the user works in.
    const QPointer<QWidget> active = QApplication::activeWindow();
    // The active window is noted before hiding, since hiding may move the activation. The QPointer
    // turns null if that window is deleted meanwhile, and nothing is reactivated when this window
    // was itself the active one.
    hide();
    if (active && active != this)
        active->activateWindow();
    // The timer repeats, and countdown_ is already -1 here; left running, it would go on counting
    // below zero in the hidden window.
    window_->killTimer(kCountdownTimer);
}

} // namespace ordaxis
