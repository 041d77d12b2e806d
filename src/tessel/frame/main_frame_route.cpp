// The frame's private messages, its commands, the tray icon, activation and the message filter
// that gives both controls the first look at every key and fits every window onto the screen.
#include "tessel/frame/main_frame.h"

#include "basic/controls/dlg_items.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "platform/keyhook.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/frame/pane_update.h"
#include "tessel/shell/tessel_app.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace tessel {

platform::LRESULT CMainFrame::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case platform::WM_BUSREPOST:
        return platform::repostBusEvent(wnd_, lParam);
    case platform::WM_BUSEVENT:
        if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            OnBusEvent(wParam, *event);
        return 1;
    case WM_TRADELOGIN:
        OnCommand(ID_TRADE_LOGIN);
        return 1;
    case WM_TRAYNOTIFY:
        OnTrayNotify(static_cast<std::uint32_t>(lParam));
        return 1;
    case platform::WM_TIMER:
        OnTimer(wParam);
        return 0;
    default:
        return 0;
    }
}

void CMainFrame::OnCommand(int id)
{
    if (OnShellCommand(id) || features_.firstLook(id) || features_.run(id))
        return;
    if (!session_.command(id))
        OnFrameCommand(id);
}

void CMainFrame::OnTrayNotify(std::uint32_t mouseMessage)
{
    switch (mouseMessage) {
    case 0x203:   // double click: hide a visible frame, bring back a hidden one
        if (isVisible())
            withdrawal_.hide();
        else
            withdrawal_.restore();
        break;
    case 0x405:   // the balloon of an alert was clicked
        features_.run(ID_RADAR);
        break;
    case 0x205:   // right button up: the tray menu at the cursor
        updateTrayChecks();
        raise();
        trayMenu_->popup(QCursor::pos());
        break;
    default:
        break;
    }
    updateTrayChecks();
}

bool CMainFrame::trayAvailable() const
{
    return systemTrayAvailable ? systemTrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void CMainFrame::updateTrayChecks()
{
    for (QAction* a : trayMenu_->actions()) {
        if (a->data().toInt() == ID_SHOW_MAIN)
            a->setChecked(isVisible());
        else if (const Feature* feature = features_.owner(a->data().toInt()))
            a->setChecked(feature->checked(a->data().toInt()));
    }
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window manager reports a hidden window's state late (a minimised window that it never
    // iconified is "restored" once withdrawn), which comes as a show event although the window
    // stays hidden. A window that stood in for it (the compact window) went before this.
    if (!isVisible())
        return;
    updateTrayChecks();
    // Activation may not come on every platform; the first show stands in for it.
    if (placementKey_ == -2)
        QTimer::singleShot(0, this, [this] { OnActivate(); });
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        OnActivate();
        reapplySkinAfterFallback();
    }
}

void CMainFrame::OnActivate()
{
    if (placementKey_ != -2 || destroyed_ || !created_)
        return;
    // No technical-analysis child is open at the first activation: the placement key is 0.
    placementKey_ = 0;
    if (!app_.state().loadFramePlacement(this, placementKey_))
        showMaximized();
    if (quote_ && quote_->control())
        quote_->AddFindSymbolDlg(QString::number(placementKey_).toStdU16String(), platform::handleToInt(wnd_.handle()));
    session_.showDialog();
}

void CMainFrame::PreTranslateMessage(const platform::HostMsg& msg)
{
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&msg));
    if (quote_ && quote_->control())
        quote_->KtPreTranslateMessage(address);
    // Whatever the trading control answers, the message goes on.
    if (order_ && order_->control())
        order_->KtPreTranslateMessage(address);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches its window first and then its widgets: offer it once, at the window.
    if (event->type() == QEvent::KeyPress && !destroyed_ && watched->isWindowType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const platform::HostMsg msg{platform::handleToInt(wnd_.handle()), platform::WM_KEYDOWN,
                                    platform::virtualKeyOf(key->key(), key->modifiers().testFlag(Qt::KeypadModifier)), 0};
        PreTranslateMessage(msg);
    }
    // Every window the program opens, and every saved place it is shown at, lies within the
    // screen: the window is fitted as it is shown, before it is drawn.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
            basic::FitOnScreen(*window);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tessel
