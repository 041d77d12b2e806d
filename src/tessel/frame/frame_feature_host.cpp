/*
 * Lets features work on the main frame without seeing its members, by passing their calls on to
 * the frame's drivers, toolbars, menus, tray and session. The reference to the frame is the one
 * thing kept here, so answers are read from the frame at the time of the call. A missing driver
 * comes back as null, and without toolbars or a tray icon the calls that need them do nothing.
 */
#include "tessel/frame/frame_feature_host.h"

#include "platform/messagebox.h"
#include "tessel/frame/main_frame.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/shell/tessel_app.h"

#include <QAction>
#include <QDockWidget>
#include <QSystemTrayIcon>

namespace tessel {

TesselApp& FrameFeatureHost::app() { return frame_.app_; }

quonda::CDQuonda* FrameFeatureHost::quote()
{
    // A driver without its control counts as none, so a caller that gets a pointer has a control
    // behind it.
    return frame_.quote_ && frame_.quote_->control() ? frame_.quote_.get() : nullptr;
}

ordaxis::CDOrdaxis* FrameFeatureHost::order()
{
    return frame_.order_ && frame_.order_->control() ? frame_.order_.get() : nullptr;
}

// Unlike order(), this is handed out unchecked: a caller tests object() itself, as
// FrameSession::tradeLogin does.
platform::DispatchDriver& FrameFeatureHost::orderObject() { return frame_.comOrder_; }

void FrameFeatureHost::sendBus(platform::BusEvent& event, bool toFrame)
{
    const platform::HWND bus = frame_.wnd_.handle();
    frame_.app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(bus)), toFrame ? nullptr : bus);
}

QWidget* FrameFeatureHost::parentWidget() { return &frame_; }

int FrameFeatureHost::messageBox(std::u16string_view text, unsigned type, std::u16string_view caption)
{
    return platform::messageBox(&frame_, text, caption, type);
}

bool FrameFeatureHost::quoteLoggedIn() { return frame_.session_.loggedIn(); }

std::u16string FrameFeatureHost::quoteUser() { return frame_.session_.login().username; }

ViewContext FrameFeatureHost::viewContext()
{
    ViewContext context;
    context.app = &frame_.app_;
    context.tradingControl = frame_.order_ && frame_.order_->control();
    context.orderControl = frame_.order_ ? frame_.order_->control() : nullptr;
    context.comOrder = frame_.auxObject(u"COMOrder");
    // The frame is captured, not the present value: a view that asks later gets the login state of
    // that moment. Neither callback may be called once the frame is gone.
    context.tradingLoggedIn = [&frame = frame_] { return frame.tradeLoginReady() == 0; };
    context.sideBarsAside = [&frame = frame_](bool aside) { frame.setSideBarsAside(aside); };
    context.topWindow = frame_.wnd_.handle();
    context.quondaWindow = frame_.quote_ ? frame_.quote_->address() : 0;
    context.symbolAux = frame_.auxObject(u"SymbolAux");
    context.ddeAux = frame_.auxObject(u"DDEAux");
    return context;
}

int FrameFeatureHost::skin() { return frame_.skinType_; }

void FrameFeatureHost::swapButtonCommand(int from, int to)
{
    if (!frame_.toolBars_)
        return;
    for (int b = 0; b < ToolBarConfig::kBarCount; ++b) {
        basic::Wn_ImageToolBar* bar = frame_.toolBars_->toolBar(ToolBarConfig::Bar(b));
        // The first bar that has the button is changed and the search ends there; a missing bar
        // counts as index -1.
        if (const int index = bar ? bar->CommandToIndex(unsigned(from)) : -1; index >= 0) {
            bar->SetCommandId(index, unsigned(to));
            // The button was enabled or greyed for the old command, so its state is taken anew
            // from the new one.
            if (QAction* button = bar->buttonAt(index))
                button->setEnabled(frame_.commandAvailable(to));
            return;
        }
    }
}

// caption() does not read a row's place, so Keys merely fills the row.
QString FrameFeatureHost::text(TextFrom from, int number) { return frame_.menus_.caption(MenuRow{MenuPlace::Keys, 0, from, number}); }

QMenu* FrameFeatureHost::menu(MenuPlace place) { return frame_.menuAt(place); }

void FrameFeatureHost::showMainWindow(bool show)
{
    if (show)
        frame_.withdrawal_.restore();
    else
        frame_.withdrawal_.hide();
    frame_.updateTrayChecks();
}

bool FrameFeatureHost::trayAvailable() { return frame_.trayAvailable(); }

void FrameFeatureHost::showTrayBalloon(const QString& title, const QString& text)
{
    if (frame_.tray_)
        frame_.tray_->showMessage(title, text);
}

void FrameFeatureHost::placeDock(QDockWidget* dock, DockPlace place, QDockWidget* below)
{
    frame_.addDockWidget(place == DockPlace::Side ? Qt::LeftDockWidgetArea : Qt::TopDockWidgetArea, dock);
    // The split puts the dock in the space under the given one, within that one's area.
    if (below)
        frame_.splitDockWidget(below, dock, Qt::Vertical);
    frame_.docks_.emplace_back(dock, place);
}

void FrameFeatureHost::command(int id) { frame_.OnCommand(id); }

void FrameFeatureHost::dropMenu(int id, QMenu* menu) { frame_.menus_.dropUnder(id, menu, &frame_); }

} // namespace tessel
