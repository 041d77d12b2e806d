// The account page window: its place, its page and its system menu.
#include "ordaxis/windows/accounting_dlg.h"

#include "ordaxis/windows/dialog_frame.h"

#include <QEvent>
#include <QMetaObject>

namespace ordaxis {

namespace {

// Without its system menu a window has no caption buttons either.
constexpr Qt::WindowFlags kSystemMenu =
    Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags kAccountingFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | kSystemMenu;

} // namespace

CAccounting::CAccounting(QWidget* parent)
    : WebPageDialog(parent, kAccountingFrame, QSize(285, 202), QRect(9, 18, 220, 124))
{
    setWindowTitle(dialogCaption(QStringLiteral("帳務"), QStringLiteral("账务"), QStringLiteral("Accounts")));
    move(0, 0);
    resize(800, 600);
    fillClient();
}

void CAccounting::showEvent(QShowEvent* event)
{
    WebPageDialog::showEvent(event);
    // A minimised window shown (as after its flags changed) stays without its menu.
    if (windowState().testFlag(Qt::WindowMinimized))
        return;
    // Queued: flags must not change inside the show that is under way.
    QMetaObject::invokeMethod(this, [this] { setSystemMenu(true); }, Qt::QueuedConnection);
}

void CAccounting::changeEvent(QEvent* event)
{
    WebPageDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimised = windowState().testFlag(Qt::WindowMinimized);
    QMetaObject::invokeMethod(this, [this, minimised] { setSystemMenu(!minimised); }, Qt::QueuedConnection);
}

void CAccounting::setSystemMenu(bool on)
{
    if (hasSystemMenu() == on)
        return;
    const bool visible = isVisible();
    const Qt::WindowStates state = windowState();
    setWindowFlags(on ? windowFlags() | kSystemMenu : windowFlags() & ~kSystemMenu);
    if (visible) {
        setWindowState(state);
        show();
    }
}

} // namespace ordaxis
