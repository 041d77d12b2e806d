/*
 * Runs the shared life of a notice pop-up. Messages reach onMessage through window_: bus records
 * go on to the derived class's onBus, and two timers drive the rest. The drain timer calls Drain,
 * which has the derived class show and pop its queued notices; showing the window starts the
 * countdown timer, whose ticks lower countdown_ until the window hides. The derived class must
 * call initColumns once its texts are loaded, since only that registers the window with the
 * control and starts the drain timer.
 */
#include "ordaxis/accounts/notice_popup_dlg.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/codepage.h"
#include "platform/timerclock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ordaxis {

NoticePopupDlg::NoticePopupDlg(COrdaxisCtrl& owner, Corner corner, int widthDu, int captionText,
                               std::int32_t countdown)
    : owner_(owner), corner_(corner), captionText_(captionText), countdown_(countdown)
{
    // A stay-on-top tool window of its own, free of the host's windows.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    window_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    resize(dialogUnits(0, 0, widthDu, 50).size());
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setGeometry(dialogUnits(0, 1, widthDu - 1, 48));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 0);
    layout->addWidget(list_);
}

NoticePopupDlg::~NoticePopupDlg()
{
    window_->killTimer(kCountdownTimer);
    window_->killTimer(kDrainTimer);
    // Must run while window_ still exists, because the control knows this pop-up by that window's
    // handle.
    owner_.DelHWnd(platform::handleToInt(window_->handle()));
}

void NoticePopupDlg::setClock(platform::TimerClock* clock)
{
    window_->setClock(clock);
}

platform::HWND NoticePopupDlg::handle() const
{
    return window_->handle();
}

void NoticePopupDlg::initColumns(int headerTexts)
{
    QStringList headers;
    for (int i = 0; i < headerTexts; ++i)
        headers << text(i);
    headers << QString();   // a narrow closing column
    list_->setHeaderLabels(headers);
    list_->header()->setDefaultAlignment(Qt::AlignCenter);
    fitColumns();
    owner_.AddHWnd(platform::handleToInt(window_->handle()));
    window_->setTimer(kDrainTimer, 1000);
}

void NoticePopupDlg::fitColumns()
{
    for (int c = 0; c < list_->columnCount(); ++c)
        list_->resizeColumnToContents(c);
    list_->setColumnWidth(list_->columnCount() - 1, 5);
}

platform::LRESULT NoticePopupDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::WM_BUSEVENT) {
        // lParam carries the address of a BusEvent; a null address or a record without Data is
        // dropped, so onBus can count on both.
        if (const auto* record = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            if (record->Data)
                onBus(*record);
    } else if (msg == platform::WM_TIMER) {
        if (wParam == kDrainTimer)
            Drain();
        else if (wParam == kCountdownTimer)
            tick();
    }
    return 0;
}

void NoticePopupDlg::Drain()
{
    // Read anew on each drain, so a changed setting counts from the next tick. A missing value
    // leaves the pop-ups on.
    KtRegistry key(u"Order\\PreSet");
    std::int32_t on = 1;
    if (key.ReadInt(u"m_IsSetReport", on) && on == 0)
        return;   // switched off: the queue keeps everything until it is on again
    // Shown without taking the activation from the window the user works in: the show-without-
    // activating hint is only a hint, and a pop-up that kept the activation would take the next
    // Enter typed in an order window.
    const QPointer<QWidget> active = QApplication::activeWindow();
    bool shown = false;
    // Empties the whole queue in one call: of three waiting notices, the last that can be shown
    // stays on view. A head that cannot be shown is popped too, or the loop would never end.
    while (queued() > 0) {
        if (showHead()) {
            // Set before show(), because showEvent writes countdown_ into the caption at once.
            countdown_ = secondsOfHead();
            fitColumns();
            show();
            raise();
            shown = true;
        }
        popHead();
    }
    if (shown && active && active != this)
        active->activateWindow();
}

// With countdown_ at 3, the ticks write 3, 2, 1 and 0; the fourth then takes it to -1 and hides
// the window.
void NoticePopupDlg::tick()
{
    setCaption();
    --countdown_;
    if (countdown_ < 0) {
        // hide() has to come before killTimer: hideEvent starts this timer again, and the kill
        // then ends it.
        hide();
        window_->killTimer(kCountdownTimer);
    }
}

void NoticePopupDlg::setCaption()
{
    setWindowTitle(QString::number(countdown_) + text(captionText_));
}

void NoticePopupDlg::place()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // QRect::right() is the last pixel inside the area, hence the + 1: in an area from 0 to 1919,
    // a frame 300 wide goes to 1919 - 300 + 1 = 1620. bottom() works the same way.
    const int x = corner_ == Corner::BottomRight ? area.right() - frame.width() + 1 : area.left();
    move(x, area.bottom() - frame.height() + 1);
}

void NoticePopupDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    place();
    setCaption();
    window_->setTimer(kCountdownTimer, 1000);
}

void NoticePopupDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The caption keeps the 0 of the tick that hid it; the countdown runs on after a close box.
    window_->setTimer(kCountdownTimer, 1000);
}

void NoticePopupDlg::closeEvent(QCloseEvent* event)
{
    // The close box only hides.
    event->ignore();
    hide();
}

std::int64_t NoticePopupDlg::lookUp(std::uint16_t mExch, const char* symbol)
{
    platform::Dispatch* site = owner_.quoteSite();
    if (!site)
        return 0;
    // The driver is bound at the first lookup that has a quote site and then kept. nameOf reads
    // through the same driver, so a lookup has to come first.
    if (!symbolAux_.object() && !symbolAux_.bind(site))
        return 0;
    lastSymbol_ = quonda::QuoteCtrlGetHInfo(site, mExch, 0xFFFF, platform::Bstr(platform::toWide(symbol)));
    return lastSymbol_;
}

QString NoticePopupDlg::nameOf(std::int64_t hInfo)
{
    return QString::fromStdU16String(quonda::ReadSymbolRow(symbolAux_, hInfo).name);
}

QString NoticePopupDlg::wide(const char* narrow)
{
    return QString::fromStdU16String(platform::toWide(narrow));
}

} // namespace ordaxis
