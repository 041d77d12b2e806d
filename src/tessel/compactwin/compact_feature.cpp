#include "tessel/compactwin/compact_feature.h"

#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/compactwin/compact_window.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/watchwin/dlg_det.h"

#include <QEvent>
#include <QWidget>

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_SHOW_COMPACT};

} // namespace

CompactWindow::CompactWindow(FeatureHost& host) : host_(host)
{
    loadFrameMsgTexts(msgText_);
    window_ = new Dlg_ZoomOut(host_, [this] { hidden(); });
    window_->hide();
    // The click-order bar keeps its defaults under a key of its own.
    bar_ = new Dlg_Det(window_);
    bar_->hide();
    bar_->setOwner(window_->busWindow());
    bar_->setSuffix(u"\\ZoomOut");
    bar_->setDataCentre(host_.quote());
    bar_->create();
    window_->setOrderBar(bar_);
    host_.parentWidget()->installEventFilter(this);
}

CompactWindow::~CompactWindow() { close(); }

std::span<const int> CompactWindow::commands() const { return kCommands; }

Dlg_ZoomOut* CompactWindow::window() const { return window_.data(); }

Dlg_Det* CompactWindow::orderBar() const { return bar_.data(); }

bool CompactWindow::checked(int) const { return window_ && window_->isVisible(); }

void CompactWindow::run(int) { toggle(); }

// The window goes with its settings and placement while the data centre still serves its board.
void CompactWindow::close()
{
    if (QWidget* parent = host_.parentWidget())
        parent->removeEventFilter(this);
    delete window_.data();
}

void CompactWindow::toggle()
{
    if (!host_.quoteLoggedIn()) {
        host_.messageBox(msgText_.GetText(MSG_NOT_LOGGED_IN), platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    if (!window_)
        return;
    if (host_.parentWidget()->isVisible()) {
        host_.showMainWindow(false);
        setCompactBar(true);
    }
    window_->setVisible(!window_->isVisible());
}

void CompactWindow::hidden()
{
    if (host_.parentWidget()->isVisible() || host_.trayAvailable())
        return;
    host_.showMainWindow(true);
}

// The bar goes without its step buttons while the main window is away.
void CompactWindow::setCompactBar(bool compact)
{
    if (!bar_ || bar_->compact() == compact)
        return;
    bar_->setCompact(compact);
    bar_->LayoutItems();
}

// The main window back on screen replaces the compact window. A window manager reports a hidden
// window's state late (a minimised window that it never iconified is "restored" once
// withdrawn), which comes as a show event although the window stays hidden.
bool CompactWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == host_.parentWidget() && host_.parentWidget()->isVisible()) {
        if (window_ && window_->isVisible())
            window_->hide();
        setCompactBar(false);
    }
    return false;
}

} // namespace tessel
