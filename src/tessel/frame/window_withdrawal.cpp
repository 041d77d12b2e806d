/*
 * Carries the main window's maximised or full-screen state, bar layout and size from hide() to
 * restore(). The bars go back either directly in restore() or at the later resize that reaches the
 * former size, whichever comes first.
 */
#include "tessel/frame/window_withdrawal.h"

#include <QEvent>
#include <QMainWindow>

#include <utility>

namespace tessel {

WindowWithdrawal::WindowWithdrawal(QMainWindow& window) : window_(window)
{
    window_.installEventFilter(this);
}

void WindowWithdrawal::hide()
{
    state_ = window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    bars_ = window_.saveState();
    size_ = window_.size();
    window_.hide();
}

void WindowWithdrawal::restore()
{
    window_.setWindowState(state_);
    window_.show();
    window_.raise();
    window_.activateWindow();
    restoreBarsAtFormerSize();
}

bool WindowWithdrawal::eventFilter(QObject* watched, QEvent* event)
{
    // A widget's layout takes a resize before the widget's event filters see it.
    if (watched == &window_ && event->type() == QEvent::Resize)
        restoreBarsAtFormerSize();
    return false;
}

void WindowWithdrawal::restoreBarsAtFormerSize()
{
    if (bars_.isEmpty() || !window_.isVisible() || window_.size() != size_)
        return;
    // The exchange empties bars_ before restoreState runs, so a resize raised by the restore finds
    // nothing left to do.
    window_.restoreState(std::exchange(bars_, {}));
}

}   // namespace tessel
