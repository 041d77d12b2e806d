// Closing the main frame (asking, saving the user's state, cutting the quote link) and its
// destruction (leaving the bus, releasing the objects, destroying the controls in order).
#include "tessel/frame/main_frame.h"

#include "basic/ktregistry.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/login_dialog.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/shell/shutdown_signals.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

namespace tessel {

bool CMainFrame::askToClose()
{
    return !confirmOnClose_ ||
           platform::messageBox(this, msgText_.GetText(MSG_EXIT_ASK), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
               platform::IDYES;
}

void CMainFrame::OnClose()
{
    app_.state().saveHInfo(0, 0, u"", app_.currentCommodity);
    // First, so the link loss that follows is not reconnected.
    session_.closing();
    KtRegistry user(u"Tessel\\UserData");
    setSideBarsAside(false);   // the bars are saved as the trader left them
    const QByteArray bars = saveState();
    user.WriteBinary(barStateName(), bars.constData(), static_cast<std::uint32_t>(bars.size()));
    features_.save();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (destroyed_ || !askToClose()) {
        event->ignore();
        return;
    }
    // The windows, views and bars save some thirty values as they close: the settings file is
    // written once, when the close ends, not rewritten and flushed for each. The batch starts
    // after the question, so no other process waits on the store while the user answers.
    platform::registry::Batch batch;
    OnClose();
    event->accept();
    OnDestroy();
}

void CMainFrame::OnEndSession()
{
    confirmOnClose_ = 0;
    close();
}

void CMainFrame::OnShutdownSignal()
{
    confirmOnClose_ = 0;
    // An open question runs its own event loop below this call; the close waits for it to end.
    if (closeModalWindows() > 0) {
        QTimer::singleShot(0, this, [this] { OnEndSession(); });
        return;
    }
    OnEndSession();
}

void CMainFrame::OnDestroy()
{
    if (destroyed_ || !created_)
        return;
    destroyed_ = true;
    qApp->removeEventFilter(this);
    app_.delHWnd(wnd_.handle());
    // A running script stops, the console's reader ends and the screener closes its requests
    // while the data centre and the trading control still serve them.
    features_.close();
    for (platform::UINT_PTR id : {TIMER_TRAFFIC, TIMER_RECONNECT, TIMER_NOTICE_PANE, TIMER_SUPPLIER, TIMER_IDLE, TIMER_CLOCK})
        wnd_.killTimer(id);
    if (quote_ && quote_->control())
        quote_->DelFindSymbolDlg(platform::handleToInt(wnd_.handle()));
    if (tray_)
        tray_->hide();
    // The quote windows go first: their views save their lists and skins through the data
    // centre and the Aux objects released below.
    if (mdi_) {
        // Closed windows waiting for their deferred deletion are no longer listed by the area.
        std::vector<QPointer<QMdiSubWindow>> children;
        for (QMdiSubWindow* child : mdi_->findChildren<QMdiSubWindow*>())
            children.emplace_back(child);
        for (const QPointer<QMdiSubWindow>& child : children)
            delete child.data();
    }
    // The technical-analysis windows save their layouts while the data centre still serves them.
    app_.CloseAuxWindows();
    app_.state().setCommodityLookup(nullptr);

    // Objects are released in a fixed order: DDE, symbols (the notices' message object, the
    // cloud-sync object and the class tree's group and quote objects went with their features).
    for (const char16_t* name : {u"DDEAux", u"SymbolAux"}) {
        auto it = aux_.find(std::u16string_view(name));
        if (it != aux_.end())
            it->second.reset();
    }
    ddeAux_.attach(nullptr);
    symbolAux_.attach(nullptr);
    if (order_)
        if (auto* window = dynamic_cast<platform::Wnd*>(order_->control()))
            app_.delHWnd(window->handle());

    app_.state().saveFramePlacement(this, placementKey_ == -2 ? 0 : placementKey_);
    const std::uint8_t barO = showBarO_ ? 1 : 0, barT = showBarT_ ? 1 : 0;
    app_.state().saveAuxData(1, u"IsShowBarO", 0, 0, &barO);
    app_.state().saveAuxData(1, u"IsShowBarT", 0, 0, &barT);

    session_.dropDialog();
    if (!orderOff_) {
        comOrder_.attach(nullptr);
        aux_.erase(u"COMOrder");
        order_.reset();
    }
    quote_.reset();
    app_.frameDestroyed();
}

CMainFrame::~CMainFrame()
{
    OnDestroy();
}

} // namespace tessel
